// The delivery statements (送货对账) on a real account set, opened from the main menu: both windows as their
// descriptions say, the statement each sends, the first load before any sort is known, title clicks (each one
// fetches the rows again), the multi-column sort and its button, the column dialog, the total rows, "查看单据" as
// a dialog and as a tab, the workbook of one customer with a goods filter, an empty range and the refusals.

#include "testfixtures.h"
#include "testmainwindow.h"
#include "tonjitestsupport.h"

#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "frame/filedialogs.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "stats/tfrmsonhuotonji.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tfrmpaixusezhi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TonJiTest;

namespace {

// A click on the title of a column, where the operator clicks it.
void clickTitle(DataGrid *grid, const QString &field)
{
    // The header works with two numberings: logicalIndex() turns a position on screen into the
    // model's column, which the scrolling and the section geometry below need.
    QHeaderView *header = grid->view()->horizontalHeader();
    const int logical = header->logicalIndex(grid->columnIndex(field));
    // Scrolling comes before the position is read, because sectionViewportPosition() depends on
    // the scroll offset and a click outside the viewport would miss the title.
    grid->view()->scrollTo(grid->view()->model()->index(0, logical));
    // The middle of the section keeps the click off the edges, where a header takes the mouse for
    // resizing.
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// The values of one column from top to bottom. Comparing the list checks at once which rows were
// fetched and in what order.
QStringList column(DataGrid *grid, const char16_t *field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, QStringView(field)).toString();
    return out;
}

// The title as the grid holds it now, including the sort mark at its end: ↑ stands for descending
// and ↓ for ascending in the tests below.
QString caption(DataGrid *grid, const char16_t *field)
{
    return grid->column(grid->columnIndex(QStringView(field))).caption;
}

} // namespace

// Each test gets its own account set, login and main window from init(), so notes added or
// settings written in one test do not reach the next. Tests open a window with open(), load it
// with btn5 and then compare the grid, the window's column set Zbzd() and the messages collected
// in m_boxes.
class TstDuiZhang : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statementsAsDescribed_data();
    void statementsAsDescribed();
    void firstLoadWithoutASort();
    void titleClicksFetchAgain();
    void multiColumnSort();
    void columnDialog();
    void totalRows();
    void viewNoteAsDialog();
    void viewNoteAsTab();
    void workbookOfOneCustomer();
    void emptyRangeAndRefusals();

private:
    // Returns null when the menu item added no tab or the new tab is not a statement window, so
    // callers check the result before using it.
    TFrmDanJuTonJiBase *open(const QString &menuItem);
    void addNote(const QString &lsh, const QString &wldw, const QDate &ywrq, const QString &djje,
                 const QStringList &goods, int yjje = 0);

    // The account set comes first because the login and the windows work on it; cleanup() releases
    // it last.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    std::unique_ptr<TestMainWindow> m_main;
    // Collects the texts of the message boxes. They add up until clear(), so comparing with an
    // empty list means no box has appeared since then.
    std::unique_ptr<ScriptedAnswers> m_boxes;
};

void TstDuiZhang::init()
{
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    m_set->execute({
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A', '华东', null, 1)"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('1', '东风五金', 'A')"_s,
        u"insert into wldwzl(id, dwmc) values ('2', '客户乙')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj) values ('3', '螺丝', 'M6', '个', 1.5)"_s,
    });
    // The notes go in out of key order, so a list sorted by key cannot come from the order of
    // insertion. In March 2024 there are K1 with 10.5, K2 with 20 and K3 with 30; only K3 has a
    // yjje.
    addNote(u"K3"_s, u"东风五金"_s, QDate(2024, 3, 9), u"30"_s, {u"螺丝"_s, u"螺母"_s}, 30);
    addNote(u"K1"_s, u"东风五金"_s, QDate(2024, 3, 1), u"10.5"_s, {u"螺丝"_s});
    addNote(u"K2"_s, u"客户乙"_s, QDate(2024, 3, 20), u"20"_s, {u"螺母"_s, u"螺丝"_s, u"螺丝"_s});
    // K0 lies in February, outside the range that open() sets. If its 99 showed up in a list or a
    // total, the date condition would have failed.
    addNote(u"K0"_s, u"东风五金"_s, QDate(2024, 2, 20), u"99"_s, {u"螺丝"_s});
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    m_boxes = std::make_unique<ScriptedAnswers>();
    m_main = std::make_unique<TestMainWindow>();
    m_main->window().resize(1366, 768);
}

