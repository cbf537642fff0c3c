// The shapes of INSERTs of literals: which statements have one, what it is, and that an INSERT run in its shape
// stores exactly what the statement as written stores (or fails with the same error), column type by column
// type, on a real database; then the gateway's writes through their shapes.

#include "common/fixeddecimal.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"
#include "gateway/insertshape.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every column type the account sets use, and a few more.
const QString TableSql = u"create table t (id integer not null primary key, vc varchar(10), ch char(5), "
                         u"i integer, s smallint, b bigint, n4 numeric(18,4), n2 numeric(9,2), d double precision, "
                         u"dt date, ts timestamp, tx blob sub_type text)"_s;

// What a row holds, column by column, as text the database itself makes (no client conversion in between).
QString stored(fb::Attachment &con, int id)
{
    // A char column comes back padded to its length, so 'ab' in ch reads as "[ab   ]". The
    // brackets make the padding part of the compared text. If ch is null the joined text is null
    // too, not "[]".
    const DataPacket p =
        con.query(u"select vc, '[' || ch || ']', i, s, b, n4, n2, d, dt, ts, tx from t where id = ?"_s, {id});
    // A missing row gets a text of its own, so it shows up in a comparison instead of cells being
    // read from an empty packet.
    if (p.rowCount() != 1)
        return u"no row"_s;
    QStringList values;
    for (int c = 0; c < p.fieldCount(); ++c) {
        const QVariant v = p.value(0, c);
        // Null is spelled out because toString() of a null value is empty as well, and a stored ''
        // would then look the same as null.
        values << (v.isNull()                                            ? u"null"_s
                   : v.metaType() == QMetaType::fromType<FixedDecimal>() ? v.value<FixedDecimal>().toText()
                                                                         : v.toString());
    }
    return values.join(u" | "_s);
}

} // namespace

// The tests share one session, one table t and the rows left in it. A literal is judged by
// comparing three routes: the statement as written, its shape run directly, and the same statement
// sent through the gateway. The first is the reference, so no expected values are listed for
// storage.
class TstInsertShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shapes_data();
    void shapes();
    void storesWhatTheLiteralStores_data();
    void storesWhatTheLiteralStores();
    void gatewayWritesThroughShapes();

private:
    std::unique_ptr<TestSession> session;
    // A second attachment to the session's data file, beside the gateway's own. It sees the
    // gateway's rows only once they are committed.
    fb::Attachment raw;
    // Next free primary key of t. Each literal takes three ids and none is used twice, because
    // rows stored for earlier literals stay in the table.
    int nextId = 1;
};

void TstInsertShape::cleanupTestCase()
{
    // Closed before the session goes, since it is attached to that session's data file.
    raw.close();
    session.reset();
}

void TstInsertShape::initTestCase()
{
    session = std::make_unique<TestSession>(false);
    QVERIFY(session->ok);
    raw.open(session->set.dataFile(), u"sysdba"_s, u"plumbcord"_s);
    // The gateway writes to this table too, so it has to exist before any data row runs.
    raw.execute(TableSql);
}

