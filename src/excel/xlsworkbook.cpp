/*
 * Reads an .xls file with freexl in a forked child and rebuilds its cells in the parent from a
 * byte stream sent through a pipe. XlsWorkbook::open() calls runChild(), where the child fills a
 * Writer through readInChild() and the parent collects the bytes under a deadline. open() then
 * parses them with a Reader into one Sheet per worksheet, either cells or a failure. The writing
 * order in readInChild() and the reading order in open() and cellOf() form one format, so a change
 * to one needs the same change in the other. readGrid() later only hands out what was stored.
 */
#include "excel/xlsworkbook.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the child writes: a status byte; for a workbook the sheets, each with its status and its cells; an end
// byte, without which the output counts as cut off.
enum : quint8
{
    StatusOk = 0,
    StatusError = 1,      // + i32 freexl code
    StatusNoWorkbook = 2, // freexl_open succeeded with a null handle
    StatusEncrypted = 3,
    SheetTooLarge = 4, // + u32 rows, u32 columns
    // A cell is its tag, u32 row, u32 column and then the value: an i32, an f64 or a string with
    // its length in front. Dates and times travel as text.
    CellInt = 10,
    CellDouble = 11,
    CellText = 12,
    CellDate = 13,
    CellDateTime = 14,
    CellTime = 15,
    EndOfSheet = 20,
    EndOfOutput = 0xEE
};

// The reading child's memory: enough for the largest sheets freexl holds, not enough to take the machine.
constexpr rlim_t ChildMemory = rlim_t(4) * 1024 * 1024 * 1024;

// ---- child side: plain C++ and freexl only, the output buffered and written at the end

struct Writer
{
    // Numbers are appended in the machine's own byte order. That is enough because the reader is
    // the same program on the other side of a fork.
    std::string out;
    void u8(quint8 v) { out.push_back(char(v)); }
    void u32(quint32 v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    void i32(qint32 v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    void f64(double v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }
    // A null pointer is written as length 0, so the parent sees it as an empty string.
    void str(const char *s)
    {
        const size_t n = s ? std::strlen(s) : 0;
        u32(quint32(n));
        if (n)
            out.append(s, n);
    }
};

void writeAll(int fd, const std::string &bytes)
{
    // One write() may take only part of the bytes, so the loop continues from where it stopped. On
    // an error it gives up without a message; the parent notices by the missing end byte.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

void readInChild(const char *path, Writer &w)
{
    const void *h = nullptr;
    const int ret = freexl_open(path, &h);
    // Both conditions matter: freexl can report success and still leave the handle null, which
    // gets a status of its own.
    if (ret != FREEXL_OK || !h) {
        if (ret != FREEXL_OK) {
            w.u8(StatusError);
            w.i32(ret);
        } else {
            w.u8(StatusNoWorkbook);
        }
        if (h)
            freexl_close(h);
        return;
    }
    unsigned int info = 0;
    // Checked before the sheet count, so that a protected workbook is reported as encrypted and no
    // sheet of it is read.
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        w.u8(StatusEncrypted);
        freexl_close(h);
        return;
    }
    unsigned int count = 0;
    if (const int r = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count); r != FREEXL_OK) {
        w.u8(StatusError);
        w.i32(r);
        freexl_close(h);
        return;
    }
    // The sheet index is passed to freexl as an unsigned short; the cap keeps the cast from
    // wrapping round to an earlier sheet.
    count = count > 65535 ? 65535 : count;
    w.u8(StatusOk);
    w.u32(count);
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        int r = freexl_get_worksheet_name(h, (unsigned short)i, &name);
        // The name goes out even when it could not be read, as an empty string, because the parent
        // expects a name before each sheet's status.
        w.str(r == FREEXL_OK ? name : nullptr);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (r == FREEXL_OK)
            r = freexl_select_active_worksheet(h, (unsigned short)i);
        if (r == FREEXL_OK)
            r = freexl_worksheet_dimensions(h, &rows, &cols);
        if (r != FREEXL_OK) {
            w.u8(StatusError);
            w.i32(r);
            continue;
        }
        // Decided from the dimensions before any cell is read: 65,536 rows of 256 columns are
        // 16,777,216 cells and too many. The product is taken in 64 bits so that it cannot
        // overflow.
        if (qint64(rows) * cols > ExcelWorkbook::MaxCells) {
            w.u8(SheetTooLarge);
            w.u32(rows);
            w.u32(cols);
            continue;
        }
        w.u8(StatusOk);
        for (unsigned int row = 0; row < rows && r == FREEXL_OK; ++row) {
            for (unsigned short col = 0; col < cols; ++col) {
                FreeXL_CellValue v;
                r = freexl_get_cell_value(h, row, col, &v);
                if (r != FREEXL_OK)
                    break;
                quint8 type = 0;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    type = CellInt;
                    break;
                case FREEXL_CELL_DOUBLE:
                    type = CellDouble;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    type = CellText;
                    break;
                case FREEXL_CELL_DATE:
                    type = CellDate;
                    break;
                case FREEXL_CELL_DATETIME:
                    type = CellDateTime;
                    break;
                case FREEXL_CELL_TIME:
                    type = CellTime;
                    break;
                default:
                    // Goes on with the next column. Cells of other types leave no record and show
                    // up as gaps in the parent's grid.
                    continue;
                }
                w.u8(type);
                w.u32(row);
                w.u32(col);
                if (type == CellInt)
                    w.i32(v.value.int_value);
                else if (type == CellDouble)
                    w.f64(v.value.double_value);
                else
                    w.str(v.value.text_value);
            }
        }
        if (r != FREEXL_OK) {
            w.u8(StatusError);
            w.i32(r);
            continue;
        }
        w.u8(EndOfSheet);
    }
    freexl_close(h);
}

