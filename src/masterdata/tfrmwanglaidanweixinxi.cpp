#include "masterdata/tfrmwanglaidanweixinxi.h"

#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "widgets/formtexts.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFrmWangLaiDanWeiXinXi::TFrmWangLaiDanWeiXinXi(QWidget *parent) : TFrmJiBenZiLiaoXinXiBase(parent)
{
    setWindowTitle(u"客户资料信息"_s);
    QWidget *p = fieldsPanel();
    edtDwmc = newLineEdit(u"edtDwmc"_s, 50);
    edtJm = newLineEdit(u"edtJm"_s, 50);
    edtLxr = newLineEdit(u"edtLxr"_s, 10);
    edtLxdh = newLineEdit(u"edtLxdh"_s, 50);
    edtCz = newLineEdit(u"edtCz"_s, 20);
    edtLxdz = newLineEdit(u"edtLxdz"_s, 50);
    edtKhh = newLineEdit(u"edtKhh"_s, 50);
    edtDzyx = newLineEdit(u"edtDzyx"_s, 50);
    edtZh = newLineEdit(u"edtZh"_s, 50);
    edtSh = newLineEdit(u"edtSh"_s, 50);
    edtBz = newLineEdit(u"edtBz"_s, 50);

    addFieldRow(u"客户名称"_s, edtDwmc, nullptr, true);
    btnPinYin = addMnemonicRow(edtJm, edtDwmc);
    addCategoryRow();
    addFieldRow(u"联系人"_s, edtLxr);
    addFieldRow(u"联系电话"_s, edtLxdh);
    addFieldRow(u"传真"_s, edtCz);
    addFieldRow(u"联系地址"_s, edtLxdz);
    addFieldRow(u"开户行"_s, edtKhh);
    addFieldRow(u"电子邮箱"_s, edtDzyx);
    addFieldRow(u"账号"_s, edtZh);
    addFieldRow(u"税号"_s, edtSh);
    addFieldRow(u"备注"_s, edtBz);

    setSaveOnEnter(edtBz);
    setFirstFocus(edtDwmc);
    setFieldOrder({edtDwmc, edtJm, btnLb, edtLxr, edtLxdh, edtCz, edtLxdz, edtKhh, edtDzyx, edtZh, edtSh, edtBz});
}

void TFrmWangLaiDanWeiXinXi::ChuShiZhi()
{
    TFrmJiBenZiLiaoXinXiBase::ChuShiZhi();
    sName = u"WldwXxSname"_s;
    LbzdSetPro = WldwzlLbzdSetPro;
    ZlTb = u"wldwzl"_s;
    ZlSt = u"wldwzl"_s;
    FlTb = u"wldwfl"_s;
    ZlTjQx = Qx::KeHuTianJia;
    ZlXgQx = Qx::KeHuXiuGai;
    FlTjQx = Qx::KeHuFenLeiTianJia;
}

bool TFrmWangLaiDanWeiXinXi::FillCtrls()
{
    DataPacket row;
    if (!loadRecord(u"fun_wldwxq"_s, Qx::WuXu, row))
        return false;
    return copyRecord(row, {{edtDwmc, u"dwmc"},
                            {edtJm, u"jm"},
                            {edtLxr, u"lxr"},
                            {edtLxdh, u"lxdh"},
                            {edtCz, u"cz"},
                            {edtLxdz, u"lxdz"},
                            {edtKhh, u"khh"},
                            {edtDzyx, u"dzyx"},
                            {edtZh, u"zh"},
                            {edtSh, u"sh"},
                            {edtBz, u"bz"}});
}

bool TFrmWangLaiDanWeiXinXi::BeforeSaveCheck()
{
    TrimFormTexts(this);
    if (edtDwmc->text().isEmpty()) {
        ShowTiShi(u"单位名称不能为空！"_s);
        edtDwmc->setFocus();
        return false;
    }
    edtJm->setFocus();
    return true;
}

QStringList TFrmWangLaiDanWeiXinXi::SetSaveSql()
{
    const QString lbbh = quotedOrNull(edtLbbh->text());
    switch (DanJuXianShiFangShi) {
    case 2:
    case 3: {
        IDValue = newRecordId();
        const QStringList values{QuotedStr(IDValue),         QuotedStr(edtDwmc->text()), QuotedStr(edtKhh->text()),
                                 QuotedStr(edtZh->text()),   QuotedStr(edtSh->text()),   QuotedStr(edtLxr->text()),
                                 QuotedStr(edtLxdh->text()), QuotedStr(edtCz->text()),   QuotedStr(edtLxdz->text()),
                                 QuotedStr(edtDzyx->text()), QuotedStr(edtBz->text()),   lbbh,
                                 QuotedStr(edtJm->text())};
        return {u"insert into wldwzl(id, dwmc, khh, zh, sh, lxr,lxdh, cz, lxdz, dzyx, bz, lbbh, jm) values ("_s +
                values.join(u',') + u')'};
    }
    case 4:
        return {u"update wldwzl set   dwmc = "_s + QuotedStr(edtDwmc->text()) + u", khh = "_s +
                QuotedStr(edtKhh->text()) + u", zh = "_s + QuotedStr(edtZh->text()) + u", sh = "_s +
                QuotedStr(edtSh->text()) + u", lxr = "_s + QuotedStr(edtLxr->text()) + u", lxdh = "_s +
                QuotedStr(edtLxdh->text()) + u", cz = "_s + QuotedStr(edtCz->text()) + u", lxdz = "_s +
                QuotedStr(edtLxdz->text()) + u", dzyx = "_s + QuotedStr(edtDzyx->text()) + u", bz = "_s +
                QuotedStr(edtBz->text()) + u", lbbh = "_s + lbbh + u", jm = "_s + QuotedStr(edtJm->text()) +
                u" where id = "_s + QuotedStr(IDValue)};
    default:
        ShowTiShi(u"传入参数错误，无法获得sql！"_s);
        return {};
    }
}

QStringList TFrmWangLaiDanWeiXinXi::SetCmdSql()
{
    return {Lbzd.GetSql() + u" from "_s + ZlSt + u" where id = "_s + QuotedStr(IDValue)};
}
