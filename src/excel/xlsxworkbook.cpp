/*
 * Reads an .xlsx package: a zip archive of XML parts tied together by relationship parts.
 * XlsxWorkbook::open() lists the archive's entries and calls readWorkbook(), which finds the
 * workbook part, notes name and part of each worksheet and loads the shared strings and the date
 * styles. These must be in place before readGrid() runs, since a cell there holds only indexes
 * into them. readGrid() parses a sheet's XML anew on each call. Parts are fetched through
 * readPart(), which uses the single zip handle and its current position, so one part is read to
 * its end before the next.
 */
#include "excel/xlsxworkbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <unzip.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxEntries = 100000;
// The size of an .xlsx sheet, whose last column is XFD; references beyond these bounds are
// rejected by cellReference().
constexpr int MaxColumns = 16384;
constexpr int MaxRows = 1048576;

unzFile zipOf(void *p)
{
    return static_cast<unzFile>(p);
}

// A part name relative to the folder of `base` ("xl/workbook.xml") or absolute ("/xl/..."), resolved.
QString resolvePart(const QString &base, const QString &target)
{
    QString t = target;
    t.replace(u'\\', u'/');
    QStringList parts;
    if (!t.startsWith(u'/')) {
        // With base "xl/workbook.xml" the target "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml". An empty base splits into one empty piece, so removeLast()
        // has something to remove.
        parts = base.split(u'/');
        parts.removeLast();
    }
    for (const QString &p : t.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"."_s)
            continue;
        if (p == u".."_s) {
            // A ".." above the root of the package is ignored.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(p);
    }
    return parts.join(u'/');
}

// The relationships part of `part`: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsOf(const QString &part)
{
    // Without a slash the index is -1, so the folder is empty and "a.xml" gives
    // "_rels/a.xml.rels".
    const int slash = int(part.lastIndexOf(u'/'));
    return part.left(slash + 1) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

struct Relationship
{
    QString type; // the last segment of the type URI: "worksheet", "chartsheet", "sharedStrings", ...
    QString target;
};

QHash<QString, Relationship> readRelationships(const QByteArray &xml, const QString &base)
{
    // Broken XML is not reported: the relationships found before the break are returned.
    QHash<QString, Relationship> rels;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = x.attributes();
        QString type = a.value(u"Type"_s).toString();
        // The transitional and strict forms of the format use different URIs with the same last
        // segment, so the callers can compare one short word.
        type = type.mid(type.lastIndexOf(u'/') + 1);
        const QString target = a.value(u"Target"_s).toString();
        // An external target is no part of the package. A sheet that refers to one finds no
        // relationship and is left out.
        if (a.value(u"TargetMode"_s) == u"External")
            continue;
        rels.insert(a.value(u"Id"_s).toString(), {type, resolvePart(base, target)});
    }
    return rels;
}

// An attribute by its local name whatever its prefix (r:id, x:r, ...). A copy: callers pass the reader's
// attributes, a temporary.
QString attribute(const QXmlStreamAttributes &attributes, QStringView name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == name)
            return a.value().toString();
    }
    return {};
}

// An element of the workbook's own vocabulary (under any prefix), not of an extension (x14:workbookPr).
bool spreadsheetMain(const QXmlStreamReader &x)
{
    // Accepts the transitional and the strict namespace, and elements without any.
    const QStringView ns = x.namespaceUri();
    return ns.isEmpty() || ns == u"http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
           ns == u"http://purl.oclc.org/ooxml/spreadsheetml/main";
}

// "_x000D_" and the like: characters XML cannot carry, escaped by the writer.
QString unescapeOoxml(const QString &text)
{
    if (!text.contains(u"_x"_s))
        return text;
    static const QRegularExpression esc(u"_x([0-9A-Fa-f]{4})_"_s);
    QString out;
    qsizetype at = 0;
    // Matches do not overlap, which keeps an escaped underscore right: in "_x005F_x000D_" only
    // "_x005F_" matches, and the result is the literal text "_x000D_".
    QRegularExpressionMatchIterator it = esc.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

// The text of an <si> or <is> element: its <t>, or the <t> of its runs; phonetic readings (<rPh>) left out.
// The reader stands on the start element and ends on its end element.
QString richText(QXmlStreamReader &x)
{
    QString text;
    // Counts open elements, beginning with the one the reader stands on; the loop ends when that
    // one is closed.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (x.name() == u"rPh")
                phonetic = true;
            else if (x.name() == u"t" && !phonetic) {
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText() has already consumed the end tag of the <t>, so the loop will
                // not see it and the count is taken back here.
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (x.name() == u"rPh")
                phonetic = false;
        }
    }
    return unescapeOoxml(text);
}

