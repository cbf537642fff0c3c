#include "gateway/passwordhash.h"

#include <QCryptographicHash>
#include <QStringEncoder>

QString MiMaHash(const QString &password)
{
    QByteArray bytes;
    QStringEncoder gbk("GBK");
    if (gbk.isValid()) {
        // Encoded one character (or surrogate pair) at a time so that a character outside GBK turns into
        // exactly one "?", whatever the converter would substitute for it.
        for (qsizetype i = 0; i < password.size();) {
            const qsizetype n = (password.at(i).isHighSurrogate() && i + 1 < password.size()) ? 2 : 1;
            const QStringView ch = QStringView(password).mid(i, n);
            QStringEncoder one("GBK");
            const QByteArray enc = one.encode(ch);
            if (one.hasError() || enc.isEmpty()) {
                bytes.append('?');
            } else {
                bytes.append(enc);
            }
            i += n;
        }
    } else {
        // Without the converter only ASCII passwords can hash as the stored ones do.
        for (const QChar c : password) {
            bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        }
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
