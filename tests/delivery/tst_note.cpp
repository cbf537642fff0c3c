// The delivery-note model: line recalculation, totals and receivable with the settings' decimals, the
// statements of a save (byte for byte where they are fixed), typed text never reaching them unquoted, and a
// batch built by the model saved through the document store on a real account set.

#include "delivery/danjuhang.h"
#include "delivery/sonhuodan.h"

#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The entry grid's columns of the default line set, in grid order.
QList<TColInfo_vo> defaultGridColumns()
{
    // Runs the default line set through the same steps as a grid: fill the set, sort it, then keep
    // the columns whose TXfs is ltxTianXie or ltxBiTian. The result is SPMC, XHGG, DW, DJ, SL, JE,
    // BZ, so the rows in the tests below need seven cells in just this order, unless a test swaps
    // the columns itself.
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    cols.SetSortByXh();
    QList<TColInfo_vo> out;
    for (const TColInfo_vo &c : cols.ColInfos)
        if (c.TXfs == ltxTianXie || c.TXfs == ltxBiTian)
            out << c;
    return out;
}

// A header whose fields each provoke one rule of the statements. With two decimals "abc" must come
// out as 0.00 and "1.005" as 1.01, the quote in "it's" must be doubled, the date must be written
// without leading zeros as 2024-3-5, and the two flags differ so that swapping them would show.
// Changing a value here breaks the fixed strings in headerInsert and headerUpdate.
TShdHeader sampleHeader()
{
    TShdHeader h;
    h.djbh = u"SH001"_s;
    h.ddh = u"PO-7"_s;
    h.wldw = u"客户甲"_s;
    h.dflxr = u"李四"_s;
    h.dfdh = u"123"_s;
    h.dfdz = u"东街1号"_s;
    h.jsr = u"默认员工"_s;
    h.cydw = u"客户乙"_s;
    h.cyr = u"王五"_s;
    h.cydh = u"456"_s;
    h.ydhm = u"YD9"_s;
    h.fphm = u"FP1"_s;
    h.bz = u"it's"_s;
    h.yf = u"5"_s;
    h.djje = u"35"_s;
    h.yjje = u"abc"_s;
    h.yhje = u"1.005"_s;
    h.ywrq = QDate(2024, 3, 5);
    h.wldwxx = true;
    h.wlxx = false;
    return h;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data function first,
// then the slot once for each row added there. Most of the tests work on texts alone;
// goodsSalesAreTheViewsRows and savedThroughTheStore each create an account set of their own, so
// no stored data passes from one test to the next.
class TstNote : public QObject
{
    Q_OBJECT

private slots:
    void lineRecalculation_data();
    void lineRecalculation();
    void lineAmountRoundsOnce_data();
    void lineAmountRoundsOnce();
    void totalsAndReceivable_data();
    void totalsAndReceivable();
    void headerInsert();
    void headerUpdate();
    void lineStatement_data();
    void lineStatement();
    void typedTextNeverUnquoted_data();
    void typedTextNeverUnquoted();
    void batchSkipsEmptyGoodsRows();
    void reorderedColumns();
    void zeroDecimalsWriteNoPoint();
    void priceAndBarcodeQueries();
    void goodsSalesAreTheViewsRows();
    void savedThroughTheStore();
};

void TstNote::lineRecalculation_data()
{
    // The first three columns are the decimals of price, quantity and amount, in the order
    // RecalcLine takes them.
    QTest::addColumn<int>("danJia");
    QTest::addColumn<int>("suLiang");
    QTest::addColumn<int>("jinE");
    QTest::addColumn<QString>("spmc");
    QTest::addColumn<QString>("dj");
    QTest::addColumn<QString>("sl");
    QTest::addColumn<QString>("expDj");
    QTest::addColumn<QString>("expSl");
    QTest::addColumn<QString>("expJe");

    // Price and quantity are rounded before they are multiplied: 3.33 × 3.00 is 9.99, while the
    // typed 3.333 × 3 is 9.999 and would round to 10.00. The amount thus agrees with the figures
    // shown beside it.
    QTest::newRow("3.333 x 3 gives 9.99, not 10.00")
        << 2 << 2 << 2 << u"螺丝"_s << u"3.333"_s << u"3"_s << u"3.33"_s << u"3.00"_s << u"9.99"_s;
    QTest::newRow("no price and no quantity")
        << 2 << 2 << 2 << u"螺丝"_s << u""_s << u""_s << u"0.00"_s << u"0.00"_s << u"0.00"_s;
    QTest::newRow("text that is no number counts 0")
        << 2 << 2 << 2 << u"螺丝"_s << u"abc"_s << u"2"_s << u"0.00"_s << u"2.00"_s << u"0.00"_s;
    // The name holds two blanks and still counts as empty, so a valid price and quantity are
    // cleared along with the amount. The cells become empty text, not 0.00.
    QTest::newRow("empty goods name clears the row")
        << 2 << 2 << 2 << u"  "_s << u"3.5"_s << u"10"_s << u""_s << u""_s << u""_s;
    // The price 2.5 rounds half up to 3, and 3 × 3 is 9; the unrounded product 7.5 would have
    // given 8.
    QTest::newRow("zero decimals") << 0 << 0 << 0 << u"螺丝"_s << u"2.5"_s << u"3"_s << u"3"_s << u"3"_s << u"9"_s;
    // With one decimal 0.25 becomes 0.3, and 0.3 × 3 is 0.90. The typed price would have given
    // 0.75.
    QTest::newRow("amount from the rounded price")
        << 1 << 0 << 2 << u"螺丝"_s << u"0.25"_s << u"3"_s << u"0.3"_s << u"3"_s << u"0.90"_s;
    // Each value uses its own number of decimals: 1.2346 × 2.001 is 2.4704346, shown as 2.4704.
    // The typed values would give 2.46973728, that is 2.4697.
    QTest::newRow("four decimals") << 4 << 3 << 4 << u"螺丝"_s << u"1.23456"_s << u"2.0005"_s << u"1.2346"_s
                                   << u"2.001"_s << u"2.4704"_s;
    QTest::newRow("negative quantity (returns)")
        << 2 << 2 << 2 << u"螺丝"_s << u"1.5"_s << u"-2"_s << u"1.50"_s << u"-2.00"_s << u"-3.00"_s;
    QTest::newRow("blanks around numbers")
        << 2 << 2 << 2 << u"螺丝"_s << u" 1.5 "_s << u" 2"_s << u"1.50"_s << u"2.00"_s << u"3.00"_s;
    // Beyond the fixed-point range the cell shows the real product, which the save check refuses.
    QTest::newRow("amount beyond the range") << 2 << 0 << 2 << u"螺丝"_s << u"999999999999"_s << u"999999"_s
                                             << u"999999999999.00"_s << u"999999"_s << u"999998999999000001.00"_s;
    QTest::newRow("negative amount beyond the range") << 0 << 0 << 0 << u"螺丝"_s << u"-999999999999"_s << u"999999"_s
                                                      << u"-999999999999"_s << u"999999"_s << u"-999998999999000001"_s;
}

void TstNote::lineRecalculation()
{
    QFETCH(int, danJia);
    QFETCH(int, suLiang);
    QFETCH(int, jinE);
    QFETCH(QString, spmc);
    QFETCH(QString, dj);
    QFETCH(QString, sl);
    // The amount starts as "old" so that a RecalcLine that left it alone would fail in every row,
    // including the one where the cells must be cleared.
    TShdLineTexts line{spmc, dj, sl, u"old"_s};
    RecalcLine(line, {danJia, suLiang, jinE});
    QTEST(line.dj, "expDj");
    QTEST(line.sl, "expSl");
    QTEST(line.je, "expJe");
}

void TstNote::lineAmountRoundsOnce_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("outOfRange");
    // The exact product rounded once, half away from zero (rounding to four places first would make 0.0012).
    QTest::newRow("0.0125 x 0.1 at 4") << u"0.0125"_s << u"0.1"_s << 4 << u"0.0013"_s << false;
    // The exact product is 0.00125. At three decimals it lies below the half and goes down to
    // 0.001, while at four decimals the same product is a tie and goes away from zero.
    QTest::newRow("0.0125 x 0.1 at 3") << u"0.0125"_s << u"0.1"_s << 3 << u"0.001"_s << false;
    QTest::newRow("-0.0125 x 0.1 at 4") << u"-0.0125"_s << u"0.1"_s << 4 << u"-0.0013"_s << false;
    // A tie that exists only in decimal arithmetic: as a binary double 1.005 is slightly less than
    // 1.005 and would round to 1.00.
    QTest::newRow("1.005 x 1 at 2") << u"1.005"_s << u"1"_s << 2 << u"1.01"_s << false;
    QTest::newRow("large") << u"99999999"_s << u"9999"_s << 2 << u"999899990001.00"_s << false;
    QTest::newRow("largest amount") << u"922337203685477.58"_s << u"1"_s << 2 << u"922337203685477.58"_s << false;
    QTest::newRow("beyond the range") << u"900000000000"_s << u"900000000000"_s << 2 << u"810000000000000000000000.00"_s
                                      << true;
    QTest::newRow("beyond the range, negative")
        << u"-900000000000"_s << u"900000000000"_s << 2 << u"-810000000000000000000000.00"_s << true;
}

