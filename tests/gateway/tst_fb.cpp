// The Firebird layer against real database files of the embedded engine.

#include "common/fixeddecimal.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/client.h"
#include "gateway/fb/error.h"
#include "gateway/fb/script.h"
#include "gateway/fb/service.h"
#include "gateway/fb/statement.h"
#include "gateway/fb/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "testfixtures.h"

#include <QScopeGuard>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QString user = u"SYSDBA"_s;
const QString password = u"plumbcord"_s;

// The text must be a valid FixedDecimal literal; a mistyped one stops a debug build at the
// assertion, so a wrong expected value is not mistaken for a fault of the layer under test.
FixedDecimal fx(const char *text)
{
    bool ok = false;
    const FixedDecimal d = FixedDecimal::fromText(QString::fromLatin1(text), &ok);
    Q_ASSERT(ok);
    return d;
}

// Gives a failed comparison its type as well as its value, since the two sides may differ in type
// alone. FixedDecimal, bytes and the time types are handled before the generic last line, which
// relies on QVariant's own text conversion. Byte arrays show at most 80 hex digits, which is their
// first 40 bytes, and times show milliseconds.
QString describe(const QVariant &v)
{
    if (!v.isValid())
        return u"NULL"_s;
    if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
        return u"FixedDecimal("_s + v.value<FixedDecimal>().toText() + u')';
    if (v.metaType().id() == QMetaType::QByteArray)
        return u"bytes("_s + QString::fromLatin1(v.toByteArray().toHex().left(80)) + u')';
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime().toString(u"HH:mm:ss.zzz"_s);
    // The type name in front tells apart values that print alike: an int 7 and a qint64 7 come out
    // as int(7) and qlonglong(7).
    return QString::fromLatin1(v.metaType().name()) + u'(' + v.toString().left(80) + u')';
}

// isc_unique_key_violation, without pulling the client headers into the test.
constexpr qint64 isc_unique_key_violation_code()
{
    return 335544665;
}

// Stricter than QVariant's own comparison, which converts between numeric types and would accept
// an int for a qint64. Two invalid variants, the form of SQL NULL, are equal here; an invalid one
// never equals a valid one, even an empty string.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || (a.metaType() == b.metaType() && a == b);
}

// Index 0, 7, 14 and so on hold a zero byte, so a reader that stops at a terminator loses data at
// once. The other bytes follow (i * 31) & 0xFF, for example 31 at index 1 and 279 & 0xFF = 23 at
// index 9, which makes a shifted or swapped piece visible.
QByteArray binaryWithZeros()
{
    QByteArray b;
    for (int i = 0; i < 70000; ++i) // longer than one blob segment
        b.append(char(i % 7 == 0 ? 0 : (i * 31) & 0xFF));
    return b;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first,
// cleanupTestCase last, and a slot ending in _data run before its namesake to supply the rows.
// Most tests work in one shared database through m_att, so table names must not collide between
// them. Tests that damage, replace or drop a database, or count prepared statements, use a file or
// an attachment of their own. badFiles also names RT1, the first table roundTrip makes, so order
// matters when slots are moved.
class TestFb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void roundTrip_data();
    void roundTrip();
    void nullAndEmptyText();
    void timestampsHaveNoZone();
    void computedDecimalsStayExact_data();
    void computedDecimalsStayExact();
    void textLongerThanItsColumn_data();
    void textLongerThanItsColumn();
    void columnNamesAndTypes();
    void parametersConvertedByEngine();
    void preparedStatementReused();
    void statementCacheKeepsRecentTexts();
    void metadataChangeForgetsPreparedStatements();
    void failingCachedStatementIsPreparedAgain();
    void executeReturnsAffectedRows();
    void procedureOutputAsPacket();

    void databaseMessages_data();
    void databaseMessages();
    void wrongParameterCount();
    void rollbackOnDestruction();
    void commitMakesVisible();

    void badFiles_data();
    void badFiles();
    void readOnlyFolder();
    void createExistingFileRefused();
    void dropRemovesFile();

    void splitScript_data();
    void splitScript();
    void runScriptBuildsSchema();
    void runScriptStopsAtFailure();

    void backupAndRestore();
    void restoreWithoutReplaceRefused();
    void backupCancelled();
    void restoreRefusesBadBackup_data();
    void restoreRefusesBadBackup();
    void restoreRefusedWhileInUse();
    void validationFindsDamage();

    void engineHoldsEachFileAlone();
    void lostLockFolderIsMadeAgain();
    void lockConflictsByCode_data();
    void lockConflictsByCode();

private:
    // Holds the databases and backups of the whole run and deletes them when the test object goes.
    // It is declared before m_att, so members being destroyed in reverse order leave the folder in
    // place until the attachment is gone.
    QTemporaryDir m_dir;
    QString m_dbPath;
    // Open from initTestCase to cleanupTestCase. The file is therefore in use during all the
    // tests, which createExistingFileRefused and engineHoldsEachFileAlone depend on.
    fb::Attachment m_att;
    // Number of the last table made by roundTrip or textLongerThanItsColumn. Both raise it before
    // use and neither resets it, so the first table is RT1 and, in a full run with 31 round-trip
    // rows, the first TL table is TL32.
    int m_table = 0;
};

void TestFb::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As a parent process would leave it: the engine must not take it (two processes on one lock table).
    qputenv("FIREBIRD_LOCK", QFile::encodeName(m_dir.filePath(u"inherited"_s)));
    // The path is kept because other attachments open the same file later, and badFiles_data
    // copies the start of it.
    m_dbPath = m_dir.filePath(u"types.fdb"_s);
    m_att.create(m_dbPath, user, password);
    QVERIFY(m_att.isOpen());
    QVERIFY(QFile::exists(m_dbPath));
}

void TestFb::cleanupTestCase()
{
    // Closed here, while the folder still exists, rather than left to the destructors.
    m_att.close();
}

