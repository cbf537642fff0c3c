/*
 * Writes a prepared report into a workbook with one sheet, through libxlsxwriter. writeLayout()
 * rebuilds the printed pages on a grid made from the edges of the texts; writeData() makes a table
 * with a caption line and a row per data record. Both fetch cell formats from Formats and write
 * values with writeCell(), which collects number texts that need replacing. Once the workbook is
 * closed, rewriteSheet() unpacks the file, corrects the sheet's XML and packs it again. That order
 * is fixed: the library creates the finished file on closing.
 */
#include "reportxlsxexporter.h"

#include "reportband.h"
#include "reportdocument.h"
#include "reportformat.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <QRegularExpression>
#include <QSaveFile>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// libxlsxwriter prints numbers with "%.16G" in the C library's locale, so 746.07 arrives in the
// sheet as 746.0700000000001 (and as 746,07 under a locale with a decimal comma), and it knows no
// custom paper. The sheet is therefore rewritten after the workbook is closed: numbers as the
// shortest decimal of their double, custom paper sizes in <pageSetup>. Numbers seen while writing,
// by the text libxlsxwriter gives them:
using NumberTexts = QHash<QByteArray, QByteArray>;

// Has to give byte for byte what the library prints, because the text serves as the search key in
// rewriteSheet(). It follows the same C locale, so a decimal comma appears in both.
QByteArray printedByWriter(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.16G", value);
    return QByteArray(text);
}

// A zip archive as libxlsxwriter writes it (no zip64, stored or deflated entries), read and written
// with zlib alone: the system's minizip is loaded by libxlsxwriter, but its headers are not part of
// the set-up.
struct ZipEntry
{
    QByteArray name;
    // Unpacked content; compression happens in readZip() and writeZip().
    QByteArray data;
};

// Lowest byte first: 50 4B 05 06 reads as 0x06054b50. A position outside the data gives 0, which
// equals none of the zip signatures, so readZip() treats a cut-off archive as unreadable instead
// of reading past its end.
quint32 le32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *u = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

// Same bounds rule as le32(): 2C 01 reads as 300, and a position outside the data as 0.
quint16 le16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto *u = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(u[0] | u[1] << 8);
}

// Appends the lowest byte first, the order le32() reads.
void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// Unpacks one entry in a single call. size must be the exact unpacked length from the archive's
// directory, since it fixes the output buffer and a different result counts as failure.
bool inflateRaw(const QByteArray &in, qsizetype size, QByteArray *out)
{
    out->resize(size);
    z_stream s{};
    // Negative window bits select bare deflate data without a zlib header, the form a zip entry
    // holds.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out->data());
    s.avail_out = uInt(out->size());
    const int result = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    // total_out can still be read after inflateEnd(), which frees just the internal state.
    return result == Z_STREAM_END && s.total_out == uLong(size);
}

