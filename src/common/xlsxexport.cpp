#include "common/xlsxexport.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

XlsxExport::XlsxExport(const QString &fileName, const QString &sheetName)
{
    const QByteArray path = QFile::encodeName(fileName);
    m_book = workbook_new(path.constData());
    if (!m_book) {
        m_error = u"无法创建文件："_s + fileName;
        return;
    }
    m_sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
    if (!m_sheet)
        m_error = u"无法创建工作表"_s;
}

XlsxExport::~XlsxExport()
{
    if (m_book)
        workbook_close(m_book);
}

lxw_format *XlsxExport::format(const QString &numberFormat, bool bold)
{
    if (numberFormat.isEmpty() && !bold)
        return nullptr;
    const QString key = (bold ? u"b|"_s : u"n|"_s) + numberFormat;
    if (lxw_format *f = m_formats.value(key))
        return f;
    lxw_format *f = workbook_add_format(m_book);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());
    if (bold)
        format_set_bold(f);
    m_formats.insert(key, f);
    return f;
}

void XlsxExport::setColumnWidthPixels(int col, int pixels)
{
    if (m_sheet)
        worksheet_set_column_pixels(m_sheet, lxw_col_t(col), lxw_col_t(col), uint32_t(qMax(pixels, 0)), nullptr);
}

void XlsxExport::writeText(int row, int col, const QString &text, bool bold)
{
    if (!m_sheet)
        return;
    if (text.isEmpty()) {
        writeBlank(row, col, bold);
        return;
    }
    // A cell holds at most 32767 characters.
    const QByteArray utf8 = text.left(32767).toUtf8();
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format({}, bold));
}

void XlsxExport::writeNumber(int row, int col, double value, const QString &numberFormat, bool bold)
{
    if (m_sheet)
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format(numberFormat, bold));
}

void XlsxExport::writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat, bool bold)
{
    if (!m_sheet || !value.isValid())
        return;
    const QDate d = value.date();
    const QTime t = value.time();
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(col), &dt,
                             format(numberFormat.isEmpty() ? u"yyyy-mm-dd"_s : numberFormat, bold));
}

void XlsxExport::writeBlank(int row, int col, bool bold)
{
    if (m_sheet && bold)
        worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), format({}, bold));
}

void XlsxExport::freezePanes(int row, int col)
{
    if (m_sheet)
        worksheet_freeze_panes(m_sheet, lxw_row_t(row), lxw_col_t(col));
}

bool XlsxExport::close(QString *error)
{
    if (!m_book) {
        if (error)
            *error = m_error;
        return false;
    }
    const lxw_error rc = workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}
