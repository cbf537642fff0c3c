/*
 * Exercises DataGrid through its public interface, its inner views and the pixels it paints. Most
 * tests fill a grid from notesPacket() with addNoteColumns(), or from wideGrid() where scrolling
 * matters, and then compare texts, positions or grabbed images. Tests that depend on geometry call
 * showGrid() first, because positions and scroll bars settle only once the window is shown.
 * Exports are checked by reading the workbook back with ReadXlsxSheet() and looking up each cell's
 * style in styleFormats(). Many expected numbers follow from the fixed column widths and row
 * values of these helpers, so a change there reaches many tests.
 */
#include "testfixtures.h"
#include "xlsxsheet.h"
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "widgets/datagrid.h"
#include "widgets/datagridfooter.h"
#include "widgets/datagridmodel.h"
#include "common/fixeddecimal.h"

using namespace Qt::StringLiterals;

namespace {

FixedDecimal fx(const char *text)
{
    return FixedDecimal::fromText(QString::fromLatin1(text));
}

// A small list of delivery notes: number, customer, date, time stamp, amount, quantity, settled flag.
DataPacket notesPacket(int rows = 5)
{
    // Row r has number SHD000(r+1), amount r * 100 + 12.125 and the flag "1" when r is odd, so row
    // 2 is SHD0003 with 212.125 and "0". Up to 30 rows keep each date and time valid, since the
    // minute is 30 + r.
    DataPacket p;
    p.addField({u"DJBH"_s, FieldType::Text, 20, 0});
    p.addField({u"WLDW"_s, FieldType::Text, 60, 0});
    p.addField({u"YWRQ"_s, FieldType::Date, 4, 0});
    p.addField({u"ZDSJ"_s, FieldType::Timestamp, 8, 0});
    p.addField({u"JE"_s, FieldType::Fixed, 8, 4});
    p.addField({u"SL"_s, FieldType::Integer, 8, 0});
    p.addField({u"YJS"_s, FieldType::Text, 1, 0});
    for (int r = 0; r < rows; ++r)
        p.appendRow({u"SHD%1"_s.arg(r + 1, 4, 10, QChar(u'0')), u"客户%1号"_s.arg(r + 1), QDate(2024, 3, 1 + r),
                     QDateTime(QDate(2024, 3, 1 + r), QTime(8, 30 + r, 15)),
                     QVariant::fromValue(FixedDecimal::fromText(u"%1.125"_s.arg(r * 100 + 12))), qint64(r + 1),
                     r % 2 ? u"1"_s : u"0"_s});
    return p;
}

// The field names are lower case while the packet's are upper case, so the grid has to match them
// without regard to case. Tests use the logical positions given by this order, such as 3 for zdsj
// and 4 for je. The widths add up to 670.
void addNoteColumns(DataGrid &g)
{
    g.addColumn({u"单据编号"_s, u"djbh"_s, 90, 0, true, false});
    g.addColumn({u"客户名称"_s, u"wldw"_s, 120, 0, true, false});
    g.addColumn({u"业务日期"_s, u"ywrq"_s, 90, 2, true, false});
    g.addColumn({u"制单时间"_s, u"zdsj"_s, 150, 0, true, false});
    g.addColumn({u"金额"_s, u"je"_s, 90, 1, true, false});
    g.addColumn({u"数量"_s, u"sl"_s, 70, 1, true, false});
    g.addColumn({u"已结算"_s, u"yjs"_s, 60, 2, true, true});
}

// Many wide columns so that the grid must scroll horizontally.
void wideGrid(DataGrid &g, int columns, int rows)
{
    // Each cell's text names its place, such as r0c4, and each column is 100 wide, so column n
    // starts at n * 100 before any scrolling or moving.
    DataPacket p;
    for (int c = 0; c < columns; ++c)
        p.addField({u"F%1"_s.arg(c), FieldType::Text, 20, 0});
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row.append(u"r%1c%2"_s.arg(r).arg(c));
        p.appendRow(row);
    }
    for (int c = 0; c < columns; ++c)
        g.addColumn({u"列%1"_s.arg(c), u"F%1"_s.arg(c), 100, 0, true, false});
    g.setPacket(p);
}

// Waits until the window is really on screen; before that, geometry and grabbed pixels mean
// little. A failed check here marks the test as failed but returns only from this helper.
void showGrid(DataGrid &g, int w = 600, int h = 300)
{
    g.resize(w, h);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
}

// One fixed pixel format, so that comparing two images compares what was painted and not how it is
// stored.
QImage grabRect(QWidget *w, const QRect &r)
{
    return w->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
}

// The number format codes of the workbook's cell styles, by style index.
QStringList styleFormats(const QString &file)
{
    // Built-in formats have no numFmt element in the stylesheet, so the two expected here are
    // entered by hand. An id found in neither place gives an empty text.
    QHash<int, QString> custom{{0, u"General"_s}, {14, u"m/d/yyyy"_s}};
    QStringList out;
    QXmlStreamReader x(UnzipEntry(file, u"xl/styles.xml"_s));
    // xf elements also occur in cellStyleXfs. Taking only those inside cellXfs keeps the position
    // in `out` equal to the s attribute of a cell. One pass is enough because numFmts comes before
    // cellXfs in a stylesheet.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt")
            custom.insert(x.attributes().value(u"numFmtId"_s).toInt(),
                          x.attributes().value(u"formatCode"_s).toString());
        else if (x.isStartElement() && x.name() == u"cellXfs")
            inCellXfs = true;
        else if (x.isEndElement() && x.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && x.isStartElement() && x.name() == u"xf")
            out.append(custom.value(x.attributes().value(u"numFmtId"_s).toInt()));
    }
    return out;
}

} // namespace