// ---- parent side

struct Reader
{
    // Only a reference: the byte array must outlive the Reader.
    const QByteArray &in;
    qsizetype at = 0;
    // Once false it stays false. get() then may deliver zeros, so callers can read several values
    // in a row and check once afterwards.
    bool ok = true;
    template <typename T> T get()
    {
        T v{};
        if (at + qsizetype(sizeof v) > in.size()) {
            ok = false;
            return v;
        }
        // Copied rather than cast, since a value may start at any byte offset.
        std::memcpy(&v, in.constData() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    QByteArray bytes()
    {
        const quint32 n = get<quint32>();
        // A length that reaches beyond the data fails here, before anything is copied.
        if (!ok || at + qsizetype(n) > in.size()) {
            ok = false;
            return {};
        }
        const QByteArray b = in.mid(at, n);
        at += n;
        return b;
    }
};

QString freexlError(int code)
{
    return u"freexl error %1"_s.arg(code);
}

ExcelFailure failureOf(int code)
{
    // The child runs under a memory limit, so freexl running out of memory is taken as a sheet or
    // file that is too large. Codes not listed count as damage.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return ExcelFailure::Missing;
    case FREEXL_INSUFFICIENT_MEMORY:
        return ExcelFailure::TooLarge;
    default:
        return ExcelFailure::Damaged;
    }
}

ExcelCell cellOf(quint8 type, Reader &r)
{
    // The caller has already taken the tag, row and column; only the value is left to read.
    if (type == CellInt)
        return ExcelCell::number(r.get<qint32>());
    if (type == CellDouble)
        return ExcelCell::number(r.get<double>());
    const QString text = QString::fromUtf8(r.bytes());
    switch (type) {
    case CellText:
        return ExcelCell::text(text);
    case CellDate:
        return ExcelCell::dateTime(QDateTime(QDate::fromString(text, u"yyyy-MM-dd"_s), QTime(0, 0), Qt::UTC));
    case CellDateTime:
        return ExcelCell::dateTime(QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s));
    case CellTime:
        // A time without a date is put on day 0 of Excel's serial dates: "05:30:00" becomes
        // 1899-12-30 05:30 UTC.
        return ExcelCell::dateTime(QDateTime(QDate(1899, 12, 30), QTime::fromString(text, u"HH:mm:ss"_s), Qt::UTC));
    default:
        r.ok = false;
        return {};
    }
}

