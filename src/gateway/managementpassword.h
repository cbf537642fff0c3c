#pragma once

#include <QString>

// The management password that guards creating, deleting and re-keying account sets. The catalogue keeps
// it as an Argon2id string (libsodium's crypto_pwhash_str, interactive limits); a value that is not in that
// form comes from an older catalogue and is compared as it stands.

// Empty on failure (out of memory).
QString hashManagementPassword(const QString &password);
bool isManagementPasswordHash(const QString &stored);
// The typed text is compared untrimmed.
bool managementPasswordMatches(const QString &typed, const QString &stored);