// Compresses in one call. deflateBound() gives the largest size the result can have and has to be
// asked after deflateInit2(), because it depends on those settings. The buffer is cut to the real
// length afterwards.
QByteArray deflateRaw(const QByteArray &in)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(in.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// Finds the end record, follows it to the central directory and unpacks the entries listed there.
// Returns false on a wrong signature, data beyond the end or an unsupported method; entries may
// then hold a part of the archive.
bool readZip(const QByteArray &zip, QList<ZipEntry> *entries)
{
    // The end record takes 22 bytes without a comment, so the search starts there and moves
    // towards the front in case a comment follows it.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && le32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return false;
    const int count = le16(zip, end + 10);
    qsizetype at = le32(zip, end + 16);
    for (int i = 0; i < count; ++i) {
        if (le32(zip, at) != 0x02014b50)
            return false;
        const quint16 method = le16(zip, at + 10);
        // Sizes come from the directory and not from the entry's local header, which may leave
        // them to a descriptor behind the data.
        const quint32 packed = le32(zip, at + 20);
        const quint32 size = le32(zip, at + 24);
        const quint16 nameLength = le16(zip, at + 28);
        const qsizetype local = le32(zip, at + 42);
        ZipEntry e;
        e.name = zip.mid(at + 46, nameLength);
        // A directory record has 46 fixed bytes followed by name, extra field and comment. The
        // lengths are still read at the old position, as the sum is formed before at changes.
        at += 46 + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
        if (le32(zip, local) != 0x04034b50)
            return false;
        // The local header has 30 fixed bytes and its own name and extra lengths. The extra field
        // may differ from the directory's, so both lengths are read again here.
        const qsizetype data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        if (data + packed > zip.size())
            return false;
        const QByteArray raw = zip.mid(data, packed);
        // Method 0 is stored and taken as it is, 8 is deflated, and others are refused.
        if (method == 0)
            e.data = raw;
        else if (method != 8 || !inflateRaw(raw, size, &e.data))
            return false;
        entries->append(e);
    }
    return true;
}

// Builds the archive in two buffers: entries with their local headers go to out, the directory
// records grow alongside and are appended once the offsets are known. Sizes and offsets have 32
// bits and the entry count 16, so this suits archives that need no zip64.
QByteArray writeZip(const QList<ZipEntry> &entries)
{
    QByteArray out, directory;
    for (const ZipEntry &e : entries) {
        const QByteArray packed = deflateRaw(e.data);
        // The checksum covers the unpacked content, not the compressed bytes.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size())));
        // Taken before the local header is appended, so that it points at the header's first byte.
        const quint32 offset = quint32(out.size());
        // Both headers hold the same fields in the same order, and the directory's form adds some.
        // Order and widths are the format itself: the fixed part must come to 30 bytes locally and
        // 46 in the directory, the numbers readZip() counts with.
        auto header = [&](QByteArray &b, bool central) {
            put32(b, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(b, 20); // made by
            put16(b, 20);     // needed to extract
            put16(b, 0);      // flags
            put16(b, 8);      // deflated
            put16(b, 0);      // time
            put16(b, 0x21);   // date: 1980-01-01
            put32(b, crc);
            put32(b, quint32(packed.size()));
            put32(b, quint32(e.data.size()));
            put16(b, quint16(e.name.size()));
            put16(b, 0); // extra
            if (central) {
                put16(b, 0); // comment
                put16(b, 0); // disk
                put16(b, 0); // internal attributes
                put32(b, 0); // external attributes
                put32(b, offset);
            }
            b.append(e.name);
        };
        header(out, false);
        out.append(packed);
        header(directory, true);
    }
    const quint32 start = quint32(out.size());
    out.append(directory);
    // The end record: two disk numbers, the entry count for this disk and in total, the
    // directory's size and start, and an empty comment, 22 bytes in all.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// The page size as <pageSetup> attributes when Excel has no code for it.
QByteArray customPaper(const ReportDocument &doc);

// Patches the closed workbook in place. With neither numbers nor paper to correct, the file stays
// as the library wrote it. *error is set when reading, unpacking or writing fails.
bool rewriteSheet(const QString &fileName, const NumberTexts &numbers, const QByteArray &paper, QString *error)
{
    if (numbers.isEmpty() && paper.isEmpty())
        return true;
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QList<ZipEntry> entries;
    if (!readZip(in.readAll(), &entries)) {
        *error = QStringLiteral("无法读回刚写出的工作簿");
        return false;
    }
    // Closed before QSaveFile replaces the same file further down.
    in.close();
    for (ZipEntry &e : entries) {
        // The prefix matches the sheets themselves, but not their relation files in the _rels
        // folder next to them. Other entries go back with unchanged content.
        if (!e.name.startsWith("xl/worksheets/sheet"))
            continue;
        QByteArray xml;
        xml.reserve(e.data.size());
        qsizetype at = 0;
        // Copies the XML piece by piece and swaps the text between <v> and </v> when it is a key
        // in numbers: 746.0700000000001 becomes 746.07. A value without a key, such as the index
        // of a shared string, stays as it is. The search resumes at the closing tag, and what
        // follows the last value is appended after the loop.
        while (true) {
            const qsizetype open = e.data.indexOf("<v>", at);
            if (open < 0)
                break;
            const qsizetype close = e.data.indexOf("</v>", open);
            if (close < 0)
                break;
            xml.append(e.data.constData() + at, open + 3 - at);
            const QByteArray value = e.data.mid(open + 3, close - open - 3);
            xml.append(numbers.value(value, value));
            at = close;
        }
        xml.append(e.data.mid(at));
        // Puts the size attributes right behind the tag name, in front of those the library wrote.
        if (!paper.isEmpty())
            xml.replace(QByteArray("<pageSetup "), QByteArray("<pageSetup " + paper + ' '));
        e.data = xml;
    }
    QSaveFile out(fileName);
    const QByteArray bytes = writeZip(entries);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

constexpr double snap = 1.0; // mm: edges closer than this share a grid line

// Sorts the edges and keeps one if it lies at least snap beyond the last kept one: 10, 10.8 and
// 11.2 become 10 and 11.2. Comparing with the kept edge, not the neighbour, stops a chain of close
// edges from collapsing into a single line.
QList<double> mergeEdges(QList<double> edges)
{
    std::sort(edges.begin(), edges.end());
    QList<double> out;
    for (double e : std::as_const(edges)) {
        if (out.isEmpty() || e - out.last() >= snap)
            out.append(e);
    }
    return out;
}

int edgeIndex(const QList<double> &edges, double v)
{
    int best = 0;
    double bestDist = 1e9;
    for (int i = 0; i < edges.size(); ++i) {
        const double d = qAbs(edges.at(i) - v);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// A date or a date and time the spreadsheet keeps as a date (one before its epoch, 1900, stays text).
bool isDateCell(const ReportPrimitive &p)
{
    if (p.numeric || !ReportFormat::isDate(p.value))
        return false;
    const QDate d = p.value.typeId() == QMetaType::QDate ? p.value.toDate() : p.value.toDateTime().date();
    return d.year() >= 1900 && d.year() <= 9999;
}

// The cell's Excel format: the template's, or the form the page shows without one.
QString dateFormat(const ReportPrimitive &p)
{
    // A date and time at exactly midnight counts as a plain date, so its format shows no time.
    const bool withTime = p.value.typeId() == QMetaType::QDateTime && p.value.toDateTime().time() != QTime(0, 0);
    return ReportFormat::excelDateFormat(p.format, withTime);
}

// Hands out cell formats and reuses those already made, so a long report does not create one per
// cell. The formats belong to the workbook, which frees them on closing.
class Formats
{
public:
    explicit Formats(lxw_workbook *wb) : m_wb(wb) {}

    lxw_format *get(const ReportDocument &doc, const ReportPrimitive &p, bool withFrame)
    {
        const ReportFontSpec f = p.font >= 0 ? doc.fonts.at(p.font) : ReportFontSpec();
        // Font, colours, alignment, frame sides and number format form the cache key. 0 stands for
        // no background and cannot collide with black, because QColor::rgb() sets the alpha byte
        // to opaque.
        const QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9|%10")
                                .arg(f.family)
                                .arg(f.size)
                                .arg(f.bold)
                                .arg(f.italic)
                                .arg(f.underline)
                                .arg(p.color.rgb())
                                .arg(int(p.alignment))
                                .arg(withFrame ? p.frame.sides : 0)
                                .arg(p.numeric       ? p.format
                                     : isDateCell(p) ? QStringLiteral("date:") + dateFormat(p)
                                                     : QString())
                                .arg(p.background.isValid() ? p.background.rgb() : 0);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return it.value();
        lxw_format *fmt = workbook_add_format(m_wb);
        m_strings.append(f.family.toUtf8());
        format_set_font_name(fmt, m_strings.last().constData());
        format_set_font_size(fmt, f.size);
        if (f.bold)
            format_set_bold(fmt);
        if (f.italic)
            format_set_italic(fmt);
        if (f.underline)
            format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
        // Removes the alpha byte, as the library takes 0xRRGGBB: 0xFF336699 becomes 0x336699.
        format_set_font_color(fmt, p.color.rgb() & 0xFFFFFF);
        if (p.background.isValid()) {
            format_set_pattern(fmt, LXW_PATTERN_SOLID);
            format_set_bg_color(fmt, p.background.rgb() & 0xFFFFFF);
        }
        // Justified text has no branch of its own and ends up left-aligned. The second call does
        // not undo the first, since horizontal and vertical alignment are kept apart by the
        // library.
        format_set_align(fmt, p.alignment & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                              : p.alignment & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                               : LXW_ALIGN_LEFT);
        format_set_align(fmt, p.alignment & Qt::AlignTop      ? LXW_ALIGN_VERTICAL_TOP
                              : p.alignment & Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                              : LXW_ALIGN_VERTICAL_CENTER);
        if (p.lines.size() > 1)
            format_set_text_wrap(fmt);
        // Sides are drawn as thin lines, whatever the width and colour of the report's frame.
        if (withFrame && p.frame.sides) {
            if (p.frame.has(ReportFrameSide::Left))
                format_set_left(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Top))
                format_set_top(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Right))
                format_set_right(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Bottom))
                format_set_bottom(fmt, LXW_BORDER_THIN);
        }
        // Text cells get no number format. The choice between number and date follows the same
        // tests as the key above.
        const QString excel = p.numeric       ? ReportFormat::excelFormat(p.format)
                              : isDateCell(p) ? dateFormat(p)
                                              : QString();
        if (!excel.isEmpty()) {
            m_strings.append(excel.toUtf8());
            format_set_num_format(fmt, m_strings.last().constData());
        }
        m_cache.insert(key, fmt);
        return fmt;
    }

private:
    lxw_workbook *m_wb;
    QHash<QString, lxw_format *> m_cache;
    QList<QByteArray> m_strings; // libxlsxwriter keeps the pointers until the workbook is closed
};

// Writes a value as a number, a date or text, in that order of preference. A numeric value that is
// invalid or not finite cannot be a number cell, and isDateCell() refuses numeric items, so it
// appears as the text the page shows.
void writeCell(lxw_worksheet *ws, int row, int col, const ReportDocument &doc, const ReportPrimitive &p,
               lxw_format *fmt, NumberTexts &numbers)
{
    const double value = p.numeric && p.value.isValid() ? p.value.toDouble() : 0;
    if (p.numeric && p.value.isValid() && std::isfinite(value)) {
        const QByteArray printed = printedByWriter(value);
        // Negative zero is turned into plain zero first, so the sheet does not show a sign for it.
        const QByteArray exact = ReportFormat::decimalText(value == 0 ? 0.0 : value).toLatin1();
        // Numbers the library already prints in their shortest form are not recorded. If no other
        // kind turns up, the table stays empty and rewriteSheet() has no numbers to correct.
        if (printed != exact) {
            // two doubles that print alike but differ in their shortest form keep what was printed
            const auto it = numbers.constFind(printed);
            if (it == numbers.constEnd())
                numbers.insert(printed, exact);
            else if (it.value() != exact)
                numbers.insert(printed, printed);
        }
        worksheet_write_number(ws, row, col, value, fmt);
    } else if (isDateCell(p)) {
        // A plain date becomes the start of that day, and milliseconds become a fraction of the
        // seconds: 30 s and 250 ms give 30.25.
        const QDateTime dt =
            p.value.typeId() == QMetaType::QDate ? p.value.toDate().startOfDay() : p.value.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        lxw_datetime when{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        worksheet_write_datetime(ws, row, col, &when, fmt);
    } else {
        const QByteArray text = doc.displayText(p).toUtf8();
        worksheet_write_string(ws, row, col, text.constData(), fmt);
    }
}

// Excel measures columns in characters of the default font, taken as 7 pixels each plus 5 pixels
// of padding at 96 dpi. 25.4 mm is 96 pixels, so the width is (96 - 5) / 7 = 13. The lower limit
// of 0.5 keeps very narrow columns from reaching zero or less.
double columnWidth(double mm)
{
    const double px = mm * 96.0 / 25.4;
    return qMax(0.5, (px - 5.0) / 7.0);
}

// Turns the edges of the text items into grid lines and puts each text into the cells between its
// own edges. Columns are shared by the whole sheet, because a sheet has one set of widths, while
// rows are worked out page by page and stacked below each other. Other kinds of items are ignored.
bool writeLayout(const ReportDocument &doc, lxw_workbook *wb, lxw_worksheet *ws, NumberTexts &numbers)
{
    Formats formats(wb);
    QList<double> xs;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.kind == ReportPrimitive::Kind::Text) {
                xs.append(p.rect.left());
                xs.append(p.rect.right());
            }
        }
    }
    const QList<double> cols = mergeEdges(xs);
    for (int c = 0; c + 1 < cols.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(cols.at(c + 1) - cols.at(c)), nullptr);

    // Sheet row where the current page begins; the row indices below count from the page's top.
    int rowBase = 0;
    QList<lxw_row_t> breaks;
    for (const auto &page : doc.pages) {
        QList<double> ys;
        for (const auto &p : page.items) {
            if (p.kind == ReportPrimitive::Kind::Text) {
                ys.append(p.rect.top());
                ys.append(p.rect.bottom());
            }
        }
        const QList<double> rows = mergeEdges(ys);
        // Row heights are in points: 6.35 mm is 6.35 * 72 / 25.4 = 18.
        for (int r = 0; r + 1 < rows.size(); ++r)
            worksheet_set_row(ws, lxw_row_t(rowBase + r), (rows.at(r + 1) - rows.at(r)) * 72.0 / 25.4, nullptr);
        QSet<qint64> used;
        for (const auto &p : page.items) {
            if (p.kind != ReportPrimitive::Kind::Text || rows.size() < 2 || cols.size() < 2)
                continue;
            const int r0 = edgeIndex(rows, p.rect.top());
            const int r1 = qMax(r0, edgeIndex(rows, p.rect.bottom()) - 1);
            const int c0 = edgeIndex(cols, p.rect.left());
            const int c1 = qMax(c0, edgeIndex(cols, p.rect.right()) - 1);
            // cells already taken by an earlier object keep it; overlapping merges break workbooks
            bool free = true;
            for (int r = r0; r <= r1 && free; ++r) {
                // Row and column are packed into one key. The lower 20 bits hold the column, more
                // than enough for Excel's 16384.
                for (int c = c0; c <= c1 && free; ++c)
                    free = !used.contains((qint64(r) << 20) | c);
            }
            if (!free) {
                // A text whose first cell is taken is left out. If just some other cell of its
                // area is taken, the text goes into the first cell without a merge.
                if (used.contains((qint64(r0) << 20) | c0))
                    continue;
                lxw_format *fmt = formats.get(doc, p, true);
                writeCell(ws, rowBase + r0, c0, doc, p, fmt, numbers);
                used.insert((qint64(r0) << 20) | c0);
                continue;
            }
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c)
                    used.insert((qint64(r) << 20) | c);
            }
            lxw_format *fmt = formats.get(doc, p, true);
            // The merge writes an empty text into the first cell, so the real value has to be
            // written after it. A single cell is not merged, as the library refuses such a range.
            if (r1 > r0 || c1 > c0)
                worksheet_merge_range(ws, lxw_row_t(rowBase + r0), lxw_col_t(c0), lxw_row_t(rowBase + r1),
                                      lxw_col_t(c1), "", fmt);
            writeCell(ws, rowBase + r0, c0, doc, p, fmt, numbers);
        }
        // A page without text still takes one row, so its page break stays distinct from the one
        // before.
        rowBase += qMax(1, int(rows.size()) - 1);
        breaks.append(lxw_row_t(rowBase));
    }
    // The end of the last page needs no break, and the library expects a list ending in 0. Three
    // pages of 40 rows collect 40, 80, 120 and pass 40, 80, 0.
    if (breaks.size() > 1) {
        breaks.removeLast();
        breaks.append(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    return true;
}

// Makes a table of the band with the most records. The first page showing that band decides the
// columns, captions go into row 0, and the band's texts are then gathered from the whole document.
// Returns false with *error set when no master or detail band has printed rows.
bool writeData(const ReportDocument &doc, lxw_workbook *wb, lxw_worksheet *ws, NumberTexts &numbers, QString *error)
{
    // the detail band: the data band with the most printed rows
    QMap<int, QSet<int>> rowsPerBand;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.band >= 0 && p.band < doc.bands.size()) {
                const int kind = doc.bands.at(p.band).kind;
                // Sets count a row once, however many items it has. Headers, footers and other
                // kinds of band do not compete.
                if (kind == int(ReportBand::Kind::MasterData) || kind == int(ReportBand::Kind::DetailData))
                    rowsPerBand[p.band].insert(p.row);
            }
        }
    }
    int band = -1;
    for (auto it = rowsPerBand.cbegin(); it != rowsPerBand.cend(); ++it) {
        // Just a larger count replaces the choice, so of two equal bands the one with the lower
        // index wins.
        if (band < 0 || it.value().size() > rowsPerBand.value(band).size())
            band = it.key();
    }
    if (band < 0) {
        *error = QStringLiteral("报表没有数据行可以导出");
        return false;
    }
    struct Column
    {
        QString object;
        double left, right;
    };
    QList<Column> columns;
    // Both stay unset when the band shows no text. columns is then empty too, so the caption loop,
    // which uses them, does not run.
    const ReportPrimitive *firstRowItem = nullptr;
    int firstPage = -1;
    for (int pg = 0; pg < doc.pages.size() && columns.isEmpty(); ++pg) {
        for (const auto &p : doc.pages.at(pg).items) {
            if (p.band != band || p.kind != ReportPrimitive::Kind::Text)
                continue;
            if (!firstRowItem) {
                firstRowItem = &p;
                firstPage = pg;
            }
            // Columns come from the first record alone, and from texts that begin no lower than
            // the bottom of its first text. Texts on a further line of the same record get no
            // column.
            if (p.row != firstRowItem->row || p.rect.top() > firstRowItem->rect.bottom())
                continue;
            columns.append({p.objectName, p.rect.left(), p.rect.right()});
        }
    }
    // Items may be listed in any order, so the columns are put in the order they have on paper.
    std::sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) { return a.left < b.left; });
    Formats formats(wb);
    lxw_format *header = workbook_add_format(wb);
    format_set_bold(header);
    // captions: the nearest text above the first record that covers the column
    for (int c = 0; c < columns.size(); ++c) {
        // without a caption above it, a column is named after the field it shows
        QString caption = doc.bands.at(band).fieldCaptions.value(columns.at(c).object, columns.at(c).object);
        double best = -1;
        for (const auto &p : doc.pages.at(firstPage).items) {
            // The text must end above the first record, with half a millimetre of tolerance for
            // frames that touch or overlap slightly.
            if (p.kind != ReportPrimitive::Kind::Text || p.band == band ||
                p.rect.bottom() > firstRowItem->rect.top() + 0.5)
                continue;
            // Negative when the two do not meet. The caption has to cover at least half of the
            // column: for a column from 20 to 60, a text from 30 to 60 overlaps by 30 and counts,
            // one from 50 to 60 does not.
            const double overlap = qMin(p.rect.right(), columns.at(c).right) - qMax(p.rect.left(), columns.at(c).left);
            if (overlap < 0.5 * (columns.at(c).right - columns.at(c).left))
                continue;
            // a caption stands over its own column: a text across several (a group header's line)
            // is none of theirs
            bool spans = false;
            for (int o = 0; o < columns.size() && !spans; ++o) {
                const double other =
                    qMin(p.rect.right(), columns.at(o).right) - qMax(p.rect.left(), columns.at(o).left);
                spans = o != c && other > 0.5 * (columns.at(o).right - columns.at(o).left);
            }
            if (spans)
                continue;
            // The text with the lowest bottom edge is nearest to the data. With two at the same
            // height, the one listed first stays.
            if (p.rect.bottom() > best) {
                best = p.rect.bottom();
                caption = doc.displayText(p);
            }
        }
        const QByteArray text = caption.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), text.constData(), header);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(columns.at(c).right - columns.at(c).left),
                             nullptr);
    }
    // Row 0 holds the captions; the counter is raised before the first record is written, which
    // puts it into row 1.
    int row = 0;
    int lastRow = -1;
    QHash<QString, int> columnOf;
    for (int c = 0; c < columns.size(); ++c)
        columnOf.insert(columns.at(c).object, c);
    QSet<QString> seen;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.band != band || p.kind != ReportPrimitive::Kind::Text)
                continue;
            // A new sheet row begins when the record number changes. It also begins when an object
            // turns up a second time, which separates two records that follow each other with the
            // same number, as happens when counting starts again.
            if (p.row != lastRow || seen.contains(p.objectName)) {
                ++row;
                lastRow = p.row;
                seen.clear();
            }
            seen.insert(p.objectName);
            const int c = columnOf.value(p.objectName, -1);
            if (c < 0)
                continue;
            // Worked on as a copy because the document is constant. Frames are dropped, so the
            // table has no borders from the page.
            ReportPrimitive plain = p;
            plain.frame.sides = 0;
            writeCell(ws, row, c, doc, plain, formats.get(doc, plain, false), numbers);
        }
    }
    return true;
}

