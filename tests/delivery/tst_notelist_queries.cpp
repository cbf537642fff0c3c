// The page queries the note list sends against the plain ones over the header view: for every kind of filter
// and sort, on a real account set with notes of several customers, handlers, dates and states, both give the
// same count and the same rows in the same order on every page.

#include "testfixtures.h"

#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "delivery/danjutiaojian.h"
#include "gateway/tdm1.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TDanJuFilter)

namespace {

// The conditional yields the member itself, lbbh or name, so value can be assigned to it directly.
TDanJuFilterParty party(bool byCategory, const QString &value, bool withSub = false, const QString &list = {})
{
    TDanJuFilterParty p;
    p.enabled = true;
    p.byCategory = byCategory;
    p.withSub = withSub;
    (byCategory ? p.lbbh : p.name) = value;
    p.codeList = list;
    return p;
}

} // namespace

// sameRows takes conditions built from a TDanJuFilter, searchConditions takes free condition text.
// Both run the plain and the faster pair of statements and compare the count, the number of rows
// and then row by row. The slots share the account set and login made in initTestCase and only
// read from them, so their order does not matter.
class TstNoteListQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The set must exist before m_dm logs in to it. If a check fails here, QTest skips the
        // test slots.
        m_set = std::make_unique<TestAccountSet>();
        QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
        m_dm = std::make_unique<TDm1>();
        QVERIFY(loginDefaultOperator(*m_dm, *m_set));
        // A1 lies under A, so a filter on A gives different results with and without its
        // sub-categories: 客户甲 alone, or 客户乙 as well. 客户丁 has no category and tests that such notes
        // are not lost.
        m_set->execute({
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A', '华东', null, 1)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A1', '上海', 'A', 2)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('B', '华北', null, 1)"_s,
            u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('Y', '销售部', null, 1)"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('1', '客户甲', 'A')"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('2', '客户乙', 'A1')"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('3', '客户丙', 'B')"_s,
            u"insert into wldwzl(id, dwmc) values ('4', '客户丁')"_s,
            u"insert into ygzl(id, ygxm, kdl, lbbh) values ('5', '张三', 0, 'Y')"_s,
        });
        // 200 notes: four customers (one without category), two handlers, three years, every state; some
        // amounts missing (null), some overpaid; the same amount on many notes, so that sorts have ties.
        m_set->execute(
            u"execute block as declare i integer = 0; begin while (i < 200) do begin "
            u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh) values ("
            u"'2024' || lpad(:i, 13, '0'), 'No-' || lpad(:i, 4, '0'), "
            u"case mod(:i, 4) when 0 then '客户甲' when 1 then '客户乙' when 2 then '客户丙' else '客户丁' end, "
            u"case mod(:i, 3) when 0 then '张三' else '默认员工' end, "
            u"dateadd(:i * 5 day to date '2022-11-20'), case mod(:i, 11) when 0 then null else mod(:i, 7) * 10 end, "
            u"case mod(:i, 5) when 0 then 5 else 0 end, case mod(:i, 3) when 0 then 100 when 1 then 0 else null end, "
            u"case mod(:i, 13) when 0 then 0 else 1 end, mod(:i, 2)); i = i + 1; end end"_s);
        TCols_vo cols;
        ShdZbzdSetPro(cols);
        m_select = cols.GetSql();
        // Firebird keeps unquoted names in upper case and pads them with blanks in its system
        // tables, hence 'SHDZB' and trim.
        const DataPacket f =
            m_set->query(u"select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'SHDZB'"_s);
        for (int r = 0; r < f.rowCount(); ++r)
            m_fields << f.value(r, 0).toString();
    }
    void cleanupTestCase()
    {
        // m_dm is logged in to the account set, so it goes first.
        m_dm.reset();
        m_set.reset();
    }

    void sameRows_data()
    {
        QTest::addColumn<TDanJuFilter>("filter");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("onTable"); // whether the faster queries apply
        QTest::addColumn<int>("expected"); // notes that match

        // The counts follow from the counter i = 0 to 199 in the block that inserts the notes;
        // changing a divisor, the start date or the five-day step there changes them. Notes with
        // yx = 0 are counted too.
        QTest::newRow("all") << TDanJuFilter{} << u"LSH desc"_s << true << 200;
        TDanJuFilter f;
        f.shenHe = true;
        QTest::newRow("未审核") << f << u"LSH desc"_s << true << 100;
        f.yiShenHe = true;
        QTest::newRow("已审核, by number asc") << f << u"DJBH asc"_s << true << 100;
        f = {};
        f.zhangKuan = true;
        // -1 leaves the number open; both forms must still agree and find at least one note.
        QTest::newRow("未结清 (nulls too)") << f << u"LSH desc"_s << true << -1;
        f.yiJieQing = true;
        QTest::newRow("已结清") << f << u"LSH desc"_s << true << -1;
        f = {};
        f.keHu = party(false, u"客户乙"_s);
        QTest::newRow("customer") << f << u"LSH desc"_s << true << 50;
        f.keHu = party(true, u"A"_s, true, u"'A','A1'"_s);
        QTest::newRow("customer category with sub") << f << u"LSH desc"_s << true << 100;
        f.keHu = party(true, u"A"_s);
        QTest::newRow("customer category alone") << f << u"LSH desc"_s << true << 50;
        f = {};
        f.jinShouRen = party(true, u"Y"_s);
        // The handler in category Y has the notes with i = 0, 3, ... 198, which makes 198 / 3 + 1
        // = 67.
        QTest::newRow("handler category") << f << u"LSH desc"_s << true << 67;
        f.keHu = party(true, u"B"_s);
        QTest::newRow("both categories") << f << u"LSH desc"_s << true << -1;
        f = {};
        f.date = {TDanJuDateNode::Year, 2023, 0};
        // Notes lie five days apart from 2022-11-20, so i = 9 is 4 January and i = 81 is 30
        // December 2023: 81 - 9 + 1 = 73.
        QTest::newRow("year") << f << u"LSH desc"_s << true << 73;
        f.date = {TDanJuDateNode::Month, 2023, 3};
        // i = 21 to 26, from 5 to 30 March.
        QTest::newRow("month") << f << u"LSH desc"_s << true << 6;
        f.date = {TDanJuDateNode::Year, 2023, 0};
        f.shenHe = true;
        f.zhangKuan = true;
        f.keHu = party(false, u"客户甲"_s);
        QTest::newRow("everything at once") << f << u"LSH desc"_s << true << -1;
        f = {};
        QTest::newRow("sort by amount with ties, then customer") << f << u"DJJE desc, WLDW asc"_s << true << 200;
        QTest::newRow("sort by a field of the view") << f << u"BDYS asc"_s << false << 200;
        f.keHu = party(true, u"A"_s, true, u"'A','A1'"_s);
        // Filtering by category can stay on the table, as the rows above show, but sorting by
        // WLDWLBBH needs the view's column.
        QTest::newRow("category, sort by the view's category") << f << u"WLDWLBBH desc"_s << false << 100;
    }
    void sameRows()
    {
        QFETCH(TDanJuFilter, filter);
        QFETCH(QString, order);
        QFETCH(bool, onTable);
        QFETCH(int, expected);
        // cond is the filter as text for the view, base the same filter for the table; the builder
        // is given both.
        const QString cond = DanJuTiaoJianSql(filter);
        const TDanJuBaseQuery base = DanJuTiaoJianOnTable(filter, u"shdzb"_s);
        // Ties are broken by the key (descending) in the plain form, as the faster form does by itself.
        const QString full = order.contains(u"LSH"_s) ? order : order + u", LSH desc"_s;
        // The runs below pass full, which already names the key, so only this text check shows
        // that the faster form adds it. Without a unique last key, tied rows have no fixed order
        // and could repeat or go missing between pages.
        if (onTable && !order.contains(u"LSH"_s)) {
            const QStringList own = DanJuBasePageSqls(m_select, u"shdzbst"_s, base, m_fields, cond, order, 1, 25);
            QVERIFY(own.at(1).endsWith(order + u", lsh desc"_s));
        }
        int count = -1;
        // Eight pages of 25 hold all 200 notes; the ninth lies past the end and must be empty in
        // both forms.
        for (int page = 1; page <= 9; ++page) {
            const QStringList plain = DanJuPageSqls(m_select, u"shdzbst"_s, cond, full, page, 25);
            QList<DataPacket> a;
            QVERIFY(m_dm->dmGetSj1(plain, 2, a));
            count = a.at(0).value(0, 0).toInt();
            // Forwards, and with the count known (pages in the second half read from the end).
            for (const int known : {-1, count}) {
                const QStringList fast =
                    DanJuBasePageSqls(m_select, u"shdzbst"_s, base, m_fields, cond, full, page, 25, known);
                // Where the table form applies the texts must differ; otherwise a builder that
                // fell back would have the plain query compared with itself.
                QCOMPARE(fast != plain, onTable);
                QList<DataPacket> b;
                QVERIFY2(m_dm->dmGetSj1(fast, 2, b), qPrintable(fast.join(u'\n')));
                QCOMPARE(b.at(0).value(0, 0).toInt(), count);
                // Comes before the row loop because QCOMPARE leaves the slot on a mismatch, so b
                // is not read past its last row.
                QCOMPARE(b.at(1).rowCount(), a.at(1).rowCount());
                for (int r = 0; r < a.at(1).rowCount(); ++r)
                    QCOMPARE(b.at(1).row(r), a.at(1).row(r));
            }
        }
        if (expected >= 0)
            QCOMPARE(count, expected);
        // With no notes found, the comparisons above would pass without looking at a single row.
        QVERIFY(count > 0);
    }

    void searchConditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("onTable");
        QTest::newRow("number like") << u" where  DJBH like '%01%'"_s << true;
        QTest::newRow("amount") << u" where  DJJE > 30"_s << true;
        QTest::newRow("date") << u" where  YWRQ = '2023-03-01'"_s << true;
        // Here yjq stands in a quoted value, right after a doubled quote. Taking that quote for
        // the end of the value would make yjq look like the view's field.
        QTest::newRow("quote inside the value") << u" where  WLDW = 'a''yjq'"_s << true;
        QTest::newRow("view field") << u" where  YJYE > 0"_s << false;
        QTest::newRow("logical of the view") << u" where YJQ = 1"_s << false;
    }
    void searchConditions()
    {
        QFETCH(QString, condition);
        QFETCH(bool, onTable);
        // Three pages of 40 reach up to 120 notes. Unlike in sameRows an empty result is accepted:
        // no customer is called a'yjq, and both forms must then count 0.
        for (int page = 1; page <= 3; ++page) {
            const QStringList plain = DanJuPageSqls(m_select, u"shdzbst"_s, condition, u"LSH desc"_s, page, 40);
            const QStringList fast =
                DanJuFastPageSqls(m_select, u"shdzbst"_s, u"shdzb"_s, m_fields, condition, u"LSH desc"_s, page, 40);
            QCOMPARE(fast != plain, onTable);
            QList<DataPacket> a, b;
            QVERIFY(m_dm->dmGetSj1(plain, 2, a));
            QVERIFY(m_dm->dmGetSj1(fast, 2, b));
            QCOMPARE(b.at(0).value(0, 0).toInt(), a.at(0).value(0, 0).toInt());
            QCOMPARE(b.at(1).rowCount(), a.at(1).rowCount());
            for (int r = 0; r < a.at(1).rowCount(); ++r)
                QCOMPARE(b.at(1).row(r), a.at(1).row(r));
        }
    }

private:
    // Declared before m_dm: members are destroyed in reverse order, so the login still ends first
    // if cleanupTestCase has not run.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    QString m_select;
    // The columns of shdzb itself. A search condition naming a field outside this list gets the
    // plain queries.
    QStringList m_fields;
};

QTEST_GUILESS_MAIN(TstNoteListQueries)
#include "tst_notelist_queries.moc"
