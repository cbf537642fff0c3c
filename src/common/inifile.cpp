#include "inifile.h"

#include "textfile.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <optional>

namespace {

// A settings file is a few kilobytes; anything far beyond that is not one, and reading it whole would only
// cost memory. Reads then give the defaults and writes refuse, leaving the file alone.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

struct Line
{
    enum Kind
    {
        Other,
        Section,
        Key
    };
    QByteArray raw; // the line's bytes as in the file, so that untouched lines are written back unchanged
    QByteArray eol; // its own terminator; empty on a last line without one
    Kind kind = Other;
    QString name;  // section or key name, trimmed
    QString value; // trimmed value of a key line
};

struct Document
{
    QList<Line> lines;
    QByteArray bom;
    // Lines are held in a byte encoding that keeps line breaks as single bytes; a UTF-16 file is held as
    // UTF-8 and converted back when written.
    TextFile::Encoding fileEncoding = TextFile::Encoding::Gbk;
    TextFile::Encoding lineEncoding = TextFile::Encoding::Gbk;
    QByteArray eol = "\r\n";

    // Index range [begin, end) of the lines of the first section called `name`; nullopt when absent.
    std::optional<std::pair<qsizetype, qsizetype>> section(const QString &name) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != Line::Section || lines[i].name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            qsizetype end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Section)
                ++end;
            return std::pair{i + 1, end};
        }
        return std::nullopt;
    }

    qsizetype key(const QString &section, const QString &key) const
    {
        const auto range = this->section(section);
        if (!range)
            return -1;
        for (qsizetype i = range->first; i < range->second; ++i)
            if (lines[i].kind == Line::Key && lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // A line of new text in the file's encoding; a GBK file that cannot hold it becomes UTF-8 with a mark.
    QByteArray encode(const QString &text)
    {
        QByteArray out;
        if (TextFile::encodePart(text, lineEncoding, out))
            return out;
        for (Line &l : lines)
            l.raw = TextFile::decodePart(l.raw, lineEncoding).toUtf8();
        lineEncoding = TextFile::Encoding::Utf8;
        fileEncoding = TextFile::Encoding::Utf8Bom;
        bom = TextFile::byteOrderMark(fileEncoding);
        return text.toUtf8();
    }

    Line makeLine(const QString &text)
    {
        Line l;
        l.raw = encode(text);
        l.eol = eol;
        return l;
    }
};

void classify(Line &line, TextFile::Encoding encoding)
{
    const QString t = TextFile::decodePart(line.raw, encoding).trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
            return;
        }
    }
    if (t.startsWith(u';'))
        return;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return; // no key name: nothing a lookup could find
    const QString name = t.left(eq).trimmed();
    if (name.isEmpty())
        return;
    line.kind = Line::Key;
    line.name = name;
    QString value = t.mid(eq + 1).trimmed();
    // The profile functions hand back a value enclosed in a pair of quotes without them.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    line.value = value;
}

Document parse(const QByteArray &fileBytes)
{
    Document doc;
    qsizetype bomLength = 0;
    bool asciiOnly = false;
    const TextFile::Encoding enc = TextFile::detect(fileBytes, &bomLength, &asciiOnly);
    QByteArray bytes = fileBytes.mid(bomLength);
    doc.bom = fileBytes.left(bomLength);
    doc.fileEncoding = enc;
    doc.lineEncoding = enc;
    if (enc == TextFile::Encoding::Utf16Le || enc == TextFile::Encoding::Utf16Be) {
        bytes = TextFile::decodePart(bytes, enc).toUtf8();
        doc.lineEncoding = TextFile::Encoding::Utf8;
    }
    bool eolSeen = false;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && bytes[i] != '\n' && bytes[i] != '\r')
            ++i;
        Line line;
        line.raw = bytes.mid(start, i - start);
        if (i < n) {
            const qsizetype eolLen = (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            line.eol = bytes.mid(i, eolLen);
            if (!eolSeen) {
                doc.eol = line.eol;
                eolSeen = true;
            }
            i += eolLen;
        }
        classify(line, doc.lineEncoding);
        doc.lines.append(std::move(line));
        start = i;
    }
    return doc;
}

QByteArray serialise(const Document &doc)
{
    QByteArray body;
    for (const Line &l : doc.lines)
        body += l.raw + l.eol;
    if (doc.fileEncoding == TextFile::Encoding::Utf16Le || doc.fileEncoding == TextFile::Encoding::Utf16Be) {
        QByteArray out;
        TextFile::encodePart(QString::fromUtf8(body), doc.fileEncoding, out);
        return doc.bom + out;
    }
    return doc.bom + body;
}

enum class LoadResult
{
    Loaded,
    Missing,
    Failed
};

// Every call reads its file afresh, as the profile functions do; a window that reads a layout asks for a
// hundred keys in a row, so the parsed form of the bytes last read is kept and reused while the file still
// holds exactly those bytes.
struct CachedDocument
{
    QByteArray bytes;
    Document doc;
};

QMutex cacheLock;
QHash<QString, CachedDocument> cache;
constexpr qsizetype kMaxCachedFiles = 64;

