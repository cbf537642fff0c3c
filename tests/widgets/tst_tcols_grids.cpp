// A layout building real grids (the data grid and the entry grid, offscreen) and taking widths and order back.

#include "widgets/datagrid.h"
#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "widgets/tmystringgrid2.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads the headings in row 0 from column 1 on, because column 0 stands before the field columns
// and belongs to none of them. A ColCount of 8 therefore gives seven captions.
QStringList gridCaptions(const TMyStringGrid2 &g)
{
    QStringList c;
    for (int i = 1; i < g.ColCount(); ++i)
        c << g.Cells(i, 0);
    return c;
}

} // namespace

// The tests run the layout in both directions. A SetPro function puts the standard columns into a
// TCols_vo, a test changes a few entries, and a Fill method builds the grid from them. The grid is
// then read, or changed as a user would change it, and its positions and widths are taken back
// into the layout. The two grids treat unshown columns differently: the data grid creates them
// invisible, the entry grid gets no column for fields that are not filled in. Their width limits
// differ as well, 400 against 450.
class TstTColsGrids : public QObject
{
    Q_OBJECT

private slots:
    // The decimal settings live outside the test object, so a test that sets them would change the
    // formats of the tests after it. Qt Test calls cleanup after a failed test function too, which
    // a reset at the end of the function itself would not survive.
    void cleanup() { SetCurLbzdDecimals({}); }

    void fillDataGrid();
    void wideColumnCutTo400AndSavedSo();
    void refillReplacesColumns();
    void formatCdsSetsTheGridsFormats();
    void takeBackFromDataGrid();

    void fillEntryGrid();
    void entryGridColumnsKnowTheirFields();
    void entryGridLeavesOutNotFilledColumns();
    void entryGridCutsWideColumnsTo450();
    void entryGridWithoutColumns();
    void entryGridVisibilityRestored();
    void takeBackFromEntryGrid();
};

void TstTColsGrids::fillDataGrid()
{
    TCols_vo cols;
    ShdZbzdSetPro(cols);
    // Hiding, alignment, width and locking are changed on different places of the layout, so that
    // a mix-up between columns shows in the comparison below.
    cols.ColInfos[1].XSFS = lxsYinCang;
    cols.ColInfos[2].Dqfs = DqfsRight;
    cols.ColInfos[3].Lk = 123;
    cols.setSuoDinLieSu(3);
    DataGrid grid;
    cols.FillDbgrdCol(&grid);

    QCOMPARE(grid.columnCount(), cols.ColCount());
    for (int i = 0; i < cols.ColCount(); ++i) {
        const TColInfo_vo &c = cols.ColInfos.at(i);
        // The grid is read by display position. Nothing has been dragged since the fill, so
        // position i still belongs to entry i of the layout.
        const DataGridColumn g = grid.column(i);
        QCOMPARE(g.caption, c.CxXsm);
        QCOMPARE(g.fieldName, c.DbZdm);
        QCOMPARE(g.width, c.Lk);
        QCOMPARE(g.alignment, int(c.Dqfs));
        // Two display modes make a column visible. With the others the column is still created,
        // which is why the count above equals the whole layout and not just its visible part.
        QCOMPARE(g.visible, c.XSFS == lxsXianShi || c.XSFS == lxsBiXian);
        QCOMPARE(g.checkBox, c.DbZdm == u"YJQ" || c.DbZdm == u"YSH");
    }
    QVERIFY(!grid.column(1).visible);
    QVERIFY(!grid.column(grid.columnIndex(u"WLDWID")).visible);
    QCOMPARE(grid.column(2).alignment, 1);
    QCOMPARE(grid.column(3).width, 123);
    // The locked count is passed on as it is and hidden columns are not taken off: column 1 is
    // invisible here, yet the count stays 3.
    QCOMPARE(grid.frozenColumnCount(), 3);
}

