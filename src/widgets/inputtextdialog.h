#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line question box behind InputText: a prompt, an edit and 确定/取消 in fixed places.
class InputTextDialog : public QDialog
{
    Q_OBJECT
public:
    // passwordChar 0: plain echo; maxLength 0: no limit.
    InputTextDialog(const QString &prompt, const QString &text, QChar passwordChar = QChar(), int maxLength = 0,
                    QWidget *parent = nullptr);

    QString text() const;

    QLabel *promptLabel() const { return m_label; }
    QLineEdit *lineEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
