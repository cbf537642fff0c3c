#pragma once

// An Office Open XML workbook (.xlsx) read through the system's minizip (unz*) and QXmlStreamReader: the
// worksheets of the workbook part in workbook order (chart sheets left out), shared and inline strings, the
// number formats that mark dates, and the 1900 and 1904 date systems. QuaZip is not used: its patched copy of
// the zip functions clashes with libxlsxwriter's in one process.

#include "excel/excelworkbook.h"

#include <QHash>

class XlsxWorkbook : public ExcelWorkbook
{
public:
    ~XlsxWorkbook() override;
    static std::unique_ptr<XlsxWorkbook> open(const QString &path, ExcelFailure &failure, QString &detail);

    QStringList sheetNames() const override { return m_names; }

    // Uncompressed bytes one part of the package may have at most.
    static constexpr qint64 MaxPartBytes = 256LL * 1024 * 1024;

protected:
    bool readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail) override;

private:
    explicit XlsxWorkbook(const QString &path);
    // The part `name` (a path inside the package, letter case ignored); false with the reason.
    bool readPart(const QString &name, QByteArray &bytes, ExcelFailure &failure, QString &detail);
    bool readWorkbook(ExcelFailure &failure, QString &detail);
    void readSharedStrings(const QByteArray &xml);
    void readStyles(const QByteArray &xml);

    void *m_zip = nullptr;
    QHash<QString, QString> m_entries; // lower-case name -> name in the package
    QStringList m_names;               // worksheet names
    QStringList m_parts;               // worksheet parts, same order
    QStringList m_strings;             // shared strings
    QList<bool> m_dateStyles;          // per cell format (cellXfs index): a date format
    bool m_date1904 = false;
};