// QTest runs the private slots as tests, in the order declared here. A slot ending in _data is not
// a test itself: it supplies the rows for the slot with the same name, which then runs once per
// row.
class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void frozenColumnsStayWhileScrolling();
    void frozenColumnsSkipHiddenAndFollowMoves();
    void titleClickReachesOwner();
    void displayFormats_data();
    void displayFormats();
    void checkBoxColumn();
    void footerSumsAndTexts();
    void footerFollowsColumns();
    void rowOperationsWithoutReset();
    void columnsInDisplayOrder();
    void rebuiltColumnsKeepTheCurrentRow();
    void enterAndDoubleClickActivate();
    void exportToXlsx();
    void exportToUnwritablePlace();
    void footerSumBeyondTheRange_data();
    void footerSumBeyondTheRange();
    void exportFailureIsChineseAndQuiet_data();
    void exportFailureIsChineseAndQuiet();
    void screenshotWithChineseText();
};

// The frozen columns are a second table view laid over the main one. The test scrolls the main
// view and checks that the overlay keeps its place and its pixels while the columns beside it
// move.
void TestDataGrid::frozenColumnsStayWhileScrolling()
{
    DataGrid g;
    wideGrid(g, 12, 40);
    g.setFrozenColumnCount(3);
    showGrid(g);
    QTableView *frozen = g.frozenView();
    QTableView *view = g.view();
    QVERIFY(frozen->isVisible());
    // Three frozen columns of 100 each.
    QCOMPARE(frozen->width(), 300);
    const QRect frozenBefore = frozen->geometry();
    QVERIFY(g.horizontalScrollBar()->isVisible());
    QVERIFY(g.horizontalScrollBar()->maximum() > 0);

    // The frozen region of the screen, below the titles.
    const QPoint origin = frozen->mapTo(&g, QPoint(0, 0));
    const QRect frozenArea(origin + QPoint(0, view->horizontalHeader()->height() + 2), QSize(298, 120));
    // frozenArea ends just inside the overlay's right edge at 300; 10 pixels further on, this area
    // lies wholly among the scrolling columns.
    const QRect scrollingArea(frozenArea.topRight() + QPoint(10, 0), QSize(200, 120));
    const QImage frozenPixels = grabRect(&g, frozenArea);
    const QImage scrollingPixels = grabRect(&g, scrollingArea);

    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    // The grid has a horizontal bar of its own, and moving it must move the view's bar to the same
    // value.
    QCOMPARE(view->horizontalScrollBar()->value(), g.horizontalScrollBar()->maximum());
    // In the main view column 0 has gone off to the left, while the overlay below still shows it
    // at 0.
    QVERIFY(view->columnViewportPosition(0) < 0);
    QCOMPARE(frozen->geometry(), frozenBefore);
    QCOMPARE(frozen->horizontalHeader()->sectionViewportPosition(0), 0);
    QCOMPARE(frozen->horizontalHeader()->sectionViewportPosition(2), 200);
    // The overlay shares the columns of the main view but shows only the frozen ones.
    QVERIFY(frozen->isColumnHidden(3));
    QCOMPARE(grabRect(&g, frozenArea), frozenPixels);
    // Proves that something did scroll; without it, unchanged frozen pixels would say nothing.
    QVERIFY(grabRect(&g, scrollingArea) != scrollingPixels);

    // Rows scroll together.
    view->verticalScrollBar()->setValue(10);
    QCOMPARE(frozen->verticalScrollBar()->value(), 10);
    QCOMPARE(frozen->rowAt(1), view->rowAt(1));

    // A frozen cell made current does not pull the scrolled columns back.
    g.setCurrentRow(12);
    // Column 1 is scrolled out of the main view at this point. A table view normally scrolls to
    // its current cell, which here would undo the horizontal position.
    frozen->setCurrentIndex(frozen->model()->index(12, 1));
    QCOMPARE(view->horizontalScrollBar()->value(), g.horizontalScrollBar()->maximum());

    // A scrolling column made current is not left under the frozen columns.
    g.horizontalScrollBar()->setValue(0);
    // At 250, column 4 starts at 400 - 250 = 150, hidden under the 300 pixels of the overlay.
    // Making it current must scroll back until it starts at 300 or later.
    view->horizontalScrollBar()->setValue(250);
    view->setCurrentIndex(view->model()->index(12, 4));
    QVERIFY(view->columnViewportPosition(4) >= 300);

    g.setFrozenColumnCount(0);
    QVERIFY(!frozen->isVisible());
}

// The frozen count applies to visible columns in display order, not to logical indexes, so hiding,
// moving and resizing columns all have to update the overlay.
void TestDataGrid::frozenColumnsSkipHiddenAndFollowMoves()
{
    DataGrid g;
    wideGrid(g, 8, 5);
    g.setColumnVisible(1, false);
    g.setFrozenColumnCount(2);
    showGrid(g);
    QTableView *frozen = g.frozenView();
    // Columns 0 and 2 are the first two visible ones.
    QCOMPARE(frozen->width(), 200);
    QVERIFY(!frozen->isColumnHidden(0));
    QVERIFY(frozen->isColumnHidden(1));
    QVERIFY(!frozen->isColumnHidden(2));

    // The user drags column 5 to the front: it becomes frozen, column 2 scrolls.
    g.view()->horizontalHeader()->moveSection(5, 0);
    // The display order is now 5, 0, 1, 2 and so on. With column 1 hidden, the first two visible
    // columns are 5 and 0, so 2 drops out.
    QVERIFY(!frozen->isColumnHidden(5));
    QVERIFY(frozen->isColumnHidden(2));
    QCOMPARE(frozen->horizontalHeader()->visualIndex(5), 0);

    // Widening a frozen column widens the overlay.
    g.view()->horizontalHeader()->resizeSection(5, 150);
    // 150 for column 5 plus 100 for column 0.
    QCOMPARE(frozen->width(), 250);
    QCOMPARE(frozen->horizontalHeader()->sectionSize(5), 150);

    // More than there are: every visible column is frozen.
    g.setFrozenColumnCount(40);
    // Seven columns are visible: six of 100 and one of 150 make 750, but the overlay may not be
    // wider than the viewport it covers.
    QCOMPARE(frozen->width(), qMin(750, g.view()->viewport()->width()));
}

