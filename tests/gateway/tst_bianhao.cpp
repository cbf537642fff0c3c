/*
 * Checks how document numbers are built from a rule row in bhgz: a prefix, date parts and a
 * running number. init() gives every test a fresh account set and a connection to it. The direct
 * tests change the rule or store notes through the set, then read the rule with DuQuBianHaoGuiZe()
 * in a transaction on con and pass it to XinBianHao() with a fixed date. The others look at the
 * query plan behind the last number or go through a logged-in TDm1, whose clock is replaced to get
 * the same date.
 */
#include "testfixtures.h"

#include "gateway/bianhao.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/statement.h"
#include "gateway/fb/transaction.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A fixed day keeps the expected numbers independent of the day of the run. Month and day have one
// digit each, so they also show the zero padding: 201705, 170509.
const QDate May9(2017, 5, 9);

// A log that cannot be opened reads as an empty string: a search for an entry then fails, while a
// check that an entry is absent passes.
QString readLog(const TestAccountSet &set)
{
    QFile f(set.logFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstBianHao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readRule_data();
    void readRule();
    void readRuleFailures();
    void nextNumber_data();
    void nextNumber();
    void runningNumberOutgrowsItsDigits();
    void prefixTakenLiterally_data();
    void prefixTakenLiterally();
    void lastNumberReadFromTheIndex();
    void olderAccountSetGetsTheIndexAtLogin();
    void numberFromGateway();
    void badTableName();

private:
    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<ScriptedAnswers> boxes;
    // Declared last and so destroyed first: the connection must end before the account set that
    // owns the database file.
    fb::Attachment con;
};

void TstBianHao::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    set->makeCurrent();
    boxes = std::make_unique<ScriptedAnswers>();
    con.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
}

void TstBianHao::cleanup()
{
    con.close();
    boxes.reset();
    set.reset();
}

void TstBianHao::readRule_data()
{
    QTest::addColumn<QString>("qz");
    QTest::addColumn<QString>("bhw");
    QTest::addColumn<QString>("asked"); // rule name asked for
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QList<int>>("digits"); // Nian, Yue, Ri, Sun

    // Each digit of bhw is the width of one part: 4204 means a four-digit year, a two-digit month,
    // no day and a four-digit running number.
    QTest::newRow("initial rule") << u"No-"_s << u"4204"_s << u"SHDZBST"_s << u"No-"_s << QList<int>{4, 2, 0, 4};
    QTest::newRow("name in another case")
        << u"No-"_s << u"4204"_s << u"Shdzbst"_s << u"No-"_s << QList<int>{4, 2, 0, 4};
    QTest::newRow("two-digit year, day") << u"SH"_s << u"2229"_s << u"shdzbst"_s << u"SH"_s << QList<int>{2, 2, 2, 9};
    // Only the widths that are not allowed are replaced: year 5 becomes 4, month 3 becomes 2, day
    // 1 becomes 2, and the running number keeps its 1.
    QTest::newRow("invalid digits fall back")
        << u"X"_s << u"5311"_s << u"shdzbst"_s << u"X"_s << QList<int>{4, 2, 2, 1};
    QTest::newRow("short bhw reads as 4223") << u"Y"_s << u"42"_s << u"shdzbst"_s << u"Y"_s << QList<int>{4, 2, 2, 3};
    QTest::newRow("empty bhw reads as 4223") << u"Y"_s << QString() << u"shdzbst"_s << u"Y"_s << QList<int>{4, 2, 2, 3};
    QTest::newRow("longer bhw uses the first four")
        << u"Z"_s << u"02059"_s << u"shdzbst"_s << u"Z"_s << QList<int>{0, 2, 0, 5};
    // A rule that does not exist is no failure: the call succeeds with the prefix "No.", no date
    // and a nine-digit running number.
    QTest::newRow("missing rule") << u"No-"_s << u"4204"_s << u"othrule"_s << u"No."_s << QList<int>{0, 0, 0, 9};
}