// Runs readInChild on `path`; false with the reason when the child did not finish its output.
bool runChild(const QByteArray &path, QByteArray &out, QString &detail)
{
    int fds[2];
    // Close-on-exec keeps the pipe out of programs started from here; a copy of the write end held
    // there would delay the end of file the parent waits for.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        detail = u"pipe: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        detail = u"fork: "_s + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // A crash ends the child at once: no handler of the program (or of a test) runs, no core is written.
        for (const int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
            ::signal(sig, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Set after the fork, so the limit binds the child and not the program itself.
        const rlimit limit{ChildMemory, ChildMemory};
        ::setrlimit(RLIMIT_AS, &limit);
        Writer w;
        readInChild(path.constData(), w);
        // Added after each way out of readInChild(), errors included. It says that the report is
        // whole, not that the workbook was readable.
        w.u8(EndOfOutput);
        writeAll(fds[1], w.out);
        ::_exit(0);
    }
    ::close(fds[1]);
    QElapsedTimer timer;
    timer.start();
    bool timedOut = false;
    char buf[65536];
    for (;;) {
        // The time left is worked out anew in each round, so the limit covers the whole run: after
        // 45,000 ms poll() waits at most 15,000 ms more.
        const qint64 left = XlsWorkbook::TimeoutMs - timer.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // Zero means the time ran out. After any other poll error the exit status and the end
            // byte decide.
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    ::close(fds[0]);
    // The kill must come before waitpid(), which would otherwise block for as long as the child
    // hangs. The wait is needed in each case, or the child would remain as a zombie.
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Asked before the signal test, because the SIGKILL sent above would otherwise be reported as
    // a crash of freexl.
    if (timedOut) {
        detail = u"freexl took longer than %1 ms"_s.arg(XlsWorkbook::TimeoutMs);
        return false;
    }
    if (WIFSIGNALED(status)) {
        detail = u"freexl crashed (signal %1)"_s.arg(WTERMSIG(status));
        return false;
    }
    if (out.isEmpty() || quint8(out.back()) != EndOfOutput) {
        detail = u"freexl gave no complete result"_s;
        return false;
    }
    return true;
}

} // namespace

XlsWorkbook::~XlsWorkbook() = default;

std::unique_ptr<XlsWorkbook> XlsWorkbook::open(const QString &path, ExcelFailure &failure, QString &detail)
{
    // Tested first because any failure of runChild() is reported as Damaged, which would hide that
    // the file is simply not there.
    if (!QFile::exists(path)) {
        failure = ExcelFailure::Missing;
        detail = u"no such file"_s;
        return nullptr;
    }
    QByteArray out;
    if (!runChild(QFile::encodeName(path), out, detail)) {
        failure = ExcelFailure::Damaged;
        return nullptr;
    }
    Reader r{out};
    switch (r.get<quint8>()) {
    case StatusOk:
        break;
    case StatusError: {
        const int code = r.get<qint32>();
        failure = failureOf(code);
        detail = freexlError(code);
        return nullptr;
    }
    case StatusNoWorkbook:
        failure = ExcelFailure::Damaged;
        detail = u"freexl opened no workbook"_s;
        return nullptr;
    case StatusEncrypted:
        failure = ExcelFailure::Encrypted;
        detail = u"workbook protected by a password"_s;
        return nullptr;
    default:
        failure = ExcelFailure::Damaged;
        detail = u"freexl gave an unreadable result"_s;
        return nullptr;
    }
    std::unique_ptr<XlsWorkbook> book(new XlsWorkbook(path));
    const quint32 count = r.get<quint32>();
    for (quint32 i = 0; i < count && r.ok; ++i) {
        // Name and Sheet are appended in the same round, so an index into sheetNames() also fits
        // m_data.
        book->m_sheets.append(QString::fromUtf8(r.bytes()));
        Sheet sheet;
        const quint8 status = r.get<quint8>();
        if (status == StatusError) {
            const int code = r.get<qint32>();
            sheet.failure = failureOf(code);
            sheet.detail = freexlError(code);
        } else if (status == SheetTooLarge) {
            const quint32 rows = r.get<quint32>(), cols = r.get<quint32>();
            sheet.failure = ExcelFailure::TooLarge;
            sheet.detail = u"%1 rows of %2 columns"_s.arg(rows).arg(cols);
        } else if (status == StatusOk) {
            for (quint8 type = r.get<quint8>(); r.ok && type != EndOfSheet; type = r.get<quint8>()) {
                const quint32 row = r.get<quint32>(), col = r.get<quint32>();
                const ExcelCell cell = cellOf(type, r);
                if (!r.ok || row >= 65536 * 16 || col >= 16384)
                    break;
                if (cell.kind() == ExcelCell::Empty)
                    continue;
                // The grid grows only as far as the cells reach: a first cell at row 4, column 2
                // gives five rows, four of them empty lists, and three cells in the last.
                if (row >= quint32(sheet.grid.size()))
                    sheet.grid.resize(row + 1);
                QList<ExcelCell> &cells = sheet.grid[row];
                if (col >= quint32(cells.size()))
                    cells.resize(col + 1);
                cells[col] = cell;
            }
        } else {
            // Without a known status the length of the rest is unknown, so the parsing stops and
            // the whole file is refused.
            r.ok = false;
        }
        book->m_data.append(std::move(sheet));
    }
    if (!r.ok) {
        failure = ExcelFailure::Damaged;
        detail = u"freexl gave an unreadable result"_s;
        return nullptr;
    }
    failure = ExcelFailure::None;
    return book;
}

bool XlsWorkbook::readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail)
{
    // readSheet() has checked the index against sheetNames(), which at() relies on.
    const Sheet &sheet = m_data.at(index);
    if (sheet.failure != ExcelFailure::None) {
        failure = sheet.failure;
        detail = sheet.detail;
        return false;
    }
    // QList shares its data until one side changes it, so this is cheap and the same sheet can be
    // read again.
    grid = sheet.grid;
    failure = ExcelFailure::None;
    return true;
}
