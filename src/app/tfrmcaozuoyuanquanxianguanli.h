#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;

// 操作员权限管理: ticks one operator's permissions and saves them as a 44-character string.
class TFrmCaoZuoYuanQuanXianGuanLi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCaoZuoYuanQuanXianGuanLi(QWidget *parent = nullptr);
    ~TFrmCaoZuoYuanQuanXianGuanLi() override;

    // The operator being edited; set before the dialog is shown.
    QString CtrlMemberName;

    // The tick box of a permission position, or nullptr for the positions the dialog does not show.
    QCheckBox *box(int position) const;
    // The 44-character string the ticks stand for ("1" ticked, "0" elsewhere).
    QString permissionString() const;
    // Saves the ticks; true when saved (the dialog then closes).
    bool save();

    QLabel *header = nullptr;
    QPushButton *btnSave = nullptr;   // 保存设置
    QPushButton *btnCancel = nullptr; // 取消

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    QList<QCheckBox *> m_boxes; // index = position, 0..44
    bool m_loaded = false;
};
