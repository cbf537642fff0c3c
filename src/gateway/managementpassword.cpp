/*
 * Hashes the management password with libsodium and checks typed ones against the stored text,
 * which may be an Argon2 hash or plain text.
 */
#include "gateway/managementpassword.h"

#include <sodium.h>

namespace {

bool sodiumReady()
{
    // Runs once, on first use; sodium_init returns a negative number only on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

// Each call draws a new salt, so equal passwords give different hashes and need
// managementPasswordMatches() to compare. An empty result means hashing failed.
QString hashManagementPassword(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isManagementPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool managementPasswordMatches(const QString &typed, const QString &stored)
{
    if (!isManagementPasswordHash(stored))
        return typed == stored;
    if (!sodiumReady())
        return false;
    const QByteArray pw = typed.toUtf8();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), quint64(pw.size())) == 0;
}
