#pragma once

// The rules of the Excel import that need no window: the mapping of importable columns to sheet columns, the
// conversion of a cell to the value its target column gets in the INSERT text, the INSERT itself and the ids
// of the imported records. TFrmExcelImport runs them.

#include "common/tcols_vo.h"
#include "excel/excelworkbook.h"

#include <QDateTime>
#include <QList>
#include <QString>

// 映射: one importable column (TbFd, its type and decimal places) and the sheet column that fills it (XlsFd).
struct YinSe
{
    QString TbFd;
    QString XlsFd;
    TSuJuLeiXin_vo Sjlx = sjlxWb;
    qint32 XsWs = -1;
    QString Caption; // the column's caption, for messages
};

// A sheet row that was not imported: its row number in the sheet, the mapped column and value that could not
// be converted (empty when the database refused the row) and why.
struct TImportFailure
{
    int SheetRow = 0;
    QString Column; // caption of the importable column
    QString Value;
    QString Reason;

    // "第5行 单价：“abc”不是数字" / "第7行：数据库中已存在相同记录"
    QString text() const;
};

namespace ExcelImport {

// The importable columns of a layout (CanInport), in layout order.
QList<TColInfo_vo> ImportableColumns(const TCols_vo &cols);

// The value of `cell` for the INSERT text of target `to`: text trimmed and quoted; decimals with the column's
// decimal places; integers; dates "yyyy-m-d" and date-times "yyyy-m-d hh:nn:ss" quoted; logical values 1 or 0.
// An empty cell gives '' for text, 0 for numbers and logical values, null for dates. False with the reason
// when the cell cannot be converted (letters in a number column, say).
bool CellValue(const ExcelCell &cell, const YinSe &to, QString &sql, QString &reason);

// "insert into " + table + "(id," + the target fields + ") values ("
QString InsertHead(const QString &table, const QList<YinSe> &map);

// The INSERT of one row: the head, the quoted id and the mapped cells (by sheet column index, same order as
// `map`). False with the failure of the first cell that cannot be converted.
bool RowInsert(const QString &head, const QString &id, const ExcelRow &row, const QList<YinSe> &map,
               const QList<int> &columns, QString &sql, TImportFailure &failure);

// Ids of imported records: the date part "yyyymmdd" of the import's start and a counter that starts at its
// time "hhnnsszzz" read as a number — or at the largest counter of the day the table holds already, when that
// is larger, so that a second import on the same day never meets the ids of the first — and is increased by
// one before every row.
class TImportIds
{
public:
    TImportIds(const QDateTime &start, qint64 largestOfDay);
    QString datePart() const { return m_date; }
    QString next();

private:
    QString m_date;
    qint64 m_counter;
};

// The date part of the ids of imports started at `start`.
QString DatePart(const QDateTime &start);

} // namespace ExcelImport
