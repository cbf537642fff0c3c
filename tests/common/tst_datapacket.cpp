// Data packets, their XML text form, and the in-memory data set over them.

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "common/memdataset.h"

#include "testfixtures.h"

#include <QScopeGuard>
#include <QtTest>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
// Gives the decimal already wrapped in a QVariant, ready to be a cell. Tests that need the bare
// number unwrap it with value<FixedDecimal>().
QVariant fx(const char *text)
{
    return QVariant::fromValue(FixedDecimal::fromText(QString::fromLatin1(text)));
}

// Builds the smallest useful packet, one field and one row. Only decimal fields get a scale, 4.
// The fixed width of 10 is relied on by the "bad width" row, which replaces that very text in the
// XML.
DataPacket onePacket(FieldType type, const QVariant &value, const QString &name = u"V"_s)
{
    DataPacket p;
    p.addField({name, type, 10, type == FieldType::Fixed ? 4 : 0});
    p.appendRow({value});
    return p;
}

// The shared sample, with record numbers 1 to 3 that many tests count on. The third record has a
// null amount and a null date, and the names "Alpha 公司" and "ALPHABET" share a prefix that differs
// only in case, which the locate rows use to tell their options apart.
DataPacket people()
{
    DataPacket p;
    p.setFields({{u"BH"_s, FieldType::Text, 10, 0},
                 {u"MC"_s, FieldType::Text, 40, 0},
                 {u"JE"_s, FieldType::Fixed, 8, 4},
                 {u"RQ"_s, FieldType::Date, 4, 0},
                 {u"SL"_s, FieldType::Integer, 8, 0}});
    p.appendRow({u"001"_s, u"Alpha 公司"_s, fx("12.5"), QDate(2024, 1, 1), qint64(3)});
    p.appendRow({u"002"_s, u"beta 商行"_s, fx("-0.0001"), QDate(2024, 2, 1), qint64(0)});
    p.appendRow({u"003"_s, u"ALPHABET"_s, QVariant(), QVariant(), qint64(7)});
    return p;
}
} // namespace

// The tests fall into two groups. The first checks the packet itself: its XML form, its copy
// behaviour and its padding of rows. The second checks MemDataSet on top of it: moving, reading
// fields, searching, editing and deleting. Each test builds its own packet, so none depends on
// another having run.
class TestDataPacket : public QObject
{
    Q_OBJECT

private slots:
    void xmlRoundTrip_data();
    void xmlRoundTrip();
    void xmlNullDistinctFromEmpty();
    void timestampInDaylightSavingGap();
    void xmlFieldNamesAndMetadata();
    void xmlWholeTable();
    void brokenXmlRefused_data();
    void brokenXmlRefused();

    void sharingDetaches();
    void rowsPaddedToFields();
    void fieldLookupIgnoresCase();

    void navigation();
    void fieldAccess();
    void locate_data();
    void locate();
    void editing();
    void deleteRecord();
    void xmlDataOfDataSet();
};

