#include "gateway/fb/service.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/fbapi.h"

#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fb {

using detail::Status;

namespace {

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
    // Back to the threads there were before, or no change for a while (the engine keeps some threads of its
    // own once it has started).
    int last = threadCount();
    QElapsedTimer steady;
    steady.start();
    while (last > threadsBefore && steady.elapsed() < 300 && clock.elapsed() < 5000) {
        QThread::msleep(10);
        const int now = threadCount();
        if (now != last) {
            last = now;
            steady.restart();
        }
    }
}

// Attaches to the service manager, starts the action `fill` describes and reads the verbose output line by
// line until the service ends. A failing service raises its status vector through query().
Outcome runService(const ServiceLogin &login, const std::function<void(Status &, Spb &)> &fill,
                   const ServiceProgress &progress, QStringList *tail = nullptr)
{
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
        QByteArray buffer(16384, '\0');
        bool more = true;
        while (more) {
            svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()),
                       reinterpret_cast<unsigned char *>(buffer.data()));
            const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData());
            const auto *end = p + buffer.size();
            more = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                    more = true;
                    continue;
                }
                if (item != isc_info_svc_line || p + 2 > end)
                    break;
                const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
                p += 2;
                if (len == 0)
                    break; // the service has finished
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
                if (progress && !progress(line)) {
                    svc->detach(&st);
                    svc = nullptr;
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
        throw err;
    }
    return Outcome::Done;
}

} // namespace

bool backupDatabase(const QString &database, const QString &backupFile, const ServiceLogin &login,
                    const ServiceProgress &progress, QString *error)
{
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

// Other attachments to `database` than the one asking. A database that cannot be opened has none.
bool inUse(const QString &database, const ServiceLogin &login)
{
    try {
        Attachment att;
        att.open(database, login.user, login.password);
        const DataPacket p = att.query(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                                      "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        return p.value(0, 0).toLongLong() > 0;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

bool restoreDatabase(const QString &backupFile, const QString &database, bool replace, const ServiceLogin &login,
                     const ServiceProgress &progress, QString *error, int pageSize)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The engine would happily start a restore from a file that is not there and fail late with a less
    // helpful text; this one names the file.
    if (!QFileInfo(backupFile).isFile())
        return fail(QStringLiteral("Backup file not found: %1").arg(backupFile));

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
                        .arg(tail.isEmpty() ? QString() : tail.last()));
    }
    if (target != database) {
        if (inUse(database, login)) {
            QFile::remove(target);
            return fail(
                QStringLiteral("Database %1 is in use; close every connection to it and try again.").arg(database));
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