void TestDataGrid::titleClickReachesOwner()
{
    DataGrid g;
    wideGrid(g, 10, 3);
    g.setFrozenColumnCount(2);
    showGrid(g);
    // The mark is set before the click, so a grid that turned the order by itself would show up as
    // descending below.
    g.setSortIndicator(u"F4"_s, true);
    QSignalSpy spy(&g, &DataGrid::titleClicked);

    QHeaderView *hh = g.view()->horizontalHeader();
    // Aims at the middle of the title: 50 is half the column width, which keeps the click away
    // from the edges where a drag would resize.
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {},
                      QPoint(hh->sectionViewportPosition(4) + 50, hh->height() / 2));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), u"F4"_s);
    // The grid does not sort, nor turn the mark, by itself: the owner decides.
    QCOMPARE(hh->sortIndicatorSection(), 4);
    QCOMPARE(hh->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(g.value(0, u"F4"), QVariant(u"r0c4"_s));

    // Frozen columns have titles in the overlay's own header, so a click there has to reach the
    // owner through the same signal.
    QHeaderView *fh = g.frozenView()->horizontalHeader();
    QTest::mouseClick(fh->viewport(), Qt::LeftButton, {},
                      QPoint(fh->sectionViewportPosition(1) + 50, fh->height() / 2));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), u"F1"_s);

    // The name matches F1 despite its case, and the mark appears on the overlay's header because
    // column 1 is frozen.
    g.setSortIndicator(u"f1"_s, false);
    QCOMPARE(fh->sortIndicatorSection(), 1);
    QCOMPARE(fh->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(fh->isSortIndicatorShown());
    // An empty field name takes the mark away; the order passed with it no longer matters.
    g.setSortIndicator(QString(), true);
    QVERIFY(!hh->isSortIndicatorShown());
}

void TestDataGrid::displayFormats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");

    const auto fixed = [](const char *t) { return QVariant::fromValue(fx(t)); };
    // A half is rounded away from zero: 12.345 becomes 12.35 and, in the next row, -0.125 becomes
    // -0.13.
    QTest::newRow("two decimals") << int(FieldType::Fixed) << fixed("12.345") << u"0.00"_s << u"12.35"_s;
    QTest::newRow("negative half") << int(FieldType::Fixed) << fixed("-0.125") << u"0.00"_s << u"-0.13"_s;
    // A final dot in the format prints no dot, and 12.5 rounds up to 13.
    QTest::newRow("no decimals, dot") << int(FieldType::Fixed) << fixed("12.5") << u"0."_s << u"13"_s;
    QTest::newRow("no decimals") << int(FieldType::Fixed) << fixed("7.4999") << u"0"_s << u"7"_s;
    QTest::newRow("four decimals") << int(FieldType::Fixed) << fixed("1.5") << u"0.0000"_s << u"1.5000"_s;
    QTest::newRow("grouping") << int(FieldType::Fixed) << fixed("-1234567.5") << u"#,##0.00"_s << u"-1,234,567.50"_s;
    QTest::newRow("integer with decimals") << int(FieldType::Integer) << QVariant(qint64(7)) << u"0.00"_s << u"7.00"_s;
    QTest::newRow("float") << int(FieldType::Float) << QVariant(2.5) << u"0.0"_s << u"2.5"_s;
    // Without a format, trailing zeros are dropped but nothing is rounded.
    QTest::newRow("no format keeps the exact value")
        << int(FieldType::Fixed) << fixed("12.5000") << QString() << u"12.5"_s;
    // Null is shown as an empty cell, not as 0.00.
    QTest::newRow("null") << int(FieldType::Fixed) << QVariant() << u"0.00"_s << QString();
    QTest::newRow("date") << int(FieldType::Date) << QVariant(QDate(2024, 3, 5)) << u"yyyy-mm-dd"_s << u"2024-03-05"_s;
    QTest::newRow("date unformatted") << int(FieldType::Date) << QVariant(QDate(2024, 3, 5)) << QString()
                                      << u"2024-03-05"_s;
    QTest::newRow("timestamp, nn minutes")
        << int(FieldType::Timestamp) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)))
        << u"yyyy-mm-dd hh:nn:ss"_s << u"2024-03-05 14:07:09"_s;
    // mm has two meanings: the month after yyyy, but the minutes right after hh. 14:07 on 5 March
    // therefore gives 03 first and 07 at the end.
    QTest::newRow("timestamp, mm after hh")
        << int(FieldType::Timestamp) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << u"yyyy/mm/dd hh:mm"_s
        << u"2024/03/05 14:07"_s;
    QTest::newRow("timestamp shown as date")
        << int(FieldType::Timestamp) << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))) << u"yyyy-mm-dd"_s
        << u"2024-12-31"_s;
    // A number format leaves text that is not a number as it is.
    QTest::newRow("text under a number format") << int(FieldType::Text) << QVariant(u"abc"_s) << u"0.00"_s << u"abc"_s;
}