void TstDuiZhang::cleanup()
{
    // A test that stopped early can leave a modal window open, so those are closed before the main
    // window is destroyed.
    ModalDriver::closeModals();
    // The hook set by workbookOfOneCustomer() refers to a local directory of that test and must
    // not stay installed after it.
    SetFileDialogHook({});
    // The windows go first, then the message collector, the data module and finally the account
    // set under them.
    m_main.reset();
    m_boxes.reset();
    m_dm.reset();
    m_set.reset();
}

// A note whose lines name `goods`, line n with quantity n and price 1.5.
void TstDuiZhang::addNote(const QString &lsh, const QString &wldw, const QDate &ywrq, const QString &djje,
                          const QStringList &goods, int yjje)
{
    // djje is put into the statement unquoted, so it must be a valid SQL number. The note's amount
    // is independent of its lines: K2 has 20 here, while its three lines add up to 1.5 + 3 + 4.5 =
    // 9.
    QStringList sqls{u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf, yx, ysh) values ("_s +
                     QuotedStr(lsh) + u", "_s + QuotedStr(u"No-"_s + lsh) + u", "_s + QuotedStr(wldw) +
                     u", '默认员工', '"_s + ywrq.toString(u"yyyy-MM-dd"_s) + u"', "_s + djje + u", 0.5, "_s +
                     QString::number(yjje) + u", 1, 1, 0)"_s};
    for (int i = 0; i < goods.size(); ++i)
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(lsh) + u", "_s +
                    QString::number(i + 1) + u", "_s + QuotedStr(goods.at(i)) + u", 'M6', '个', 1.5, "_s +
                    QString::number(i + 1) + u", "_s + QString::number(1.5 * (i + 1)) + u")"_s;
    m_set->execute(sqls);
}

TFrmDanJuTonJiBase *TstDuiZhang::open(const QString &menuItem)
{
    // The tab count tells whether the menu item opened anything; without it, a refused opening
    // would hand back whichever tab was current before.
    const int before = m_main->window().RPgc1->count();
    m_main->window().findChild<QAction *>(menuItem)->trigger();
    if (m_main->window().RPgc1->count() == before)
        return nullptr;
    auto *w = qobject_cast<TFrmDanJuTonJiBase *>(m_main->window().RPgc1->currentWidget());
    if (!w)
        return nullptr;
    testharness::waitShown(w);
    // Sets March 2024 as the range, which holds K1, K2 and K3. Tests that need another range
    // change the dates afterwards.
    w->dtpQ->setDate(QDate(2024, 3, 1));
    w->dtpZ->setDate(QDate(2024, 3, 31));
    return w;
}

void TstDuiZhang::statementsAsDescribed_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sName");
    QTest::addColumn<QString>("stName");
    QTest::addColumn<QString>("muBan");
    // One digit for each panel in that order, 1 for shown: 1110 is a window without the goods
    // panel, 0111 one without the state panel.
    QTest::addColumn<QString>("shown"); // state, customer, handler, goods
    // The part after the column list. It is compared character by character, so double spaces,
    // dates without leading zeros and the case of DESC count too.
    QTest::addColumn<QString>("sql");
    QTest::newRow("送货单据对账")
        << u"mnSonHuoDanJuTonJi"_s << u"送货单据对账"_s << u"ShdjTjSname"_s << u"shdzbst"_s << u"ShdjTjMb"_s
        << u"1110"_s
        << u" from shdzbst  where yx = 1 and ywrq >= '2024-3-1' and ywrq <='2024-3-31' order by "
           u"LSH DESC"_s;
    QTest::newRow("送货明细对账")
        << u"mnSonHuoMinXiTonJi"_s << u"送货明细对账"_s << u"ShMxTjSname"_s << u"shdMxSt"_s << u"ShMxTjMb"_s
        << u"0111"_s
        << u" from shdMxSt  where ywrq >= '2024-3-1' and ywrq <='2024-3-31' and yx = 1 order by "
           u"LSH desc"_s;
}