// param is what gets bound and expected is what must be read back. They differ where the layer
// settles on one type for a column: an int bound to SMALLINT returns as qint64, text bound to
// NUMERIC returns as FixedDecimal, and a QDateTime is compared with a DbTimestamp.
void TestFb::roundTrip_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("literal"); // the same value written as SQL text; empty: parameter only
    QTest::addColumn<QVariant>("param");
    QTest::addColumn<QVariant>("expected");

    auto fixed = [](const char *t) { return QVariant::fromValue(fx(t)); };
    QTest::newRow("numeric 12.3456") << u"NUMERIC(18,4)"_s << u"12.3456"_s << fixed("12.3456") << fixed("12.3456");
    QTest::newRow("numeric negative") << u"NUMERIC(18,4)"_s << u"-98765.4321"_s << fixed("-98765.4321")
                                      << fixed("-98765.4321");
    QTest::newRow("numeric -0.0001") << u"NUMERIC(18,4)"_s << u"-0.0001"_s << fixed("-0.0001") << fixed("-0.0001");
    // The largest raw value, 9223372036854775807, read with four decimal places is
    // 922337203685477.5807. Going through a double anywhere would lose the last digits, as a
    // double holds about 16 of these 19.
    QTest::newRow("numeric max") << u"NUMERIC(18,4)"_s << u"922337203685477.5807"_s
                                 << QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::max()))
                                 << QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::max()));
    // The smallest raw value has no positive counterpart in 64 bits, so code that negates first
    // and adds the sign later overflows on this row.
    QTest::newRow("numeric min") << u"NUMERIC(18,4)"_s << u"-922337203685477.5808"_s
                                 << QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::min()))
                                 << QVariant::fromValue(FixedDecimal::fromRaw(std::numeric_limits<qint64>::min()));
    // The column has two places and FixedDecimal four, so the stored -123456789 has to be scaled
    // by 100 to the raw value -12345678900. That no longer fits 32 bits, so the scaling must be
    // done in 64.
    QTest::newRow("numeric(9,2) int storage")
        << u"NUMERIC(9,2)"_s << u"-1234567.89"_s << fixed("-1234567.89") << fixed("-1234567.89");
    // One decimal place: the stored -123 must be multiplied by 1000 to reach the raw value -123000
    // with four places.
    QTest::newRow("decimal(4,1) short storage") << u"DECIMAL(4,1)"_s << u"-12.3"_s << fixed("-12.3") << fixed("-12.3");
    QTest::newRow("numeric(18,2) from text")
        << u"NUMERIC(18,2)"_s << QString() << QVariant(u"12.34"_s) << fixed("12.34");
    QTest::newRow("integer") << u"INTEGER"_s << u"-2147483648"_s << QVariant(qint64(-2147483648LL))
                             << QVariant(qint64(-2147483648LL));
    QTest::newRow("bigint max") << u"BIGINT"_s << u"9223372036854775807"_s
                                << QVariant(std::numeric_limits<qint64>::max())
                                << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("smallint from int") << u"SMALLINT"_s << u"-32768"_s << QVariant(int(-32768))
                                       << QVariant(qint64(-32768));
    // 0.1 has no exact binary form, so equality holds only if the same eight bytes travel both
    // ways without passing through decimal text. The literal is left empty for that reason.
    QTest::newRow("double") << u"DOUBLE PRECISION"_s << QString() << QVariant(0.1) << QVariant(0.1);
    QTest::newRow("double negative tiny")
        << u"DOUBLE PRECISION"_s << QString() << QVariant(-1.5e-300) << QVariant(-1.5e-300);
    // 1.5 is exact in single precision and so survives widening to double. A value such as 0.1
    // would read back from FLOAT as a slightly different double.
    QTest::newRow("float") << u"FLOAT"_s << u"1.5"_s << QVariant(1.5) << QVariant(1.5);
    // This row and the next are the two ends of Firebird's date range, where an error in the
    // day-number conversion shows first.
    QTest::newRow("date first") << u"DATE"_s << u"'0001-01-01'"_s << QVariant(QDate(1, 1, 1))
                                << QVariant(QDate(1, 1, 1));
    QTest::newRow("date last") << u"DATE"_s << u"'9999-12-31'"_s << QVariant(QDate(9999, 12, 31))
                               << QVariant(QDate(9999, 12, 31));
    QTest::newRow("date leap") << u"DATE"_s << u"'2024-02-29'"_s << QVariant(QDate(2024, 2, 29))
                               << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time ms") << u"TIME"_s << u"'23:59:59.999'"_s << QVariant(QTime(23, 59, 59, 999))
                             << QVariant(QTime(23, 59, 59, 999));
    QTest::newRow("timestamp ms") << u"TIMESTAMP"_s << u"'2024-01-02 03:04:05.678'"_s
                                  << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)))
                                  << QVariant(DbTimestamp(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));
    QTest::newRow("timestamp extremes") << u"TIMESTAMP"_s << u"'0001-01-01 00:00:00.001'"_s
                                        << QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 1)))
                                        << QVariant(DbTimestamp(QDate(1, 1, 1), QTime(0, 0, 0, 1)));
    QTest::newRow("varchar chinese") << u"VARCHAR(40)"_s << u"'送货单 客户甲 ''引号'''"_s
                                     << QVariant(u"送货单 客户甲 '引号'"_s) << QVariant(u"送货单 客户甲 '引号'"_s);
    // VARCHAR keeps its trailing blanks, in contrast to the CHAR row below; a reader that trimmed
    // both kinds of column would fail here.
    QTest::newRow("varchar keeps blanks")
        << u"VARCHAR(10)"_s << u"' a b  '"_s << QVariant(u" a b  "_s) << QVariant(u" a b  "_s);
    // The engine pads CHAR(10) with blanks to its full length, and the layer is expected to take
    // them off again, so two characters go in and two come out.
    QTest::newRow("char trimmed") << u"CHAR(10)"_s << u"'甲b'"_s << QVariant(u"甲b"_s) << QVariant(u"甲b"_s);
    // 4999 characters of three UTF-8 bytes and one of a single byte make 14998 bytes for 5000
    // characters, so a mix-up of byte and character lengths cannot pass unseen.
    const QString longText = QString(u"货"_s).repeated(4999) + u'x';
    QTest::newRow("varchar 5000 chars") << u"VARCHAR(5000)"_s << QString() << QVariant(longText) << QVariant(longText);
    // Twelve characters, 28 bytes in UTF-8, repeated 3000 times give 84000 bytes. That is more
    // than one blob segment can carry, so the text has to be written and read in pieces. The line
    // ends, the tab and the control character must come back unaltered.
    const QString memo = QString(u"第一行\r\n第二行\t制表\u0001"_s).repeated(3000);
    QTest::newRow("text blob") << u"BLOB SUB_TYPE TEXT"_s << u"'短 text'"_s << QVariant(memo) << QVariant(memo);
    const QByteArray bin = binaryWithZeros();
    QTest::newRow("binary blob") << u"BLOB SUB_TYPE BINARY"_s << QString() << QVariant(bin) << QVariant(bin);
    // An empty byte array is a value and not NULL: the variant read back must be valid and hold
    // zero bytes.
    QTest::newRow("empty binary blob") << u"BLOB SUB_TYPE BINARY"_s << QString() << QVariant(QByteArray())
                                       << QVariant(QByteArray());
    QTest::newRow("boolean true") << u"BOOLEAN"_s << u"TRUE"_s << QVariant(true) << QVariant(true);
    QTest::newRow("boolean false") << u"BOOLEAN"_s << u"FALSE"_s << QVariant(false) << QVariant(false);
    // The length is passed explicitly because the data begins with a zero byte; without it the
    // constructor would stop there and build an empty array. The bytes are not valid UTF-8, so
    // they must not be decoded as text.
    QTest::newRow("octets") << u"VARCHAR(8) CHARACTER SET OCTETS"_s << QString()
                            << QVariant(QByteArray("\0\1\2\xff", 4)) << QVariant(QByteArray("\0\1\2\xff", 4));
    QTest::newRow("null numeric") << u"NUMERIC(18,4)"_s << u"NULL"_s << QVariant() << QVariant();
}

// Stores the value twice, as a bound parameter in row 1 and as SQL text in row 2, and reads both
// back through the layer. The literal row is independent of how parameters are bound, so two
// matching errors in writing and reading cannot cancel each other out.
void TestFb::roundTrip()
{
    QFETCH(QString, columnType);
    QFETCH(QString, literal);
    QFETCH(QVariant, param);
    QFETCH(QVariant, expected);

    const QString table = u"RT%1"_s.arg(++m_table);
    // The table is made outside the transaction below, so it is already there when that
    // transaction starts. A fresh name per data row avoids having to drop anything.
    m_att.execute(u"CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, V %2)"_s.arg(table, columnType));
    {
        // The block ends the transaction before the query that follows, which reads through m_att
        // and not through this transaction.
        fb::Transaction tra(m_att);
        tra.execute(u"INSERT INTO %1 (ID, V) VALUES (?, ?)"_s.arg(table), {1, param});
        if (!literal.isEmpty())
            tra.execute(u"INSERT INTO %1 (ID, V) VALUES (2, %2)"_s.arg(table, literal));
        tra.commit();
    }
    const DataPacket p = m_att.query(u"SELECT V FROM %1 ORDER BY ID"_s.arg(table));
    // ORDER BY ID fixes which row is which: index 0 is the bound parameter and index 1, when there
    // is a literal, the value written as SQL text.
    QCOMPARE(p.rowCount(), literal.isEmpty() ? 1 : 2);
    const QVariant got = p.value(0, 0);
    QVERIFY2(sameValue(got, expected), qPrintable(describe(got) + u" != "_s + describe(expected)));
    // The text blob row uses a short literal that differs from its long parameter, so there is no
    // common expected value to compare. Blobs are judged by their parameter row alone.
    if (!literal.isEmpty() && !columnType.startsWith(u"BLOB"_s) && !columnType.startsWith(u"DOUBLE"_s)) {
        const QVariant lit = p.value(1, 0);
        QVERIFY2(sameValue(lit, expected), qPrintable(u"literal: "_s + describe(lit)));
    }

    // The value read back, bound again as a parameter, finds its own row: nothing was lost on the way out.
    if (expected.isValid() && !columnType.startsWith(u"BLOB"_s)) {
        // NULL is left out by the condition above, since V = NULL is never true in SQL and the
        // count would be 0 even for a correct round trip.
        const DataPacket again = m_att.query(u"SELECT COUNT(*) FROM %1 WHERE ID = 1 AND V = ?"_s.arg(table), {got});
        QCOMPARE(again.value(0, 0).toLongLong(), 1);
    }
}

// A wall-clock time that does not exist in the local zone (the clocks went from 02:00 to 03:00 in Shanghai on
// 1986-05-04) is still a timestamp of the database: it is read, written and bound again unchanged.
void TestFb::timestampsHaveNoZone()
{
    // The checks depend on the process running in this zone; in a zone without a clock change at
    // that moment, the times used would be ordinary ones and prove nothing.
    const ScopedTimeZone shanghai("Asia/Shanghai");
    // Qt reports a local time inside the gap as invalid or moves it to another hour. If it does
    // neither, the installed zone data lacks the 1986 change and the test stops here instead of
    // passing without meaning.
    QVERIFY2(!QDateTime(QDate(1986, 5, 4), QTime(2, 30)).isValid() ||
                 QDateTime(QDate(1986, 5, 4), QTime(2, 30)).time() != QTime(2, 30),
             "the zone data has no daylight-saving gap here");

    m_att.execute(u"CREATE TABLE TSGAP (ID INTEGER, V TIMESTAMP)"_s);
    fb::Transaction tra(m_att);
    tra.execute(u"INSERT INTO TSGAP VALUES (1, '1986-05-04 02:30:00')"_s);
    tra.execute(u"INSERT INTO TSGAP VALUES (2, ?)"_s, {DbTimestamp(QDate(1986, 5, 4), QTime(2, 45))});
    // The cast has the engine itself write the stored value as text, so the second column shows
    // what is in the database without the layer's own timestamp conversion.
    const DataPacket p = tra.query(u"SELECT V, CAST(V AS VARCHAR(30)) FROM TSGAP ORDER BY ID"_s);
    QCOMPARE(p.rowCount(), 2);
    const QDateTime first = p.value(0, 0).toDateTime();
    QVERIFY(first.isValid());
    QCOMPARE(first.date(), QDate(1986, 5, 4));
    QCOMPARE(first.time(), QTime(2, 30));
    // The first 19 characters are the date and the time down to seconds; the fraction the engine
    // adds after them is cut off.
    QCOMPARE(p.value(1, 1).toString().left(19), u"1986-05-04 02:45:00"_s);
    // through the packet's text form and back as a parameter: the same row
    DataPacket back;
    QVERIFY(DataPacket::fromXml(p.toXml(), back));
    QVERIFY(p.toXml().contains(u"1986-05-04T02:30:00.000"_s));
    const DataPacket again = tra.query(u"SELECT COUNT(*) FROM TSGAP WHERE V = ?"_s, {back.value(0, 0)});
    QCOMPARE(again.value(0, 0).toLongLong(), 1);
    // a local time of the clock is stored as the clock showed it
    tra.execute(u"INSERT INTO TSGAP VALUES (3, ?)"_s, {QDateTime(QDate(1986, 7, 1), QTime(9, 15))});
    QCOMPARE(tra.query(u"SELECT CAST(V AS VARCHAR(30)) FROM TSGAP WHERE ID = 3"_s).value(0, 0).toString().left(19),
             u"1986-07-01 09:15:00"_s);
}

