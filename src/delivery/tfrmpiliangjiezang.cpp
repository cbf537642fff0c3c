/*
 * Collects the conditions of a batch settlement and has them confirmed; it changes no document
 * itself. The constructor builds and wires the controls, ChuShiZhi puts in the default period, and
 * from then on presets, ticks and choosers all work on those same controls. btn1Click checks the
 * fields of the selected mode, asks for confirmation, and only then sets SelOk and closes with 1.
 * args() reads the controls afresh at each call, so a caller has to look at SelOk before it acts
 * on the result.
 */
#include "delivery/tfrmpiliangjiezang.h"

#include "common/utils.h"
#include "delivery/tfrmcakanxuanzebase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmPiLiangJieZang::TFrmPiLiangJieZang(QWidget *parent) : TFrmBase(parent)
{
    setWindowTitle(u"单据批量结账"_s);
    designedSize = QSize(520, 330);
    // The handlers below look these three members up when they run, so a function assigned after
    // construction takes effect without any rewiring.
    today = [] { return QDate::currentDate(); };
    chooseKeHu = [](QWidget *p, QString &name) { return ChooseKeHuMinCen(p, name); };
    chooseJinSouRen = [](QWidget *p, QString &name) { return ChooseJinSouRenXingMing(p, name); };

    rb1 = new QRadioButton(u"按单据编号结账（输入要结账的单据编号，多个编号请以单个空格分隔）"_s, this);
    EdtDanJuBianHao = new QLineEdit(this);
    rb2 = new QRadioButton(u"按客户名和时间段结账"_s, this);
    chkKeHu = new QCheckBox(u"客户名称"_s, this);
    EdtKeHuMin = new QLineEdit(this);
    btn6 = new QPushButton(u">>"_s, this);
    chkJinSouRen = new QCheckBox(u"经手人"_s, this);
    EdtJinSouRen = new QLineEdit(this);
    btn3 = new QPushButton(u">>"_s, this);
    cbb3 = new QComboBox(this);
    cbb3->addItems(PiLiangJieZangPresets());
    dtpQ = new QDateEdit(this);
    dtpZ = new QDateEdit(this);
    for (QDateEdit *d : {dtpQ, dtpZ}) {
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setCalendarPopup(true);
    }
    btn1 = new QPushButton(u"按条件结账"_s, this);
    btn2 = new QPushButton(u"取消"_s, this);
    lblNote =
        new QLabel(u"批量结账将会使所有符合条件的单据的已收金额和应收金额相等。\n此操作仅对未作废的记录有效。"_s, this);
    lblNote->setStyleSheet(u"color: red;"_s);
    for (QPushButton *b : {btn6, btn3})
        b->setFixedWidth(32);

    auto *root = new QVBoxLayout(this);
    root->addWidget(rb1);
    root->addWidget(EdtDanJuBianHao);
    root->addWidget(rb2);
    auto *grid = new QGridLayout;
    grid->addWidget(chkKeHu, 0, 0);
    grid->addWidget(EdtKeHuMin, 0, 1);
    grid->addWidget(btn6, 0, 2);
    grid->addWidget(chkJinSouRen, 1, 0);
    grid->addWidget(EdtJinSouRen, 1, 1);
    grid->addWidget(btn3, 1, 2);
    auto *range = new QGroupBox(u"业务日期范围"_s, this);
    auto *rl = new QHBoxLayout(range);
    rl->addWidget(cbb3);
    rl->addWidget(new QLabel(u"起日"_s, range));
    rl->addWidget(dtpQ);
    rl->addWidget(new QLabel(u"止日"_s, range));
    rl->addWidget(dtpZ);
    grid->addWidget(range, 2, 0, 1, 3);
    root->addLayout(grid);
    root->addWidget(lblNote);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    root->addLayout(buttons);

    // The ticks are set before the connects below, so no toggled handler runs for them. The two
    // partyTicked calls bring boxes and buttons into line by hand: the customer pair enabled, the
    // handler pair disabled.
    rb2->setChecked(true);
    chkKeHu->setChecked(true);
    partyTicked(chkKeHu, EdtKeHuMin, btn6);
    partyTicked(chkJinSouRen, EdtJinSouRen, btn3);

    connect(chkKeHu, &QCheckBox::toggled, this, [this] { partyTicked(chkKeHu, EdtKeHuMin, btn6); });
    connect(chkJinSouRen, &QCheckBox::toggled, this, [this] { partyTicked(chkJinSouRen, EdtJinSouRen, btn3); });
    // clicked comes once, from the button the operator pressed; toggled would come from both
    // buttons at each switch.
    connect(rb1, &QRadioButton::clicked, this, &TFrmPiLiangJieZang::focusForMode);
    connect(rb2, &QRadioButton::clicked, this, &TFrmPiLiangJieZang::focusForMode);
    // activated also comes when the entry already shown is picked again, so choosing 上月 a second
    // time restores its dates after they were edited by hand.
    connect(cbb3, &QComboBox::activated, this, [this](int i) { applyPreset(cbb3->itemText(i)); });
    connect(btn6, &QPushButton::clicked, this, [this] {
        QString name;
        // An empty std::function would throw when called, hence the test. A cancelled choice
        // leaves the old name in the box.
        if (chooseKeHu && chooseKeHu(this, name))
            EdtKeHuMin->setText(name);
    });
    connect(btn3, &QPushButton::clicked, this, [this] {
        QString name;
        if (chooseJinSouRen && chooseJinSouRen(this, name))
            EdtJinSouRen->setText(name);
    });
    connect(btn1, &QPushButton::clicked, this, &TFrmPiLiangJieZang::btn1Click);
    connect(btn2, &QPushButton::clicked, this, [this] {
        SelOk = false;
        closeWindow(0);
    });
}