void TestDataPacket::xmlRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    // The field type travels as an int because that is the column's type; xmlRoundTrip casts it
    // back.
    auto row = [](const char *tag, FieldType t, const QVariant &v) { QTest::newRow(tag) << int(t) << v; };
    row("text chinese", FieldType::Text, u"送货单 <&>\"' 甲"_s);
    row("text blanks kept", FieldType::Text, u"  a  b  "_s);
    // An XML parser turns a bare CR or CRLF into LF, so carriage returns survive only if the
    // writer protects them.
    row("text newlines crlf", FieldType::Text, u"line1\r\nline2\rline3\n"_s);
    // XML 1.0 cannot carry characters such as U+0001 or U+0000, even escaped, so they need a form
    // of their own. The escape takes exactly four digits, so the letters b and c after it are
    // ordinary text.
    row("text control chars", FieldType::Text, QString(u"a\u0001b\u0000c\u001f"_s));
    // Half of a surrogate pair is not a valid character and has no proper UTF-8 form, yet a
    // QString can hold it.
    row("text lone surrogate", FieldType::Text, QString(QString(QChar(0xD800)) + u"x"_s));
    row("text emoji pair", FieldType::Text, u"😀 ok"_s);
    row("text 5000 chars", FieldType::Text, QString(u"货"_s).repeated(5000));
    // A double holds only 53 bits of precision, so the 64-bit limits would come back altered if
    // the conversion went through floating point.
    row("integer max", FieldType::Integer, QVariant(std::numeric_limits<qint64>::max()));
    row("integer min", FieldType::Integer, QVariant(std::numeric_limits<qint64>::min()));
    row("fixed 12.3456", FieldType::Fixed, fx("12.3456"));
    row("fixed -0.0001", FieldType::Fixed, fx("-0.0001"));
    // The largest raw value reads as 922337203685477.5807 with four decimals; the broken XML rows
    // use the next step, ending in 5808, to test the refusal.
    row("fixed max", FieldType::Fixed, QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::max())));
    row("fixed min", FieldType::Fixed, QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::min())));
    row("fixed zero", FieldType::Fixed, fx("0"));
    row("float 0.1", FieldType::Float, QVariant(0.1));
    // This is the double closest to zero on the negative side and the next row is the largest
    // finite one, so both range and digits of the text form are tested at the extremes.
    row("float tiny", FieldType::Float, QVariant(-4.9e-324));
    row("float huge", FieldType::Float, QVariant(1.7976931348623157e308));
    row("float negative zero", FieldType::Float, QVariant(-0.0));
    row("date first", FieldType::Date, QVariant(QDate(1, 1, 1)));
    row("date last", FieldType::Date, QVariant(QDate(9999, 12, 31)));
    row("time ms", FieldType::Time, QVariant(QTime(23, 59, 59, 999)));
    row("time midnight", FieldType::Time, QVariant(QTime(0, 0)));
    row("timestamp ms", FieldType::Timestamp, QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678))));
    row("timestamp first", FieldType::Timestamp, QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 1))));
    // The length is given explicitly because the data starts with a zero byte; taken as a C string
    // it would be empty.
    row("blob zeros", FieldType::Blob, QVariant(QByteArray("\0\1\2\0\xff", 5)));
    row("blob empty", FieldType::Blob, QVariant(QByteArray()));
    row("boolean true", FieldType::Boolean, QVariant(true));
    row("boolean false", FieldType::Boolean, QVariant(false));
    // Invalid variants stand for null. The round trip must return them invalid, unlike the empty
    // blob above, which must stay a valid value.
    row("null text", FieldType::Text, QVariant());
    row("null fixed", FieldType::Fixed, QVariant());
    row("null blob", FieldType::Blob, QVariant());
}

// Writes a one-cell packet and reads it back. Besides comparing the packets as a whole, it checks
// null state, variant type and the sign of zero separately, so that a value returned as another
// type, for example a number as text, is noticed.
void TestDataPacket::xmlRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    const DataPacket p = onePacket(FieldType(type), value);
    const QString xml = p.toXml();
    DataPacket back;
    QString error;
    QVERIFY2(DataPacket::fromXml(xml, back, &error), qPrintable(error));
    QCOMPARE(back.rowCount(), 1);
    // Only the start of the XML goes into the failure message, because the row with 5000
    // characters would flood the log.
    QVERIFY2(back == p, qPrintable(xml.left(300)));
    const QVariant got = back.value(0, 0);
    QCOMPARE(got.isValid(), value.isValid());
    if (value.isValid()) {
        QCOMPARE(got.metaType(), value.metaType());
        if (value.metaType().id() == QMetaType::Double) // -0.0 == 0.0: compare the bits
            QCOMPARE(std::signbit(got.toDouble()), std::signbit(value.toDouble()));
    }
}