void remember(const QString &path, const QByteArray &bytes, const Document &doc)
{
    QMutexLocker locker(&cacheLock);
    if (cache.size() >= kMaxCachedFiles && !cache.contains(path))
        cache.clear();
    cache.insert(path, CachedDocument{bytes, doc});
}

LoadResult load(const QString &path, Document &doc)
{
    QFile f(path);
    if (!f.exists())
        return LoadResult::Missing;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize)
        return LoadResult::Failed;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return LoadResult::Failed;
    {
        QMutexLocker locker(&cacheLock);
        const auto it = cache.constFind(path);
        if (it != cache.cend() && it->bytes == bytes) {
            doc = it->doc;
            return LoadResult::Loaded;
        }
    }
    doc = parse(bytes);
    remember(path, bytes, doc);
    return LoadResult::Loaded;
}

bool save(const QString &path, const Document &doc)
{
    return TextFile::writeBytes(path, serialise(doc));
}

std::optional<QString> lookup(const QString &path, const QString &section, const QString &key)
{
    Document doc;
    if (load(path, doc) != LoadResult::Loaded)
        return std::nullopt;
    const qsizetype i = doc.key(section.trimmed(), key.trimmed());
    if (i < 0)
        return std::nullopt;
    return doc.lines[i].value;
}

bool parseInt(const QString &text, int &out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

bool validNames(const QString &section, const QString &key)
{
    const auto hasBreak = [](const QString &s) { return s.contains(u'\n') || s.contains(u'\r'); };
    return !key.isEmpty() && !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';') && !hasBreak(key) &&
           !section.contains(u']') && !hasBreak(section);
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return lookup(m_path, section, key).value_or(def);
}

int IniFile::readInt(const QString &section, const QString &key, int def) const
{
    int v = def;
    if (const auto text = lookup(m_path, section, key))
        parseInt(*text, v);
    return v;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sec = section.trimmed(), k = key.trimmed();
    if (!validNames(sec, k))
        return false;
    // A line break would end the value early and let the rest pose as keys of their own.
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');

    Document doc;
    if (load(m_path, doc) == LoadResult::Failed)
        return false;

    const qsizetype existing = doc.key(sec, k);
    if (existing >= 0) {
        Line &l = doc.lines[existing];
        const QString old = TextFile::decodePart(l.raw, doc.lineEncoding);
        qsizetype indent = 0;
        while (indent < old.size() && old[indent].isSpace())
            ++indent;
        const QByteArray bytes = doc.encode(old.left(indent) + l.name + u'=' + v);
        doc.lines[existing].raw = bytes; // encode() may have converted every line, `l` included
        doc.lines[existing].value = v;
    } else {
        Line line = doc.makeLine(k + u'=' + v);
        line.kind = Line::Key;
        line.name = k;
        line.value = v;
        if (const auto range = doc.section(sec)) {
            // After the section's last non-blank line, so the blank line before the next section stays put.
            qsizetype at = range->second;
            while (at > range->first && doc.lines[at - 1].raw.trimmed().isEmpty())
                --at;
            if (doc.lines[at - 1].eol.isEmpty())
                doc.lines[at - 1].eol = doc.eol;
            doc.lines.insert(at, line);
        } else {
            Line header = doc.makeLine(u'[' + sec + u']');
            line.raw = doc.encode(k + u'=' + v); // in case the header changed the file's encoding
            if (!doc.lines.isEmpty()) {
                if (doc.lines.last().eol.isEmpty())
                    doc.lines.last().eol = doc.eol;
                if (!doc.lines.last().raw.trimmed().isEmpty()) {
                    Line blank;
                    blank.eol = doc.eol;
                    doc.lines.append(blank);
                }
            }
            header.kind = Line::Section;
            header.name = sec;
            doc.lines.append(header);
            doc.lines.append(line);
        }
    }
    return save(m_path, doc);
}

bool IniFile::writeInt(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseKey(const QString &section, const QString &key)
{
    Document doc;
    switch (load(m_path, doc)) {
    case LoadResult::Missing:
        return true;
    case LoadResult::Failed:
        return false;
    case LoadResult::Loaded:
        break;
    }
    const qsizetype i = doc.key(section.trimmed(), key.trimmed());
    if (i < 0)
        return true;
    const bool wasLast = doc.lines[i].eol.isEmpty();
    doc.lines.removeAt(i);
    if (wasLast && !doc.lines.isEmpty() && i == doc.lines.size())
        doc.lines.last().eol.clear();
    return save(m_path, doc);
}

QStringList IniFile::sections() const
{
    Document doc;
    QStringList out;
    if (load(m_path, doc) != LoadResult::Loaded)
        return out;
    for (const Line &l : doc.lines)
        if (l.kind == Line::Section && !out.contains(l.name, Qt::CaseInsensitive))
            out.append(l.name);
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    Document doc;
    QStringList out;
    if (load(m_path, doc) != LoadResult::Loaded)
        return out;
    const auto range = doc.section(section.trimmed());
    if (!range)
        return out;
    for (qsizetype i = range->first; i < range->second; ++i)
        if (doc.lines[i].kind == Line::Key && !out.contains(doc.lines[i].name, Qt::CaseInsensitive))
            out.append(doc.lines[i].name);
    return out;
}