// Keeps two cases apart that are easily merged: an invalid QVariant is stored as NULL, and an
// empty string as a text of length 0, both for VARCHAR and for a text blob. The inserts are never
// committed, so the table is empty again after the test.
void TestFb::nullAndEmptyText()
{
    m_att.execute(u"CREATE TABLE NE (ID INTEGER, V VARCHAR(10), M BLOB SUB_TYPE TEXT)"_s);
    fb::Transaction tra(m_att);
    tra.execute(u"INSERT INTO NE VALUES (1, ?, ?)"_s, {QVariant(), QVariant()});
    tra.execute(u"INSERT INTO NE VALUES (2, ?, ?)"_s, {QString(u""_s), QString(u""_s)});
    // V IS NULL and M IS NULL let the engine say what it stored, so the test does not rest on the
    // layer's own reading of NULL.
    const DataPacket p = tra.query(u"SELECT V, M, V IS NULL, M IS NULL FROM NE ORDER BY ID"_s);
    QVERIFY(!p.value(0, 0).isValid());
    QVERIFY(!p.value(0, 1).isValid());
    QCOMPARE(p.value(0, 2), QVariant(true));
    QCOMPARE(p.value(0, 3), QVariant(true));
    // The metatype is checked first because toString() on an invalid variant also gives an empty
    // string and would hide a NULL.
    QCOMPARE(p.value(1, 0).metaType().id(), QMetaType::QString);
    QCOMPARE(p.value(1, 0).toString(), QString());
    QCOMPARE(p.value(1, 2), QVariant(false));
    QCOMPARE(p.value(1, 3), QVariant(false));
}

// The expected values come from the two rows of table CD that computedDecimalsStayExact inserts.
// For example SUM(A) is 1234567890.1244 + 0.0001 = 1234567890.1245.
void TestFb::computedDecimalsStayExact_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected"); // FixedDecimal text
    QTest::addColumn<int>("scale");        // of the packet field

    QTest::newRow("sum numeric(18,4)") << u"SUM(A)"_s << u"1234567890.1245"_s << 4;
    // Near 10^14 neighbouring doubles are about 0.016 apart, so 99999999999999.99 cannot be held
    // in one. The row passes only with integer arithmetic from end to end.
    QTest::newRow("sum numeric(18,2)") << u"SUM(B)"_s << u"99999999999999.99"_s << 2;
    QTest::newRow("sum numeric(15,2)") << u"SUM(C)"_s << u"1234567890123.46"_s << 2;
    // 1234567890.1245 / 2 is 617283945.06225. The engine's average keeps four places and drops the
    // rest, which gives .0622.
    QTest::newRow("avg numeric(18,4)") << u"AVG(A)"_s << u"617283945.0622"_s << 4;
    QTest::newRow("difference") << u"MAX(A) - MIN(B)"_s << u"1234567890.1144"_s << 4;
    // A product has the sum of the scales; it comes back rounded to four places, ties to even.
    QTest::newRow("product scale 8") << u"SUM(A * D)"_s << u"123456.789"_s << 8;
    // 0.0001 * 0.5 is 0.00005, exactly between 0 and 0.0001. Ties go to the even last digit, so
    // the result is 0, where rounding half up would give 0.0001.
    QTest::newRow("product tie to even") << u"MIN(A) * 0.5"_s << u"0"_s << 5;
}

void TestFb::computedDecimalsStayExact()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QFETCH(int, scale);
    // This function runs once per data row in the same database, so the table is made on the first
    // call and shared by the rest.
    static bool created = false;
    if (!created) {
        m_att.execute(u"CREATE TABLE CD (A NUMERIC(18,4), B NUMERIC(18,2), C NUMERIC(15,2), D NUMERIC(9,4))"_s);
        m_att.execute(u"INSERT INTO CD VALUES (1234567890.1244, 99999999999999.98, 1234567890123.45, 0.0001)"_s);
        m_att.execute(u"INSERT INTO CD VALUES (0.0001, 0.01, 0.01, 0)"_s);
        created = true;
    }
    const DataPacket p = m_att.query(u"SELECT %1 FROM CD"_s.arg(expression));
    QCOMPARE(p.fields().at(0).type, FieldType::Fixed);
    // The field keeps the scale of the SQL expression even where the value has been rounded to
    // four places: the product of two four-place columns reports 8.
    QCOMPARE(p.fields().at(0).scale, scale);
    // Through the XML form as the windows receive it.
    DataPacket back;
    QVERIFY(DataPacket::fromXml(p.toXml(), back));
    // The cast gives both list elements the type const DataPacket *; without it the list would mix
    // two pointer types and the loop would not compile.
    for (const DataPacket *packet : {&p, static_cast<const DataPacket *>(&back)}) {
        const QVariant v = packet->value(0, 0);
        QCOMPARE(v.metaType().id(), qMetaTypeId<FixedDecimal>());
        QCOMPARE(v.value<FixedDecimal>(), fx(expected.toLatin1().constData()));
    }
}

// Lengths are counted in characters, neither in UTF-8 bytes nor in the UTF-16 units of QString. A
// column of 50 characters reserves 200 bytes at four bytes each, and the rows lie on both sides of
// both limits.
void TestFb::textLongerThanItsColumn_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // what reads back; empty: refused as too long
    QTest::addColumn<int>("actual");     // the length the refusal names

    const QString ascii5000(5000, u'a');
    // One character of four UTF-8 bytes that takes two units in a QString, so QString::size()
    // would report 100 for fifty of them.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("ascii 5000 into varchar(50)") << u"VARCHAR(50)"_s << ascii5000 << QString() << 5000;
    QTest::newRow("ascii 5000 into varchar(5000)") << u"VARCHAR(5000)"_s << ascii5000 << ascii5000 << 0;
    QTest::newRow("ascii 51 into varchar(50)") << u"VARCHAR(50)"_s << QString(51, u'a') << QString() << 51;
    // More UTF-8 bytes than the column holds, cut inside a character by the engine.
    QTest::newRow("chinese 100 into varchar(50)") << u"VARCHAR(50)"_s << u"货"_s.repeated(100) << QString() << 100;
    // 67 characters of three bytes are 201 bytes, one more than the 200 the column reserves. It is
    // the smallest count of this character that goes past the bytes as well as the characters.
    QTest::newRow("chinese 67 into char(50)") << u"CHAR(50)"_s << u"货"_s.repeated(67) << QString() << 67;
    QTest::newRow("chinese 50 into varchar(50)")
        << u"VARCHAR(50)"_s << u"货"_s.repeated(50) << u"货"_s.repeated(50) << 0;
    QTest::newRow("chinese 5000 into varchar(5000)")
        << u"VARCHAR(5000)"_s << u"货"_s.repeated(5000) << u"货"_s.repeated(5000) << 0;
    // 15003 bytes fit easily in the 20000 reserved for 5000 characters, so it is the character
    // count alone that has to refuse this value.
    QTest::newRow("chinese 5001 into varchar(5000)")
        << u"VARCHAR(5000)"_s << u"货"_s.repeated(5001) << QString() << 5001;
    QTest::newRow("4-byte characters 50 into varchar(50)")
        << u"VARCHAR(50)"_s << emoji.repeated(50) << emoji.repeated(50) << 0;
    // Fifty of these fill the column's 200 bytes exactly and are still 50 characters, so the value
    // must be accepted.
    QTest::newRow("4-byte characters 50 and one more")
        << u"VARCHAR(50)"_s << emoji.repeated(50) + u'x' << QString() << 51;
    // Beyond the column's bytes the engine used to drop the rest without a word.
    QTest::newRow("text after many blanks")
        << u"VARCHAR(50)"_s << QString(50, u'a') + QString(300, u' ') + u'x' << QString() << 351;
    // The text takes 150 bytes, so the first 200 bytes are the text and 50 blanks. Cut there, the
    // value would look like one that fits, with nothing but insignificant blanks after it. The
    // refusal must still count 50 + 300 + 1 = 351 characters.
    QTest::newRow("chinese text after many blanks")
        << u"VARCHAR(50)"_s << u"货"_s.repeated(50) + QString(300, u' ') + u'x' << QString() << 351;
    // Trailing blanks are not significant: the value fits and loses them.
    QTest::newRow("only blanks beyond the length")
        << u"VARCHAR(50)"_s << u"货"_s.repeated(50) + QString(300, u' ') << u"货"_s.repeated(50) << 0;
}

