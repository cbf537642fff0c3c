// The grid-layout binding over a real data grid and entry grid, real layout files in a temporary folder, and
// the window base saving its layouts when it closes as a tab, as a dialog, or is freed.

#include "common/tcols_vo.h"
#include "frame/gridlayoutbinding.h"
#include "frame/tfrmbase.h"
#include "gateway/session.h"
#include "frame/windowhost.h"
#include "testfixtures.h"
#include "widgets/datagrid.h"
#include "widgets/tmystringgrid2.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void threeColumns(TCols_vo &cols)
{
    auto col = [](const QString &f, const QString &c, TSuJuLeiXin_vo t, int lk) {
        TColInfo_vo i;
        i.DbZdm = f;
        i.CxXsm = c;
        i.Sjlx = t;
        i.Lk = lk;
        i.XSWS = t == sjlxXs ? 2 : -1;
        return i;
    };
    if (cols.ColInfos.isEmpty()) {
        cols.ColInfos = {col(u"BH"_s, u"编号"_s, sjlxWb, 80), col(u"MC"_s, u"名称"_s, sjlxWb, 120),
                         col(u"JE"_s, u"金额"_s, sjlxXs, 90)};
        for (int i = 0; i < cols.ColInfos.size(); ++i)
            cols.ColInfos[i].Xh = i;
        cols.SortFields = {u"BH"_s};
        cols.SortValues = {u"asc"_s};
    } else {
        // applied again: the decimals follow the set, the user's choices stay
        const int je = cols.IndexOfDbZdm(u"JE"_s);
        if (je >= 0)
            cols.ColInfos[je].XSWS = 3;
    }
}

QStringList captions(const DataGrid &grid)
{
    QStringList out;
    for (int i = 0; i < grid.columnCount(); ++i)
        out << grid.column(i).caption;
    return out;
}

DataPacket threeRows()
{
    DataPacket p;
    p.addField(FieldDef{u"BH"_s, FieldType::Text, 10});
    p.addField(FieldDef{u"MC"_s, FieldType::Text, 20});
    p.addField(FieldDef{u"JE"_s, FieldType::Fixed, 18, 4});
    p.appendRow({u"1"_s, u"甲"_s, QVariant::fromValue(FixedDecimal::fromText(u"1.5"_s))});
    return p;
}

class TFrmProbe : public TFrmBase
{
public:
    TFrmProbe(const QString &folder)
    {
        grid = new DataGrid(this);
        layout = new TGridLayoutBinding(grid, threeColumns, this);
        layout->setLayoutFile(folder, u"probe"_s, u"dg1.db"_s);
    }
    void FormShow() override { layout->load(); }
    DataGrid *grid;
    TGridLayoutBinding *layout;
};

} // namespace

class TstGridLayoutBinding : public QObject
{
    Q_OBJECT

private slots:
    void loadAppliesTheFileOverTheDefaults();
    void firstUseFitsTheContent();
    void storedWidthsStay();
    void saveWritesTheGridsOrderAndWidthsOnce();
    void titleClicks_data();
    void titleClicks();
    void sortClauseOnlyNamesFieldsOfTheLayout();
    void reapplyKeepsTheUsersChoices();
    void entryGrid();
    void windowSavesWhenClosedOrFreed();
    void failedSaveIsShown();
    void failedExportIsShownAndLogged();
};

void TstGridLayoutBinding::loadAppliesTheFileOverTheDefaults()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"wdg1.db"_s);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[MC]\r\nfLk=200\r\nxh=0\r\n[BH]\r\nxh=1\r\n[JE]\r\nxh=2\r\nfXianShiFangShi=1\r\n");
    }
    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.setLayoutFile(dir.path() + u'/', u"w"_s, u"dg1.db"_s);
    QCOMPARE(b.layoutFile(), file);
    b.load();
    QVERIFY(b.isLoaded());
    QCOMPARE(captions(grid), (QStringList{u"名称"_s, u"编号"_s, u"金额"_s}));
    QCOMPARE(grid.column(0).width, 200);
    QVERIFY(!grid.column(2).visible);
    QCOMPARE(b.selectList(), u"select MC,BH,JE"_s);

    grid.setPacket(threeRows());
    b.afterFill();
    QCOMPARE(grid.displayFormat(u"JE"), u"0.00"_s);
    QCOMPARE(grid.displayText(0, 2), u"1.50"_s);
}

