#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class ReportDocument;
class ReportPagePainter;

// One picture per page: "name.png" for a one-page report, "name_1.png", "name_2.png", … otherwise.
class ReportImageExporter
{
public:
    // Pictures of pages larger than this are made at a lower resolution (A0 at 150 dpi has 17.4 M).
    static constexpr double maxPixels = 40e6;

    static QImage render(const ReportDocument &document, int page, double dpi);
    // The same with a painter kept over the pages (its fonts are made once).
    static QImage render(const ReportDocument &document, ReportPagePainter &painter, int page, double dpi);
    static bool write(const ReportDocument &document, const QString &fileName, QString *error, double dpi = 150,
                      QStringList *written = nullptr);
};