void TstTColsGrids::wideColumnCutTo400AndSavedSo()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"SpzlGlSname_db1.db"_s);
    {
        // The inner block closes the file before SetFromFile reads it; otherwise the text could
        // still sit in the write buffer. SPMC lies over the limit with 1000, DJ exactly on it with
        // 400.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SPMC]\r\nfLk=1000\r\nxh=0\r\n[DJ]\r\nfLk=400\r\nxh=1\r\n");
    }
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SetFromFile(file);
    DataGrid grid;
    cols.FillDbgrdCol(&grid);
    const int spmc = grid.columnIndex(u"SPMC");
    QCOMPARE(grid.column(spmc).width, 400);
    // The cut must reach the layout as well as the grid. An entry still holding 1000 would
    // disagree with what the user sees.
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"SPMC"_s)).Lk, 400);
    QCOMPARE(grid.column(grid.columnIndex(u"DJ")).width, 400);

    cols.SetColSortandWidthFromDbGrd(&grid);
    QVERIFY(cols.SaveToFile(file));
    QFile f(file);
    // Without QIODevice::Text the bytes are compared as they stand on disk, so the CR LF line ends
    // are part of the check.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("[SPMC]\r\nfLk=400\r\n"));
    QVERIFY(!bytes.contains("fLk=1000"));
}

void TstTColsGrids::refillReplacesColumns()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    DataGrid grid;
    // Stands for whatever a grid held before. The fill has to remove it, and the second fill has
    // to remove the columns of the first: 9 are expected, not 10 or 18.
    grid.addColumn({u"旧"_s, u"OLD"_s, 50, 0, true, false});
    cols.FillDbgrdCol(&grid);
    cols.FillDbgrdCol(&grid);
    QCOMPARE(grid.columnCount(), 9);
    QCOMPARE(grid.columnIndex(u"OLD"), -1);
}

void TstTColsGrids::formatCdsSetsTheGridsFormats()
{
    // The third value is the one DJJE shows, 2 here and 4 further down. The settings have to be in
    // place before ShdZbzdSetPro builds the layout.
    SetCurLbzdDecimals({3, 1, 2});
    TCols_vo cols;
    ShdZbzdSetPro(cols);
    DataGrid grid;
    cols.FillDbgrdCol(&grid);

    DataPacket p;
    p.setFields({{u"LSH"_s, FieldType::Text, 20, 0},
                 {u"DJJE"_s, FieldType::Fixed, 8, 4},
                 {u"YWRQ"_s, FieldType::Date, 4, 0},
                 {u"LRSJ"_s, FieldType::Timestamp, 8, 0}});
    p.appendRow({u"1"_s, QVariant::fromValue(FixedDecimal::fromText(u"12.5")), QDate(2024, 3, 5),
                 QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6))});
    // The packet goes in before FormatCds, since formats are given to columns whose field it
    // holds.
    grid.setPacket(p);
    cols.FormatCds(&grid);

    QCOMPARE(grid.displayFormat(u"DJJE"), u"0.00"_s);
    QCOMPARE(grid.displayFormat(u"YWRQ"), u"yyyy-mm-dd"_s);
    // In these format texts nn means minutes and mm months, so the time 8, 7, 6 appears as
    // 08:07:06.
    QCOMPARE(grid.displayFormat(u"LRSJ"), u"yyyy-mm-dd hh:nn:ss"_s);
    QVERIFY(grid.displayFormat(u"LSH").isEmpty());
    // Decimal columns not in the packet get no format.
    QVERIFY(grid.displayFormat(u"YF").isEmpty());
    QCOMPARE(grid.displayText(0, grid.columnIndex(u"DJJE")), u"12.50"_s);
    QCOMPARE(grid.displayText(0, grid.columnIndex(u"YWRQ")), u"2024-03-05"_s);
    QCOMPARE(grid.displayText(0, grid.columnIndex(u"LRSJ")), u"2024-03-05 08:07:06"_s);

    // After the settings change and the set is applied again, the new places show.
    SetCurLbzdDecimals({3, 1, 4});
    // The grid is not filled again. A rebuilt layout and a second FormatCds are enough to turn
    // 12.50 into 12.5000 on the same packet.
    ShdZbzdSetPro(cols);
    cols.FormatCds(&grid);
    QCOMPARE(grid.displayText(0, grid.columnIndex(u"DJJE")), u"12.5000"_s);
}

