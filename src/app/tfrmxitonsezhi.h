#pragma once

#include "gateway/voclasses.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// 系统设置: the account set's settings kept in xtsz (decimals, company details, the remembering switches).
// Saving replaces the row in one transaction and tells every window through notification MsgSettingsChanged.
class TFrmXiTonSeZhi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmXiTonSeZhi(QWidget *parent = nullptr);
    ~TFrmXiTonSeZhi() override;

    bool HasSave = false;

    // The controls' values as a settings record (the type-ahead fields taken from CurXtszInfo).
    TXtszInfo values() const;
    // Copies the dialog's values into CurXtszInfo.
    void SetXtsz();
    // "保存": true when saved (the dialog then closes).
    bool save();
    // The two statements of a save.
    static QStringList saveSql(const TXtszInfo &info);

    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QTabWidget *pgc1 = nullptr;
    QLineEdit *edtGsm = nullptr;  // 公司名称
    QLineEdit *edtGsdz = nullptr; // 联系地址
    QLineEdit *edtLxr = nullptr;  // 联系人
    QLineEdit *edtDh = nullptr;   // 联系电话
    QLineEdit *edtCz = nullptr;   // 传真
    QLineEdit *edtYb = nullptr;   // 邮编
    QLineEdit *edtWz = nullptr;   // 公司网站
    QLineEdit *edtYj = nullptr;   // 电子邮件
    QSpinBox *seDjxsw = nullptr;  // 单价小数位
    QSpinBox *seSlxsw = nullptr;  // 数量小数位
    QSpinBox *seJexsw = nullptr;  // 金额小数位
    QLabel *lblNote = nullptr;
    QCheckBox *chkSp = nullptr;   // 自动记住新商品
    QCheckBox *chkYg = nullptr;   // 自动记住新员工
    QCheckBox *chkWldw = nullptr; // 自动记住新往来单位

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
};