// Whether a number format shows a date or a time: letters of dates and times outside quoted text, escaped
// characters and [...] parts (colours, locales; elapsed hours [h] count).
bool isDateFormat(const QString &code)
{
    QString section = code;
    bool inQuote = false;
    // Collects the characters that can carry meaning, in lower case. "[h]:mm" leaves "h:mm" and is
    // a date format; "[Red]0.00" leaves "0.00" and is none.
    QString plain;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (inQuote) {
            inQuote = c != u'"';
            continue;
        }
        if (c == u'"') {
            inQuote = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Skips the character that follows: a backslash makes it literal, an underscore leaves
            // a space of its width and an asterisk repeats it as filling.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i);
            if (end < 0)
                break;
            const QString inner = section.mid(i + 1, end - i - 1).toLower();
            if (inner == u"h"_s || inner == u"hh"_s || inner == u"m"_s || inner == u"mm"_s || inner == u"s"_s ||
                inner == u"ss"_s)
                plain += u'h';
            i = end;
        } else if (c == u';') {
            // Only the first section, the one for positive numbers, decides.
            break;
        } else {
            plain += c.toLower();
        }
    }
    // The word "general" contains an "e", which the letter test below would take for a date.
    if (plain.contains(u"general"_s))
        return false;
    for (const QChar c : std::as_const(plain)) {
        if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's' || c == u'e')
            return true;
    }
    return false;
}

bool isBuiltInDateFormat(int id)
{
    // Built-in formats are normally not listed in the styles part, so the id alone has to tell: 14
    // is a date, 23 to 26 are not.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// "BC12" -> column 54 (from 0), row 11 (from 0); false for anything else.
bool cellReference(QStringView ref, int &col, int &row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        // Letters are digits of base 26 running from 1 to 26: "BC" is 2 * 26 + 3 = 55, and one
        // less is the index 54. The limit is checked after each letter, so a long run of letters
        // cannot overflow.
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (c > MaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > MaxRows)
        return false;
    // The results are written only here, so after a failure the caller's values stand unchanged.
    col = int(c - 1);
    row = r - 1;
    return true;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &path) : ExcelWorkbook(path) {}

XlsxWorkbook::~XlsxWorkbook()
{
    // The book owns the zip handle, so the early returns in open() close it as well when they drop
    // the book.
    if (m_zip)
        unzClose(zipOf(m_zip));
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const QString &path, ExcelFailure &failure, QString &detail)
{
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook(path));
    book->m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!book->m_zip) {
        failure = ExcelFailure::Damaged;
        detail = u"not a readable zip package"_s;
        return nullptr;
    }
    unzFile zip = zipOf(book->m_zip);
    int r = unzGoToFirstFile(zip);
    while (r == UNZ_OK) {
        if (book->m_entries.size() >= MaxEntries) {
            failure = ExcelFailure::Damaged;
            detail = u"more than %1 parts"_s.arg(MaxEntries);
            return nullptr;
        }
        unz_file_info64 info;
        char name[1024];
        // Leaves r at UNZ_OK, which the test after the loop treats as an error: only reaching the
        // end of the list counts as success.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QString n = QString::fromUtf8(name).replace(u'\\', u'/');
        // The lower-case key makes lookups independent of case, while the value keeps the case as
        // stored, because readPart() has unzLocateFile() compare exactly.
        book->m_entries.insert(n.toLower(), n);
        r = unzGoToNextFile(zip);
    }
    if (r != UNZ_END_OF_LIST_OF_FILE) {
        failure = ExcelFailure::Damaged;
        detail = u"zip directory unreadable (%1)"_s.arg(r);
        return nullptr;
    }
    if (!book->readWorkbook(failure, detail))
        return nullptr;
    failure = ExcelFailure::None;
    return book;
}