void TstInsertShape::shapes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shape"); // empty: none
    QTest::addColumn<QVariantList>("values");

    // Blanks in the column list are evened out while names keep their case: "SPMC,DJ" becomes
    // "SPMC, DJ". The whole number 1 turns into a qint64, but 3.50 stays text, which keeps its
    // last zero.
    QTest::newRow("note line") << u"insert into Shdcb(lsh, xh, SPMC,DJ) values ('||L|S|H||',1,'螺丝',3.50)"_s
                               << u"insert into Shdcb(lsh, xh, SPMC, DJ) values (?,?,?,?)"_s
                               << QVariantList{u"||L|S|H||"_s, qint64(1), u"螺丝"_s, u"3.50"_s};
    // Keywords remain in the SQL in lower case and yield no value, so four columns give only two
    // values here. The minus sign belongs to the number: -2 is one value.
    QTest::newRow("keywords stay") << u"INSERT INTO shdzb (a, b, c, d) VALUES (current_timestamp, NULL, 'x', -2)"_s
                                   << u"insert into shdzb(a, b, c, d) values (current_timestamp,null,?,?)"_s
                                   << QVariantList{u"x"_s, qint64(-2)};
    // A || between quoted texts joins them into one value, while a || inside the quotes is plain
    // text. The three pieces become O'Neils ||L|S|H||, with the doubled quote reduced to one.
    QTest::newRow("quotes and joined texts")
        << u"insert into t(a) values ('O''Neil' || 's ||L|S|' || 'H||')"_s << u"insert into t(a) values (?)"_s
        << QVariantList{u"O'Neils ||L|S|H||"_s};
    // The blank between the sign and the digits is dropped, so "- 1.5" gives "-1.5".
    QTest::newRow("no column list, blanks") << u"insert\ninto t\tvalues ( - 1.5 , '' )"_s
                                            << u"insert into t values (?,?)"_s << QVariantList{u"-1.5"_s, QString()};
    QTest::newRow("quoted names") << u"insert into \"My \"\"T\"\"\"(\"a b\") values (0)"_s
                                  << u"insert into \"My \"\"T\"\"\"(\"a b\") values (?)"_s << QVariantList{qint64(0)};
    // Fourteen digits before the point and four after make 18, the longest number that still has a
    // shape.
    QTest::newRow("18 digits") << u"insert into t(a) values (99999999999999.9999)"_s << u"insert into t(a) values (?)"_s
                               << QVariantList{u"99999999999999.9999"_s};

    const QVariantList none;
    // One digit more and there is no shape. This number is also above the largest 64-bit integer,
    // 9223372036854775807.
    QTest::newRow("19 digits") << u"insert into t(a) values (9999999999999999999)"_s << QString() << none;
    QTest::newRow("exponent") << u"insert into t(a) values (1e5)"_s << QString() << none;
    QTest::newRow("two points") << u"insert into t(a) values (1.2.3)"_s << QString() << none;
    QTest::newRow("expression") << u"insert into t(a) values (1 + 2)"_s << QString() << none;
    QTest::newRow("function") << u"insert into t(a) values (upper('x'))"_s << QString() << none;
    QTest::newRow("text joined to a number") << u"insert into t(a) values ('x' || 1)"_s << QString() << none;
    // Values are matched to question marks by position, so one already in the statement would have
    // no value in the list.
    QTest::newRow("parameter") << u"insert into t(a) values (?)"_s << QString() << none;
    QTest::newRow("returning") << u"insert into t(a) values (1) returning a"_s << QString() << none;
    QTest::newRow("select") << u"insert into t(a) select 1 from rdb$database"_s << QString() << none;
    // Anything after the closing bracket rules out a shape, be it a comment, a semicolon or a
    // returning clause.
    QTest::newRow("comment") << u"insert into t(a) values (1) -- x"_s << QString() << none;
    QTest::newRow("semicolon") << u"insert into t(a) values (1);"_s << QString() << none;
    QTest::newRow("open text") << u"insert into t(a) values ('x)"_s << QString() << none;
    QTest::newRow("empty list") << u"insert into t(a) values ()"_s << QString() << none;
    QTest::newRow("update") << u"update t set a = 1"_s << QString() << none;
    QTest::newRow("name glued to a number") << u"insert into t(a) values (12abc)"_s << QString() << none;
}

void TstInsertShape::shapes()
{
    QFETCH(QString, sql);
    QFETCH(QString, shape);
    QFETCH(QVariantList, values);
    const std::optional<TInsertShape> got = InsertShape(sql);
    if (shape.isEmpty()) {
        // In the passing case got is empty, so the message must not dereference it unchecked.
        QVERIFY2(!got, qPrintable(got ? got->sql : QString()));
        return;
    }
    QVERIFY(got);
    QCOMPARE(got->sql, shape);
    QCOMPARE(got->values, values);
}

