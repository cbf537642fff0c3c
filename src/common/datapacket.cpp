/*
 * Keeps a table of typed fields and rows in memory, compares two such tables, and turns them into
 * XML text and back. Packets can share one data block. The modifying methods call detach() first,
 * so a change shows only in the packet it was made on. Rows are kept exactly as wide as the field
 * list, and the writer and the comparison index cells relying on that. Writing passes each
 * non-null cell through valueText and reading passes it through parseValue, so the two must change
 * together, type by type.
 */
#include "common/datapacket.h"

#include "common/fixeddecimal.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

// The cell at position i of a row belongs to field i, and an invalid QVariant stands for NULL.
struct DataPacket::Data
{
    QList<FieldDef> fields;
    QList<QVariantList> rows;
};

namespace {

struct TypeName
{
    FieldType type;
    const char16_t *name;
};
// These names go into the packet as the fieldtype attribute and are looked up again on reading, so
// renaming one makes packets already written unreadable.
constexpr TypeName typeNames[] = {
    {FieldType::Text, u"text"},           {FieldType::Integer, u"integer"}, {FieldType::Fixed, u"fixed"},
    {FieldType::Float, u"float"},         {FieldType::Date, u"date"},       {FieldType::Time, u"time"},
    {FieldType::Timestamp, u"timestamp"}, {FieldType::Blob, u"blob"},       {FieldType::Boolean, u"boolean"},
};

QString typeName(FieldType t)
{
    for (const auto &n : typeNames)
        if (n.type == t)
            return QString::fromUtf16(n.name);
    return {};
}

// Matches the exact spelling, case included. On an unknown name `*t` is left as it was and the
// caller has to refuse the field.
bool typeFromName(QStringView s, FieldType *t)
{
    for (const auto &n : typeNames)
        if (s == QStringView(n.name)) {
            *t = n.type;
            return true;
        }
    return false;
}

// parseDate, parseTime and the timestamp case of parseValue read by fixed character positions, so
// these formats cannot change alone. Their lengths are 10, 12 and 10 + 1 + 12 = 23 characters.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString timestampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// XML 1.0 cannot carry most control characters or unpaired surrogates, and readers turn CR into LF;
// texts holding any of them are written as base64 of their UTF-16 so that they come back unchanged.
bool needsEncoding(const QString &s)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        // Tab and line feed go through as plain text, while a carriage return (0x0D) falls under
        // the control characters and forces the encoding.
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            return true;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(s[i + 1].unicode()))
                return true;
            // Steps over the low half of a valid pair; otherwise the next round would take it for
            // an unpaired surrogate.
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return true;
        }
    }
    return false;
}

// Writes the low byte first whatever the machine's byte order, so the text reads the same
// everywhere: U+4E2D becomes the bytes 2D 4E.
QByteArray utf16Bytes(const QString &s)
{
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QString fromUtf16Bytes(const QByteArray &b)
{
    QString s;
    s.reserve(b.size() / 2);
    // The casts to uchar keep a byte of 0x80 or more from being sign-extended over the high half.
    // 2D 4E gives 0x2D | 0x4E00 = U+4E2D again. A single byte left over at the end is ignored.
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8))));
    return s;
}

