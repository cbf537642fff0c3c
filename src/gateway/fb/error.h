#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QList>
#include <QString>
#include <stdexcept>

namespace Firebird {
class IStatus;
}

namespace fb {

// Every failure of the Firebird layer is thrown as this. `message()` is the database's own text (the status
// vector formatted by the client library, unchanged), so a caller can show it or look for a constraint name
// in it. `codes()` holds the isc_* numbers of the vector in order (isc_arg_gds entries only) for callers that
// prefer a number to a text search; `sql()` is the statement that failed, when there was one.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, QList<qint64> codes = {}, QString sql = {}, QList<QStringList> args = {});
    // Reads the vector of a failed call; `sql` is attached for context.
    static Error fromStatus(Firebird::IStatus *status, const QString &sql = {});

    const QString &message() const { return m_message; }
    const QList<qint64> &codes() const { return m_codes; }
    const QString &sql() const { return m_sql; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    // The text arguments that follow code number `i` in the vector (a constraint's and a table's name, an
    // exception's name, ...), in order.
    const QList<QStringList> &args() const { return m_args; }
    // The arguments of the first occurrence of `code`; empty when it is not there.
    QStringList argsOf(qint64 code) const;
    // Another transaction holds what this one needed: a lock conflict (of a no-wait transaction, or of a wait
    // that ran out of time), a deadlock, or an update conflict with a concurrent transaction.
    bool isLockConflict() const;
    // The database file is open in the engine of another process, which holds it alone.
    bool isDatabaseInUse() const;
    Error withSql(const QString &sql) const { return Error(m_message, m_codes, sql, m_args); }

private:
    QString m_message;
    QList<qint64> m_codes;
    QString m_sql;
    QList<QStringList> m_args; // one list per code
};

// Throws Error when `status` carries an error (warnings are ignored).
void check(Firebird::IStatus *status, const QString &sql = {});

} // namespace fb
