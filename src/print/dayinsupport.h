#pragma once

// What the printing windows share below the windows themselves: the working file, the template packets, the
// installed printers and the printer chosen for this run. The template store itself is the gateway's
// (TDm1::MuBanNames, MuBanRead, MuBanWrite, MuBanRename, MuBanDelete).

#include "common/datapacket.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace DaYin {

// The extension of the report engine's template files. The working file and "加入模板"'s filter use it.
inline constexpr QStringView MuBanExtension = u"srt";

// The working file every choice writes the chosen template to: the account set's folder + "temp.srt".
QString WorkingFileName();

// `base`, or base + "(1)", "(2)", … : the first that is not in `taken` (letter case ignored, as the store does).
QString UniqueName(const QString &base, const QStringList &taken);

// A one-row packet with the one blob field "mb" (what dmMbJr and dmMbXg take).
DataPacket MbPacket(const QByteArray &bytes);

// Installed printers and where a print goes. By default the system's printers; tests and a machine without
// a printer can put their own list in place, and send every print into a PDF file instead of a printer.
struct TPrinterSetup
{
    std::function<QStringList()> printers;   // empty: the system's printers
    std::function<QString()> defaultPrinter; // empty: the system's default printer
    QString outputPdf;                       // not empty: every print is written into this PDF file
};
void SetPrinterSetup(TPrinterSetup setup);
const TPrinterSetup &PrinterSetup();

// The installed printers as a window shows them. The system is asked on a thread of its own and waited for
// at most SystemPrintersWaitMs: a print server that takes the connection and never answers held the window
// for two minutes. Without an answer in that time `answered` is false and the list empty; the question goes
// on meanwhile, and a later call takes its answer.
inline constexpr int SystemPrintersWaitMs = 3000;
struct TPrinters
{
    QStringList names;
    QString defaultName; // empty: none is the default
    bool answered = true;
};
TPrinters Printers();
QStringList PrinterNames(); // Printers().names

// The printer the chooser made the current one for this run (empty: the system's default printer).
QString CurrentPrinter();
void SetCurrentPrinter(const QString &name);

} // namespace DaYin