// An empty stored column means the value must be refused both when inserted and when compared in a
// WHERE clause. Otherwise it is inserted, read back and searched for with the original text.
void TestFb::textLongerThanItsColumn()
{
    QFETCH(QString, columnType);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(int, actual);
    constexpr qint64 stringTruncation = 335544914;

    const QString table = u"TL%1"_s.arg(++m_table);
    m_att.execute(u"CREATE TABLE %1 (V %2)"_s.arg(table, columnType));
    const QString insert = u"INSERT INTO %1 (V) VALUES (?)"_s.arg(table);
    const QString select = u"SELECT COUNT(*) FROM %1 WHERE V = ?"_s.arg(table);
    if (stored.isEmpty()) {
        // Takes the declared length out of the type: VARCHAR(50) gives "50)" after the opening
        // bracket and 50 before the closing one.
        const int expected = columnType.section(u'(', 1).section(u')', 0, 0).toInt();
        const QString limits = u"expected length %1, actual %2"_s.arg(expected).arg(actual);
        // The parameter takes its length limit from column V in the comparison too. A search that
        // cut its value silently could find a row that does not match, so the SELECT must fail
        // just like the INSERT.
        for (const QString &sql : {insert, select}) {
            try {
                m_att.execute(sql, {text});
                // QFAIL records the failure and returns from the function without throwing, so the
                // handler below cannot swallow it.
                QFAIL(qPrintable(u"refusal expected: "_s + sql));
            } catch (const fb::Error &e) {
                QVERIFY2(e.hasCode(stringTruncation), qPrintable(e.message()));
                QVERIFY2(e.message().contains(u"string right truncation"_s), qPrintable(e.message()));
                QVERIFY2(e.message().contains(limits), qPrintable(e.message()));
                QCOMPARE(e.sql(), sql);
            }
        }
        // The refused insert must leave no shortened row behind.
        QCOMPARE(m_att.query(u"SELECT COUNT(*) FROM %1"_s.arg(table)).value(0, 0).toLongLong(), 0);
        return;
    }
    m_att.execute(insert, {text});
    const DataPacket p = m_att.query(u"SELECT V FROM %1"_s.arg(table));
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.value(0, 0).toString(), stored);
    // The search uses the untrimmed text: SQL comparison ignores trailing blanks, so the row whose
    // stored value lost its 300 blanks is still found.
    QCOMPARE(m_att.query(select, {text}).value(0, 0).toLongLong(), 1);
}

// Field definitions come from the prepared statement, so they must be complete for a table without
// rows. Names follow SQL rules: a quoted alias keeps its spelling, while the unquoted mc and n
// come back in upper case.
void TestFb::columnNamesAndTypes()
{
    m_att.execute(u"CREATE TABLE CT (JE NUMERIC(18,4), MC VARCHAR(30), BZ BLOB SUB_TYPE TEXT, TP BLOB, "
                  "RQ DATE, SJ TIMESTAMP, SL INTEGER, OK BOOLEAN, F DOUBLE PRECISION)"_s);
    const DataPacket p =
        m_att.query(u"SELECT JE AS \"金额\", mc, BZ, TP, RQ, SJ, SL, OK, F, COUNT(*) OVER () AS n FROM CT"_s);
    QCOMPARE(p.rowCount(), 0);
    const QList<FieldDef> &f = p.fields();
    QCOMPARE(f.size(), 10);
    QCOMPARE(f[0].name, u"金额"_s);
    QCOMPARE(f[0].type, FieldType::Fixed);
    QCOMPARE(f[0].scale, 4);
    QCOMPARE(f[1].name, u"MC"_s);
    QCOMPARE(f[1].type, FieldType::Text);
    // The size is the declared number of characters, not the number of bytes reserved for them.
    QCOMPARE(f[1].size, 30);
    QCOMPARE(f[2].type, FieldType::Text);
    // A text blob has no declared length and reports 0, so a size of 0 means no limit and not an
    // empty column.
    QCOMPARE(f[2].size, 0);
    // BLOB without a sub type is binary and so gets its own field type, while the text blob above
    // counts as Text.
    QCOMPARE(f[3].type, FieldType::Blob);
    QCOMPARE(f[4].type, FieldType::Date);
    QCOMPARE(f[5].type, FieldType::Timestamp);
    QCOMPARE(f[6].type, FieldType::Integer);
    QCOMPARE(f[7].type, FieldType::Boolean);
    QCOMPARE(f[8].type, FieldType::Float);
    QCOMPARE(f[9].name, u"N"_s);
    // Fields are found by their result name and not by the source column: JE was renamed by its
    // alias. The next check shows that upper and lower case do not matter for the names that
    // exist.
    QCOMPARE(p.fieldIndex(u"je"), -1);
    QCOMPARE(p.fieldIndex(u"Mc"), 1);
}

void TestFb::parametersConvertedByEngine()
{
    // Each value is sent as its own type and converted by the engine to the column's.
    m_att.execute(u"CREATE TABLE PC (N NUMERIC(18,4), T VARCHAR(30), D DATE, I INTEGER)"_s);
    // The integer goes to a NUMERIC column, the decimal to VARCHAR, and two texts to DATE and
    // INTEGER. The decimal arrives as -3.2500 because it is sent with four places and the engine
    // writes all of them.
    m_att.execute(u"INSERT INTO PC VALUES (?, ?, ?, ?)"_s,
                  {qint64(7), QVariant::fromValue(fx("-3.25")), u"2023-05-06"_s, u"42"_s});
    const DataPacket p = m_att.query(u"SELECT N, T, D, I FROM PC"_s);
    QCOMPARE(p.value(0, 0).value<FixedDecimal>(), fx("7"));
    QCOMPARE(p.value(0, 1).toString(), u"-3.2500"_s);
    QCOMPARE(p.value(0, 2).toDate(), QDate(2023, 5, 6));
    QCOMPARE(p.value(0, 3).toLongLong(), 42);

    // Text that is not a number reaches the engine and comes back as its conversion error.
    try {
        m_att.execute(u"INSERT INTO PC (N) VALUES (?)"_s, {u"abc"_s});
        QFAIL("conversion error expected");
    } catch (const fb::Error &e) {
        QVERIFY2(e.message().contains(u"conversion error"_s, Qt::CaseInsensitive), qPrintable(e.message()));
    }
}

// A Statement is prepared with one transaction and is given the transaction to run in on each
// call. Reuse must carry nothing over: 50 inserts with new values report one row each, and a
// search without a match returns an empty packet and not the previous result.
void TestFb::preparedStatementReused()
{
    m_att.execute(u"CREATE TABLE PS (ID INTEGER, MC VARCHAR(20))"_s);
    fb::Transaction tra(m_att);
    fb::Statement ins(tra, u"INSERT INTO PS VALUES (?, ?)"_s);
    QCOMPARE(ins.parameterCount(), 2);
    QVERIFY(!ins.isSelect());
    for (int i = 0; i < 50; ++i)
        QCOMPARE(ins.execute(tra, {i, u"名称%1"_s.arg(i)}), 1);
    tra.commit();

    fb::Transaction tra2(m_att);
    fb::Statement sel(tra2, u"SELECT MC FROM PS WHERE ID = ?"_s);
    QVERIFY(sel.isSelect());
    QCOMPARE(sel.columns().size(), 1);
    for (int i : {0, 17, 49})
        QCOMPARE(sel.query(tra2, {i}).value(0, 0).toString(), u"名称%1"_s.arg(i));
    QCOMPARE(sel.query(tra2, {999}).rowCount(), 0);
}

// Uses its own attachment because preparedCount() belongs to the attachment, and the tests before
// this one have used m_att. Kept statements stay beyond the limit of the cache, whereas Cached
// ones share CachedStatements places.
void TestFb::statementCacheKeepsRecentTexts()
{
    fb::Attachment att;
    att.open(m_dbPath, user, password);
    att.execute(u"CREATE TABLE SC (ID INTEGER, MC VARCHAR(20))"_s);
    att.execute(u"INSERT INTO SC VALUES (1, 'a')"_s);
    // The two statements above named no Reuse and so left nothing prepared behind.
    QCOMPARE(att.preparedCount(), 0);
    {
        fb::Transaction tra(att);
        QCOMPARE(tra.query(u"SELECT MC FROM SC WHERE ID = ?"_s, {1}, fb::Reuse::Kept).value(0, 0).toString(), u"a"_s);
        QCOMPARE(tra.execute(u"UPDATE SC SET MC = 'b' WHERE ID = 1"_s, {}, fb::Reuse::Cached), 1);
        QCOMPARE(att.preparedCount(), 2);
        // The same texts again use the statements already prepared.
        QCOMPARE(tra.query(u"SELECT MC FROM SC WHERE ID = ?"_s, {1}, fb::Reuse::Kept).value(0, 0).toString(), u"b"_s);
        QCOMPARE(tra.execute(u"UPDATE SC SET MC = 'b' WHERE ID = 1"_s, {}, fb::Reuse::Cached), 1);
        QCOMPARE(att.preparedCount(), 2);
        // Statements run once are not kept.
        QCOMPARE(tra.query(u"SELECT count(*) FROM SC"_s).value(0, 0).toLongLong(), 1);
        QCOMPARE(att.preparedCount(), 2);

        // The cache of recent texts stays small; the kept statement stays as well.
        for (int i = 0; i < fb::Attachment::CachedStatements + 10; ++i)
            QCOMPARE(tra.query(u"SELECT %1 FROM RDB$DATABASE"_s.arg(i), {}, fb::Reuse::Cached).value(0, 0).toInt(), i);
        // The loop ran ten more different texts than the cache has places, so the cache is full
        // and the older texts have been dropped. The one extra is the Kept SELECT.
        QCOMPARE(att.preparedCount(), fb::Attachment::CachedStatements + 1);
        QCOMPARE(tra.query(u"SELECT MC FROM SC WHERE ID = ?"_s, {1}, fb::Reuse::Kept).value(0, 0).toString(), u"b"_s);
        // An unchanged count shows that the kept statement was found again; preparing it anew
        // would have had to add an entry or push one out.
        QCOMPARE(att.preparedCount(), fb::Attachment::CachedStatements + 1);
        tra.commit();
    }
    // Reopening forgets every statement of the old attachment.
    att.open(m_dbPath, user, password);
    QCOMPARE(att.preparedCount(), 0);
    QCOMPARE(att.query(u"SELECT MC FROM SC"_s).value(0, 0).toString(), u"b"_s);
    att.close();
    QCOMPARE(att.preparedCount(), 0);
    // The attachment with statements prepared on SC is closed before another one drops the table.
    m_att.execute(u"DROP TABLE SC"_s);
}

