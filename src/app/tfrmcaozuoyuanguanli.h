#pragma once

#include "frame/tfrmbase.h"

#include <functional>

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
    QPushButton *btnTianJia = nullptr;    // 添加
    QPushButton *btnShanChu = nullptr;    // 删除
    QPushButton *btnQuanXian = nullptr;   // 设置权限
    QPushButton *btnXiuGaiMiMa = nullptr; // 修改密码
    QPushButton *btnTuiChu = nullptr;     // 退出

    // The button actions, also reachable without clicking.
    void tianJia();
    void shanChu();
    void sheZhiQuanXian();
    void xiuGaiMiMa();

    // Makes the employee `name` an operator (the step after choosing him); true when done.
    bool tianJiaCaoZuoYuan(const QString &name);

    // Chooses the employee "添加" makes an operator: true with his name, false when cancelled. The
    // employee list in its choose mode provides it; while none is set, "添加" says so.
    static std::function<bool(QWidget *parent, QString &name)> chooseEmployee;
    // Sets chooseEmployee to the employee list (员工资料管理) in its choose mode; the program does it at start.
    static void useEmployeeList();

private:
    bool loadList();
};