// Each row is tried in both orders, the format set after the data and before it, since a format
// has to survive a later setPacket().
void TestDataGrid::displayFormats()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);

    DataPacket p;
    p.addField({u"V"_s, FieldType(type), 8, 4});
    p.appendRow({value});
    DataGrid g;
    g.addColumn({u"值"_s, u"v"_s, 100, 1, true, false});
    g.setPacket(p);
    g.setDisplayFormat(u"V"_s, format);
    QCOMPARE(g.displayText(0, 0), shown);
    // The view draws from the model, so displayText() and the model's display role must agree.
    QCOMPARE(g.view()->model()->index(0, 0).data().toString(), shown);
    g.clearDisplayFormats();
    g.setDisplayFormat(u"v"_s, format); // set before the data arrives
    g.setPacket(p);
    QCOMPARE(g.displayText(0, 0), shown);
}

void TestDataGrid::checkBoxColumn()
{
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(4));
    showGrid(g, 900, 300);
    QAbstractItemModel *m = g.view()->model();
    const int col = g.columnIndex(u"YJS");
    QCOMPARE(m->index(1, col).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(2, col).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The raw "1" must not be drawn next to the box, so the display text of a check box column is
    // empty.
    QCOMPARE(m->index(1, col).data().toString(), QString());
    QVERIFY(!m->index(1, 0).data(Qt::CheckStateRole).isValid());

    // Rows 1 and 3 are ticked, 0 and 2 are not; rows of the same colour compare.
    g.setCurrentRow(3);
    // A selected row is painted in another colour. The current row is 3 and nothing stays
    // selected, so the cells of rows 0 and 2 can be compared.
    g.view()->clearSelection();
    auto cell = [&](int row) { return grabRect(g.view()->viewport(), g.view()->visualRect(m->index(row, col))); };
    const QImage unticked0 = cell(0), unticked2 = cell(2);
    QCOMPARE(unticked0, unticked2);
    // An unticked box is still drawn: the cell is not plain background.
    QImage plain(unticked0.size(), QImage::Format_RGB32);
    // The pixel near the corner lies outside the box and gives the background colour of the row.
    plain.fill(unticked0.pixel(1, 1));
    QVERIFY(unticked0 != plain);
    // Ticking row 2 changes its drawing against row 0, which has the same background.
    g.updateRow(
        2, {u"SHD0003"_s, u"x"_s, QDate(2024, 3, 3), QDateTime(), QVariant::fromValue(fx("1")), qint64(1), u"1"_s});
    QVERIFY(cell(2) != unticked0);
    QCOMPARE(m->index(2, col).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TestDataGrid::footerSumsAndTexts()
{
    DataGrid g;
    addNoteColumns(g);
    DataPacket p = notesPacket(0);
    // Three rows of 0.1 and quantity 2, so the expected sums are 0.30 and 6.
    for (int i = 0; i < 3; ++i)
        p.appendRow({u"N%1"_s.arg(i), u"甲"_s, QDate(2024, 1, 1), QDateTime(), QVariant::fromValue(fx("0.1")),
                     qint64(2), u"0"_s});
    g.setPacket(p);
    g.setDisplayFormat(u"je"_s, u"0.00"_s);
    g.setFooterVisible(true);
    g.setFooterSum(u"JE"_s);
    g.setFooterSum(u"sl"_s);
    g.setFooterText(u"djbh"_s, u"合计"_s, 2);
    QCOMPARE(g.footerText(u"je"), u"0.30"_s); // exact: three times 0.1
    QCOMPARE(g.footerText(u"SL"), u"6"_s);
    QCOMPARE(g.footerText(0), u"合计"_s);
    QCOMPARE(g.footerText(1), QString());

    // The sums follow the rows.
    g.appendRow(
        {u"N9"_s, u"乙"_s, QDate(2024, 1, 2), QDateTime(), QVariant::fromValue(fx("1234.005")), qint64(4), u"1"_s});
    // 0.3 + 1234.005 = 1234.305, shown as 1234.31. Rounding applies to the finished sum, not to
    // each amount.
    QCOMPARE(g.footerText(u"je"), u"1234.31"_s);
    g.removeRow(0);
    // Without one row of 0.1 the sum is 1234.205, shown as 1234.21.
    QCOMPARE(g.footerText(u"je"), u"1234.21"_s);
    g.setValue(0, u"je", QVariant::fromValue(fx("-0.1")));
    // Row 0 goes from 0.1 to -0.1, so the sum falls by 0.2 to 1234.005, shown as 1234.01.
    QCOMPARE(g.footerText(u"je"), u"1234.01"_s);
    // The quantities left are 2, 2 and 4.
    QCOMPARE(g.footerText(u"sl"), u"8"_s);

    // Owners write their own values; a note without lines sums to 0.
    g.setFooterValue(u"wldw"_s, u"共 3 单"_s);
    QCOMPARE(g.footerText(u"wldw"), u"共 3 单"_s);
    g.setPacket(notesPacket(0));
    QCOMPARE(g.footerText(u"je"), u"0.00"_s);
    QCOMPARE(g.footerText(u"sl"), u"0"_s);

    // Switching sums off blanks them but keeps which columns are summed: they come back without
    // another setFooterSum(). clearFooters() further down forgets the choice as well.
    g.setSumsEnabled(false);
    QCOMPARE(g.footerText(u"je"), QString());
    g.setSumsEnabled(true);
    QCOMPARE(g.footerText(u"je"), u"0.00"_s);
    g.clearFooters();
    QCOMPARE(g.footerText(u"je"), QString());
}

void TestDataGrid::footerFollowsColumns()
{
    DataGrid g;
    wideGrid(g, 10, 5);
    g.setFrozenColumnCount(2);
    g.setFooterVisible(true);
    g.setFooterText(u"F0"_s, u"合计"_s, 2);
    g.setFooterText(u"F6"_s, u"末列"_s);
    showGrid(g);
    auto *footer = static_cast<DataGridFooter *>(g.footerWidget());
    QVERIFY(footer->isVisible());
    // The footer begins on the pixel row right below the view.
    QCOMPARE(footer->y(), g.view()->geometry().bottom() + 1);
    QHeaderView *hh = g.view()->horizontalHeader();
    // The footer and the viewport have different left edges. Mapping both to the grid gives the
    // distance to add to a header position to get a footer position.
    const int offset = g.view()->viewport()->mapTo(&g, QPoint()).x() - footer->x();
    // A footer cell must start where its column starts and be as wide, after any scroll, resize or
    // move. The argument is a logical index, which stays the same when the column is moved.
    auto check = [&](int logical) {
        QCOMPARE(footer->cellRect(logical).x(), offset + hh->sectionViewportPosition(logical));
        QCOMPARE(footer->cellRect(logical).width(), hh->sectionSize(logical));
    };
    check(6);
    // Column 6 now starts at 600 - 230 = 370, and its footer cell has to follow.
    g.horizontalScrollBar()->setValue(230);
    check(6);
    // The frozen column's footer stays put.
    QCOMPARE(footer->cellRect(0).x(), offset);
    // Column 3 grows by 70, which pushes column 6 to 440.
    hh->resizeSection(3, 170);
    check(6);
    hh->moveSection(hh->visualIndex(6), 2);
    check(6);
    // footerText() counts in display order, unlike cellRect(): column 6 was moved to position 2
    // and answers there.
    QCOMPARE(g.footerText(2), u"末列"_s);

    // Text is drawn in the footer cells: the "合计" cell is not a plain fill.
    const QImage img = footer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Pulled in from the edges so that border lines do not count as text.
    const QRect r = footer->cellRect(0).adjusted(2, 3, -2, -3);
    bool varied = false;
    // Text is present as soon as one pixel differs from the first, so the loops stop there.
    const QRgb first = img.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom() && !varied; ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != first) {
                varied = true;
                break;
            }
    QVERIFY(varied);
    g.setFooterVisible(false);
    QVERIFY(!footer->isVisible());
}

// Adding, changing and removing rows must go through the model's row signals. A model reset would
// lose the selection and scroll position, so the spy counts resets over the whole sequence.
void TestDataGrid::rowOperationsWithoutReset()
{
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(5));
    QCOMPARE(g.currentRow(), 0);
    // Created after setPacket(), so whatever loading the data emits is not counted.
    QSignalSpy resets(g.view()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy current(&g, &DataGrid::currentRowChanged);

    g.setCurrentRow(3);
    QCOMPARE(g.currentRow(), 3);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.last().at(0).toInt(), 3);

    QCOMPARE(g.locate(u"djbh", u"SHD0004"_s), 3);
    // Values are compared with regard to case unless told otherwise, while field names match in
    // either case.
    QCOMPARE(g.locate(u"DJBH", u"shd0004"_s), -1);
    QCOMPARE(g.locate(u"DJBH", u"shd0004"_s, Qt::CaseInsensitive), 3);
    // Row 2 holds 2 * 100 + 12.125. Amounts, integers and dates are found by value, not by their
    // shown text.
    QCOMPARE(g.locate(u"je", QVariant::fromValue(fx("212.125"))), 2);
    QCOMPARE(g.locate(u"sl", QVariant(qint64(5))), 4);
    QCOMPARE(g.locate(u"ywrq", QVariant(QDate(2024, 3, 2))), 1);
    QCOMPARE(g.locate(u"nosuch", QVariant(1)), -1);

    // A row may have fewer values than there are fields. Inserting above the current row moves it
    // from 3 to 4, so it stays on the same record.
    g.insertRow(0, {u"NEW"_s});
    QCOMPARE(g.rowCount(), 6);
    QCOMPARE(g.currentRow(), 4); // still on SHD0004
    QCOMPARE(g.value(4, u"djbh").toString(), u"SHD0004"_s);

    DataPacket refreshed = notesPacket(0);
    refreshed.appendRow({u"SHD0004"_s, u"改名客户"_s});
    // Copies row 0 of the other packet over row 4 of the grid.
    g.updateRecord(4, refreshed, 0);
    QCOMPARE(g.value(4, u"wldw").toString(), u"改名客户"_s);
    QCOMPARE(g.displayText(4, 1), u"改名客户"_s);

    // The fields are fewer and in another order than the grid's, so appendRecord() has to match
    // them by name; copying by position would swap customer and number.
    DataPacket other;
    other.addField({u"wldw"_s, FieldType::Text, 60, 0});
    other.addField({u"djbh"_s, FieldType::Text, 20, 0});
    other.appendRow({u"新客户"_s, u"SHD0100"_s});
    // The result is the index of the new row: six rows were there before.
    QCOMPARE(g.appendRecord(other, 0), 6);
    QCOMPARE(g.value(6, u"DJBH").toString(), u"SHD0100"_s);
    QCOMPARE(g.value(6, u"WLDW").toString(), u"新客户"_s);

    g.removeRow(4);
    QCOMPARE(g.rowCount(), 6);
    // Row 4 was the current one. Which row takes its place is left open, but there must be one.
    QVERIFY(g.currentRow() >= 0);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(g.packet().rowCount(), 6);
}