// A prepared SELECT * carries the column list from the time it was prepared, so a statement kept
// across an ALTER TABLE would go on returning the old columns. Two attachments are needed to show
// that a change made through one reaches the other.
void TestFb::metadataChangeForgetsPreparedStatements()
{
    fb::Attachment reader, writer;
    reader.open(m_dbPath, user, password);
    writer.open(m_dbPath, user, password);
    writer.execute(u"CREATE TABLE MC1 (ID INTEGER)"_s);
    writer.execute(u"INSERT INTO MC1 VALUES (7)"_s);
    const QString sql = u"SELECT * FROM MC1"_s;
    {
        fb::Transaction tra(reader);
        QCOMPARE(tra.query(sql, {}, fb::Reuse::Cached).fields().size(), 1);
        QCOMPARE(tra.query(sql, {}, fb::Reuse::Kept).fields().size(), 1);
        // The reader's transaction ends before the writer alters the table it has been reading.
        tra.commit();
    }
    // The same text counts twice, since Cached and Kept statements are held separately.
    QCOMPARE(reader.preparedCount(), 2);

    // A column added through another attachment of the process: the reader prepares its texts again and
    // sees the new column, in the cache and among the kept statements.
    writer.execute(u"ALTER TABLE MC1 ADD NAME VARCHAR(10)"_s);
    // The count falls to 0 as soon as the writer's ALTER returns, with no call on the reader in
    // between.
    QCOMPARE(reader.preparedCount(), 0);
    {
        fb::Transaction tra(reader);
        const DataPacket cached = tra.query(sql, {}, fb::Reuse::Cached);
        QCOMPARE(cached.fields().size(), 2);
        QCOMPARE(cached.fields().at(1).name, u"NAME"_s);
        QCOMPARE(tra.query(sql, {}, fb::Reuse::Kept).fields().size(), 2);
        // The metadata change itself is never kept.
        tra.execute(u"CREATE TABLE MC2 (ID INTEGER)"_s, {}, fb::Reuse::Cached);
        // The reader's own CREATE TABLE also clears the two statements prepared just above, and
        // asking for Cached does not make it stay.
        QCOMPARE(reader.preparedCount(), 0);
        tra.commit();
    }
    reader.close();
    writer.execute(u"DROP TABLE MC2"_s);
    writer.execute(u"DROP TABLE MC1"_s);
}

// A statement that fails is dropped from the prepared ones, so the next use of the same text
// starts afresh. The transaction itself lives on: rows 1 and 2 are both there after the commit,
// and only the duplicate is missing.
void TestFb::failingCachedStatementIsPreparedAgain()
{
    fb::Attachment att;
    att.open(m_dbPath, user, password);
    att.execute(u"CREATE TABLE FC (ID INTEGER NOT NULL PRIMARY KEY)"_s);
    fb::Transaction tra(att);
    const QString ins = u"INSERT INTO FC VALUES (?)"_s;
    QCOMPARE(tra.execute(ins, {1}, fb::Reuse::Kept), 1);
    QCOMPARE(att.preparedCount(), 1);
    try {
        tra.execute(ins, {1}, fb::Reuse::Kept);
        QFAIL("the second row with the same key was stored");
    } catch (const fb::Error &e) {
        QVERIFY(e.hasCode(isc_unique_key_violation_code()));
        // The error carries the text of the failing statement even when that statement came from
        // the kept ones.
        QCOMPARE(e.sql(), ins);
    }
    QCOMPARE(att.preparedCount(), 0);
    QCOMPARE(tra.execute(ins, {2}, fb::Reuse::Kept), 1);
    QCOMPARE(att.preparedCount(), 1);
    tra.commit();
    QCOMPARE(att.query(u"SELECT count(*) FROM FC"_s).value(0, 0).toLongLong(), 2);
    att.close();
    m_att.execute(u"DROP TABLE FC"_s);
}

// Follows the two rows through: 1 and 2 become 11 and 12, the first delete takes 11, and the same
// delete again reports 0 rows, which is a normal result and not an error.
void TestFb::executeReturnsAffectedRows()
{
    m_att.execute(u"CREATE TABLE AR (ID INTEGER)"_s);
    QCOMPARE(m_att.execute(u"INSERT INTO AR SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE"_s), 2);
    QCOMPARE(m_att.execute(u"UPDATE AR SET ID = ID + 10"_s), 2);
    QCOMPARE(m_att.execute(u"DELETE FROM AR WHERE ID = 11"_s), 1);
    QCOMPARE(m_att.execute(u"DELETE FROM AR WHERE ID = 11"_s), 0);
}

void TestFb::procedureOutputAsPacket()
{
    // The procedure body contains semicolons, so the terminator is switched to ^ around it;
    // otherwise the script would be split in the middle of the body.
    fb::runScript(m_att, uR"(SET TERM ^ ;
CREATE PROCEDURE ADDX (A NUMERIC(18,4), B NUMERIC(18,4)) RETURNS (S NUMERIC(18,4)) AS
BEGIN
  S = A + B;
END^
SET TERM ; ^)"_s);
    // 0.1 + 0.2 must be exactly 0.3; in doubles the sum is 0.30000000000000004. The output
    // parameters of the procedure arrive as a packet of one row, like a SELECT.
    const DataPacket p = m_att.query(u"EXECUTE PROCEDURE ADDX(?, ?)"_s,
                                     {QVariant::fromValue(fx("0.1")), QVariant::fromValue(fx("0.2"))});
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.fields().at(0).name, u"S"_s);
    QCOMPARE(p.value(0, 0).value<FixedDecimal>(), fx("0.3"));

    m_att.execute(u"CREATE TABLE RT_RET (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, MC VARCHAR(5))"_s);
    // An INSERT with RETURNING also goes through query(), and the returned columns form the single
    // row.
    const DataPacket r = m_att.query(u"INSERT INTO RT_RET (MC) VALUES ('a') RETURNING ID"_s);
    QCOMPARE(r.rowCount(), 1);
    QVERIFY(r.value(0, 0).toLongLong() >= 1);
}

// A code of 0 means that no code is checked and the message text alone decides. Each statement
// fails for a single reason: the row with ID 2 is new and repeats only MC, so the message must
// name UNQ1_DM.
void TestFb::databaseMessages_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qint64>("code");
    QTest::newRow("primary key") << u"INSERT INTO DM VALUES (1, 'b')"_s << u"violation of PRIMARY or UNIQUE KEY"_s
                                 << qint64(isc_unique_key_violation_code());
    QTest::newRow("unique constraint name")
        << u"INSERT INTO DM VALUES (2, 'a')"_s << u"UNQ1_DM"_s << qint64(isc_unique_key_violation_code());
    QTest::newRow("syntax") << u"SELEC * FROM DM"_s << u"Token unknown"_s << qint64(335544634);
    QTest::newRow("unknown table") << u"SELECT * FROM NO_SUCH_TABLE"_s << u"NO_SUCH_TABLE"_s << qint64(0);
    QTest::newRow("string too long") << u"INSERT INTO DM VALUES (3, 'abcdefghijk')"_s << u"string right truncation"_s
                                     << qint64(0);
}

void TestFb::databaseMessages()
{
    QFETCH(QString, sql);
    QFETCH(QString, needle);
    QFETCH(qint64, code);
    static bool created = false;
    if (!created) {
        m_att.execute(u"CREATE TABLE DM (ID INTEGER NOT NULL PRIMARY KEY, MC VARCHAR(10), "
                      "CONSTRAINT UNQ1_DM UNIQUE (MC))"_s);
        m_att.execute(u"INSERT INTO DM VALUES (1, 'a')"_s);
        created = true;
    }
    try {
        m_att.execute(sql);
        QFAIL("the statement should fail");
    } catch (const fb::Error &e) {
        QVERIFY2(e.message().contains(needle), qPrintable(e.message()));
        QCOMPARE(e.sql(), sql);
        if (code)
            QVERIFY2(e.hasCode(code), qPrintable(e.message()));
    }
    // The count stays at the one row inserted at the start, so a failed statement leaves nothing
    // behind and the data rows do not influence each other.
    QCOMPARE(m_att.query(u"SELECT COUNT(*) FROM DM"_s).value(0, 0).toLongLong(), 1);
}

