#pragma once

// 单据批量结账: the dialog in which the operator selects the notes a batch settlement marks as paid, by their
// document numbers or by customer and/or handler within a range of business dates. The list opens it and,
// when SelOk, sends PiLiangJieZangSql(table, args()).

#include "delivery/danjutiaojian.h"
#include "frame/tfrmbase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmPiLiangJieZang : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmPiLiangJieZang(QWidget *parent = nullptr);

    void ChuShiZhi() override;
    void FormShow() override;

    // Output: true only after a confirmed 按条件结账.
    bool SelOk = false;
    // The selection as the controls hold it (texts trimmed).
    TPiLiangJieZangArgs args() const;

    // The choosers behind the two ">>" buttons: the partner list (copies dwmc) and the employee list (copies
    // ygxm). True with the chosen name. The defaults open the master-data lists in choose mode.
    std::function<bool(QWidget *parent, QString &name)> chooseKeHu;
    std::function<bool(QWidget *parent, QString &name)> chooseJinSouRen;
    // "今天" of the presets; replaceable for tests.
    std::function<QDate()> today;

    // Applies one preset of cbb3 to the two pickers.
    void applyPreset(const QString &preset);

    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QLineEdit *EdtDanJuBianHao = nullptr;
    QCheckBox *chkKeHu = nullptr;
    QLineEdit *EdtKeHuMin = nullptr;
    QPushButton *btn6 = nullptr;
    QCheckBox *chkJinSouRen = nullptr;
    QLineEdit *EdtJinSouRen = nullptr;
    QPushButton *btn3 = nullptr;
    QComboBox *cbb3 = nullptr;
    QDateEdit *dtpQ = nullptr;
    QDateEdit *dtpZ = nullptr;
    QPushButton *btn1 = nullptr; // 按条件结账
    QPushButton *btn2 = nullptr; // 取消
    QLabel *lblNote = nullptr;

private:
    void btn1Click();
    void partyTicked(QCheckBox *chk, QLineEdit *edt, QPushButton *btn);
    void focusForMode();
};
