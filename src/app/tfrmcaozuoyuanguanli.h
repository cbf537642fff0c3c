#pragma once

#include "app/tfrmbase.h"

class DataGrid;
class QPushButton;

// 操作员管理: the list of operators (employees who may log in) with adding, removing, permissions and
// password changes. Opened modally from the main menu.
class TFrmCaoZuoYuanGuanLi : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmCaoZuoYuanGuanLi(QWidget *parent = nullptr);
    ~TFrmCaoZuoYuanGuanLi() override;

    void ChuShiZhi() override;
    void FormShow() override;
    void ExecuteCmd(const TCommandInfo &cmd) override;

    // The operator of the current row; empty without rows.
    QString selectedName() const;
    void selectName(const QString &name);

    DataGrid *grid = nullptr;
    QPushButton *btnTianJia = nullptr;   // 添加
    QPushButton *btnShanChu = nullptr;   // 删除
    QPushButton *btnQuanXian = nullptr;  // 设置权限
    QPushButton *btnXiuGaiMiMa = nullptr; // 修改密码
    QPushButton *btnTuiChu = nullptr;    // 退出

    // The button actions, also reachable without clicking.
    void tianJia();
    void shanChu();
    void sheZhiQuanXian();
    void xiuGaiMiMa();

private:
    bool loadList();
};