void TstDuiZhang::statementsAsDescribed()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, caption);
    QFETCH(QString, sName);
    QFETCH(QString, stName);
    QFETCH(QString, muBan);
    QFETCH(QString, shown);
    QFETCH(QString, sql);
    TFrmDanJuTonJiBase *w = open(menuItem);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->pnlTitle->text(), caption);
    QCOMPARE(w->pnlTitle->objectName(), u"pnl5"_s);
    QCOMPARE(w->sName, sName);
    QCOMPARE(w->StName, stName);
    QCOMPARE(w->DanJuMuBanName, muBan);
    QCOMPARE(w->DanJuXinXiSname, u"ShdXxSname"_s);
    QCOMPARE(int(w->TonJiQx), int(Qx::SenChenDuiZangDan));
    QCOMPARE(w->Cbb3->objectName(), u"cbb3"_s);
    QCOMPARE(w->btn22->text(), u"单列排序"_s);
    QCOMPARE(w->btn22->toolTip(), u"排序方式设置"_s);
    QString panels;
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false for a
    // panel whose parent is not on screen.
    for (QWidget *p : {w->pnl2, static_cast<QWidget *>(w->pnlWangLaiDanWei), static_cast<QWidget *>(w->pnlJinSouRen),
                       static_cast<QWidget *>(w->pnlSangPinZiLiao)})
        panels += p->isHidden() ? u'0' : u'1';
    QCOMPARE(panels, shown);
    // The conditions are built before the statement is read, since the text compared below must
    // carry the dates from open().
    QVERIFY(w->SetSqlTiaoJian());
    // The column list is taken from the window's own set, so the test data spell out only what
    // follows it.
    const QString select = w->Zbzd().GetSql();
    QCOMPARE(w->fillSql(), select + sql);
    // Every column of the set is fetched, the hidden ones too: the note's key is always there.
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList());
    QVERIFY(w->ClientDataSetZb().fieldIndex(u"lsh") >= 0);
    QCOMPARE(w->ClientDataSetZb().fieldCount(), w->Zbzd().ColCount());
    // The statements always write state, customer and handler into the condition record; no readable text.
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"ZangKuanZuangTai").toString(), u"不限"_s);
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"WangLaiDanWeiMin").toString(), u"不限"_s);
    QCOMPARE(w->CdsTonJiTiaoJian.fieldIndex(u"ZonTiaoJian"), -1);
}

// The detail statement's set names no sort and there is no layout file yet: the first load sorts by the first
// column descending, as the file written at the first close will say.
void TstDuiZhang::firstLoadWithoutASort()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoMinXiTonJi"_s);
    QVERIFY(w);
    QVERIFY(w->Zbzd().SortField.isEmpty());
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList());
    // One row for each line of a note: K3 has two, K2 three and K1 one. K0 is out of the range.
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K3"_s, u"K3"_s, u"K2"_s, u"K2"_s, u"K2"_s, u"K1"_s}));
    QVERIFY(caption(w->DbGrdEh1, u"LSH").endsWith(u"↑"_s));
    QCOMPARE(w->Zbzd().SortField, u"LSH"_s);
    w->closeWindow();
    const QString file = CurZtInfo.Path + u"ShMxTjSname_db1.db"_s;
    // Closing may finish after closeWindow() returns, so the test waits for the file instead of
    // checking once.
    QTRY_VERIFY(QFile::exists(file));
    TCols_vo saved;
    // The set gets its columns first and the file is read over them. This set starts without a
    // sort field, so the LSH found below comes from the file.
    ShdMxZbzdSetPro(saved);
    saved.SetFromFile(file);
    QCOMPARE(saved.SortField, u"LSH"_s);
    QCOMPARE(saved.SortValue, u"desc"_s);
}

