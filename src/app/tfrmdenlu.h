#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// 登录: the login dialog of the start-up. Lists the account set's operators, remembers the last one in the
// account set's Set.Ini and, on success, leaves the operator in CurUser.
class TFrmDenLu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDenLu(QWidget *parent = nullptr);
    ~TFrmDenLu() override;

    // The login succeeded; false after "取消" or closing the dialog.
    bool CanLogin = false;

    QComboBox *cbb1 = nullptr; // 用户名: the operators, typed text accepted
    QLineEdit *edt2 = nullptr; // 密码
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadUsers();
    void tryLogin();
    bool m_loaded = false;
};
