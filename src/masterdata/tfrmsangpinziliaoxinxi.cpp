#include "masterdata/tfrmsangpinziliaoxinxi.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "widgets/formtexts.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmSangPinZiLiaoXinXi::TFrmSangPinZiLiaoXinXi(QWidget *parent) : TFrmJiBenZiLiaoXinXiBase(parent)
{
    setWindowTitle(u"商品资料信息"_s);
    QWidget *p = fieldsPanel();
    edtJm = newLineEdit(u"edtJm"_s, 50);
    edtTxm = newLineEdit(u"edtTxm"_s, 50);
    edtSpmc = newLineEdit(u"edtSpmc"_s, 50);
    edtXhgg = newLineEdit(u"edtXhgg"_s, 50);
    edtDw = newLineEdit(u"edtDw"_s, 10);
    // A price has at most 15 integer digits, a point and the places: more is never a price.
    edtDj = newLineEdit(u"edtDj"_s, 40);
    edtDj->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtDj->installEventFilter(this);
    edtBz = newLineEdit(u"edtBz"_s, 50);

    btnPinYin = addMnemonicRow(edtJm, edtSpmc);
    addFieldRow(u"条形码"_s, edtTxm);
    addFieldRow(u"商品名称"_s, edtSpmc, nullptr, true);
    addFieldRow(u"型号规格"_s, edtXhgg, nullptr, true);
    addCategoryRow();
    addFieldRow(u"单位"_s, edtDw);
    addFieldRow(u"单价"_s, edtDj);
    addFieldRow(u"备注"_s, edtBz);

    setSaveOnEnter(edtBz);
    setFirstFocus(edtJm);
    setFieldOrder({edtJm, edtTxm, edtSpmc, edtXhgg, btnLb, edtDw, edtDj, edtBz});
}

void TFrmSangPinZiLiaoXinXi::ChuShiZhi()
{
    TFrmJiBenZiLiaoXinXiBase::ChuShiZhi();
    sName = u"SpZlXxSname"_s;
    LbzdSetPro = SpzlLbzdSetPro;
    ZlTb = u"spzl"_s;
    ZlSt = u"spzl"_s;
    FlTb = u"spfl"_s;
    ZlTjQx = Qx::SangPinTianJia;
    ZlXgQx = Qx::SangPinXiuGai;
    FlTjQx = Qx::SangPinFenLeiTianJia;
}

void TFrmSangPinZiLiaoXinXi::FormShow()
{
    edtDj->setText(normalisedPrice(QString()));
    TFrmJiBenZiLiaoXinXiBase::FormShow();
}

QString TFrmSangPinZiLiaoXinXi::normalisedPrice(const QString &text)
{
    return FormatXiaoSu(CurXtszInfo.DanJiaXiaoSu, FixedDecimal::fromText(text.trimmed()));
}

void TFrmSangPinZiLiaoXinXi::normalisePrice()
{
    const QString shown = normalisedPrice(edtDj->text());
    if (shown != edtDj->text())
        edtDj->setText(shown);
}

bool TFrmSangPinZiLiaoXinXi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDj && event->type() == QEvent::FocusOut && !edtDj->isReadOnly())
        normalisePrice();
    return TFrmJiBenZiLiaoXinXiBase::eventFilter(watched, event);
}

bool TFrmSangPinZiLiaoXinXi::FillCtrls()
{
    DataPacket row;
    if (!loadRecord(u"fun_spxq"_s, Qx::WuXu, row))
        return false;
    if (!copyRecord(
            row,
            {{edtJm, u"jm"}, {edtTxm, u"txm"}, {edtSpmc, u"spmc"}, {edtXhgg, u"xhgg"}, {edtDw, u"dw"}, {edtBz, u"bz"}}))
        return false;
    if (row.fieldIndex(u"dj") < 0) {
        showReadError(u"字段不存在：dj"_s);
        return false;
    }
    const QVariant dj = row.value(0, u"dj");
    edtDj->setText(FormatXiaoSu(CurXtszInfo.DanJiaXiaoSu,
                                dj.canConvert<FixedDecimal>() ? dj.value<FixedDecimal>() : FixedDecimal()));
    return true;
}

bool TFrmSangPinZiLiaoXinXi::BeforeSaveCheck()
{
    TrimFormTexts(this);
    normalisePrice();
    if (edtSpmc->text().isEmpty()) {
        ShowTiShi(u"商品名称不能为空！"_s);
        edtSpmc->setFocus();
        return false;
    }
    edtJm->setFocus();
    return true;
}

QStringList TFrmSangPinZiLiaoXinXi::SetSaveSql()
{
    // The number as shown, so the stored price has the unit-price places; it is made of digits, a sign and a
    // point only, so it needs no quotes.
    normalisePrice();
    const QString dj = edtDj->text();
    const QString lbbh = quotedOrNull(edtLbbh->text());
    const QString txm = quotedOrNull(edtTxm->text());
    switch (DanJuXianShiFangShi) {
    case 2:
    case 3: {
        IDValue = newRecordId();
        const QStringList values{QuotedStr(IDValue),
                                 QuotedStr(edtSpmc->text()),
                                 QuotedStr(edtXhgg->text()),
                                 QuotedStr(edtDw->text()),
                                 dj,
                                 QuotedStr(edtBz->text()),
                                 lbbh,
                                 txm,
                                 QuotedStr(edtJm->text())};
        return {u"insert into spzl(Id, spmc, xhgg, dw, dj, bz, lbbh, txm, jm) values ("_s + values.join(u',') + u')'};
    }
    case 4:
        return {u"update spzl set   spmc = "_s + QuotedStr(edtSpmc->text()) + u", xhgg = "_s +
                QuotedStr(edtXhgg->text()) + u", dw = "_s + QuotedStr(edtDw->text()) + u", txm = "_s + txm +
                u", dj = "_s + dj + u", bz = "_s + QuotedStr(edtBz->text()) + u", lbbh = "_s + lbbh + u", jm = "_s +
                QuotedStr(edtJm->text()) + u" where id = "_s + QuotedStr(IDValue)};
    default:
        ShowTiShi(u"传入参数错误，无法获得sql！"_s);
        return {};
    }
}

QStringList TFrmSangPinZiLiaoXinXi::SetCmdSql()
{
    return {Lbzd.GetSql() + u" from spzl where id = "_s + QuotedStr(IDValue)};
}