// The first page's size with the shorter side as width: 241 x 140 becomes 140 x 241. The document
// must have a page, which write() checks before anything else.
QSizeF uprightSize(const ReportDocument &doc)
{
    const QSizeF size = doc.pages.first().size;
    return {qMin(size.width(), size.height()), qMax(size.width(), size.height())};
}

// Excel's code for the paper (those the designer offers, and Legal and A6), 0 when it has none
uint8_t paperCode(const QSizeF &upright)
{
    struct Paper
    {
        uint8_t code;
        double w, h;
    };
    static const Paper papers[] = {{9, 210, 297},     {11, 148, 210}, {8, 297, 420}, {1, 215.9, 279.4},
                                   {5, 215.9, 355.6}, {34, 176, 250}, {70, 105, 148}};
    for (const Paper &p : papers) {
        // A difference below 1 mm on both sides still counts as the same paper, so 216 x 279
        // matches 215.9 x 279.4.
        if (qAbs(p.w - upright.width()) < 1 && qAbs(p.h - upright.height()) < 1)
            return p.code;
    }
    return 0;
}

// Gives the upright size, rounded to a tenth of a millimetre, and empty text when paperCode()
// knows the paper. A 241 x 140 page yields a width of 140 and a height of 241; turning it is left
// to the orientation set in setUpPage().
QByteArray customPaper(const ReportDocument &doc)
{
    const QSizeF upright = uprightSize(doc);
    if (paperCode(upright))
        return {};
    return "paperWidth=\"" + ReportFormat::decimalText(qRound(upright.width() * 10) / 10.0).toLatin1() +
           "mm\" paperHeight=\"" + ReportFormat::decimalText(qRound(upright.height() * 10) / 10.0).toLatin1() + "mm\"";
}

