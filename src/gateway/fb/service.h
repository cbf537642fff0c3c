#pragma once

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
// that ends early (cut short) is refused although the engine does not report it as an error.
bool restoreDatabase(const QString &backupFile, const QString &database, bool replace, const ServiceLogin &login,
                     const ServiceProgress &progress, QString *error, int pageSize = 16384);

} // namespace fb
