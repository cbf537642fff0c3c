#include "gateway/fb/service.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/fbapi.h"

#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fb {

using detail::Status;

namespace {

std::atomic<bool> g_cancelled{false};
// The ServiceWatch of this thread, when one lives.
thread_local const std::function<bool()> *t_stillWanted = nullptr;

bool stopAsked()
{
    return g_cancelled || (t_stillWanted && !(*t_stillWanted)());
}

class Spb
{
public:
    Spb(Status &st, unsigned kind) : m_st(st) { m_b = Client::instance().util()->getXpbBuilder(&st, kind, nullptr, 0); }
    ~Spb() { m_b->dispose(); }
    Firebird::IXpbBuilder *operator->() { return m_b; }
    unsigned length() { return m_b->getBufferLength(&m_st); }
    const unsigned char *buffer() { return m_b->getBuffer(&m_st); }

private:
    Status &m_st;
    Firebird::IXpbBuilder *m_b;
};

enum class Outcome
{
    Done,
    Cancelled
};

// Threads of this process: the engine runs a service, and the database it opens, on threads of its own.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Back to the threads there were before, or no change for a while (the engine keeps some threads of its own
// once it has started); at most `maxMs`.
void waitForThreads(int threadsBefore, int maxMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    int last = threadCount();
    QElapsedTimer steady;
    steady.start();
    while (last > threadsBefore && steady.elapsed() < 300 && clock.elapsed() < maxMs) {
        QThread::msleep(10);
        const int now = threadCount();
        if (now != last) {
            last = now;
            steady.restart();
        }
    }
}

// The engine's service thread, and the threads of the database the service opened, go on closing files for
// a moment after the last output line. A process that ends meanwhile crashes in one of them, and the
// database file may still be held; so wait (bounded) until the threads the service started have ended.
void waitUntilStopped(Status &st, Firebird::IService *svc, int threadsBefore)
{
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buffer[32];
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        svc->query(&st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        const bool reported = buffer[0] == isc_info_svc_running;
        const int running = reported ? int(unsigned(buffer[1]) | (unsigned(buffer[2]) << 8) |
                                           (unsigned(buffer[3]) << 16) | (unsigned(buffer[4]) << 24))
                                     : 0;
        if (running == 0)
            break;
        QThread::msleep(10);
    }
    svc->detach(&st);
    waitForThreads(threadsBefore);
}

// Attaches to the service manager, starts the action `fill` describes and reads the verbose output line by
// line until the service ends. A failing service raises its status vector through query().
Outcome runService(const ServiceLogin &login, const std::function<void(Status &, Spb &)> &fill,
                   const ServiceProgress &progress, QStringList *tail = nullptr)
{
    ensureRuntime();
    Status st;
    Firebird::IService *svc = nullptr;
    const int threadsBefore = threadCount();
    try {
        Spb attach(st, Firebird::IXpbBuilder::SPB_ATTACH);
        attach->insertString(&st, isc_spb_user_name, login.user.toUtf8().constData());
        if (!login.password.isEmpty())
            attach->insertString(&st, isc_spb_password, login.password.toUtf8().constData());
        attach->insertTag(&st, isc_spb_utf8_filename);
        svc = Client::instance().provider()->attachServiceManager(&st, "service_mgr", attach.length(), attach.buffer());
        Spb start(st, Firebird::IXpbBuilder::SPB_START);
        fill(st, start);
        svc->start(&st, start.length(), start.buffer());

        const unsigned char items[] = {isc_info_svc_line};
        // A quiet engine (a large table, an index being built) answers after a second without a line, so a
        // cancellation is seen in time.
        const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        QByteArray buffer(16384, '\0');
        bool more = true;
        while (more) {
            if (stopAsked()) {
                svc->detach(&st);
                svc = nullptr;
                waitForThreads(threadsBefore, 1000); // a cancel must end the program soon
                return Outcome::Cancelled;
            }
            // The service closes its database when it ends, which needs the lock folder.
            ensureRuntime();
            svc->query(&st, sizeof send, send, sizeof items, items, unsigned(buffer.size()),
                       reinterpret_cast<unsigned char *>(buffer.data()));
            const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData());
            const auto *end = p + buffer.size();
            more = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_truncated || item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
                    more = true;
                    continue;
                }
                if (item != isc_info_svc_line || p + 2 > end)
                    break;
                const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
                p += 2;
                if (len == 0) {
                    // An empty line is the end, unless the engine says it only timed out or has nothing yet.
                    if (p < end && (*p == isc_info_svc_timeout || *p == isc_info_data_not_ready))
                        more = true;
                    break;
                }
                more = true;
                QString line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(qMin<qsizetype>(len, end - p)));
                while (line.endsWith(u' '))
                    line.chop(1); // gbak pads its lines
                p += len;
                if (tail) {
                    tail->append(line);
                    if (tail->size() > 4)
                        tail->removeFirst();
                }
                if ((progress && !progress(line)) || stopAsked()) {
                    svc->detach(&st);
                    svc = nullptr;
                    waitForThreads(threadsBefore, 1000);
                    return Outcome::Cancelled;
                }
            }
        }
        waitUntilStopped(st, svc, threadsBefore);
        svc = nullptr;
    } catch (const Firebird::FbException &e) {
        const Error err = Error::fromStatus(e.getStatus());
        if (svc)
            svc->release();
        // A service that failed (a full disk, a bad file) also leaves threads that are still closing.
        waitForThreads(threadsBefore);
        throw err;
    }
    return Outcome::Done;
}

} // namespace