bool XlsxWorkbook::readPart(const QString &name, QByteArray &bytes, ExcelFailure &failure, QString &detail)
{
    bytes.clear();
    const auto it = m_entries.constFind(name.toLower());
    unzFile zip = zipOf(m_zip);
    if (it == m_entries.constEnd() || unzLocateFile(zip, it->toUtf8().constData(), 1) != UNZ_OK) {
        failure = ExcelFailure::Damaged;
        detail = u"part %1 missing"_s.arg(name);
        return false;
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        failure = ExcelFailure::Damaged;
        detail = u"part %1 unreadable"_s.arg(name);
        return false;
    }
    // Bit 0 of a zip entry's flags marks it as encrypted. Tested before the entry is opened, so
    // the user hears of a password and not of damage.
    if (info.flag & 1) {
        failure = ExcelFailure::Encrypted;
        detail = u"part %1 encrypted"_s.arg(name);
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        failure = ExcelFailure::Damaged;
        detail = u"part %1 cannot be opened"_s.arg(name);
        return false;
    }
    // The size stated in the archive serves only as a hint for reserving memory. The limit itself
    // is enforced on the bytes that really come out, in the loop below.
    if (info.uncompressed_size < quint64(MaxPartBytes))
        bytes.reserve(qsizetype(info.uncompressed_size));
    char buffer[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        // Checked before the append, so the buffer does not grow past the limit even when a small
        // entry unpacks to a huge one.
        if (bytes.size() + n > MaxPartBytes) {
            unzCloseCurrentFile(zip);
            failure = ExcelFailure::TooLarge;
            detail = u"part %1 larger than %2 bytes"_s.arg(name).arg(MaxPartBytes);
            return false;
        }
        bytes.append(buffer, n);
    }
    // a wrong checksum shows only when the part is closed
    const int closed = unzCloseCurrentFile(zip);
    if (n < 0 || closed != UNZ_OK) {
        failure = ExcelFailure::Damaged;
        // A read error takes precedence over the result of closing.
        detail = u"part %1 damaged (%2)"_s.arg(name).arg(n < 0 ? n : closed);
        return false;
    }
    return true;
}

bool XlsxWorkbook::readWorkbook(ExcelFailure &failure, QString &detail)
{
    // the package's relationships name the workbook part; most packages put it at xl/workbook.xml
    QString workbook = u"xl/workbook.xml"_s;
    QByteArray bytes;
    // Failing here is not final: the default path stays in force, and the failure noted is
    // overwritten by the outcome of the later steps.
    if (m_entries.contains(u"_rels/.rels"_s) && readPart(u"_rels/.rels"_s, bytes, failure, detail)) {
        for (const Relationship &rel : readRelationships(bytes, QString())) {
            if (rel.type == u"officeDocument" && m_entries.contains(rel.target.toLower()))
                workbook = rel.target;
        }
    }
    if (!readPart(workbook, bytes, failure, detail))
        return false;
    QByteArray relBytes;
    // Stays empty when the workbook has no readable relationships. No sheet can then be matched to
    // a part, and the list of names stays empty.
    QHash<QString, Relationship> rels;
    if (m_entries.contains(relsOf(workbook).toLower()) && readPart(relsOf(workbook), relBytes, failure, detail))
        rels = readRelationships(relBytes, workbook);

    QXmlStreamReader x(bytes);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || !spreadsheetMain(x))
            continue;
        if (x.name() == u"workbookPr") {
            // Tells from which of Excel's two starting days the serial dates count; readGrid()
            // passes it on to fromSerial().
            const QString v = attribute(x.attributes(), u"date1904");
            m_date1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (x.name() == u"sheet") {
            const QXmlStreamAttributes a = x.attributes();
            // Finds r:id under any prefix. The element's sheetId is a different local name and is
            // not picked up.
            const Relationship rel = rels.value(attribute(a, u"id"));
            if (rel.type != u"worksheet")
                continue; // chart sheets, dialog and macro sheets
            // Names and parts grow together, so an index into the sheet names also picks the part
            // in readGrid().
            m_names.append(attribute(a, u"name"));
            m_parts.append(rel.target);
        }
    }
    if (x.hasError()) {
        failure = ExcelFailure::Damaged;
        detail = u"%1: %2"_s.arg(workbook, x.errorString());
        return false;
    }
    // The hash has no fixed order, which does no harm because strings and styles do not depend on
    // each other.
    for (const Relationship &rel : std::as_const(rels)) {
        QByteArray part;
        ExcelFailure ignored;
        QString why;
        // a missing or broken strings or styles part leaves strings empty and numbers undated
        if (rel.type == u"sharedStrings" && readPart(rel.target, part, ignored, why))
            readSharedStrings(part);
        else if (rel.type == u"styles" && readPart(rel.target, part, ignored, why))
            readStyles(part);
    }
    return true;
}

