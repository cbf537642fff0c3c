/*
 * Builds altered copies of installed fonts so that text copied out of a PDF gives back the
 * characters that were drawn. Where several characters share a glyph, each copy maps at most one
 * of them: the face's cmap is read and ranked, and a copy is written as a new font file and
 * registered with Qt. forPdf comes first and swaps in the first copy; splits and runs then take
 * the Face it hands out and divide text among the copies. One mutex guards the table of faces and
 * their family lists.
 */
#include "reportpdffont.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QtEndian>

#include <unordered_map>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Of the code points that share a glyph, the one ordinary text uses comes first (lower is earlier):
// ASCII, the unified ideographs, CJK punctuation and the full-width forms, then anything else, then
// Extension A, the compatibility ideographs and last the radicals, which borrow the ideographs' glyphs.
int preference(quint32 cp)
{
    // Where U+2F00 shares a glyph with U+4E00, 4 against 0 puts the ideograph first; a tie is
    // settled in analyze by the lower code point.
    if (cp < 0x80 || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF5E))
        return 0;
    if (cp >= 0x3400 && cp <= 0x4DBF)
        return 2;
    if ((cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x2F800 && cp <= 0x2FA1F))
        return 3;
    if (cp >= 0x2E80 && cp <= 0x2FDF)
        return 4;
    return 1;
}

// A read past the end gives 0 instead of failing, so a cut-off table looks like one with zero
// counts and offsets.
quint16 u16(const QByteArray &d, qsizetype at)
{
    return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0;
}

quint32 u32(const QByteArray &d, qsizetype at)
{
    return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0;
}

void put16(QByteArray &d, quint32 v)
{
    char b[2];
    qToBigEndian<quint16>(quint16(v), b);
    d.append(b, 2);
}

void put32(QByteArray &d, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    d.append(b, 4);
}

using CharMap = std::vector<std::pair<quint32, quint32>>; // code point, glyph; sorted by code point

