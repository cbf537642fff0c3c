#pragma once

// An Excel 97-2003 workbook (BIFF8, and BIFF5 where freexl reads it) read through freexl.
//
// freexl 1.0.6 crashes on some damaged files (a free of a wild pointer while opening) and reports success
// without a workbook for others. It therefore runs in a child process of its own: the child opens the file,
// reads every sheet and hands the cells over a pipe; a child that crashes, runs out of its memory limit or
// takes too long leaves the file refused as damaged, and the program goes on.

#include "excel/excelworkbook.h"

class XlsWorkbook : public ExcelWorkbook
{
public:
    ~XlsWorkbook() override;
    // Null with the reason when freexl refuses the file, when it is protected by a password, when freexl
    // reports success without a workbook (freexl 1.0.6 does so for some files without a summary information
    // stream), or when the reading child fails.
    static std::unique_ptr<XlsWorkbook> open(const QString &path, ExcelFailure &failure, QString &detail);

    QStringList sheetNames() const override { return m_sheets; }

    // How long the reading child may take.
    static constexpr int TimeoutMs = 60000;

protected:
    bool readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail) override;

private:
    explicit XlsWorkbook(const QString &path) : ExcelWorkbook(path) {}

    struct Sheet
    {
        ExcelFailure failure = ExcelFailure::None;
        QString detail;
        Grid grid;
    };
    QStringList m_sheets;
    QList<Sheet> m_data;
};