// Timestamps have no zone: a wall-clock time the local zone skips (Shanghai, 1986-05-04 02:00 -> 03:00) reads
// and writes back unchanged instead of becoming an empty cell that the reader then refuses.
void TestDataPacket::timestampInDaylightSavingGap()
{
    // The zone is set for the scope of this test, so the gap exists whatever zone the machine
    // uses.
    const ScopedTimeZone shanghai("Asia/Shanghai");
    DataPacket p;
    p.addField(FieldDef{u"T"_s, FieldType::Timestamp, 8});
    p.appendRow({DbTimestamp(QDate(1986, 5, 4), QTime(2, 30))});
    p.appendRow({QDateTime(QDate(1986, 7, 1), QTime(9, 15))}); // a local time as the clock showed it
    const QString xml = p.toXml();
    QVERIFY2(xml.contains(u"1986-05-04T02:30:00.000"_s), qPrintable(xml));
    // Shanghai kept summer time on this date too; the text must show 09:15 as given, with no shift
    // to UTC or standard time.
    QVERIFY2(xml.contains(u"1986-07-01T09:15:00.000"_s), qPrintable(xml));
    DataPacket back;
    QString error;
    QVERIFY2(DataPacket::fromXml(xml, back, &error), qPrintable(error));
    QVERIFY(back == p);
    QCOMPARE(back.value(0, 0).toDateTime().time(), QTime(2, 30));
    // Writing the packet that was read gives the identical text, so repeated round trips cannot
    // drift.
    QCOMPARE(back.toXml(), xml);
}

void TestDataPacket::xmlNullDistinctFromEmpty()
{
    DataPacket p;
    p.addField({u"T"_s, FieldType::Text, 10, 0});
    p.addField({u"B"_s, FieldType::Blob, 0, 0});
    p.appendRow({QVariant(), QVariant()});
    // A default QString or QByteArray inside a QVariant is still a valid variant. It means an
    // empty value, in contrast to the invalid variants of the row before.
    p.appendRow({QString(), QByteArray()});
    DataPacket back;
    QVERIFY(DataPacket::fromXml(p.toXml(), back));
    QVERIFY(!back.value(0, 0).isValid());
    QVERIFY(!back.value(0, 1).isValid());
    // The type is compared rather than the text, since toString() gives an empty string for a null
    // cell as well.
    QCOMPARE(back.value(1, 0).metaType().id(), QMetaType::QString);
    QCOMPARE(back.value(1, 1).metaType().id(), QMetaType::QByteArray);
    QVERIFY(back == p);
}

void TestDataPacket::xmlFieldNamesAndMetadata()
{
    DataPacket p;
    // Names may start with a digit, contain spaces and markup characters, or be empty. None of
    // these would do as XML element names, so they have to travel as data. With no rows added, the
    // test also covers a packet that has fields only.
    p.setFields({{u"单价"_s, FieldType::Fixed, 8, 4},
                 {u"1 odd name<&>"_s, FieldType::Text, 33, 0},
                 {QString(), FieldType::Timestamp, 8, 0}});
    DataPacket back;
    QString error;
    QVERIFY2(DataPacket::fromXml(p.toXml(), back, &error), qPrintable(error));
    QCOMPARE(back.fields(), p.fields());
    QCOMPARE(back.rowCount(), 0);
}

void TestDataPacket::xmlWholeTable()
{
    const DataPacket p = people();
    DataPacket back;
    QVERIFY(DataPacket::fromXml(p.toXml(), back));
    QVERIFY(back == p);
    // A value changed anywhere makes the packets differ: the comparison is not vacuous.
    back.setValue(2, 4, qint64(8));
    QVERIFY(!(back == p));
}

