/*
 * Turns sheet rows into INSERT texts without running them. The caller builds the statement head
 * once with InsertHead, then for each row passes an id from TImportIds to RowInsert, which
 * converts the cells through CellValue. Head and rows must be given the same map, because the
 * field list and the value list both follow its order. The first cell that cannot be converted
 * ends its row with a TImportFailure, whose text() words the message.
 */
#include "masterdata/excelimport.h"

#include "common/fixeddecimal.h"
#include "common/utils.h"

using namespace Qt::StringLiterals;

namespace ExcelImport {

namespace {

QString quoted(const QString &value)
{
    return u"“"_s + value + u"”"_s;
}

} // namespace

QList<TColInfo_vo> ImportableColumns(const TCols_vo &cols)
{
    QList<TColInfo_vo> out;
    for (const TColInfo_vo &c : cols.ColInfos) {
        if (c.CanInport)
            out.append(c);
    }
    return out;
}

bool CellValue(const ExcelCell &cell, const YinSe &to, QString &sql, QString &reason)
{
    const bool blank = cell.isBlank();
    switch (to.Sjlx) {
    case sjlxWb:
        sql = QuotedStr(cell.toText().trimmed());
        return true;
    case sjlxXs: {
        FixedDecimal value;
        if (!blank) {
            QString text;
            if (!cell.toDecimalText(text)) {
                reason = quoted(cell.toText()) + u"不是数字"_s;
                return false;
            }
            // toDecimalText has already accepted the text as a number, so whatever parse still
            // refuses is reported as out of range.
            if (FixedDecimal::parse(text, value) != FixedDecimal::Parsed::Number) {
                reason = quoted(cell.toText()) + u"超出数值范围"_s;
                return false;
            }
        }
        // A negative XsWs means no fixed number of places, and the value goes in as parsed.
        sql = to.XsWs >= 0 ? FormatXiaoSu(to.XsWs, value) : value.toText();
        return true;
    }
    case sjlxZs: {
        qint64 value = 0;
        if (!blank && !cell.toInteger(value)) {
            reason = quoted(cell.toText()) + u"不是整数"_s;
            return false;
        }
        sql = QString::number(value);
        return true;
    }
    case sjlxRq:
    case sjlxRqsj: {
        if (blank) {
            sql = u"null"_s;
            return true;
        }
        QDateTime value;
        if (!cell.toDateTime(value)) {
            reason = quoted(cell.toText()) + u"不是日期"_s;
            return false;
        }
        sql = QuotedStr(value.toString(to.Sjlx == sjlxRq ? u"yyyy-M-d"_s : u"yyyy-M-d HH:mm:ss"_s));
        return true;
    }
    case sjlxLj: {
        bool value = false;
        if (!blank && !cell.toBoolean(value)) {
            reason = quoted(cell.toText()) + u"不是“是”或“否”"_s;
            return false;
        }
        sql = value ? u"1"_s : u"0"_s;
        return true;
    }
    }
    reason = u"未知的数据类型"_s;
    return false;
}

QString InsertHead(const QString &table, const QList<YinSe> &map)
{
    QStringList fields;
    for (const YinSe &y : map)
        fields.append(y.TbFd);
    return u"insert into "_s + table + u"(id,"_s + fields.join(u',') + u") values ("_s;
}

bool RowInsert(const QString &head, const QString &id, const ExcelRow &row, const QList<YinSe> &map,
               const QList<int> &columns, QString &sql, TImportFailure &failure)
{
    sql = head + QuotedStr(id) + u","_s;
    for (int i = 0; i < map.size(); ++i) {
        // A missing column index becomes -1, for which value() gives a default cell instead of
        // reading out of range.
        const ExcelCell cell = row.cells.value(columns.value(i, -1));
        QString value, reason;
        if (!CellValue(cell, map.at(i), value, reason)) {
            failure = {row.sheetRow, map.at(i).Caption, cell.toText(), reason};
            return false;
        }
        sql += value + u","_s;
    }
    sql.chop(1);
    sql += u")"_s;
    return true;
}

QString DatePart(const QDateTime &start)
{
    return start.toString(u"yyyyMMdd"_s);
}

// A start at 14:07:09.123 on 2024-03-05 sets the counter to 140709123, so the first id is
// 20240305140709124. With largestOfDay 150000000 it is 20240305150000001.
TImportIds::TImportIds(const QDateTime &start, qint64 largestOfDay)
    : m_date(DatePart(start)), m_counter(qMax(start.toString(u"HHmmsszzz"_s).toLongLong(), largestOfDay))
{}

QString TImportIds::next()
{
    ++m_counter;
    return m_date + QString::number(m_counter);
}

} // namespace ExcelImport

QString TImportFailure::text() const
{
    if (Column.isEmpty())
        return u"第%1行：%2"_s.arg(SheetRow).arg(Reason);
    // Column and Reason go in through one arg call, so a "%1" inside the caption is not taken for
    // a placeholder.
    return u"第%1行 %2：%3"_s.arg(SheetRow).arg(Column, Reason);
}