// A table view has no current cell without columns, so clearing them would lose the row. The grid
// has to remember it and restore it once columns are back.
void TestDataGrid::rebuiltColumnsKeepTheCurrentRow()
{
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(5));
    g.setCurrentRow(3);

    // A layout rebuilt from scratch, as after the column settings: the row stays current.
    g.clearColumns();
    addNoteColumns(g);
    QCOMPARE(g.currentRow(), 3);
    QCOMPARE(g.value(g.currentRow(), u"djbh").toString(), u"SHD0004"_s);

    // Also when the first rebuilt columns are hidden.
    g.clearColumns();
    // The last two flags are visible and check box; this first column is hidden, so the row has to
    // become current even though column 0 cannot be seen.
    g.addColumn({u"单据编号"_s, u"djbh"_s, 90, 0, false, false});
    g.addColumn({u"客户名称"_s, u"wldw"_s, 120, 0, true, false});
    QCOMPARE(g.currentRow(), 3);

    // New rows do not pick up a row remembered from before the columns were cleared.
    g.clearColumns();
    g.setPacket(notesPacket(5));
    addNoteColumns(g);
    // Checks only that the old row 3 is not brought back; which row is current instead is left
    // open.
    QVERIFY(g.currentRow() != 3);
}

// Positions passed to the grid count in display order and include hidden columns, while the view's
// header and model use logical indexes. The test moves one column so that the two differ.
void TestDataGrid::columnsInDisplayOrder()
{
    DataGrid g;
    addNoteColumns(g);
    g.setColumnVisible(3, false);
    showGrid(g, 900, 200);
    QHeaderView *hh = g.view()->horizontalHeader();
    hh->moveSection(4, 0);     // 金额 to the front
    hh->resizeSection(0, 140); // 单据编号, now second
    // The hidden column counts too. The display order is now je, djbh, wldw, ywrq, zdsj, sl, yjs.
    QCOMPARE(g.columnCount(), 7);
    QCOMPARE(g.column(0).fieldName, u"je"_s);
    QCOMPARE(g.column(1).fieldName, u"djbh"_s);
    QCOMPARE(g.column(1).width, 140);
    QCOMPARE(g.column(4).fieldName, u"zdsj"_s);
    QVERIFY(!g.column(4).visible);
    QCOMPARE(g.column(4).width, 150); // hidden, its width kept
    QCOMPARE(g.columnIndex(u"ZDSJ"), 4);
    g.setColumnCaption(0, u"金额↓"_s);
    // Display position 0 is logical column 4, which is where the model must have the new caption.
    QCOMPARE(g.view()->model()->headerData(4, Qt::Horizontal).toString(), u"金额↓"_s);
    g.clearColumns();
    QCOMPARE(g.columnCount(), 0);
    // A position beyond the last column gives an empty column description.
    QCOMPARE(g.column(0).fieldName, QString());
}