// Checks both directions: a placeholder without a value, and a value without a placeholder.
void TestFb::wrongParameterCount()
{
    QVERIFY_THROWS_EXCEPTION(fb::Error, m_att.query(u"SELECT 1 FROM RDB$DATABASE WHERE 1 = ?"_s));
    QVERIFY_THROWS_EXCEPTION(fb::Error, m_att.query(u"SELECT 1 FROM RDB$DATABASE"_s, {1}));
}

void TestFb::rollbackOnDestruction()
{
    m_att.execute(u"CREATE TABLE RB (ID INTEGER)"_s);
    {
        // The block leaves the transaction without a commit. Inside it the row is visible to its
        // own transaction, and after the destructor has run it must be gone.
        fb::Transaction tra(m_att);
        tra.execute(u"INSERT INTO RB VALUES (1)"_s);
        QCOMPARE(tra.query(u"SELECT COUNT(*) FROM RB"_s).value(0, 0).toLongLong(), 1);
    }
    QCOMPARE(m_att.query(u"SELECT COUNT(*) FROM RB"_s).value(0, 0).toLongLong(), 0);

    // Leaving through a failure undoes the work done before it.
    try {
        fb::Transaction tra(m_att);
        tra.execute(u"INSERT INTO RB VALUES (2)"_s);
        // The conversion error throws before the commit is reached, so the destructor undoes the
        // first insert while the exception leaves the block. The empty handler is enough, as the
        // count afterwards is the actual check.
        tra.execute(u"INSERT INTO RB VALUES ('not a number')"_s);
        tra.commit();
    } catch (const fb::Error &) {
    }
    QCOMPARE(m_att.query(u"SELECT COUNT(*) FROM RB"_s).value(0, 0).toLongLong(), 0);

    fb::Transaction tra(m_att);
    tra.execute(u"INSERT INTO RB VALUES (3)"_s);
    tra.rollback();
    QVERIFY(!tra.isActive());
    // A finished transaction must refuse a commit with an error, so that a caller does not take
    // lost work for saved work.
    QVERIFY_THROWS_EXCEPTION(fb::Error, tra.commit());
}

// Two attachments to one file check when work becomes visible to others. commitRetaining()
// publishes the first row and leaves the transaction usable for the second, which needs commit()
// to appear.
void TestFb::commitMakesVisible()
{
    m_att.execute(u"CREATE TABLE CV (ID INTEGER)"_s);
    fb::Attachment other;
    other.open(m_dbPath, user, password);
    fb::Transaction tra(m_att);
    tra.execute(u"INSERT INTO CV VALUES (1)"_s);
    QCOMPARE(other.query(u"SELECT COUNT(*) FROM CV"_s).value(0, 0).toLongLong(), 0);
    tra.commitRetaining();
    QCOMPARE(other.query(u"SELECT COUNT(*) FROM CV"_s).value(0, 0).toLongLong(), 1);
    tra.execute(u"INSERT INTO CV VALUES (2)"_s);
    tra.commit();
    QCOMPARE(other.query(u"SELECT COUNT(*) FROM CV"_s).value(0, 0).toLongLong(), 2);

    // A no-wait transaction meeting another's uncommitted update fails at once with the lock conflict text.
    fb::Transaction a(m_att);
    a.execute(u"UPDATE CV SET ID = 5 WHERE ID = 1"_s);
    fb::TransactionOptions noWait;
    noWait.wait = false;
    // Declared after the attachment it runs on, so it is destroyed and rolled back while that
    // connection is still open.
    fb::Transaction b(other, noWait);
    try {
        b.execute(u"UPDATE CV SET ID = 6 WHERE ID = 1"_s);
        QFAIL("lock conflict expected");
    } catch (const fb::Error &e) {
        QVERIFY2(e.message().contains(u"lock conflict"_s, Qt::CaseInsensitive) ||
                     e.message().contains(u"deadlock"_s, Qt::CaseInsensitive),
                 qPrintable(e.message()));
    }
}

void TestFb::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QByteArray random(64 * 1024, '\0');
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(12345);
    for (char &c : random)
        c = char(gen.bounded(256));
    QTest::newRow("random bytes") << random;
    QTest::newRow("text file") << QByteArray("this is not a database\n");
    // A real database cut after its first pages.
    QFile f(m_dbPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // 49152 bytes, three pages of 16384. The header page is intact, so the file still looks like a
    // database at first, but later pages it refers to are missing.
    QTest::newRow("truncated database") << f.read(16384 * 3);
}

// A file that is no database must lead to an fb::Error with a message, whether on opening or on
// first use, and must not be changed on the way.
void TestFb::badFiles()
{
    QFETCH(QByteArray, content);
    const QString path =
        m_dir.filePath(u"bad-%1.fdb"_s).arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    // The missing case skips this block, so the path names a file that does not exist.
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    fb::Attachment att;
    try {
        att.open(path, user, password);
        // A truncated file may open; using it must then fail cleanly.
        att.query(u"SELECT COUNT(*) FROM RDB$RELATIONS"_s);
        // Reading a user table needs pages further into the file, for a truncated copy that still
        // answers the query on the system table.
        att.query(u"SELECT COUNT(*) FROM RT1"_s);
        QFAIL("opening a bad file should fail");
    } catch (const fb::Error &e) {
        QVERIFY(!e.message().isEmpty());
        qInfo("%s", qPrintable(e.message().section(u'\n', 0, 1)));
    }
    // Trying to open must not create the missing file, nor extend or shorten a damaged one.
    QVERIFY(content.isEmpty() ? !QFile::exists(path) : QFileInfo(path).size() == content.size());
}

void TestFb::readOnlyFolder()
{
    const QString folder = m_dir.filePath(u"ro"_s);
    QVERIFY(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + u"/probe"_s);
    // A privileged user can write here whatever the permissions say, so the expected failure would
    // not occur. The probe file is removed and the permissions put back before skipping.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("running with privileges that ignore folder permissions (root)");
    }
    fb::Attachment att;
    QVERIFY_THROWS_EXCEPTION(fb::Error, att.create(folder + u"/new.fdb"_s, user, password));
    QVERIFY(!att.isOpen());
    // Write permission returns so that the folder can be cleaned up normally at the end.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestFb::createExistingFileRefused()
{
    // The target file exists and is also open in m_att at this moment, so both its presence and
    // its contents must survive the attempt.
    fb::Attachment att;
    try {
        att.create(m_dbPath, user, password);
        QFAIL("creating over an existing database must fail");
    } catch (const fb::Error &e) {
        QVERIFY2(!e.message().isEmpty(), "message expected");
    }
    // The existing database is untouched.
    QVERIFY(m_att.query(u"SELECT COUNT(*) FROM RDB$RELATIONS"_s).value(0, 0).toLongLong() > 0);
}

// The explicit page size is read back from the engine to show that it was applied. After drop()
// the attachment is closed, and a second drop() must throw because there is no open database left
// to remove.
void TestFb::dropRemovesFile()
{
    const QString path = m_dir.filePath(u"drop.fdb"_s);
    fb::Attachment att;
    att.create(path, user, password, 8192);
    QCOMPARE(att.query(u"SELECT MON$PAGE_SIZE FROM MON$DATABASE"_s).value(0, 0).toLongLong(), 8192);
    att.drop();
    QVERIFY(!att.isOpen());
    QVERIFY(!QFile::exists(path));
    QVERIFY_THROWS_EXCEPTION(fb::Error, att.drop());
}

void TestFb::splitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    // The terminator and the blank space around a statement are not part of the result, as the
    // space before the last semicolon shows.
    QTest::newRow("plain") << u"CREATE TABLE A (X INT);\n\nINSERT INTO A VALUES (1) ;"_s
                           << QStringList{u"CREATE TABLE A (X INT)"_s, u"INSERT INTO A VALUES (1)"_s};
    // Semicolons inside strings, quoted names and comments do not end a statement, and a doubled
    // quote does not end the string. The line comment after the first statement disappears, while
    // the block comment stays in front of the second.
    QTest::newRow("quotes and comments")
        << u"INSERT INTO A VALUES ('a;b''c'); -- tail; comment\n/* block; */ INSERT INTO \"B;\" VALUES (2);"_s
        << QStringList{u"INSERT INTO A VALUES ('a;b''c')"_s, u"/* block; */ INSERT INTO \"B;\" VALUES (2)"_s};
    // SET TERM, SET SQL DIALECT and COMMIT are handled by the splitter and not passed on as
    // statements. Between the two SET TERM lines only ^ ends a statement, so the trigger keeps its
    // inner semicolons.
    QTest::newRow("set term")
        << u"SET SQL DIALECT 3;\nSET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END^\n"
           "SET TERM ; ^\nCOMMIT WORK;\nSELECT 1 FROM RDB$DATABASE;"_s
        << QStringList{u"CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END"_s,
                       u"SELECT 1 FROM RDB$DATABASE"_s};
    QTest::newRow("last without terminator")
        << u"SELECT 1 FROM RDB$DATABASE"_s << QStringList{u"SELECT 1 FROM RDB$DATABASE"_s};
    // A line comment vanishes, but a block comment ended by the terminator comes out as a piece of
    // its own, so a caller may receive text that contains nothing to run.
    QTest::newRow("only comments") << u"-- nothing ; here\n/* ; */ ;"_s << QStringList{u"/* ; */"_s};
}

void TestFb::splitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(fb::splitScript(script), statements);
}

