// The master-data list windows on a real account set: the opening, pages, categories with and without their
// sub-categories, searching, sorting, the record commands with their permissions and refusals, choose mode,
// the export, remembered settings, and the notifications that keep two lists consistent.

#include "app/tfrmcaozuoyuanguanli.h"
#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "frame/filedialogs.h"
#include "frame/findbar.h"
#include "frame/gridlayoutbinding.h"
#include "frame/pagingbar.h"
#include "gateway/apphome.h"
#include "gateway/permissions.h"
#include "gateway/schemaindexes.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "gateway/voclasses.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"
#include "testfixtures.h"
#include "widgets/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An account set with the master data filled in and an operator logged in through dm. The tests
// check ok before anything else, because dm stays null when the set could not be made. dm is
// declared after set, so it is destroyed first, while the account set still exists.
struct Session
{
    TestAccountSet set;
    std::unique_ptr<TDm1> dm;
    bool ok = false;
    // Counts on across calls of addGoods, so two batches whose names both start at 001 still get
    // different ids. It is mutable because addGoods is const.
    mutable int nextId = 1;

    // The master data goes in before the login. Tests count on its two goods (螺母 and 螺丝), two
    // partners (客户甲 and 客户乙) and the employees 默认员工 and 张三, and work out their totals from them.
    Session()
    {
        if (!set.isValid())
            return;
        set.addMasterData();
        dm = std::make_unique<TDm1>();
        ok = loginDefaultOperator(*dm, set);
    }
    // Hands over queued notifications until deliverOne reports that none is left. A saved or
    // deleted record reaches the open lists through this call and not at the moment of the SQL, so
    // a test can look at a list before and after delivery.
    void deliverAll() const
    {
        while (dm->deliverOne()) {
        }
    }
    // Goods "商品001" ... with prices 1, 2, ... in category `lbbh` (null when empty).
    void addGoods(int count, const QString &lbbh = {}, const QString &prefix = u"商品"_s, int from = 1) const
    {
        QStringList sqls;
        // The number i gives both the name and the price: from = 5 with prefix 乙 makes "乙005" at
        // price 5. The id is "2018" followed by nextId padded to 13 digits, 17 characters
        // together.
        for (int i = from; i < from + count; ++i)
            sqls << u"insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('%1', '%2', 'X', '个', %3, %4)"_s
                        .arg(u"2018%1"_s.arg(nextId++, 13, 10, QChar(u'0')))
                        .arg(prefix + u"%1"_s.arg(i, 3, 10, QChar(u'0')))
                        .arg(i)
                        .arg(lbbh.isEmpty() ? u"null"_s : QuotedStr(lbbh));
        set.execute(sqls);
    }
    // Inserts one row of a category table. The level is written as passed and not worked out from
    // the parent, so the caller must keep the two in step: 1 with an empty parent (stored as
    // null), 2 below a level 1 category, and so on.
    void addCategory(const QString &table, const QString &code, const QString &name, const QString &parent,
                     int level) const
    {
        set.execute(u"insert into %1 (lbbh, lbmc, flbh, cc) values ('%2', '%3', %4, %5)"_s.arg(table, code, name)
                        .arg(parent.isEmpty() ? u"null"_s : QuotedStr(parent))
                        .arg(level));
    }
};

// Opens a list window the way the program does and waits until it reports itself opened. Choose
// mode has to be set before ChuShiZhi. The result is null after ten seconds without opening, which
// is why callers verify the pointer first; the window is then already destroyed by its unique_ptr.
template <class T> std::unique_ptr<T> openList(bool choose = false)
{
    auto w = std::make_unique<T>();
    if (choose)
        w->setChooseMode();
    w->ChuShiZhi();
    w->resize(1100, 620);
    w->show();
    // Opening finishes after show() has returned, so the event loop must run here. Without the
    // wait a test could read a grid that has no rows yet.
    if (!QTest::qWaitFor([&] { return w->isOpened(); }, 10000))
        return nullptr;
    return w;
}

// Reads a field from the rows the grid holds at the moment, in grid order. That is the loaded page
// and not the whole table, so with 120 records and 50 a page it gives at most 50 values.
QStringList column(const DataGrid *grid, QStringView field)
{
    QStringList l;
    for (int r = 0; r < grid->rowCount(); ++r)
        l << grid->value(r, field).toString();
    return l;
}

// The counterpart of column() for a query made directly on the account set. Comparing the two
// checks both the rows and their order against the database.
QStringList firstColumn(const DataPacket &p)
{
    QStringList l;
    for (int r = 0; r < p.rowCount(); ++r)
        l << p.value(r, 0).toString();
    return l;
}

// Selects the row of the grid whose field has the value; false when there is none.
bool selectRow(DataGrid *grid, QStringView field, const QString &value)
{
    // A negative row means that the value is not in the loaded page. The current row is then left
    // where it was.
    const int row = grid->locate(field, value);
    if (row < 0)
        return false;
    grid->setCurrentRow(row);
    return true;
}

// Finds a category by its code. Tests also use the null result, to show that a deleted category
// has left the tree.
QTreeWidgetItem *node(TFenLeiTree *tree, const QString &code)
{
    return tree->findByCode(code);
}

// The permission string of the logged-in operator with position `qx` taken away.
void withoutPermission(int qx)
{
    // Positions count from 1, so position 19 is character 18. The string is first padded with '1'
    // up to Qx::Count, which makes sure the position exists and that filling up takes nothing else
    // away.
    QString q = CurUser.QuanXian.leftJustified(Qx::Count, u'1');
    q[qx - 1] = u'0';
    // Stored back in the global CurUser, so calls add up: taking away 19 and then 23 leaves both
    // at '0'. Windows that are already open are affected too, as the commands look at the string
    // when they are used.
    CurUser.QuanXian = q;
}

// The follow-up SELECT a goods form sends with its notification.
QString goodsRowSql(const QString &id)
{
    // The column list comes from SpzlLbzdSetPro instead of being typed here, so the row sent with
    // a notification follows that definition when its columns change.
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    return cols.GetSql() + u" from spzl where id = "_s + QuotedStr(id);
}

// Clicks a tick box on its box (its middle may lie past the text).
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Saves a picture of the window for looking at later. The result of save() is not checked, so a
// picture that cannot be written does not fail the test.
void shoot(QWidget *w, const QString &name)
{
    w->grab().save(ScreenshotPath(name));
}

} // namespace

