#include "inifile.h"

#include "textfile.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A settings file is a few kilobytes; anything far beyond that is not one, and reading it whole would only
// cost memory. Reads then give the defaults and writes refuse, leaving the file alone.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The terminator starting at `i`: CR LF, CR or LF; 0 at the end of the bytes.
qsizetype eolLength(const QByteArray &bytes, qsizetype i)
{
    if (i >= bytes.size())
        return 0;
    return (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
}

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// One reading of a settings file. The bytes are kept as read, so that a write changes only the bytes of the
// line it touches; only section and key lines get an entry (blank, comment and other lines are just bytes),
// and an index answers a section and a key with two hash lookups. Built in one pass over the bytes.
struct IniDocument
{
    struct Entry
    {
        qsizetype begin = 0; // first byte of the line
        qsizetype end = 0;   // end of its text, before the terminator
        qsizetype next = 0;  // first byte of the following line
        bool section = false;
    };
    struct Section
    {
        qsizetype header = 0;    // entry of the first line "[name]"; its keys are the entries after it
        qsizetype keyEnd = 0;    // entry after its last key
        qsizetype endOffset = 0; // byte where it ends: the next section's line or the end of the file
    };
    struct KeyRef
    {
        qsizetype section;
        QString name; // folded
        bool operator==(const KeyRef &) const = default;
    };
    friend size_t qHash(const KeyRef &k, size_t seed = 0) { return qHashMulti(seed, k.section, k.name); }

    QByteArray bom;
    // The bytes in an encoding that keeps line breaks as single bytes; a UTF-16 file is held as UTF-8 and
    // converted back when written.
    QByteArray bytes;
    TextFile::Encoding fileEncoding = TextFile::Encoding::Gbk;
    TextFile::Encoding lineEncoding = TextFile::Encoding::Gbk;
    QByteArray eol = "\r\n";
    QList<Entry> entries;
    QList<Section> sections;           // one per distinct name, at its first occurrence
    QHash<QString, qsizetype> index;   // folded section name -> position in `sections`
    QHash<KeyRef, qsizetype> keyIndex; // section and folded key name -> entry of its first line

    void build();
    void classify(qsizetype begin, qsizetype end, qsizetype next, qsizetype &openSection, bool &inFirst);

    QString lineText(const Entry &e) const
    {
        const QByteArrayView line(bytes.constData() + e.begin, e.end - e.begin);
        const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; });
        return ascii ? QString::fromLatin1(line) : TextFile::decodePart(line, lineEncoding);
    }
    // Name of a section line, or name and value of a key line (both trimmed, the value without a pair of
    // enclosing quotes).
    QString name(const Entry &e, QString *value = nullptr) const
    {
        const QString t = lineText(e).trimmed();
        if (e.section)
            return t.mid(1, t.indexOf(u']') - 1).trimmed();
        const qsizetype eq = t.indexOf(u'=');
        if (value) {
            QString v = t.mid(eq + 1).trimmed();
            // The profile functions hand back a value enclosed in a pair of quotes without them.
            if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            *value = v;
        }
        return t.left(eq).trimmed();
    }

    const Section *section(const QString &name) const
    {
        const auto it = index.constFind(folded(name));
        return it == index.cend() ? nullptr : &sections[*it];
    }
    const Entry *key(const QString &sectionName, const QString &keyName) const
    {
        const auto s = index.constFind(folded(sectionName));
        if (s == index.cend())
            return nullptr;
        const auto it = keyIndex.constFind(KeyRef{*s, folded(keyName)});
        return it == keyIndex.cend() ? nullptr : &entries[*it];
    }

    // New text in the file's encoding. A GBK file that cannot hold it becomes UTF-8 with a byte-order mark
    // as a whole (offsets change, so the entries are built again).
    void makeEncodable(const QString &text)
    {
        QByteArray probe;
        if (TextFile::encodePart(text, lineEncoding, probe))
            return;
        bytes = TextFile::decodePart(bytes, lineEncoding).toUtf8();
        lineEncoding = TextFile::Encoding::Utf8;
        fileEncoding = TextFile::Encoding::Utf8Bom;
        bom = TextFile::byteOrderMark(fileEncoding);
        build();
    }
    QByteArray encode(const QString &text) const
    {
        QByteArray out;
        if (!TextFile::encodePart(text, lineEncoding, out))
            out = text.toUtf8();
        return out;
    }

    QByteArray serialise(const QByteArray &body) const
    {
        if (fileEncoding == TextFile::Encoding::Utf16Le || fileEncoding == TextFile::Encoding::Utf16Be) {
            QByteArray out;
            TextFile::encodePart(QString::fromUtf8(body), fileEncoding, out);
            return bom + out;
        }
        return bom + body;
    }
};