void TFrmPiLiangJieZang::ChuShiZhi()
{
    sName = u"PljzSname"_s;
    SelOk = false;
    // Selecting an entry from code does not emit activated, so the dates need the applyPreset call
    // of their own.
    cbb3->setCurrentText(u"上月"_s);
    applyPreset(u"上月"_s);
}

void TFrmPiLiangJieZang::FormShow()
{
    // Cleared at each showing, so a confirmation from an earlier one cannot be taken for a new
    // one.
    SelOk = false;
    focusForMode();
}

void TFrmPiLiangJieZang::applyPreset(const QString &preset)
{
    // Both dates start from the pickers and are written back only when the preset reports success;
    // otherwise the pickers keep what they held.
    QDate q = dtpQ->date(), z = dtpZ->date();
    if (PiLiangJieZangPreset(preset, today(), q, z)) {
        dtpQ->setDate(q);
        dtpZ->setDate(z);
    }
}

TPiLiangJieZangArgs TFrmPiLiangJieZang::args() const
{
    // Fields of the mode that was not chosen are copied too; byNumbers, keHu and jinShouRen tell
    // which ones the operator selected.
    TPiLiangJieZangArgs a;
    a.byNumbers = rb1->isChecked();
    a.numbers = EdtDanJuBianHao->text().trimmed();
    a.keHu = chkKeHu->isChecked();
    a.keHuMin = EdtKeHuMin->text().trimmed();
    a.jinShouRen = chkJinSouRen->isChecked();
    a.jinShouRenMin = EdtJinSouRen->text().trimmed();
    a.qiRi = dtpQ->date();
    a.zhiRi = dtpZ->date();
    return a;
}

// Unticking empties the box, so a name does not survive it: "ABC", unticked and ticked again,
// gives an empty, enabled box.
void TFrmPiLiangJieZang::partyTicked(QCheckBox *chk, QLineEdit *edt, QPushButton *btn)
{
    const bool on = chk->isChecked();
    edt->setEnabled(on);
    btn->setEnabled(on);
    if (on)
        edt->setText(edt->text().trimmed());
    else
        edt->clear();
}

// With the customer unticked in the second mode, neither branch applies and the focus stays where
// it is.
void TFrmPiLiangJieZang::focusForMode()
{
    if (rb1->isChecked())
        EdtDanJuBianHao->setFocus();
    else if (EdtKeHuMin->isEnabled())
        EdtKeHuMin->setFocus();
}

void TFrmPiLiangJieZang::btn1Click()
{
    // Trimming comes first, so that a box holding only spaces fails the isEmpty tests below.
    for (QLineEdit *e : {EdtDanJuBianHao, EdtKeHuMin, EdtJinSouRen})
        e->setText(e->text().trimmed());
    if (rb1->isChecked()) {
        if (EdtDanJuBianHao->text().isEmpty()) {
            ShowTiShi(u"单据编号不能为空！"_s);
            EdtDanJuBianHao->setFocus();
            return;
        }
    } else if (rb2->isChecked()) {
        if (chkKeHu->isChecked() && EdtKeHuMin->text().isEmpty()) {
            ShowTiShi(u"选择了客户，则客户名称不能为空！"_s);
            EdtKeHuMin->setFocus();
            return;
        }
        if (chkJinSouRen->isChecked() && EdtJinSouRen->text().isEmpty()) {
            ShowTiShi(u"选择了经手人，则经手人不能为空！"_s);
            EdtJinSouRen->setFocus();
            return;
        }
        // Equal dates pass and select a single day: 05-01 to 05-01 goes on, 05-02 to 05-01 is
        // refused.
        if (dtpQ->date() > dtpZ->date()) {
            ShowTiShi(u"止日应该大于等于起日！"_s);
            dtpZ->setFocus();
            return;
        }
    } else {
        ShowTiShi(u"请选择一个批量结账方式！"_s);
        return;
    }
    // Answering no leaves the dialog open with its entries intact and SelOk still false.
    if (!AskYesNo(
            u"执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金额同等大小，单据状态改为已结清，此操作不可撤消！！"_s))
        return;
    // Set before closing, so the caller already finds it true when the window returns.
    SelOk = true;
    closeWindow(1);
}
