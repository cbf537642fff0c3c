/*
 * Turns a Firebird status vector into the exception type of this layer. fromStatus reads the
 * vector twice: once through the client library for the readable text, and once slot by slot for
 * the codes and their text arguments. The two lists run in parallel, so index i of one belongs to
 * index i of the other, and argsOf relies on that. check is the way in for callers that hold a
 * plain status.
 */
#include "gateway/fb/error.h"

#include "gateway/fb/fbapi.h"

namespace fb {

Error::Error(const QString &message, QList<qint64> codes, QString sql, QList<QStringList> args)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)), m_sql(std::move(sql)),
      m_args(std::move(args))
{
    // One argument list per code, also when the caller passed codes alone.
    m_args.resize(m_codes.size());
}

QStringList Error::argsOf(qint64 code) const
{
    const qsizetype i = m_codes.indexOf(code);
    return i < 0 ? QStringList() : m_args.value(i);
}

Error Error::fromStatus(Firebird::IStatus *status, const QString &sql)
{
    // formatStatus writes the lines of the vector separated by newlines; the buffer is generous because
    // constraint messages quote keys and table names.
    QByteArray buffer(4096, '\0');
    const unsigned n = Client::instance().util()->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    buffer.truncate(int(qMin<unsigned>(n, unsigned(buffer.size()))));
    QString message = QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), buffer.size())).trimmed();

    QList<qint64> codes;
    QList<QStringList> args;
    if (const intptr_t *v = status->getErrors()) {
        // The vector is a run of kind and value slots. A code opens a new argument list and the
        // texts after it join that list: code A, "X", "Y", code B gives codes A, B and arguments
        // ("X", "Y"), ().
        while (*v != isc_arg_end) {
            const intptr_t kind = v[0];
            if (kind == isc_arg_gds) {
                codes.append(qint64(v[1]));
                args.append(QStringList());
            } else if (!args.isEmpty() && (kind == isc_arg_string || kind == isc_arg_interpreted) && v[1]) {
                args.last().append(QString::fromUtf8(reinterpret_cast<const char *>(v[1])));
            } else if (!args.isEmpty() && kind == isc_arg_cstring && v[2]) {
                args.last().append(QString::fromUtf8(reinterpret_cast<const char *>(v[2]), int(v[1])));
            }
            // isc_arg_cstring carries a length and a pointer: three slots instead of two.
            v += (kind == isc_arg_cstring) ? 3 : 2;
        }
    }
    if (message.isEmpty())
        message = QStringLiteral("Firebird error");
    return Error(message, codes, sql, args);
}

bool Error::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_timeout) ||
           hasCode(isc_update_conflict);
}

bool Error::isDatabaseInUse() const
{
    return hasCode(isc_already_opened);
}

void check(Firebird::IStatus *status, const QString &sql)
{
    if (status->getState() & Firebird::IStatus::STATE_ERRORS)
        throw Error::fromStatus(status, sql);
}

} // namespace fb
