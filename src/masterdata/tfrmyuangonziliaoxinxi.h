#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// 员工资料: the entry form of one employee (ygzl). Renaming the employee who is logged in renames the
// operator held in memory too, so that the gateway still recognises him.
class TFrmYuanGonZiLiaoXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmYuanGonZiLiaoXinXi(QWidget *parent = nullptr);

    bool SaveToDb() override;

    QLineEdit *const edtJm;   // 助记码 (focus on open)
    QLineEdit *const edtYgxm; // 员工姓名 (required)
    QComboBox *const cbbXb;   // 性别: 男, 女
    QDateEdit *const dtpCsrq; // 出生日期
    QDateEdit *const dtpRqrq; // 入企日期
    QLineEdit *const edtSfzh; // 身份证号
    QLineEdit *const edtSjhm; // 手机号码
    QLineEdit *const edtDzyj; // 电子邮件
    QLineEdit *const edtBz;   // 备注 (Enter saves)
};
