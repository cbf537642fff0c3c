#include "textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Code page 936, the system code page of the Chinese Windows installations these files come from.
constexpr char kGbk[] = "GBK";

} // namespace

TextFile::Content TextFile::decode(const QByteArray &bytes)
{
    Content c;
    const auto startsWith = [&](std::initializer_list<unsigned char> bom) {
        if (bytes.size() < qsizetype(bom.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : bom)
            if (uchar(bytes[i++]) != b)
                return false;
        return true;
    };
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        c.encoding = Encoding::Utf8Bom;
        c.asciiOnly = false;
        QStringDecoder dec(QStringConverter::Utf8);
        c.text = dec.decode(QByteArrayView(bytes).sliced(3));
        return c;
    }
    if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
        const bool le = uchar(bytes[0]) == 0xFF;
        c.encoding = le ? Encoding::Utf16Le : Encoding::Utf16Be;
        c.asciiOnly = false;
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        c.text = dec.decode(QByteArrayView(bytes).sliced(2));
        return c;
    }
    c.asciiOnly = std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; });
    if (c.asciiOnly) {
        c.encoding = Encoding::Gbk;
        c.text = QString::fromLatin1(bytes);
        return c;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        c.encoding = Encoding::Utf8;
        c.text = std::move(text);
        return c;
    }
    c.encoding = Encoding::Gbk;
    QStringDecoder gbk(kGbk);
    c.text = gbk.isValid() ? gbk.decode(bytes) : QString::fromLatin1(bytes);
    return c;
}

QByteArray TextFile::encode(const QString &text, Encoding &encoding)
{
    switch (encoding) {
    case Encoding::Gbk: {
        QStringEncoder gbk(kGbk);
        if (gbk.isValid()) {
            QByteArray bytes = gbk.encode(text);
            if (!gbk.hasError())
                return bytes;
        }
        encoding = Encoding::Utf8Bom;
        return encode(text, encoding);
    }
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool le = encoding == Encoding::Utf16Le;
        QStringEncoder enc(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
        return enc.encode(text);
    }
    }
    return text.toUtf8();
}

bool TextFile::read(const QString &path, Content &out, QString *error, qint64 maxBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (maxBytes >= 0 && f.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("%1: file too large").arg(path);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    out = decode(bytes);
    return true;
}

bool TextFile::write(const QString &path, const QString &text, Encoding encoding, QString *error)
{
    const QByteArray bytes = encode(text, encoding);
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
