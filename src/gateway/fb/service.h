#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QString>
#include <functional>

namespace fb {

// Backup and restore through the engine's service manager (in-process for local paths), in the standard
// gbak format. Each progress line of the verbose output goes to `progress`; returning false from it asks
// for the work to stop: the call then returns false with the text "Cancelled." once the engine has let go
// of the files, and a partial backup file or restored database is removed. On failure the return value
// is false and `error` holds the service's own message.
using ServiceProgress = std::function<bool(const QString &line)>;

struct ServiceLogin
{
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

bool backupDatabase(const QString &database, const QString &backupFile, const ServiceLogin &login,
                    const ServiceProgress &progress, QString *error);

// `replace`: overwrite an existing database file, which is kept as it was when the restore fails, is
// cancelled or is refused because the database is in use; otherwise an existing file is an error. A backup
// that ends early (cut short) is refused although the engine does not report it as an error
// (RestoreRefusal::Incomplete).
// A replace is refused, before the work and again at the swap, while any process has `database` open
// (through the engine, in either mode): a foreign attachment would go on writing into the replaced file and
// its later commits would be lost (RestoreRefusal::InUse); the database stays as it was.
// `accept`, when given, looks at the restored file before it takes the database's place; false (with the
// reason in `why`) refuses the restore and the database stays as it was.
// While a backup or restore runs, the process's standard input reads as empty: the engine asks on it for the
// next volume of a backup that is cut short, and no such question may ever wait for an answer.
using RestoreCheck = std::function<bool(const QString &restored, QString *why)>;
// Why a restore gave false, for a caller that says it in words of its own: the database in use, the backup cut
// short, `accept` said no (its reason in `error`), or any other failure.
enum class RestoreRefusal
{
    None,
    InUse,
    Incomplete,
    NotAccepted,
    Other
};
bool restoreDatabase(const QString &backupFile, const QString &database, bool replace, const ServiceLogin &login,
                     const ServiceProgress &progress, QString *error, int pageSize = 16384,
                     RestoreRefusal *refusal = nullptr, const RestoreCheck &accept = {});

// The engine's full validation of a database that no process has open (what "gfix -v -full -n" does: every
// page, record, index and blob, nothing repaired). False with the engine's summary of the errors in `error`.
bool validateDatabase(const QString &database, const ServiceLogin &login, QString *error);

// True while some process (this one included) has the database file open through the engine: every engine
// holds a lock on the file of each database it has open.
bool databaseFileInUse(const QString &database);

// The process whose engine holds the database file open, as the system's lock list names it: its process
// id and program name (the file name of its executable). pid 0 when no process holds it or the file cannot
// be read.
struct FileHolder
{
    qint64 pid = 0;
    QString program;
};
FileHolder databaseFileHolder(const QString &database);

// Stops every backup and restore of this process, running or still to come, as if their progress had
// returned false (partial files removed, "Cancelled."), within about a second. Safe to call from any thread;
// the program calls it when asked to end by a signal.
void cancelServices();
bool servicesCancelled();

// While it lives, a backup or restore that its thread runs also stops as if cancelled once `stillWanted`
// returns false; it is asked at least once a second while the service runs (after each progress line, and
// when the engine has been quiet for a second). For work asked for by another process that may go away.
class ServiceWatch
{
public:
    explicit ServiceWatch(std::function<bool()> stillWanted);
    ~ServiceWatch();
    ServiceWatch(const ServiceWatch &) = delete;
    ServiceWatch &operator=(const ServiceWatch &) = delete;

private:
    std::function<bool()> m_stillWanted;
    const std::function<bool()> *m_outer;
};

} // namespace fb
