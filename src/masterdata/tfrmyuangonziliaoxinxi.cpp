#include "masterdata/tfrmyuangonziliaoxinxi.h"

#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "widgets/formtexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(TFrmYuanGonZiLiaoXinXi::designedDate(), parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"yyyy-MM-dd"_s);
    return d;
}

// Dates go into the commands as "yyyy-m-d" text literals.
QString sqlDate(const QDateEdit *d)
{
    return QuotedStr(d->date().toString(u"yyyy-M-d"_s));
}

} // namespace

TFrmYuanGonZiLiaoXinXi::TFrmYuanGonZiLiaoXinXi(QWidget *parent) : TFrmJiBenZiLiaoXinXiBase(parent)
{
    setWindowTitle(u"员工资料"_s);
    QWidget *p = fieldsPanel();
    edtJm = newLineEdit(u"edtJm"_s, 50);
    edtYgxm = newLineEdit(u"edtYgxm"_s, 16);
    cbbXb = new QComboBox(p);
    cbbXb->setObjectName(u"cbbXb"_s);
    cbbXb->addItems({u"男"_s, u"女"_s});
    cbbXb->setCurrentIndex(0);
    dtpCsrq = datePicker(p, u"dtpCsrq"_s);
    dtpRqrq = datePicker(p, u"dtpRqrq"_s);
    edtSfzh = newLineEdit(u"edtSfzh"_s, 18);
    edtSjhm = newLineEdit(u"edtSjhm"_s, 11);
    edtDzyj = newLineEdit(u"edtDzyj"_s, 30);
    edtBz = newLineEdit(u"edtBz"_s, 50);

    btnPinYin = addMnemonicRow(edtJm, edtYgxm);
    addFieldRow(u"员工姓名"_s, edtYgxm, nullptr, true);
    addFieldRow(u"性别"_s, cbbXb);
    addCategoryRow();
    addFieldRow(u"出生日期"_s, dtpCsrq);
    addFieldRow(u"入企日期"_s, dtpRqrq);
    addFieldRow(u"身份证号"_s, edtSfzh);
    addFieldRow(u"手机号码"_s, edtSjhm);
    addFieldRow(u"电子邮件"_s, edtDzyj);
    addFieldRow(u"备注"_s, edtBz);

    setSaveOnEnter(edtBz);
    setFirstFocus(edtJm);
    setFieldOrder({edtJm, edtYgxm, cbbXb, btnLb, dtpCsrq, dtpRqrq, edtSfzh, edtSjhm, edtDzyj, edtBz});
}

void TFrmYuanGonZiLiaoXinXi::ChuShiZhi()
{
    TFrmJiBenZiLiaoXinXiBase::ChuShiZhi();
    sName = u"YgzlXxSname"_s;
    LbzdSetPro = YgzlLbzdSetPro;
    ZlTb = u"ygzl"_s;
    ZlSt = u"ygzl"_s;
    FlTb = u"ygfl"_s;
    ZlTjQx = Qx::YuanGonTianJia;
    ZlXgQx = Qx::YuanGonXiuGai;
    FlTjQx = Qx::YuanGonFenLeiTianJia;
}

bool TFrmYuanGonZiLiaoXinXi::FillCtrls()
{
    DataPacket row;
    if (!loadRecord(u"fun_ygxxxq"_s, Qx::WuXu, row))
        return false;
    if (!copyRecord(row, {{edtJm, u"jm"},
                          {edtYgxm, u"ygxm"},
                          {edtSfzh, u"sfzh"},
                          {edtSjhm, u"sjhm"},
                          {edtDzyj, u"dzyj"},
                          {edtBz, u"bz"}}))
        return false;
    for (const char16_t *column : {u"xb", u"csrq", u"rqrq"}) {
        if (row.fieldIndex(column) < 0) {
            showReadError(u"字段不存在："_s + QString::fromUtf16(column));
            return false;
        }
    }
    // A stored value that is not in the list shows the first one.
    const int xb = cbbXb->findText(row.value(0, u"xb").toString());
    cbbXb->setCurrentIndex(xb < 0 ? 0 : xb);
    // A date the record does not have keeps the picker's value.
    if (const QDate d = row.value(0, u"csrq").toDate(); d.isValid())
        dtpCsrq->setDate(d);
    if (const QDate d = row.value(0, u"rqrq").toDate(); d.isValid())
        dtpRqrq->setDate(d);
    return true;
}

bool TFrmYuanGonZiLiaoXinXi::BeforeSaveCheck()
{
    TrimFormTexts(this);
    if (edtYgxm->text().isEmpty()) {
        ShowTiShi(u"员工姓名不能为空！"_s);
        edtYgxm->setFocus();
        return false;
    }
    edtJm->setFocus();
    return true;
}

QStringList TFrmYuanGonZiLiaoXinXi::SetSaveSql()
{
    const QString lbbh = quotedOrNull(edtLbbh->text());
    switch (DanJuXianShiFangShi) {
    case 2:
    case 3: {
        IDValue = newRecordId();
        const QStringList values{QuotedStr(IDValue),
                                 QuotedStr(edtYgxm->text()),
                                 QuotedStr(cbbXb->currentText()),
                                 sqlDate(dtpCsrq),
                                 sqlDate(dtpRqrq),
                                 QuotedStr(edtSfzh->text()),
                                 QuotedStr(edtSjhm->text()),
                                 QuotedStr(edtDzyj->text()),
                                 QuotedStr(edtBz->text()),
                                 lbbh,
                                 QuotedStr(edtJm->text())};
        return {u"insert into ygzl(Id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm) values ("_s +
                values.join(u',') + u')'};
    }
    case 4:
        return {u"update ygzl set   ygxm = "_s + QuotedStr(edtYgxm->text()) + u", xb = "_s +
                QuotedStr(cbbXb->currentText()) + u", csrq = "_s + sqlDate(dtpCsrq) + u", rqrq = "_s +
                sqlDate(dtpRqrq) + u", sfzh = "_s + QuotedStr(edtSfzh->text()) + u", sjhm = "_s +
                QuotedStr(edtSjhm->text()) + u", dzyj = "_s + QuotedStr(edtDzyj->text()) + u", bz = "_s +
                QuotedStr(edtBz->text()) + u", lbbh = "_s + lbbh + u", jm = "_s + QuotedStr(edtJm->text()) +
                u" where id = "_s + QuotedStr(IDValue)};
    default:
        ShowTiShi(u"传入参数错误，无法获得sql！"_s);
        return {};
    }
}

QStringList TFrmYuanGonZiLiaoXinXi::SetCmdSql()
{
    return {Lbzd.GetSql() + u" from ygzl where id = "_s + QuotedStr(IDValue)};
}

bool TFrmYuanGonZiLiaoXinXi::SaveToDb()
{
    if (!TFrmJiBenZiLiaoXinXiBase::SaveToDb())
        return false;
    // The gateway checks every later batch against the operator's name: it must follow the rename.
    if (!CurUser.ID.isEmpty() && CurUser.ID == IDValue)
        CurUser.Name = edtYgxm->text();
    return true;
}
