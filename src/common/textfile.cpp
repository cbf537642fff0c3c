/*
 * Converts text files between bytes and QString while carrying their encoding along. Reading goes
 * through decode, which asks detect for the encoding and the length of the mark, cuts the mark off
 * and leaves the rest to decodePart. Writing runs the other way: encode calls encodePart, may
 * switch the encoding and puts the matching mark in front, then writeBytes replaces the file. No
 * state is kept between calls, so a caller that wants the old encoding back must pass on the one
 * it got in Content.
 */
#include "textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Code page 936, the system code page of the Chinese Windows installations these files come from.
constexpr char kGbk[] = "GBK";

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark)
        if (uchar(bytes[i++]) != b)
            return false;
    return true;
}

} // namespace

TextFile::Encoding TextFile::detect(QByteArrayView bytes, qsizetype *bomLength, bool *asciiOnly)
{
    qsizetype bom = 0;
    bool ascii = false;
    Encoding enc;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        enc = Encoding::Utf8Bom;
        bom = 3;
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        enc = Encoding::Utf16Le;
        bom = 2;
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        enc = Encoding::Utf16Be;
        bom = 2;
    } else {
        // Plain ASCII reads the same in GBK and UTF-8, so the trial decoding is skipped. Empty
        // input counts as ASCII too; a file with a mark never does, because its mark already
        // settles the encoding.
        ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; });
        enc = Encoding::Gbk;
        if (!ascii) {
            // GBK text rarely forms valid UTF-8: "中" is D6 D0 in GBK, and D0 cannot follow the
            // lead byte D6 in UTF-8, so the trial fails and GBK stays.
            QStringDecoder utf8(QStringConverter::Utf8);
            const QString decoded = utf8.decode(bytes); // the decoder runs on conversion only
            if (!utf8.hasError())
                enc = Encoding::Utf8;
        }
    }
    if (bomLength)
        *bomLength = bom;
    if (asciiOnly)
        *asciiOnly = ascii;
    return enc;
}

QString TextFile::decodePart(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Gbk: {
        QStringDecoder gbk(kGbk);
        // GBK is looked up by name and may be absent from the Qt installation; Latin-1 then still
        // gives one character per byte.
        if (!gbk.isValid())
            return QString::fromLatin1(bytes);
        // Half a character at the end of a part must read as it does inside the file, where a line break
        // follows it (U+FFFD): decoded with a line break behind it, which is taken off again.
        QString text = gbk.decode(bytes);
        // Only a last byte from 0x80 up can be a lead byte still waiting for its partner. If it
        // was the second half of a complete character, the added break decodes as itself and is
        // simply removed.
        if (!bytes.isEmpty() && uchar(bytes.back()) >= 0x80) {
            text += QString(gbk.decode(QByteArrayView("\n", 1)));
            if (text.endsWith(u'\n'))
                text.chop(1);
        }
        return text;
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return QString::fromUtf8(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QStringDecoder dec(encoding == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return dec.decode(bytes);
    }
    }
    return QString::fromUtf8(bytes);
}

bool TextFile::encodePart(const QString &text, Encoding encoding, QByteArray &out)
{
    switch (encoding) {
    case Encoding::Gbk: {
        QStringEncoder gbk(kGbk);
        if (!gbk.isValid())
            return false;
        out = gbk.encode(text);
        // The conversion happens in the assignment above, so the error state is meaningful only
        // from here on. On failure `out` may already hold a lossy result and must not be used.
        return !gbk.hasError();
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        out = text.toUtf8();
        return true;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QStringEncoder enc(encoding == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        out = enc.encode(text);
        return true;
    }
    }
    return false;
}

QByteArray TextFile::byteOrderMark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF");
    case Encoding::Utf16Le:
        return QByteArray("\xFF\xFE");
    case Encoding::Utf16Be:
        return QByteArray("\xFE\xFF");
    case Encoding::Gbk:
    case Encoding::Utf8:
        break;
    }
    return {};
}

TextFile::Content TextFile::decode(const QByteArray &bytes)
{
    Content c;
    qsizetype bom = 0;
    c.encoding = detect(bytes, &bom, &c.asciiOnly);
    c.text = decodePart(QByteArrayView(bytes).sliced(bom), c.encoding);
    return c;
}

QByteArray TextFile::encode(const QString &text, Encoding &encoding)
{
    QByteArray out;
    if (!encodePart(text, encoding, out)) {
        encoding = Encoding::Utf8Bom;
        encodePart(text, encoding, out);
    }
    // The mark is chosen last because the fallback above may have changed `encoding`.
    return byteOrderMark(encoding) + out;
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
    // readAll gives no failure sign of its own: an empty or short result looks like an ordinary
    // file until error() is checked. `out` is untouched on failure.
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
    return writeBytes(path, encode(text, encoding), error);
}

bool TextFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    // The data goes to a temporary file that replaces the old one in commit, so commit must come
    // last and only after a complete write. The error text is fetched before cancelWriting.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
