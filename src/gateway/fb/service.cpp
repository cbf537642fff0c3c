#include "gateway/fb/service.h"

#include "gateway/fb/fbapi.h"

#include <QFile>
#include <QFileInfo>

namespace fb {

using detail::Status;

namespace {

class Spb
{
public:
    Spb(Status &st, unsigned kind) : m_st(st)
    {
        m_b = Client::instance().util()->getXpbBuilder(&st, kind, nullptr, 0);
    }
    ~Spb() { m_b->dispose(); }
    Firebird::IXpbBuilder *operator->() { return m_b; }
    unsigned length() { return m_b->getBufferLength(&m_st); }
    const unsigned char *buffer() { return m_b->getBuffer(&m_st); }

private:
    Status &m_st;
    Firebird::IXpbBuilder *m_b;
};

enum class Outcome { Done, Cancelled };

// Attaches to the service manager, starts the action `fill` describes and reads the verbose output line by
// line until the service ends. A failing service raises its status vector through query().
Outcome runService(const ServiceLogin &login, const std::function<void(Status &, Spb &)> &fill,
                   const ServiceProgress &progress)
{
    Status st;
    Firebird::IService *svc = nullptr;
    try {
        Spb attach(st, Firebird::IXpbBuilder::SPB_ATTACH);
        attach->insertString(&st, isc_spb_user_name, login.user.toUtf8().constData());
        if (!login.password.isEmpty())
            attach->insertString(&st, isc_spb_password, login.password.toUtf8().constData());
        attach->insertTag(&st, isc_spb_utf8_filename);
        svc = Client::instance().provider()->attachServiceManager(&st, "service_mgr", attach.length(),
                                                                  attach.buffer());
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
                const QString line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(qMin<qsizetype>(len, end - p)));
                p += len;
                if (progress && !progress(line)) {
                    svc->detach(&st);
                    svc = nullptr;
                    return Outcome::Cancelled;
                }
            }
        }
        svc->detach(&st);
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

bool restoreDatabase(const QString &backupFile, const QString &database, bool replace, const ServiceLogin &login,
                     const ServiceProgress &progress, QString *error, int pageSize)
{
    // The engine would happily start a restore from a file that is not there and fail late with a less
    // helpful text; this one names the file.
    if (!QFileInfo(backupFile).isFile()) {
        if (error)
            *error = QStringLiteral("Backup file not found: %1").arg(backupFile);
        return false;
    }
    try {
        const Outcome o = runService(
            login,
            [&](Status &st, Spb &spb) {
                spb->insertTag(&st, isc_action_svc_restore);
                spb->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                spb->insertString(&st, isc_spb_dbname, database.toUtf8().constData());
                spb->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
                if (pageSize > 0)
                    spb->insertInt(&st, isc_spb_res_page_size, pageSize);
                spb->insertTag(&st, isc_spb_verbose);
            },
            progress);
        if (o == Outcome::Cancelled) {
            QFile::remove(database);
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

} // namespace fb
