#pragma once

#include <QByteArray>
#include <QString>

class ReportDocument;

// RTF written by the engine: one page per prepared page, texts in frames placed on the page,
// lines and rectangles as drawing objects, pictures as PNG.
class ReportRtfExporter
{
public:
    static QByteArray toRtf(const ReportDocument &document);
    static bool write(const ReportDocument &document, const QString &fileName, QString *error);
};