void TstDuiZhang::titleClicksFetchAgain()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoDanJuTonJi"_s);
    QVERIFY(w);
    // Before any rows a click does nothing.
    clickTitle(w->DbGrdEh1, u"WLDW"_s);
    // The click left the set's own sort in place: LSH, which the first load then uses in
    // descending order.
    QCOMPARE(w->Zbzd().SortField, u"LSH"_s);
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K3"_s, u"K2"_s, u"K1"_s}));
    clickTitle(w->DbGrdEh1, u"DJJE"_s);
    // A first click on another column starts ascending: 10.5, 20, 30 gives K1, K2, K3.
    QCOMPARE(w->Zbzd().SortValue, u"asc"_s);
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K1"_s, u"K2"_s, u"K3"_s}));
    QVERIFY(caption(w->DbGrdEh1, u"DJJE").endsWith(u"↓"_s));
    QVERIFY(!caption(w->DbGrdEh1, u"LSH").contains(u"↑"_s));
    // The second click fetches the rows again, descending: a note written meanwhile is there.
    addNote(u"K4"_s, u"客户乙"_s, QDate(2024, 3, 2), u"15"_s, {u"螺丝"_s});
    clickTitle(w->DbGrdEh1, u"DJJE"_s);
    QCOMPARE(w->Zbzd().SortValue, u"desc"_s);
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K3"_s, u"K2"_s, u"K4"_s, u"K1"_s}));
    QVERIFY(caption(w->DbGrdEh1, u"DJJE").endsWith(u"↑"_s));
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TstDuiZhang::multiColumnSort()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoDanJuTonJi"_s);
    QVERIFY(w);
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    ModalDriver modals;
    // The handler is registered before the click, because the click does not return until the
    // dialog is closed.
    modals.whenModal<TFrmPaiXuSeZhi>([](TFrmPaiXuSeZhi *d) {
        d->Lbzd->SortType = MuiltFieldSort;
        d->Lbzd->SortFields = {u"WLDW"_s, u"DJJE"_s};
        d->Lbzd->SortValues = {u"desc"_s, u"asc"_s};
        // The test sets the saved flag itself, as it fills in the dialog's set directly and does
        // not press the dialog's own buttons.
        d->HadSave = true;
        d->accept();
    });
    QTest::mouseClick(w->btn22, Qt::LeftButton);
    QVERIFY(!modals.pending());
    QCOMPARE(w->btn22->text(), u"多列排序"_s);
    // 客户乙 comes before 东风五金 in descending order, so K2 leads. The two notes of 东风五金 follow by
    // ascending amount, K1 with 10.5 and K3 with 30.
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K2"_s, u"K1"_s, u"K3"_s}));
    QVERIFY(caption(w->DbGrdEh1, u"WLDW").endsWith(u"↑"_s));
    QVERIFY(caption(w->DbGrdEh1, u"DJJE").endsWith(u"↓"_s));
    // A column outside the sort list changes nothing, not even the rows.
    addNote(u"K5"_s, u"客户乙"_s, QDate(2024, 3, 2), u"15"_s, {u"螺丝"_s});
    clickTitle(w->DbGrdEh1, u"DJBH"_s);
    // K5 is already in the range, so a count of 3 proves that the rows were not fetched again.
    QCOMPARE(w->DbGrdEh1->rowCount(), 3);
    QCOMPARE(w->Zbzd().SortValues, (QStringList{u"desc"_s, u"asc"_s}));
    // One of the list flips its direction and fetches the rows.
    clickTitle(w->DbGrdEh1, u"DJJE"_s);
    QCOMPARE(w->Zbzd().SortValues, (QStringList{u"desc"_s, u"desc"_s}));
    // The customer still decides first: K2 with 20 and K5 with 15, then K3 with 30 and K1 with
    // 10.5.
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K2"_s, u"K5"_s, u"K3"_s, u"K1"_s}));
    QVERIFY(caption(w->DbGrdEh1, u"DJJE").endsWith(u"↑"_s));
    // A sort mode the program does not know (a hand-edited layout) warns and loads again.
    w->Zbzd().SortType = TSortType(7);
    clickTitle(w->DbGrdEh1, u"DJJE"_s);
    QCOMPARE(m_boxes->texts(), QStringList{u"出现程序错误，请和厂商联系。错误号：201010091033"_s});
}

void TstDuiZhang::columnDialog()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoMinXiTonJi"_s);
    QVERIFY(w);
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(w->DbGrdEh1->footerText(u"LSH"), u"合计"_s);
    ModalDriver modals;
    modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *d) {
        QCOMPARE(d->ShowType, Xs);
        // Hides the key column in the dialog's set. The saved flag and accept() then let the
        // window take the change over.
        d->Lbzd->ColInfos[d->Lbzd->IndexOfDbZdm(u"LSH"_s)].XSFS = lxsYinCang;
        d->HasSave = true;
        d->accept();
    });
    const int rows = w->DbGrdEh1->rowCount();
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    QVERIFY(!modals.pending());
    // The rows stay; "合计" moves to the next visible column that is not summed.
    QCOMPARE(w->DbGrdEh1->rowCount(), rows);
    // A hidden column keeps its place in the grid: it is still found by name, and its title keeps
    // the sort mark.
    QVERIFY(!w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"LSH")).visible);
    QCOMPARE(w->DbGrdEh1->footerText(u"DJBH"), u"合计"_s);
    QVERIFY(caption(w->DbGrdEh1, u"LSH").endsWith(u"↑"_s));
    // The hidden key still opens the note.
    QVERIFY(!w->DbGrdEh1->value(0, u"lsh").toString().isEmpty());
}