// The text of a non-null value as field type `t` stores it. `encoded` is set for base64 of UTF-16.
QString valueText(const QVariant &v, FieldType t, bool *encoded)
{
    *encoded = false;
    switch (t) {
    case FieldType::Text: {
        QString s = v.toString();
        if (needsEncoding(s)) {
            *encoded = true;
            return QString::fromLatin1(utf16Bytes(s).toBase64());
        }
        return s;
    }
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Fixed:
        if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
            return v.value<FixedDecimal>().toText();
        if (FixedDecimal d; FixedDecimal::parse(v.toString(), d) != FixedDecimal::Parsed::OutOfRange)
            return d.toText();
        // A number beyond the range is kept as it is: reading the packet refuses it rather than take 0.
        return v.toString().trimmed();
    case FieldType::Float: {
        // 17 significant digits give back the same double; the sign of zero is written by hand.
        const double x = v.toDouble();
        if (x == 0 && std::signbit(x))
            return QStringLiteral("-0");
        return QString::number(x, 'g', 17);
    }
    case FieldType::Date:
        return v.toDate().toString(dateFormat);
    case FieldType::Time:
        return v.toTime().toString(timeFormat);
    // Brought to the stored form first, because the text carries no zone and only the date and
    // clock reading survive.
    case FieldType::Timestamp:
        return ToDbTimestamp(v.toDateTime()).toString(timestampFormat);
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

// Fixed-width digit runs; the library's format parser is an order of magnitude slower and these texts are
// always in the one form toXml writes.
bool digits(QStringView s, qsizetype pos, int count, int *out)
{
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// Checks length, separators and digits by position, then leaves the calendar to QDate:
// "2023-02-30" passes the digit tests but gives an invalid date, which parseValue refuses. y, m
// and d are used only once all three digit runs have been read.
QDate parseDate(QStringView s) // yyyy-MM-dd
{
    int y, m, d;
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-' || !digits(s, 0, 4, &y) || !digits(s, 5, 2, &m) ||
        !digits(s, 8, 2, &d))
        return {};
    return QDate(y, m, d);
}

QTime parseTime(QStringView s) // HH:mm:ss.zzz
{
    int h, m, sec, ms;
    if (s.size() != 12 || s[2] != u':' || s[5] != u':' || s[8] != u'.' || !digits(s, 0, 2, &h) ||
        !digits(s, 3, 2, &m) || !digits(s, 6, 2, &sec) || !digits(s, 9, 3, &ms))
        return {};
    return QTime(h, m, sec, ms);
}

// Reads back what valueText wrote for the same type. `*out` may already have been assigned when
// the result is false, so it counts only after true.
bool parseValue(const QString &text, FieldType t, bool encoded, QVariant *out)
{
    switch (t) {
    case FieldType::Text:
        if (encoded) {
            // Without the abort option the decoder would skip illegal characters and hand back
            // different bytes; here a damaged text makes the whole value fail.
            const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!r)
                return false;
            *out = fromUtf16Bytes(*r);
        } else {
            *out = text;
        }
        return true;
    case FieldType::Integer: {
        bool ok = false;
        const qint64 x = text.toLongLong(&ok);
        *out = x;
        return ok;
    }
    case FieldType::Fixed: {
        bool ok = false;
        *out = QVariant::fromValue(FixedDecimal::fromText(text, &ok));
        return ok;
    }
    case FieldType::Float: {
        bool ok = false;
        const double x = text.toDouble(&ok);
        *out = text == u"-0" ? -0.0 : x;
        return ok;
    }
    case FieldType::Date: {
        const QDate d = parseDate(text);
        *out = d;
        return d.isValid();
    }
    case FieldType::Time: {
        const QTime x = parseTime(text);
        *out = x;
        return x.isValid();
    }
    case FieldType::Timestamp: {
        // With the length fixed at 23 and the T at position 10, the first 10 characters are the
        // date and the 12 from position 11 are the time, for example "2024-03-05" and
        // "07:08:09.010".
        if (text.size() != 23 || text[10] != u'T')
            return false;
        const QDate d = parseDate(QStringView(text).left(10));
        const QTime t = parseTime(QStringView(text).mid(11));
        if (!d.isValid() || !t.isValid())
            return false;
        *out = DbTimestamp(d, t);
        return true;
    }
    case FieldType::Blob: {
        const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return false;
        *out = *r;
        return true;
    }
    case FieldType::Boolean:
        if (text == u"true")
            *out = true;
        else if (text == u"false")
            *out = false;
        else
            return false;
        return true;
    }
    return false;
}

// Strict equality: a NULL equals only a NULL, and values must be of the same type.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // No conversion between number types takes place: an int 5 and a qint64 5 count as different.
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType().id() == QMetaType::QDateTime) { // timestamps have no zone: the same wall clock
        const QDateTime x = ToDbTimestamp(a.toDateTime()), y = ToDbTimestamp(b.toDateTime());
        return x.isValid() == y.isValid() && x.date() == y.date() && x.time() == y.time();
    }
    return a == b;
}

} // namespace

