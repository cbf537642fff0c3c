#pragma once

#include <QString>

class ReportDocument;

// PDF through QPdfWriter: vector output, fonts embedded as subsets, text selectable.
class ReportPdfExporter
{
public:
    static bool write(const ReportDocument &document, const QString &fileName, QString *error,
                      const QString &title = QString());
};
