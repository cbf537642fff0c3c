/*
 * Writes a whole report to a PDF file page by page at 600 dpi, reporting a failure as a message;
 * page sizes are set on the writer before the page they belong to is begun.
 */
#include "reportpdfexporter.h"

#include "reportdocument.h"
#include "reportpagepainter.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// Each failure writes to error, so it must point to a string.
bool ReportPdfExporter::write(const ReportDocument &document, const QString &fileName, QString *error,
                              const QString &title)
{
    if (document.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面");
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("sendora-report"));
    writer.setTitle(title);
    const int dpi = 600;
    writer.setResolution(dpi);
    auto pageSize = [](const ReportPage &page) {
        return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // Set before begin, which opens the first page; that is why newPage is called only from the
    // second page on.
    writer.setPageSize(pageSize(document.pages.first()));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("无法创建 PDF 文件 %1").arg(fileName);
        return false;
    }
    ReportPagePainter pages(document);
    pages.setPdfFonts(true);
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            if (document.pages.at(i).size != document.pages.at(i - 1).size)
                writer.setPageSize(pageSize(document.pages.at(i)));
            writer.newPage();
        }
        pages.paint(&painter, i, dpi / 25.4);
    }
    painter.end();
    file.close();
    // Checked after close, because close flushes the last buffered bytes and a full disk may show
    // only then.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}
