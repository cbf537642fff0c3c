#pragma once

#include <QByteArray>
#include <QString>

// The settings files and the error log are shared with installations that wrote them in the Chinese system
// code page (GBK) or in UTF-8/UTF-16 with a byte-order mark. This reads such a file whatever it holds and
// writes it back the same way, so that editing one key or adding a log entry never re-encodes the rest.
class TextFile
{
public:
    enum class Encoding
    {
        Gbk,
        Utf8,
        Utf8Bom,
        Utf16Le,
        Utf16Be
    };

    struct Content
    {
        QString text;
        Encoding encoding = Encoding::Gbk;
        bool asciiOnly = true; // nothing in the bytes tells the encoding; the caller picks one for writing
    };

    // Bytes with a byte-order mark follow it; other bytes are UTF-8 when they are valid UTF-8, else GBK.
    static Content decode(const QByteArray &bytes);
    // The same decision without decoding: the encoding, the length of its mark, whether all bytes are ASCII.
    static Encoding detect(QByteArrayView bytes, qsizetype *bomLength = nullptr, bool *asciiOnly = nullptr);
    // Piecewise conversion without a byte-order mark, for files edited line by line. GBK and UTF-8 keep
    // line breaks as single bytes, so a line of such a file converts on its own; encodePart fails on
    // characters the encoding lacks.
    static QString decodePart(QByteArrayView bytes, Encoding encoding);
    static bool encodePart(const QString &text, Encoding encoding, QByteArray &out);
    static QByteArray byteOrderMark(Encoding encoding);
    // GBK cannot hold every character: when `encoding` is GBK and the text needs more, it becomes UTF-8 with
    // a byte-order mark (so nothing typed is lost) and `encoding` tells the caller.
    static QByteArray encode(const QString &text, Encoding &encoding);

    // False with a message in `error` when the file cannot be read (a missing file included) or is larger
    // than `maxBytes` (negative: no limit).
    static bool read(const QString &path, Content &out, QString *error = nullptr, qint64 maxBytes = -1);
    // Replaces the file as a whole; an interrupted write leaves the old file where the folder allows it.
    static bool write(const QString &path, const QString &text, Encoding encoding, QString *error = nullptr);
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};
