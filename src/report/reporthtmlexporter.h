#pragma once

#include <QByteArray>
#include <QString>

class ReportDocument;

// One HTML file: every page a fixed-size box, every primitive absolutely placed in millimetres,
// pictures and barcodes as embedded PNG.
class ReportHtmlExporter
{
public:
    static QByteArray toHtml(const ReportDocument &document, const QString &title = QString());
    static bool write(const ReportDocument &document, const QString &fileName, QString *error,
                      const QString &title = QString());
};