void TstBianHao::readRule()
{
    QFETCH(QString, qz);
    QFETCH(QString, bhw);
    QFETCH(QString, asked);
    QFETCH(QString, prefix);
    QFETCH(QList<int>, digits);
    // The row is written before tr starts, so the read does not depend on the isolation of the
    // transaction. It is stored as SHDZBST in every case; only the name asked for varies.
    set->execute({u"delete from bhgz"_s, u"insert into bhgz(stm, qz, bhw) values ('SHDZBST', "_s + QuotedStr(qz) +
                                             u", "_s + QuotedStr(bhw) + u")"_s});
    fb::Transaction tr(con);
    TBianHaoGuiZeInfo rule;
    QVERIFY(DuQuBianHaoGuiZe(tr, asked, rule));
    QCOMPARE(rule.QianZui, prefix);
    QCOMPARE((QList<int>{rule.Nian, rule.Yue, rule.Ri, rule.Sun}), digits);
    // MinCen carries the name asked for even when no rule was found. Both sides are raised to
    // upper case because the case it is kept in is not part of this check.
    QCOMPARE(rule.MinCen.toUpper(), asked.toUpper());
}

void TstBianHao::readRuleFailures()
{
    // A character that is no digit makes the read fail, unlike a digit out of range, which falls
    // back to a default.
    set->execute(u"update bhgz set bhw = '42x4'"_s);
    {
        // The block ends the transaction before the connection is closed below.
        fb::Transaction tr(con);
        TBianHaoGuiZeInfo rule;
        QVERIFY(!DuQuBianHaoGuiZe(tr, u"SHDZBST"_s, rule));
    }
    QVERIFY(readLog(*set).contains(u"201003162138"_s));

    // A rule table that cannot be read at all.
    con.close();
    // Firebird can refuse to drop a table that another connection has in use, so con is closed
    // around this step.
    set->execute(u"drop table bhgz"_s);
    con.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
    fb::Transaction tr(con);
    TBianHaoGuiZeInfo rule;
    QVERIFY(!DuQuBianHaoGuiZe(tr, u"SHDZBST"_s, rule));
}

void TstBianHao::nextNumber_data()
{
    QTest::addColumn<QString>("bhw");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first of the month") << u"4204"_s << QStringList{} << u"No-2017050001"_s;
    QTest::newRow("after 0009") << u"4204"_s << QStringList{u"No-2017050001"_s, u"No-2017050009"_s}
                                << u"No-2017050010"_s;
    // The April number starts with No-201704 and not with No-201705, so May begins at 0001.
    QTest::newRow("other month does not count") << u"4204"_s << QStringList{u"No-2017040007"_s} << u"No-2017050001"_s;
    // The rule gives 3 + 4 + 2 + 4 = 13 characters. The second stored number has 14 and is left
    // out, so 0003 is the last one.
    QTest::newRow("longer number ignored")
        << u"4204"_s << QStringList{u"No-2017050003"_s, u"No-20170500012"_s} << u"No-2017050004"_s;
    // The stored prefix is matched without regard to case, but the new number takes the prefix as
    // the rule spells it.
    QTest::newRow("stored in another case") << u"4204"_s << QStringList{u"no-2017050007"_s} << u"No-2017050008"_s;
    // The widths 2 and 2 for month and day have no effect without a year: only the prefix and four
    // digits remain.
    QTest::newRow("year 0 ignores month and day") << u"0224"_s << QStringList{u"No-0004"_s} << u"No-0005"_s;
    QTest::newRow("two-digit year with day") << u"2223"_s << QStringList{} << u"No-170509001"_s;
    QTest::newRow("year only") << u"4003"_s << QStringList{u"No-2017099"_s} << u"No-2017100"_s;
    QTest::newRow("running number of 1 digit") << u"0001"_s << QStringList{u"No-1"_s, u"No-2"_s} << u"No-3"_s;
    // The highest number of the rule's length is no number: the sequence starts at 1 again and steps over
    // the numbers already stored.
    QTest::newRow("hand-typed number in the way")
        << u"4204"_s << QStringList{u"No-2017050001"_s, u"No-201705000X"_s} << u"No-2017050002"_s;
}