void TstNote::lineAmountRoundsOnce()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(int, decimals);
    const FixedDecimal p = FixedDecimal::fromText(price), q = FixedDecimal::fromText(quantity);
    bool outOfRange = false;
    // The two functions are checked against each other. The returned number is compared with the
    // text only while it is in range; lineAmountText is checked in every row, because beyond the
    // range it still has to give all digits of the product.
    const FixedDecimal je = ShdMoney::lineAmount(p, q, decimals, &outOfRange);
    QTEST(outOfRange, "outOfRange");
    if (!outOfRange)
        QCOMPARE(je.toString(decimals), ShdMoney::lineAmountText(p, q, decimals));
    QTEST(ShdMoney::lineAmountText(p, q, decimals), "amount");
}

void TstNote::totalsAndReceivable_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("djje");
    QTest::addColumn<QString>("bdys");
    // djjeOverflow concerns the sum of the lines and overflow the result as a whole, so a sum that
    // fits can still come with a receivable that does not.
    QTest::addColumn<bool>("djjeOverflow");
    QTest::addColumn<bool>("overflow");
    // Empty text and "x" count as 0, so the sum is 9.99 + 0.01 = 10.00, and less the discount of
    // 1.5 it is 8.50.
    QTest::newRow("sum less discount") << QStringList{u"9.99"_s, u""_s, u"0.01"_s, u"x"_s} << u"1.5"_s << u"10.00"_s
                                       << u"8.50"_s << false << false;
    QTest::newRow("discount above the total is negative")
        << QStringList{u"3.00"_s} << u"5"_s << u"3.00"_s << u"-2.00"_s << false << false;
    QTest::newRow("no rows") << QStringList{} << u""_s << u"0.00"_s << u"0.00"_s << false << false;
    // Each line fits, but their sum of 1800000000000000 does not. The two amounts given in this
    // row are not compared, since the test looks at them only when overflow is false.
    QTest::newRow("beyond the range") << QStringList{u"900000000000000"_s, u"900000000000000"_s} << u"0"_s
                                      << u"900000000000000.00"_s << u"900000000000000.00"_s << true << true;
    // The second amount is the text RecalcLine produces for a product beyond the range. It must be
    // reported as an overflow and not be counted as 0 like other text that gives no number.
    QTest::newRow("a line beyond the range")
        << QStringList{u"1.00"_s, u"999998999999000001.00"_s} << u"0"_s << QString() << QString() << true << true;
    // A negative discount raises the receivable: 900000000000000 + 100000000000000 passes the
    // range although the total alone fits, so only overflow is set.
    QTest::newRow("receivable beyond the range")
        << QStringList{u"900000000000000"_s} << u"-100000000000000"_s << QString() << QString() << false << true;
}

