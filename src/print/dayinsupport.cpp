#include "print/dayinsupport.h"

#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "gateway/fb/error.h"

#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace DaYin {

namespace {

TPrinterSetup &setupRef()
{
    static TPrinterSetup s;
    return s;
}

QString &currentPrinterRef()
{
    static QString name;
    return name;
}

} // namespace

QString WorkingFileName()
{
    return CurZtInfo.Path + u"temp."_s + MuBanExtension.toString();
}

QString ListSql(const QString &kind)
{
    return u"select mbm from dymb where mblx = "_s + QuotedStr(kind) + u" order by mbm asc"_s;
}

QString FetchSql(const QString &kind, const QString &name)
{
    return u"select * from dymb where mblx = "_s + QuotedStr(kind) + u" and mbm = "_s + QuotedStr(name);
}

QString InsertSql(const QString &kind, const QString &name)
{
    return u"insert into dymb(mblx, mbm, mb) values ("_s + QuotedStr(kind) + u","_s + QuotedStr(name) + u", ?)"_s;
}

QString UpdateSql(const QString &kind, const QString &name)
{
    return u"update dymb set mb = ? where mblx = "_s + QuotedStr(kind) + u" and mbm = "_s + QuotedStr(name);
}

QString RenameSql(const QString &kind, const QString &oldName, const QString &newName)
{
    return u"update dymb set mbm = "_s + QuotedStr(newName) + u" where mblx = "_s + QuotedStr(kind) + u" and mbm = "_s +
           QuotedStr(oldName);
}

QString DeleteSql(const QString &kind, const QString &name)
{
    return u"delete from dymb where mblx = "_s + QuotedStr(kind) + u" and mbm = "_s + QuotedStr(name);
}

QString UniqueName(const QString &base, const QStringList &taken)
{
    QString name = base;
    // The store compares names without regard to case.
    for (int n = 1; taken.contains(name, Qt::CaseInsensitive); ++n)
        name = base + u"("_s + QString::number(n) + u")"_s;
    return name;
}

DataPacket MbPacket(const QByteArray &bytes)
{
    DataPacket p;
    p.addField({u"mb"_s, FieldType::Blob, 0, 0});
    p.appendRow({bytes});
    return p;
}

bool StoreMuBan(const QString &kind, const QString &name, const QByteArray &bytes, bool replace, QString &error)
{
    if (!Dm1) {
        error = u"没有数据模块"_s;
        return false;
    }
    try {
        Dm1->SqlConXiangGuanSeZhi().execute(replace ? UpdateSql(kind, name) : InsertSql(kind, name), {bytes});
    } catch (const fb::Error &e) {
        error = e.message();
        return false;
    }
    return true;
}

void SetPrinterSetup(TPrinterSetup setup)
{
    setupRef() = std::move(setup);
}

const TPrinterSetup &PrinterSetup()
{
    return setupRef();
}

QStringList PrinterNames()
{
    if (setupRef().printers)
        return setupRef().printers();
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    if (setupRef().defaultPrinter)
        return setupRef().defaultPrinter();
    return QPrinterInfo::defaultPrinterName();
}

QString CurrentPrinter()
{
    return currentPrinterRef();
}

void SetCurrentPrinter(const QString &name)
{
    currentPrinterRef() = name;
}

} // namespace DaYin
