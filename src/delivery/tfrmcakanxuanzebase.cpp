/*
 * Lets an operator narrow a document list to one named record or one category, and wraps the
 * master-data lists as choosers that return a single field. The base dialog is neutral: the two
 * subclasses at the end only supply a chooser function, the field to copy and a category table,
 * which its two ">>" buttons then use. A caller runs ChuShiZhi, fills the controls, shows the
 * dialog modally and reads the same controls back once HadSelect is true. A category travels as
 * three texts that belong together: the visible path and the hidden code and list.
 */
#include "delivery/tfrmcakanxuanzebase.h"

#include "common/utils.h"
#include "masterdata/tfrmfenleixuanze.h"

#include "masterdata/tfrmjibenziliaoguanlibase.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// `value` is left untouched when nothing is chosen, so a caller may pass a variable that already
// holds a text. A field missing from the returned record gives an empty string and still counts as
// chosen.
template <class T> bool chooseField(QWidget *parent, const QString &field, QString &value)
{
    QVariantMap out;
    if (!ChooseRecord<T>(parent, {field}, out))
        return false;
    value = out.value(field).toString();
    return true;
}

} // namespace

bool ChooseFromWangLaiDanWei(QWidget *parent, const QString &field, QString &value)
{
    return chooseField<TFrmWangLaiDanWeiGuanLi>(parent, field, value);
}

bool ChooseFromYuanGon(QWidget *parent, const QString &field, QString &value)
{
    return chooseField<TFrmYuanGonZiLiaoGuanLi>(parent, field, value);
}

bool ChooseKeHuMinCen(QWidget *parent, QString &name)
{
    return ChooseFromWangLaiDanWei(parent, u"dwmc"_s, name);
}

bool ChooseJinSouRenXingMing(QWidget *parent, QString &name)
{
    return ChooseFromYuanGon(parent, u"ygxm"_s, name);
}

TFrmCaKanXuanZeBase::TFrmCaKanXuanZeBase(QWidget *parent) : TFrmBase(parent)
{
    setWindowTitle(u"查看方式选择"_s);
    designedSize = QSize(380, 190);
    RBtnMinCen = new QRadioButton(u"名称"_s, this);
    RBtnFenLei = new QRadioButton(u"分类"_s, this);
    EdtMinCen = new QLineEdit(this);
    btn5 = new QPushButton(u">>"_s, this);
    EdtLbPath = new QLineEdit(this);
    EdtLbPath->setReadOnly(true);
    btn1 = new QPushButton(u">>"_s, this);
    ChkHzfl = new QCheckBox(u"含子分类"_s, this);
    EdtLbbh = new QLineEdit(this);
    EdtLbbh->setVisible(false);
    EdtFlQuan = new QLineEdit(this);
    EdtFlQuan->setVisible(false);
    btn3 = new QPushButton(u"确定"_s, this);
    btn2 = new QPushButton(u"取消"_s, this);
    btn5->setFixedWidth(32);
    btn1->setFixedWidth(32);

    auto *grid = new QGridLayout;
    grid->addWidget(RBtnMinCen, 0, 0);
    grid->addWidget(EdtMinCen, 0, 1);
    grid->addWidget(btn5, 0, 2);
    grid->addWidget(RBtnFenLei, 1, 0);
    grid->addWidget(EdtLbPath, 1, 1);
    grid->addWidget(btn1, 1, 2);
    grid->addWidget(ChkHzfl, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn3);
    buttons->addWidget(btn2);
    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addStretch();
    root->addLayout(buttons);

    RBtnMinCen->setChecked(true);
    // Called by hand because the check above came before toggled was connected; without it both
    // rows would start enabled.
    modeChanged();
    // Watching one button is enough: both radios have this dialog as parent and are
    // auto-exclusive, so picking either one flips RBtnMinCen.
    connect(RBtnMinCen, &QRadioButton::toggled, this, &TFrmCaKanXuanZeBase::modeChanged);
    connect(btn5, &QPushButton::clicked, this, &TFrmCaKanXuanZeBase::chooseName);
    connect(btn1, &QPushButton::clicked, this, &TFrmCaKanXuanZeBase::chooseCategory);
    connect(btn3, &QPushButton::clicked, this, &TFrmCaKanXuanZeBase::confirm);
    connect(btn2, &QPushButton::clicked, this, [this] {
        HadSelect = false;
        closeWindow(0);
    });
}

void TFrmCaKanXuanZeBase::ChuShiZhi()
{
    sName = u"CkXzSname"_s;
    HadSelect = false;
}

void TFrmCaKanXuanZeBase::FormShow()
{
    modeChanged();
    if (RBtnMinCen->isChecked())
        EdtMinCen->setFocus();
    else
        btn1->setFocus();
}

void TFrmCaKanXuanZeBase::modeChanged()
{
    const bool byName = RBtnMinCen->isChecked();
    EdtMinCen->setEnabled(byName);
    btn5->setEnabled(byName);
    EdtLbPath->setEnabled(!byName);
    btn1->setEnabled(!byName);
    ChkHzfl->setEnabled(!byName);
}

void TFrmCaKanXuanZeBase::chooseName()
{
    QString value;
    if (GuaLiClass && GuaLiClass(this, ZlFdName, value))
        EdtMinCen->setText(value);
}

void TFrmCaKanXuanZeBase::chooseCategory()
{
    // Starts from the code already held. On cancel the early return leaves all three edits alone,
    // so path, code and list change together or not at all.
    TFenLeiTiaoJian category{EdtLbbh->text(), {}, {}};
    if (!ChooseFenLeiTiaoJian(this, FlTb, category))
        return;
    EdtLbPath->setText(category.path);
    EdtLbbh->setText(category.code);
    EdtFlQuan->setText(category.list);
}

void TFrmCaKanXuanZeBase::confirm()
{
    if (RBtnMinCen->isChecked() && EdtMinCen->text().isEmpty()) {
        ShowTiShi(u"名称不能为空！"_s);
        EdtMinCen->setFocus();
        return;
    }
    // Tests the hidden code, not the visible path, because the code is what identifies the
    // category.
    if (RBtnFenLei->isChecked() && EdtLbbh->text().isEmpty()) {
        ShowTiShi(u"要选择一个分类！不能为：(所有)"_s);
        return;
    }
    // Set before closing, since the caller looks at HadSelect as soon as the modal run returns.
    HadSelect = true;
    closeWindow(1);
}

TFrmKeHuCaKanXuanZe::TFrmKeHuCaKanXuanZe(QWidget *parent) : TFrmCaKanXuanZeBase(parent)
{
    GuaLiClass = &ChooseFromWangLaiDanWei;
    ZlFdName = u"dwmc"_s;
    FlTb = u"wldwfl"_s;
}

TFrmJinSouRenCaKanXuanZe::TFrmJinSouRenCaKanXuanZe(QWidget *parent) : TFrmCaKanXuanZeBase(parent)
{
    GuaLiClass = &ChooseFromYuanGon;
    ZlFdName = u"ygxm"_s;
    FlTb = u"ygfl"_s;
}