void TstTColsGrids::takeBackFromDataGrid()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    DataGrid grid;
    grid.resize(900, 300);
    // Filling comes before the foreign column is added, because a fill replaces the columns and
    // would throw it out.
    cols.FillDbgrdCol(&grid);
    // A grid column the layout does not know is passed over.
    grid.addColumn({u"外来"_s, u"FOREIGN"_s, 70, 0, true, false});

    // The user drags 单价 (display 3) to the front and widens 备注.
    QHeaderView *header = grid.view()->horizontalHeader();
    // moveSection works on visual positions, and the grid's own column numbers follow them:
    // position 0 answers with DJ right after the move.
    header->moveSection(3, 0);
    grid.setColumnWidth(grid.columnIndex(u"BZ"), 222);
    QCOMPARE(grid.column(0).fieldName, u"DJ"_s);

    cols.SetColSortandWidthFromDbGrd(&grid);
    for (int i = 0; i < grid.columnCount(); ++i) {
        const DataGridColumn g = grid.column(i);
        // The index is -1 for a field the layout lacks and has to be tested before it is used on
        // ColInfos.
        const int idx = cols.IndexOfDbZdm(g.fieldName);
        if (g.fieldName == u"FOREIGN") {
            QCOMPARE(idx, -1);
            continue;
        }
        QCOMPARE(cols.ColInfos.at(idx).Xh, i);
        QCOMPARE(cols.ColInfos.at(idx).Lk, g.width);
    }
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"BZ"_s)).Lk, 222);
    // Hidden columns take part with their position and width too.
    const int id = cols.IndexOfDbZdm(u"ID"_s);
    QCOMPARE(cols.ColInfos.at(id).Xh, grid.columnIndex(u"ID"));
    QCOMPARE(cols.ColInfos.at(id).Lk, 80);

    // Sorting by Xh turns the dragged order into the order of the layout: DJ came back with 0 and
    // SPMC with 1, so they now stand first and second.
    cols.SetSortByXh();
    QCOMPARE(cols.ColInfos.first().DbZdm, u"DJ"_s);
    QCOMPARE(cols.ColInfos.at(1).DbZdm, u"SPMC"_s);
}

void TstTColsGrids::fillEntryGrid()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    cols.ColInfos[cols.IndexOfDbZdm(u"DJ"_s)].Dqfs = DqfsRight;
    cols.ColInfos[cols.IndexOfDbZdm(u"BZ"_s)].Dqfs = DqfsLeft;
    cols.ColInfos[cols.IndexOfDbZdm(u"SPMC"_s)].Lk = 160;
    TMyStringGrid2 grid;
    // More columns than needed, so the fill has to shrink the grid to 8: the leading column and
    // seven fields. lsh and XH get none.
    grid.SetColCount(12);
    cols.FillStrGrdCol(&grid);

    QCOMPARE(grid.ColCount(), 8);
    QCOMPARE(gridCaptions(grid),
             (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"备注"_s}));
    QCOMPARE(grid.ColWidths(0), 51);
    QCOMPARE(grid.ColWidths(1), 160);
    QCOMPARE(grid.ColWidths(2), 80);
    QCOMPARE(grid.ColAligns(2), TMyStringGrid2::taCenter);
    QCOMPARE(grid.ColAligns(4), TMyStringGrid2::taRightJustify);
    QCOMPARE(grid.ColAligns(7), TMyStringGrid2::taLeftJustify);
}

// Code finds the entry grid's columns by field: a caption of another wording changes nothing, and a column
// the grid lost no longer answers.
void TstTColsGrids::entryGridColumnsKnowTheirFields()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    cols.ColInfos[cols.IndexOfDbZdm(u"SPMC"_s)].CxXsm = u"品名"_s;
    TMyStringGrid2 grid;
    cols.FillStrGrdCol(&grid);
    QStringList fields;
    for (int c = 1; c < grid.ColCount(); ++c)
        fields << grid.ColField(c);
    QCOMPARE(fields, (QStringList{u"SPMC"_s, u"XHGG"_s, u"DW"_s, u"DJ"_s, u"SL"_s, u"JE"_s, u"BZ"_s}));
    // The field lookup ignores case, so code may ask for spmc although the layout says SPMC.
    QCOMPARE(grid.columnOfField(u"spmc"), 1);
    QCOMPARE(grid.Cells(1, 0), u"品名"_s);
    QCOMPARE(grid.columnOfCaption(u"商品名称"), -1);
    QCOMPARE(grid.columnOfField(u"NOPE"), -1);
    QCOMPARE(grid.columnOfField(u""), -1);
    // Leaves columns 0 to 2. DW stood in column 3 and has to be forgotten with it, while XHGG in
    // column 2 is still found.
    grid.SetColCount(3);
    QCOMPARE(grid.columnOfField(u"DW"), -1);
    QCOMPARE(grid.columnOfField(u"XHGG"), 2);
}

