// The texts the note list builds without a window: the filter panel's condition for every kind of part, the
// date tree's years, the page queries, the batch-settlement statement and its date presets.

#include "delivery/danjutiaojian.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest carries each row's values by metatype, so both structs are declared before addColumn and
// QFETCH use them. The macro specialises a template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TDanJuFilter)
Q_DECLARE_METATYPE(TPiLiangJieZangArgs)

namespace {

// The name goes in as plain text; quoting it and doubling its inner quotes is left to
// DanJuTiaoJianSql. enabled must be set, since a party without it adds nothing to the condition.
TDanJuFilterParty byName(const QString &name)
{
    TDanJuFilterParty p;
    p.enabled = true;
    p.name = name;
    return p;
}

// Without withSub the code is compared by =; with it the condition comes from list alone, through
// in(...). The list is SQL text already, quotes included, such as '0001','0002'.
TDanJuFilterParty byCategory(const QString &code, bool withSub, const QString &list = {})
{
    TDanJuFilterParty p;
    p.enabled = true;
    p.byCategory = true;
    p.withSub = withSub;
    p.lbbh = code;
    p.codeList = list;
    return p;
}

TDanJuDateNode month(int y, int m)
{
    return {TDanJuDateNode::Month, y, m};
}

} // namespace

// QTest runs a slot once for every row that its _data slot adds. Statements are compared as whole
// strings and never sent to a database, so double blanks, letter case and unpadded dates count:
// changing a blank in a builder fails rows here even if the SQL means the same.
class TstNoteListConditions : public QObject
{
    Q_OBJECT

private slots:
    void condition_data()
    {
        QTest::addColumn<TDanJuFilter>("filter");
        QTest::addColumn<QString>("sql");

        QTest::newRow("nothing") << TDanJuFilter{} << QString();
        // One f serves many rows. Each << stores a copy, so a row also holds what earlier rows set
        // until f = {} clears it.
        TDanJuFilter f;
        f.shenHe = true;
        QTest::newRow("未审核") << f << u" where  (ysh  = 0)"_s;
        // shenHe, still true from the row before, brings the part in; yiShenHe turns its value
        // from 0 into 1. yiJieQing does the same for zhangKuan.
        f.yiShenHe = true;
        QTest::newRow("已审核") << f << u" where  (ysh  = 1)"_s;
        f = {};
        f.zhangKuan = true;
        QTest::newRow("未结清") << f << u" where  (yjq  = 0)"_s;
        f.yiJieQing = true;
        QTest::newRow("已结清") << f << u" where  (yjq  = 1)"_s;
        f = {};
        f.shenHe = true;
        f.keHu = byName(u"张三"_s);
        f.date = month(2024, 3);
        QTest::newRow("the example")
            << f
            << u" where  (ysh  = 0) and (wldw = '张三') and (extract(year from ywrq) = 2024 and extract(month from ywrq) = 3)"_s;
        f = {};
        f.keHu = byName(u"O'Brien 商行"_s);
        QTest::newRow("name quoted") << f << u" where (wldw = 'O''Brien 商行')"_s;
        f = {};
        // A list is given, but withSub is false, so it must be ignored.
        f.keHu = byCategory(u"0001"_s, false, u"'0001','0002'"_s);
        QTest::newRow("customer category alone") << f << u" where (wldwlbbh = '0001')"_s;
        f.keHu.withSub = true;
        QTest::newRow("customer category with sub") << f << u" where (wldwlbbh in('0001','0002'))"_s;
        f.keHu.codeList = u"'0001','a''b'"_s;
        QTest::newRow("codes with a quote") << f << u" where (wldwlbbh in('0001','a''b'))"_s;
        // After '0001' comes a bracket instead of a comma, so this is no list of quoted codes. The
        // whole text is then quoted and its two quotes doubled, which gives '''0001'') or (1=1',
        // one value that cannot close the in(...).
        f.keHu.codeList = u"'0001') or (1=1"_s;
        QTest::newRow("a list not built by the picker is one literal")
            << f << u" where (wldwlbbh in('''0001'') or (1=1'))"_s;
        // in() with nothing between the brackets is not valid SQL, so one literal is written even
        // here.
        f.keHu.codeList = QString();
        QTest::newRow("an empty list is one empty literal") << f << u" where (wldwlbbh in(''))"_s;
        f = {};
        f.jinShouRen = byName(u"李四"_s);
        QTest::newRow("handler name") << f << u" where (jsr = '李四')"_s;
        f.jinShouRen = byCategory(u"07"_s, false);
        QTest::newRow("handler category") << f << u" where (jsrlbbh = '07')"_s;
        f.jinShouRen = byCategory(u"07"_s, true, u"'07','0701'"_s);
        QTest::newRow("handler category with sub") << f << u" where (jsrlbbh in('07','0701'))"_s;
        f = {};
        f.date = {TDanJuDateNode::Year, 2023, 0};
        QTest::newRow("year") << f << u" where (extract (year from ywrq) = 2023)"_s;
        f.date = month(2023, 12);
        QTest::newRow("month") << f << u" where (extract(year from ywrq) = 2023 and extract(month from ywrq) = 12)"_s;
        // The Search kind writes no date part, and when no part is written the word where is left
        // out too.
        f.date = {TDanJuDateNode::Search, 0, 0};
        QTest::newRow("search node adds nothing") << f << QString();
        f = {};
        f.keHu = byName(u"甲"_s);
        f.keHu.enabled = false;
        QTest::newRow("unticked party adds nothing") << f << QString();
        f = {};
        // Fixes the order of the parts: ysh, yjq, customer, handler, date. The word where stands
        // before the first and joins nothing else; the rest follow with and.
        f.shenHe = f.yiShenHe = true;
        f.zhangKuan = true;
        f.keHu = byCategory(u"01"_s, true, u"'01'"_s);
        f.jinShouRen = byName(u"王五"_s);
        f.date = {TDanJuDateNode::Year, 2022, 0};
        QTest::newRow("all five in order")
            << f
            << u" where  (ysh  = 1) and  (yjq  = 0) and (wldwlbbh in('01')) and (jsr = '王五') and (extract (year from ywrq) = 2022)"_s;
    }
    void condition()
    {
        QFETCH(TDanJuFilter, filter);
        QFETCH(QString, sql);
        QCOMPARE(DanJuTiaoJianSql(filter), sql);
        // No condition may mention yx. A new row whose name or code contains these letters would
        // fail here as well.
        QVERIFY(!DanJuTiaoJianSql(filter).contains(u"yx"_s));
    }

