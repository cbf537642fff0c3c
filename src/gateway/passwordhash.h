#pragma once

#include <QString>

// The stored form of an operator's password: the lower-case hex MD5 of its bytes in the Chinese ANSI code
// page (GBK), so that hashes written by installations on Chinese Windows keep matching. Characters GBK
// cannot hold become "?", as that code page's conversion does.
QString MiMaHash(const QString &password);