void TstTColsGrids::entryGridLeavesOutNotFilledColumns()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    TColInfo_vo extra;
    extra.DbZdm = u"EXTRA"_s;
    extra.CxXsm = u"附加"_s;
    extra.TXfs = ltxBuTian;
    // The column that is not filled in goes into the middle, to show that it leaves no gap. The
    // list stores a copy, so extra can be changed and used again for the column at the end.
    cols.ColInfos.insert(3, extra);
    extra.DbZdm = u"EXTRA2"_s;
    extra.CxXsm = u"附加二"_s;
    extra.TXfs = ltxTianXie;
    cols.ColInfos.append(extra);
    // The file cannot take the always-filled amount out of the grid.
    TMyStringGrid2 grid;
    cols.FillStrGrdCol(&grid);
    QCOMPARE(gridCaptions(grid), (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s,
                                              u"备注"_s, u"附加二"_s}));
    QVERIFY(grid.columnOfCaption(u"金额") > 0);
    QVERIFY(cols.ColInfos.at(cols.IndexOfDbZdm(u"JE"_s)).SFZD);
}

void TstTColsGrids::entryGridCutsWideColumnsTo450()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    // One width over the limit and one exactly on it: 500 becomes 450 in the grid and in the
    // layout, 450 stays.
    cols.ColInfos[cols.IndexOfDbZdm(u"XHGG"_s)].Lk = 500;
    cols.ColInfos[cols.IndexOfDbZdm(u"DW"_s)].Lk = 450;
    cols.ColInfos[cols.IndexOfDbZdm(u"lsh"_s)].Lk = 900; // not in the grid: left as it is
    TMyStringGrid2 grid;
    cols.FillStrGrdCol(&grid);
    QCOMPARE(grid.ColWidths(grid.columnOfCaption(u"型号规格")), 450);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"XHGG"_s)).Lk, 450);
    QCOMPARE(grid.ColWidths(grid.columnOfCaption(u"单位")), 450);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"lsh"_s)).Lk, 900);
}

void TstTColsGrids::entryGridWithoutColumns()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    for (TColInfo_vo &c : cols.ColInfos)
        c.TXfs = ltxBuTian;
    TMyStringGrid2 grid;
    grid.SetColCount(6);
    cols.FillStrGrdCol(&grid);
    // With no field to show the grid keeps two columns, not one. A ColCount of 2 can therefore
    // also mean that no field is shown.
    QCOMPARE(grid.ColCount(), 2);
    QCOMPARE(grid.ColWidths(0), 51);
}

void TstTColsGrids::entryGridVisibilityRestored()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    QWidget host;
    // Created before host.show(), because a child added to a visible parent stays hidden until it
    // is shown itself. The host owns it and deletes it.
    auto *grid = new TMyStringGrid2(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(grid->isVisible());
    cols.FillStrGrdCol(grid);
    QVERIFY(grid->isVisible());
    grid->hide();
    cols.FillStrGrdCol(grid);
    // A grid hidden by its window must stay hidden after a fill, just as the visible one above
    // stayed visible.
    QVERIFY(grid->isHidden());
}

void TstTColsGrids::takeBackFromEntryGrid()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    cols.ColInfos[0].Xh = 77; // lsh has no grid column and keeps its position
    TMyStringGrid2 grid;
    cols.FillStrGrdCol(&grid);
    // The user widened 数量 and the window swapped 单价 and 数量.
    const int dj = grid.columnOfCaption(u"单价");
    const int sl = grid.columnOfCaption(u"数量");
    grid.SetCells(dj, 0, u"数量"_s);
    grid.SetCells(sl, 0, u"单价"_s);
    grid.SetColWidths(dj, 140);

    cols.SetColSortAndWidthFromStrGrd(&grid);
    // Position and width follow the caption now in the heading: 数量 stands in column 4, so SL gets
    // Xh 4 and the width 140, and DJ gets 5.
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"SL"_s)).Xh, dj);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"SL"_s)).Lk, 140);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"DJ"_s)).Xh, sl);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"SPMC"_s)).Xh, 1);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"BZ"_s)).Xh, 7);
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"lsh"_s)).Xh, 77);
    // XH has no grid column either, so its position is left alone like that of lsh.
    QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"XH"_s)).Xh, 0);
}

// The main function made here creates a QApplication, which widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTColsGrids)
#include "tst_tcols_grids.moc"