void TestFb::runScriptBuildsSchema()
{
    const QString script = uR"(
-- a small schema in the style of the account-set scripts
CREATE DOMAIN D_JE AS NUMERIC(18,4) DEFAULT 0;
CREATE TABLE SC_A (ID INTEGER NOT NULL PRIMARY KEY, JE D_JE, MC VARCHAR(20) DEFAULT '未命名;');
CREATE EXCEPTION SC_NO 'Cannot delete; in use';
SET TERM ^ ;
CREATE TRIGGER SC_A_BD FOR SC_A BEFORE DELETE AS
BEGIN
  /* refuse the first row; keep the others */
  IF (OLD.ID = 1) THEN EXCEPTION SC_NO;
END^
SET TERM ; ^
INSERT INTO SC_A (ID, JE) VALUES (1, 2.5);
INSERT INTO SC_A (ID, MC) VALUES (2, 'x');
)"_s;
    QList<int> seen;
    // The callback gets a zero-based index and the total. The total is 6 because the domain, the
    // table, the exception, the trigger and the two inserts count, and the SET TERM lines do not.
    fb::runScript(m_att, script, [&](int i, int n) {
        seen.append(i);
        // Inside the lambda a failed QCOMPARE returns from the lambda alone; the failure is
        // recorded, and the script goes on.
        QCOMPARE(n, 6);
    });
    QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 4, 5}));
    const DataPacket p = m_att.query(u"SELECT ID, JE, MC FROM SC_A ORDER BY ID"_s);
    QCOMPARE(p.rowCount(), 2);
    QCOMPARE(p.value(0, 1).value<FixedDecimal>(), fx("2.5"));
    // The first insert leaves out MC and the second leaves out JE. The values read here come from
    // the column default, semicolon included, and from the default of the domain.
    QCOMPARE(p.value(0, 2).toString(), u"未命名;"_s);
    QCOMPARE(p.value(1, 1).value<FixedDecimal>(), fx("0"));
    try {
        m_att.execute(u"DELETE FROM SC_A WHERE ID = 1"_s);
        QFAIL("the trigger should refuse");
    } catch (const fb::Error &e) {
        QVERIFY2(e.message().contains(u"Cannot delete; in use"_s), qPrintable(e.message()));
    }
    QCOMPARE(m_att.execute(u"DELETE FROM SC_A WHERE ID = 2"_s), 1);
}

void TestFb::runScriptStopsAtFailure()
{
    const QString script =
        u"CREATE TABLE SF_A (X INTEGER);\nCREATE TABLE SF_A (Y INTEGER);\nCREATE TABLE SF_B (X INTEGER);"_s;
    try {
        fb::runScript(m_att, script);
        QFAIL("the second statement should fail");
    } catch (const fb::Error &e) {
        // The error names the second statement, so a caller can point to the failing place in the
        // script.
        QCOMPARE(e.sql(), u"CREATE TABLE SF_A (Y INTEGER)"_s);
        QVERIFY2(e.message().contains(u"SF_A"_s), qPrintable(e.message()));
    }
    // The first statement was committed, the third never ran.
    const DataPacket p =
        m_att.query(u"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'SF_'"_s);
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.value(0, 0).toString(), u"SF_A"_s);
}

// Takes the path data goes through on a backup: write, back up, change, restore over the original.
// Attachments live in blocks so that the database is closed when the restore replaces it.
void TestFb::backupAndRestore()
{
    const QString db = m_dir.filePath(u"bk.fdb"_s);
    const QString bak = m_dir.filePath(u"bk.VoBak"_s);
    {
        fb::Attachment att;
        att.create(db, user, password);
        att.execute(u"CREATE TABLE BK (ID INTEGER, JE NUMERIC(18,4), MC VARCHAR(20), M BLOB SUB_TYPE TEXT)"_s);
        att.execute(u"INSERT INTO BK VALUES (1, 12.3456, '客户甲', '备注')"_s);
        att.execute(u"INSERT INTO BK VALUES (2, -0.0001, '客户乙', NULL)"_s);
    }
    // The lambda closes its attachment on return and leaves just the packet to compare with after
    // the restore.
    const DataPacket before = [&] {
        fb::Attachment att;
        att.open(db, user, password);
        return att.query(u"SELECT * FROM BK ORDER BY ID"_s);
    }();

    QStringList lines;
    QString error;
    QVERIFY2(fb::backupDatabase(
                 db, bak, {user, password},
                 [&](const QString &l) {
                     // The callback receives each progress line and returns whether to go on;
                     // false cancels the run, as backupCancelled shows.
                     lines.append(l);
                     return true;
                 },
                 &error),
             qPrintable(error));
    QVERIFY(QFileInfo(bak).size() > 0);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.join(u'\n').contains(u"BK"_s), qPrintable(lines.join(u'\n')));

    {
        fb::Attachment att;
        att.open(db, user, password);
        // The deleted rows and the extra table are later than the backup. A restore must bring the
        // rows back and must not leave the table, which shows that the file was replaced and not
        // merged.
        att.execute(u"DELETE FROM BK"_s);
        att.execute(u"CREATE TABLE AFTER_BACKUP (X INTEGER)"_s);
    }

    lines.clear();
    QVERIFY2(fb::restoreDatabase(
                 bak, db, true, {user, password},
                 [&](const QString &l) {
                     lines.append(l);
                     return true;
                 },
                 &error),
             qPrintable(error));
    QVERIFY(!lines.isEmpty());
    fb::Attachment att;
    att.open(db, user, password);
    QCOMPARE(att.query(u"SELECT * FROM BK ORDER BY ID"_s), before);
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AFTER_BACKUP'"_s)
                 .value(0, 0)
                 .toLongLong(),
             0);
    // The database was created without a page size, and the restored one still has the 16384 bytes
    // that came from the default.
    QCOMPARE(att.query(u"SELECT MON$PAGE_SIZE FROM MON$DATABASE"_s).value(0, 0).toLongLong(), 16384);

    // Restoring into a new file leaves the original alone.
    const QString copy = m_dir.filePath(u"bk-copy.fdb"_s);
    QVERIFY2(fb::restoreDatabase(bak, copy, false, {user, password}, {}, &error), qPrintable(error));
    fb::Attachment c;
    c.open(copy, user, password);
    QCOMPARE(c.query(u"SELECT * FROM BK ORDER BY ID"_s), before);
}

