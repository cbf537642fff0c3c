#include "inifile.h"

#include "textfile.h"

#include <QFileInfo>

#include <optional>

namespace {

// A settings file is a few kilobytes; anything far beyond that is not one, and reading it whole would only
// cost memory. Reads then give the defaults and writes refuse, leaving the file alone.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

struct Line
{
    enum Kind { Other, Section, Key };
    QString text;
    QString eol;    // the line's own terminator, kept as it was; empty on a last line without one
    Kind kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // trimmed value of a key line
};

struct Document
{
    QList<Line> lines;
    TextFile::Encoding encoding = TextFile::Encoding::Gbk;
    QString eol = QStringLiteral("\r\n");

    // Index range [begin, end) of the lines of the first section called `section`; nullopt when absent.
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
};

void classify(Line &line)
{
    const QString t = line.text.trimmed();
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

Document parse(const TextFile::Content &content)
{
    Document doc;
    doc.encoding = content.asciiOnly ? TextFile::Encoding::Gbk : content.encoding;
    const QString &s = content.text;
    bool eolSeen = false;
    qsizetype start = 0;
    const qsizetype n = s.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && s[i] != u'\n' && s[i] != u'\r')
            ++i;
        Line line;
        line.text = s.mid(start, i - start);
        if (i < n) {
            const qsizetype eolLen = (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
            line.eol = s.mid(i, eolLen);
            if (!eolSeen) {
                doc.eol = line.eol;
                eolSeen = true;
            }
            i += eolLen;
        }
        classify(line);
        doc.lines.append(std::move(line));
        start = i;
    }
    return doc;
}

QString serialise(const Document &doc)
{
    QString out;
    for (const Line &l : doc.lines)
        out += l.text + l.eol;
    return out;
}

enum class LoadResult { Loaded, Missing, Failed };

LoadResult load(const QString &path, Document &doc)
{
    if (!QFileInfo::exists(path))
        return LoadResult::Missing;
    TextFile::Content content;
    if (!TextFile::read(path, content, nullptr, kMaxFileSize))
        return LoadResult::Failed;
    doc = parse(content);
    return LoadResult::Loaded;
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
    return !key.isEmpty() && !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';') &&
           !hasBreak(key) && !section.contains(u']') && !hasBreak(section);
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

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
        const qsizetype indent = l.text.indexOf(l.text.trimmed().left(1));
        l.text = l.text.left(std::max<qsizetype>(indent, 0)) + l.name + u'=' + v;
        l.value = v;
    } else {
        Line line;
        line.text = k + u'=' + v;
        line.eol = doc.eol;
        line.kind = Line::Key;
        line.name = k;
        line.value = v;
        if (const auto range = doc.section(sec)) {
            // After the section's last non-blank line, so the blank line before the next section stays put.
            qsizetype at = range->second;
            while (at > range->first && doc.lines[at - 1].text.trimmed().isEmpty())
                --at;
            if (doc.lines[at - 1].eol.isEmpty())
                doc.lines[at - 1].eol = doc.eol;
            doc.lines.insert(at, line);
        } else {
            if (!doc.lines.isEmpty()) {
                if (doc.lines.last().eol.isEmpty())
                    doc.lines.last().eol = doc.eol;
                if (!doc.lines.last().text.trimmed().isEmpty())
                {
                    Line blank;
                    blank.eol = doc.eol;
                    doc.lines.append(blank);
                }
            }
            Line header;
            header.text = u'[' + sec + u']';
            header.eol = doc.eol;
            header.kind = Line::Section;
            header.name = sec;
            doc.lines.append(header);
            doc.lines.append(line);
        }
    }
    return TextFile::write(m_path, serialise(doc), doc.encoding);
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
    return TextFile::write(m_path, serialise(doc), doc.encoding);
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
