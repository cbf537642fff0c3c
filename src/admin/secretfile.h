#pragma once

#include <QByteArray>
#include <QString>

class QTextStream;

// The first line of a file that holds a secret (a management password, an update signing key), without its
// line break. Refused, with the reason printed to `err` naming the file as `what` ("密码文件"), when the file is
// missing, other users may read or change it, or it cannot be read.
bool ReadSecretFile(const QString &name, const QString &what, QTextStream &err, QByteArray &firstLine);