    void captions()
    {
        QCOMPARE(DanJuYearOfCaption(u"2024年"_s), 2024);
        QCOMPARE(DanJuMonthOfCaption(u"11月"_s), 11);
        QCOMPARE(DanJuYearOfCaption(u"(所有日期)"_s), 0);
        // A caption of the other kind gives 0, not the number in it, so a year cannot be taken for
        // a month.
        QCOMPARE(DanJuMonthOfCaption(u"2024年"_s), 0);
    }

    void yearRange_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariant>("minVar");
        QTest::addColumn<QVariant>("maxVar");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const QVariant none;
        QTest::newRow("no row") << false << none << none << 2026 << 2026;
        // A row can come back with both dates null, as min and max over no notes do. The current
        // year then serves as both ends.
        QTest::newRow("no valid notes (empty dates)") << true << none << none << 2026 << 2026;
        QTest::newRow("older notes reach to this year")
            << true << QVariant(QDate(2021, 5, 1)) << QVariant(QDate(2023, 1, 1)) << 2021 << 2026;
        // The last year is the later of the newest note's year and the current one: 2028 here, but
        // 2026 in the row above, where the newest note is from 2023.
        QTest::newRow("a future note") << true << QVariant(QDate(2025, 5, 1)) << QVariant(QDate(2028, 1, 1)) << 2025
                                       << 2028;
        // The last year comes out as 2027, the later of 2027 and 2026, and replaces 1800 as the
        // first, so one year is left instead of more than two hundred.
        QTest::newRow("a year before 1900 becomes the last year")
            << true << QVariant(QDate(1800, 5, 1)) << QVariant(QDate(2027, 1, 1)) << 2027 << 2027;
    }
    void yearRange()
    {
        QFETCH(bool, hasRow);
        QFETCH(QVariant, minVar);
        QFETCH(QVariant, maxVar);
        QFETCH(int, first);
        QFETCH(int, last);
        // The current year is passed in as 2026 and not read from the clock, so the expected years
        // hold whenever the test runs.
        const TDanJuYearRange r = DanJuYearRange(hasRow, minVar, maxVar, 2026);
        QCOMPARE(r.first, first);
        QCOMPARE(r.last, last);
    }

    void pageQueries()
    {
        // Page 3 of 50 runs from (3 - 1) * 50 + 1 = 101 to 3 * 50 = 150. The condition begins with
        // a blank and the builder adds another, hence the two before where.
        const QStringList plain =
            DanJuPageSqls(u"select LSH, DJBH"_s, u"shdzbst"_s, u" where  (ysh  = 0)"_s, u"LSH desc"_s, 3, 50);
        QCOMPARE(plain, (QStringList{
                            u"select count(*) as jls from shdzbst  where  (ysh  = 0)"_s,
                            u"select LSH, DJBH from shdzbst  where  (ysh  = 0) order by LSH desc rows 101 to 150"_s}));
        const QStringList fields{u"LSH"_s, u"DJBH"_s, u"WLDW"_s, u"YSH"_s, u"YWRQ"_s};
        // Only fields of the table: counted and paged on the table, the view read for the page's keys.
        const QStringList fast = DanJuFastPageSqls(u"select LSH, DJBH"_s, u"shdzbst"_s, u"shdzb"_s, fields,
                                                   u" where (wldw = 'yjq''s')"_s, u"LSH desc"_s, 1, 50);
        QCOMPARE(fast.at(0), u"select count(*) as jls from shdzb  where (wldw = 'yjq''s')"_s);
        // The inner query picks the 50 keys and the join fetches the view's columns for them. A
        // join promises no order, so order by is repeated outside. The value 'yjq''s' holds the
        // name of a view field, but quoted text must not count as a field.
        QCOMPARE(fast.at(1),
                 u"select LSH, DJBH from (select lsh as k_lsh from shdzb  where (wldw = 'yjq''s') order by "
                 u"LSH desc rows 1 to 50) k left join shdzbst on shdzbst.lsh = k.k_lsh order by LSH desc"_s);
        // A field of the view only, in the condition or the sort: the plain queries.
        QCOMPARE(DanJuFastPageSqls(u"select LSH"_s, u"shdzbst"_s, u"shdzb"_s, fields, u" where  (yjq  = 0)"_s,
                                   u"LSH desc"_s, 1, 50),
                 DanJuPageSqls(u"select LSH"_s, u"shdzbst"_s, u" where  (yjq  = 0)"_s, u"LSH desc"_s, 1, 50));
        // There is no condition here: BDYS in the sort, missing from fields, is enough to get the
        // plain pair.
        QCOMPARE(DanJuFastPageSqls(u"select LSH"_s, u"shdzbst"_s, u"shdzb"_s, fields, QString(), u"BDYS asc"_s, 2, 10),
                 DanJuPageSqls(u"select LSH"_s, u"shdzbst"_s, QString(), u"BDYS asc"_s, 2, 10));
        // Without a table name there is nothing to page on, so the plain pair comes back although
        // LSH is among the fields.
        QCOMPARE(DanJuFastPageSqls(u"select LSH"_s, u"shdzbst"_s, QString(), fields, QString(), u"LSH desc"_s, 1, 5),
                 DanJuPageSqls(u"select LSH"_s, u"shdzbst"_s, QString(), u"LSH desc"_s, 1, 5));
        QCOMPARE(DanJuRecordSql(u"select LSH"_s, u"shdzbst"_s, u"20240101'1"_s),
                 u"select LSH from shdzbst where lsh = '20240101''1'"_s);
    }

    void settlementStatement_data()
    {
        QTest::addColumn<TPiLiangJieZangArgs>("args");
        QTest::addColumn<QString>("sql");
        TPiLiangJieZangArgs a;
        a.keHu = true;
        a.keHuMin = u"张三"_s;
        a.qiRi = QDate(2024, 2, 1);
        a.zhiRi = QDate(2024, 2, 29);
        // Both ends belong to the period, and its days and months have no leading zeros. The last
        // comparison leaves out notes already paid in full or overpaid, and also those with a null
        // amount, for which it is not true.
        QTest::newRow("the example") << a
                                     << u"update shdzb set yjje = djje - yhje where  wldw = '张三' and  ywrq >= "
                                        u"'2024-2-1' and ywrq <= '2024-2-29' and yx = 1 and yjje < djje - yhje"_s;
        a.jinShouRen = true;
        a.jinShouRenMin = u"李'四"_s;
        QTest::newRow("customer and handler")
            << a
            << u"update shdzb set yjje = djje - yhje where  wldw = '张三' and  jsr = '李''四' and  ywrq >= "
               u"'2024-2-1' and ywrq <= '2024-2-29' and yx = 1 and yjje < djje - yhje"_s;
        // Clearing the flags is enough: both names are still in a and must not reach the
        // statement.
        a.keHu = false;
        a.jinShouRen = false;
        a.qiRi = QDate(2023, 10, 5);
        a.zhiRi = QDate(2023, 12, 15);
        QTest::newRow("period only") << a
                                     << u"update shdzb set yjje = djje - yhje where  ywrq >= '2023-10-5' and ywrq <= "
                                        u"'2023-12-15' and yx = 1 and yjje < djje - yhje"_s;
        TPiLiangJieZangArgs n;
        // byNumbers selects another statement, without party or period, so the dates of n stay
        // unset. Its text differs too: djje-yhje has no blanks in the set part.
        n.byNumbers = true;
        n.numbers = u"No-1 No-2"_s;
        QTest::newRow("numbers")
            << n
            << u"update shdzb set yjje = djje-yhje where djbh in('No-1','No-2') and yx = 1 and yjje "
               u"< djje - yhje"_s;
        // The text is split at each single blank into No-1, an empty piece and No-2, and the empty
        // piece is kept.
        n.numbers = u"No-1  No-2"_s;
        QTest::newRow("two blanks add an empty number")
            << n
            << u"update shdzb set yjje = djje-yhje where djbh in('No-1','','No-2') and yx = 1 and yjje < djje - yhje"_s;
        n.numbers = u"a'b"_s;
        QTest::newRow("a quote in a number")
            << n << u"update shdzb set yjje = djje-yhje where djbh in('a''b') and yx = 1 and yjje < djje - yhje"_s;
    }
    void settlementStatement()
    {
        QFETCH(TPiLiangJieZangArgs, args);
        QFETCH(QString, sql);
        QCOMPARE(PiLiangJieZangSql(u"shdzb"_s, args), sql);
    }

    void presets_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate wed(2024, 3, 13); // a Wednesday
        QTest::newRow("今天") << u"今天"_s << wed << wed << wed;
        QTest::newRow("昨天") << u"昨天"_s << wed << QDate(2024, 3, 12) << QDate(2024, 3, 12);
        // Periods that include today end today, not with the month, week or year.
        QTest::newRow("本月") << u"本月"_s << wed << QDate(2024, 3, 1) << wed;
        QTest::newRow("上月 leap February") << u"上月"_s << wed << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("上月 in January") << u"上月"_s << QDate(2024, 1, 9) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // Weeks begin on Sunday, so Wednesday the 13th goes back three days to the 10th.
        // QDate::dayOfWeek gives 7 for a Sunday, which is why that day has a row of its own: the
        // period must be one day, not eight.
        QTest::newRow("本周") << u"本周"_s << wed << QDate(2024, 3, 10) << wed;
        QTest::newRow("本周 on a Sunday")
            << u"本周"_s << QDate(2024, 3, 10) << QDate(2024, 3, 10) << QDate(2024, 3, 10);
        QTest::newRow("本周 on a Saturday")
            << u"本周"_s << QDate(2024, 3, 16) << QDate(2024, 3, 10) << QDate(2024, 3, 16);
        // The full week before, Sunday to Saturday: 13 - 10 = 3 March to 13 - 4 = 9 March.
        QTest::newRow("上周 on a Wednesday: ten days back to four days back")
            << u"上周"_s << wed << wed.addDays(-10) << wed.addDays(-4);
        QTest::newRow("上周 on a Sunday") << u"上周"_s << QDate(2024, 3, 10) << QDate(2024, 3, 3) << QDate(2024, 3, 9);
        QTest::newRow("今年") << u"今年"_s << wed << QDate(2024, 1, 1) << wed;
        QTest::newRow("去年") << u"去年"_s << wed << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    }
    void presets()
    {
        QFETCH(QString, preset);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Both start as null dates, so the comparisons hold only if the function sets them.
        QDate q, z;
        QVERIFY(PiLiangJieZangPreset(preset, today, q, z));
        QCOMPARE(q, from);
        QCOMPARE(z, to);
        // A preset that can be computed must also be in the list of presets.
        QVERIFY(PiLiangJieZangPresets().contains(preset));
    }
    void unknownPresetLeavesDates()
    {
        QDate q(2020, 1, 1), z(2020, 1, 2);
        QVERIFY(!PiLiangJieZangPreset(u"明年"_s, QDate(2024, 3, 13), q, z));
        QCOMPARE(q, QDate(2020, 1, 1));
        QCOMPARE(z, QDate(2020, 1, 2));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a cpp.
QTEST_GUILESS_MAIN(TstNoteListConditions)
#include "tst_notelist_conditions.moc"