// Most rows take a valid document and spoil one piece of it, so each refusal has a single cause.
void TestDataPacket::brokenXmlRefused_data()
{
    QTest::addColumn<QString>("xml");
    const QString good = onePacket(FieldType::Fixed, fx("1.5")).toXml();
    // A replace that finds nothing leaves the text unchanged and still valid. This check makes
    // sure the cell looks as the replacements below expect.
    QVERIFY(good.contains(u"<C>1.5</C>"_s));
    QTest::newRow("empty") << QString();
    QTest::newRow("not xml") << u"hello"_s;
    QTest::newRow("truncated") << good.left(good.size() - 20);
    QTest::newRow("wrong root") << QString(good).replace(u"DATAPACKET"_s, u"PACKET"_s);
    QTest::newRow("wrong version") << QString(good).replace(u"Version=\"1\""_s, u"Version=\"9\""_s);
    QTest::newRow("bad fixed") << QString(good).replace(u"<C>1.5</C>"_s, u"<C>1,5</C>"_s);
    // A cell without the null mark holds an empty value, which is no number. A null decimal would
    // carry N="1" instead.
    QTest::newRow("empty fixed") << QString(good).replace(u"<C>1.5</C>"_s, u"<C/>"_s);
    QTest::newRow("fixed beyond the range") << QString(good).replace(u"<C>1.5</C>"_s, u"<C>922337203685477.5808</C>"_s);
    // A text beyond the range in a decimal field is written as it is, not as 0, and so refused when read.
    QTest::newRow("written text beyond the range") << onePacket(FieldType::Fixed, u"1e20"_s).toXml();
    // The packet has one field, so a row must have exactly one cell; this row removes it and the
    // next adds a second.
    QTest::newRow("missing cell") << QString(good).replace(u"<C>1.5</C>"_s, QString());
    QTest::newRow("extra cell") << QString(good).replace(u"<C>1.5</C>"_s, u"<C>1.5</C><C>2</C>"_s);
    QTest::newRow("unknown type") << QString(good).replace(u"fieldtype=\"fixed\""_s, u"fieldtype=\"money\""_s);
    QTest::newRow("bad width") << QString(good).replace(u"WIDTH=\"10\""_s, u"WIDTH=\"x\""_s);
    QTest::newRow("null with value") << QString(good).replace(u"<C>1.5</C>"_s, u"<C N=\"1\">1.5</C>"_s);
    QTest::newRow("nested element") << QString(good).replace(u"<C>1.5</C>"_s, u"<C><b/>1.5</C>"_s);
    QTest::newRow("second root") << good + u"<DATAPACKET/>"_s;
    // 2024 is a leap year and 2023 is not, so changing the year alone makes 29 February an
    // impossible date.
    const QString date = onePacket(FieldType::Date, QDate(2024, 2, 29)).toXml();
    QTest::newRow("bad date") << QString(date).replace(u"2024-02-29"_s, u"2023-02-29"_s);
    const QString blob = onePacket(FieldType::Blob, QByteArray("abc")).toXml();
    // The bytes "abc" encode as YWJj, and the asterisk is not part of the Base64 alphabet.
    QTest::newRow("bad base64") << QString(blob).replace(u"YWJj"_s, u"Y*Jj"_s);
    const QString b = onePacket(FieldType::Boolean, true).toXml();
    QTest::newRow("bad boolean") << QString(b).replace(u">true<"_s, u">yes<"_s);
}