// read from the font's Unicode cmap (format 12 when there is one, else format 4)
CharMap readCmap(const QByteArray &cmap, QByteArray *variations)
{
    CharMap map;
    qsizetype format12 = -1, format4 = -1;
    const int count = u16(cmap, 2);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 4 + i * 8;
        const int platform = u16(cmap, rec), encoding = u16(cmap, rec + 2);
        const qsizetype at = u32(cmap, rec + 4);
        const int format = u16(cmap, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // A later record of the same format replaces an earlier one. Format 14, the variation
        // sequences, is kept as raw bytes.
        if (format == 12 && unicode)
            format12 = at;
        else if (format == 4 && unicode)
            format4 = at;
        else if (format == 14 && platform == 0 && encoding == 5)
            *variations = cmap.mid(at, u32(cmap, at + 2));
    }
    if (format12 >= 0) {
        const quint32 groups = u32(cmap, format12 + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype at = format12 + 16 + qsizetype(g) * 12;
            // Clamping to the last Unicode code point bounds the loop for a damaged group. Group
            // 0x4E00 to 0x4E02 from glyph 100 gives glyphs 100, 101 and 102.
            const quint32 first = u32(cmap, at), last = qMin<quint32>(u32(cmap, at + 4), 0x10FFFF);
            const quint32 glyph = u32(cmap, at + 8);
            for (quint32 cp = first; cp <= last && cp >= first; ++cp)
                map.emplace_back(cp, glyph + (cp - first));
        }
    } else if (format4 >= 0) {
        const int segments = u16(cmap, format4 + 6) / 2;
        const qsizetype ends = format4 + 14, starts = ends + segments * 2 + 2;
        const qsizetype deltas = starts + segments * 2, ranges = deltas + segments * 2;
        for (int s = 0; s < segments; ++s) {
            const quint32 first = u16(cmap, starts + s * 2), last = u16(cmap, ends + s * 2);
            const quint16 delta = u16(cmap, deltas + s * 2), range = u16(cmap, ranges + s * 2);
            for (quint32 cp = first; cp <= last && cp != 0xFFFF; ++cp) {
                quint32 glyph = 0;
                if (range == 0) {
                    // Sums wrap at 16 bits: 0x41 with delta 0xFFE0 gives glyph 0x21.
                    glyph = (cp + delta) & 0xFFFF;
                } else {
                    // The range offset counts from the position of its own entry in the table;
                    // glyph 0 means missing and takes no delta.
                    glyph = u16(cmap, ranges + s * 2 + range + (cp - first) * 2);
                    if (glyph)
                        glyph = (glyph + delta) & 0xFFFF;
                }
                if (glyph)
                    map.emplace_back(cp, glyph);
            }
        }
    }
    // The binary search in analyze and the run joining in writeCmap need this order. If a code
    // point occurs twice, the lowest glyph number stays.
    std::sort(map.begin(), map.end());
    map.erase(std::unique(map.begin(), map.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
              map.end());
    return map;
}

// Writes the map as one format 12 table, joining code points and glyphs that rise together. 0x41
// to 5, 0x42 to 6 and 0x44 to 7 give two groups, so the table is 16 + 2 * 12 = 40 bytes long.
QByteArray writeCmap(const CharMap &map, const QByteArray &variations)
{
    QByteArray groups;
    quint32 count = 0;
    quint32 first = 0, last = 0, glyph = 0;
    bool open = false;
    for (const auto &[cp, g] : map) {
        if (open && cp == last + 1 && g == glyph + (cp - first)) {
            last = cp;
            continue;
        }
        if (open) {
            put32(groups, first), put32(groups, last), put32(groups, glyph);
            ++count;
        }
        first = last = cp;
        glyph = g;
        open = true;
    }
    if (open) {
        put32(groups, first), put32(groups, last), put32(groups, glyph);
        ++count;
    }
    const int records = variations.isEmpty() ? 2 : 3;
    const quint32 table12 = 4 + records * 8;
    const quint32 length12 = 16 + count * 12;
    QByteArray out;
    put16(out, 0), put16(out, records);
    // Both records for the full map lead to the same table. Records have to stand in order of
    // platform and encoding, so the one for variations goes between them.
    put16(out, 0), put16(out, 4), put32(out, table12);
    if (!variations.isEmpty())
        put16(out, 0), put16(out, 5), put32(out, table12 + length12);
    put16(out, 3), put16(out, 10), put32(out, table12);
    put16(out, 12), put16(out, 0), put32(out, length12), put32(out, 0), put32(out, count);
    out.append(groups);
    out.append(variations);
    return out;
}

// The original name table with the family names replaced, so the copy cannot be mistaken for the
// installed face; copyright and licence records stay.
QByteArray writeName(const QByteArray &name, const QString &family, const QString &style)
{
    struct Record
    {
        quint16 platform, encoding, language, id;
        QByteArray text;
    };
    QList<Record> records;
    const int count = u16(name, 2);
    const qsizetype strings = u16(name, 4);
    // Matched by id alone, so these names go in every platform and language; a localized family
    // name left behind would still be that of the installed face.
    static const QSet<quint16> replaced = {1, 2, 3, 4, 16, 17, 18, 21, 22, 25};
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + i * 12;
        Record r{u16(name, at), u16(name, at + 2), u16(name, at + 4), u16(name, at + 6), {}};
        if (replaced.contains(r.id))
            continue;
        r.text = name.mid(strings + u16(name, at + 10), u16(name, at + 8));
        records.append(r);
    }
    auto utf16 = [](const QString &s) {
        QByteArray b;
        for (QChar c : s)
            put16(b, c.unicode());
        return b;
    };
    records.append({3, 1, 0x409, 1, utf16(family)});
    records.append({3, 1, 0x409, 2, utf16(style)});
    records.append({3, 1, 0x409, 4, utf16(family + QLatin1Char(' ') + style)});
    std::stable_sort(records.begin(), records.end(), [](const Record &a, const Record &b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray head, text;
    // Strings start after the 6 byte header and 12 bytes per record; each record's offset counts
    // from there, hence text.size() before its string is added.
    put16(head, 0), put16(head, records.size()), put16(head, 6 + records.size() * 12);
    for (const Record &r : records) {
        put16(head, r.platform), put16(head, r.encoding), put16(head, r.language), put16(head, r.id);
        put16(head, r.text.size()), put16(head, text.size());
        text.append(r.text);
    }
    return head + text;
}

// Adds the table up as big-endian 32-bit words, with overflow wrapping, and fills the last word
// with zeros as buildCopy pads it. Bytes 00 00 00 01 02 give 1 + 0x02000000.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    const qsizetype whole = table.size() / 4;
    const char *data = table.constData();
    for (qsizetype i = 0; i < whole; ++i)
        sum += qFromBigEndian<quint32>(data + i * 4);
    char tail[4] = {0, 0, 0, 0};
    for (qsizetype k = whole * 4; k < table.size(); ++k)
        tail[k - whole * 4] = data[k];
    return sum + qFromBigEndian<quint32>(tail);
}

// What a face's cmap says about the code points that share glyphs.
struct Analysis
{
    CharMap map; // the face's own, by code point
    QByteArray variations;
    QHash<quint32, int> rank; // a code point that shares its glyph, after the first: which copy maps it
    int copies = 0;           // copies the face needs (0: none)
    quint32 blank = 0;        // an unmapped glyph without outline, for the tab (0: none found)
};

// Groups code points by glyph and ranks each group, the preferred one staying in copy 0. If the
// space and U+00A0 share a glyph, U+00A0 gets rank 1 and the face needs 2 copies; the largest
// group sets the number. With no sharing and no blank glyph taken for the tab, copies stays 0.
Analysis analyze(const QRawFont &raw)
{
    Analysis a;
    a.map = readCmap(raw.fontTable("cmap"), &a.variations);
    std::unordered_map<quint32, std::vector<quint32>> byGlyph;
    for (const auto &[cp, glyph] : a.map)
        byGlyph[glyph].push_back(cp);
    for (auto &[glyph, cps] : byGlyph) {
        if (cps.size() < 2)
            continue;
        std::sort(cps.begin(), cps.end(), [](quint32 x, quint32 y) {
            return std::make_pair(preference(x), x) < std::make_pair(preference(y), y);
        });
        for (size_t r = 1; r < cps.size(); ++r)
            a.rank.insert(cps.at(r), int(r));
        a.copies = qMax(a.copies, int(cps.size()));
    }
    const auto mapped = [&a](quint32 cp) {
        const auto it = std::lower_bound(a.map.cbegin(), a.map.cend(), std::make_pair(cp, quint32(0)));
        return it != a.map.cend() && it->first == cp;
    };
    // Qt draws a tab the face lacks with the space's glyph, and the lowest code point of a glyph is
    // what it is copied as: every space would come out as a tab. The tab gets a blank glyph of its own.
    if (!mapped(0x09) && mapped(0x20)) {
        std::vector<bool> used;
        for (const auto &[cp, glyph] : a.map) {
            if (glyph >= used.size())
                used.resize(glyph + 1);
            used[glyph] = true;
        }
        const int glyphs = u16(raw.fontTable("maxp"), 4);
        for (int g = 1; g < glyphs && !a.blank; ++g) {
            if ((size_t(g) >= used.size() || !used[g]) && raw.pathForGlyph(quint32(g)).isEmpty())
                a.blank = quint32(g);
        }
        if (a.blank)
            a.copies = qMax(a.copies, 1);
    }
    return a;
}

// The cmap of copy `rank`: of every glyph the code point that copy stands for.
CharMap cmapOf(const Analysis &a, int rank)
{
    CharMap out;
    for (const auto &[cp, glyph] : a.map) {
        // Code points absent from rank count as 0, so the first copy maps them and further copies
        // hold just the leftovers of shared glyphs.
        if (a.rank.value(cp, 0) == rank)
            out.emplace_back(cp, glyph);
    }
    if (rank == 0 && a.blank)
        out.insert(out.begin(), {0x09, a.blank});
    return out;
}

QRawFont rawFace(const QFont &font)
{
    QFont single = font;
    single.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return QRawFont::fromFont(single);
}

QByteArray buildCopy(const QRawFont &raw, const Analysis &a, int rank, const QString &family)
{
    // Every table the face may carry, except the signature the copy would no longer match.
    static const char *const tags[] = {"BASE", "CBDT", "CBLC", "CFF ", "CFF2", "COLR", "CPAL", "EBDT", "EBLC", "EBSC",
                                       "GDEF", "GPOS", "GSUB", "HVAR", "JSTF", "LTSH", "MATH", "MVAR", "OS/2", "STAT",
                                       "VDMX", "VORG", "VVAR", "avar", "cmap", "cvar", "cvt ", "fpgm", "fvar", "gasp",
                                       "glyf", "gvar", "hdmx", "head", "hhea", "hmtx", "kern", "loca", "maxp", "meta",
                                       "name", "post", "prep", "sbix", "vhea", "vmtx"};
    QList<std::pair<QByteArray, QByteArray>> tables;
    // The tags stand in byte order, capitals before small letters, as the table directory has to
    // be sorted; a new tag must go in its place. Tables the face lacks come back empty and are
    // skipped.
    for (const char *tag : tags) {
        QByteArray data;
        if (qstrcmp(tag, "cmap") == 0)
            data = writeCmap(cmapOf(a, rank), rank == 0 ? a.variations : QByteArray());
        else if (qstrcmp(tag, "name") == 0)
            data = writeName(raw.fontTable("name"), family, raw.styleName());
        else
            data = raw.fontTable(tag);
        if (!data.isEmpty())
            tables.append({QByteArray(tag), data});
    }
    const bool cff =
        std::any_of(tables.cbegin(), tables.cend(), [](const auto &t) { return t.first.startsWith("CFF"); });
    QByteArray out;
    qsizetype total = 12 + tables.size() * 16;
    for (const auto &t : tables)
        total += (t.second.size() + 3) & ~3;
    out.reserve(total);
    const int n = int(tables.size());
    // The directory's search fields come from the largest power of two within n: 10 tables give 8
    // and 3, so 128, 3 and 32 are written.
    int power = 1, log2 = 0;
    while (power * 2 <= n)
        power *= 2, ++log2;
    put32(out, cff ? 0x4F54544F : 0x00010000);
    put16(out, n), put16(out, power * 16), put16(out, log2), put16(out, n * 16 - power * 16);
    // Data starts after the directory, at 172 for 10 tables. The rounding to 4 bytes must match
    // the padding in the last loop, or the offsets would miss their tables.
    quint32 offset = 12 + n * 16;
    for (const auto &[tag, data] : tables) {
        out.append(tag);
        put32(out, checksum(data)), put32(out, offset), put32(out, quint32(data.size()));
        offset += (data.size() + 3) & ~3;
    }
    for (const auto &[tag, data] : tables) {
        out.append(data);
        out.append((4 - data.size() % 4) % 4, '\0');
    }
    return out;
}

// Returns the family name Qt registered, which callers must use to select the copy, or an empty
// string when Qt rejects the data.
QString registerCopy(const QRawFont &raw, const Analysis &a, int rank)
{
    const QString family =
        raw.familyName() + (rank == 0 ? QStringLiteral(" PDF") : QStringLiteral(" PDF %1").arg(rank));
    const QByteArray data = buildCopy(raw, a, rank, family);
    const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    const QStringList registered = QFontDatabase::applicationFontFamilies(id);
    return registered.isEmpty() ? QString() : registered.first();
}

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

// forPdf makes these and nothing here deletes them, so pointers kept in a painter's cache stay
// usable. rank does not change after that and is read without the lock; the entries of families
// do, and need it.
struct ReportPdfFont::Face
{
    QFont font;                   // the installed face, to make further copies from
    QHash<quint32, int> rank;     // characters the first copy leaves to a further one
    mutable QStringList families; // the family of each copy (empty: not made yet)
};

QByteArray ReportPdfFont::copyOfFace(const QFont &font, int rank, const QString &family)
{
    const QRawFont raw = rawFace(font);
    if (!raw.isValid())
        return {};
    const Analysis a = analyze(raw);
    if (rank >= a.copies)
        return {};
    return buildCopy(raw, a, rank, family);
}

// Returns the font with its family switched to the first copy, keeping size and other settings, or
// unchanged if no copy is needed or can be made.
QFont ReportPdfFont::forPdf(const QFont &font, const Face **face)
{
    static QHash<QString, Face *> faces; // installed face -> its copies (null: the face needs none)
    if (face)
        *face = nullptr;
    const QRawFont raw = rawFace(font);
    if (!raw.isValid())
        return font;
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
    QMutexLocker lock(&registryMutex());
    auto it = faces.find(key);
    if (it == faces.end()) {
        // A null entry is stored too, so a face that needs no copy is not analyzed again.
        Face *made = nullptr;
        const Analysis a = analyze(raw);
        if (a.copies > 0) {
            const QString family = registerCopy(raw, a, 0);
            if (!family.isEmpty()) {
                made = new Face{font, a.rank, {family}};
                // One slot per rank, so that runs can index by rank and fill a slot on first use.
                while (made->families.size() < a.copies)
                    made->families.append(QString());
            }
        }
        it = faces.insert(key, made);
    }
    if (!it.value())
        return font;
    // A copy made just for the tab has no further ranks, so its text needs no splitting and no
    // face is handed out.
    if (face && !it.value()->rank.isEmpty())
        *face = it.value();
    QFont copy = font;
    copy.setFamilies({it.value()->families.first()});
    return copy;
}

// Splits text into stretches drawn with the same copy. With U+00A0 at rank 1, a, U+00A0, b gives
// three runs, the middle one in copy 1. pdfFont has to come from forPdf, as rank 0 uses it
// unchanged.
QList<ReportPdfFont::Run> ReportPdfFont::runs(const Face *face, const QFont &pdfFont, const QString &text)
{
    QList<Run> out;
    int lastRank = -1;
    auto add = [&](int start, int length, int rank) {
        if (rank == lastRank) {
            out.last().length += length;
            return;
        }
        lastRank = rank;
        QFont f = pdfFont;
        if (rank > 0) {
            QMutexLocker lock(&registryMutex());
            QString &family = face->families[rank];
            if (family.isEmpty()) {
                const QRawFont raw = rawFace(face->font);
                if (raw.isValid())
                    family = registerCopy(raw, analyze(raw), rank);
                if (family.isEmpty())
                    family = face->families.first(); // the first copy draws it all the same, only copies it wrong
            }
            f.setFamilies({family});
        }
        out.append({start, length, f});
    };
    for (int i = 0; i < text.size();) {
        char32_t cp = text.at(i).unicode();
        int length = 1;
        // A surrogate pair is one code point and moves as a whole, so no run cuts it in two.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const int rank = !face || cp < 0x80 ? 0 : face->rank.value(cp, 0);
        add(i, length, face && rank < face->families.size() ? rank : 0);
        i += length;
    }
    if (out.isEmpty())
        out.append({0, int(text.size()), pdfFont});
    return out;
}

// Cheap test before runs, without a lock or new fonts. It skips ASCII as runs does, so both agree
// on what stays in the first copy.
bool ReportPdfFont::splits(const Face *face, QStringView text)
{
    if (!face)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            continue;
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(c, text.at(++i).unicode());
        if (face->rank.contains(cp))
            return true;
    }
    return false;
}