// Qt Test runs the private slots in order, and a slot named x_data fills the table whose rows x
// then reads with QFETCH. The class has no members: a test makes its own account set and windows
// as locals, so records written by one test are not seen by the next.
class TestMasterList : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. A test that fails half-way returns before
    // its own clean-up, and a hook left behind would still refer to that test's local variables.
    void init() { SetFileDialogHook({}); }

    void opening()
    {
        Session s;
        QVERIFY(s.ok);
        // Added before the window opens, so that the tree has one child under the root to load.
        s.addCategory(u"spfl"_s, u"20170101000000001"_s, u"五金"_s, {}, 1);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"商品资料管理"_s);
        QCOMPARE(w->sName, u"SpzlGlSname"_s);
        QVERIFY(w->btn10->isHidden());
        QCOMPARE(w->tv1->topLevelItemCount(), 1);
        QCOMPARE(w->tv1->currentItem(), w->tv1->rootItem());
        QCOMPARE(w->tv1->rootItem()->childCount(), 1);
        // Default order: name descending.
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s}));
        QCOMPARE(w->pagingBar->statusText(), u"共2条. 50条/页.共1页第1页.当前页：2条"_s);
        // With the root selected neither statement has a where clause. Order and page limits are
        // not part of these two texts; they appear in pageSql().
        QCOMPARE(w->fCdsDbgrd1Sql, w->Lbzd->selectList() + u" from spzl"_s);
        QCOMPARE(w->fCdsDbGrd1CountSql, u"select count(*) as jls from spzl"_s);
        QCOMPARE(w->btn22->text(), u"单列排序"_s);
        // The arrow in the caption shows the sort: "↑" stands for descending here and "↓" for
        // ascending, as the sorting test shows for the price column.
        QVERIFY(w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"SPMC")).caption.endsWith(u"↑"_s));
        QCOMPARE(w->pnl3->currentCaption(), u"商品名称"_s);
        shoot(w.get(), u"list-goods.png"_s);
    }

    // One row for each kind of list. tab and picker are the names under which the same window
    // keeps its settings as a tab and in choose mode, and firstQx is the first of six permission
    // positions that follow one another.
    void threeKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("firstQx");
        QTest::newRow("partners") << 0 << u"客户资料管理"_s << u"WldwGlSname"_s << u"WldwXzSname"_s << u"wldwzl"_s
                                  << 25;
        QTest::newRow("goods") << 1 << u"商品资料管理"_s << u"SpzlGlSname"_s << u"SpZlXzSname"_s << u"spzl"_s << 19;
        QTest::newRow("employees") << 2 << u"员工资料管理"_s << u"YgzlGlSname"_s << u"YgzlXzSname"_s << u"ygzl"_s << 31;
    }
    void threeKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, tab);
        QFETCH(QString, picker);
        QFETCH(QString, table);
        QFETCH(int, firstQx);
        Session s;
        QVERIFY(s.ok);
        // Works on the base class so the same checks serve the three kinds. A failing QCOMPARE
        // returns from this lambda and not from the test function: the failure is recorded, but
        // the loop below goes on.
        auto check = [&](TFrmJiBenZiLiaoGuanLiBase *w, bool choose) {
            QCOMPARE(w->windowTitle(), caption);
            QCOMPARE(w->sName, choose ? picker : tab);
            QCOMPARE(w->ZlSt, table);
            QCOMPARE(w->ZlTb, table);
            // The category table's name is the record table's with its last two letters replaced:
            // "spzl" becomes "sp" and then "spfl", and "wldwzl" becomes "wldwfl".
            QCOMPARE(w->FlTb, table.left(table.size() - 2) + u"fl"_s);
            // The six positions run in this order: add category, change category, add record,
            // change record, delete record, export. For goods, with firstQx 19, that is 19 to 24.
            QCOMPARE((QList<int>{w->FlTjQx, w->FlXgQx, w->ZlTjQx, w->ZlXgQx, w->ZlScQx, w->ZlDCQx}),
                     (QList<int>{firstQx, firstQx + 1, firstQx + 2, firstQx + 3, firstQx + 4, firstQx + 5}));
            QVERIFY(w->XinXiFrmClass);
            QCOMPARE(w->btn10->isHidden(), !choose);
            QVERIFY(w->DbGrdEh1->rowCount() > 0);
            shoot(w, u"list-%1-%2.png"_s.arg(table, choose ? u"picker"_s : u"tab"_s));
        };
        // Opens the kind twice, first as a tab and then as a picker, because the settings name and
        // the visible choose button depend on the mode.
        for (bool choose : {false, true}) {
            std::unique_ptr<TFrmJiBenZiLiaoGuanLiBase> w;
            if (kind == 0)
                w = openList<TFrmWangLaiDanWeiGuanLi>(choose);
            else if (kind == 1)
                w = openList<TFrmSangPinZiLiaoGuanLi>(choose);
            else
                w = openList<TFrmYuanGonZiLiaoGuanLi>(choose);
            QVERIFY(w);
            check(w.get(), choose);
        }
        QCOMPARE(TFenLeiTree::RootText, u"(所有)"_s);
    }

    void paging120At50()
    {
        Session s;
        QVERIFY(s.ok);
        // The master data already has two goods, so 118 more make 120 and give three pages of 50,
        // the last with 20 rows.
        s.addGoods(118);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        QCOMPARE(w->pagingBar->statusText(), u"共120条. 50条/页.共3页第1页.当前页：50条"_s);
        QCOMPARE(w->pagingBar->statusHtml(),
                 u"共<b>120</b>条. <b>50</b>条/页.共<b>3</b>页第<b>1</b>页.当前页：<b>50</b>条"_s);
        ScriptedAnswers answers;
        QTest::mouseClick(w->pagingBar->btnLast(), Qt::LeftButton);
        // Page p asks for rows (p - 1) * 50 + 1 to p * 50, so page 3 asks for 101 to 150. The end
        // lies past the last record, and the database simply returns the 20 rows there are.
        QVERIFY(w->pageSql().endsWith(u" order by SPMC DESC rows 101 to 150"_s));
        QCOMPARE(w->DbGrdEh1->rowCount(), 20);
        QCOMPARE(w->pagingBar->statusText(), u"共120条. 50条/页.共3页第3页.当前页：20条"_s);
        const DataPacket expected = s.set.query(u"select spmc from spzl order by spmc desc rows 101 to 150"_s);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), firstColumn(expected));
        // On the last page the button gives a message and loads nothing, so the following step
        // back starts from page 3 and lands on page 2.
        QTest::mouseClick(w->pagingBar->btnNext(), Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"当前已是最后一页!"_s});
        QTest::mouseClick(w->pagingBar->btnPrior(), Qt::LeftButton);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"),
                 firstColumn(s.set.query(u"select spmc from spzl order by spmc desc rows 51 to 100"_s)));
        // A sort change keeps the page.
        emit w->DbGrdEh1->titleClicked(u"DJ"_s);
        // Still page 2, but now with the rows 51 to 100 of the new order, so the records shown are
        // different ones.
        QCOMPARE(w->pagingBar->currentPage(), 2);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"),
                 firstColumn(s.set.query(u"select spmc from spzl order by dj asc rows 51 to 100"_s)));
        // A new page size goes to page 1.
        answers.inputTexts({u"20"_s});
        // The input dialog is answered from the queue, so the text has to be there before the
        // click. With 20 a page the 120 records make six pages; page 2 is not kept, since its
        // number would mean other records.
        QTest::mouseClick(w->pagingBar->btnPageSize(), Qt::LeftButton);
        QCOMPARE(w->pagingBar->statusText(), u"共120条. 20条/页.共6页第1页.当前页：20条"_s);
        shoot(w.get(), u"list-goods-paging.png"_s);
    }

    // A page the gateway cannot load leaves the grid and the numbers as they were.
    void failedLoad()
    {
        Session s;
        QVERIFY(s.ok);
        // 60 and the two of the master data make 62 records. There is a second page, so the click
        // on "next" below really tries to load.
        s.addGoods(60);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        const QStringList before = column(w->DbGrdEh1, u"SPMC");
        ScriptedAnswers answers;
        // Breaks the count statement alone, while the window is open. The click then fails in the
        // gateway after the user has already asked for page 2.
        w->fCdsDbGrd1CountSql = u"select count(*) as jls from no_such_table"_s;
        QTest::mouseClick(w->pagingBar->btnNext(), Qt::LeftButton);
        QCOMPARE(answers.messages.size(), 1); // the gateway's own message
        // The page number must follow a successful load and not the click. Otherwise the status
        // line would say page 2 above the rows of page 1.
        QCOMPARE(w->pagingBar->currentPage(), 1);
        QCOMPARE(w->pagingBar->statusText(), u"共62条. 50条/页.共2页第1页.当前页：50条"_s);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), before);
    }

    // The tree is A with the children B and C, and D beside it. They hold 1, 2, 3 and 4 goods, so
    // each count tells which categories were included.
    void subCategories()
    {
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s, b = u"20170101000000002"_s, c = u"20170101000000003"_s,
                      d = u"20170101000000004"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addCategory(u"spfl"_s, b, u"B"_s, a, 2);
        s.addCategory(u"spfl"_s, c, u"C"_s, a, 2);
        s.addCategory(u"spfl"_s, d, u"D"_s, {}, 1);
        s.addGoods(1, a, u"甲"_s);
        s.addGoods(2, b, u"乙"_s);
        s.addGoods(3, c, u"丙"_s);
        s.addGoods(4, d, u"丁"_s);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        QVERIFY(w->chkZiFenLei->isChecked());
        w->tv1->setCurrentItem(node(w->tv1, a));
        // The selected code stands both first and last in the list. The repetition does not change
        // which rows match, but the comparison is on the exact text of the statement.
        const QString in = u" where lbbh in ('%1','%2','%3','%1')"_s.arg(a, b, c);
        QCOMPARE(w->fCdsDbgrd1Sql, w->Lbzd->selectList() + u" from spzl"_s + in);
        QCOMPARE(w->fCdsDbGrd1CountSql, u"select count(*) as jls from spzl"_s + in);
        // A with its sub-categories: 1 + 2 + 3 = 6. The four goods of D and the two of the master
        // data stay out.
        QCOMPARE(w->DbGrdEh1->rowCount(), 6);
        QCOMPARE(w->pagingBar->recordCount(), 6);

        // Changing the tick box reloads at once, without a refresh. The condition turns from a
        // list of codes into a plain comparison with the selected one.
        clickBox(w->chkZiFenLei);
        QVERIFY(!w->chkZiFenLei->isChecked());
        QCOMPARE(w->fCdsDbGrd1CountSql, u"select count(*) as jls from spzl where lbbh = '%1'"_s.arg(a));
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), QStringList{u"甲001"_s});

        w->tv1->setCurrentItem(node(w->tv1, c));
        QCOMPARE(w->DbGrdEh1->rowCount(), 3);
        w->tv1->setCurrentItem(w->tv1->rootItem());
        QCOMPARE(w->fCdsDbGrd1CountSql, u"select count(*) as jls from spzl"_s);
        // The root shows the whole table, whatever the tick box says: the ten goods added here and
        // the two of the master data.
        QCOMPARE(w->DbGrdEh1->rowCount(), 12);
        shoot(w.get(), u"list-goods-categories.png"_s);
    }

    // Follows the search node through its life: it is made by a search, used again by the next
    // one, and taken away when a category is selected or the search is closed.
    void search()
    {
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addGoods(3, a, u"甲"_s);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        w->tv1->setCurrentItem(node(w->tv1, a));
        QCOMPARE(w->DbGrdEh1->rowCount(), 3);

        // The search runs over the whole table whatever category is selected.
        w->pnl3->selectCaption(u"商品名称"_s);
        w->pnl3->edt1()->setText(u"螺"_s);
        // Return in the edit does the same as the find button, which the later searches in this
        // test use.
        QTest::keyClick(w->pnl3->edt1(), Qt::Key_Return);
        QVERIFY(w->inSearch());
        QVERIFY(TFenLeiTree::isSearchNode(w->tv1->currentItem()));
        // The result node is a top-level item after the root, not a child of it. That is why the
        // number of top-level items is used below to tell whether a search is shown.
        QCOMPARE(w->tv1->topLevelItem(w->tv1->topLevelItemCount() - 1)->text(0), u"(查找结果)"_s);
        QVERIFY(w->pnl3->isCloseFindVisible());
        // The two spaces after "where" belong to the text the list builds, and the comparison is
        // exact.
        QCOMPARE(w->fCdsDbGrd1CountSql, u"select count(*) as jls from spzl where  SPMC like '%螺%'"_s);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s}));
        shoot(w.get(), u"list-goods-search.png"_s);

        // "包含子分类" changes nothing while the result is shown.
        const QString sql = w->fCdsDbgrd1Sql;
        clickBox(w->chkZiFenLei);
        QCOMPARE(w->fCdsDbgrd1Sql, sql);
        QVERIFY(w->inSearch());
        QCOMPARE(w->DbGrdEh1->rowCount(), 2);

        // A second search does not add a second node.
        w->pnl3->edt1()->setText(u"螺丝"_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        // Two top-level items: the root and the one result node, used again.
        QCOMPARE(w->tv1->topLevelItemCount(), 2);
        QCOMPARE(w->DbGrdEh1->rowCount(), 1);

        // Selecting a category leaves the search.
        w->tv1->setCurrentItem(node(w->tv1, a));
        QVERIFY(!w->inSearch());
        QVERIFY(!w->pnl3->isCloseFindVisible());
        // Leaving the search takes its node out of the tree, so just the root is left at the top.
        QCOMPARE(w->tv1->topLevelItemCount(), 1);
        QCOMPARE(w->DbGrdEh1->rowCount(), 3);

        // "关闭查找" goes back to the root.
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QVERIFY(w->inSearch());
        QTest::mouseClick(w->pnl3->btnCloseFind(), Qt::LeftButton);
        QVERIFY(!w->inSearch());
        QCOMPARE(w->tv1->currentItem(), w->tv1->rootItem());
        // The three goods of category A and the two of the master data. Closing the search goes to
        // the root and not to the category selected before it.
        QCOMPARE(w->DbGrdEh1->rowCount(), 5);
        QVERIFY(!w->pnl3->isCloseFindVisible());
    }

    // Price is a number column: the text is checked before the search runs, and the comparison is
    // made by value.
    void searchPrice()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        ScriptedAnswers answers;
        QVERIFY(w->pnl3->selectCaption(u"单价"_s));
        w->pnl3->edt1()->setText(u"abc"_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"请输入正确的“数字”"_s});
        // The refused text does not begin a search, so the list keeps the rows it had.
        QVERIFY(!w->inSearch());
        QCOMPARE(w->DbGrdEh1->rowCount(), 2);

        answers.clear();
        w->pnl3->cbb2()->setCurrentText(u">"_s);
        // The spaces are there on purpose. They are cut off before the check, and the edit itself
        // then shows the cleaned text.
        w->pnl3->edt1()->setText(u" 1 "_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QVERIFY(answers.texts().isEmpty());
        QCOMPARE(w->pnl3->edt1()->text(), u"1"_s);
        // 螺丝 costs 1.50 and is above 1; the other goods record of the master data is not.
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), QStringList{u"螺丝"_s});
    }

    // Search text is taken literally, although quote, percent, underscore and backslash have a
    // meaning in SQL or in a LIKE pattern. The names come in near pairs, so a character treated as
    // a wildcard would bring in one row too many.
    void searchAsTyped_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << u"包含"_s << u"O'Neil"_s << QStringList{u"O'Neil扳手"_s};
        // As a wildcard the percent sign would also let "50折扣" through.
        QTest::newRow("percent") << u"包含"_s << u"50%"_s << QStringList{u"50%折扣"_s};
        // As a wildcard the underscore would stand for one character, and "axb" would be found as
        // well.
        QTest::newRow("underscore") << u"包含"_s << u"a_b"_s << QStringList{u"a_b"_s};
        QTest::newRow("backslash") << u"包含"_s << u"c\\d"_s << QStringList{u"c\\d"_s};
        QTest::newRow("equal quote") << u"等于"_s << u"O'Neil扳手"_s << QStringList{u"O'Neil扳手"_s};
        // Of the eight goods, six from the test and two from the master data, only the one with a
        // real percent sign drops out. Taken as a wildcard the sign would match every name, and
        // nothing would be left.
        QTest::newRow("not contains percent")
            << u"不包含"_s << u"%"_s
            << QStringList{u"螺母"_s, u"螺丝"_s, u"c\\d"_s, u"axb"_s, u"a_b"_s, u"O'Neil扳手"_s, u"50折扣"_s};
    }
    void searchAsTyped()
    {
        QFETCH(QString, op);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Session s;
        QVERIFY(s.ok);
        int n = 0;
        // The ids are 16 fixed digits and one counted digit, which keeps them at 17 characters for
        // up to nine names.
        for (const QString &name : {u"O'Neil扳手"_s, u"50%折扣"_s, u"50折扣"_s, u"a_b"_s, u"axb"_s, u"c\\d"_s})
            s.set.execute(
                u"insert into spzl(id, spmc) values ('2019000000000000%1', %2)"_s.arg(++n).arg(QuotedStr(name)));
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        ScriptedAnswers answers;
        w->pnl3->cbb2()->setCurrentText(op);
        w->pnl3->edt1()->setText(typed);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.allText()));
        QVERIFY(w->inSearch());
        QStringList got = column(w->DbGrdEh1, u"SPMC");
        // Both sides are sorted here because this test is about which rows are found. Their order
        // in the grid depends on the database's collation for mixed Chinese and Latin names.
        got.sort();
        found.sort();
        QCOMPARE(got, found);
    }

    void sorting()
    {
        Session s;
        QVERIFY(s.ok);
        s.addGoods(5);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // The signal is emitted directly, so no header position has to be worked out. A first
        // click on a column that was not sorted starts with ascending.
        emit w->DbGrdEh1->titleClicked(u"DJ"_s);
        QCOMPARE(w->Lbzd->cols().SortField, u"DJ"_s);
        QCOMPARE(w->Lbzd->cols().SortValue.toLower(), u"asc"_s);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"),
                 firstColumn(s.set.query(u"select spmc from spzl order by dj asc rows 1 to 50"_s)));
        QVERIFY(w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"DJ")).caption.endsWith(u"↓"_s));
        // Just one column carries an arrow, so the one for the default order must have gone from
        // the name.
        QVERIFY(!w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"SPMC")).caption.contains(u"↑"_s));
        // Written in small letters on purpose: the field must be recognised as the current sort
        // column whatever its case. If it were not, this would count as a new column and start
        // ascending again.
        emit w->DbGrdEh1->titleClicked(u"dj"_s);
        QCOMPARE(w->Lbzd->cols().SortValue.toLower(), u"desc"_s);
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"),
                 firstColumn(s.set.query(u"select spmc from spzl order by dj desc rows 1 to 50"_s)));
        QVERIFY(w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"DJ")).caption.endsWith(u"↑"_s));

        // Two columns: unit, then price descending.
        w->Lbzd->cols().SortType = MuiltFieldSort;
        // SortFields and SortValues belong together by position: DW goes with asc and DJ with
        // desc. They must be kept at the same length.
        w->Lbzd->cols().SortFields = QStringList{u"DW"_s, u"DJ"_s};
        w->Lbzd->cols().SortValues = QStringList{u"asc"_s, u"desc"_s};
        // The sort was set in the column object and not by a click, so the page has to be loaded
        // again by hand.
        w->refresh();
        // Both spellings of the list are accepted, with and without a space after the comma. The
        // order of the rows is checked separately below.
        QVERIFY(w->pageSql().contains(u" order by DW asc,DJ desc rows 1 to 50"_s) ||
                w->pageSql().contains(u" order by DW asc, DJ desc rows 1 to 50"_s));
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"),
                 firstColumn(s.set.query(u"select spmc from spzl order by dw asc, dj desc rows 1 to 50"_s)));
        // A title click flips a listed column and ignores the others.
        emit w->DbGrdEh1->titleClicked(u"DW"_s);
        QCOMPARE(w->Lbzd->cols().SortValues.first().toLower(), u"desc"_s);
        emit w->DbGrdEh1->titleClicked(u"BZ"_s);
        QCOMPARE(w->Lbzd->cols().SortFields, (QStringList{u"DW"_s, u"DJ"_s}));
    }

    // Each button opens the same record form in another mode: 1 views, 2 adds, 3 adds a copy and 4
    // changes. The first column is the button's object name, by which the test finds it.
    void recordForms_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("添加") << u"btnTianJia"_s << 2;
        QTest::newRow("复制添加") << u"btnFuZhiTianJia"_s << 3;
        QTest::newRow("查看") << u"btnChaKan"_s << 1;
        QTest::newRow("修改") << u"btnXiuGai"_s << 4;
    }
    void recordForms()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addGoods(1, a, u"甲"_s);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // The selected category is passed on to the form, so one is chosen here for which both the
        // code and the path can be checked.
        w->tv1->setCurrentItem(node(w->tv1, a));
        const QString id = w->currentValue(u"id").toString();
        QVERIFY(!id.isEmpty());
        ScriptedAnswers answers;
        ModalDriver modals;
        bool seen = false;
        // The handler is set up before the click, because the click does not return until the
        // modal form has closed again.
        modals.whenModal<TFrmJiBenZiLiaoXinXiBase>(
            [&](TFrmJiBenZiLiaoXinXiBase *f) {
                QCOMPARE(f->DanJuXianShiFangShi, mode);
                // The form knows which list opened it. Notifications carry such a handle, and it
                // decides which list moves its cursor to a saved row.
                QCOMPARE(f->CmdFormHwnd, w->handle());
                // Adding starts without a record, so the id is empty. The other three modes get
                // the id of the list's current row, the copying mode included.
                QCOMPARE(f->IDValue, mode == 2 ? QString() : id);
                QCOMPARE(f->CurentLbbh, a);
                QCOMPARE(f->CurentLbPath, u"(所有)\\A"_s);
                QVERIFY(f->fIsShowModal);
                f->grab().save(ScreenshotPath(u"form-from-list-%1.png"_s.arg(mode)));
                f->closeWindow();
            },
            {.seen = &seen});
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        // The checks above run inside the handler. Without this line the test would pass even if
        // no form had appeared.
        QVERIFY(seen);
    }

    // A double click views; Enter does nothing outside choose mode.
    void doubleClickViews()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        ScriptedAnswers answers;
        ModalDriver modals;
        // Enter is tried first, with no handler waiting for a form. In choose mode the same key
        // would choose the record.
        QTest::keyClick(w->DbGrdEh1->view(), Qt::Key_Return);
        QVERIFY(answers.texts().isEmpty());
        bool seen = false;
        modals.whenModal<TFrmJiBenZiLiaoXinXiBase>(
            [&](TFrmJiBenZiLiaoXinXiBase *f) {
                QCOMPARE(f->DanJuXianShiFangShi, 1);
                QCOMPARE(f->IDValue, w->currentValue(u"ID").toString());
                f->closeWindow();
            },
            {.seen = &seen});
        QTableView *view = w->DbGrdEh1->view();
        // Takes the first row and whichever column lies 150 pixels into the header, so the click
        // falls on a visible cell whatever the column order is.
        const QRect cell = view->visualRect(view->model()->index(0, view->horizontalHeader()->logicalIndexAt(150)));
        // A double click is a press and release followed by the double-click press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(seen);
    }

    // qx is the permission position taken away, 0 for none. With empty set the goods table is
    // cleared before the list opens. Each case expects exactly one message.
    void refusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("qx");
        QTest::addColumn<bool>("empty"); // with no rows
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << u"btnTianJia"_s << 21 << false << u"当前用户没有“商品资料添加”权限！"_s;
        QTest::newRow("copy") << u"btnFuZhiTianJia"_s << 21 << false << u"当前用户没有“商品资料添加”权限！"_s;
        QTest::newRow("change") << u"btnXiuGai"_s << 22 << false << u"当前用户没有“商品资料修改”权限！"_s;
        QTest::newRow("delete") << u"btnShanChu"_s << 23 << false << u"当前用户没有“商品资料删除”权限！"_s;
        QTest::newRow("export") << u"SpeedButton1"_s << 24 << false << u"当前用户没有“商品资料导出”权限！"_s;
        // Importing makes new records, so it goes by the permission for adding, 21, and shows the
        // same message.
        QTest::newRow("import") << u"btn9"_s << 21 << false << u"当前用户没有“商品资料添加”权限！"_s;
        QTest::newRow("copy none") << u"btnFuZhiTianJia"_s << 0 << true << u"当前没有记录供复制！"_s;
        QTest::newRow("view none") << u"btnChaKan"_s << 0 << true << u"当前没有记录供操作！"_s;
        // Here the permission is missing and there is no row either. The message about the missing
        // record shows that this check comes before the one for the permission.
        QTest::newRow("change none") << u"btnXiuGai"_s << 22 << true << u"当前没有记录供操作！"_s;
        QTest::newRow("delete none") << u"btnShanChu"_s << 23 << true << u"当前没有记录供操作！"_s;
        QTest::newRow("export none") << u"SpeedButton1"_s << 0 << true << u"当前没有可供操作的记录！"_s;
        QTest::newRow("choose none") << u"btn10"_s << 0 << true << u"没有可供选择的记录！"_s;
    }
    void refusals()
    {
        QFETCH(QString, button);
        QFETCH(int, qx);
        QFETCH(bool, empty);
        QFETCH(QString, message);
        Session s;
        QVERIFY(s.ok);
        if (empty)
            s.set.execute(u"delete from spzl"_s);
        // The choose button is shown in choose mode alone, so its case needs the list opened as a
        // picker.
        auto w = openList<TFrmSangPinZiLiaoGuanLi>(button == u"btn10"_s);
        QVERIFY(w);
        // Taken away after the list has opened, which shows that permissions are looked up when
        // the command runs and not once at opening.
        if (qx)
            withoutPermission(qx);
        ScriptedAnswers answers;
        ModalDriver modals;
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{message});
        QVERIFY(!w->HadSelect);
        // None of the refused commands may touch the table: the two goods of the master data are
        // still there, or none where the table was emptied.
        QCOMPARE(s.set.scalar(u"select count(*) from spzl"_s).toInt(), empty ? 0 : 2);
    }

    // Three attempts to delete: refused because the record is in use, stopped by the operator, and
    // carried out. The grid itself changes through the notification and not through the command.
    void deleteRecords()
    {
        Session s;
        QVERIFY(s.ok);
        s.set.addNote(u"20170509000000001"_s, u"No-0001"_s);
        auto w = openList<TFrmWangLaiDanWeiGuanLi>();
        QVERIFY(w);
        ScriptedAnswers answers;

        // Used by a note: refused.
        QVERIFY(selectRow(w->DbGrdEh1, u"DWMC", u"客户甲"_s));
        QTest::mouseClick(w->btnShanChu, Qt::LeftButton);
        // Two messages in this order: the question comes before the check for use. With no answer
        // scripted the question counts as agreed to.
        QCOMPARE(answers.texts(), (QStringList{u"此操作将彻底删除本记录！"_s,
                                               u"此条记录已在使用中，如需删除，请先删除所有和本记录相关的单据！"_s}));
        QCOMPARE(s.set.scalar(u"select count(*) from wldwzl where dwmc = '客户甲'"_s).toInt(), 1);

        // "No" keeps it.
        answers.clear();
        // Scripts a "No" for the next question.
        answers.answer({false});
        QVERIFY(selectRow(w->DbGrdEh1, u"DWMC", u"客户乙"_s));
        QTest::mouseClick(w->btnShanChu, Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"此操作将彻底删除本记录！"_s});
        QCOMPARE(s.set.scalar(u"select count(*) from wldwzl"_s).toInt(), 2);

        answers.clear();
        // No row is selected again: the refusal has left 客户乙 current. Clearing the answers has
        // brought back the default, which is to agree.
        QTest::mouseClick(w->btnShanChu, Qt::LeftButton);
        QCOMPARE(answers.texts(), (QStringList{u"此操作将彻底删除本记录！"_s, u"删除成功！"_s}));
        QCOMPARE(s.set.scalar(u"select count(*) from wldwzl"_s).toInt(), 1);
        QCOMPARE(w->DbGrdEh1->rowCount(), 2); // until the notification arrives
        s.deliverAll();
        QCOMPARE(column(w->DbGrdEh1, u"DWMC"), QStringList{u"客户甲"_s});
        // The counter of the page goes down together with the row.
        QCOMPARE(w->pagingBar->rowsOnPage(), 1);
    }

    void operatorEmployee()
    {
        Session s;
        QVERIFY(s.ok);
        const QString e = u"20170101000000001"_s;
        s.addCategory(u"ygfl"_s, e, u"仓库"_s, {}, 1);
        // kdl = 1 marks an employee as an operator. The same statement puts 张三 into the category,
        // so the second half of the test can try to delete it through there.
        s.set.execute(u"update ygzl set kdl = 1, lbbh = '20170101000000001' where ygxm = '张三'"_s);
        auto w = openList<TFrmYuanGonZiLiaoGuanLi>();
        QVERIFY(w);
        ScriptedAnswers answers;
        QVERIFY(selectRow(w->DbGrdEh1, u"YGXM", u"张三"_s));
        QTest::mouseClick(w->btnShanChu, Qt::LeftButton);
        QCOMPARE(answers.texts(),
                 (QStringList{u"此操作将彻底删除本记录！"_s,
                              u"此员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"_s}));
        QCOMPARE(s.set.scalar(u"select count(*) from ygzl where ygxm = '张三'"_s).toInt(), 1);

        // Also when its category is deleted.
        answers.clear();
        // Deleting the category would delete its employees too, so an operator among them must
        // stop the whole step.
        w->tv1->setCurrentItem(node(w->tv1, e));
        QAction *del = nullptr;
        for (QAction *a : w->pm1->actions())
            if (a->text() == u"删除选中分类"_s)
                del = a;
        QVERIFY(del);
        // The menu sets which of its entries are enabled when it is about to show. It is not
        // really opened here, so the signal is sent by hand.
        emit w->pm1->aboutToShow();
        // A disabled action ignores trigger(). This check keeps that from being mistaken for a
        // refusal.
        QVERIFY(del->isEnabled());
        del->trigger();
        QVERIFY(answers.texts().contains(
            u"有员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"_s));
        // Neither the category nor the employee is gone: the refusal leaves no half-finished
        // deletion.
        QCOMPARE(s.set.scalar(u"select count(*) from ygfl"_s).toInt(), 1);
        QCOMPARE(s.set.scalar(u"select count(*) from ygzl where ygxm = '张三'"_s).toInt(), 1);
    }

    void categoryMenuPermissions()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // 19 is adding a category and 23 is deleting goods. Deleting a category goes by the
        // permission for deleting records, because the records in it go too. Changing a category,
        // 20, is kept, so renaming is the one entry left.
        withoutPermission(19);
        withoutPermission(23);
        emit w->pm1->aboutToShow();
        QStringList enabled;
        for (QAction *a : w->pm1->actions())
            if (a->isEnabled())
                enabled << a->text();
        QCOMPARE(enabled, QStringList{u"修改分类名称"_s});
    }

    // Two lists of the same kind stay consistent with changes made elsewhere, without reloading.
    void notifications()
    {
        Session s;
        QVERIFY(s.ok);
        auto w1 = openList<TFrmSangPinZiLiaoGuanLi>();
        auto w2 = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w1 && w2);
        QVERIFY(selectRow(w1->DbGrdEh1, u"SPMC", u"螺丝"_s));
        QVERIFY(selectRow(w2->DbGrdEh1, u"SPMC", u"螺丝"_s));
        // Row 1, as the names stand in descending order: 螺母, then 螺丝. Both lists start from the
        // same row.
        const int before = w1->DbGrdEh1->currentRow();

        // Added by another window (its own handle): at the end, the cursor stays.
        const quintptr other = 0x9999;
        const QString id = u"20190101000000001"_s;
        QString err;
        QVERIFY2(s.dm->dmExcSql({u"insert into spzl(id, spmc, dj) values ('20190101000000001', '垫片', 0.1)"_s},
                                QStringList{goodsRowSql(id)}, err, TCommandInfo::recordAdded(u"SPZL"_s, other),
                                Qx::SangPinTianJia),
                 qPrintable(err));
        s.deliverAll();
        for (auto *w : {w1.get(), w2.get()}) {
            // The new row stands last although the list is sorted by name. A notification adds to
            // the page and does not sort it again; the next load would. The table name was sent in
            // capitals, so it is compared without regard to case.
            QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s, u"垫片"_s}));
            QCOMPARE(w->DbGrdEh1->currentRow(), before);
            QCOMPARE(w->pagingBar->rowsOnPage(), 3);
            QCOMPARE(w->pagingBar->statusText(), u"共3条. 50条/页.共1页第1页.当前页：3条"_s); // counted in
        }

        // Changed from w1: w1 moves to the row, w2 stays where it was.
        QVERIFY2(s.dm->dmExcSql({u"update spzl set spmc = '垫圈', dj = 0.25 where id = '20190101000000001'"_s},
                                QStringList{goodsRowSql(id)}, err, TCommandInfo::recordChanged(u"spzl"_s, w1->handle()),
                                Qx::SangPinXiuGai),
                 qPrintable(err));
        s.deliverAll();
        for (auto *w : {w1.get(), w2.get()})
            QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s, u"垫圈"_s}));
        // The change carried the handle of w1, so w1 goes to the changed row, the third. w2 also
        // shows the new values but keeps its own row.
        QCOMPARE(w1->DbGrdEh1->currentRow(), 2);
        QCOMPARE(w2->DbGrdEh1->currentRow(), before);
        QCOMPARE(w2->DbGrdEh1->displayText(2, w2->DbGrdEh1->columnIndex(u"DJ")), u"0.25"_s);

        // Deleted from w2: gone from both; w1 keeps its current record.
        QVERIFY(selectRow(w2->DbGrdEh1, u"SPMC", u"垫圈"_s));
        ScriptedAnswers answers;
        // The question is answered with yes by default, and w2 still shows the row until the
        // delivery below.
        QTest::mouseClick(w2->btnShanChu, Qt::LeftButton);
        QCOMPARE(answers.texts().last(), u"删除成功！"_s);
        // Puts w1 on a row other than the deleted one, so that the check after delivery can tell
        // whether its current record was kept.
        QVERIFY(selectRow(w1->DbGrdEh1, u"SPMC", u"螺丝"_s));
        s.deliverAll();
        for (auto *w : {w1.get(), w2.get()}) {
            QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s}));
            QCOMPARE(w->pagingBar->statusText(), u"共2条. 50条/页.共1页第1页.当前页：2条"_s);
        }
        QCOMPARE(w1->currentValue(u"spmc").toString(), u"螺丝"_s);

        // Another table's notifications change nothing here.
        QVERIFY(s.dm->dmExcSql({u"insert into wldwzl(id, dwmc) values ('20190101000000002', '客户丙')"_s},
                               QStringList{u"select * from wldwzl where id = '20190101000000002'"_s}, err,
                               TCommandInfo::recordAdded(u"wldwzl"_s, other), Qx::KeHuTianJia));
        s.deliverAll();
        QCOMPARE(w1->DbGrdEh1->rowCount(), 2);

        // A category added in w1 appears in w2's tree.
        answers.inputTexts({u"紧固件"_s});
        // The new category goes under the selected node, here the root. Its name comes from the
        // text queued just before.
        w1->tv1->setCurrentItem(w1->tv1->rootItem());
        QVERIFY(w1->tv1->addChildCategory(w1->FlTjQx));
        s.deliverAll();
        // w2 did nothing itself; its tree changed through the notification.
        QCOMPARE(w2->tv1->rootItem()->childCount(), 1);
        QCOMPARE(w2->tv1->rootItem()->child(0)->text(0), u"紧固件"_s);
    }

    // Two lists, a form of the first open: its saves move the first list's cursor to the row, not the second's.
    void notificationsWithFormOpen()
    {
        Session s;
        QVERIFY(s.ok);
        auto w1 = openList<TFrmSangPinZiLiaoGuanLi>();
        auto w2 = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w1 && w2);
        for (auto *w : {w1.get(), w2.get()})
            QVERIFY(selectRow(w->DbGrdEh1, u"SPMC", u"螺丝"_s));
        const int before = w2->DbGrdEh1->currentRow();
        ScriptedAnswers answers;
        ModalDriver modals;
        bool seen = false;
        // Registered before the click on the add button, since the click waits until the form is
        // closed.
        modals.whenModal<TFrmSangPinZiLiaoXinXi>(
            [&](TFrmSangPinZiLiaoXinXi *f) {
                // With this box ticked the form stays open after saving, which makes it possible
                // to look at the lists behind it while it is still modal.
                f->chkAfterSaveAdd->setChecked(true);
                f->edtSpmc->setText(u"垫片"_s);
                QTest::mouseClick(f->btn1, Qt::LeftButton);
                // Delivered from inside the handler, so the lists get the row while the form is
                // open and not after it has closed.
                s.deliverAll();
                // The form stays open for the next record; both lists have the row.
                QVERIFY(f->isVisible());
                for (auto *w : {w1.get(), w2.get()})
                    QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺母"_s, u"螺丝"_s, u"垫片"_s}));
                // The form was opened from w1 and saves under that list's handle, so w1 goes to
                // the new row at the end and w2 stays.
                QCOMPARE(w1->DbGrdEh1->currentRow(), 2);
                QCOMPARE(w2->DbGrdEh1->currentRow(), before);
                f->closeWindow();
            },
            {.seen = &seen});
        QTest::mouseClick(w1->btnTianJia, Qt::LeftButton);
        QVERIFY(seen);

        // Changed through a form of the second list: the second goes to the row, the first stays on its own.
        QVERIFY(selectRow(w2->DbGrdEh1, u"SPMC", u"螺母"_s));
        // Reset, because the first form has already set it. Otherwise the second check would prove
        // nothing.
        seen = false;
        modals.whenModal<TFrmSangPinZiLiaoXinXi>(
            [&](TFrmSangPinZiLiaoXinXi *f) {
                // The form is not closed by the handler this time. Saving a change ends it, and
                // the click that opened it then returns.
                f->edtSpmc->setText(u"螺帽"_s);
                QTest::mouseClick(f->btn1, Qt::LeftButton);
            },
            {.seen = &seen});
        QTest::mouseClick(w2->btnXiuGai, Qt::LeftButton);
        QVERIFY(seen);
        s.deliverAll();
        for (auto *w : {w1.get(), w2.get()})
            QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺帽"_s, u"螺丝"_s, u"垫片"_s}));
        // w1 is still on the row added in the first half. The changed record keeps its place as
        // row 0 in both lists.
        QCOMPARE(w1->DbGrdEh1->currentRow(), 2);
        QCOMPARE(w2->DbGrdEh1->currentRow(), 0);
        QCOMPARE(w1->pagingBar->rowsOnPage(), 3);
        QCOMPARE(w2->pagingBar->recordCount(), 3); // the added one counted, the changed one not again
    }

    // A record added elsewhere joins the page only where the list would have found it: under the selected
    // category (and its sub-categories when they are included), or anywhere when the root is selected; the
    // status line counts it.
    void addedWhereItBelongs_data()
    {
        // The categories are A with its child B, and C beside A. The last column tells whether the
        // new record should appear.
        QTest::addColumn<QString>("selected"); // the selected category, empty for the root
        QTest::addColumn<bool>("withSub");     // 包含子分类
        QTest::addColumn<QString>("lbbh");     // the new record's category, empty for none
        QTest::addColumn<bool>("shown");
        QTest::newRow("root, no category") << QString() << true << QString() << true;
        QTest::newRow("root, a category") << QString() << true << u"C"_s << true;
        QTest::newRow("category, the same") << u"A"_s << false << u"A"_s << true;
        // A record without a category lies under the root alone, so a list showing A must not take
        // it in, even with sub-categories included.
        QTest::newRow("category, cleared") << u"A"_s << true << QString() << false;
        QTest::newRow("category, another") << u"A"_s << true << u"C"_s << false;
        QTest::newRow("category, its sub-category included") << u"A"_s << true << u"B"_s << true;
        // B lies under A, but with the box unticked the list asks for A itself and leaves B out.
        QTest::newRow("category, its sub-category left out") << u"A"_s << false << u"B"_s << false;
    }
    void addedWhereItBelongs()
    {
        QFETCH(QString, selected);
        QFETCH(bool, withSub);
        QFETCH(QString, lbbh);
        QFETCH(bool, shown);
        Session s;
        QVERIFY(s.ok);
        s.addCategory(u"spfl"_s, u"A"_s, u"甲类"_s, {}, 1);
        s.addCategory(u"spfl"_s, u"B"_s, u"乙类"_s, u"A"_s, 2);
        s.addCategory(u"spfl"_s, u"C"_s, u"丙类"_s, {}, 1);
        s.addGoods(1, u"A"_s, u"甲"_s);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // Set before the category is selected, so the selection loads with the wanted condition.
        w->chkZiFenLei->setChecked(withSub);
        if (!selected.isEmpty())
            w->tv1->setCurrentItem(node(w->tv1, selected));
        // Three records when the root is selected, two from the master data and one added here;
        // just the one when A is selected.
        const int before = w->pagingBar->recordCount();
        // The page holds all the records found, so the row count and the record count have to rise
        // together below.
        QCOMPARE(w->DbGrdEh1->rowCount(), before);

        const QString id = u"20190101000000001"_s;
        QString err;
        QVERIFY2(s.dm->dmExcSql({u"insert into spzl(id, spmc, lbbh) values ("_s + QuotedStr(id) + u", '新品', "_s +
                                 (lbbh.isEmpty() ? u"null"_s : QuotedStr(lbbh)) + u")"_s},
                                QStringList{goodsRowSql(id)}, err, TCommandInfo::recordAdded(u"spzl"_s, 0x77),
                                Qx::SangPinTianJia),
                 qPrintable(err));
        s.deliverAll();
        QCOMPARE(column(w->DbGrdEh1, u"SPMC").contains(u"新品"_s), shown);
        const int total = before + (shown ? 1 : 0);
        QCOMPARE(w->pagingBar->recordCount(), total);
        QCOMPARE(w->DbGrdEh1->rowCount(), total);
        // What the list shows is what refreshing would show.
        QCOMPARE(s.set.scalar(w->fCdsDbGrd1CountSql).toInt(), total);
    }

    // As the operator met it: records added one after another through the form of a list showing a category,
    // the second with its category cleared; only the first joins that list.
    void addedFromTheFormWithTheCategoryCleared()
    {
        Session s;
        QVERIFY(s.ok);
        s.addCategory(u"spfl"_s, u"A"_s, u"甲类"_s, {}, 1);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        w->tv1->setCurrentItem(node(w->tv1, u"A"_s));
        // The goods of the master data are not in this new category, so the list starts empty and
        // what appears later comes from the form.
        QCOMPARE(w->DbGrdEh1->rowCount(), 0);
        ScriptedAnswers answers;
        ModalDriver modals;
        bool seen = false;
        modals.whenModal<TFrmSangPinZiLiaoXinXi>(
            [&](TFrmSangPinZiLiaoXinXi *f) {
                f->chkAfterSaveAdd->setChecked(true);
                // The form takes the category selected in the list, so the first record is saved
                // under A without typing it.
                QCOMPARE(f->edtLbbh->text(), u"A"_s);
                f->edtSpmc->setText(u"垫片"_s);
                QTest::mouseClick(f->btn1, Qt::LeftButton);
                // Delivered between the two saves, so the first record has joined the list before
                // the second is entered.
                s.deliverAll();
                f->edtSpmc->setText(u"垫圈"_s); // emptying after the save cleared the category as well
                QVERIFY(f->edtLbbh->text().isEmpty());
                QTest::mouseClick(f->btn1, Qt::LeftButton);
                s.deliverAll();
                f->closeWindow();
            },
            {.seen = &seen});
        QTest::mouseClick(w->btnTianJia, Qt::LeftButton);
        QVERIFY(seen);
        // Both saves succeeded. The second record is in the table and is missing from this list
        // because of its category, not because of an error.
        QCOMPARE(answers.texts(), (QStringList{u"保存成功！"_s, u"保存成功！"_s}));
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), QStringList{u"垫片"_s});
        QCOMPARE(w->pagingBar->statusText(), u"共1条. 50条/页.共1页第1页.当前页：1条"_s);
    }

    // Categories deleted in one list: the other list's tree follows and its page is reloaded.
    void categoryNotifications()
    {
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s, b = u"20170101000000002"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addCategory(u"spfl"_s, b, u"B"_s, a, 2);
        s.addGoods(2, b, u"乙"_s);
        auto w1 = openList<TFrmSangPinZiLiaoGuanLi>();
        auto w2 = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w1 && w2);
        // w2 stands on the category that w1 is about to rename and then delete.
        w2->tv1->setCurrentItem(node(w2->tv1, b));
        QCOMPARE(w2->DbGrdEh1->rowCount(), 2);
        ScriptedAnswers answers;

        // Renamed in w1.
        answers.inputTexts({u"BB"_s});
        w1->tv1->setCurrentItem(node(w1->tv1, b));
        // The tree asks for the new name, which is queued above, and checks the permission passed
        // to it.
        QVERIFY(w1->tv1->renameCategory(w1->FlXgQx));
        s.deliverAll();
        // w2 keeps the node under the same code and shows the new name.
        QCOMPARE(node(w2->tv1, b)->text(0), u"BB"_s);

        // B deleted in w1: w2 leaves it and shows the records of where its selection went.
        QVERIFY(w1->tv1->deleteCategory(w1->ZlScQx, w1->ZlTb));
        s.deliverAll();
        QVERIFY(!node(w2->tv1, b));
        QVERIFY(w2->tv1->currentItem());
        // If the code of the deleted category stayed in the statement, the list would go on asking
        // for records of a category that no longer exists.
        QVERIFY(!w2->fCdsDbGrd1CountSql.contains(b));
        // The expected number comes from the list's own statement, so this test does not fix which
        // node the selection moved to.
        const int left = s.set.scalar(w2->fCdsDbGrd1CountSql).toInt();
        QCOMPARE(w2->pagingBar->recordCount(), left);
        QCOMPARE(w2->DbGrdEh1->rowCount(), left);
        // Four goods before, two from the master data and two in B. Deleting B has removed its
        // two.
        QCOMPARE(s.set.scalar(u"select count(*) from spzl"_s).toInt(), 2); // the goods of B went with it

        // Everything deleted from the root of w1: both trees are only the root, both pages empty.
        w1->tv1->setCurrentItem(w1->tv1->rootItem());
        // Clears the earlier messages, so that the warning looked for below must come from
        // deleting at the root.
        answers.clear();
        QVERIFY(w1->tv1->deleteCategory(w1->ZlScQx, w1->ZlTb));
        QVERIFY(answers.texts().contains(u"此为根分类，此操作将删除所有资料，请谨慎操作！"_s));
        s.deliverAll();
        for (auto *w : {w1.get(), w2.get()}) {
            QCOMPARE(w->tv1->topLevelItemCount(), 1);
            QCOMPARE(w->tv1->rootItem()->childCount(), 0);
            QCOMPARE(w->DbGrdEh1->rowCount(), 0);
            // The root deletion also takes the goods without a category, so even the list showing
            // everything is empty.
            QCOMPARE(w->pagingBar->recordCount(), 0);
        }
    }

    // A category deleted elsewhere above the selected one: the selection moves out of it and the page follows.
    void categoryDeletedAboveSelection()
    {
        // Three levels, A, B and C, with w2 on the lowest. w1 deletes the middle one, so the
        // selected category goes although it was not the one chosen for deletion.
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s, b = u"20170101000000002"_s, c = u"20170101000000003"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addCategory(u"spfl"_s, b, u"B"_s, a, 2);
        s.addCategory(u"spfl"_s, c, u"C"_s, b, 3);
        s.addGoods(2, c, u"丙"_s);
        // Numbered from 3, so the record is "甲003" and cannot be mixed up with the two in C.
        s.addGoods(1, a, u"甲"_s, 3);
        auto w1 = openList<TFrmSangPinZiLiaoGuanLi>();
        auto w2 = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w1 && w2);
        w2->tv1->setCurrentItem(node(w2->tv1, c));
        QCOMPARE(column(w2->DbGrdEh1, u"SPMC"), (QStringList{u"丙002"_s, u"丙001"_s}));
        ScriptedAnswers answers;

        w1->tv1->setCurrentItem(node(w1->tv1, b));
        QVERIFY(w1->tv1->deleteCategory(w1->ZlScQx, w1->ZlTb));
        s.deliverAll();
        QVERIFY(!node(w2->tv1, c));
        // The selection moves up to the nearest category still there. B is gone as well, so that
        // is A.
        QCOMPARE(w2->tv1->currentItem(), node(w2->tv1, a));
        QVERIFY(!w2->fCdsDbGrd1CountSql.contains(c));
        // The page was loaded again for A. Its sub-categories are included, but none is left, so
        // just its own record is shown.
        QCOMPARE(column(w2->DbGrdEh1, u"SPMC"), QStringList{u"甲003"_s});
        QCOMPARE(w2->pagingBar->recordCount(), 1);
    }

    // Everything deleted elsewhere while a category or a search result was shown: the list then stands on the
    // root, and refreshing shows what has been added since under the root.
    void allDeletedElsewhereThenRefresh_data()
    {
        // Runs the same steps from two starting points, as the search node has to go as well as
        // the category nodes.
        QTest::addColumn<bool>("searching");
        QTest::newRow("a category shown") << false;
        QTest::newRow("a search result shown") << true;
    }
    void allDeletedElsewhereThenRefresh()
    {
        QFETCH(bool, searching);
        Session s;
        QVERIFY(s.ok);
        const QString a = u"20170101000000001"_s;
        s.addCategory(u"spfl"_s, a, u"A"_s, {}, 1);
        s.addGoods(2, a, u"甲"_s);
        auto w1 = openList<TFrmSangPinZiLiaoGuanLi>();
        auto w2 = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w1 && w2);
        w2->tv1->setCurrentItem(node(w2->tv1, a));
        if (searching) {
            // The search finds the same two goods that the category holds, so the row count below
            // is the same in both cases.
            w2->pnl3->edt1()->setText(u"甲"_s);
            QTest::mouseClick(w2->pnl3->btnFind(), Qt::LeftButton);
            QVERIFY(w2->tv1->hasSearchNode());
        }
        QCOMPARE(w2->DbGrdEh1->rowCount(), 2);
        ScriptedAnswers answers;
        w1->tv1->setCurrentItem(w1->tv1->rootItem());
        QVERIFY(w1->tv1->deleteCategory(w1->ZlScQx, w1->ZlTb));
        s.deliverAll();
        // Neither the deleted category nor the search result may stay selected, since refreshing
        // works from the current node.
        QCOMPARE(w2->tv1->currentItem(), w2->tv1->rootItem());
        QCOMPARE(w2->DbGrdEh1->rowCount(), 0);

        // Written straight to the database, with no notification. The list cannot know of it until
        // it is refreshed.
        s.addGoods(1, {}, u"乙"_s, 5);
        QTest::mouseClick(w2->btn27, Qt::LeftButton);
        // The record has no category, so it shows only if the refresh really asks for the root.
        QCOMPARE(column(w2->DbGrdEh1, u"SPMC"), QStringList{u"乙005"_s});
        QCOMPARE(w2->pagingBar->recordCount(), 1);
    }

    // While a search is shown, an added record has to meet the search condition to join the list,
    // just as it has to belong to the category at other times.
    void addedWhileSearching()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        w->pnl3->edt1()->setText(u"螺丝"_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QCOMPARE(w->DbGrdEh1->rowCount(), 1);
        QString err;
        QVERIFY(s.dm->dmExcSql({u"insert into spzl(id, spmc) values ('20190101000000001', '垫片')"_s},
                               QStringList{goodsRowSql(u"20190101000000001"_s)}, err,
                               TCommandInfo::recordAdded(u"spzl"_s, 0x77), Qx::SangPinTianJia));
        s.deliverAll();
        // 垫片 does not contain the text searched for. It is in the table, but the list stays as it
        // was.
        QCOMPARE(w->DbGrdEh1->rowCount(), 1);
        // One the search finds joins it.
        QVERIFY(s.dm->dmExcSql({u"insert into spzl(id, spmc) values ('20190101000000002', '十字螺丝')"_s},
                               QStringList{goodsRowSql(u"20190101000000002"_s)}, err,
                               TCommandInfo::recordAdded(u"spzl"_s, 0x77), Qx::SangPinTianJia));
        s.deliverAll();
        // The new record stands last, in order of arrival and not of name.
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), (QStringList{u"螺丝"_s, u"十字螺丝"_s}));
        QCOMPARE(w->pagingBar->recordCount(), 2);
    }

    void settingsChanged()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // The position of the price column is looked up again after the change, as the columns may
        // have been set up anew by then.
        const int dj = w->DbGrdEh1->columnIndex(u"DJ");
        QCOMPARE(w->DbGrdEh1->displayText(w->DbGrdEh1->locate(u"SPMC", u"螺丝"_s), dj), u"1.50"_s);
        // CurXtszInfo is global, so the old values are kept and put back at the end for the tests
        // that follow.
        const TXtszInfo saved = CurXtszInfo;
        // Three decimals instead of two: the same price then shows as 1.500 instead of 1.50, while
        // the stored value does not change.
        CurXtszInfo.DanJiaXiaoSu = 3;
        CurXtszInfoChanged();
        // The command is passed to the window directly, so no delivery is needed here.
        w->ExecuteCmd(TCommandInfo::settingsChanged());
        const int djNow = w->DbGrdEh1->columnIndex(u"DJ");
        QCOMPARE(w->DbGrdEh1->displayText(w->DbGrdEh1->locate(u"SPMC", u"螺丝"_s), djNow), u"1.500"_s);
        CurXtszInfo = saved;
        CurXtszInfoChanged();
    }

    void chooseRecord()
    {
        Session s;
        QVERIFY(s.ok);
        ModalDriver modals;
        modals.whenModal<TFrmYuanGonZiLiaoGuanLi>([](TFrmYuanGonZiLiaoGuanLi *list) {
            // The picker is modal before its records are loaded. Selecting a row earlier would
            // find nothing.
            QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }));
            QCOMPARE(list->sName, u"YgzlXzSname"_s);
            QVERIFY(!list->btn10->isHidden());
            QVERIFY(selectRow(list->DbGrdEh1, u"YGXM", u"张三"_s));
            list->grab().save(ScreenshotPath(u"list-employee-choose.png"_s));
            QTest::mouseClick(list->btn10, Qt::LeftButton);
        });
        QVariantMap out;
        // Waits until the picker has closed. The fields asked for come back in out under the names
        // as written here, so "ID" is read as "ID".
        QVERIFY(ChooseRecord<TFrmYuanGonZiLiaoGuanLi>(nullptr, {u"ygxm"_s, u"ID"_s}, out));
        QCOMPARE(out.value(u"ygxm"_s).toString(), u"张三"_s);
        QCOMPARE(out.value(u"ID"_s).toString(), u"20170501000000005"_s);

        // Enter in the grid chooses too.
        modals.whenModal<TFrmWangLaiDanWeiGuanLi>([](TFrmWangLaiDanWeiGuanLi *list) {
            QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }));
            QVERIFY(selectRow(list->DbGrdEh1, u"DWMC", u"客户乙"_s));
            // Stands for the Enter key in the grid: the signal with the current row does the same
            // as the choose button.
            emit list->DbGrdEh1->activated(list->DbGrdEh1->currentRow());
        });
        // Emptied, so that a value left from the choice before cannot satisfy the next check.
        out.clear();
        QVERIFY(ChooseRecord<TFrmWangLaiDanWeiGuanLi>(nullptr, {u"dwmc"_s}, out));
        QCOMPARE(out.value(u"dwmc"_s).toString(), u"客户乙"_s);

        // Closed without a choice.
        modals.whenModal<TFrmSangPinZiLiaoGuanLi>([](TFrmSangPinZiLiaoGuanLi *list) {
            QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }));
            list->closeWindow();
        });
        out.clear();
        QVERIFY(!ChooseRecord<TFrmSangPinZiLiaoGuanLi>(nullptr, {u"spmc"_s}, out));
        // Closing without choosing gives false and leaves no values behind, so a caller can go by
        // either.
        QVERIFY(out.isEmpty());
        // The picker keeps its layout apart from the tab's.
        QVERIFY(QFile::exists(CurZtInfo.Path + u"SpZlXzSname_db1.db"_s));
        // This test opened the goods list as a picker and not as a tab, so the tab's layout file
        // must not exist.
        QVERIFY(!QFile::exists(CurZtInfo.Path + u"SpzlGlSname_db1.db"_s));
    }

    void operatorAddFromEmployeeList()
    {
        Session s;
        QVERIFY(s.ok);
        // kdl = 0: an employee who is not yet an operator and can therefore be chosen.
        s.set.execute(u"insert into ygzl(id, ygxm, kdl) values ('20170501000000009', '李四', 0)"_s);
        TFrmCaoZuoYuanGuanLi::useEmployeeList();
        // chooseEmployee is static and would outlive this test. The guard clears it on each way
        // out, also when a check fails and returns early.
        auto reset = qScopeGuard([] { TFrmCaoZuoYuanGuanLi::chooseEmployee = {}; });
        TFrmCaoZuoYuanGuanLi ops;
        ops.ChuShiZhi();
        ops.show();
        // The operators are loaded after the window is shown, so the check is repeated for a
        // while. At first there is just the default one.
        QTRY_COMPARE(ops.grid->rowCount(), 1);
        ScriptedAnswers answers;
        ModalDriver modals;
        modals.whenModal<TFrmYuanGonZiLiaoGuanLi>([](TFrmYuanGonZiLiaoGuanLi *list) {
            QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }));
            QVERIFY(selectRow(list->DbGrdEh1, u"YGXM", u"李四"_s));
            QTest::mouseClick(list->btn10, Qt::LeftButton);
        });
        // Opens the employee list to choose from. The click returns after the handler has chosen
        // and the choice has been saved.
        QTest::mouseClick(ops.btnTianJia, Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"添加操作员成功！"_s});
        QCOMPARE(s.set.scalar(u"select kdl from ygzl where ygxm = '李四'"_s).toInt(), 1);
        s.deliverAll();
        // The new operator reaches this grid through the notification, so it is counted after
        // delivery.
        QCOMPARE(ops.grid->rowCount(), 2);

        // An operator chosen again is refused.
        answers.clear();
        modals.whenModal<TFrmYuanGonZiLiaoGuanLi>([](TFrmYuanGonZiLiaoGuanLi *list) {
            QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }));
            QVERIFY(selectRow(list->DbGrdEh1, u"YGXM", u"默认员工"_s));
            QTest::mouseClick(list->btn10, Qt::LeftButton);
        });
        // 默认员工 is an operator already. The choice itself works, and the refusal comes afterwards
        // from the operator window.
        QTest::mouseClick(ops.btnTianJia, Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"此员工已经是操作员！"_s});
    }

    void saveExcel()
    {
        Session s;
        QVERIFY(s.ok);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        // The folder that contains the account set's home, so the exported files stay with the
        // test data but outside the account set.
        const QString dir = QFileInfo(s.set.home()).absolutePath() + u"/"_s;
        TFileDialogRequest asked;
        QString answer = dir + u"goods.xls"_s;
        // Answers in place of the file dialog and keeps the request for checking. answer is
        // captured by reference, so changing the variable later changes what the next dialog
        // returns.
        SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
            asked = r;
            return answer;
        });
        ScriptedAnswers answers;
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QVERIFY(asked.Save);
        QCOMPARE(asked.Filter, u"Excel文件(*.xlsx)"_s);
        QVERIFY(answers.texts().isEmpty());
        // The name given ended in ".xls", and the file was written as ".xlsx": the extension is
        // put right to match the format.
        QVERIFY(QFile::exists(dir + u"goods.xlsx"_s));
        QVERIFY(!QFile::exists(dir + u"goods.xls"_s));
        // Kept as the mark of a complete file, to compare with after overwriting.
        const qint64 size = QFileInfo(dir + u"goods.xlsx"_s).size();
        QVERIFY(size > 0);

        // An existing file: asked; "No" leaves it alone.
        QFile::resize(dir + u"goods.xlsx"_s, 3);
        // Without an extension the name becomes "goods.xlsx". No file called "goods" exists, so
        // the question below shows that the check for an existing file uses the completed name.
        answer = dir + u"goods"_s;
        answers.answer({false});
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"目标文件已存在，确认覆盖目标文件吗？"_s});
        // Still the three bytes it was cut to, so answering "No" wrote nothing.
        QCOMPARE(QFileInfo(dir + u"goods.xlsx"_s).size(), 3);
        answers.clear();
        answers.answer({true});
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(answers.texts(), QStringList{u"目标文件已存在，确认覆盖目标文件吗？"_s});
        QCOMPARE(QFileInfo(dir + u"goods.xlsx"_s).size(), size);

        // Cancelled: nothing.
        answers.clear();
        // An empty name stands for a cancelled dialog.
        answer.clear();
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QVERIFY(answers.texts().isEmpty());
        SetFileDialogHook({});
    }

    void rememberedSettings()
    {
        Session s;
        QVERIFY(s.ok);
        // Declared outside the block, as the window it is read from is gone by the time the width
        // is compared.
        int leftWidth = 0;
        {
            auto w = openList<TFrmSangPinZiLiaoGuanLi>();
            QVERIFY(w);
            clickBox(w->chkZiFenLei);
            w->pagingBar->setRecordInAPage(20);
            QVERIFY(w->pnl3->selectCaption(u"单价"_s));
            w->splitter->setSizes({260, 700});
            // Lets the new sizes take effect before the width is read.
            QCoreApplication::processEvents();
            leftWidth = w->pnlLeft->width();
            QVERIFY(leftWidth > 220);
            // Closing writes the settings, so this has to happen before the file is read below.
            w->closeWindow();
        }
        const QString ini = CurZtInfo.IniFile;
        // The last argument is the value given when the key is missing. In these four checks it
        // differs from the expected value, so a setting that was not written would be noticed.
        QCOMPARE(SetIni::ChkZiFenLei.read(ini, u"SpzlGlSname"_s, 1), 0);
        QCOMPARE(SetIni::RecordInAPage.read(ini, u"SpzlGlSname"_s, 50), 20);
        QCOMPARE(SetIni::Cbb1Text.read(ini, u"SpzlGlSname"_s, {}), u"单价"_s);
        QCOMPARE(SetIni::PnlLeftWidth.read(ini, u"SpzlGlSname"_s, 0), leftWidth);
        {
            auto w = openList<TFrmSangPinZiLiaoGuanLi>();
            QVERIFY(w);
            QVERIFY(!w->chkZiFenLei->isChecked());
            QCOMPARE(w->pagingBar->recordInAPage(), 20);
            QCOMPARE(w->pnl3->currentCaption(), u"单价"_s);
            QCOMPARE(w->pnlLeft->width(), leftWidth);
            // Hidden left panel: its width is not written.
            QTest::mouseClick(w->btn21, Qt::LeftButton);
            QVERIFY(w->pnlLeft->isHidden());
            QCOMPARE(w->btn21->text(), u">"_s);
            QTest::mouseClick(w->btn21, Qt::LeftButton);
            QCOMPARE(w->btn21->text(), u"<"_s);
            QVERIFY(!w->pnlLeft->isHidden());
            // Hidden again before closing, after the two clicks above showed that the button works
            // both ways.
            QTest::mouseClick(w->btn21, Qt::LeftButton);
            w->closeWindow();
        }
        // Still the width from the first window. Writing the width of a hidden panel would have
        // lost it.
        QCOMPARE(SetIni::PnlLeftWidth.read(ini, u"SpzlGlSname"_s, 0), leftWidth);
        // A page size below 1 in the file reads as 50.
        SetIni::RecordInAPage.write(ini, u"SpzlGlSname"_s, 0);
        auto w = openList<TFrmSangPinZiLiaoGuanLi>();
        QVERIFY(w);
        QCOMPARE(w->pagingBar->recordInAPage(), 50);
    }

    // Older account sets get the list indexes at login; new ones have them from the schema.
    void indexUpgrade()
    {
        // Made without Session, which would log in at once. The first checks must see the indexes
        // as the schema alone creates them.
        TestAccountSet set;
        QVERIFY(set.isValid());
        QString error;
        const QString schema = SchemaText(u"data.sql"_s, &error);
        QVERIFY2(!schema.isEmpty(), qPrintable(error));
        QStringList names;
        for (const TSchemaIndex &index : SchemaUpgradeIndexes()) {
            // The statement used for the upgrade must stand word for word in the schema. That
            // keeps old and new account sets from ending up with different indexes of the same
            // name.
            QVERIFY2(schema.contains(index.sql + u";"_s), qPrintable(index.sql));
            QVERIFY(index.sql.contains(index.name));
            // Asks the Firebird system table, which has one row for each index of the database.
            QCOMPARE(set.scalar(u"select count(*) from rdb$indices where rdb$index_name = "_s + QuotedStr(index.name))
                         .toInt(),
                     1);
            names << index.name;
        }
        // Names one index that must be in the list, so an empty list could not pass. It is the one
        // for the goods list's default order, name descending.
        QVERIFY(names.contains(u"IDX_SPZL_SPMC_DESC"_s));
        // Drop them as an older set would lack them; the login puts them back.
        for (const QString &n : names)
            set.execute(u"drop index "_s + n);
        // Created after the indexes were dropped, so the login meets a set that lacks them.
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        for (const QString &n : names)
            QCOMPARE(set.scalar(u"select count(*) from rdb$indices where rdb$index_name = "_s + QuotedStr(n)).toInt(),
                     1);
        // Nothing left to do: a second run creates nothing.
        QVERIFY(EnsureSchemaIndexes(dm.SqlCon1()).isEmpty());
    }
};

// QTEST_MAIN supplies the main function with the application object the windows need. The include
// after it is required because a Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMasterList)
#include "tst_masterlist.moc"
