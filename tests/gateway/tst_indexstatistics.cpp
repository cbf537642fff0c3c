// Index statistics of an account set: refreshed at login when a table has grown or shrunk a lot since they were
// taken (the primary key's selectivity remembers the rows it was taken at), left alone otherwise, and refreshed
// on request (after an import).

#include "gateway/schemaindexes.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Notes numbered from `from` on, two lines each, stored directly.
void addNotes(const TestAccountSet &set, int from, int count)
{
    set.execute(u"execute block as declare i integer = %1; declare k varchar(30); begin "
                u"while (i < %2) do begin k = 'S' || :i; "
                u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values (:k, 'No-' || :i, '客户甲', '默认员工', "
                u"current_date, 1); "
                u"insert into shdcb(lsh, xh, spmc, xhgg) values (:k, 1, '螺丝', 'M6'); "
                u"insert into shdcb(lsh, xh, spmc, xhgg) values (:k, 2, '螺母' || mod(:i, 10), 'M6'); "
                u"i = i + 1; end end"_s.arg(from)
                    .arg(from + count));
}

double selectivity(const TestAccountSet &set, const QString &index)
{
    return set.scalar(u"select rdb$statistics from rdb$indices where rdb$index_name = '"_s + index + u'\'').toDouble();
}

// The rows the notes' primary key was last counted at.
qint64 notesCounted(const TestAccountSet &set)
{
    const double s = selectivity(set, u"PK_SHDZB"_s);
    return s > 0 ? qRound64(1 / s) : 0;
}

} // namespace

class TstIndexStatistics : public QObject
{
    Q_OBJECT

private slots:
    void loginRefreshesWhenTablesChangedALot();
    void refreshOnRequest();
};

void TstIndexStatistics::loginRefreshesWhenTablesChangedALot()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    ScriptedAnswers boxes;
    auto login = [&] {
        TDm1 dm;
        return loginDefaultOperator(dm, set);
    };

    // A few notes on a new account set: the statistics of the empty tables stay.
    addNotes(set, 0, 200);
    QVERIFY(login());
    QCOMPARE(notesCounted(set), 0);

    // A thousand: taken again, for every index of the tables.
    addNotes(set, 200, 800);
    QVERIFY(login());
    QCOMPARE(notesCounted(set), 1000);
    QCOMPARE(qRound64(1 / selectivity(set, u"PK_SHDCB"_s)), 2000);
    QVERIFY(selectivity(set, u"IDX_SHDCB_SPMC"_s) > 0);
    QVERIFY(selectivity(set, u"IDX_SHDZB_YWRQ"_s) > 0);

    // Grown by less than half: left as they are; doubled: taken again.
    addNotes(set, 1000, 800);
    QVERIFY(login());
    QCOMPARE(notesCounted(set), 1000);
    addNotes(set, 1800, 300);
    QVERIFY(login());
    QCOMPARE(notesCounted(set), 2100);

    // Halved by a deletion: taken again.
    set.execute(u"delete from shdzb where lsh >= 'S1' and lsh < 'S2'"_s);
    const qint64 left = set.scalar(u"select count(*) from shdzb"_s).toLongLong();
    QVERIFY(left <= 1050);
    QVERIFY(login());
    QCOMPARE(notesCounted(set), left);
    QVERIFY(boxes.messages.isEmpty());
}

void TstIndexStatistics::refreshOnRequest()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    ScriptedAnswers boxes;
    TDm1 dm;
    QCOMPARE(dm.refreshIndexStatistics(), 0); // no account set yet
    QVERIFY(loginDefaultOperator(dm, set));
    addNotes(set, 0, 200); // too few for the login's test
    QCOMPARE(notesCounted(set), 0);
    const int indexes =
        set.scalar(u"select count(*) from rdb$indices where coalesce(rdb$system_flag, 0) = 0"_s).toInt();
    QCOMPARE(dm.refreshIndexStatistics(), indexes);
    QCOMPARE(notesCounted(set), 200);
    QCOMPARE(qRound64(1 / selectivity(set, u"PK_SHDCB"_s)), 400);
}

QTEST_GUILESS_MAIN(TstIndexStatistics)
#include "tst_indexstatistics.moc"
