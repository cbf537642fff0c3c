/*
 * Builds the settings dialog's three tabs, carries the values between its controls and
 * CurXtszInfo, and stores them in table xtsz. Each show loads the controls afresh through fill(),
 * and values() reads them back over a copy of the current record. save() writes the database first
 * and touches CurXtszInfo, through SetXtsz(), only once that has worked. Until then edits live in
 * the controls alone, so cancelling has nothing to undo.
 */
#include "app/tfrmxitonsezhi.h"

#include "app/settingsframe.h"

#include "common/utils.h"
#include "widgets/formtexts.h"
#include "gateway/session.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The limit counts UTF-16 units, so a common Chinese character counts as one. QLineEdit applies it
// to setText() as well: a longer stored value is cut when fill() shows it, and the next save
// stores the cut text.
QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// The range holds for setValue() too: a stored 6 would show as 4, and the next save would write 4.
QSpinBox *decimalsBox(QWidget *parent, const QString &name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 4);
    s->setMinimumWidth(80);
    return s;
}

// Gives a switch as a bare digit for the SQL text, where it stands unquoted among the values.
QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

// Only builds the controls; their values come with showEvent(). The pages are made without a
// parent because addTab() hands them to the tab widget, which then owns them.
TFrmXiTonSeZhi::TFrmXiTonSeZhi(QWidget *parent) : QDialog(parent)
{
    const TSettingsFrame frame = BuildSettingsFrame(this, u"FrmXiTonSeZhi"_s, u"系统设置"_s);
    btnSave = frame.btnSave;
    btnCancel = frame.btnCancel;
    pgc1 = frame.pgc1;

    // 用户信息设置
    auto *tsUser = new QWidget;
    auto *userLayout = new QVBoxLayout(tsUser);
    auto *group = new QGroupBox(u"使用单位信息"_s, tsUser);
    auto *form = new QFormLayout(group);
    edtGsm = textBox(group, u"edtGsm"_s, 50);
    edtGsdz = textBox(group, u"edtGsdz"_s, 60);
    edtLxr = textBox(group, u"edtLxr"_s, 10);
    edtDh = textBox(group, u"edtDh"_s, 30);
    edtCz = textBox(group, u"edtCz"_s, 20);
    edtYb = textBox(group, u"edtYb"_s, 6);
    edtWz = textBox(group, u"edtWz"_s, 50);
    edtYj = textBox(group, u"edtYj"_s, 30);
    form->addRow(u"公司名称"_s, edtGsm);
    form->addRow(u"联系地址"_s, edtGsdz);
    form->addRow(u"联系人"_s, edtLxr);
    form->addRow(u"联系电话"_s, edtDh);
    form->addRow(u"传真"_s, edtCz);
    form->addRow(u"邮编"_s, edtYb);
    form->addRow(u"公司网站"_s, edtWz);
    form->addRow(u"电子邮件"_s, edtYj);
    userLayout->addWidget(group);
    userLayout->addStretch();
    pgc1->addTab(tsUser, u"用户信息设置"_s);

    // 数字精度设置
    auto *tsDigits = new QWidget;
    auto *digitsLayout = new QVBoxLayout(tsDigits);
    auto *digitsForm = new QFormLayout;
    // Keeps the spin boxes at their own width instead of stretching them across the page.
    digitsForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    seDjxsw = decimalsBox(tsDigits, u"seDjxsw"_s);
    seSlxsw = decimalsBox(tsDigits, u"seSlxsw"_s);
    seJexsw = decimalsBox(tsDigits, u"seJexsw"_s);
    digitsForm->addRow(u"单价小数位"_s, seDjxsw);
    digitsForm->addRow(u"数量小数位"_s, seSlxsw);
    digitsForm->addRow(u"金额小数位"_s, seJexsw);
    digitsLayout->addLayout(digitsForm);
    lblNote = new QLabel(tsDigits);
    lblNote->setObjectName(u"lblNote"_s);
    // The label has no word wrap, so the line breaks in the text decide its width.
    lblNote->setText(u"1、建议只在账套初建时修改小数位数，如在账套内已有单据记录\n"
                     u"的情况下修改小数位数，将会影响已存在单据的计算精度。\n"
                     u"\n"
                     u"2、本处所设置小数位影响的只是软件内的计算精度，并不影响打\n"
                     u"印输出时的小数位数，打印输出时的小数位请在打印模板编辑中\n"
                     u"根据实际需要另行设置。"_s);
    lblNote->setStyleSheet(u"QLabel { color: red; }"_s);
    digitsLayout->addSpacing(12);
    digitsLayout->addWidget(lblNote);
    digitsLayout->addStretch();
    pgc1->addTab(tsDigits, u"数字精度设置"_s);

    // 自动记忆
    auto *tsMemory = new QWidget;
    auto *memoryLayout = new QVBoxLayout(tsMemory);
    chkSp = new QCheckBox(u"自动记住新商品"_s, tsMemory);
    chkSp->setObjectName(u"chkSp"_s);
    chkYg = new QCheckBox(u"自动记住新员工"_s, tsMemory);
    chkYg->setObjectName(u"chkYg"_s);
    chkWldw = new QCheckBox(u"自动记住新往来单位"_s, tsMemory);
    chkWldw->setObjectName(u"chkWldw"_s);
    memoryLayout->addWidget(chkSp);
    memoryLayout->addWidget(chkYg);
    memoryLayout->addWidget(chkWldw);
    memoryLayout->addStretch();
    pgc1->addTab(tsMemory, u"自动记忆"_s);

    // The button ignores save()'s result: after a failure the dialog simply stays open with the
    // entries as they were.
    connect(btnSave, &QPushButton::clicked, this, &TFrmXiTonSeZhi::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 400);
}