namespace {

// A number of 17 digits (a key as the lists show it), a name longer than the limit, an amount.
DataPacket wideRows()
{
    DataPacket p;
    p.addField(FieldDef{u"BH"_s, FieldType::Text, 30});
    p.addField(FieldDef{u"MC"_s, FieldType::Text, 200});
    p.addField(FieldDef{u"JE"_s, FieldType::Fixed, 18, 4});
    p.appendRow({u"20261231235959999"_s, u"短"_s, QVariant::fromValue(FixedDecimal::fromText(u"1.5"_s))});
    p.appendRow({u"1"_s, QString(300, u'长'), QVariant::fromValue(FixedDecimal::fromText(u"12345678.5"_s))});
    return p;
}

int textWidth(const DataGrid &grid, const QString &text)
{
    return grid.view()->fontMetrics().horizontalAdvance(text);
}

int widthsOf(const DataGrid &grid)
{
    int sum = 0;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i).visible)
            sum += grid.column(i).width;
    return sum;
}

} // namespace

// Without a layout file (first use): the columns fit the longer of the caption and the first page's values as
// shown, within limits, and the last takes the rest of the grid; a later page changes nothing; what the window
// stores is what was shown, and it comes back so.
void TstGridLayoutBinding::firstUseFitsTheContent()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QWidget window;
    window.resize(900, 300);
    auto *grid = new DataGrid(&window);
    grid->setGeometry(0, 0, 900, 300);
    auto *b = new TGridLayoutBinding(grid, threeColumns, &window);
    b->setLayoutFile(folder, u"w"_s, u"dg1.db"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    b->load();
    QVERIFY(b->fitsToContent());
    // Empty at first: the set's widths, as nothing tells what the values need; the last column fills.
    b->afterFill();
    QVERIFY(b->fitsToContent());
    QCOMPARE(grid->column(0).width, 80);
    QCOMPARE(grid->column(1).width, 120);
    QCOMPARE(widthsOf(*grid), grid->view()->viewport()->width());
    // The first page: the 17 digits and the amount as shown fit, the long name stops at the limit, and the last
    // column takes what is left of the grid.
    grid->setPacket(wideRows());
    b->afterFill();
    QVERIFY(!b->fitsToContent());
    QVERIFY(grid->column(0).width > textWidth(*grid, u"20261231235959999"_s));
    QCOMPARE(grid->column(1).width, TCols_vo::MaxDbGrdWidth);
    QCOMPARE(grid->displayText(1, 2), u"12345678.50"_s);
    QVERIFY(grid->column(2).width > textWidth(*grid, u"12345678.50"_s));
    QCOMPARE(widthsOf(*grid), grid->view()->viewport()->width());
    const int keyWidth = grid->column(0).width;
    // The grid grows: the last column follows.
    window.resize(1100, 300);
    grid->resize(1100, 300);
    QTRY_COMPARE(widthsOf(*grid), grid->view()->viewport()->width());
    // Another page with longer values: the widths stay as they were fitted.
    DataPacket more = wideRows();
    more.appendRow({u"2026123123595999912345"_s, u"x"_s, QVariant::fromValue(FixedDecimal::fromInt(1))});
    grid->setPacket(more);
    b->afterFill();
    QCOMPARE(grid->column(0).width, keyWidth);
    QVERIFY(b->save());

    TCols_vo read;
    threeColumns(read);
    read.SetFromFile(b->layoutFile());
    QCOMPARE(read.ColInfos.at(read.IndexOfDbZdm(u"BH"_s)).Lk, keyWidth);
    QCOMPARE(read.ColInfos.at(read.IndexOfDbZdm(u"MC"_s)).Lk, TCols_vo::MaxDbGrdWidth);
    const int lastWidth = read.ColInfos.at(read.IndexOfDbZdm(u"JE"_s)).Lk;
    DataGrid again;
    TGridLayoutBinding b2(&again, threeColumns);
    b2.setLayoutFile(folder, u"w"_s, u"dg1.db"_s);
    b2.load();
    QVERIFY(!b2.fitsToContent());
    QCOMPARE(again.column(0).width, keyWidth);
    QCOMPARE(again.column(2).width, qMin(lastWidth, TCols_vo::MaxDbGrdWidth)); // a stored width is cut to 400
}

