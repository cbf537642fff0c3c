#include "reportprinter.h"

#include "reportdocument.h"
#include "reportpagepainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool ReportPrinter::hasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool ReportPrinter::print(const ReportDocument &document, const ReportPrintOptions &options, QString *error)
{
    error->clear();
    if (document.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        printer.setPrinterName(options.printerName);
        if (printer.printerName() != options.printerName) {
            *error = QStringLiteral("找不到打印机“%1”").arg(options.printerName);
            return false;
        }
    }
    const QSizeF first = document.pages.first().size;
    // The orientation turns the paper, so the paper is named upright: a wide page that matches no
    // standard size would otherwise be turned a second time and cut off at its height. A custom size
    // goes to CUPS as a custom medium.
    const QSizeF upright(qMin(first.width(), first.height()), qMax(first.width(), first.height()));
    const QPageLayout layout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                             first.width() > first.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    auto setUpPage = [&printer, &layout] {
        printer.setFullPage(true);
        printer.setPageLayout(layout);
    };
    setUpPage();
    printer.setCopyCount(qMax(1, options.copies));
    printer.setFromTo(1, document.pageCount());
    int from = 0, to = document.pageCount() - 1;
    if (options.showDialog) {
        QPrintDialog dialog(&printer, options.parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The dialog offers only the printer's list of papers and puts its first one (Letter) in
        // place of a size it does not list, even A5: the pages are laid out for the template's paper,
        // so that is what is printed on.
        setUpPage();
        if (printer.printRange() == QPrinter::PageRange) {
            from = qMax(0, printer.fromPage() - 1);
            to = qMin(document.pageCount() - 1, printer.toPage() - 1);
        }
    }
    if (!printer.isValid()) {
        *error = QStringLiteral("打印机不可用");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("无法开始打印");
        return false;
    }
    // Devices that cannot collate copies themselves get the pages repeated.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    ReportPagePainter pages(document);
    // Qt prints through PDF (to a file, or to CUPS): the same fonts as the PDF export keep the text
    // that is copied out of it the text that was drawn (not radicals for 金, 日, 页 …)
    pages.setPdfFonts(true);
    bool firstPage = true;
    const double pxPerMm = printer.resolution() / 25.4;
    for (int c = 0; c < copies; ++c) {
        for (int i = from; i <= to; ++i) {
            if (!firstPage && !printer.newPage()) {
                *error = QStringLiteral("打印中断");
                painter.end();
                return false;
            }
            firstPage = false;
            pages.paint(&painter, i, pxPerMm);
        }
    }
    painter.end();
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}
