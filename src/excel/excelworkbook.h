#pragma once

// An Excel workbook opened for the import: the names of its worksheets in workbook order and, for one sheet,
// its column names (the first row) and its further rows. .xls (BIFF8, and BIFF5 where freexl reads it) and
// .xlsx are told apart by their content, not by the file name. A missing, damaged, encrypted file or one
// that is no workbook is refused when it is opened; a sheet that cannot be read is refused when it is read.
// Nothing here shows a message: the caller chooses the words.

#include "excel/excelcell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Why a workbook or a sheet was refused.
enum class ExcelFailure
{
    None,
    Missing,     // no such file, or it cannot be read
    NotWorkbook, // neither a compound file nor a zip package
    Encrypted,   // protected by a password
    Damaged,     // the structure does not hold together
    TooLarge     // more cells than the import keeps in memory
};

// One data row of a sheet: its row number as the spreadsheet shows it (from 1) and its cells, one per column
// of the sheet (missing cells are empty).
struct ExcelRow
{
    int sheetRow = 0;
    QList<ExcelCell> cells;
};

struct ExcelSheet
{
    // The first non-blank row read as names, trimmed; a column without a name is called "F" + its number
    // (from 1), and a name that stood already gets "_" + its number. Columns before the first and after the
    // last one holding anything are left out.
    QStringList columns;
    // Every further row that holds anything, in sheet order. In a column whose cells are of more than one
    // kind (numbers and text, say) every cell is delivered as text.
    QList<ExcelRow> rows;

    int columnIndex(const QString &name) const { return int(columns.indexOf(name)); }
};

class ExcelWorkbook
{
public:
    virtual ~ExcelWorkbook();

    // Opens `path`; null with the reason (and a detail for the error log) when it is refused.
    static std::unique_ptr<ExcelWorkbook> open(const QString &path, ExcelFailure &failure, QString *detail = nullptr);

    QString path() const { return m_path; }
    // The worksheets in workbook order (chart sheets are left out).
    virtual QStringList sheetNames() const = 0;
    // Reads sheet `index` (of sheetNames); false with the reason when it cannot be read.
    bool readSheet(int index, ExcelSheet &sheet, ExcelFailure &failure, QString *detail = nullptr);

    // Cells a sheet may hold at most (rows times the columns up to the last cell of each row).
    static constexpr qint64 MaxCells = 5'000'000;

protected:
    explicit ExcelWorkbook(const QString &path) : m_path(path) {}
    // A sheet's cells by row (from 0) and column (from 0) as stored; rows and cells may be missing. False
    // with the reason when the sheet cannot be read.
    using Grid = QList<QList<ExcelCell>>;
    virtual bool readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail) = 0;

private:
    QString m_path;
};

// The first eight bytes of a compound file (.xls) and the four of a zip package (.xlsx).
bool IsCompoundFile(const QByteArray &head);
bool IsZipPackage(const QByteArray &head);
