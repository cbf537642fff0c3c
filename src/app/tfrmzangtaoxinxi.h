#pragma once

#include "gateway/accountsets.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// 账套信息: name, folder and remark of a new account set. "确定" trims the texts, lower-cases the folder
// and checks them; the dialog stays open with a message until they are usable.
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
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOkClick();
};