void TestDataPacket::brokenXmlRefused()
{
    QFETCH(QString, xml);
    // The target starts with three records so that the zero counts at the end prove that a failed
    // read empties it. MemDataSet::setXmlData behaves differently and keeps its old content.
    DataPacket out = people();
    QString error;
    QVERIFY(!DataPacket::fromXml(xml, out, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(out.rowCount(), 0);
    QCOMPARE(out.fieldCount(), 0);
}

// Copies may share their data, but a change to one must never show in another. Each copy is
// changed in a different way, by value, by row and by field, and the original is checked after
// each.
void TestDataPacket::sharingDetaches()
{
    DataPacket a = people();
    DataPacket b = a;
    QVERIFY(a == b);
    b.setValue(0, 1, u"changed"_s);
    QCOMPARE(a.value(0, 1).toString(), u"Alpha 公司"_s);
    QCOMPARE(b.value(0, 1).toString(), u"changed"_s);
    DataPacket c = a;
    c.removeRow(0);
    QCOMPARE(a.rowCount(), 3);
    QCOMPARE(c.rowCount(), 2);
    DataPacket d = a;
    d.addField({u"NEW"_s, FieldType::Integer, 8, 0});
    QCOMPARE(a.fieldCount(), 5);
    // Adding a field also widens the existing rows, here from five cells to six.
    QCOMPARE(d.row(1).size(), 6);
}

// A row always has as many cells as there are fields: a short one is filled up with nulls and a
// long one loses its surplus.
void TestDataPacket::rowsPaddedToFields()
{
    DataPacket p = people();
    p.appendRow({u"004"_s});
    QCOMPARE(p.row(3).size(), 5);
    QVERIFY(!p.value(3, 2).isValid());
    p.insertRow(0, {u"000"_s, u"a"_s, fx("1"), QDate(2000, 1, 1), qint64(1), u"too many"_s});
    QCOMPARE(p.row(0).size(), 5);
    // Inserting at index 0 moved the old first record to index 1.
    QCOMPARE(p.value(1, u"bh").toString(), u"001"_s);
    // A row or field that does not exist reads as null instead of failing.
    QVERIFY(!p.value(99, 0).isValid());
    QVERIFY(!p.value(0, u"nope").isValid());
}

void TestDataPacket::fieldLookupIgnoresCase()
{
    const DataPacket p = people();
    QCOMPARE(p.fieldIndex(u"mc"), 1);
    QCOMPARE(p.fieldIndex(u"Je"), 2);
    // The lookup ignores case but needs the whole name; a mere beginning of MC finds nothing.
    QCOMPARE(p.fieldIndex(u"M"), -1);
    QCOMPARE(p.value(1, u"jE").value<FixedDecimal>(), fx("-0.0001").value<FixedDecimal>());
}

// Record numbers start at 1, and 0 means there is no current record.
void TestDataPacket::navigation()
{
    MemDataSet ds(people());
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(!ds.eof());
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen.append(ds.fieldByName(u"bh").asString());
    QCOMPARE(seen, (QStringList{u"001"_s, u"002"_s, u"003"_s}));
    // Running past the end sets eof but leaves the last record current, so prior goes from 3 to 2
    // and clears eof.
    QCOMPARE(ds.recNo(), 3);
    ds.prior();
    QCOMPARE(ds.recNo(), 2);
    QVERIFY(!ds.eof());
    QVERIFY(ds.setRecNo(1));
    // Moving back from the first record sets bof and stays where it is.
    ds.prior();
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(!ds.setRecNo(4));
    ds.last();
    QCOMPARE(ds.fieldByName(u"BH").asString(), u"003"_s);

    // An empty set is at both ends at once, and moving in it or asking for a field has no ill
    // effect.
    MemDataSet empty;
    QVERIFY(empty.eof());
    QVERIFY(empty.bof());
    QCOMPARE(empty.recNo(), 0);
    empty.next();
    QVERIFY(empty.eof());
    QVERIFY(empty.fieldByName(u"x").isNull());
}

void TestDataPacket::fieldAccess()
{
    DataPacket p = people();
    p.addField({u"SJ"_s, FieldType::Timestamp, 8, 0});
    p.addField({u"OK"_s, FieldType::Boolean, 1, 0});
    // The two added fields have indexes 5 and 6, after the five of the sample; they are filled for
    // the first record only.
    p.setValue(0, 5, QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7, 89)));
    p.setValue(0, 6, true);
    MemDataSet ds(p);
    QCOMPARE(ds.fieldByName(u"je").asFixed(), fx("12.5").value<FixedDecimal>());
    QCOMPARE(ds.fieldByName(u"je").asString(), u"12.5"_s);
    QCOMPARE(ds.fieldByName(u"je").asFloat(), 12.5);
    QCOMPARE(ds.fieldByName(u"je").type(), FieldType::Fixed);
    QCOMPARE(ds.fieldByName(u"rq").asString(), u"2024-01-01"_s);
    // Milliseconds are padded to three digits, so 89 is shown as .089.
    QCOMPARE(ds.fieldByName(u"sj").asString(), u"2024-03-04 05:06:07.089"_s);
    QCOMPARE(ds.fieldByName(u"sj").asDate(), QDate(2024, 3, 4));
    QCOMPARE(ds.fieldByName(u"ok").asString(), u"True"_s);
    QCOMPARE(ds.fieldByName(u"sl").asInteger(), 3);
    QCOMPARE(ds.fieldByName(u"sl").asFixed(), FixedDecimal::fromInt(3));
    QVERIFY(!ds.fieldByName(u"missing").isValid());
    ds.last();
    // The last record has a null amount. The conversions return default values for it, so only
    // isNull can tell a null from a real zero or empty text.
    QVERIFY(ds.fieldByName(u"je").isNull());
    QCOMPARE(ds.fieldByName(u"je").asString(), QString());
    QCOMPARE(ds.fieldByName(u"je").asFixed(), FixedDecimal());
    QVERIFY(!ds.fieldByName(u"rq").asDate().isValid());
}