TFrmXiTonSeZhi::~TFrmXiTonSeZhi() = default;

// Starts each run anew: HasSave from an earlier run is cleared, and entries abandoned by
// cancelling are overwritten from CurXtszInfo.
void TFrmXiTonSeZhi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    HasSave = false;
    fill();
    pgc1->setCurrentIndex(0);
}

void TFrmXiTonSeZhi::fill()
{
    const TXtszInfo &x = CurXtszInfo;
    edtGsm->setText(x.GonSiMin);
    edtGsdz->setText(x.GonSiDiZhi);
    edtLxr->setText(x.LianXiRen);
    edtDh->setText(x.DianHua);
    edtCz->setText(x.CuanZen);
    edtYb->setText(x.YouBian);
    edtWz->setText(x.WangZan);
    edtYj->setText(x.YouJian);
    seDjxsw->setValue(x.DanJiaXiaoSu);
    seSlxsw->setValue(x.SuLiangXiaoSu);
    seJexsw->setValue(x.JinEXiaoSu);
    chkSp->setChecked(x.ZiDonJiXinSangPin);
    chkYg->setChecked(x.ZiDonJiXinYuanGon);
    chkWldw->setChecked(x.ZiDonJiXinDanWei);
}

// Starts from the whole current record, not an empty one, since SetXtsz() assigns the result as a
// whole. Settings without a control here, such as QiYonShiShiTiShi, would otherwise be reset by
// every save.
TXtszInfo TFrmXiTonSeZhi::values() const
{
    TXtszInfo x = CurXtszInfo;
    x.DanJiaXiaoSu = seDjxsw->value();
    x.SuLiangXiaoSu = seSlxsw->value();
    x.JinEXiaoSu = seJexsw->value();
    x.GonSiMin = edtGsm->text();
    x.GonSiDiZhi = edtGsdz->text();
    x.LianXiRen = edtLxr->text();
    x.DianHua = edtDh->text();
    x.CuanZen = edtCz->text();
    x.YouBian = edtYb->text();
    x.WangZan = edtWz->text();
    x.YouJian = edtYj->text();
    x.ZiDonJiXinSangPin = chkSp->isChecked();
    x.ZiDonJiXinYuanGon = chkYg->isChecked();
    x.ZiDonJiXinDanWei = chkWldw->isChecked();
    return x;
}

// The record is replaced before the notification, so whoever reads CurXtszInfo in response finds
// the new values.
void TFrmXiTonSeZhi::SetXtsz()
{
    CurXtszInfo = values();
    CurXtszInfoChanged();
}

// Table xtsz holds one row, replaced by deleting and inserting instead of updating, which also
// works when it was empty. The two statements belong together: a delete without its insert would
// leave no row, and TFrmZuCuangKou::GetXtSz() then falls back to the default settings. The values
// follow the column list by position, so decimals of 2, 3 and 2 begin them as "values (2,3,2,".
QStringList TFrmXiTonSeZhi::saveSql(const TXtszInfo &x)
{
    QString insert = u"insert into xtsz(djxsw, slxsw, jexsw, gsm, gsdz, lxr, dh, cz, yb, wz, yj, ZDJXSP, ZDJXYG, "
                     u"ZDJXWLDW) values ("_s;
    insert += QString::number(x.DanJiaXiaoSu) + u',' + QString::number(x.SuLiangXiaoSu) + u',' +
              QString::number(x.JinEXiaoSu);
    // The order must match gsm, gsdz, lxr, dh, cz, yb, wz, yj in the column list. Swapping two
    // entries would still give valid SQL but store the texts in each other's columns.
    for (const QString *t :
         {&x.GonSiMin, &x.GonSiDiZhi, &x.LianXiRen, &x.DianHua, &x.CuanZen, &x.YouBian, &x.WangZan, &x.YouJian})
        insert += u',' + QuotedStr(*t);
    // Again by position: goods, employees, partners for ZDJXSP, ZDJXYG and ZDJXWLDW.
    insert +=
        u',' + flag(x.ZiDonJiXinSangPin) + u',' + flag(x.ZiDonJiXinYuanGon) + u',' + flag(x.ZiDonJiXinDanWei) + u')';
    return {u"delete from xtsz"_s, insert};
}

bool TFrmXiTonSeZhi::save()
{
    // Must come before values(), which reads the controls; trimming later would store the
    // surrounding blanks.
    TrimFormTexts(this);
    QString err;
    // Without a data module err stays empty, and the message shows only its fixed part.
    if (!Dm1 || !Dm1->dmExcSql(saveSql(values()), QVariant(QStringList{u"select * from xtsz"_s}), err,
                               TCommandInfo::settingsChanged(), Qx::XiTonSeZhi)) {
        ShowTiShi(u"系统设置保存失败!"_s + err);
        return false;
    }
    // Reached only after the database has accepted the row, so a failed save leaves HasSave false
    // and the settings in memory unchanged.
    HasSave = true;
    SetXtsz();
    accept();
    return true;
}