// The template's paper, orientation and margins, and the columns fitted to the paper's width: a
// 241 x 140 mm note prints as it does from the preview, not cut off on portrait A4.
void setUpPage(const ReportDocument &doc, lxw_worksheet *ws)
{
    const QSizeF size = doc.pages.first().size;
    const QSizeF upright = uprightSize(doc);
    // Without a code no paper is set here; rewriteSheet() adds the size to the finished file.
    if (const uint8_t code = paperCode(upright))
        worksheet_set_paper(ws, code);
    if (size.width() > size.height())
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    const QMarginsF m = doc.margins;
    // Margins go from millimetres to inches, and the library wants left and right before top and
    // bottom.
    worksheet_set_margins(ws, m.left() / 25.4, m.right() / 25.4, m.top() / 25.4, m.bottom() / 25.4);
    // One page wide; 0 leaves the number of pages downwards open.
    worksheet_fit_to_pages(ws, 1, 0);
}

} // namespace

// Runs the export from the empty workbook to the corrected file. Returns false with *error set if
// a step fails, so error must not be null.
bool ReportXlsxExporter::write(const ReportDocument &document, const QString &fileName, Mode mode, QString *error)
{
    if (document.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面");
        return false;
    }
    // The library takes a plain char path, so the name is converted to the encoding of the file
    // system.
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        *error = QStringLiteral("无法创建 %1").arg(fileName);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    setUpPage(document, ws);
    NumberTexts numbers;
    bool ok =
        mode == Mode::Layout ? writeLayout(document, wb, ws, numbers) : writeData(document, wb, ws, numbers, error);
    // Closed even when writing the sheet failed, because closing also frees the workbook with its
    // sheet and formats; none of them may be used after this line. A failure on closing is
    // reported just when no earlier error is waiting in *error.
    const lxw_error result = workbook_close(wb);
    if (ok && result != LXW_NO_ERROR) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, QString::fromUtf8(lxw_strerror(result)));
        ok = false;
    }
    QString message;
    // Has to follow the closing above, since it reads the finished file back. It gets its own
    // message variable so that the file name can be put in front of the cause.
    if (ok && !rewriteSheet(fileName, numbers, customPaper(document), &message)) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, message);
        ok = false;
    }
    return ok;
}
