/*
 * Builds a workbook with a single sheet in libxlsxwriter and saves it in close(). A failure in the
 * constructor is only stored in m_error and m_detail; the write methods then do nothing, because
 * m_sheet is null, and close() reports it. So callers may fill cells without checking and need to
 * look at one result at the end. m_book and m_sheet are cleared once the library has released the
 * workbook, which keeps the destructor from closing it twice.
 */
#include "common/xlsxexport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <xlsxwriter.h>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFailed = u"保存Excel文件失败！"_s;

QString cannotWrite(const QString &fileName)
{
    return kFailed + u"文件无法写入："_s + QDir::toNativeSeparators(fileName);
}

// Whether the file can be created or replaced, tried before the writer does it (the writer reports such a
// failure on standard error). An existing file is opened without changing it; a new one is removed again.
bool probeWritable(const QString &fileName, QString &why)
{
    QFile f(fileName);
    // ReadWrite is used for an existing file because opening it with WriteOnly alone would empty
    // it before the new contents are ready.
    if (QFileInfo::exists(fileName)) {
        if (QFileInfo(fileName).isDir() || !f.open(QIODevice::ReadWrite)) {
            why = QFileInfo(fileName).isDir() ? u"是一个文件夹"_s : f.errorString();
            return false;
        }
        return true;
    }
    // NewOnly fails if the file has appeared since the check above, so the remove below can only
    // hit the file created here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        why = f.errorString();
        return false;
    }
    f.close();
    f.remove();
    return true;
}

// The writer library reports its failures with fprintf to standard error, which cannot be switched off.
// While the workbook is written, standard error goes to a temporary file; what the library printed then
// becomes part of the failure's detail. Anything printed while the writing succeeded is passed on.
class StderrCapture
{
public:
    // Standard error belongs to the whole process, so the mutex allows one capture at a time. As
    // the first member it is taken before the redirection and released after the destructor has
    // restored the stream. A second capture in the same thread would wait forever.
    StderrCapture() : m_lock(&s_mutex)
    {
        // Text still buffered from earlier must reach the real standard error before the switch.
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
        // If the temporary file or a descriptor cannot be had, m_saved ends up as -1: nothing is
        // redirected and finish() returns empty bytes.
        if (m_saved >= 0 && ::dup2(fileno(m_file), STDERR_FILENO) < 0) {
            ::close(m_saved);
            m_saved = -1;
        }
    }
    ~StderrCapture() { finish(); }
    // Restores standard error and returns what was printed meanwhile.
    QByteArray finish()
    {
        QByteArray out;
        if (m_saved >= 0) {
            // Flushed while the redirection is still on, otherwise buffered library output would
            // go to the real stream. Clearing m_saved and m_file makes a second call harmless, as
            // happens when the destructor follows an explicit finish().
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            // The duplicated descriptor shares its position with m_file, which therefore stands at
            // the end of the captured text. Reading stops at 64 KiB.
            std::rewind(m_file);
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0 && out.size() < 64 * 1024)
                out.append(buf, qsizetype(n));
        }
        if (m_file) {
            std::fclose(m_file);
            m_file = nullptr;
        }
        return out;
    }

private:
    static inline QMutex s_mutex;
    QMutexLocker<QMutex> m_lock;
    std::FILE *m_file = nullptr;
    int m_saved = -1;
};

} // namespace

XlsxExport::XlsxExport(const QString &fileName, const QString &sheetName) : m_fileName(fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    // Only the structure in memory is created here; the library writes the file when the workbook
    // is closed.
    m_book = workbook_new(path.constData());
    if (!m_book) {
        m_error = kFailed + u"内存不足。"_s;
        m_detail = fileName + u": workbook_new failed"_s;
        return;
    }
    m_sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
    // m_book is kept, so close() or the destructor still releases it.
    if (!m_sheet) {
        m_error = kFailed + u"无法创建工作表。"_s;
        m_detail = fileName + u": workbook_add_worksheet failed for sheet "_s + sheetName;
    }
}

XlsxExport::~XlsxExport()
{
    // Reached with a book only if close() was not called. The file is still written, but its
    // result and anything the library prints are dropped.
    if (m_book) {
        StderrCapture quiet;
        workbook_close(m_book);
    }
}

// Returns null for the default look. Formats belong to the workbook and are shared by key, so a
// column of thousands of cells adds just one; the prefix separates "b|0.00" from "n|0.00". Needs
// an open workbook, which the callers here ensure by testing m_sheet.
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
    // An invalid date leaves the cell empty.
    if (!m_sheet || !value.isValid())
        return;
    const QDate d = value.date();
    const QTime t = value.time();
    // The date and time are stored as they read in the value's own time zone, since a cell has
    // none. Milliseconds become a fraction: 5 s and 250 ms give 5.25.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    // Dates are stored as plain numbers and would show as such without a format. With the default
    // one the time is kept in the cell but not displayed.
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(col), &dt,
                             format(numberFormat.isEmpty() ? u"yyyy-mm-dd"_s : numberFormat, bold));
}

void XlsxExport::writeBlank(int row, int col, bool bold)
{
    // An empty cell is only worth writing for the sake of its format.
    if (m_sheet && bold)
        worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), format({}, bold));
}

void XlsxExport::freezePanes(int row, int col)
{
    if (m_sheet)
        worksheet_freeze_panes(m_sheet, lxw_row_t(row), lxw_col_t(col));
}

// Can succeed only once: afterwards there is no workbook, and a further call returns false with
// the stored texts.
bool XlsxExport::close(QString *error, QString *detail)
{
    const auto fail = [&](const QString &message, const QString &why) {
        if (error)
            *error = message;
        if (detail)
            *detail = why;
        return false;
    };
    if (!m_book)
        return fail(m_error, m_detail);
    QString why;
    if (m_error.isEmpty() && !probeWritable(m_fileName, why)) {
        lxw_workbook_free(m_book); // nothing is written: the writer would only report the same failure
        m_book = nullptr;
        m_sheet = nullptr;
        return fail(cannotWrite(m_fileName), m_fileName + u": "_s + why);
    }
    StderrCapture capture;
    const lxw_error rc = workbook_close(m_book);
    // Finished right after the writing, so that standard error is back in place before the text is
    // passed on below.
    const QByteArray printed = capture.finish();
    // workbook_close frees the workbook even when it fails, so the pointers are dropped before the
    // result is looked at.
    m_book = nullptr;
    m_sheet = nullptr;
    if (rc != LXW_NO_ERROR) {
        QString d = m_fileName + u": "_s + QString::fromUtf8(lxw_strerror(rc));
        if (!printed.trimmed().isEmpty())
            d += u" ("_s + QString::fromLocal8Bit(printed.trimmed()) + u')';
        QString message;
        switch (rc) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            message = kFailed + u"内存不足。"_s;
            break;
        case LXW_ERROR_CREATING_TMPFILE:
            message = kFailed + u"无法创建临时文件。"_s;
            break;
        default:
            message = cannotWrite(m_fileName);
            break;
        }
        return fail(message, d);
    }
    if (!printed.isEmpty())
        std::fwrite(printed.constData(), 1, size_t(printed.size()), stderr);
    // The workbook was closed without an error, but a sheet that could not be created still makes
    // the export a failure.
    if (!m_error.isEmpty())
        return fail(m_error, m_detail);
    return true;
}
