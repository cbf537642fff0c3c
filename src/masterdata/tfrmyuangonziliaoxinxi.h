#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// 员工资料: the entry form of one employee (ygzl). Renaming the employee who is logged in renames the
// operator held in memory too, so that the gateway still recognises him.
class TFrmYuanGonZiLiaoXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmYuanGonZiLiaoXinXi(QWidget *parent = nullptr);

    // The value both date pickers start at for a new employee.
    static QDate designedDate() { return QDate(2010, 1, 7); }

    void ChuShiZhi() override;
    bool FillCtrls() override;
    bool BeforeSaveCheck() override;
    QStringList SetSaveSql() override;
    QStringList SetCmdSql() override;
    bool SaveToDb() override;

    QLineEdit *edtJm = nullptr;   // 助记码 (focus on open)
    QLineEdit *edtYgxm = nullptr; // 员工姓名 (required)
    QComboBox *cbbXb = nullptr;   // 性别: 男, 女
    QDateEdit *dtpCsrq = nullptr; // 出生日期
    QDateEdit *dtpRqrq = nullptr; // 入企日期
    QLineEdit *edtSfzh = nullptr; // 身份证号
    QLineEdit *edtSjhm = nullptr; // 手机号码
    QLineEdit *edtDzyj = nullptr; // 电子邮件
    QLineEdit *edtBz = nullptr;   // 备注 (Enter saves)
    QPushButton *btnPinYin = nullptr;
};