void TstNote::totalsAndReceivable()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, discount);
    // NoteTotals takes no decimals; the two places come from ShdMoney::format below.
    const TShdTotals t = NoteTotals(amounts, discount);
    QTEST(t.djjeOverflow, "djjeOverflow");
    QTEST(t.overflow, "overflow");
    if (!t.overflow) {
        QTEST(ShdMoney::format(t.djje, 2), "djje");
        QTEST(ShdMoney::format(t.bdys, 2), "bdys");
    }
}

void TstNote::headerInsert()
{
    // For a new note the key and the note number are written as placeholders, so the header's own
    // "SH001" must not appear in the statement. The amounts are numbers without quotes, everything
    // typed as text is quoted.
    const QString sql = ShdSql::headerInsert(sampleHeader(), u"默认员工"_s, {2, 2, 2});
    // Freight is written but never enters the receivable; 本单已收 that is no number is 0.
    QCOMPARE(sql, u"insert into Shdzb(lsh, djbh, ddh, wldw, dflxr, dfdh, dfdz, jsr, cydw, cyr, cydh, ydhm, yf, djje, "
                  "yjje, yhje, fphm, ywrq, lrsj, lry, bz, wldwxx, wlxx, yx) values ('||L|S|H||','||D|J|B|H||','PO-7',"
                  "'客户甲','李四','123','东街1号','默认员工','客户乙','王五','456','YD9',5.00,35.00,0.00,1.01,'FP1',"
                  "'2024-3-5',current_timestamp,'默认员工','it''s',1,0,1)"_s);
}