void TstDuiZhang::totalRows()
{
    TFrmDanJuTonJiBase *n = open(u"mnSonHuoDanJuTonJi"_s);
    QVERIFY(n);
    QTest::mouseClick(n->btn5, Qt::LeftButton);
    QCOMPARE(n->DbGrdEh1->footerText(u"LSH"), u"合计"_s);
    // 30 + 10.5 + 20 = 60.50. Each note has a yhje of 0.5, which makes 1.50 and leaves 59.00 in
    // BDYS; taking off the 30 of K3 leaves 29.00 in YJYE.
    QCOMPARE(n->DbGrdEh1->footerText(u"DJJE"), u"60.50"_s);
    QCOMPARE(n->DbGrdEh1->footerText(u"YHJE"), u"1.50"_s);
    QCOMPARE(n->DbGrdEh1->footerText(u"BDYS"), u"59.00"_s);
    QCOMPARE(n->DbGrdEh1->footerText(u"YJJE"), u"30.00"_s);
    QCOMPARE(n->DbGrdEh1->footerText(u"YJYE"), u"29.00"_s);
    QCOMPARE(n->DbGrdEh1->footerText(u"YF"), u"3.00"_s);
    // A text column has no total, and neither has the unit price DJ in the detail statement below.
    QCOMPARE(n->DbGrdEh1->footerText(u"WLDW"), QString());
    TFrmDanJuTonJiBase *d = open(u"mnSonHuoMinXiTonJi"_s);
    QVERIFY(d);
    QTest::mouseClick(d->btn5, Qt::LeftButton);
    QCOMPARE(d->DbGrdEh1->footerText(u"SL"), u"10.00"_s); // 1+2 + 1+2+3 + 1
    // Line n costs 1.5 * n: K3 gives 4.5, K2 gives 9 and K1 gives 1.5, together 15.00. The amounts
    // of the note headers play no part here.
    QCOMPARE(d->DbGrdEh1->footerText(u"JE"), u"15.00"_s);
    QCOMPARE(d->DbGrdEh1->footerText(u"DJ"), QString());
}

void TstDuiZhang::viewNoteAsDialog()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoMinXiTonJi"_s);
    QVERIFY(w);
    // Before the first load there is no current row, so the button answers with a message and
    // opens nothing.
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{u"当前没有可供操作的记录！"_s});
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    // Rows count from 0 and K3 fills the first two, so row 2 is the first one of K2.
    w->DbGrdEh1->setCurrentRow(2); // a line of K2
    ModalDriver modals;
    QString seen;
    modals.whenModal<TFrmSonHuoDanXinXi>([&](TFrmSonHuoDanXinXi *e) {
        // Joins the note's key, its display mode and whether it was given this window's handle, so
        // one comparison after the click covers the three: K2/1/1.
        seen = e->fLSH + u"/"_s + QString::number(e->DanJuXianShiFangShi) + u"/"_s +
               QString::number(e->CmdFormHwnd == w->handle());
        // The note's fields are filled after the dialog appears, so the test waits for the number
        // before taking the picture.
        QTRY_COMPARE(e->EdtDjbh->text(), u"No-K2"_s);
        QVERIFY(e->grab().save(ScreenshotPath(u"duizhang_note_dialog.png"_s)));
        e->closeWindow();
    });
    const int tabs = m_main->window().RPgc1->count();
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QVERIFY(!modals.pending());
    QCOMPARE(seen, u"K2/1/1"_s);
    // An unchanged tab count shows that the note opened as a dialog.
    QCOMPARE(m_main->window().RPgc1->count(), tabs);
}