void TstInsertShape::storesWhatTheLiteralStores_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");

    // Many literals sit on a limit or a rounding tie. 32767 and 32768 lie on either side of
    // smallint's top. In n4, 1.23455 and 1.23465 tell rounding rules apart: half up gives 1.2346
    // and 1.2347, half to even gives 1.2346 for both. In n2, 1.005 would become 1.00 if it passed
    // through a double, which holds slightly less than 1.005.
    const QList<std::pair<const char *, QStringList>> cases{
        {"vc",
         {u"'abc'"_s, u"''"_s, u"'abc  '"_s, u"'超过十个字符的一段文字啊啊'"_s, u"1.50"_s, u"10"_s, u"-0.5"_s,
          u"'a' || 'b'"_s, u"'中文'"_s}},
        {"ch", {u"'ab'"_s, u"'abcdef'"_s, u"'ab   '"_s, u"7"_s}},
        {"i",
         {u"1.5"_s, u"2.5"_s, u"-2.5"_s, u"'1.5'"_s, u"'abc'"_s, u"''"_s, u"2147483648"_s, u"0.49"_s, u"'  12  '"_s}},
        {"s", {u"32767"_s, u"32768"_s, u"-1.5"_s}},
        {"b", {u"999999999999999999"_s, u"1.5"_s}},
        {"n4",
         {u"1.23455"_s, u"1.23465"_s, u"-1.23455"_s, u"99999999999999.9999"_s, u"999999999999999"_s, u"'12.5'"_s,
          u"3"_s, u".5"_s}},
        {"n2", {u"1.005"_s, u"1.015"_s, u"9999999.99"_s, u"10000000"_s}},
        {"d", {u"0.1"_s, u"1.5"_s, u"'2.5'"_s}},
        {"dt", {u"'2026-1-5'"_s, u"'2026-12-31'"_s, u"'2026-2-30'"_s, u"'1.5.2026'"_s}},
        {"ts", {u"'2026-1-5 10:20:30.1234'"_s, u"'2026-1-5'"_s}},
        {"tx", {u"'长文本'"_s, u"12.5"_s}},
    };
    for (const auto &[column, literals] : cases) {
        for (const QString &literal : literals)
            QTest::addRow("%s = %s", column, qPrintable(literal)) << QString::fromLatin1(column) << literal;
    }
    // With null or current_date only the id becomes a value; the keyword stays in the shape.
    QTest::newRow("i = null") << u"i"_s << u"null"_s;
    QTest::newRow("dt = current_date") << u"dt"_s << u"current_date"_s;
}

void TstInsertShape::storesWhatTheLiteralStores()
{
    QFETCH(QString, column);
    QFETCH(QString, literal);
    // For column i, literal 1.5 and id 4 this gives "insert into t(id, i) values (4, 1.5)".
    auto statement = [&](int id) -> QString {
        return u"insert into t(id, "_s + column + u") values ("_s + QString::number(id) + u", "_s + literal + u')';
    };
    fb::Attachment &con = raw;
    // Each run has its own transaction and returns either the stored row or "error: " with the
    // engine's message, so success and refusal can be compared as plain text. The commit is inside
    // the try, so an error raised there counts as a refusal too.
    auto runRaw = [&](int id, const QString &sql, const QVariantList &values) -> QString {
        fb::Transaction tr(con);
        try {
            tr.execute(sql, values);
            tr.commit();
        } catch (const fb::Error &e) {
            return u"error: "_s + e.message();
        }
        return stored(con, id);
    };

    // The statement as written, and its shape run directly.
    const int writtenId = nextId++, shapedId = nextId++, gatewayId = nextId++;
    const QString written = runRaw(writtenId, statement(writtenId), {});
    const std::optional<TInsertShape> shape = InsertShape(statement(shapedId));
    // Every literal listed must have a shape, or there would be nothing to compare with the
    // written statement.
    QVERIFY(shape);
    const QString shaped = runRaw(shapedId, shape->sql, shape->values);
    // Through the gateway's command batch.
    QString err;
    const bool ok = session->dm->dmExcSql({statement(gatewayId)}, QVariant(), err, TCommandInfo(), 2);
    const QString viaGateway = ok ? stored(con, gatewayId) : u"error: "_s + err;

    if (written.startsWith(u"error: "_s)) {
        // Refused in its shape as well; the gateway tells the statement's own error, as without shapes.
        QVERIFY2(shaped.startsWith(u"error: "_s), qPrintable(shaped));
        // mid(7) cuts off "error: ", which is seven characters long. What remains is the engine's
        // message, expected behind the digits the gateway puts in front.
        QCOMPARE(viaGateway, u"error: 201101261431"_s + written.mid(7));
    } else {
        // stored() leaves the id out of its text, so rows kept under three different ids can be
        // equal.
        QCOMPARE(shaped, written);
        QCOMPARE(viaGateway, written);
    }
}