void IniDocument::classify(qsizetype begin, qsizetype end, qsizetype next, qsizetype &openSection, bool &inFirst)
{
    // Only lines that can name a section or a key are decoded. '[' first and '=' anywhere are single bytes
    // that GBK and UTF-8 never use inside a character, so the bytes alone tell which lines these are.
    qsizetype first = begin;
    while (first < end && isAsciiBlank(bytes[first]))
        ++first;
    if (first == end)
        return; // blank
    const char lead = bytes[first];
    if (lead == ';')
        return;
    const QByteArrayView line(bytes.constData() + begin, end - begin);
    // A line led by a character beyond ASCII may start with a wide blank that trimming removes: decode it.
    if (uchar(lead) < 0x80 && lead != '[' && !line.contains('='))
        return;
    const Entry e{begin, end, next, false};
    const QString t = lineText(e).trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            if (openSection >= 0) {
                sections[openSection].endOffset = begin;
                sections[openSection].keyEnd = entries.size();
            }
            const QString f = folded(t.mid(1, close - 1).trimmed());
            inFirst = !index.contains(f);
            openSection = -1;
            if (inFirst) {
                index.insert(f, sections.size());
                openSection = sections.size();
                sections.append(Section{entries.size(), entries.size() + 1, bytes.size()});
                entries.append(Entry{begin, end, next, true});
            }
            return;
        }
    }
    if (t.startsWith(u';'))
        return;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return; // no key name: nothing a lookup could find
    const QString name = t.left(eq).trimmed();
    // Keys of a later section of the same name, and keys before any section, are never found; they are
    // only bytes to keep.
    if (name.isEmpty() || openSection < 0)
        return;
    KeyRef ref{openSection, folded(name)};
    if (keyIndex.contains(ref))
        return;
    keyIndex.insert(std::move(ref), entries.size());
    entries.append(e);
}

void IniDocument::build()
{
    entries.clear();
    sections.clear();
    index.clear();
    keyIndex.clear();
    bool eolSeen = false;
    qsizetype openSection = -1;
    bool inFirst = false;
    const qsizetype n = bytes.size();
    const char *data = bytes.constData();
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && !isBreak(data[i]))
            ++i;
        const qsizetype len = eolLength(bytes, i);
        if (len > 0 && !eolSeen) {
            eol = bytes.mid(i, len);
            eolSeen = true;
        }
        classify(start, i, i + len, openSection, inFirst);
        start = i + len;
    }
    if (openSection >= 0) {
        sections[openSection].endOffset = n;
        sections[openSection].keyEnd = entries.size();
    }
}

namespace {

std::shared_ptr<IniDocument> parse(const QByteArray &fileBytes)
{
    auto doc = std::make_shared<IniDocument>();
    qsizetype bomLength = 0;
    bool asciiOnly = false;
    const TextFile::Encoding enc = TextFile::detect(fileBytes, &bomLength, &asciiOnly);
    doc->bom = fileBytes.left(bomLength);
    doc->bytes = bomLength == 0 ? fileBytes : fileBytes.mid(bomLength);
    doc->fileEncoding = enc;
    doc->lineEncoding = enc;
    if (enc == TextFile::Encoding::Utf16Le || enc == TextFile::Encoding::Utf16Be) {
        doc->bytes = TextFile::decodePart(doc->bytes, enc).toUtf8();
        doc->lineEncoding = TextFile::Encoding::Utf8;
    }
    doc->build();
    return doc;
}

enum class LoadResult
{
    Loaded,
    Missing,
    Failed
};

// Every call reads its file afresh, as the profile functions do; a window that reads a settings file asks
// for several keys in a row, so the parsed form of the bytes last read is kept and reused while the file
// still holds exactly those bytes. The kept readings are bounded in total size.
struct CachedDocument
{
    QByteArray bytes;
    std::shared_ptr<const IniDocument> doc;
};

QMutex cacheLock;
QHash<QString, CachedDocument> cache;
qint64 cachedBytes = 0;
constexpr qsizetype kMaxCachedFiles = 64;
constexpr qint64 kMaxCachedBytes = 32 * 1024 * 1024;

void remember(const QString &path, const QByteArray &bytes, std::shared_ptr<const IniDocument> doc)
{
    QMutexLocker locker(&cacheLock);
    if (const auto it = cache.constFind(path); it != cache.cend()) {
        cachedBytes -= it->bytes.size();
        cache.erase(it);
    }
    if (bytes.size() > kMaxCachedBytes / 4)
        return; // a file this large is read once by the caller that holds it; keeping it would only hold memory
    if (cache.size() >= kMaxCachedFiles || cachedBytes + bytes.size() > kMaxCachedBytes) {
        cache.clear();
        cachedBytes = 0;
    }
    cachedBytes += bytes.size();
    cache.insert(path, CachedDocument{bytes, std::move(doc)});
}

LoadResult load(const QString &path, std::shared_ptr<const IniDocument> &doc)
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
    auto parsed = parse(bytes);
    doc = parsed;
    remember(path, bytes, std::move(parsed));
    return LoadResult::Loaded;
}