void TstDuiZhang::viewNoteAsTab()
{
    // The setting is stored under the name the statement windows keep in DanJuXinXiSname. It is
    // written before the note is opened, and false selects the tab.
    QVERIFY(SetIni::IsShowModal.write(CurZtInfo.IniFile, u"ShdXxSname"_s, false));
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoDanJuTonJi"_s);
    QVERIFY(w);
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    // The row is looked up by key, so the test does not depend on the order of the list.
    w->DbGrdEh1->setCurrentRow(w->DbGrdEh1->locate(u"lsh", u"K1"_s));
    const int tabs = m_main->window().RPgc1->count();
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(m_main->window().RPgc1->count(), tabs + 1);
    auto *note = qobject_cast<TFrmSonHuoDanXinXi *>(m_main->window().RPgc1->currentWidget());
    QVERIFY(note);
    QCOMPARE(note->fLSH, u"K1"_s);
    QCOMPARE(note->DanJuXianShiFangShi, 1);
    QVERIFY(!note->fIsShowModal);
    QTRY_COMPARE(note->EdtDjbh->text(), u"No-K1"_s);
    QVERIFY(m_main->window().grab().save(ScreenshotPath(u"duizhang_note_tab.png"_s)));
    // The statement stays usable.
    m_main->window().activateWindow(w);
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(w->DbGrdEh1->rowCount(), 3);
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TstDuiZhang::workbookOfOneCustomer()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoMinXiTonJi"_s);
    QVERIFY(w);
    click(w, w->ChkWangLaiDanWei);
    w->EdtDanWeiMin->setText(u"东风五金"_s);
    // The goods panel is ticked first and its name condition after it; only then is the name typed
    // in.
    click(w, w->ChkSangPinZiLiao);
    click(w, w->ChkPinMin);
    w->EdtSangPinMin->setText(u"螺丝"_s);
    click(w, w->btn5);
    QCOMPARE(m_boxes->texts(), QStringList());
    QVERIFY(w->fSqlTiaoJian.endsWith(u" and wldw ='东风五金' and spmc ='螺丝'"_s));
    // K3 appears once because its second line is 螺母, and K2 is missing because it belongs to the
    // other customer.
    QCOMPARE(column(w->DbGrdEh1, u"lsh"), (QStringList{u"K3"_s, u"K1"_s}));
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"PinMin").toString(), u"螺丝"_s);
    QVERIFY(w->grab().save(ScreenshotPath(u"duizhang_mx_customer.png"_s)));
    QTemporaryDir dir;
    // The hook stands in for the file dialog and returns a name without an extension; the export
    // is expected to add .xlsx itself.
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) { return dir.filePath(u"东风五金"_s); });
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    const QString file = dir.filePath(u"东风五金.xlsx"_s);
    QVERIFY(QFile::exists(file));
    const QStringList texts = sheetTexts(file);
    // The titles as the grid shows them, with the sort mark.
    for (const QString &t : {u"流水号↑"_s, u"商品名称"_s, u"金额"_s, u"K3"_s, u"K1"_s, u"螺丝"_s, u"合计"_s})
        QVERIFY2(texts.contains(t), qPrintable(t + u" not in "_s + texts.join(u'|')));
    QVERIFY(!texts.contains(u"螺母"_s));
}

void TstDuiZhang::emptyRangeAndRefusals()
{
    TFrmDanJuTonJiBase *w = open(u"mnSonHuoDanJuTonJi"_s);
    QVERIFY(w);
    w->dtpQ->setDate(QDate(2030, 1, 1));
    w->dtpZ->setDate(QDate(2030, 1, 31));
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList());
    QCOMPARE(w->DbGrdEh1->rowCount(), 0);
    // An empty result still has its columns, so code that looks up a field by name keeps working.
    QVERIFY(w->ClientDataSetZb().fieldCount() > 0);
    QTest::mouseClick(w->btn3, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{u"当前没有可供操作的记录！"_s});
    // A start after the end is refused before anything runs.
    m_boxes->clear();
    // The end is still 2030-01-31, so the start now lies one day after it.
    w->dtpQ->setDate(QDate(2030, 2, 1));
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{u"统计时间段中止日应该大于等于起日！"_s});
    // Without permission 37.
    m_boxes->clear();
    // Permissions are numbered from 1 and the string from 0, hence the - 1. The window is already
    // open, so the check has to happen when the button is pressed.
    CurUser.QuanXian[Qx::SenChenDuiZangDan - 1] = u'0';
    // Back to the range that holds three notes, so the 0 rows below cannot be put down to an empty
    // period.
    w->dtpQ->setDate(QDate(2024, 3, 1));
    w->dtpZ->setDate(QDate(2024, 3, 31));
    QTest::mouseClick(w->btn5, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{u"当前用户没有“生成对账单”的权限"_s});
    QCOMPARE(w->DbGrdEh1->rowCount(), 0);
    m_boxes->clear();
    const int tabs = m_main->window().RPgc1->count();
    // Triggers the menu item directly instead of through open(), since here the refusal itself is
    // checked: no new tab and a message worded differently from the button's.
    m_main->window().findChild<QAction *>(u"mnSonHuoMinXiTonJi"_s)->trigger();
    QCOMPARE(m_main->window().RPgc1->count(), tabs);
    QCOMPARE(m_boxes->texts(), QStringList{u"该操作需要“生成对账单”权限"_s});
}

QTEST_MAIN(TstDuiZhang)
#include "tst_duizhang.moc"