void XlsxWorkbook::readSharedStrings(const QByteArray &xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
            m_strings.append(richText(x));
    }
}

void XlsxWorkbook::readStyles(const QByteArray &xml)
{
    QHash<int, bool> custom;
    QXmlStreamReader x(xml);
    // The styles part also has <xf> elements under cellStyleXfs. A cell's style number counts
    // those under cellXfs only, so the others must not be added.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs")
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement || !spreadsheetMain(x))
            continue;
        if (x.name() == u"numFmt") {
            const QXmlStreamAttributes a = x.attributes();
            // Custom formats stand before cellXfs in a stylesheet, so they are known by the time
            // an <xf> refers to them.
            custom.insert(attribute(a, u"numFmtId").toInt(), isDateFormat(attribute(a, u"formatCode")));
        } else if (x.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && x.name() == u"xf") {
            const int id = attribute(x.attributes(), u"numFmtId").toInt();
            // One entry for each <xf>, in order. If the third one names format 164 and that is
            // "yyyy-mm-dd", m_dateStyles[2] is true. A custom definition goes before the built-in
            // meaning of an id.
            m_dateStyles.append(custom.contains(id) ? custom.value(id) : isBuiltInDateFormat(id));
        }
    }
}

bool XlsxWorkbook::readGrid(int index, Grid &grid, ExcelFailure &failure, QString &detail)
{
    QByteArray bytes;
    if (!readPart(m_parts.value(index), bytes, failure, detail))
        return false;
    QXmlStreamReader x(bytes);
    // Counts the slots taken in all rows of the sheet, gaps between cells included, because these
    // use memory too.
    qint64 cells = 0;
    int nextRow = 0;
    bool inData = false;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == u"sheetData")
            inData = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"sheetData") {
            inData = true;
            continue;
        }
        if (!inData || x.name() != u"row")
            continue;
        // The row number is optional in the file. After a row with r="5" (index 4), a row without
        // a number gets index 5.
        int row = nextRow;
        bool ok = false;
        const int r = attribute(x.attributes(), u"r").toInt(&ok);
        if (ok && r >= 1 && r <= MaxRows)
            row = r - 1;
        nextRow = row + 1;
        QList<ExcelCell> rowCells;
        int nextCol = 0;
        // the cells of the row
        while (!x.atEnd()) {
            const QXmlStreamReader::TokenType ct = x.readNext();
            if (ct == QXmlStreamReader::EndElement && x.name() == u"row")
                break;
            if (ct != QXmlStreamReader::StartElement || x.name() != u"c")
                continue;
            const QXmlStreamAttributes a = x.attributes();
            int col = nextCol, refRow = row;
            // Only the column of the reference is used; the row given by the enclosing <row>
            // stands. A missing or bad reference puts the cell right after the one before it.
            if (!cellReference(attribute(a, u"r"), col, refRow))
                col = nextCol;
            nextCol = col + 1;
            const QString type = attribute(a, u"t");
            const int style = attribute(a, u"s").toInt();
            QString value;
            bool hasValue = false;
            QString inlineText;
            bool hasInline = false;
            while (!x.atEnd()) {
                const QXmlStreamReader::TokenType vt = x.readNext();
                if (vt == QXmlStreamReader::EndElement && x.name() == u"c")
                    break;
                if (vt != QXmlStreamReader::StartElement)
                    continue;
                if (x.name() == u"v") {
                    value = x.readElementText(QXmlStreamReader::SkipChildElements);
                    hasValue = true;
                } else if (x.name() == u"is") {
                    inlineText = richText(x);
                    hasInline = true;
                } else {
                    // Passes over the formula among others. For a formula cell the result saved
                    // with it in <v> is what gets imported.
                    x.skipCurrentElement();
                }
            }
            ExcelCell cell;
            if (type == u"inlineStr") {
                if (hasInline)
                    cell = ExcelCell::text(inlineText);
                else if (hasValue)
                    cell = ExcelCell::text(unescapeOoxml(value));
            } else if (!hasValue) {
                // no value: a cell that only carries a style
            } else if (type == u"s") {
                // An index that is no number or lies outside the table leaves the cell empty, so
                // it is dropped below and the sheet is still read.
                bool okIndex = false;
                const int i = value.trimmed().toInt(&okIndex);
                if (okIndex && i >= 0 && i < m_strings.size())
                    cell = ExcelCell::text(m_strings.at(i));
            } else if (type == u"str") {
                cell = ExcelCell::text(unescapeOoxml(value));
            } else if (type == u"b") {
                cell = ExcelCell::boolean(value.trimmed() == u"1"_s || value.trimmed() == u"true"_s);
            } else if (type == u"e") {
                cell = ExcelCell::error(value);
            } else if (type == u"d") {
                cell = ExcelCell::dateTime(QDateTime::fromString(value.trimmed(), Qt::ISODateWithMs));
            } else {
                // Cells without a type, or with one not handled above, come here. Whether a number
                // is a date depends on its style alone.
                bool okNumber = false;
                const double d = value.trimmed().toDouble(&okNumber);
                // Content that does not parse as a number is kept as text rather than lost.
                if (!okNumber)
                    cell = ExcelCell::text(value);
                else if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style)) {
                    const QDateTime dt = ExcelCell::fromSerial(d, m_date1904);
                    // A serial number that gives no valid date stays a plain number.
                    cell = dt.isValid() ? ExcelCell::dateTime(dt) : ExcelCell::number(d);
                } else
                    cell = ExcelCell::number(d);
            }
            // Dropped before the row grows, so cells that carry only formatting neither widen the
            // row nor count towards the limit.
            if (cell.kind() == ExcelCell::Empty)
                continue;
            if (col >= rowCells.size()) {
                // Adds just the growth: cells in A and E bring 1 and then 4, five slots together.
                // The limit is tested before the memory is taken.
                cells += col + 1 - rowCells.size();
                if (cells > MaxCells) {
                    failure = ExcelFailure::TooLarge;
                    detail = u"more than %1 cells"_s.arg(MaxCells);
                    return false;
                }
                rowCells.resize(col + 1);
            }
            rowCells[col] = cell;
        }
        // The grid is not extended for a row without content, but nextRow has already moved on, so
        // unnumbered rows after it keep their place.
        if (rowCells.isEmpty())
            continue;
        // With 10 rows present, a row at index 1,048,575 leaves a gap of 1,048,565 and is accepted
        // only while no more than 3,951,435 cells have been counted.
        if (row >= grid.size()) {
            // rows between are empty lists; a row count beyond the cells is refused like them
            if (row - grid.size() > MaxCells - cells) {
                failure = ExcelFailure::TooLarge;
                detail = u"more than %1 cells"_s.arg(MaxCells);
                return false;
            }
            grid.resize(row + 1);
        }
        // Row numbers need not ascend: an earlier index reaches a list that exists already, empty
        // or filled.
        QList<ExcelCell> &target = grid[row];
        if (target.isEmpty()) {
            target = std::move(rowCells);
        } else {
            // the same row number twice: later cells fill in
            if (rowCells.size() > target.size())
                target.resize(rowCells.size());
            // An empty slot never erases an earlier cell; where both rows hold something in a
            // column, the later one wins.
            for (int c = 0; c < rowCells.size(); ++c) {
                if (rowCells.at(c).kind() != ExcelCell::Empty)
                    target[c] = rowCells.at(c);
            }
        }
    }
    // The loops also end at an XML error, so this test is what tells a cut-off sheet from a
    // complete one. readSheet() discards the rows read until then.
    if (x.hasError()) {
        failure = ExcelFailure::Damaged;
        detail = u"%1: %2"_s.arg(m_parts.value(index), x.errorString());
        return false;
    }
    failure = ExcelFailure::None;
    return true;
}
