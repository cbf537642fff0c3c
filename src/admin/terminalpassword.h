#pragma once

#include <QString>

// Reads one line from standard input after writing `prompt` to standard error. On a terminal the typed
// characters are not echoed. False at end of input.
bool readPasswordFromTerminal(const QString &prompt, QString &password);
