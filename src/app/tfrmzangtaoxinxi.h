#pragma once

#include "gateway/accountsets.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// 账套信息: name, folder and remark of a new account set, and, ticked "数据放在服务器上", the Firebird server and
// its two databases. "确定" trims the texts, lower-cases the folder and checks them; the dialog stays open with
// a message until they are usable.
class TFrmZangTaoXinXi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmZangTaoXinXi(QWidget *parent = nullptr);

    // The confirmed details (trimmed, folder lower-cased); valid when HadSave is true.
    TZtXinXi info() const;

    bool HadSave = false;

    QLineEdit *Edtztm = nullptr;
    QLineEdit *EdtZtwjj = nullptr;
    QLineEdit *EdtBeiZu = nullptr;
    QCheckBox *ChkFuWuQi = nullptr; // the databases on a server
    QGroupBox *GrpFuWuQi = nullptr;
    QLineEdit *EdtFwq = nullptr; // host
    QSpinBox *SpnDk = nullptr;   // port, 0 shown as "默认 (3050)"
    QLineEdit *EdtSjk = nullptr; // the account set's database on the server
    QLineEdit *EdtMbk = nullptr; // its template database
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOkClick();
    // Proposes the databases' names on the server from the folder while the operator has not typed any.
    void proposeDatabases();
};