void TestDataPacket::locate_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("recNo"); // 0: not found
    // The last number is the expected record. The test starts on record 2, so a row that expects 1
    // or 3 also proves that the position moved.
    QTest::newRow("exact text") << QStringList{u"mc"_s} << QVariantList{u"beta 商行"_s} << 0 << 2;
    QTest::newRow("case differs") << QStringList{u"MC"_s} << QVariantList{u"BETA 商行"_s} << 0 << 0;
    QTest::newRow("case insensitive") << QStringList{u"MC"_s} << QVariantList{u"BETA 商行"_s}
                                      << int(MemDataSet::CaseInsensitive) << 2;
    // With case respected, "ALPHA" does not match "Alpha 公司" in record 1 and goes on to "ALPHABET"
    // in record 3.
    QTest::newRow("partial") << QStringList{u"MC"_s} << QVariantList{u"ALPHA"_s} << int(MemDataSet::PartialKey) << 3;
    // Records 1 and 3 both match now, and the answer is 1 although the search begins on record 2:
    // it runs from the first record, not from the current one.
    QTest::newRow("partial insensitive") << QStringList{u"MC"_s} << QVariantList{u"alpha"_s}
                                         << int(MemDataSet::PartialKey | MemDataSet::CaseInsensitive) << 1;
    QTest::newRow("two fields") << QStringList{u"bh"_s, u"sl"_s} << QVariantList{u"003"_s, 7} << 0 << 3;
    QTest::newRow("two fields one wrong") << QStringList{u"bh"_s, u"sl"_s} << QVariantList{u"003"_s, 8} << 0 << 0;
    QTest::newRow("fixed by value") << QStringList{u"je"_s} << QVariantList{fx("-0.0001")} << 0 << 2;
    // The text is compared as a number, so 12.50 finds 12.5.
    QTest::newRow("fixed from text") << QStringList{u"je"_s} << QVariantList{u"12.50"_s} << 0 << 1;
    QTest::newRow("integer vs fixed") << QStringList{u"sl"_s} << QVariantList{fx("7")} << 0 << 3;
    QTest::newRow("date") << QStringList{u"rq"_s} << QVariantList{QDate(2024, 2, 1)} << 0 << 2;
    // A null key matches a null cell, here in record 3.
    QTest::newRow("null") << QStringList{u"je"_s} << QVariantList{QVariant()} << 0 << 3;
    QTest::newRow("unknown field") << QStringList{u"zz"_s} << QVariantList{1} << 0 << 0;
    // Two field names with one value is treated as not found, not as a search on the first field
    // alone.
    QTest::newRow("count mismatch") << QStringList{u"bh"_s, u"mc"_s} << QVariantList{u"001"_s} << 0 << 0;
}

void TestDataPacket::locate()
{
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, options);
    QFETCH(int, recNo);
    MemDataSet ds(people());
    // Starting in the middle makes the failed cases meaningful: the position must still be 2
    // afterwards.
    ds.setRecNo(2);
    const bool found = ds.locate(fields, values, MemDataSet::LocateOptions(options));
    QCOMPARE(found, recNo != 0);
    QCOMPARE(ds.recNo(), found ? recNo : 2);
}

