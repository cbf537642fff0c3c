/*
 * Converts user records, settings rows and notifications between their C++ fields and generic
 * variants. TUser and TCommandInfo travel as QVariantLists whose meaning lies in position alone,
 * so each writer and its reader must change together. TXtszInfo is filled from one row of a
 * DataPacket by two separate calls, one for decimals and texts, one for switches. The TCommandInfo
 * factories go through notification() and differ in what they put into Par1 and Par2.
 */
#include "voclasses.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "gateway/permissions.h"

namespace {

// xtsz columns may be declared as integers or as NUMERIC; both arrive here as whole numbers.
int toInt(const QVariant &v)
{
    // A NUMERIC value is stored scaled: a raw value of 2 * Scale gives 2, and a fraction is cut
    // off. An invalid variant takes the other path and gives 0.
    if (v.metaType() == QMetaType::fromType<FixedDecimal>()) {
        return int(v.value<FixedDecimal>().raw() / FixedDecimal::Scale);
    }
    return v.toInt();
}

QString toText(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<FixedDecimal>()) {
        return v.value<FixedDecimal>().toText();
    }
    return v.toString();
}

} // namespace

QVariantList TUser::ToOle() const
{
    return {ID, Name, Pass, QuanXian};
}

bool TUser::FromOle(const QVariantList &v)
{
    // A list of another length is refused before any field changes, so the object keeps its old
    // values.
    if (v.size() != 4) {
        return false;
    }
    ID = v.at(0).toString();
    Name = v.at(1).toString();
    Pass = v.at(2).toString();
    QuanXian = v.at(3).toString();
    return true;
}

// QuanXian holds one character per permission, counted from 1. With "101", index 3 reads at(2) and
// is granted, and index 2 is not. A string too short for the index denies it.
bool TUser::GetQuanXian(int index) const
{
    if (index < 1 || index > Qx::Count) {
        return false;
    }
    // Granted whatever the string holds, even when it is empty.
    if (index == Qx::WuXu) {
        return true;
    }
    return QuanXian.size() >= index && QuanXian.at(index - 1) == u'1';
}

bool TXtszInfo::readDecimalsAndTexts(const DataPacket &xtsz, int row)
{
    // Checked before the first assignment, so false means that no field was touched.
    if (row < 0 || row >= xtsz.rowCount()) {
        return false;
    }
    auto v = [&](const char16_t *name) { return xtsz.value(row, QStringView(name)); };
    DanJiaXiaoSu = toInt(v(u"djxsw"));
    JinEXiaoSu = toInt(v(u"jexsw"));
    SuLiangXiaoSu = toInt(v(u"slxsw"));
    GonSiMin = toText(v(u"gsm"));
    GonSiDiZhi = toText(v(u"gsdz"));
    LianXiRen = toText(v(u"lxr"));
    DianHua = toText(v(u"dh"));
    CuanZen = toText(v(u"cz"));
    YouBian = toText(v(u"yb"));
    WangZan = toText(v(u"wz"));
    YouJian = toText(v(u"yj"));
    return true;
}

bool TXtszInfo::readSwitches(const DataPacket &xtsz, int row)
{
    if (row < 0 || row >= xtsz.rowCount()) {
        return false;
    }
    // Only the value 1 switches on; 0, an empty value or any other number is off.
    auto on = [&](const char16_t *name) { return toInt(xtsz.value(row, QStringView(name))) == 1; };
    ZiDonJiXinSangPin = on(u"ZDJXSP");
    ZiDonJiXinYuanGon = on(u"ZDJXYG");
    ZiDonJiXinDanWei = on(u"ZDJXWLDW");
    return true;
}

namespace {

// Common base of the factories below. NeiRon keeps its default, and origin 0 stands for no
// originating form.
TCommandInfo notification(MessageId messageId, const QVariant &par1 = {}, const QVariant &par2 = {},
                          quintptr origin = 0)
{
    TCommandInfo cmd;
    cmd.MessageID = messageId;
    cmd.Par1 = par1;
    cmd.Par2 = par2;
    cmd.CtrlFormHandle = origin;
    return cmd;
}

} // namespace

TCommandInfo TCommandInfo::forNobody()
{
    return notification(MsgForNobody);
}

TCommandInfo TCommandInfo::settingsChanged()
{
    return notification(MsgSettingsChanged);
}

TCommandInfo TCommandInfo::operatorAdded(const QString &name, quintptr origin)
{
    return notification(MsgOperatorAdded, name, {}, origin);
}

TCommandInfo TCommandInfo::operatorRemoved(const QString &name, quintptr origin)
{
    return notification(MsgOperatorRemoved, name, {}, origin);
}

TCommandInfo TCommandInfo::permissionsChanged(const QString &name, const QString &permissions)
{
    // Par2 carries the new permissions themselves, and no origin is passed.
    return notification(MsgPermissionsChanged, name, permissions);
}

TCommandInfo TCommandInfo::categoryAdded(const QString &parentCode, const QString &table, quintptr origin)
{
    // Par1 is the code of the parent here, while the renamed and deleted messages carry the
    // category's own code.
    return notification(MsgCategoryAdded, parentCode, table, origin);
}

TCommandInfo TCommandInfo::categoryRenamed(const QString &code, const QString &table, quintptr origin)
{
    return notification(MsgCategoryRenamed, code, table, origin);
}

TCommandInfo TCommandInfo::categoryDeleted(const QString &code, const QString &table, quintptr origin)
{
    return notification(MsgCategoryDeleted, code, table, origin);
}

TCommandInfo TCommandInfo::rootCategoryDeleted(const QString &table, quintptr origin)
{
    // Without a code the table moves to Par1, unlike in the other category messages, where it is
    // Par2.
    return notification(MsgRootCategoryDeleted, table, {}, origin);
}

TCommandInfo TCommandInfo::recordAdded(const QString &table, quintptr origin)
{
    return notification(MsgRecordAdded, table, {}, origin);
}

TCommandInfo TCommandInfo::recordChanged(const QString &table, quintptr origin)
{
    return notification(MsgRecordChanged, table, {}, origin);
}

TCommandInfo TCommandInfo::recordDeleted(const QString &table, const QString &id, quintptr origin)
{
    // The only record message that fills Par2, with the id of the deleted record.
    return notification(MsgRecordDeleted, table, id, origin);
}

TCommandInfo TCommandInfo::excelImported(const QString &table, quintptr origin)
{
    return notification(MsgExcelImported, table, QVariant(), origin);
}

QVariantList TCommandInfo::CmdInfoToOle(const TCommandInfo &cmd)
{
    // The casts fix the integer types in the list, independent of the enum's type and the width of
    // a pointer.
    return {QVariant(qint32(cmd.MessageID)), cmd.Par1, cmd.Par2, cmd.NeiRon, QVariant(qulonglong(cmd.CtrlFormHandle))};
}

TCommandInfo TCommandInfo::CmdInfoFromOle(const QVariantList &v)
{
    TCommandInfo cmd;
    if (v.size() != 5) {
        // A list of the wrong length becomes a message for nobody instead of an error, so callers
        // need no separate failure check.
        cmd.MessageID = MsgForNobody;
        return cmd;
    }
    cmd.MessageID = MessageId(v.at(0).toInt());
    cmd.Par1 = v.at(1);
    cmd.Par2 = v.at(2);
    cmd.NeiRon = v.at(3);
    cmd.CtrlFormHandle = quintptr(v.at(4).toULongLong());
    return cmd;
}