void TstBianHao::nextNumber()
{
    QFETCH(QString, bhw);
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    set->addMasterData();
    // There is no where clause, so every rule row gets this bhw. The prefix stays No- as in the
    // new account set, which the expected numbers rely on.
    set->execute(u"update bhgz set bhw = "_s + QuotedStr(bhw));
    int i = 0;
    for (const QString &n : stored) {
        // The counter keeps the first argument different for each note.
        set->addNote(u"2017050900000000"_s + QString::number(i++), n, 1);
    }
    fb::Transaction tr(con);
    TBianHaoGuiZeInfo rule;
    QVERIFY(DuQuBianHaoGuiZe(tr, u"SHDZBST"_s, rule));
    QCOMPARE(XinBianHao(tr, rule, u"shdzbst"_s, May9), expected);
}

// After 9999 the running number becomes 10000 and the whole number grows from 13 to 14 characters
// instead of wrapping or being cut.
void TstBianHao::runningNumberOutgrowsItsDigits()
{
    set->addMasterData();
    set->addNote(u"1"_s, u"No-2017059999"_s, 1);
    fb::Transaction tr(con);
    TBianHaoGuiZeInfo rule;
    QVERIFY(DuQuBianHaoGuiZe(tr, u"SHDZBST"_s, rule));
    const QString n1 = XinBianHao(tr, rule, u"shdzbst"_s, May9);
    QCOMPARE(n1, u"No-20170510000"_s);
    // Stored inside the same transaction: the uniqueness test sees the transaction's own rows.
    tr.execute(u"insert into shdzb(lsh, djbh, wldw, jsr) values ('2', "_s + QuotedStr(n1) +
               u", '客户甲', '默认员工')"_s);
    // The number just stored is too long to count as the last one, so 9999 leads to 10000 again.
    // That is taken, and the search steps on to 10001.
    QCOMPARE(XinBianHao(tr, rule, u"shdzbst"_s, May9), u"No-20170510001"_s);
}

void TstBianHao::prefixTakenLiterally_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    // Characters are counted as the database counts them: one for a character outside the BMP.
    QTest::newRow("outside the BMP") << u"𠀀"_s << QStringList{u"𠀀2017050005"_s} << u"𠀀2017050006"_s;
    // The prefix counts as 3 characters, not as 5 UTF-16 units, so a number of the rule has 3 + 6
    // + 4 = 13. The stored 0003 fits, and the one ending in 00041 has 14 and is ignored.
    QTest::newRow("two outside the BMP") << u"𠀀𠀁-"_s << QStringList{u"𠀀𠀁-2017050003"_s, u"𠀀𠀁-20170500041"_s}
                                         << u"𠀀𠀁-2017050004"_s;
    QTest::newRow("Chinese") << u"送货"_s << QStringList{u"送货2017050012"_s} << u"送货2017050013"_s;
    QTest::newRow("quote") << u"No'"_s << QStringList{u"No'2017050007"_s} << u"No'2017050008"_s;
    // "_" and "%" are no wildcards: numbers of another prefix of the same length do not count.
    QTest::newRow("underscore") << u"N_"_s << QStringList{u"N_2017050002"_s, u"NX2017050009"_s} << u"N_2017050003"_s;
    // As a LIKE pattern N% would also match NZ2017050008 and lead to 0009 instead of 0005.
    QTest::newRow("percent") << u"N%"_s << QStringList{u"N%2017050004"_s, u"NZ2017050008"_s} << u"N%2017050005"_s;
}

void TstBianHao::prefixTakenLiterally()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    set->addMasterData();
    // Only the prefix changes; bhw keeps its initial 4204, hence year, month and four digits in
    // the expected numbers.
    set->execute(u"update bhgz set qz = "_s + QuotedStr(prefix));
    int i = 0;
    for (const QString &n : stored) {
        set->addNote(u"2017050900000000"_s + QString::number(i++), n, 1);
    }
    fb::Transaction tr(con);
    TBianHaoGuiZeInfo rule;
    QVERIFY(DuQuBianHaoGuiZe(tr, u"SHDZBST"_s, rule));
    QCOMPARE(rule.QianZui, prefix);
    QCOMPARE(XinBianHao(tr, rule, u"shdzbst"_s, May9), expected);
}

