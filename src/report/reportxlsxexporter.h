#pragma once

#include <QString>

class ReportDocument;

// .xlsx through libxlsxwriter. Layout mode places every text on a grid cut from the object edges,
// page after page; data mode writes one row per record of the detail band with its columns, which
// is what a spreadsheet user usually wants from a table report.
class ReportXlsxExporter
{
public:
    enum class Mode
    {
        Layout,
        Data
    };
    static bool write(const ReportDocument &document, const QString &fileName, Mode mode, QString *error);
};
