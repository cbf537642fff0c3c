#include "excel/xlsworkbook.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace {

QString freexlError(int code)
{
    return u"freexl error %1"_s.arg(code);
}

ExcelFailure failureOf(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return ExcelFailure::Missing;
    case FREEXL_INSUFFICIENT_MEMORY:
        return ExcelFailure::TooLarge;
    default:
        return ExcelFailure::Damaged;
    }
}

ExcelCell cellOf(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return ExcelCell::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return ExcelCell::number(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return v.value.text_value ? ExcelCell::text(QString::fromUtf8(v.value.text_value)) : ExcelCell();
    case FREEXL_CELL_DATE:
        return v.value.text_value
                   ? ExcelCell::dateTime(QDateTime(
                         QDate::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd"_s), QTime(0, 0)))
                   : ExcelCell();
    case FREEXL_CELL_DATETIME:
        return v.value.text_value ? ExcelCell::dateTime(QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                                              u"yyyy-MM-dd HH:mm:ss"_s))
                                  : ExcelCell();
    case FREEXL_CELL_TIME:
        return v.value.text_value ? ExcelCell::dateTime(QDateTime(
                                        QDate(1899, 12, 30),
                                        QTime::fromString(QString::fromLatin1(v.value.text_value), u"HH:mm:ss"_s)))
                                  : ExcelCell();
    default:
        return {};
    }
}

} // namespace

XlsWorkbook::XlsWorkbook(const QString &path, const void *handle) : ExcelWorkbook(path), m_handle(handle) {}

XlsWorkbook::~XlsWorkbook()
{
    freexl_close(m_handle);
}

std::unique_ptr<XlsWorkbook> XlsWorkbook::open(const QString &path, ExcelFailure &failure, QString &detail)
{
    const void *handle = nullptr;
    const int ret = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (ret != FREEXL_OK || !handle) {
        if (handle)
            freexl_close(handle);
        failure = ret == FREEXL_OK ? ExcelFailure::Damaged : failureOf(ret);
        detail = ret == FREEXL_OK ? u"freexl opened no workbook"_s : freexlError(ret);
        return nullptr;
    }
    std::unique_ptr<XlsWorkbook> book(new XlsWorkbook(path, handle));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        failure = ExcelFailure::Encrypted;
        detail = u"workbook protected by a password"_s;
        return nullptr;
    }
    unsigned int count = 0;
    if (const int r = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count); r != FREEXL_OK) {
        failure = failureOf(r);
        detail = freexlError(r);
        return nullptr;
    }
    for (unsigned int i = 0; i < count && i < 65536; ++i) {
        const char *name = nullptr;
        if (const int r = freexl_get_worksheet_name(handle, (unsigned short)i, &name); r != FREEXL_OK) {
            failure = failureOf(r);
            detail = freexlError(r);
            return nullptr;
        }
        book->m_sheets.append(name ? QString::fromUtf8(name) : QString());
    }
    failure = ExcelFailure::None;
    return book;
}

bool XlsWorkbook::readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail)
{
    unsigned int rows = 0;
    unsigned short cols = 0;
    int r = freexl_select_active_worksheet(m_handle, (unsigned short)index);
    if (r == FREEXL_OK)
        r = freexl_worksheet_dimensions(m_handle, &rows, &cols);
    if (r != FREEXL_OK) {
        failure = failureOf(r);
        detail = freexlError(r);
        return false;
    }
    if (qint64(rows) * cols > MaxCells) {
        failure = ExcelFailure::TooLarge;
        detail = u"%1 rows of %2 columns"_s.arg(rows).arg(cols);
        return false;
    }
    grid.reserve(rows);
    for (unsigned int row = 0; row < rows; ++row) {
        QList<ExcelCell> cells;
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue v;
            if (const int c = freexl_get_cell_value(m_handle, row, col, &v); c != FREEXL_OK) {
                failure = failureOf(c);
                detail = freexlError(c) + u" at row %1 column %2"_s.arg(row + 1).arg(col + 1);
                return false;
            }
            const ExcelCell cell = cellOf(v);
            if (cell.kind() == ExcelCell::Empty)
                continue;
            cells.resize(col);
            cells.append(cell);
        }
        grid.append(std::move(cells));
    }
    failure = ExcelFailure::None;
    return true;
}