// Changes go to a pending copy of the record. They are visible through the field at once, reach
// the packet only with post, and are dropped by cancel.
void TestDataPacket::editing()
{
    MemDataSet ds(people());
    QVERIFY(!ds.fieldByName(u"mc"_s).setValue(u"no"_s)); // not in edit mode
    ds.setRecNo(2);
    ds.edit();
    QCOMPARE(ds.state(), MemDataSet::State::Edit);
    QVERIFY(ds.fieldByName(u"mc"_s).setValue(u"改名"_s));
    QCOMPARE(ds.fieldByName(u"mc"_s).asString(), u"改名"_s);
    QCOMPARE(ds.packet().value(1, 1).toString(), u"beta 商行"_s); // not yet posted
    ds.cancel();
    QCOMPARE(ds.fieldByName(u"mc"_s).asString(), u"beta 商行"_s);

    ds.edit();
    ds.fieldByName(u"mc"_s).setValue(u"改名"_s);
    ds.post();
    QCOMPARE(ds.packet().value(1, 1).toString(), u"改名"_s);

    ds.append();
    QCOMPARE(ds.state(), MemDataSet::State::Insert);
    // The new record is already current as number 4, before it has been posted.
    QCOMPARE(ds.recNo(), 4);
    QVERIFY(ds.fieldByName(u"bh"_s).isNull());
    ds.fieldByName(u"bh"_s).setValue(u"004"_s);
    ds.fieldByName(u"je"_s).setValue(fx("3.3"));
    ds.first(); // moving posts the pending record
    QCOMPARE(ds.state(), MemDataSet::State::Browse);
    QCOMPARE(ds.recordCount(), 4);
    QVERIFY(ds.locate(u"bh"_s, u"004"_s));
    QCOMPARE(ds.recNo(), 4);
    QCOMPARE(ds.fieldByName(u"je"_s).asFixed(), fx("3.3").value<FixedDecimal>());

    // Cancelling an append removes the pending record altogether, so the count stays at 4.
    ds.append();
    ds.cancel();
    QCOMPARE(ds.recordCount(), 4);
}

void TestDataPacket::deleteRecord()
{
    MemDataSet ds(people());
    ds.setRecNo(2);
    ds.deleteRecord();
    QCOMPARE(ds.recordCount(), 2);
    // The record after the deleted one becomes current. When the last one is deleted, as next, the
    // position falls back to the one before it.
    QCOMPARE(ds.fieldByName(u"bh"_s).asString(), u"003"_s);
    ds.deleteRecord();
    QCOMPARE(ds.fieldByName(u"bh"_s).asString(), u"001"_s);
    ds.deleteRecord();
    QCOMPARE(ds.recordCount(), 0);
    QVERIFY(ds.eof());
    QCOMPARE(ds.recNo(), 0);
    ds.deleteRecord(); // nothing left: no effect, no crash
    QCOMPARE(ds.recordCount(), 0);
}

void TestDataPacket::xmlDataOfDataSet()
{
    MemDataSet ds(people());
    ds.setRecNo(3);
    ds.edit();
    ds.fieldByName(u"je"_s).setValue(fx("-5"));
    const QString xml = ds.xmlData(); // posts the edit first
    MemDataSet other;
    QVERIFY(other.setXmlData(xml));
    QCOMPARE(other.recordCount(), 3);
    // Loading puts the set on its first record, wherever the source set stood.
    QCOMPARE(other.recNo(), 1);
    QVERIFY(other.packet() == ds.packet());
    // This also moves the set to record 3, the position that the failed load below must preserve.
    QVERIFY(other.locate(u"je"_s, fx("-5")));

    QString error;
    QVERIFY(!other.setXmlData(u"<DATAPACKET"_s, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(other.recordCount(), 3); // left as it was
    QCOMPARE(other.recNo(), 3);
}

// Only data classes are used here, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestDataPacket)
#include "tst_datapacket.moc"