// Writes the new body and keeps its reading for the next call.
bool save(const QString &path, std::shared_ptr<IniDocument> doc, QByteArray body)
{
    QByteArray fileBytes = doc->serialise(body);
    // The file must read back in the encoding its values were read in. Bytes a later read would take for the
    // other encoding (GBK that happens to be valid UTF-8, UTF-8 followed by half a character) are written as
    // UTF-8 with a byte-order mark instead, which no reader mistakes; the values stay what they were.
    if (doc->bom.isEmpty() &&
        (doc->lineEncoding == TextFile::Encoding::Gbk || doc->lineEncoding == TextFile::Encoding::Utf8)) {
        bool ascii = true;
        const TextFile::Encoding seen = TextFile::detect(fileBytes, nullptr, &ascii);
        if (!ascii && seen != doc->lineEncoding) {
            body = TextFile::decodePart(body, doc->lineEncoding).toUtf8();
            doc->lineEncoding = TextFile::Encoding::Utf8;
            doc->fileEncoding = TextFile::Encoding::Utf8Bom;
            doc->bom = TextFile::byteOrderMark(doc->fileEncoding);
            fileBytes = doc->serialise(body);
        }
    }
    if (!TextFile::writeBytes(path, fileBytes))
        return false;
    if (doc->fileEncoding == TextFile::Encoding::Utf16Le || doc->fileEncoding == TextFile::Encoding::Utf16Be) {
        remember(path, fileBytes, parse(fileBytes));
    } else {
        doc->bytes = std::move(body);
        doc->build();
        remember(path, fileBytes, std::move(doc));
    }
    return true;
}