void TstInsertShape::gatewayWritesThroughShapes()
{
    TestSession &s = *session;
    // Master data through a command batch: two rows of the same shape, a quote and a price with decimals.
    QString err;
    // Both statements reduce to the same SQL with five question marks, yet the last value differs
    // in kind: 2.35 is passed as text and 10 as a qint64.
    QVERIFY2(s.dm->dmExcSql({u"insert into spzl(id, spmc, xhgg, dw, dj) values ('S1', 'O''Neil 螺丝', 'M8', '个', "
                             u"2.35)"_s,
                             u"insert into spzl(id, spmc, xhgg, dw, dj) values ('S2', '垫片', '', '包', 10)"_s},
                            QVariant(), err, TCommandInfo(), 2),
             qPrintable(err));
    const DataPacket goods = s.set.query(u"select id, spmc, xhgg, dj from spzl where id in ('S1', 'S2') order by id"_s);
    QCOMPARE(goods.rowCount(), 2);
    QCOMPARE(goods.value(0, 1).toString(), u"O'Neil 螺丝"_s);
    QCOMPARE(goods.value(0, 3).value<FixedDecimal>().toText(), u"2.35"_s);
    QCOMPARE(goods.value(1, 2).toString(), QString());
    QCOMPARE(goods.value(1, 3).value<FixedDecimal>().toText(), u"10"_s);

    // A row refused in its shape is told with the message the statement as written gets, and the batch is
    // rolled back.
    const QString duplicate = u"insert into spzl(id, spmc) values ('S1', '重复')"_s;
    // The expected message is taken from the engine by running the duplicate directly. Row S1 must
    // already be committed by the batch above for this to fail on the key.
    QString written;
    try {
        raw.execute(duplicate);
    } catch (const fb::Error &e) {
        written = e.message();
    }
    // Had the duplicate been accepted, written would still be empty and the test would stop here.
    QVERIFY(written.contains(u"PRIMARY or UNIQUE KEY"_s));
    // The valid S3 comes first on purpose: it has been accepted when the duplicate fails, so its
    // absence afterwards shows that the whole batch was undone.
    QVERIFY(!s.dm->dmExcSql({u"insert into spzl(id, spmc) values ('S3', '新')"_s, duplicate}, QVariant(), err,
                            TCommandInfo(), 2));
    QCOMPARE(err, u"201101261431"_s + written);
    QCOMPARE(s.set.scalar(u"select count(*) from spzl where id = 'S3'"_s).toInt(), 0);
    // The log names the statement as the batch had it.
    QFile log(s.set.logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The search text holds the literals, so a log entry with question marks in their place would
    // not match.
    QVERIFY(QString::fromUtf8(log.readAll()).contains(u"insert into spzl(id, spmc) values ('S1', '重复')"_s));
}

QTEST_GUILESS_MAIN(TstInsertShape)
#include "tst_insertshape.moc"