void TstNote::headerUpdate()
{
    const QString sql = ShdSql::headerUpdate(sampleHeader(), u"默认员工"_s, u"2024030500000001"_s, {2, 2, 2});
    // An existing note keeps its key, which stands in the where clause alone, and its number is
    // written from the header. Unlike the insert, the update leaves yx as it is. The comparison is
    // byte for byte, so the double blank after "set" and the order of the columns count too.
    QCOMPARE(sql,
             u"update Shdzb set  djbh = 'SH001', ddh = 'PO-7', wldw = '客户甲', dflxr = '李四', dfdh = '123', "
             "dfdz = '东街1号', jsr = '默认员工', cydw = '客户乙', cyr = '王五', cydh = '456', ydhm = 'YD9', "
             "yf = 5.00, djje = 35.00, yjje = 0.00, yhje = 1.01, fphm = 'FP1', ywrq = '2024-3-5', wldwxx = 1, "
             "wlxx = 0, lrsj = current_timestamp, lry = '默认员工', bz = 'it''s' where lsh = '2024030500000001'"_s);
}

void TstNote::lineStatement_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the default layout's first line")
        << QStringList{u"螺丝"_s, u"M6"_s, u"盒"_s, u"3.50"_s, u"10.00"_s, u"35.00"_s, u""_s}
        << u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('||L|S|H||',1,'螺丝','M6','盒',3.50,10.00,"
           "35.00,'')"_s;
    // The last cell tries to close the literal and start a second statement. With its quote
    // doubled the whole text stays one value of BZ, which is why the expected string still ends in
    // the closing quote and bracket of the insert.
    QTest::newRow("quotes doubled in text cells")
        << QStringList{u"O'Neil"_s, u"6'"_s, u"盒"_s, u"1.00"_s, u"1.00"_s, u"1.00"_s, u"x'); drop table shdcb; --"_s}
        << u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('||L|S|H||',1,'O''Neil','6''','盒',1.00,1.00,"
           "1.00,'x''); drop table shdcb; --')"_s;
}

void TstNote::lineStatement()
{
    QFETCH(QStringList, cells);
    // lineInsert puts the key into the statement as it is given, so the caller has to quote it
    // first. The last argument is the line number written to xh.
    const QString sql = ShdSql::lineInsert(defaultGridColumns(), cells, QuotedStr(TDm1::LshPlaceholder), 1);
    QTEST(sql, "expected");
}

void TstNote::typedTextNeverUnquoted_data()
{
    // The same typed text goes into number cells of a line and into the header amounts; both must
    // write the same number.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("statement in a price cell") << u"1);delete from shdzb;--"_s << u"0.00"_s;
    QTest::newRow("comma") << u"1,5"_s << u"0.00"_s;
    QTest::newRow("expression") << u"1+1"_s << u"0.00"_s;
    QTest::newRow("unrounded") << u"3.333"_s << u"3.33"_s;
    // An exponent is read as a number, so 1e2 becomes 100.00 and the letter does not reach the
    // statement. The next row is a number as well, but too large for the range, and is written as
    // 0.00.
    QTest::newRow("exponent") << u"1e2"_s << u"100.00"_s;
    QTest::newRow("out of range") << u"1e30"_s << u"0.00"_s;
}

void TstNote::typedTextNeverUnquoted()
{
    QFETCH(QString, typed);
    // Price, quantity and amount all get the typed text, without RecalcLine before it. The
    // statement has to hold its rule by itself, whatever the grid did or did not do to the cells.
    const QStringList cells{u"螺丝"_s, u"M6"_s, u"盒"_s, typed, typed, typed, u""_s};
    const QString sql = ShdSql::lineInsert(defaultGridColumns(), cells, u"'k'"_s, 3);
    QFETCH(QString, written);
    QCOMPARE(sql, u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('k',3,'螺丝','M6','盒',"_s + written +
                      u","_s + written + u","_s + written + u",'')"_s);
    // Header amounts likewise.
    TShdHeader h = sampleHeader();
    // All four header amounts stand next to each other in the insert, between the values 'YD9' and
    // 'FP1', so one run of text checks them together.
    h.yf = h.djje = h.yjje = h.yhje = typed;
    const QString head = ShdSql::headerInsert(h, u"op"_s, {2, 2, 2});
    QVERIFY2(
        head.contains(u"'YD9',"_s + written + u","_s + written + u","_s + written + u","_s + written + u",'FP1'"_s),
        qPrintable(head));
}

void TstNote::batchSkipsEmptyGoodsRows()
{
    // Two of the four rows must drop out: the second is empty throughout, the third has a name of
    // blanks only, and its model, price and amount do not save it.
    const QList<QStringList> rows{
        {u"螺丝"_s, u"M6"_s, u"个"_s, u"1.50"_s, u"2.00"_s, u"3.00"_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u"   "_s, u"M8"_s, u""_s, u"9.00"_s, u"1.00"_s, u"9.00"_s, u""_s},
        {u"螺母"_s, u"M6"_s, u"个"_s, u"0.80"_s, u"5.00"_s, u"4.00"_s, u"b"_s},
    };
    const QStringList add = ShdSql::saveBatch(true, sampleHeader(), u"op"_s, {}, defaultGridColumns(), rows, {2, 2, 2});
    QCOMPARE(add.size(), 3);
    QVERIFY(add[0].startsWith(u"insert into Shdzb("_s));
    QVERIFY(add[1].contains(u"values ('||L|S|H||',1,'螺丝'"_s));
    QVERIFY(add[2].contains(u"values ('||L|S|H||',2,'螺母'"_s));

    // Saving a change replaces the lines: header update, delete of the old lines, then the
    // inserts. The order matters, because a delete after the inserts would remove the new lines
    // too. Here the real key K1 is used in place of the placeholder.
    const QStringList change =
        ShdSql::saveBatch(false, sampleHeader(), u"op"_s, u"K1"_s, defaultGridColumns(), rows, {2, 2, 2});
    QCOMPARE(change.size(), 4);
    QVERIFY(change[0].startsWith(u"update Shdzb set  djbh = "_s));
    QCOMPARE(change[1], u"delete from Shdcb where lsh = 'K1'"_s);
    QVERIFY(change[2].contains(u"values ('K1',1,'螺丝'"_s));
    QVERIFY(change[3].contains(u"values ('K1',2,'螺母'"_s));

    // For a new note the key passed in is ignored and the placeholder is written, since the real
    // key is not known before the save.
    QCOMPARE(ShdSql::refresh(u"select lsh"_s, true, u"K1"_s), u"select lsh from Shdzbst where lsh = '||L|S|H||'"_s);
    QCOMPARE(ShdSql::refresh(u"select lsh"_s, false, u"K1"_s), u"select lsh from Shdzbst where lsh = 'K1'"_s);
}

void TstNote::reorderedColumns()
{
    QList<TColInfo_vo> cols = defaultGridColumns();
    std::swap(cols[0], cols[3]); // 单价 first, 商品名称 fourth
    // The cells are read in the order of the columns passed in, and each column brings its own way
    // of writing: the price is a bare number in first place, the name is quoted in fourth.
    const QStringList add =
        ShdSql::saveBatch(true, sampleHeader(), u"op"_s, {}, cols,
                          {{u"3.50"_s, u"M6"_s, u"盒"_s, u"螺丝"_s, u"10.00"_s, u"35.00"_s, u""_s}}, {2, 2, 2});
    QCOMPARE(add.size(), 2);
    QCOMPARE(add[1],
             u"insert into Shdcb(lsh, xh, DJ,XHGG,DW,SPMC,SL,JE,BZ) values ('||L|S|H||',1,3.50,'M6','盒','螺丝',"
             "10.00,35.00,'')"_s);
}

void TstNote::zeroDecimalsWriteNoPoint()
{
    // The columns take their decimals from the current settings at the time they are built, so the
    // settings are changed just for that call. They are put back at once, before any check can
    // leave the function early, because the later tests count on two decimals.
    const TLbzdDecimals before = CurLbzdDecimals();
    SetCurLbzdDecimals({0, 0, 0});
    const QList<TColInfo_vo> cols = defaultGridColumns();
    SetCurLbzdDecimals(before);
    TShdLineTexts line{u"螺丝"_s, u"3.5"_s, u"4"_s, {}};
    RecalcLine(line, {0, 0, 0});
    QCOMPARE(line.je, u"16"_s); // 4 × 4: the price is shown, and multiplied, as 4
    const QString sql =
        ShdSql::lineInsert(cols, {u"螺丝"_s, u"M6"_s, u"盒"_s, line.dj, line.sl, line.je, {}}, u"'k'"_s, 1);
    QCOMPARE(sql, u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('k',1,'螺丝','M6','盒',4,4,16,'')"_s);
    // The header takes its decimals from the argument, not from the current settings: 12.0 is
    // written as 12, and 1.005 as 1.
    TShdHeader h = sampleHeader();
    h.djje = u"12.0"_s;
    QVERIFY(ShdSql::headerInsert(h, u"op"_s, {0, 0, 0}).contains(u"'YD9',5,12,0,1,'FP1'"_s));
}

void TstNote::priceAndBarcodeQueries()
{
    // The quote in the scanned code is doubled, so it stays part of the value searched for.
    QCOMPARE(DanJuHang::barcodeSql(u"69'01"_s), u"select * from spzl where txm = '69''01'"_s);
}

// The sales of a goods item read from the tables are the line view's rows, in the same order, for the orders
// the automatic price and the reference prices use: goods with quotes and without a model, lines of several
// goods in one note, customers with their own names, a note of a customer and handler the master data no longer
// knows under that name (renamed with the note).
void TstNote::goodsSalesAreTheViewsRows()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    // These names must exist before the notes below use them; the customer brings a quote into the
    // comparisons.
    set.execute({u"insert into wldwzl(id, dwmc) values ('W3', 'O''Neil')"_s,
                 u"insert into ygzl(id, ygxm) values ('Y3', '李四')"_s});
    const QStringList goods{u"螺丝"_s, u"Tom's 螺母"_s, u"垫片"_s};
    // Models belong to the goods of the same index, so each pair is looked up with one index. The
    // second is empty text, the third holds a quote.
    const QStringList models{u"M6"_s, u""_s, u"M'8"_s};
    const QStringList customers{u"客户甲"_s, u"客户乙"_s, u"O'Neil"_s};
    QStringList sqls;
    for (int n = 0; n < 30; ++n) {
        const QString lsh = u"N"_s + QString::number(n);
        // 997 * n % 31 equals 5 * n % 31, which gives 30 different note numbers in an order unlike
        // that of the keys. The dates repeat every five notes, so six notes share each day and the
        // second sort field has to decide. Every fourth note has the other handler.
        sqls << u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values ("_s + QuotedStr(lsh) + u", "_s +
                    QuotedStr(u"No-"_s + QString::number(997 * n % 31)) + u", "_s + QuotedStr(customers[n % 3]) +
                    u", "_s + QuotedStr(n % 4 ? u"默认员工"_s : u"李四"_s) + u", date '2017-05-01' + "_s +
                    QString::number(n % 5) + u", 1)"_s;
        for (int x = 1; x <= 3; ++x)
            sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dj) values ("_s + QuotedStr(lsh) + u", "_s +
                        QString::number(x) + u", "_s + QuotedStr(goods[(n + x) % 3]) + u", "_s +
                        QuotedStr(models[(n + x) % 3]) + u", "_s + QString::number(n * 10 + x) + u")"_s;
    }
    set.execute(sqls);
    // The rename comes after the notes are stored, so it affects a handler that existing notes
    // already refer to.
    set.execute(u"update ygzl set ygxm = '王五' where ygxm = '李四'"_s);
    // Each order is written twice, with the table aliases for goodsSalesSql and with plain column
    // names for the view. Both halves of a pair must mean the same order.
    const QList<std::pair<QString, QString>> orders{
        {u"z.ywrq desc, z.lsh desc"_s, u"ywrq desc, lsh desc"_s},
        {u"z.ywrq desc, z.djbh desc, c.xh desc"_s, u"ywrq desc, djbh desc, xh desc"_s}};
    for (int g = 0; g < goods.size(); ++g) {
        // The empty customer stands for all customers and adds no condition to the view's query.
        // With the three names, three goods and two orders this makes 24 comparisons.
        for (const QString &customer : QStringList{QString()} + customers) {
            for (const auto &[tables, view] : orders) {
                QString viewSql = u"select lsh, xh, dj from shdmxst where spmc = "_s + QuotedStr(goods[g]) +
                                  u" and xhgg = "_s + QuotedStr(models[g]);
                if (!customer.isEmpty())
                    viewSql += u" and wldw = "_s + QuotedStr(customer);
                const DataPacket expected = set.query(viewSql + u" order by "_s + view);
                const DataPacket got =
                    set.query(ShdSql::goodsSalesSql(u"select c.lsh, c.xh, c.dj"_s, goods[g], models[g], customer) +
                              u" order by "_s + tables);
                // Two empty results would also be equal, so rows are required first. The loops
                // above store ten lines for each pair of goods and customer.
                QVERIFY(expected.rowCount() > 0);
                QCOMPARE(got.rowCount(), expected.rowCount());
                for (int r = 0; r < got.rowCount(); ++r)
                    QCOMPARE(got.row(r), expected.row(r));
            }
        }
    }
    // The automatic price's query is the first of them.
    const DataPacket last = set.query(DanJuHang::lastPriceSql(goods[1], models[1], customers[2]));
    QCOMPARE(last.rowCount(), 1);
    QCOMPARE(last.value(0, 0).value<FixedDecimal>(),
             set.query(u"select first 1 dj from shdmxst where spmc = 'Tom''s 螺母' and xhgg = '' and wldw = "
                       u"'O''Neil' order by ywrq desc, lsh desc"_s)
                 .value(0, 0)
                 .value<FixedDecimal>());
}

void TstNote::savedThroughTheStore()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    ScriptedAnswers boxes;
    TDm1 dm;
    QVERIFY(loginDefaultOperator(dm, set));
    TShdHeader h = sampleHeader();
    // The freight is large on purpose: if it entered the receivable, 12.99 - 20 would not give
    // -7.01 but 992.99.
    h.yf = u"1000"_s;
    h.djje = u"12.99"_s;
    h.yhje = u"20"_s; // above the total: a negative receivable is stored as it is
    h.yjje = u"0"_s;
    const QList<QStringList> rows{
        {u"螺丝"_s, u"M6"_s, u"个"_s, u"3.33"_s, u"3.00"_s, u"9.99"_s, u"it's"_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u"螺母"_s, u"M6"_s, u"个"_s, u"1.50"_s, u"2.00"_s, u"3.00"_s, u""_s},
    };
    // The total is taken from the header text and not summed from the rows, so djje above has to
    // match 9.99 + 3.00 by hand.
    const QStringList batch = ShdSql::saveBatch(true, h, u"默认员工"_s, {}, defaultGridColumns(), rows, {2, 2, 2});
    QString lsh, err;
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordAdded;
    cmd.Par1 = u"Shdzbst"_s;
    // The batch and the refresh query both carry the key placeholder. The save hands back the real
    // key in lsh, which the queries below need to find the note.
    QVERIFY2(dm.dmDjbcA(batch, QStringList{ShdSql::refresh(u"select *"_s, true, {})}, lsh, err, u"Shdzbst"_s, cmd, 8),
             qPrintable(err));
    // bdys and ysh are not among the columns the insert writes, so these checks cover what the
    // database itself supplies. The values below are read by their position in this list.
    const DataPacket head =
        set.query(u"select djje, yhje, bdys, yf, ysh, yx, wldwxx, wlxx from shdzbst where lsh = "_s + QuotedStr(lsh));
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.value(0, 0).value<FixedDecimal>().toString(2), u"12.99"_s);
    QCOMPARE(head.value(0, 2).value<FixedDecimal>().toString(2), u"-7.01"_s); // freight left out
    QCOMPARE(head.value(0, 3).value<FixedDecimal>().toString(2), u"1000.00"_s);
    QCOMPARE(head.value(0, 4).toInt(), 0);
    QCOMPARE(head.value(0, 5).toInt(), 1);
    QCOMPARE(head.value(0, 6).toInt(), 1);
    QCOMPARE(head.value(0, 7).toInt(), 0);
    // The blank row between the two goods leaves no gap: the lines are numbered 1 and 2. The note
    // text comes back with a single quote, so the doubling lived in the statement alone.
    const DataPacket lines =
        set.query(u"select xh, spmc, je, bz from shdcb where lsh = "_s + QuotedStr(lsh) + u" order by xh"_s);
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.value(0, 0).toInt(), 1);
    QCOMPARE(lines.value(0, 1).toString(), u"螺丝"_s);
    QCOMPARE(lines.value(0, 2).value<FixedDecimal>().toString(2), u"9.99"_s);
    QCOMPARE(lines.value(0, 3).toString(), u"it's"_s);
    QCOMPARE(lines.value(1, 0).toInt(), 2);
    QCOMPARE(lines.value(1, 1).toString(), u"螺母"_s);
}

// Starts a QCoreApplication without a GUI, so no test in this class can create a widget.
QTEST_GUILESS_MAIN(TstNote)
#include "tst_note.moc"