void TestDataGrid::enterAndDoubleClickActivate()
{
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(5));
    showGrid(g, 900, 300);
    QSignalSpy spy(&g, &DataGrid::activated);
    g.view()->setFocus();
    // Two steps down from row 0, the row that setPacket() makes current.
    QTest::keyClick(g.view(), Qt::Key_Down);
    QTest::keyClick(g.view(), Qt::Key_Down);
    QCOMPARE(g.currentRow(), 2);
    QTest::keyClick(g.view(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toInt(), 2);
    const QRect r = g.view()->visualRect(g.view()->model()->index(4, 1));
    // A double click is a press and release followed by the double-click press.
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
    // The single click, the double click and the move to row 4 together add just one activation to
    // the one from Return.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toInt(), 4);
    // The whole row is selected.
    QCOMPARE(g.view()->selectionModel()->selectedIndexes().size(), 7);
}

// Writes a workbook from a grid with a hidden column, a moved column and a footer, and reads it
// back. Row 1 holds the captions, rows 2 to 4 the data and row 5 the footer.
void TestDataGrid::exportToXlsx()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(3));
    g.setDisplayFormat(u"je"_s, u"0.00"_s);
    g.setDisplayFormat(u"ywrq"_s, u"yyyy-mm-dd"_s);
    g.setDisplayFormat(u"zdsj"_s, u"yyyy-mm-dd hh:nn:ss"_s);
    // Hiding sl leaves six columns, A to F; the move on the next line puts wldw in A and djbh in
    // B.
    g.setColumnVisible(g.columnIndex(u"sl"), false);
    g.view()->horizontalHeader()->moveSection(1, 0); // 客户名称 first
    g.setFooterVisible(true);
    g.setFooterText(u"wldw"_s, u"合计"_s, 2);
    g.setFooterSum(u"je"_s);
    const QString file = dir.filePath(u"单据.xlsx"_s);
    QString error;
    QVERIFY2(g.exportToXlsx(file, &error), qPrintable(error));

    const QHash<QString, XlsxCell> cells = ReadXlsxSheet(file);
    QVERIFY(!cells.isEmpty());
    // Captions, in display order, the hidden 数量 left out.
    const QStringList captions{u"客户名称"_s, u"单据编号"_s, u"业务日期"_s, u"制单时间"_s, u"金额"_s, u"已结算"_s};
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(cells.value(QChar(u'A' + c) + u"1"_s).value, captions.at(c));
    QVERIFY(!cells.contains(u"G1"_s));
    const QStringList formats = styleFormats(file);

    for (int r = 0; r < 3; ++r) {
        // Grid row 0 is sheet row 2, below the captions.
        const QString row = QString::number(r + 2);
        QCOMPARE(cells.value(u"A"_s + row).value, g.value(r, u"wldw").toString());
        QCOMPARE(cells.value(u"B"_s + row).value, g.value(r, u"djbh").toString());
        // Dates as serial numbers with a date format.
        const XlsxCell date = cells.value(u"C"_s + row);
        QCOMPARE(date.type, QString());
        // A workbook date is a count of days from 1899-12-30: 2024-03-01 is 45352.
        QCOMPARE(date.value.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1 + r))));
        QCOMPARE(formats.value(date.style), u"yyyy-mm-dd"_s);
        const XlsxCell stamp = cells.value(u"D"_s + row);
        // The time is the fraction of a day: 08:30:15 is 30615 of 86400 seconds. The result passes
        // through decimal text, hence the tolerance below.
        const double expected =
            QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1 + r)) + QTime(0, 0).secsTo(QTime(8, 30 + r, 15)) / 86400.0;
        QVERIFY(qAbs(stamp.value.toDouble() - expected) < 1e-9);
        // The grid's nn for minutes has no such meaning in a workbook and must be written as mm.
        QCOMPARE(formats.value(stamp.style), u"yyyy-mm-dd hh:mm:ss"_s);
        // Numbers as numbers, exact, with the grid's number format.
        const XlsxCell je = cells.value(u"E"_s + row);
        QCOMPARE(je.type, QString());
        // These amounts end in .125, which a double holds exactly, so no tolerance is needed.
        QCOMPARE(je.value.toDouble(), g.value(r, u"je").value<FixedDecimal>().toDouble());
        QCOMPARE(formats.value(je.style), u"0.00"_s);
        QCOMPARE(cells.value(u"F"_s + row).value, r % 2 ? u"1"_s : u"0"_s);
    }
    QCOMPARE(cells.value(u"A5"_s).value, u"合计"_s);
    // The footer sum is a number as well, 336.375, and not the rounded text the grid shows.
    QCOMPARE(cells.value(u"E5"_s).value.toDouble(), 12.125 + 112.125 + 212.125);
    QCOMPARE(formats.value(cells.value(u"E5"_s).style), u"0.00"_s);
}