void TestFb::restoreWithoutReplaceRefused()
{
    const QString db = m_dir.filePath(u"nr.fdb"_s);
    const QString bak = m_dir.filePath(u"nr.fbk"_s);
    {
        fb::Attachment att;
        att.create(db, user, password);
        att.execute(u"CREATE TABLE NR (X INTEGER)"_s);
    }
    QString error;
    QVERIFY2(fb::backupDatabase(db, bak, {user, password}, {}, &error), qPrintable(error));
    // Size and contents are compared with their state before the refused restore, since a refusal
    // that had already touched the file would be no protection.
    const qint64 size = QFileInfo(db).size();
    QVERIFY(!fb::restoreDatabase(bak, db, false, {user, password}, {}, &error));
    QVERIFY2(error.contains(u"exists"_s, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(QFileInfo(db).size(), size);
    fb::Attachment att;
    att.open(db, user, password);
    // The count is 0 because no row was ever inserted; what matters is that table NR still exists,
    // as the query would throw otherwise.
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM NR"_s).value(0, 0).toLongLong(), 0);
}

void TestFb::backupCancelled()
{
    const QString db = m_dir.filePath(u"cancel.fdb"_s);
    const QString bak = m_dir.filePath(u"cancel.fbk"_s);
    {
        fb::Attachment att;
        att.create(db, user, password);
        // Several tables make sure the backup reports at least three lines, as the callback below
        // cancels on the third.
        fb::runScript(att, u"CREATE TABLE C1 (X INTEGER); CREATE TABLE C2 (X INTEGER); CREATE TABLE C3 (X INTEGER);"_s);
    }
    int calls = 0;
    QString error;
    QVERIFY(!fb::backupDatabase(
        db, bak, {user, password}, [&](const QString &) { return ++calls < 3; }, &error));
    // The callback returned true, true and then false. A count of exactly 3 shows that it was not
    // called again after cancelling.
    QCOMPARE(calls, 3);
    QCOMPARE(error, u"Cancelled."_s);
    // An unfinished backup file is removed, so that it cannot be taken for a usable one later.
    QVERIFY(!QFile::exists(bak));
    // The database stays usable.
    fb::Attachment att;
    att.open(db, user, password);
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM C1"_s).value(0, 0).toLongLong(), 0);
}

void TestFb::restoreRefusesBadBackup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("truncated") << u"truncated"_s;
    QTest::newRow("foreign") << u"foreign"_s;
    QTest::newRow("missing") << u"missing"_s;
}

// Runs two restores from the same bad backup: one into a new file, which must not remain
// afterwards, and one over a good database, which must keep its 200 rows. The missing kind has no
// branch below, so its backup file is never written.
void TestFb::restoreRefusesBadBackup()
{
    QFETCH(QString, kind);
    const QString db = m_dir.filePath(u"good-%1.fdb"_s.arg(kind));
    const QString bak = m_dir.filePath(u"bad-%1.fbk"_s.arg(kind));
    {
        fb::Attachment att;
        att.create(db, user, password);
        att.execute(u"CREATE TABLE G (X VARCHAR(100))"_s);
        for (int i = 0; i < 200; ++i)
            att.execute(u"INSERT INTO G VALUES (?)"_s, {QString(u"行"_s).repeated(90)});
    }
    QString error;
    if (kind == u"truncated"_s) {
        QVERIFY2(fb::backupDatabase(db, bak, {user, password}, {}, &error), qPrintable(error));
        QFile f(bak);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Half the file begins as a proper backup and then breaks off, so the error appears in the
        // middle of the restore and not at its start.
        QVERIFY(f.resize(f.size() / 2));
    } else if (kind == u"foreign"_s) {
        QFile f(bak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04 this is a zip file, not a backup").repeated(100));
    }
    const QString target = m_dir.filePath(u"restored-%1.fdb"_s.arg(kind));
    error.clear();
    QVERIFY(!fb::restoreDatabase(bak, target, false, {user, password}, {}, &error));
    QVERIFY(!error.isEmpty());
    qInfo("%s", qPrintable(error.section(u'\n', 0, 2)));
    QVERIFY(!QFile::exists(target));

    // Replacing a good database with a bad backup keeps the good one.
    QVERIFY(!fb::restoreDatabase(bak, db, true, {user, password}, {}, &error));
    fb::Attachment att;
    att.open(db, user, password);
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM G"_s).value(0, 0).toLongLong(), 200);
    // No temporary file of an interrupted restore may be left next to the databases.
    QCOMPARE(QDir(m_dir.path()).entryList({u"*.tmp"_s}), QStringList());
}

void TestFb::validationFindsDamage()
{
    const QString db = m_dir.filePath(u"validate.fdb"_s);
    {
        fb::Attachment att;
        att.create(db, user, password);
        att.execute(u"CREATE TABLE V (ID INTEGER PRIMARY KEY, X VARCHAR(100))"_s);
        // The 5000 rows are inserted inside the engine by one statement, which is much quicker
        // than separate calls and makes the file large enough for its middle to hold pages in use.
        att.execute(u"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN "
                    u"INSERT INTO V VALUES (:I, 'row ' || :I || ' of the validation test'); I = I + 1; END END"_s);
    }
    QString error;
    QVERIFY2(fb::validateDatabase(db, {user, password}, &error), qPrintable(error));

    // Bytes changed inside three pages in the middle of the file, as a bad disk or copy leaves them.
    QFile f(db);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Steps of 997 bytes over 49152 bytes change 50 bytes, about 16 in each stretch of 16384.
    for (qint64 at = size / 2; at < size / 2 + 3 * 16384; at += 997) {
        QVERIFY(f.seek(at));
        // peek() leaves the position where it is, so the write lands on the byte just read. XOR
        // with a value other than zero is certain to change it.
        const char c = f.peek(1).at(0);
        f.write(QByteArray(1, char(c ^ 0x5a)));
    }
    // Closing writes out what QFile still buffers, so the validation reads the changed bytes.
    f.close();
    QVERIFY(!fb::validateDatabase(db, {user, password}, &error));
    QVERIFY2(error.contains(u"validation"_s, Qt::CaseInsensitive), qPrintable(error));
}

void TestFb::restoreRefusedWhileInUse()
{
    const QString db = m_dir.filePath(u"inuse.fdb"_s);
    const QString bak = m_dir.filePath(u"inuse.fbk"_s);
    fb::Attachment att;
    att.create(db, user, password);
    att.execute(u"CREATE TABLE IU (X INTEGER)"_s);
    QString error;
    QVERIFY2(fb::backupDatabase(db, bak, {user, password}, {}, &error), qPrintable(error));
    // Added after the backup was taken, so this row tells the outcomes apart: a count of 1 means
    // the database was kept, and 0 that the backup replaced it.
    att.execute(u"INSERT INTO IU VALUES (1)"_s);

    // att is still open on the target, so replacing the file would pull it away from a live
    // connection; the restore has to refuse.
    QVERIFY(!fb::restoreDatabase(bak, db, true, {user, password}, {}, &error));
    QVERIFY2(error.contains(u"in use"_s), qPrintable(error));
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM IU"_s).value(0, 0).toLongLong(), 1);

    // Cancelling a replacing restore keeps the database too.
    att.close();
    QVERIFY(!fb::restoreDatabase(
        bak, db, true, {user, password}, [](const QString &) { return false; }, &error));
    QCOMPARE(error, u"Cancelled."_s);
    att.open(db, user, password);
    QCOMPARE(att.query(u"SELECT COUNT(*) FROM IU"_s).value(0, 0).toLongLong(), 1);
}

void TestFb::engineHoldsEachFileAlone()
{
    // The exclusive mode: the engine locks every database file it has open for itself, so no other engine
    // (no other process) can open it beside this one, not even to share it.
    const int fd = ::open(QFile::encodeName(m_dbPath).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // A flock lock belongs to one opening of the file, so this second opening conflicts with the
    // engine's even though both are in the same process. LOCK_NB makes the call fail at once where
    // it would otherwise wait for the engine.
    QVERIFY(::flock(fd, LOCK_SH | LOCK_NB) != 0);
    ::close(fd);
    // The lookup must name this very process and its program file, which is what a message about a
    // database in use can show. For a file that does not exist the pid is 0.
    const fb::FileHolder holder = fb::databaseFileHolder(m_dbPath);
    QCOMPARE(holder.pid, qint64(::getpid()));
    QCOMPARE(holder.program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QCOMPARE(fb::databaseFileHolder(m_dir.filePath(u"nothing.fdb"_s)).pid, qint64(0));

    // Lock tables of its own: a folder of this process, whatever the environment said before.
    const QString folder = fb::lockFolder();
    QVERIFY2(QFileInfo(folder).fileName().startsWith(u"engine-%1-"_s.arg(::getpid())), qPrintable(folder));
    // The value set in initTestCase has been replaced, and the folder it named was never created.
    // The process id in the folder name keeps two processes from sharing lock files.
    QCOMPARE(QFile::decodeName(qgetenv("FIREBIRD_LOCK")), folder);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"inherited"_s)));
}

void TestFb::lostLockFolderIsMadeAgain()
{
    // A clean-up of the user's run-time files removes the lock folder and the engine's root while the
    // program runs: the open database works on, and the next database the process opens for the first time
    // (and closes for the last time) gets its lock files in the folder made again.
    const QString folder = fb::lockFolder();
    // The engine's root lies beside the lock folder, under the same parent.
    const QString root = QFileInfo(folder).absolutePath() + u"/fbroot"_s;
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir(root).removeRecursively());
    // m_att was opened before the folders went and already holds what it needs.
    QCOMPARE(m_att.query(u"select 1 from rdb$database"_s).value(0, 0).toLongLong(), 1);

    const QString other = m_dir.filePath(u"after-the-clean-up.fdb"_s);
    {
        fb::Attachment att;
        att.create(other, user, password);
        att.execute(u"create table t (i integer)"_s);
        att.execute(u"insert into t values (1)"_s);
    }
    // Both files are back, so opening another database rebuilt the lock folder and the root
    // together with the files they contain.
    QVERIFY(QFileInfo::exists(folder + u"/.owner"_s));
    QVERIFY(QFileInfo::exists(root + u"/firebird.conf"_s));
    fb::Attachment again;
    again.open(other, user, password);
    QCOMPARE(again.query(u"select count(*) from t"_s).value(0, 0).toLongLong(), 1);
    again.drop();
    QVERIFY(!QFileInfo::exists(other));
}

void TestFb::lockConflictsByCode_data()
{
    QTest::addColumn<bool>("wait"); // the second transaction waits (a second at most) or not at all
    QTest::newRow("no wait") << false;
    QTest::newRow("wait that runs out") << true;
}

// Checks the classification that callers rely on to decide whether another try makes sense.
// Whether the second transaction gives up at once or after its timeout, the error must count as a
// lock conflict and not as a database in use.
void TestFb::lockConflictsByCode()
{
    QFETCH(bool, wait);
    const QString db = m_dir.filePath(u"conflict-%1.fdb"_s.arg(wait));
    fb::Attachment a;
    a.create(db, user, password);
    a.execute(u"create table r (id integer primary key, v integer)"_s);
    a.execute(u"insert into r values (1, 0)"_s);
    fb::Attachment b;
    b.open(db, user, password);
    fb::Transaction holder(a);
    // Left uncommitted on purpose: the holder keeps the row until its destructor rolls back at the
    // end of the test.
    holder.execute(u"update r set v = 1 where id = 1"_s);
    fb::TransactionOptions o;
    o.wait = wait;
    // One second bounds the waiting case. Without a limit the second transaction would wait for a
    // holder that cannot finish, because both run in this one thread.
    o.lockTimeout = wait ? 1 : 0;
    fb::Transaction second(b, o);
    try {
        second.execute(u"update r set v = 2 where id = 1"_s);
        QFAIL("the second update went through");
    } catch (const fb::Error &e) {
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
        QVERIFY(!e.isDatabaseInUse());
    }
    // Other failures are not taken for one.
    try {
        // Row 1 was committed before either transaction began, so this is a duplicate key. It also
        // shows that the second transaction can still be used after the conflict.
        second.execute(u"insert into r values (1, 3)"_s);
        QFAIL("the duplicate key went through");
    } catch (const fb::Error &e) {
        QVERIFY2(!e.isLockConflict(), qPrintable(e.message()));
    }
}

// Supplies main() with a QCoreApplication and no GUI, which engineHoldsEachFileAlone needs for the
// program's path. The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestFb)
#include "tst_fb.moc"