// Even an empty packet owns a data block, so the other methods use `d` without testing it for
// null.
DataPacket::DataPacket() : d(std::make_shared<Data>()) {}

// Copies the data block when another packet holds it too. It has to run before the first write in
// a modifying method, or the change would appear in the other packets as well.
void DataPacket::detach()
{
    if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
}

const QList<FieldDef> &DataPacket::fields() const
{
    return d->fields;
}

// Values stay by position, not by field name: a shorter list cuts cells off the end of each row,
// and a longer one adds NULLs there. Reordering fields here does not move their values.
void DataPacket::setFields(QList<FieldDef> fields)
{
    detach();
    d->fields = std::move(fields);
    for (QVariantList &r : d->rows)
        r.resize(d->fields.size());
}

void DataPacket::addField(const FieldDef &field)
{
    detach();
    d->fields.append(field);
    for (QVariantList &r : d->rows)
        r.append(QVariant());
}

int DataPacket::fieldCount() const
{
    return int(d->fields.size());
}

// Case is ignored and the first match wins when names repeat; -1 means no such field, which
// value() and setValue() accept as an index.
int DataPacket::fieldIndex(QStringView name) const
{
    const auto &f = d->fields;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (QStringView(f[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int DataPacket::rowCount() const
{
    return int(d->rows.size());
}

// `r` must be an existing row. The reference points into the packet's own storage, so do not keep
// it across a change to the packet.
const QVariantList &DataPacket::row(int r) const
{
    return d->rows.at(r);
}

// An index out of range gives an invalid QVariant, the same as a NULL cell, so the caller cannot
// tell the two apart.
QVariant DataPacket::value(int r, int field) const
{
    if (r < 0 || r >= d->rows.size() || field < 0 || field >= d->fields.size())
        return {};
    return d->rows[r][field];
}

QVariant DataPacket::value(int r, QStringView fieldName) const
{
    return value(r, fieldIndex(fieldName));
}

// Values are matched to fields by position. With three fields, a row of two values gets NULL as
// its third cell, and a fourth value would be dropped.
void DataPacket::appendRow(QVariantList values)
{
    detach();
    values.resize(d->fields.size());
    d->rows.append(std::move(values));
}

void DataPacket::insertRow(int r, QVariantList values)
{
    detach();
    values.resize(d->fields.size());
    // The position is clamped: a negative one inserts at the front, one past the end appends.
    d->rows.insert(qBound(0, r, int(d->rows.size())), std::move(values));
}

void DataPacket::setRow(int r, QVariantList values)
{
    detach();
    values.resize(d->fields.size());
    d->rows[r] = std::move(values);
}

// A field index outside the list, such as the -1 from fieldIndex, is ignored before any copy is
// made. The row gets no such test and must exist.
void DataPacket::setValue(int r, int field, const QVariant &value)
{
    if (field < 0 || field >= d->fields.size())
        return;
    detach();
    d->rows[r][field] = value;
}

void DataPacket::removeRow(int r)
{
    detach();
    d->rows.removeAt(r);
}

void DataPacket::clearRows()
{
    detach();
    d->rows.clear();
}

void DataPacket::reserve(int rows)
{
    detach();
    d->rows.reserve(rows);
}

QString DataPacket::toXml() const
{
    QString out;
    // Only an estimate to save reallocations, 16 characters a cell: 100 rows of 5 fields reserve
    // 64 + 8000. Longer content still fits, as the string grows.
    out.reserve(64 + d->rows.size() * d->fields.size() * 16);
    QXmlStreamWriter w(&out);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef &f : std::as_const(d->fields)) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f.name);
        w.writeAttribute(QStringLiteral("fieldtype"), typeName(f.type));
        w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
        w.writeAttribute(QStringLiteral("SCALE"), QString::number(f.scale));
    }
    w.writeEndElement(); // FIELDS
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    const QString rowTag = QStringLiteral("ROW"), cellTag = QStringLiteral("C");
    const QString nullAttr = QStringLiteral("N"), encAttr = QStringLiteral("E"), one = QStringLiteral("1");
    // Cells are positional: field names need not be valid XML names (aliases may hold blanks or digits first).
    for (const QVariantList &r : std::as_const(d->rows)) {
        w.writeStartElement(rowTag);
        for (qsizetype i = 0; i < d->fields.size(); ++i) {
            const QVariant &v = r[i];
            // NULL is marked by the attribute N="1". An empty text or blob is written below as an
            // empty cell without it, which keeps the two distinct on reading.
            if (!v.isValid()) {
                w.writeEmptyElement(cellTag);
                w.writeAttribute(nullAttr, one);
                continue;
            }
            bool encoded = false;
            const QString text = valueText(v, d->fields[i].type, &encoded);
            if (text.isEmpty() && !encoded) {
                w.writeEmptyElement(cellTag);
                continue;
            }
            w.writeStartElement(cellTag);
            if (encoded)
                w.writeAttribute(encAttr, one);
            w.writeCharacters(text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    return out;
}

// Parses into a local packet and hands it over only when the whole text was accepted. On failure
// `out` becomes an empty packet, so neither its old content nor half the rows remain.
bool DataPacket::fromXml(const QString &xml, DataPacket &out, QString *error)
{
    DataPacket p;
    QXmlStreamReader r(xml);
    QString problem;
    // Keeps the first reason and always returns false, so a check can report and leave in one
    // statement. Where the XML reader itself failed, `problem` can stay empty and the reader's own
    // message is used at the end.
    auto fail = [&](const QString &why) {
        if (problem.isEmpty())
            problem = why;
        return false;
    };
    auto parse = [&]() -> bool {
        if (!r.readNextStartElement() || r.name() != u"DATAPACKET")
            return fail(QStringLiteral("not a data packet"));
        if (r.attributes().value(QStringLiteral("Version")) != u"1")
            return fail(QStringLiteral("unknown data packet version"));
        if (!r.readNextStartElement() || r.name() != u"METADATA")
            return fail(QStringLiteral("METADATA missing"));
        if (!r.readNextStartElement() || r.name() != u"FIELDS")
            return fail(QStringLiteral("FIELDS missing"));
        QList<FieldDef> fields;
        while (r.readNextStartElement()) {
            if (r.name() != u"FIELD")
                return fail(QStringLiteral("unexpected element %1 in FIELDS").arg(r.name()));
            const auto a = r.attributes();
            FieldDef f;
            f.name = a.value(QStringLiteral("attrname")).toString();
            bool okSize = false, okScale = false;
            f.size = a.value(QStringLiteral("WIDTH")).toInt(&okSize);
            f.scale = a.value(QStringLiteral("SCALE")).toInt(&okScale);
            if (!a.hasAttribute(QStringLiteral("attrname")) ||
                !typeFromName(a.value(QStringLiteral("fieldtype")), &f.type) || !okSize || !okScale)
                return fail(QStringLiteral("bad field definition %1").arg(fields.size() + 1));
            fields.append(f);
            // Moves to the end of this FIELD, so that the loop's next call finds its sibling
            // rather than looking inside it.
            r.skipCurrentElement();
        }
        // readNextStartElement returns false both at the closing tag and on broken XML, so each
        // loop over elements is followed by this test.
        if (r.hasError())
            return false;
        r.skipCurrentElement(); // METADATA
        // Has to come before the first row is added, since it resizes whatever rows the packet
        // holds.
        p.setFields(fields);
        if (!r.readNextStartElement() || r.name() != u"ROWDATA")
            return fail(QStringLiteral("ROWDATA missing"));
        const qsizetype n = fields.size();
        while (r.readNextStartElement()) {
            if (r.name() != u"ROW")
                return fail(QStringLiteral("unexpected element %1 in ROWDATA").arg(r.name()));
            QVariantList row;
            row.reserve(n);
            while (r.readNextStartElement()) {
                // The size test also protects the fields[row.size()] lookups below: the number of
                // cells read so far is the index of the current field.
                if (r.name() != u"C" || row.size() >= n)
                    return fail(QStringLiteral("bad cell in row %1").arg(p.rowCount() + 1));
                const auto a = r.attributes();
                const bool isNull = a.value(QStringLiteral("N")) == u"1";
                const bool encoded = a.value(QStringLiteral("E")) == u"1";
                const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (r.hasError())
                    return false;
                if (isNull) {
                    if (!text.isEmpty())
                        return fail(QStringLiteral("null cell with a value in row %1").arg(p.rowCount() + 1));
                    row.append(QVariant());
                    continue;
                }
                QVariant v;
                // Only texts and blobs may be empty; for the other types an empty cell without the
                // null mark is an error, not a zero or a NULL.
                if (text.isEmpty() && !encoded && fields[row.size()].type != FieldType::Text &&
                    fields[row.size()].type != FieldType::Blob)
                    return fail(QStringLiteral("empty value in row %1").arg(p.rowCount() + 1));
                if (!parseValue(text, fields[row.size()].type, encoded, &v))
                    return fail(QStringLiteral("bad value \"%1\" in row %2, field %3")
                                    .arg(text.left(40))
                                    .arg(p.rowCount() + 1)
                                    .arg(fields[row.size()].name));
                row.append(std::move(v));
            }
            if (r.hasError())
                return false;
            if (row.size() != n)
                return fail(
                    QStringLiteral("row %1 has %2 cells for %3 fields").arg(p.rowCount() + 1).arg(row.size()).arg(n));
            // Appends directly without detach(): `p` is local and shares its data with nobody, and
            // the row's width was checked just above.
            p.d->rows.append(std::move(row));
        }
        if (r.hasError())
            return false;
        r.skipCurrentElement(); // DATAPACKET
        // Reads on to the end of the input so that broken content after the closing tag is noticed
        // instead of accepted.
        while (!r.atEnd() && !r.hasError()) {
            r.readNext();
            if (r.isStartElement())
                return fail(QStringLiteral("text after the data packet"));
        }
        return !r.hasError();
    };
    const bool ok = parse() && !r.hasError();
    if (!ok) {
        if (error)
            *error = problem.isEmpty() ? r.errorString() : problem;
        out = DataPacket();
        return false;
    }
    out = std::move(p);
    return true;
}

bool DataPacket::operator==(const DataPacket &o) const
{
    // Packets sharing one data block are equal without looking at a cell.
    if (d == o.d)
        return true;
    if (d->fields != o.d->fields || d->rows.size() != o.d->rows.size())
        return false;
    for (qsizetype r = 0; r < d->rows.size(); ++r) {
        const QVariantList &a = d->rows[r], &b = o.d->rows[r];
        // One index serves both rows because equal field lists mean rows of equal width.
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i]))
                return false;
    }
    return true;
}

// Gives the zone-free form in which timestamps are written and compared. UTC values pass unchanged
// and local ones keep their clock reading without a shift. Others are converted to local time
// first: 12:00 at offset +02:00 becomes 18:00 on a machine running at +08:00.
QDateTime ToDbTimestamp(const QDateTime &dt)
{
    switch (dt.timeSpec()) {
    case Qt::UTC:
        return dt;
    case Qt::LocalTime:
        return DbTimestamp(dt.date(), dt.time());
    default: {
        const QDateTime local = dt.toLocalTime();
        return DbTimestamp(local.date(), local.time());
    }
    }
}