void TestDataGrid::exportToUnwritablePlace()
{
    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(1));
    QString error;
    // The folder is missing rather than protected, so the failure does not depend on the user's
    // rights.
    QVERIFY(!g.exportToXlsx(u"/nonexistent-folder/x/单据.xlsx"_s, &error));
    QVERIFY(!error.isEmpty());
}

namespace {

// Runs `f` with standard error going to a file and returns what was printed.
QByteArray stderrOf(const std::function<void()> &f)
{
    // Works on the file descriptor, so it catches output from C and C++ code alike. `f` must
    // return normally, because standard error is put back only after it.
    QTemporaryFile out;
    // Not empty, so a caller that expects silence fails instead of passing unchecked.
    if (!out.open())
        return "cannot capture";
    // Sends out what was buffered earlier, which would otherwise land in the file and be taken for
    // output of `f`. The flush after the call does the same for text `f` left in the buffer.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(out.handle(), STDERR_FILENO);
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The redirected descriptor shares its position with the file, which therefore stands at the
    // end of what was written.
    out.seek(0);
    return out.readAll();
}

} // namespace

void TestDataGrid::footerSumBeyondTheRange_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("footer");
    // The sum is 922337203685477.5807, the largest 64-bit integer taken with four decimals. The
    // next row adds 0.0001 more and must be marked.
    QTest::newRow("up to the largest") << QStringList{u"900000000000000"_s, u"22337203685477.5807"_s}
                                       << u"922337203685477.58"_s;
    QTest::newRow("one unit beyond") << QStringList{u"900000000000000"_s, u"22337203685477.5808"_s}
                                     << DataGridModel::kSumOverflowText;
    // The final total would fit again, but the sum left the range on the way, so the mark stays.
    QTest::newRow("beyond, then back") << QStringList{u"900000000000000"_s, u"900000000000000"_s, u"-900000000000000"_s}
                                       << DataGridModel::kSumOverflowText;
    QTest::newRow("below the smallest") << QStringList{u"-900000000000000"_s, u"-900000000000000"_s}
                                        << DataGridModel::kSumOverflowText;
    // Cells that reach the grid as text or as a floating-point number (a statistics column).
    QTest::newRow("a text beyond") << QStringList{u"1.5"_s, u"text:1e20"_s} << DataGridModel::kSumOverflowText;
    // Text that is not a number adds nothing to the sum, whereas text that is a number counts,
    // even in exponent form as in the row above.
    QTest::newRow("a text that is no number") << QStringList{u"1.5"_s, u"text:abc"_s} << u"1.50"_s;
    QTest::newRow("a double beyond") << QStringList{u"1.5"_s, u"double:1e20"_s} << DataGridModel::kSumOverflowText;
    QTest::newRow("a double within") << QStringList{u"1.5"_s, u"double:0.25"_s} << u"1.75"_s;
    // 1000000000000000 is beyond the largest amount by itself, before anything is added.
    QTest::newRow("an integer beyond") << QStringList{u"1.5"_s, u"integer:1000000000000000"_s}
                                       << DataGridModel::kSumOverflowText;
}