// A layout file exists: its widths stand, however the values look, and nothing fills the grid; a width the
// operator gives the last column while it fills is kept.
void TstGridLayoutBinding::storedWidthsStay()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile f(folder + u"wdg1.db"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[BH]\r\nfLk=60\r\n");
    }
    QWidget window;
    window.resize(900, 300);
    auto *grid = new DataGrid(&window);
    grid->setGeometry(0, 0, 900, 300);
    TGridLayoutBinding b(grid, threeColumns);
    b.setLayoutFile(folder, u"w"_s, u"dg1.db"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    b.load();
    grid->setPacket(wideRows());
    b.afterFill();
    QVERIFY(!b.fitsToContent());
    QCOMPARE(grid->column(0).width, 60);
    QCOMPARE(grid->column(1).width, 120);
    QCOMPARE(grid->column(2).width, 90);

    // First use again, then a width chosen for the last column: it is kept, the grid no longer fills.
    QFile::remove(folder + u"wdg1.db"_s);
    b.load();
    grid->setPacket(wideRows());
    b.afterFill();
    QCOMPARE(widthsOf(*grid), grid->view()->viewport()->width());
    grid->setColumnWidth(2, 70);
    window.resize(1000, 300);
    grid->resize(1000, 300);
    QCoreApplication::processEvents();
    QCOMPARE(grid->column(2).width, 70);
}

void TstGridLayoutBinding::saveWritesTheGridsOrderAndWidthsOnce()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    DataGrid grid;
    {
        TGridLayoutBinding b(&grid, threeColumns);
        b.setLayoutFile(folder, u"w"_s, u"dg1.db"_s);
        QVERIFY(b.save()); // never loaded: nothing written
        QVERIFY(!QFile::exists(b.layoutFile()));
        b.load();
        grid.setColumnWidth(1, 333);
        QVERIFY(b.save());
        QVERIFY(QFile::exists(b.layoutFile()));
        QFile::remove(b.layoutFile());
        // saved once: the destructor does not write it again
    }
    QVERIFY(!QFile::exists(folder + u"wdg1.db"_s));
    {
        TGridLayoutBinding b(&grid, threeColumns);
        b.setLayoutFile(folder, u"w"_s, u"dg1.db"_s);
        b.load();
        grid.setColumnWidth(2, 77);
    } // freed without an explicit save: written by the destructor
    TCols_vo read;
    threeColumns(read);
    read.SetFromFile(folder + u"wdg1.db"_s);
    QCOMPARE(read.ColInfos.at(read.IndexOfDbZdm(u"JE"_s)).Lk, 77);
}

