#include "print/dayinsupport.h"

#include "common/utils.h"
#include "gateway/session.h"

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