void TestDataGrid::footerSumBeyondTheRange()
{
    // A total the fixed-point type cannot hold is marked, never shown as the limit it stopped at.
    QFETCH(QStringList, amounts);
    QFETCH(QString, footer);
    DataGrid g;
    addNoteColumns(g);
    DataPacket p = notesPacket(0);
    for (const QString &a : std::as_const(amounts)) {
        // A prefix picks the type in which the cell reaches the grid: "double:0.25" becomes the
        // double 0.25, and an entry without prefix stays a FixedDecimal.
        QVariant v = QVariant::fromValue(fx(a.toLatin1().constData()));
        if (a.startsWith(u"text:"))
            v = a.mid(5);
        else if (a.startsWith(u"double:"))
            v = a.mid(7).toDouble();
        else if (a.startsWith(u"integer:"))
            v = a.mid(8).toLongLong();
        p.appendRow({u"N"_s, u"甲"_s, QDate(2024, 1, 1), QDateTime(), v, qint64(1), u"0"_s});
    }

    g.setPacket(p);
    g.setDisplayFormat(u"je"_s, u"0.00"_s);
    g.setFooterVisible(true);
    g.setFooterSum(u"je"_s);
    QCOMPARE(g.footerText(u"je"), footer);
}

void TestDataGrid::exportFailureIsChineseAndQuiet_data()
{
    // Each kind of place a workbook cannot be written to; the tag names it, the column gives the target.
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << u"missing"_s;
    QTest::newRow("read-only folder") << u"readonly"_s;
    QTest::newRow("read-only file kept") << u"readonlyfile"_s;
    QTest::newRow("a folder of that name") << u"folder"_s;
    QTest::newRow("a file as folder") << u"fileasfolder"_s;
}

// Sets up one place that cannot be written, exports to it, and checks three things: the user gets
// a Chinese message, the detail names the file, and nothing is printed on standard error.
void TestDataGrid::exportFailureIsChineseAndQuiet()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString file = dir.filePath(u"单据.xlsx"_s);
    QByteArray before;
    if (kind == u"missing") {
        file = dir.filePath(u"no/such/单据.xlsx"_s);
    } else if (kind == u"readonly") {
        if (::geteuid() == 0)
            QSKIP("permissions do not stop the superuser");
        QVERIFY(QDir(dir.path()).mkdir(u"ro"_s));
        // Without the write bit no file can be created in the folder, though it can still be
        // entered and read.
        QFile::setPermissions(dir.filePath(u"ro"_s), QFile::ReadOwner | QFile::ExeOwner);
        file = dir.filePath(u"ro/单据.xlsx"_s);
    } else if (kind == u"readonlyfile") {
        if (::geteuid() == 0)
            QSKIP("permissions do not stop the superuser");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Filled only for this kind; further down, a non-empty `before` asks for the check that
        // the old file was left as it was.
        before = "an older export";
        f.write(before);
        f.close();
        QFile::setPermissions(file, QFile::ReadOwner);
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"单据.xlsx"_s));
    } else if (kind == u"fileasfolder") {
        // An ordinary file stands where the path needs a folder.
        QFile f(dir.filePath(u"plain"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        file = dir.filePath(u"plain/单据.xlsx"_s);
    }

    DataGrid g;
    addNoteColumns(g);
    g.setPacket(notesPacket(2));
    QString error, detail;
    // Starts as true so that the test fails if the export never runs, as when stderrOf() cannot
    // open its file.
    bool ok = true;
    const QByteArray printed = stderrOf([&] { ok = g.exportToXlsx(file, &error, &detail); });
    QVERIFY(!ok);
    QVERIFY2(error.startsWith(u"保存Excel文件失败！文件无法写入："_s), qPrintable(error));
    QVERIFY2(detail.contains(file), qPrintable(detail));
    QVERIFY2(printed.isEmpty(), printed.constData());
    if (!before.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    // Gives the write bit back before QTemporaryDir removes the tree.
    if (kind == u"readonly")
        QFile::setPermissions(dir.filePath(u"ro"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDataGrid::screenshotWithChineseText()
{
    // Chinese captions must come out as glyphs, not as boxes: two different characters render differently.
    QImage a(40, 40, QImage::Format_RGB32), b(40, 40, QImage::Format_RGB32);
    for (auto [img, text] : {std::pair{&a, u"合"_s}, std::pair{&b, u"计"_s}}) {
        // A new QImage holds undefined pixels; without the fill the two images could differ even
        // with the same glyph.
        img->fill(Qt::white);
        QPainter p(img);
        QFont f;
        f.setPixelSize(28);
        p.setFont(f);
        p.drawText(img->rect(), Qt::AlignCenter, text);
    }
    // A font without these characters would draw the same placeholder twice and make the images
    // equal.
    QVERIFY(a != b);

    DataGrid g;
    addNoteColumns(g);
    DataPacket p = notesPacket(12);
    g.setPacket(p);
    g.setDisplayFormat(u"je"_s, u"0.00"_s);
    g.setDisplayFormat(u"ywrq"_s, u"yyyy-mm-dd"_s);
    g.setDisplayFormat(u"zdsj"_s, u"yyyy-mm-dd hh:nn:ss"_s);
    g.setFrozenColumnCount(3);
    g.setFooterVisible(true);
    g.setFooterText(u"djbh"_s, u"合计"_s, 2);
    g.setFooterSum(u"je"_s);
    g.setFooterSum(u"sl"_s);
    g.setSortIndicator(u"djbh"_s, false);
    // The columns need 670 pixels and the window has 560, so part of the grid can scroll beside
    // the 300 frozen ones.
    showGrid(g, 560, 360);
    g.setCurrentRow(2);
    // Scrolled before the grab, so the picture shows the overlay covering columns that have moved
    // under it.
    g.horizontalScrollBar()->setValue(120);
    const QString file = ScreenshotPath(u"sendora_datagrid.png"_s);
    QVERIFY(g.grab().save(file));
    // Printed because the folder may be a temporary one whose name changes with each run.
    qInfo("screenshot: %s", qPrintable(file));
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