void TstGridLayoutBinding::titleClicks_data()
{
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("lastChanged");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("single: new field ascends") << 0 << u"BH"_s << u"desc"_s << QStringList{u"mc"_s} << true
                                               << u"MC asc"_s << QStringList{u"编号"_s, u"名称↓"_s, u"金额"_s};
    QTest::newRow("single: same field flips") << 0 << u"BH"_s << u"desc"_s << QStringList{u"BH"_s} << true
                                              << u"BH asc"_s << QStringList{u"编号↓"_s, u"名称"_s, u"金额"_s};
    QTest::newRow("single: twice flips back") << 0 << u"BH"_s << u"asc"_s << QStringList{u"MC"_s, u"MC"_s} << true
                                              << u"MC desc"_s << QStringList{u"编号"_s, u"名称↑"_s, u"金额"_s};
    QTest::newRow("multi: listed field flips") << 1 << u"BH"_s << u"asc"_s << QStringList{u"bh"_s} << true
                                               << u"BH desc"_s << QStringList{u"编号↑"_s, u"名称"_s, u"金额"_s};
    QTest::newRow("multi: other field does nothing") << 1 << u"BH"_s << u"asc"_s << QStringList{u"MC"_s} << false
                                                     << u"BH asc"_s << QStringList{u"编号↓"_s, u"名称"_s, u"金额"_s};
}

void TstGridLayoutBinding::titleClicks()
{
    QFETCH(int, sortType);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, clicks);
    QFETCH(bool, lastChanged);
    QFETCH(QString, clause);
    QFETCH(QStringList, titles);

    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.load();
    b.cols().SortType = TSortType(sortType);
    b.cols().SortField = field;
    b.cols().SortValue = value;
    b.setTitleClickSorting(true);
    int reloads = 0;
    connect(&b, &TGridLayoutBinding::sortChanged, this, [&] { ++reloads; });
    bool changed = false;
    for (const QString &c : clicks)
        changed = b.titleClicked(c);
    QCOMPARE(changed, lastChanged);
    QCOMPARE(reloads, lastChanged ? int(clicks.size()) : 0);
    QCOMPARE(b.sortClause(), clause);
    grid.setPacket(threeRows());
    b.afterFill();
    QCOMPARE(captions(grid), titles);
    // marks are replaced, never added up
    b.markSort();
    QCOMPARE(captions(grid), titles);

    // the grid's own title click reaches the binding
    emit grid.titleClicked(u"JE"_s);
    QCOMPARE(reloads, (lastChanged ? int(clicks.size()) : 0) + (sortType == 0 ? 1 : 0));
}

void TstGridLayoutBinding::sortClauseOnlyNamesFieldsOfTheLayout()
{
    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.load();
    b.cols().SortType = SingleFieldSort;
    b.cols().SortField = u"BH;delete from ygzl"_s;
    b.cols().SortValue = u"asc"_s;
    QCOMPARE(b.sortClause(), QString());
    b.cols().SortField = u"bh"_s;
    b.cols().SortValue = u"asc, (select 1)"_s;
    QCOMPARE(b.sortClause(), QString());
    b.cols().SortValue = u"DESC"_s;
    QCOMPARE(b.sortClause(), u"BH DESC"_s);
    b.cols().SortType = MuiltFieldSort;
    b.cols().SortFields = {u"je"_s, u"nope"_s, u"MC"_s};
    b.cols().SortValues = {u"asc"_s, u"asc"_s, u"desc"_s};
    QCOMPARE(b.sortClause(), u"JE asc,MC desc"_s);

    // an unknown sort mode is a program error, and the owner reloads
    ScriptedAnswers capture;
    b.cols().SortType = TSortType(7);
    QVERIFY(b.titleClicked(u"BH"_s));
    QVERIFY(capture.allText().contains(u"出现程序错误，请和厂商联系。错误号：201010091033"_s));
}

void TstGridLayoutBinding::reapplyKeepsTheUsersChoices()
{
    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.load();
    grid.setColumnWidth(0, 150);
    b.reapplyDefaults();
    QCOMPARE(grid.column(0).width, 150);
    QCOMPARE(b.cols().ColInfos.at(b.cols().IndexOfDbZdm(u"JE"_s)).XSWS, 3);
    grid.setPacket(threeRows());
    b.afterFill();
    QCOMPARE(grid.displayFormat(u"JE"), u"0.000"_s);
}