std::optional<QString> lookup(const IniDocument &doc, const QString &section, const QString &key)
{
    const IniDocument::Entry *e = doc.key(section.trimmed(), key.trimmed());
    if (!e)
        return std::nullopt;
    QString value;
    doc.name(*e, &value);
    return value;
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

QStringList sectionNames(const IniDocument &doc)
{
    QStringList out;
    out.reserve(doc.sections.size());
    for (const IniDocument::Section &s : doc.sections)
        out.append(doc.name(doc.entries[s.header]));
    return out;
}

QStringList keyNames(const IniDocument &doc, const QString &section)
{
    QStringList out;
    if (const IniDocument::Section *s = doc.section(section.trimmed())) {
        for (qsizetype e = s->header + 1; e < s->keyEnd; ++e)
            out.append(doc.name(doc.entries[e]));
    }
    return out;
}

// The bytes of a document with one key set: in place when the key exists (keeping the line's indent), after
// the section's last non-blank line when only the section exists, else in a new section at the end.
QByteArray withKey(IniDocument &doc, const QString &sec, const QString &k, const QString &v)
{
    if (const IniDocument::Entry *e = doc.key(sec, k)) {
        const QString old = doc.lineText(*e);
        qsizetype indent = 0;
        while (indent < old.size() && old[indent].isSpace())
            ++indent;
        const QString text = old.left(indent) + doc.name(*e) + u'=' + v;
        doc.makeEncodable(text);
        e = doc.key(sec, k); // the entries are new when the file changed its encoding
        QByteArray out = doc.bytes;
        out.replace(e->begin, e->end - e->begin, doc.encode(text));
        return out;
    }
    const QString line = k + u'=' + v;
    if (const IniDocument::Section *s = doc.section(sec)) {
        doc.makeEncodable(line);
        s = doc.section(sec);
        // Back over the blank lines that end the section, so the blank line before the next section stays put.
        const QByteArray &b = doc.bytes;
        const qsizetype headerBegin = doc.entries[s->header].begin;
        qsizetype p = s->endOffset;
        while (p > headerBegin && isAsciiBlank(b[p - 1]))
            --p;
        // p - 1 is on the last non-blank line; the new line goes after that line's terminator.
        qsizetype lineEnd = p;
        while (lineEnd < b.size() && !isBreak(b[lineEnd]))
            ++lineEnd;
        const qsizetype len = eolLength(b, lineEnd);
        QByteArray insert = doc.encode(line) + doc.eol;
        if (len == 0)
            insert.prepend(doc.eol);
        QByteArray out = b;
        out.insert(lineEnd + len, insert);
        return out;
    }
    const QString header = u'[' + sec + u']';
    doc.makeEncodable(header + line);
    QByteArray out = doc.bytes;
    if (!out.isEmpty()) {
        if (!isBreak(out.back()))
            out += doc.eol;
        // A blank line between the old last line and the new section, unless that line is blank already.
        const qsizetype end = out.size() - (out.endsWith("\r\n") ? 2 : 1);
        qsizetype begin = end;
        while (begin > 0 && !isBreak(out[begin - 1]))
            --begin;
        if (!out.mid(begin, end - begin).trimmed().isEmpty())
            out += doc.eol;
    }
    out += doc.encode(header) + doc.eol + doc.encode(line) + doc.eol;
    return out;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    std::shared_ptr<const IniDocument> doc;
    if (load(m_path, doc) != LoadResult::Loaded)
        return def;
    return lookup(*doc, section, key).value_or(def);
}

int IniFile::readInt(const QString &section, const QString &key, int def) const
{
    int v = def;
    std::shared_ptr<const IniDocument> doc;
    if (load(m_path, doc) == LoadResult::Loaded)
        if (const auto text = lookup(*doc, section, key))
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

    std::shared_ptr<const IniDocument> loaded;
    const LoadResult r = load(m_path, loaded);
    if (r == LoadResult::Failed)
        return false;
    // The reading may be shared with the cache and other readers: edit a copy.
    auto doc = r == LoadResult::Loaded ? std::make_shared<IniDocument>(*loaded) : std::make_shared<IniDocument>();
    QByteArray body = withKey(*doc, sec, k, v);
    return save(m_path, std::move(doc), std::move(body));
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
    std::shared_ptr<const IniDocument> loaded;
    switch (load(m_path, loaded)) {
    case LoadResult::Missing:
        return true;
    case LoadResult::Failed:
        return false;
    case LoadResult::Loaded:
        break;
    }
    const IniDocument::Entry *e = loaded->key(section.trimmed(), key.trimmed());
    if (!e)
        return true;
    QByteArray body = loaded->bytes;
    const bool wasLast = e->next == e->end; // the file's last line, without a terminator
    body.remove(e->begin, e->next - e->begin);
    if (wasLast && !body.isEmpty() && isBreak(body.back()))
        body.chop(body.endsWith("\r\n") ? 2 : 1); // the line before is the last one now, as it was written
    return save(m_path, std::make_shared<IniDocument>(*loaded), std::move(body));
}

QStringList IniFile::sections() const
{
    std::shared_ptr<const IniDocument> doc;
    if (load(m_path, doc) != LoadResult::Loaded)
        return {};
    return sectionNames(*doc);
}

QStringList IniFile::keys(const QString &section) const
{
    std::shared_ptr<const IniDocument> doc;
    if (load(m_path, doc) != LoadResult::Loaded)
        return {};
    return keyNames(*doc, section);
}

IniSnapshot::IniSnapshot(const QString &path)
{
    std::shared_ptr<const IniDocument> doc;
    if (load(path, doc) == LoadResult::Loaded)
        m_doc = std::move(doc);
}

IniSnapshot::~IniSnapshot() = default;

QString IniSnapshot::readString(const QString &section, const QString &key, const QString &def) const
{
    if (!m_doc)
        return def;
    return lookup(*m_doc, section, key).value_or(def);
}

int IniSnapshot::readInt(const QString &section, const QString &key, int def) const
{
    int v = def;
    if (m_doc)
        if (const auto text = lookup(*m_doc, section, key))
            parseInt(*text, v);
    return v;
}

bool IniSnapshot::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt(section, key, def ? 1 : 0) != 0;
}

QStringList IniSnapshot::sections() const
{
    return m_doc ? sectionNames(*m_doc) : QStringList();
}

QStringList IniSnapshot::keys(const QString &section) const
{
    return m_doc ? keyNames(*m_doc, section) : QStringList();
}