namespace {

// Standard input as an empty file while a service runs (the engine's tools ask on it for another volume of a
// cut backup: "Press return to reopen that file..."). Services of one process run one after the other.
class QuietInput
{
public:
    QuietInput()
    {
        QMutexLocker lock(&mutex());
        if (depth()++ > 0)
            return;
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null < 0)
            return;
        saved() = ::dup(STDIN_FILENO);
        ::dup2(null, STDIN_FILENO);
        ::close(null);
    }
    ~QuietInput()
    {
        QMutexLocker lock(&mutex());
        if (--depth() > 0 || saved() < 0)
            return;
        ::dup2(saved(), STDIN_FILENO);
        ::close(saved());
        saved() = -1;
    }
    QuietInput(const QuietInput &) = delete;
    QuietInput &operator=(const QuietInput &) = delete;

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static int &depth()
    {
        static int d = 0;
        return d;
    }
    static int &saved()
    {
        static int fd = -1;
        return fd;
    }
};

} // namespace

bool backupDatabase(const QString &database, const QString &backupFile, const ServiceLogin &login,
                    const ServiceProgress &progress, QString *error)
{
    const QuietInput quiet;
    try {
        const Outcome o = runService(
            login,
            [&](Status &st, Spb &spb) {
                spb->insertTag(&st, isc_action_svc_backup);
                spb->insertString(&st, isc_spb_dbname, database.toUtf8().constData());
                spb->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                spb->insertTag(&st, isc_spb_verbose);
            },
            progress);
        if (o == Outcome::Cancelled) {
            QFile::remove(backupFile);
            if (error)
                *error = QStringLiteral("Cancelled.");
            return false;
        }
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

namespace {

// gbak's last verbose line of a restore that read its backup to the end. A backup cut short makes the
// engine's restore stop early without reporting an error (it ends at a prompt for the next volume), so the
// absence of this line is what tells an incomplete restore from a complete one.
bool restoreCompleted(const QStringList &tail)
{
    for (const QString &line : tail)
        if (line.contains(QStringLiteral("finishing, closing, and going home")))
            return true;
    return false;
}

// The exclusive lock on a database file that no engine has open (an engine holds a shared lock in its
// shared mode, an exclusive one otherwise, on the file of every database it opens). While it is held no
// engine opens the file. Released by the destructor.
class FileLock
{
public:
    explicit FileLock(const QString &file) : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        m_busy = m_fd >= 0 && !m_locked && errno == EWOULDBLOCK;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // drops the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_locked = false;
    bool m_busy = false;
};

QString inUseText(const QString &database)
{
    return QStringLiteral("Database %1 is in use; close every connection to it and try again.").arg(database);
}

} // namespace

bool validateDatabase(const QString &database, const ServiceLogin &login, QString *error)
{
    try {
        // The repair service reports what it found as the service's error: a clean database gives none.
        const Outcome o = runService(
            login,
            [&](Status &st, Spb &spb) {
                spb->insertTag(&st, isc_action_svc_repair);
                spb->insertString(&st, isc_spb_dbname, database.toUtf8().constData());
                spb->insertInt(&st, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
            },
            {});
        if (o == Outcome::Cancelled) {
            if (error)
                *error = QStringLiteral("Cancelled.");
            return false;
        }
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool databaseFileInUse(const QString &database)
{
    return FileLock(database).busy();
}

FileHolder databaseFileHolder(const QString &database)
{
    struct stat file
    {
    };
    if (::stat(QFile::encodeName(database).constData(), &file) != 0)
        return {};
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF": the device as hexadecimal major:minor, then the inode.
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray wanted(id);
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Waiting requests are listed with "->" and hold nothing.
        if (f.size() < 6 || f.at(1) != "FLOCK" || f.at(5) != wanted)
            continue;
        FileHolder holder;
        holder.pid = f.at(4).toLongLong();
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(holder.pid)).symLinkTarget();
        if (!exe.isEmpty()) {
            holder.program = QFileInfo(exe).fileName();
        } else {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(holder.pid));
            if (comm.open(QIODevice::ReadOnly))
                holder.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        return holder;
    }
    return {};
}

void cancelServices()
{
    g_cancelled = true;
}

bool servicesCancelled()
{
    return g_cancelled;
}

ServiceWatch::ServiceWatch(std::function<bool()> stillWanted)
    : m_stillWanted(std::move(stillWanted)), m_outer(t_stillWanted)
{
    t_stillWanted = &m_stillWanted;
}

ServiceWatch::~ServiceWatch()
{
    t_stillWanted = m_outer;
}

bool restoreDatabase(const QString &backupFile, const QString &database, bool replace, const ServiceLogin &login,
                     const ServiceProgress &progress, QString *error, int pageSize, RestoreRefusal *refusal,
                     const RestoreCheck &accept)
{
    const QuietInput quiet;
    if (refusal)
        *refusal = RestoreRefusal::None;
    auto fail = [error, refusal](const QString &text, RestoreRefusal kind = RestoreRefusal::Other) {
        if (refusal)
            *refusal = kind;
        if (error)
            *error = text;
        return false;
    };
    auto refuseInUse = [&] { return fail(inUseText(database), RestoreRefusal::InUse); };
    // The engine would happily start a restore from a file that is not there and fail late with a less
    // helpful text; this one names the file.
    if (!QFileInfo(backupFile).isFile())
        return fail(QStringLiteral("Backup file not found: %1").arg(backupFile));
    if (replace && databaseFileInUse(database))
        return refuseInUse();

    // Replacing restores into a new file beside the database and swaps it in only when the restore is
    // complete: the engine's own replace drops the database first, so a bad backup would destroy it.
    const bool existed = QFileInfo::exists(database);
    const QString target =
        replace && existed
            ? database +
                  QStringLiteral(".restore-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
            : database;
    const bool removeOnFailure = target != database || !existed;
    QStringList tail;
    try {
        const Outcome o = runService(
            login,
            [&](Status &st, Spb &spb) {
                spb->insertTag(&st, isc_action_svc_restore);
                spb->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                spb->insertString(&st, isc_spb_dbname, target.toUtf8().constData());
                spb->insertInt(&st, isc_spb_options, isc_spb_res_create);
                if (pageSize > 0)
                    spb->insertInt(&st, isc_spb_res_page_size, pageSize);
                spb->insertTag(&st, isc_spb_verbose);
            },
            progress, &tail);
        if (o == Outcome::Cancelled) {
            if (removeOnFailure)
                QFile::remove(target);
            return fail(QStringLiteral("Cancelled."));
        }
    } catch (const Error &e) {
        if (removeOnFailure && QFileInfo::exists(target) && !(target == database && existed))
            QFile::remove(target);
        return fail(e.message());
    }
    if (!restoreCompleted(tail)) {
        if (removeOnFailure)
            QFile::remove(target);
        return fail(QStringLiteral("The backup file is incomplete or damaged; the restore stopped after \"%1\".")
                        .arg(tail.isEmpty() ? QString() : tail.last()),
                    RestoreRefusal::Incomplete);
    }
    if (accept) {
        QString why;
        if (!accept(target, &why)) {
            if (removeOnFailure)
                QFile::remove(target);
            return fail(why, RestoreRefusal::NotAccepted);
        }
    }
    if (target != database) {
        // Held over the rename: an engine opening the old file meanwhile is refused instead of writing into a
        // file that is about to be replaced.
        const FileLock held(database);
        if (held.busy()) {
            QFile::remove(target);
            return refuseInUse();
        }
        // rename() replaces the old file in one step, so the database is always either the old or the new one.
        if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(database).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(target);
            return fail(QStringLiteral("Cannot replace %1: %2").arg(database, why));
        }
    }
    return true;
}

} // namespace fb