void TstBianHao::lastNumberReadFromTheIndex()
{
    // The view's numbers are those of the notes' table, and a new account set (empty table, index statistics
    // of an empty table) reads the last number from the descending index instead of sorting the month.
    fb::Transaction tr(con);
    // A view leads to the table behind it and a table to itself, with the name in upper case
    // whatever the case asked for.
    QCOMPARE(numberTable(tr, u"Shdzbst"_s), u"SHDZB"_s);
    QCOMPARE(numberTable(tr, u"shdzb"_s), u"SHDZB"_s);
    QCOMPARE(numberTable(tr, u"bhgz"_s), u"BHGZ"_s);
    const fb::Statement last(tr, lastNumberSql(u"SHDZB"_s));
    // In a Firebird plan, ORDER with an index name means the rows come in index order; SORT would
    // be a separate sorting step.
    QVERIFY2(last.plan().contains(u"ORDER IDX_SHDZB_DJBH_DESC"_s), qPrintable(last.plan()));
    QVERIFY2(!last.plan().contains(u"SORT"_s), qPrintable(last.plan()));
}

void TstBianHao::olderAccountSetGetsTheIndexAtLogin()
{
    // An account set from before the index, with notes.
    set->addMasterData();
    set->addNote(u"1"_s, u"No-2017050004"_s, 1);
    con.close();
    set->execute(u"drop index IDX_SHDZB_DJBH_DESC"_s);
    // Firebird keeps unquoted names in upper case, so the index name has to be written that way
    // here.
    const QString indexCount = u"select count(*) from rdb$indices where rdb$index_name = 'IDX_SHDZB_DJBH_DESC'"_s;
    QCOMPARE(set->scalar(indexCount).toLongLong(), 0);
    {
        // The block ends dm before con is opened again for the plan check.
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, *set));
        // The stored note belongs to May 2017; with the real date its 0004 would not count.
        dm.clock = [] { return QDateTime(May9, QTime(10, 0)); };
        QCOMPARE(set->scalar(indexCount).toLongLong(), 1);
        QCOMPARE(dm.dmGetNewBianHao(u"Shdzbst"_s), u"No-2017050005"_s);
        // The next login finds it there.
        QVERIFY(loginDefaultOperator(dm, *set));
        // An index that already exists counts as success, and the count below stays at 1.
        QVERIFY(dm.ensureNumberIndex());
    }
    QCOMPARE(set->scalar(indexCount).toLongLong(), 1);
    QVERIFY(!readLog(*set).contains(u"202612311030"_s));
    con.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
    fb::Transaction tr(con);
    const fb::Statement last(tr, lastNumberSql(u"SHDZB"_s));
    QVERIFY2(last.plan().contains(u"ORDER IDX_SHDZB_DJBH_DESC"_s), qPrintable(last.plan()));
}

void TstBianHao::numberFromGateway()
{
    set->addMasterData();
    set->addNote(u"1"_s, u"No-2017050002"_s, 1);
    TDm1 dm;
    QVERIFY(loginDefaultOperator(dm, *set));
    dm.clock = [] { return QDateTime(May9, QTime(10, 0)); };
    QCOMPARE(dm.dmGetNewBianHao(u"Shdzbst"_s), u"No-2017050003"_s);
    QCOMPARE(dm.dmGetNewBianHao(u"Shdzbst"_s), u"No-2017050003"_s); // only shown, nothing taken
    // An unknown view and, further down, a closed gateway both give an empty string instead of a
    // number.
    QCOMPARE(dm.dmGetNewBianHao(u"no_such_view"_s), QString());
    dm.CloseDm();
    QCOMPARE(dm.dmGetNewBianHao(u"Shdzbst"_s), QString());
}

void TstBianHao::badTableName()
{
    fb::Transaction tr(con);
    // The rule is filled in by hand and is valid, so only the table name can be the reason for an
    // empty result.
    TBianHaoGuiZeInfo rule{u"x"_s, u"No-"_s, 4, 2, 0, 4};
    // A table name cannot be an SQL parameter. Names with spaces, a semicolon or nothing in them
    // yield no number, and a log entry is left.
    QCOMPARE(XinBianHao(tr, rule, u"shdzbst where 1=1 --"_s, May9), QString());
    QCOMPARE(XinBianHao(tr, rule, u"shdzb;drop"_s, May9), QString());
    QCOMPARE(XinBianHao(tr, rule, QString(), May9), QString());
    QVERIFY(readLog(*set).contains(u"20100316"_s));
}

QTEST_GUILESS_MAIN(TstBianHao)
#include "tst_bianhao.moc"
