// The statements the sales statistics send against the statements as the windows define them (over the views),
// on a generated account set with a few notes added by hand for the edges (a quote in a name, lines without
// quantity or amount, a goods item sold only at quantity 0, an empty and a missing model): for every grouping of
// both families and a table of conditions — the benchmark's cases among them — both give the same fields and the
// same rows in the same order.

#include "notegenerator.h"
#include "testfixtures.h"
#include "tonjitestsupport.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "stats/tonjisql.h"
#include "stats/tonjitiaojian.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace TonJiTest;

// Checks pairs of SELECT texts by running them, not by reading them. Before the first test,
// initTestCase fills one account set and logs one data module in to it; the tests that query share
// both and change neither. sameRows builds a clause from a condition record, puts it into both
// statement forms and compares the two answers. The remaining tests fix what equality of the two
// forms cannot show: expected amounts for the hand-made lines, the literal wording of four
// specified statements, and the order of months.
Q_DECLARE_METATYPE(TTonJiTiaoJian)

namespace {

// Text for a failure message, limited to the first five rows, so a difference further down is not
// visible in it. A null and an empty text both print as nothing, which means two packets can print
// alike here and still be unequal.
QString describe(const DataPacket &p)
{
    QString out;
    for (int r = 0; r < p.rowCount() && r < 5; ++r) {
        QStringList cells;
        for (const QVariant &v : p.row(r))
            cells << v.toString();
        out += cells.join(u" | "_s) + u"\n"_s;
    }
    return out;
}

} // namespace

class TstTonJiSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure inside initTestCase makes Qt Test skip the test functions, so none of them
        // runs on a half-built account set.
        QVERIFY2(m_set.isValid(), qPrintable(m_set.error()));
        TNoteSetShape shape;
        // At 50 notes a month, 1200 notes take 24 months, January 2023 to December 2024, which is
        // the span sameRows_data uses as its whole range. Change the count, the rate or the first
        // month and those ranges have to follow.
        shape.notes = 1200;
        shape.linesPerNote = 4;
        shape.customers = 40;
        shape.handlers = 6;
        shape.goods = 60;
        shape.notesPerMonth = 50;
        shape.firstMonth = QDate(2023, 1, 1);
        GenerateNoteSet(m_set, shape);
        // Lines belong to their note through lsh. X3 and X4 lie on 15 and 16 March 2023, the two
        // days edgesOfTheLines asks for, so a changed date must be changed there too. X4 has no
        // customer, which gives the grouping by customer a null key, and the two notes differ in
        // ysh.
        m_set.execute({
            u"insert into wldwzl(id, dwmc, lbbh) values ('X1', 'O''Neil', 'K1a')"_s,
            u"insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('X2', '赠品', '', '个', 0, 'S1')"_s,
            u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh) values ('X3', 'X-1', 'O''Neil', '员工1', "
            u"'2023-3-15', 10, 1, 1)"_s,
            // No quantity, no amount; an empty model and a missing one; a goods item given away at quantity 0.
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X3', 1, '商品1', 'M1', '个', null, "
            u"null, null)"_s,
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X3', 2, '赠品', '', '个', 0, 0, 7.5)"_s,
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X3', 3, '赠品', null, '个', 0, 0, "
            u"2.5)"_s,
            u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx, ysh) values ('X4', 'X-2', null, '员工2', '2023-3-16', "
            u"1, 0)"_s,
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X4', 1, '商品2', 'M2', '个', 1, 3, 3)"_s,
            // One goods item spelt three ways that the name's collation takes for one: one group.
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X4', 2, 'Bolt', 'm8', '个', 1, 2, 2)"_s,
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X4', 3, 'Bolt', 'm8', '个', 1, 1, 1)"_s,
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('X3', 4, 'BOLT ', 'M8', '个', 1, 4, 4)"_s,
        });
        m_dm = std::make_unique<TDm1>();
        QVERIFY(loginDefaultOperator(*m_dm, m_set));
    }
    // Ends the module's use of the account set while the set still exists.
    void cleanupTestCase() { m_dm.reset(); }

    // One record t is altered from row to row. newRow stores a copy, so later assignments leave
    // earlier rows alone, but a condition that is not reset carries over into the rows below it.
    void sameRows_data()
    {
        QTest::addColumn<TTonJiTiaoJian>("t");
        QTest::addColumn<bool>("rows"); // the case must find rows (so that the comparison means something)
        const TTonJiTiaoJian all = range(QDate(2023, 1, 1), QDate(2024, 12, 31));
        const TTonJiTiaoJian month = range(QDate(2023, 3, 1), QDate(2023, 3, 31));
        QTest::newRow("whole range") << all << true;
        QTest::newRow("one month") << month << true;
        // Lies after the last note. Both statements must still agree on the fields of an empty
        // result.
        QTest::newRow("no notes") << range(QDate(2030, 1, 1), QDate(2030, 1, 31)) << false;
        TTonJiTiaoJian t = all;
        t.zangKuan = true;
        t.zangKuanText = u"未结清"_s;
        // senHeText is left at its default, 已审核, which is what the row name states.
        t.senHe = true;
        QTest::newRow("未结清, 已审核") << t << true;
        t.zangKuanText = u"已结清"_s;
        t.senHeText = u"未审核"_s;
        QTest::newRow("已结清, 未审核") << t << true;
        // March 2023 contains X3, the note of O'Neil, so the doubled quote has to reach the
        // database correctly for this row to find anything.
        t = month;
        t.keHu = byName(u"等于"_s, u"O'Neil"_s);
        QTest::newRow("customer O'Neil") << t << true;
        t = all;
        // The underscore stays a LIKE wildcard for exactly one character: 客户10 matches, a name
        // ending in 客户1 does not.
        t.keHu = byName(u"包含"_s, u"客户1_"_s);
        t.jinSouRen = byName(u"不等于"_s, u"员工1"_s);
        QTest::newRow("customer pattern, not a handler") << t << true;
        // The customer goes through the list of codes because the branch is included; the handler,
        // without its branch, is compared with the single code.
        t.keHu = byCategory(u"K1"_s, true, u"'K1','K1a','K1b'"_s);
        t.jinSouRen = byCategory(u"Y1"_s, false);
        QTest::newRow("customer branch, handler category") << t << true;
        t.keHu = byCategory(u"K1a"_s, false);
        t.jinSouRen = {};
        QTest::newRow("customer category alone") << t << true;
        t = all;
        t.sangPin.ticked = true;
        t.sangPin.pinMin = true;
        t.sangPin.pinMinGx = u"包含"_s;
        t.sangPin.pinMinText = u"商品1"_s;
        t.sangPin.xinHao = true;
        t.sangPin.xinHaoGx = u"不等于"_s;
        t.sangPin.xinHaoText = u"M0"_s;
        QTest::newRow("goods name and model") << t << true;
        // The name and model ticks stay set from the row above, so the category is tried with them
        // present.
        t.sangPin.byCategory = true;
        t.sangPin.code = u"S1"_s;
        t.sangPin.codeList = u"'S1','S1a'"_s;
        t.sangPin.withSub = true;
        QTest::newRow("goods branch") << t << true;
        t.sangPin.withSub = false;
        t.keHu = byName(u"不包含"_s, u"9"_s);
        QTest::newRow("goods category, customer pattern") << t << true;
    }
    void sameRows()
    {
        QFETCH(TTonJiTiaoJian, t);
        QFETCH(bool, rows);
        struct Case
        {
            TXiaoSouFamily family;
            TTonJiFenZu fenZu;
        };
        using F = TXiaoSouFamily;
        using G = TTonJiFenZu;
        // Eleven combinations: five groupings for both families, and the grouping by goods for
        // MinXi alone.
        const Case cases[] = {{F::ZenTi, G::AnRi},        {F::ZenTi, G::AnYue},       {F::ZenTi, G::AnNian},
                              {F::ZenTi, G::AnKeHu},      {F::ZenTi, G::AnJinSouRen}, {F::MinXi, G::AnRi},
                              {F::MinXi, G::AnYue},       {F::MinXi, G::AnNian},      {F::MinXi, G::AnKeHu},
                              {F::MinXi, G::AnJinSouRen}, {F::MinXi, G::AnSangPin}};
        for (const Case &c : cases) {
            TTonJiTiaoJian own = t;
            // ZenTi runs without the goods conditions and MinXi without the state conditions,
            // since a hidden panel adds nothing to the clause. A row that sets just goods
            // conditions therefore runs as its plain date range for ZenTi.
            own.panels = TjpAll & ~(c.family == F::ZenTi ? TjpGoods : TjpState);
            const QString clause = TonJiSqlTiaoJian(own, TTonJiClauseForm::Sales);
            const QString specified = TonJiSql::specified(c.family, c.fenZu, clause);
            const QString sent = TonJiSql::sent(c.family, c.fenZu, clause);
            // Were the two texts equal, the comparison below would compare a statement with itself
            // and prove nothing.
            QVERIFY(specified != sent);
            QList<DataPacket> data;
            // Both statements go in one call, and the results come back in the order given: index
            // 0 is the specified form, index 1 the sent one.
            QVERIFY2(m_dm->dmGetSj1({specified, sent}, Qx::XiaoSouTonJi, data), qPrintable(sent));
            const DataPacket &a = data.at(0), &b = data.at(1);
            QCOMPARE(b.fields(), a.fields());
            QVERIFY2(a == b, qPrintable(sent + u"\nspecified:\n"_s + describe(a) + u"sent:\n"_s + describe(b)));
            // Checking one packet is enough, as the two are already known to be equal. The row
            // must find data under all eleven combinations.
            if (rows)
                QVERIFY2(a.rowCount() > 0, qPrintable(specified));
        }
    }

    // The edges of the hand-made note, in the goods window of March 2023.
    void edgesOfTheLines()
    {
        const QString clause = TonJiSqlTiaoJian(range(QDate(2023, 3, 15), QDate(2023, 3, 16)), TTonJiClauseForm::Sales);
        QList<DataPacket> data;
        QVERIFY(m_dm->dmGetSj1({TonJiSql::sent(TXiaoSouFamily::MinXi, TTonJiFenZu::AnSangPin, clause)},
                               Qx::XiaoSouTonJi, data));
        const DataPacket &p = data.first();
        // Gives the first row with this key, or -1, which callers must rule out before using it as
        // a row index.
        auto rowOf = [&](const QVariant &rq) {
            for (int r = 0; r < p.rowCount(); ++r)
                if (p.value(r, u"rq") == rq)
                    return r;
            return -1;
        };
        // A goods item without a model has no key text, and forms its own group beside the empty model.
        const int empty = rowOf(u"赠品 "_s);
        // The key is name, space, model, so an empty model leaves 赠品 with a trailing space.
        QVERIFY(empty >= 0);
        // The line with the missing model must stay out of this group; with it the sum would be
        // 7.5 + 2.5 = 10.
        QCOMPARE(p.value(empty, u"zje").value<FixedDecimal>(), FixedDecimal::fromText(u"7.5"));
        // Quantity 0: the average is the amount (divided by 1).
        QCOMPARE(p.value(empty, u"pjj").value<FixedDecimal>(), FixedDecimal::fromText(u"7.5"));
        // Joining a null model to the name gives a null key, so this group is recognised by its
        // amount, 2.5, as well.
        int missing = -1;
        for (int r = 0; r < p.rowCount(); ++r)
            if (p.value(r, u"rq").isNull() &&
                p.value(r, u"zje").value<FixedDecimal>() == FixedDecimal::fromText(u"2.5"))
                missing = r;
        QVERIFY(missing >= 0);
        // Three lines make one group with 2 + 1 + 4 = 7. The search ignores case because the group
        // may show any of its spellings.
        int bolts = 0;
        for (int r = 0; r < p.rowCount(); ++r)
            if (p.value(r, u"rq").toString().startsWith(u"bolt"_s, Qt::CaseInsensitive)) {
                ++bolts;
                QCOMPARE(p.value(r, u"zje").value<FixedDecimal>(), FixedDecimal::fromText(u"7"));
            }
        QCOMPARE(bolts, 1);
    }

    // The clause is passed as a dummy text, which must reappear unchanged. Double spaces and mixed
    // case belong to the expected wording.
    void specifiedTexts()
    {
        const QString c = u" where x"_s;
        QCOMPARE(TonJiSql::specified(TXiaoSouFamily::ZenTi, TTonJiFenZu::AnKeHu, c),
                 u"select wldw rq, sum(djje) djze, sum(yhje) yhze, sum(bdys) yinsze, sum(yjje) yisze, sum(yjye) YSZYE, "
                 u"sum(yf) yfze from  shdzbst  where x group by wldw  order by wldw asc"_s);
        // The label is built as text, but grouping and ordering use the extracted numbers.
        QCOMPARE(
            TonJiSql::specified(TXiaoSouFamily::ZenTi, TTonJiFenZu::AnYue, c),
            u"select cast(extract(year from ywrq) as varchar(4)) ||'年' || cast(extract(month from ywrq) as "
            u"varchar(2)) ||'月' rq, sum(djje) djze, sum(yhje) yhze, sum(bdys) yinsze, sum(yjje) yisze, sum(yjye) "
            u"YSZYE, sum(yf) yfze from  shdzbst  where x group by extract(year from ywrq), extract(month from ywrq) "
            u" order by extract(year from ywrq), extract(month from ywrq) asc"_s);
        // Here a sum of 0 is replaced by 1 as divisor, while a null sum stays null and makes the
        // average null.
        QCOMPARE(TonJiSql::specified(TXiaoSouFamily::MinXi, TTonJiFenZu::AnKeHu, c),
                 u"select wldw  rq, sum(sl) zsl, sum(je) / iif(sum(sl) = 0, 1, sum(sl)) pjj, sum(je) zje  from shdmxst "
                 u" where x group by wldw order by wldw asc"_s);
        // The goods grouping adds coalesce, so a null quantity sum also divides by 1 and the
        // average becomes the amount.
        QCOMPARE(TonJiSql::specified(TXiaoSouFamily::MinXi, TTonJiFenZu::AnSangPin, c),
                 u"select spmc ||' ' || xhgg rq, sum(sl) zsl, sum(je) / iif(coalesce(sum(sl), 0) = 0, 1, "
                 u"coalesce(sum(sl), 0)) pjj, sum(je) zje  from shdmxst  where x group by spmc, xhgg order by spmc "
                 u"asc, xhgg asc"_s);
    }

    // Months are ordered by number: 2023年10月 after 2023年9月.
    void monthsInOrder()
    {
        // Sorted as text, 2023年10月 would come before 2023年2月.
        const QString clause = TonJiSqlTiaoJian(range(QDate(2023, 1, 1), QDate(2023, 12, 31)), TTonJiClauseForm::Sales);
        QList<DataPacket> data;
        QVERIFY(m_dm->dmGetSj1({TonJiSql::sent(TXiaoSouFamily::MinXi, TTonJiFenZu::AnYue, clause),
                                TonJiSql::sent(TXiaoSouFamily::ZenTi, TTonJiFenZu::AnNian, clause)},
                               Qx::XiaoSouTonJi, data));
        QStringList labels;
        for (int r = 0; r < data.at(0).rowCount(); ++r)
            labels << data.at(0).value(r, u"rq").toString();
        QCOMPARE(labels, (QStringList{u"2023年1月"_s, u"2023年2月"_s, u"2023年3月"_s, u"2023年4月"_s, u"2023年5月"_s,
                                      u"2023年6月"_s, u"2023年7月"_s, u"2023年8月"_s, u"2023年9月"_s, u"2023年10月"_s,
                                      u"2023年11月"_s, u"2023年12月"_s}));
        // Twelve months of notes must fall together into a single year row.
        QCOMPARE(data.at(1).rowCount(), 1);
        QCOMPARE(data.at(1).value(0, u"rq").toString(), u"2023年"_s);
    }

private:
    TestAccountSet m_set;
    // Declared after m_set and so destroyed before it, even if cleanupTestCase has not run.
    std::unique_ptr<TDm1> m_dm;
};

// Runs under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstTonJiSql)
#include "tst_tonjisql.moc"
