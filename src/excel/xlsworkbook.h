#pragma once

// An Excel 97-2003 workbook (BIFF8, and BIFF5 where freexl reads it) read through freexl.

#include "excel/excelworkbook.h"

class XlsWorkbook : public ExcelWorkbook
{
public:
    ~XlsWorkbook() override;
    // Null with the reason when freexl refuses the file, when it is protected by a password, or when
    // freexl reports success without a workbook (freexl 1.0.6 does so for some files without a summary
    // information stream).
    static std::unique_ptr<XlsWorkbook> open(const QString &path, ExcelFailure &failure, QString &detail);

    QStringList sheetNames() const override { return m_sheets; }

protected:
    bool readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail) override;

private:
    XlsWorkbook(const QString &path, const void *handle);
    const void *m_handle;
    QStringList m_sheets;
};
