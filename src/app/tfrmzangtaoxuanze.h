#pragma once

#include "frame/tfrmbase.h"

#include <memory>

class QPushButton;
class DataGrid;
class TGridLayoutBinding;
class TCatalogue;

// 账套选择: the account-set chooser shown at every start. Lists the catalogue, creates, deletes and enters
// account sets and changes the management password. The start-up reads HadSelect after the modal run.
class TFrmZangTaoXuanZe : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmZangTaoXuanZe(QWidget *parent = nullptr);
    ~TFrmZangTaoXuanZe() override;

    void ChuShiZhi() override;
    void FormShow() override;

    // Fills the grid from the catalogue and removes folders no row names; false when the list failed.
    bool FillDbGrd1();

    bool HadSelect = false;

    DataGrid *DbGrd1 = nullptr;
    QPushButton *btn1 = nullptr;        // 进入当前账套
    QPushButton *btn2 = nullptr;        // 建立新的账套
    QPushButton *btn3 = nullptr;        // 删除所选账套
    QPushButton *btn4 = nullptr;        // 修改管理密码
    QPushButton *btn5 = nullptr;        // 关闭
    TGridLayoutBinding *Lbzd = nullptr; // the grid's column layout, saved when the window closes

private:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    QString currentValue(QStringView field) const;
    // The data module's catalogue with the installation's settings as they are now; only while Dm1 exists.
    TCatalogue catalogue() const;
};