void TstGridLayoutBinding::entryGrid()
{
    QTemporaryDir dir;
    TMyStringGrid2 grid;
    {
        TGridLayoutBinding b(&grid, threeColumns);
        b.setLayoutFile(dir.path() + u'/', u"e"_s, u"sg1.db"_s);
        b.load();
        QCOMPARE(grid.ColCount(), 4);
        QCOMPARE(grid.Cells(1, 0), u"编号"_s);
        QCOMPARE(grid.Cells(3, 0), u"金额"_s);
        grid.SetColWidths(2, 222);
        QVERIFY(b.save());
    }
    TCols_vo read;
    threeColumns(read);
    read.SetFromFile(dir.filePath(u"esg1.db"_s));
    QCOMPARE(read.ColInfos.at(read.IndexOfDbZdm(u"MC"_s)).Lk, 222);
}

void TstGridLayoutBinding::windowSavesWhenClosedOrFreed()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString file = folder + u"probedg1.db"_s;

    // as a dialog: written when the dialog ends
    {
        TFrmProbe frm(folder);
        QTimer::singleShot(0, &frm, [&] {
            frm.grid->setColumnWidth(0, 61);
            frm.closeWindow(QDialog::Accepted);
        });
        QCOMPARE(frm.showModalDialog(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(file));
        QFile::remove(file);
    }
    QVERIFY2(!QFile::exists(file), "written twice");

    // as a window of its own that closes
    {
        auto *frm = new TFrmProbe(folder);
        frm->show();
        QVERIFY(frm->layout->isLoaded());
        QVERIFY(frm->close());
        QVERIFY(QFile::exists(file));
        QFile::remove(file);
        delete frm;
        QVERIFY(!QFile::exists(file));
    }

    // freed without closing
    {
        auto *frm = new TFrmProbe(folder);
        frm->show();
        frm->grid->setColumnWidth(1, 99);
        delete frm;
    }
    TCols_vo read;
    threeColumns(read);
    read.SetFromFile(file);
    QCOMPARE(read.ColInfos.at(read.IndexOfDbZdm(u"MC"_s)).Lk, 99);

    // without a host a window opened "as a tab" runs as a dialog
    QVERIFY(!WindowHost());
    TFrmProbe frm(folder);
    QTimer::singleShot(0, &frm, [&] { frm.closeWindow(QDialog::Rejected); });
    QCOMPARE(showFunctionWindow(&frm, false), int(QDialog::Rejected));
}

void TstGridLayoutBinding::failedSaveIsShown()
{
    QTemporaryDir dir;
    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.setLayoutFile(dir.path() + u"/missing/"_s, u"w"_s, u"dg1.db"_s);
    b.load();
    ScriptedAnswers capture;
    QVERIFY(!b.save());
    QVERIFY2(capture.allText().contains(u"保存列表设置失败："_s), qPrintable(capture.allText()));
}

void TstGridLayoutBinding::failedExportIsShownAndLogged()
{
    QTemporaryDir dir;
    const QString savedLog = AppInfo.LogFile;
    AppInfo.LogFile = dir.filePath(u"Log.txt"_s);
    DataGrid grid;
    TGridLayoutBinding b(&grid, threeColumns);
    b.setLayoutFile(dir.path() + u"/"_s, u"w"_s, u"_db1.db"_s);
    b.load();
    ScriptedAnswers capture;
    const QString target = dir.filePath(u"missing/单据.xlsx"_s);
    QVERIFY(!b.exportXlsx(target));
    AppInfo.LogFile = savedLog;
    QVERIFY2(capture.allText().contains(u"保存Excel文件失败！文件无法写入："_s), qPrintable(capture.allText()));
    QFile log(dir.filePath(u"Log.txt"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(u"错误号：202612311040"_s), qPrintable(text));
    QVERIFY2(text.contains(target), qPrintable(text));
}

QTEST_MAIN(TstGridLayoutBinding)
#include "tst_gridlayoutbinding.moc"
