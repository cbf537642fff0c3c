// The delivery-note list on a real account set: the date tree, paging, the filter panel and its dialogs, the
// find bar, sorting, the commands with their permissions and refusals, receiving and discounts, the totals row
// and the reactions to notes added, changed and deleted by another window.

#include "testfixtures.h"
#include "testmainwindow.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "delivery/tfrmcakanxuanzebase.h"
#include "delivery/tfrmpiliangjiezang.h"
#include "delivery/tfrmsonhuodanguanli.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "frame/findbar.h"
#include "frame/pagingbar.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tfrmpaixusezhi.h"
#include "widgets/tmystringgrid2.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A delivery note as test data: one header row for shdzb and, through noteSql, its lines in shdcb.
// The defaults make a valid, unaudited, unpaid note of 100 dated 5 March 2024, so a test names
// just what it needs. Tests fill it by position, so moving or inserting a member silently shifts
// the values in those initialisers; add new members at the end.
struct Note
{
    QString lsh;
    QString djbh;
    QString wldw = u"客户甲"_s;
    QString jsr = u"默认员工"_s;
    QDate ywrq{2024, 3, 5};
    // The three amounts are text because noteSql pastes them unquoted into the SQL. They must be
    // plain number literals with a decimal point; other text would break the insert.
    QString djje = u"100"_s;
    QString yhje = u"0"_s;
    QString yjje = u"0"_s;
    // 1 marks an audited note, 0 an unaudited one; yx below works the same way, with 0 for an
    // invalid note that the list still shows but the date tree leaves out.
    int ysh = 0;
    int yx = 1;
    int lines = 0;
};

// Builds the inserts for one note, the header first and then one row for each line. The header
// amount is not worked out from the lines: a test that needs them to agree passes it, as totalsRow
// does with 7.5 for three lines.
QStringList noteSql(const Note &n)
{
    QStringList sqls{u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh) values ("_s +
                     QuotedStr(n.lsh) + u", "_s + QuotedStr(n.djbh) + u", "_s + QuotedStr(n.wldw) + u", "_s +
                     QuotedStr(n.jsr) + u", '"_s + n.ywrq.toString(u"yyyy-MM-dd"_s) + u"', "_s + n.djje + u", "_s +
                     n.yhje + u", "_s + n.yjje + u", "_s + QString::number(n.yx) + u", "_s + QString::number(n.ysh) +
                     u")"_s};
    // The loop number serves as both line number and quantity, at a fixed price of 1.25. Three
    // lines give quantities 1, 2, 3 and amounts 1.25, 2.5, 3.75; with lines at 0 just the header
    // is inserted.
    for (int i = 1; i <= n.lines; ++i)
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(n.lsh) + u", "_s +
                    QString::number(i) + u", '螺丝', 'M6', '个', 1.25, "_s + QString::number(i) + u", "_s +
                    QString::number(1.25 * i) + u")"_s;
    return sqls;
}

// Pads the number to seven digits after a fixed prefix, so key(7) is 20240305000000007. Equal
// lengths make text order the same as number order, which the expected page orders rely on because
// the list sorts by LSH descending. The date digits stay the same whatever ywrq the note has.
QString key(int i)
{
    return u"2024030500%1"_s.arg(i, 7, 10, QChar(u'0'));
}

// A NUMERIC value with its four places, whatever type the query gave it.
QString amount(const QVariant &v)
{
    // Going through FixedDecimal makes "30" and "30.0000" compare equal, so the expected texts do
    // not depend on how the query hands over the number.
    return FixedDecimal::fromText(v.toString()).toString(4);
}

// Gives No-0077 for 77. The padding matters to the search test: "No-001" is contained in exactly
// No-0010 to No-0019 among its 130 notes.
QString number(int i)
{
    return u"No-%1"_s.arg(i, 4, 10, QChar(u'0'));
}

// The lsh column of the page, in grid order.
QStringList pageKeys(TFrmDanJuGuanLiBase *w)
{
    QStringList keys;
    // Reads what the grid holds now, which is the loaded page and not the whole result, so after a
    // page change the page must be filled before this is called.
    for (int r = 0; r < w->DbGrdEhZb->rowCount(); ++r)
        keys << w->DbGrdEhZb->value(r, u"lsh").toString();
    return keys;
}

// Finds a year node, or a month node under it, by its full text including 年 or 月, as in "2024年"
// and "3月". Without a month the year node is returned; a year or month that is not in the tree
// gives a null pointer.
QTreeWidgetItem *dateNode(QTreeWidget *tv, const QString &year, const QString &month = {})
{
    // Relies on the tree having its root already, which openList waits for. Only the first
    // top-level item is looked at, because a search adds a second one beside it.
    QTreeWidgetItem *root = tv->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *y = root->child(i);
        if (y->text(0) != year)
            continue;
        if (month.isEmpty())
            return y;
        for (int m = 0; m < y->childCount(); ++m)
            if (y->child(m)->text(0) == month)
                return y->child(m);
    }
    return nullptr;
}

} // namespace

// Each test starts from a fresh account set. The usual path is addNotes to put rows straight into
// the database, openList to load them, a command or a filter on the list, then checks on the grids
// and on the database through m_set. Changes made through m_dm reach the list only when the test
// drains the notifications with deliverOne, so a test can choose the moment they arrive.
class TstNoteList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and also around each row of its
    // data, so the rows of pages or receiveAndDiscount do not see each other's notes.
    void init();
    void cleanup();

    void emptyAccountSet();
    void pages_data();
    void pages();
    void lastPageAfterNotesCameElsewhere();
    void dateTreeAndMonthFilter();
    void statusFilters();
    void customerFilterByNameAndCategory();
    void customerFilterCancelledUnticks();
    void handlerFilter();
    void pickerRefusesTheRoot();
    void searchAndBackToPanel();
    void sortByTitleAndByTwoColumns();
    void refusals();
    void permissionRefusals_data();
    void permissionRefusals();
    void receiveAndDiscount_data();
    void receiveAndDiscount();
    void auditAndUnauditFromTheList();
    void deleteFromTheList();
    void notificationsFromAnotherWindow();
    void ownNotificationMakesRowCurrent();
    void searchNodeStopsForeignAdditions();
    void totalsRow();
    void settingsKeptOnClose();
    void closingWithUnwritableSettings();
    void entryWindowAsDialog();
    void entryWindowAsTab();
    void noteSavedInTheTabShowsInTheList();
    void settingsChangedReformats();
    void columnAndSortSettings();
    void batchSettlementFromTheList();
    void screenshots();

private:
    TFrmSonHuoDanGuanLi *openList();
    void addNotes(const QList<Note> &notes);
    QString submitNote(const Note &n, quintptr from);

    // Members are destroyed in reverse order, so the list goes before the data module and the data
    // module before the account set, the same order cleanup uses. Keep this order when adding
    // members.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    std::unique_ptr<TFrmSonHuoDanGuanLi> m_list;
};

// The account set has to exist before the login, which takes both it and the data module. A failed
// check here makes Qt Test skip the test function instead of running it against a half-built set.
void TstNoteList::init()
{
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    // Customer categories: 华东 with 上海, 江苏 (with 南京) and 浙江; 华北 apart.
    m_set->execute({
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A', '华东', null, 1)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A1', '上海', 'A', 2)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A2', '江苏', 'A', 2)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A21', '南京', 'A2', 3)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A3', '浙江', 'A', 2)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('B', '华北', null, 1)"_s,
        u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('Y1', '销售部', null, 1)"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('1', '客户甲', 'A')"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('2', '客户乙', 'A21')"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('3', '客户丙', 'A3')"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('4', '客户丁', 'B')"_s,
        u"insert into ygzl(id, ygxm, kdl, lbbh) values ('5', '张三', 0, 'Y1')"_s,
    });
}

// Takes things down from the outside in, and works after a test that stopped halfway as well,
// since reset on an empty pointer does nothing.
void TstNoteList::cleanup()
{
    // The list goes first because it writes its settings when it is freed and still needs its data
    // module and account set then.
    m_list.reset();
    // A test that failed inside a dialog handler may leave a dialog open; it is closed before the
    // data module goes.
    ModalDriver::closeModals();
    m_dm.reset();
    m_set.reset();
}

// Opens the list as a window of its own and waits until it has loaded. The returned pointer is
// only borrowed, m_list keeps the ownership; it is null when loading does not finish within the
// wait, so callers check it first.
TFrmSonHuoDanGuanLi *TstNoteList::openList()
{
    // The new list is built before the assignment frees an old one. A test that opens the list
    // twice must reset m_list first, as settingsKeptOnClose does, or the second list is built
    // before the first has saved its settings.
    m_list = std::make_unique<TFrmSonHuoDanGuanLi>();
    m_list->ChuShiZhi();
    m_list->resize(1100, 700);
    m_list->show();
    TFrmSonHuoDanGuanLi *w = m_list.get();
    // Loading happens from the event loop through Timer1. Both conditions are needed: a stopped
    // timer alone could also mean that it has not started yet, while a filled tree alone could be
    // seen in the middle of loading.
    if (!QTest::qWaitFor([w] { return !w->Timer1->isActive() && w->tvYeWuRiQi->topLevelItemCount() > 0; }))
        return nullptr;
    return w;
}

// Writes directly to the database without a notification, so an open list does not hear of these
// rows. Tests use it before openList for the starting state, or afterwards to play a program that
// sends no message.
void TstNoteList::addNotes(const QList<Note> &notes)
{
    QStringList sqls;
    for (const Note &n : notes)
        sqls << noteSql(n);
    m_set->execute(sqls);
}

// A note saved through the document store as an entry window saves it, from the window `from`.
QString TstNoteList::submitNote(const Note &n, quintptr from)
{
    // Works on a copy whose key and number become placeholders, so whatever the caller set in lsh
    // and djbh is ignored and the store hands out the real key. That key is the return value and
    // is how a test finds the new row.
    Note copy = n;
    copy.lsh = TDm1::LshPlaceholder;
    copy.djbh = TDm1::DjbhPlaceholder;
    TCommandInfo cmd;
    // The notification names the header view in Par1 and the sending window in CtrlFormHandle. A
    // handle of 0 plays another window, the list's own handle plays an entry window opened from
    // it, and the list treats the two differently.
    cmd.MessageID = MsgRecordAdded;
    cmd.Par1 = u"shdzbst"_s;
    cmd.CtrlFormHandle = from;
    QString lsh, err;
    // Selects the saved row with the list's own column set, so that the row fits its header grid.
    // This is why a list must be open before submitNote is called: m_list is used without a check.
    const QStringList follow{m_list->Zbzd().GetSql() + u" from shdzbst where lsh = '||L|S|H||'"_s};
    // 8 is the number of the add permission, as in permissionRefusals_data. A failure is only
    // printed as a warning here, so a test that depends on the note must check the result itself.
    if (!m_dm->dmDjbcA(noteSql(copy), follow, lsh, err, u"SHDZBST"_s, cmd, 8))
        qWarning() << err;
    return lsh;
}

void TstNoteList::emptyAccountSet()
{
    auto *w = openList();
    QVERIFY(w);
    QCOMPARE(w->tvYeWuRiQi->topLevelItemCount(), 1);
    QTreeWidgetItem *root = w->tvYeWuRiQi->topLevelItem(0);
    QCOMPARE(root->text(0), u"(所有日期)"_s);
    // With no notes at all the tree still offers the current year with its twelve months, so there
    // is something to click.
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), QString::number(QDate::currentDate().year()) + u"年"_s);
    QCOMPARE(root->child(0)->childCount(), 12);
    QCOMPARE(root->child(0)->child(0)->text(0), u"1月"_s);
    QCOMPARE(root->child(0)->child(11)->text(0), u"12月"_s);
    QCOMPARE(w->tvYeWuRiQi->currentItem(), root);
    // An empty result counts 0 pages yet stands on page 1. Code that works with the page number
    // must not take the page count as an upper limit without looking at this case.
    QCOMPARE(w->pagingBar->statusText(), u"共0条. 50条/页.共0页第1页.当前页：0条"_s);
    QCOMPARE(w->fSqlTiaoJian, QString());
    // The base table's fields, which the faster page queries need.
    QVERIFY2(w->zTbFields().contains(u"LSH"_s) && w->zTbFields().contains(u"YWRQ"_s),
             qPrintable(w->zTbFields().join(u',')));
    // The header grid's columns come from the note header set, sorted by LSH descending.
    QVERIFY(w->DbGrdEhZb->columnIndex(u"DJBH") >= 0);
    // In this list ↑ marks a descending column and ↓ an ascending one; the other tests rely on the
    // same reading.
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"LSH")).caption.endsWith(u"↑"_s));
    ScriptedAnswers answers;
    // The three commands need a current row and refuse alike without one, before any window or
    // amount prompt appears, hence the same text three times.
    w->ChaKan();
    w->XiuGai();
    w->ShouKuan();
    QCOMPARE(answers.texts(), QStringList(3, u"当前没有可供操作的记录！"_s));
}

void TstNoteList::pages_data()
{
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    // At 50 rows a page, 60 notes make two pages with 10 on the last, 50 fill exactly one page
    // without an empty second one, and 101 leave a single row on the third.
    QTest::newRow("60 notes") << 60 << 2 << 10;
    QTest::newRow("50 notes") << 50 << 1 << 50;
    QTest::newRow("101 notes") << 101 << 3 << 1;
}

void TstNoteList::pages()
{
    QFETCH(int, notes);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    QList<Note> list;
    for (int i = 1; i <= notes; ++i)
        list << Note{key(i), number(i)};
    addNotes(list);
    auto *w = openList();
    QVERIFY(w);
    QCOMPARE(w->fRecordCount(), notes);
    QCOMPARE(w->fPagesCount(), pages);
    QCOMPARE(w->DbGrdEhZb->rowCount(), qMin(50, notes));
    // Newest key first.
    QCOMPARE(pageKeys(w).first(), key(notes));
    ScriptedAnswers answers;
    w->pagingBar->lastPage();
    QCOMPARE(w->fCurrentPage(), pages);
    QCOMPARE(w->DbGrdEhZb->rowCount(), lastPageRows);
    QCOMPARE(pageKeys(w).last(), key(1));
    QCOMPARE(w->pagingBar->statusText(),
             u"共%1条. 50条/页.共%2页第%2页.当前页：%3条"_s.arg(notes).arg(pages).arg(lastPageRows));
    answers.clear();
    w->pagingBar->nextPage();
    // Moving past the end is refused with a message and does not wrap round to the first page.
    QCOMPARE(answers.texts(), QStringList{u"当前已是最后一页!"_s});
    // Every note exactly once over all pages.
    QSet<QString> seen;
    // setCurrentPage is followed by DbGrd1Fill, which loads the page. The set drops repeats, so if
    // two pages overlapped and left another note out, its size would fall below the number of
    // notes.
    for (int p = 1; p <= pages; ++p) {
        w->pagingBar->setCurrentPage(p);
        QVERIFY(w->DbGrd1Fill());
        for (const QString &k : pageKeys(w))
            seen.insert(k);
    }
    QCOMPARE(seen.size(), notes);
}

// Another program adds notes without this list hearing of it: the last page is still the true last page.
void TstNoteList::lastPageAfterNotesCameElsewhere()
{
    // Keys 11 to 70 leave room for lower keys. The three notes added later get keys 1 to 3 and so
    // belong at the very end of the descending order, on the last page.
    QList<Note> list;
    for (int i = 11; i <= 70; ++i)
        list << Note{key(i), number(i)};
    addNotes(list);
    auto *w = openList();
    QVERIFY(w);
    QCOMPARE(w->fRecordCount(), 60);
    addNotes({Note{key(1), number(1)}, Note{key(2), number(2)}, Note{key(3), number(3)}});
    w->pagingBar->lastPage();
    // lastPage has to count again: the list knew of 60 notes and nothing told it about the other
    // three.
    QCOMPARE(w->fRecordCount(), 63);
    QCOMPARE(w->fCurrentPage(), 2);
    QStringList expected;
    // Of 63 notes the second page holds the 13 lowest. Rank i counts from the smallest key: ranks
    // 1 to 3 are keys 1 to 3, and from rank 4 on the key is i + 7 because keys 4 to 10 do not
    // exist. The page therefore runs 20 down to 11, then 3, 2, 1.
    for (int i = 63 - 50; i >= 1; --i)
        expected << key(i <= 3 ? i : i + 7);
    QCOMPARE(pageKeys(w), expected);
}

void TstNoteList::dateTreeAndMonthFilter()
{
    // The dates sit on the edges of March 2024: the 1st and the 31st belong to the month, 1 April
    // does not. The 2022 note sets the oldest year of the tree.
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2022, 3, 5)},
              Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 1)},
              Note{key(3), number(3), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 31)},
              Note{key(4), number(4), u"客户甲"_s, u"默认员工"_s, QDate(2024, 4, 1)},
              // An invalid note counts for nothing in the tree's years, but the list still shows it.
              Note{key(5), number(5), u"客户甲"_s, u"默认员工"_s, QDate(2018, 1, 1), u"1"_s, u"0"_s, u"0"_s, 0, 0}});
    auto *w = openList();
    QVERIFY(w);
    QTreeWidgetItem *root = w->tvYeWuRiQi->topLevelItem(0);
    const int thisYear = QDate::currentDate().year();
    // Years run without gaps from the current year down to the oldest valid note, so 2023 is there
    // although no note falls in it. The count is taken from today's date to keep the test from
    // ageing.
    QCOMPARE(root->childCount(), thisYear - 2022 + 1);
    QCOMPARE(root->child(0)->text(0), QString::number(thisYear) + u"年"_s);
    QCOMPARE(root->child(root->childCount() - 1)->text(0), u"2022年"_s);
    QCOMPARE(w->fRecordCount(), 5);

    // Making a node current is enough: the tree's selection rebuilds the condition and reloads the
    // grid at once.
    w->tvYeWuRiQi->setCurrentItem(dateNode(w->tvYeWuRiQi, u"2024年"_s, u"3月"_s));
    QCOMPARE(w->fSqlTiaoJian, u" where (extract(year from ywrq) = 2024 and extract(month from ywrq) = 3)"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(3), key(2)}));
    w->tvYeWuRiQi->setCurrentItem(dateNode(w->tvYeWuRiQi, u"2024年"_s));
    // The conditions are compared character for character, so the blank after "extract", which the
    // month condition does not have, is part of the expected text.
    QCOMPARE(w->fSqlTiaoJian, u" where (extract (year from ywrq) = 2024)"_s);
    QCOMPARE(w->fRecordCount(), 3);
    // The root stands for no date condition at all, so the count goes back to 5 with the invalid
    // note in it.
    w->tvYeWuRiQi->setCurrentItem(root);
    QCOMPARE(w->fSqlTiaoJian, QString());
    QCOMPARE(w->fRecordCount(), 5);
}

void TstNoteList::statusFilters()
{
    // Settled means that discount and received amount together cover the note: the first has 100
    // of 100 received, the second 10 + 90 = 100, the third only 20 of 100 and so stays open. The
    // first is also the only audited one.
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"100"_s, 1},
              Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"10"_s, u"90"_s, 0},
              Note{key(3), number(3), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"20"_s, 0}});
    auto *w = openList();
    QVERIFY(w);
    QVERIFY(!w->RBtnWeiSenHe->isEnabled());
    // Clicks 5 pixels from the left edge, on the box itself. The default click goes to the middle
    // of the widget, which may lie beyond the box and its text and then would not toggle it.
    QTest::mouseClick(w->ChkSenHeZuangTai, Qt::LeftButton, {}, QPoint(5, w->ChkSenHeZuangTai->height() / 2));
    QVERIFY(w->ChkSenHeZuangTai->isChecked());
    QVERIFY(w->RBtnWeiSenHe->isEnabled());
    QCOMPARE(w->fSqlTiaoJian, u" where  (ysh  = 0)"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(3), key(2)}));
    // A change of the radio button reloads by itself, without the check box being touched again.
    w->RBtnYiSenHe->click();
    QCOMPARE(w->fSqlTiaoJian, u" where  (ysh  = 1)"_s);
    QCOMPARE(pageKeys(w), QStringList{key(1)});
    // The audit condition is switched off before the settlement one is switched on, so that each
    // is tested alone; otherwise the list would combine them.
    w->ChkSenHeZuangTai->click();
    w->ChkZangKuanZuangTai->click();
    QCOMPARE(w->fSqlTiaoJian, u" where  (yjq  = 0)"_s);
    QCOMPARE(pageKeys(w), QStringList{key(3)});
    w->RBtnYiJieQin->click();
    QCOMPARE(pageKeys(w), (QStringList{key(2), key(1)}));
}

void TstNoteList::customerFilterByNameAndCategory()
{
    QList<Note> notes;
    const QStringList customers{u"客户甲"_s, u"客户乙"_s, u"客户丙"_s, u"客户丁"_s};
    // The customers are dealt out in turn: 客户甲 gets notes 1 and 5, 客户乙 2 and 6, 客户丙 3 and 7, 客户丁 4
    // and 8. Each expected page below follows from this.
    for (int i = 1; i <= 8; ++i)
        notes << Note{key(i), number(i), customers.at((i - 1) % 4)};
    addNotes(notes);
    auto *w = openList();
    QVERIFY(w);
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            QCOMPARE(dlg->windowTitle(), u"查看方式选择"_s);
            dlg->EdtMinCen->setText(u"客户乙"_s);
            dlg->btn3->click();
        });
        // The click opens the dialog and returns only after it has closed, so the handler must be
        // registered first. btn3 is the confirming button and btn2 cancels.
        w->ChkKeHuMin->click();
    }
    QVERIFY(w->ChkKeHuMin->isChecked());
    QCOMPARE(w->EdtKeHuMin->text(), u"客户乙"_s);
    QCOMPARE(w->fSqlTiaoJian, u" where (wldw = '客户乙')"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(6), key(2)}));

    // By category 华东 with its sub-categories: 客户甲 (华东), 客户乙 (南京 under 江苏), 客户丙 (浙江).
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            QCOMPARE(dlg->EdtMinCen->text(), u"客户乙"_s); // the panel's values are handed in
            dlg->RBtnFenLei->setChecked(true);
            ModalDriver inner;
            inner.whenModal<TfrmFenLeiXuanZe>([](TfrmFenLeiXuanZe *picker) {
                // The picker fills its tree after it has opened, so the node has to be waited for
                // before it can be made current.
                QTRY_VERIFY(picker->tv1->findByCode(u"A"_s));
                picker->tv1->setCurrentItem(picker->tv1->findByCode(u"A"_s));
                picker->btnSelect->click();
            });
            dlg->btn1->click();
            QCOMPARE(dlg->EdtLbbh->text(), u"A"_s);
            // The code list comes quoted and separated by commas, ready for an SQL in(...). It is
            // sorted here so that the comparison checks only which codes are present; the order is
            // checked separately below.
            QStringList codes = dlg->EdtFlQuan->text().split(u',');
            codes.sort();
            QCOMPARE(codes, (QStringList{u"'A'"_s, u"'A1'"_s, u"'A2'"_s, u"'A21'"_s, u"'A3'"_s}));
            // Pre-order: 南京 right after 江苏.
            QVERIFY(dlg->EdtFlQuan->text().contains(u"'A2','A21'"_s));
            QVERIFY(dlg->EdtLbPath->text().endsWith(u"华东"_s));
            dlg->ChkHzfl->setChecked(true);
            dlg->btn3->click();
        });
        // This button opens the dialog again while the box stays ticked, which is how a filter is
        // changed without removing it first.
        w->btnKeHu->click();
    }
    QVERIFY(w->RBtnKeHuFenLei->isChecked());
    QVERIFY2(w->fSqlTiaoJian.startsWith(u" where (wldwlbbh in('A',"_s), qPrintable(w->fSqlTiaoJian));
    // Three of the four customers lie under 华东 with two notes each, which makes 6; notes 4 and 8
    // of 客户丁 are out.
    QCOMPARE(w->fRecordCount(), 6);
    QVERIFY(!pageKeys(w).contains(key(4)));

    // The one category alone.
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            // With this box off just the chosen code counts, and the condition turns from in(...)
            // into an equality. 客户乙 and 客户丙 drop out because they belong to categories below it.
            dlg->ChkHzfl->setChecked(false);
            dlg->btn3->click();
        });
        w->btnKeHu->click();
    }
    QCOMPARE(w->fSqlTiaoJian, u" where (wldwlbbh = 'A')"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(5), key(1)}));

    // A typed name that matches no partner is taken and matches nothing.
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            dlg->RBtnMinCen->setChecked(true);
            dlg->EdtMinCen->setText(u"没有这家"_s);
            dlg->btn3->click();
        });
        w->btnKeHu->click();
    }
    QCOMPARE(w->fRecordCount(), 0);
    // Unticking goes back to every note.
    w->ChkKeHuMin->click();
    QCOMPARE(w->fSqlTiaoJian, QString());
    QCOMPARE(w->fRecordCount(), 8);
}

void TstNoteList::customerFilterCancelledUnticks()
{
    addNotes({Note{key(1), number(1)}});
    auto *w = openList();
    QVERIFY(w);
    ModalDriver modals;
    modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
        // Collects the two refusals while the dialog stays open, one for a missing name and one
        // for a missing category, each from the same confirming button.
        ScriptedAnswers answers;
        // 确定 with nothing chosen stays open with its refusal.
        dlg->btn3->click();
        dlg->RBtnFenLei->setChecked(true);
        dlg->btn3->click();
        QCOMPARE(answers.texts(), (QStringList{u"名称不能为空！"_s, u"要选择一个分类！不能为：(所有)"_s}));
        QVERIFY(dlg->isVisible());
        dlg->btn2->click();
    });
    w->ChkKeHuMin->click();
    // Cancelling takes the tick back. If it stayed, the box would show a filter while the
    // condition is empty.
    QVERIFY(!w->ChkKeHuMin->isChecked());
    QCOMPARE(w->fSqlTiaoJian, QString());
    QCOMPARE(w->fRecordCount(), 1);
}

void TstNoteList::handlerFilter()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"张三"_s}, Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s}});
    auto *w = openList();
    QVERIFY(w);
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            // The handler filter shares the dialog's base with the customer filter and is told
            // apart by its tables: employee categories in ygfl and employee names in ygxm.
            QCOMPARE(dlg->FlTb, u"ygfl"_s);
            QCOMPARE(dlg->ZlFdName, u"ygxm"_s);
            dlg->EdtMinCen->setText(u"张三"_s);
            dlg->btn3->click();
        });
        w->ChkJinSouRen->click();
    }
    QCOMPARE(w->fSqlTiaoJian, u" where (jsr = '张三')"_s);
    QCOMPARE(pageKeys(w), QStringList{key(1)});
    {
        ModalDriver modals;
        modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
            dlg->RBtnFenLei->setChecked(true);
            // The category fields are filled directly instead of through the picker. EdtFlQuan
            // takes codes already in quotes, because its text goes into the condition as it is.
            dlg->EdtLbbh->setText(u"Y1"_s);
            dlg->EdtFlQuan->setText(u"'Y1'"_s);
            dlg->btn3->click();
        });
        w->btnJinSouRen->click();
    }
    QCOMPARE(w->fSqlTiaoJian, u" where (jsrlbbh = 'Y1')"_s);
    QCOMPARE(pageKeys(w), QStringList{key(1)});
}

// Works on the dialog alone, without a list and without showing it. The fields start with a valid
// category so that an accepted root would be visible as a change.
void TstNoteList::pickerRefusesTheRoot()
{
    TFrmKeHuCaKanXuanZe dlg;
    dlg.ChuShiZhi();
    dlg.RBtnFenLei->setChecked(true);
    dlg.EdtLbbh->setText(u"A1"_s);
    dlg.EdtLbPath->setText(u"(所有)\\华东\\上海"_s);
    dlg.EdtFlQuan->setText(u"'A1'"_s);
    ScriptedAnswers answers;
    ModalDriver modals;
    modals.whenModal<TfrmFenLeiXuanZe>([](TfrmFenLeiXuanZe *picker) {
        QTRY_VERIFY(picker->tv1->rootItem());
        QCOMPARE(picker->tv1->currentCode(), u"A1"_s); // the current code is preselected
        picker->tv1->setCurrentItem(picker->tv1->rootItem());
        picker->btnSelect->click();
    });
    // Blocks until the handler has finished with the picker; the refusal comes after the picker
    // has returned the root.
    dlg.chooseCategory();
    QCOMPARE(answers.texts(),
             QStringList{u"所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！"_s});
    // Nothing changed.
    QCOMPARE(dlg.EdtLbbh->text(), u"A1"_s);
    QCOMPARE(dlg.EdtFlQuan->text(), u"'A1'"_s);
}

void TstNoteList::searchAndBackToPanel()
{
    QList<Note> notes;
    for (int i = 1; i <= 130; ++i)
        notes << Note{key(i), number(i)};
    addNotes(notes);
    auto *w = openList();
    QVERIFY(w);
    // Starts from the third page on purpose: the search finds a single note, and a page number
    // kept from before would show an empty page.
    w->pagingBar->setCurrentPage(3);
    QVERIFY(w->DbGrd1Fill());
    QVERIFY(w->findBar->selectCaption(u"单据编号"_s));
    w->findBar->cbb2()->setCurrentText(u"等于"_s);
    w->findBar->edt1()->setText(number(77));
    w->findBar->btnFind()->click();
    QCOMPARE(w->fSqlTiaoJian, u" where  DJBH = 'No-0077'"_s);
    QCOMPARE(w->fCurrentPage(), 1);
    QCOMPARE(pageKeys(w), QStringList{key(77)});
    const int n = w->tvYeWuRiQi->topLevelItemCount();
    // The search result gets a node of its own next to the date root and becomes the current item,
    // which shows the operator that the date choice is not in force.
    QCOMPARE(n, 2);
    QCOMPARE(w->tvYeWuRiQi->topLevelItem(1)->text(0), u"(查找结果)"_s);
    QCOMPARE(w->tvYeWuRiQi->currentItem(), w->tvYeWuRiQi->topLevelItem(1));
    // A second search keeps one search node.
    w->findBar->cbb2()->setCurrentText(u"包含"_s);
    w->findBar->edt1()->setText(u"No-001"_s);
    w->findBar->btnFind()->click();
    QCOMPARE(w->tvYeWuRiQi->topLevelItemCount(), 2);
    // "No-001" is contained in No-0010 to No-0019, ten notes.
    QCOMPARE(w->fRecordCount(), 10);
    // A number column refuses text.
    QVERIFY(w->findBar->selectCaption(u"单据金额"_s));
    w->findBar->edt1()->setText(u"abc"_s);
    {
        ScriptedAnswers answers;
        w->findBar->btnFind()->click();
        QCOMPARE(answers.texts(), QStringList{u"请输入正确的“数字”"_s});
    }
    // The refused search leaves the previous result standing, with its ten notes, instead of
    // clearing the grid.
    QCOMPARE(w->fRecordCount(), 10);
    // Any date node removes the search node and returns to the panel's condition.
    w->tvYeWuRiQi->setCurrentItem(dateNode(w->tvYeWuRiQi, u"2024年"_s, u"3月"_s));
    QCOMPARE(w->tvYeWuRiQi->topLevelItemCount(), 1);
    QCOMPARE(w->fRecordCount(), 130);
    QCOMPARE(w->fSqlTiaoJian, u" where (extract(year from ywrq) = 2024 and extract(month from ywrq) = 3)"_s);
}

void TstNoteList::sortByTitleAndByTwoColumns()
{
    addNotes({Note{key(1), number(1), u"客户乙"_s, u"默认员工"_s, QDate(2024, 3, 1), u"30"_s},
              Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 1), u"20"_s},
              Note{key(3), number(3), u"客户乙"_s, u"默认员工"_s, QDate(2024, 3, 1), u"10"_s},
              Note{key(4), number(4), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 1), u"40"_s}});
    auto *w = openList();
    QVERIFY(w);
    QCOMPARE(pageKeys(w), (QStringList{key(4), key(3), key(2), key(1)}));
    // A title click sorts by that column ascending; the next click flips it.
    emit w->DbGrdEhZb->titleClicked(u"DJJE"_s);
    // By amount ascending the order is 10, 20, 30, 40, which are notes 3, 2, 1 and 4. The arrow
    // moves to the new column and leaves LSH.
    QCOMPARE(pageKeys(w), (QStringList{key(3), key(2), key(1), key(4)}));
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"DJJE")).caption.endsWith(u"↓"_s));
    QVERIFY(!w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"LSH")).caption.contains(u"↑"_s));
    emit w->DbGrdEhZb->titleClicked(u"DJJE"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(4), key(1), key(2), key(3)}));
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"DJJE")).caption.endsWith(u"↑"_s));

    // Two columns: customer ascending, then amount descending.
    TCols_vo &cols = w->Zbzd();
    // cols is a reference to the list's own column set, so these three assignments change the
    // list's sorting directly. The field and direction lists go together by position and need the
    // same length.
    cols.SortType = MuiltFieldSort;
    cols.SortFields = {u"WLDW"_s, u"DJJE"_s};
    cols.SortValues = {u"asc"_s, u"desc"_s};
    w->ShuaXin();
    // (客户乙 sorts before 客户甲 in the names' collation.)
    QCOMPARE(pageKeys(w), (QStringList{key(1), key(3), key(4), key(2)}));
    // A click on a sort column flips it; on any other column it does nothing.
    emit w->DbGrdEhZb->titleClicked(u"wldw"_s);
    // Only the customer direction turns round; amounts still fall within each customer, so 4, 2
    // come before 1, 3. The field name arrives in lower case here and must match WLDW all the
    // same.
    QCOMPARE(pageKeys(w), (QStringList{key(4), key(2), key(1), key(3)}));
    emit w->DbGrdEhZb->titleClicked(u"DJBH"_s);
    QCOMPARE(pageKeys(w), (QStringList{key(4), key(2), key(1), key(3)}));
}

void TstNoteList::refusals()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"0"_s, 1},
              Note{key(2), number(2)}});
    auto *w = openList();
    QVERIFY(w);
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    // Built with true, this answers yes to the delete confirmation, so the command gets as far as
    // the refusal behind it.
    ScriptedAnswers answers(true);
    w->XiuGai();
    QCOMPARE(answers.texts(), QStringList{u"单据已审核，如需修改请先反审本单！"_s});
    answers.clear();
    w->ShanChu();
    // The warning comes before the audit check, so deleting an audited note gives two messages in
    // this order, and the row must still be in the database afterwards.
    QCOMPARE(answers.texts(), (QStringList{u"此操作将彻底从数据库中删除本单据，不可恢复！！！"_s,
                                           u"单据删除失败！此单据已审核，如需删除请先反审本单！"_s}));
    QCOMPARE(m_set->scalar(u"select count(*) from shdzb where lsh = '"_s + key(1) + u"'"_s).toInt(), 1);
    // Printing an unaudited note: chooser first, then the refusal.
    answers.clear();
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(2)));
    ModalDriver modals;
    modals.whenModal<TfrmDanJuMuBanXuanZe>([](TfrmDanJuMuBanXuanZe *chooser) {
        chooser->XuanZeJieGuo = MbXzYl;
        chooser->closeWindow(1);
    });
    w->DaYin();
    // Looks for the refusal among the messages instead of comparing the whole list, so other
    // messages from the print path do not matter.
    QVERIFY2(answers.texts().contains(u"此单据未审核，不能打印！"_s), qPrintable(answers.allText()));
}

void TstNoteList::permissionRefusals_data()
{
    QTest::addColumn<int>("qx");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // qx is the number of the permission counted from 1; the test subtracts 1 to reach its place
    // in the QuanXian string. The command column holds a key of the table in permissionRefusals.
    QTest::newRow("添加") << 8 << u"TianJia"_s << u"当前用户没有“添加”权限！"_s;
    QTest::newRow("修改") << 9 << u"XiuGai"_s << u"当前用户没有“修改”权限！"_s;
    QTest::newRow("删除") << 10 << u"ShanChu"_s << u"当前用户没有“删除”权限！"_s;
    QTest::newRow("审核") << 11 << u"ShenHe"_s << u"当前用户没有“审核”权限！"_s;
    QTest::newRow("反审") << 12 << u"FanShen"_s << u"当前用户没有“反审”权限！"_s;
    QTest::newRow("收款") << 16 << u"ShouKuan"_s << u"当前用户没有“收款”权限！"_s;
    QTest::newRow("优惠") << 17 << u"XiuGaiYouHui"_s << u"当前用户没有“优惠金额修改”权限！"_s;
}

void TstNoteList::permissionRefusals()
{
    QFETCH(int, qx);
    QFETCH(QString, command);
    QFETCH(QString, message);
    addNotes({Note{key(1), number(1)}});
    auto *w = openList();
    QVERIFY(w);
    // Takes away one right and leaves the others, so number 8 clears the character at index 7. A
    // command that looked at the wrong place would go through.
    CurUser.QuanXian[qx - 1] = u'0';
    ScriptedAnswers answers(true);
    // Maps the names in the data rows to the commands. A new data row needs an entry here too: an
    // unknown name would give a null member pointer, and calling through it is undefined.
    const QHash<QString, void (TFrmDanJuGuanLiBase::*)()> commands{
        {u"TianJia"_s, &TFrmDanJuGuanLiBase::TianJia},           {u"XiuGai"_s, &TFrmDanJuGuanLiBase::XiuGai},
        {u"ShanChu"_s, &TFrmDanJuGuanLiBase::ShanChu},           {u"ShenHe"_s, &TFrmDanJuGuanLiBase::ShenHe},
        {u"FanShen"_s, &TFrmDanJuGuanLiBase::FanShen},           {u"ShouKuan"_s, &TFrmDanJuGuanLiBase::ShouKuan},
        {u"XiuGaiYouHui"_s, &TFrmDanJuGuanLiBase::XiuGaiYouHui},
    };
    (w->*commands.value(command))();
    QCOMPARE(answers.texts(), QStringList{message});
    // The right is checked before anything is asked, so no amount prompt may have appeared. The
    // database row is compared as one text to show that neither audit flag nor amounts moved.
    QVERIFY(answers.prompts.isEmpty());
    QCOMPARE(m_set->scalar(u"select ysh || '/' || yjje || '/' || yhje from shdzb"_s).toString(), u"0/0.0000/0.0000"_s);
}

void TstNoteList::receiveAndDiscount_data()
{
    QTest::addColumn<bool>("discount");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // Input is trimmed and rounded to two places, half up: 12.345 is stored as 12.3500 and 0.125
    // as 0.1300. More than the receivable and negative amounts are both accepted. For refused
    // input the stored column plays no part, since the test then compares with the old value.
    QTest::newRow("receive abc") << false << u"abc"_s << u"请输入正确的数字类型！"_s << u"0.0000"_s;
    QTest::newRow("receive empty") << false << u"  "_s << u"请输入正确的数字类型！"_s << u"0.0000"_s;
    QTest::newRow("receive rounded") << false << u" 12.345 "_s << u"修改已收金额成功！"_s << u"12.3500"_s;
    QTest::newRow("receive more than receivable") << false << u"1000"_s << u"修改已收金额成功！"_s << u"1000.0000"_s;
    QTest::newRow("receive negative") << false << u"-5.5"_s << u"修改已收金额成功！"_s << u"-5.5000"_s;
    QTest::newRow("discount") << true << u"0.125"_s << u"修改优惠金额成功！"_s << u"0.1300"_s;
    QTest::newRow("discount abc") << true << u"1,5"_s << u"请输入正确的数字类型！"_s << u"0.0000"_s;
}

void TstNoteList::receiveAndDiscount()
{
    QFETCH(bool, discount);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    // 80.5 less a discount of 0.5 leaves 80.00 receivable, which the receive prompt shows; less
    // the 30 already received it leaves a balance of 50.00, which the discount prompt shows.
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"80.5"_s, u"0.5"_s, u"30"_s, 1}});
    auto *w = openList();
    QVERIFY(w);
    ScriptedAnswers answers;
    // The answer has to be queued before the command runs, because the prompt asks for it from
    // inside the command.
    answers.inputTexts({typed});
    if (discount)
        w->XiuGaiYouHui();
    else
        w->ShouKuan();
    QCOMPARE(answers.prompts, QStringList{discount ? u"当前单据应收余额为：50.00 请输入优惠金额！"_s
                                                   : u"当前单据应收金额为：80.00 请输入已收金额！"_s});
    QCOMPARE(answers.texts(), QStringList{message});
    const QString field = discount ? u"yhje"_s : u"yjje"_s;
    const QString before = discount ? u"0.5000"_s : u"30.0000"_s;
    // Success is read from the expected message, so one body serves both kinds of data row:
    // accepted input must give the new value, refused input must leave 0.5 or 30.
    const bool changed = message.contains(u"成功"_s);
    QCOMPARE(amount(m_set->scalar(u"select "_s + field + u" from shdzb"_s)), changed ? stored : before);
    if (changed) {
        // The notification updates the row in place.
        while (m_dm->deliverOne()) {
        }
        const QVariant v = w->DbGrdEhZb->value(0, field.toUpper());
        QCOMPARE(FixedDecimal::fromText(v.toString()).toString(4), stored);
        QCOMPARE(w->DbGrdEhZb->rowCount(), 1);
        QCOMPARE(w->fRecordCount(), 1);
    }
}

void TstNoteList::auditAndUnauditFromTheList()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"0"_s, 0, 1, 2},
              Note{key(2), number(2)}});
    auto *w = openList();
    QVERIFY(w);
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    ScriptedAnswers answers;
    w->ShenHe();
    QCOMPARE(answers.texts(), QStringList{u"单据审核成功！"_s});
    QCOMPARE(m_set->scalar(u"select ysh from shdzb where lsh = '"_s + key(1) + u"'"_s).toInt(), 1);
    // Notifications wait until deliverOne hands them out one by one; it returns false when none
    // are left. Without this loop the grid would still show the old state.
    while (m_dm->deliverOne()) {
    }
    const int row = w->DbGrdEhZb->locate(u"lsh", key(1));
    QCOMPARE(w->DbGrdEhZb->value(row, u"ysh").toInt(), 1);
    // The row is updated where it stands, so it remains the current one and its two lines stay in
    // the lower grid.
    QCOMPARE(w->DbGrdEhZb->currentRow(), row);
    QCOMPARE(w->DbGrdEhCb->rowCount(), 2);
    answers.clear();
    w->FanShen();
    QCOMPARE(answers.texts(), QStringList{u"单据反审成功！"_s});
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(w->DbGrdEhZb->value(row, u"ysh").toInt(), 0);
}

void TstNoteList::deleteFromTheList()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"0"_s, 0, 1, 3},
              Note{key(2), number(2)}, Note{key(3), number(3)}});
    auto *w = openList();
    QVERIFY(w);
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    {
        // Answers no to the confirmation. The warning must then be the one message, and the count
        // of 3 shows that nothing was deleted.
        ScriptedAnswers no(false);
        w->ShanChu();
        QCOMPARE(no.texts(), QStringList{u"此操作将彻底从数据库中删除本单据，不可恢复！！！"_s});
    }
    QCOMPARE(m_set->scalar(u"select count(*) from shdzb"_s).toInt(), 3);
    ScriptedAnswers yes(true);
    w->ShanChu();
    QCOMPARE(yes.texts().last(), u"单据删除成功！"_s);
    // Only the deleted note had lines, so an empty shdcb shows that its three lines went with the
    // header.
    QCOMPARE(m_set->scalar(u"select count(*) from shdcb"_s).toInt(), 0);
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(pageKeys(w), (QStringList{key(3), key(2)}));
    QCOMPARE(w->fRecordCount(), 2);
    QCOMPARE(w->pagingBar->statusText(), u"共2条. 50条/页.共1页第1页.当前页：2条"_s);
}

void TstNoteList::notificationsFromAnotherWindow()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"100"_s, u"0"_s, u"0"_s, 0, 1, 1},
              Note{key(2), number(2)}});
    auto *w = openList();
    QVERIFY(w);
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    // The number of years depends on the day the test runs, so it is taken before the change and
    // compared with afterwards.
    const int yearsBefore = w->tvYeWuRiQi->topLevelItem(0)->childCount();

    // Added elsewhere: appended, the current row stays, the tree grows to the new year.
    Note n;
    n.wldw = u"客户丙"_s;
    n.ywrq = QDate(2019, 6, 1);
    n.djje = u"77.7"_s;
    const QString lsh = submitNote(n, 0);
    QVERIFY(!lsh.isEmpty());
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(w->DbGrdEhZb->rowCount(), 3);
    const int added = w->DbGrdEhZb->locate(u"lsh", lsh);
    // The new row goes to the end of the page, at index 2, and is not sorted in by key, although
    // the list sorts by LSH descending.
    QCOMPARE(added, 2);
    QCOMPARE(w->DbGrdEhZb->value(added, u"wldw").toString(), u"客户丙"_s);
    // The category was not part of the insert; it arrives with the row read from the header view,
    // where 客户丙 belongs to A3.
    QCOMPARE(w->DbGrdEhZb->value(added, u"wldwlbbh").toString(), u"A3"_s);
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString(), key(1));
    QCOMPARE(w->fRecordCount(), 3); // counted in without a reload
    QCOMPARE(w->pagingBar->statusText(), u"共3条. 50条/页.共1页第1页.当前页：3条"_s);
    QTreeWidgetItem *root = w->tvYeWuRiQi->topLevelItem(0);
    // The oldest year moves from 2024 to 2019 and the gap is filled as well, so five nodes are
    // added, 2023 down to 2019.
    QCOMPARE(root->childCount(), yearsBefore + (2024 - 2019));
    QCOMPARE(root->child(root->childCount() - 1)->text(0), u"2019年"_s);
    QCOMPARE(root->child(root->childCount() - 1)->childCount(), 12);

    // Changed elsewhere (audited by another window): updated in place.
    QString err;
    TCommandInfo changed;
    changed.MessageID = MsgRecordChanged;
    changed.Par1 = u"SHDZBST"_s;
    // 11 is the audit permission and the 1 after the query the new audit state. Par1 is in upper
    // case here and in lower case elsewhere in this test; the list must accept both.
    QVERIFY2(m_dm->dmDjsh(11, err, QStringList{w->Zbzd().GetSql() + u" from shdzbst where lsh = '"_s + key(2) + u"'"_s},
                          1, changed, u"shdzb"_s, key(2)),
             qPrintable(err));
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->locate(u"lsh", key(2)), u"ysh").toInt(), 1);
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString(), key(1));

    // Deleted elsewhere: removed, the count drops, the current row stays.
    TCommandInfo deleted;
    deleted.MessageID = MsgRecordDeleted;
    deleted.Par1 = u"shdzbst"_s;
    // A delete notification carries the key in Par2, as the row can no longer be queried.
    deleted.Par2 = lsh;
    QVERIFY2(m_dm->dmDjSc(10, err, deleted, u"shdzb"_s, lsh), qPrintable(err));
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(w->DbGrdEhZb->rowCount(), 2);
    QCOMPARE(w->fRecordCount(), 2);
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString(), key(1));
    // The line grid still belongs to the current note, which has one line.
    QCOMPARE(w->DbGrdEhCb->rowCount(), 1);

    // Another list's table: nothing happens.
    TCommandInfo other;
    // Uses a key that is in the grid, so a list that ignored the table name in Par1 would drop a
    // row and be noticed.
    other.MessageID = MsgRecordDeleted;
    other.Par1 = u"spzl"_s;
    other.Par2 = key(1);
    w->ExecuteCmd(other);
    QCOMPARE(w->DbGrdEhZb->rowCount(), 2);

    // A batch settlement elsewhere reloads the page.
    m_set->execute(u"update shdzb set djje = 55 where lsh = '"_s + key(1) + u"'"_s);
    // The amount was changed behind the list's back and the command is handed to it directly, so
    // the new 55 can only come from a reload. The current row has to be found again by key
    // afterwards.
    TCommandInfo batch;
    batch.MessageID = MsgBatchSettled;
    batch.Par1 = u"shdzbst"_s;
    w->ExecuteCmd(batch);
    QCOMPARE(w->fRecordCount(), 2);
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString(), key(1));
    QCOMPARE(FixedDecimal::fromText(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"djje").toString()).toText(),
             u"55"_s);
}

void TstNoteList::ownNotificationMakesRowCurrent()
{
    addNotes({Note{key(1), number(1)}, Note{key(2), number(2)}});
    auto *w = openList();
    QVERIFY(w);
    // Filtered to 客户乙: a note of 客户甲 saved from this list still shows, as the current row.
    w->EdtKeHuMin->setText(u"客户乙"_s);
    // setChecked does not open the filter dialog the way a click does, so the condition and the
    // page have to be refreshed by hand in the next two lines.
    w->ChkKeHuMin->setChecked(true);
    w->SetSqlTiaoJian();
    QVERIFY(w->DbGrd1Fill());
    QCOMPARE(w->DbGrdEhZb->rowCount(), 0);
    Note n;
    n.lines = 3;
    // The list's own handle marks the note as coming from a window it opened. Such a note is added
    // even outside the filter and made current, so the operator sees what was just saved.
    const QString lsh = submitNote(n, w->handle());
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(pageKeys(w), QStringList{lsh});
    QCOMPARE(w->DbGrdEhZb->currentRow(), 0);
    QCOMPARE(w->DbGrdEhCb->rowCount(), 3);
}

void TstNoteList::searchNodeStopsForeignAdditions()
{
    addNotes({Note{key(1), number(1)}});
    auto *w = openList();
    QVERIFY(w);
    QVERIFY(w->findBar->selectCaption(u"单据编号"_s));
    w->findBar->cbb2()->setCurrentText(u"等于"_s);
    w->findBar->edt1()->setText(number(1));
    // With the search node current, a note from another window is not appended, since it need not
    // match the search. The grid keeps its single hit.
    w->Search();
    submitNote(Note{}, 0);
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(pageKeys(w), QStringList{key(1)});
}

void TstNoteList::totalsRow()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"7.5"_s, u"0"_s, u"0"_s, 0, 1, 3},
              Note{key(2), number(2)}});
    auto *w = openList();
    QVERIFY(w);
    DataGrid *cb = w->DbGrdEhCb;
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    // Changing the current header row reloads the lines and their sums, so the footer can be read
    // at once.
    QCOMPARE(cb->rowCount(), 3);
    QVERIFY(cb->isFooterVisible());
    // 1.25 × 1, 2, 3: quantities 6, amounts 7.5.
    QCOMPARE(cb->footerText(u"SL"), u"6.00"_s);
    QCOMPARE(cb->footerText(u"JE"), u"7.50"_s);
    QCOMPARE(cb->footerText(u"XH"), u"合计"_s);
    // A note without lines: zero sums.
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(2)));
    QCOMPARE(cb->rowCount(), 0);
    QCOMPARE(cb->footerText(u"SL"), u"0.00"_s);
    QCOMPARE(cb->footerText(u"JE"), u"0.00"_s);
    // 序号 hidden: "合计" moves to the next visible column that is neither 数量 nor 金额.
    cb->setColumnVisible(cb->columnIndex(u"XH"), false);
    // Hiding a column does not move the label by itself; SetHeJiRow places it again and clears it
    // from the old column.
    w->SetHeJiRow();
    QCOMPARE(cb->footerText(u"SPMC"), u"合计"_s);
    QCOMPARE(cb->footerText(u"XH"), QString());
}

void TstNoteList::settingsKeptOnClose()
{
    addNotes({Note{key(1), number(1)}});
    {
        auto *w = openList();
        QVERIFY(w);
        QVERIFY(w->findBar->selectCaption(u"客户名称"_s));
        w->pagingBar->setRecordInAPage(20);
        w->btn20->click(); // line grid hidden
        QVERIFY(!w->DbGrdEhCb->isVisible());
        // Closing writes the settings; the list is then reset so that the second one starts from
        // the files alone.
        w->closeWindow();
        m_list.reset();
    }
    const QString ini = CurZtInfo.IniFile;
    // The fallback values passed to these reads differ from the expected ones, so a missing entry
    // fails the test instead of passing by chance.
    QCOMPARE(IniReadStr(u"Cbb1Text"_s, u"ShdGlSname"_s, ini, {}), u"客户名称"_s);
    QCOMPARE(IniReadInt(u"fRecordInAPage"_s, u"ShdGlSname"_s, ini, 0), 20);
    QCOMPARE(IniReadBool(u"DbGrdCbVisible"_s, u"ShdGlSname"_s, ini, true), false);
    QVERIFY(QFile::exists(CurZtInfo.Path + u"ShdGlSname_db1.db"_s));
    QVERIFY(QFile::exists(CurZtInfo.Path + u"ShdGlSname_db2.db"_s));
    auto *w = openList();
    QVERIFY(w);
    QCOMPARE(w->findBar->currentCaption(), u"客户名称"_s);
    QCOMPARE(w->fRecordInAPage(), 20);
    QVERIFY(!w->DbGrdEhCb->isVisible());
    QCOMPARE(w->btn20->text(), u"∧"_s);
    // Freed without closing (the main window ending with its tabs): kept all the same.
    w->pagingBar->setRecordInAPage(30);
    m_list.reset();
    QCOMPARE(IniReadInt(u"fRecordInAPage"_s, u"ShdGlSname"_s, ini, 0), 30);
}

void TstNoteList::closingWithUnwritableSettings()
{
    auto *w = openList();
    QVERIFY(w);
    // The settings file cannot be written: a folder stands where it would be.
    QFile::remove(CurZtInfo.IniFile);
    QVERIFY(QDir().mkpath(CurZtInfo.IniFile));
    ScriptedAnswers answers;
    w->closeWindow();
    m_list.reset();
    QVERIFY2(answers.allText().contains(u"窗口关闭时出错，请将此错误报告给我们。错误号：201010140742"_s),
             qPrintable(answers.allText()));
    // The failure must leave a trace in the log as well as a message, so both are checked.
    QFile log(m_set->logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(u"33333"_s));
    // Takes the folder away again so that the settings path is free once more.
    QDir(CurZtInfo.IniFile).removeRecursively();
}

// "IsShowModal" of the entry window's section decides: a dialog owned by the list, or a tab of the main window.
void TstNoteList::entryWindowAsDialog()
{
    addNotes(
        {Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"10"_s, u"0"_s, u"0"_s, 0, 1, 1}});
    auto *w = openList();
    QVERIFY(w);
    // The setting is written before the commands run, because each command looks it up when it
    // opens the entry window.
    IniWriteBool(u"IsShowModal"_s, u"ShdXxSname"_s, true, CurZtInfo.IniFile);
    ScriptedAnswers answers(true);
    struct Seen
    {
        int mode = 0;
        QString lsh;
        quintptr from = 0;
        bool modal = false;
    };
    // The display modes are 1 for viewing, 2 for adding and 4 for editing. An added note has no
    // key yet, hence the empty text, and each window carries the list's handle so that its
    // notification can find the way back.
    const QList<std::pair<void (TFrmDanJuGuanLiBase::*)(), Seen>> cases{
        {&TFrmDanJuGuanLiBase::ChaKan, {1, key(1), w->handle(), true}},
        {&TFrmDanJuGuanLiBase::TianJia, {2, QString(), w->handle(), true}},
        {&TFrmDanJuGuanLiBase::XiuGai, {4, key(1), w->handle(), true}},
    };
    for (const auto &[command, expected] : cases) {
        Seen seen;
        ModalDriver modals;
        // Capturing seen by reference is sound because the command returns only after the dialog
        // has closed, while seen is still in scope. The values are copied before closeWindow, as
        // the window may be gone afterwards.
        modals.whenModal<TFrmSonHuoDanXinXi>([&seen](TFrmSonHuoDanXinXi *e) {
            seen = {e->DanJuXianShiFangShi, e->fLSH, e->CmdFormHwnd, e->fIsShowModal};
            e->closeWindow(0);
        });
        (w->*command)();
        QCOMPARE(seen.mode, expected.mode);
        QCOMPARE(seen.lsh, expected.lsh);
        QCOMPARE(seen.from, expected.from);
        QCOMPARE(seen.modal, expected.modal);
    }
}

void TstNoteList::entryWindowAsTab()
{
    addNotes({Note{key(1), number(1)}});
    TestMainWindow main;
    // The list is opened as a tab page here, so it belongs to the main window and m_list stays
    // empty. That is why the test waits for the loading itself instead of using openList.
    auto *w = openWindow<TFrmSonHuoDanGuanLi>(2);
    QVERIFY(w);
    QTRY_VERIFY(!w->Timer1->isActive() && w->DbGrdEhZb->rowCount() == 1);
    IniWriteBool(u"IsShowModal"_s, u"ShdXxSname"_s, false, CurZtInfo.IniFile);
    const int tabs = main->RPgc1->count();
    w->ChaKan();
    // The command returns at once with the entry window as a new current page; nothing is modal,
    // so no ModalDriver is needed.
    QCOMPARE(main->RPgc1->count(), tabs + 1);
    auto *entry = qobject_cast<TFrmSonHuoDanXinXi *>(main->RPgc1->currentWidget());
    QVERIFY(entry);
    QCOMPARE(entry->DanJuXianShiFangShi, 1);
    QCOMPARE(entry->fLSH, key(1));
    QCOMPARE(entry->CmdFormHwnd, w->handle());
    QVERIFY(!entry->fIsShowModal);
}

// A note added in the entry tab page opened by the list arrives in the open list as its current row.
void TstNoteList::noteSavedInTheTabShowsInTheList()
{
    addNotes({Note{key(1), number(1)}, Note{key(2), number(2)}});
    TestMainWindow main;
    auto *w = openWindow<TFrmSonHuoDanGuanLi>(2);
    QVERIFY(w);
    QTRY_VERIFY(!w->Timer1->isActive() && w->DbGrdEhZb->rowCount() == 2);
    IniWriteBool(u"IsShowModal"_s, u"ShdXxSname"_s, false, CurZtInfo.IniFile);
    w->TianJia();
    auto *entry = qobject_cast<TFrmSonHuoDanXinXi *>(main->RPgc1->currentWidget());
    QVERIFY(entry);
    QCOMPARE(entry->DanJuXianShiFangShi, 2);
    ScriptedAnswers answers(true);
    entry->chkAfterSaveAdd->setChecked(false);
    // The window may already have filled in a number of its own; one is supplied only when it has
    // not.
    if (entry->EdtDjbh->text().isEmpty())
        entry->EdtDjbh->setText(u"No-T0001"_s);
    entry->EdtWangLaiDanWei->setText(u"客户丙"_s);
    // A year older than the other notes, so that the tree must grow at its lower end when the note
    // arrives.
    entry->dtpYeWuRiQi->setDate(QDate(2018, 5, 6));
    const int col = entry->StrGrd1->columnOfCaption(u"商品名称"_s);
    QVERIFY(col > 0);
    entry->StrGrd1->SetCells(col, 1, u"螺丝"_s);
    entry->StrGrd1->SetCells(entry->StrGrd1->columnOfCaption(u"数量"_s), 1, u"2"_s);
    entry->StrGrd1->SetCells(entry->StrGrd1->columnOfCaption(u"单价"_s), 1, u"1.5"_s);
    // The cells are set from code and not by typing, so the row is worked out explicitly before
    // saving.
    entry->ReCalc(1);
    QTest::mouseClick(entry->btn1, Qt::LeftButton);
    QVERIFY2(answers.texts().contains(u"保存成功！"_s), qPrintable(answers.texts().join(u'|')));
    while (m_dm->deliverOne()) {
    }
    QCOMPARE(w->DbGrdEhZb->rowCount(), 3);
    const int row = w->DbGrdEhZb->currentRow();
    // The saved note is appended as the third row and made current because it came from a window
    // of this list, and its one line shows in the lower grid.
    QCOMPARE(row, 2);
    QCOMPARE(w->DbGrdEhZb->value(row, u"lsh").toString(), entry->fLSH);
    QCOMPARE(w->DbGrdEhZb->value(row, u"wldw").toString(), u"客户丙"_s);
    QCOMPARE(w->DbGrdEhCb->rowCount(), 1);
    QCOMPARE(w->DbGrdEhCb->value(0, u"spmc").toString(), u"螺丝"_s);
    QTreeWidgetItem *root = w->tvYeWuRiQi->topLevelItem(0);
    QCOMPARE(root->child(root->childCount() - 1)->text(0), u"2018年"_s);

    // Freed while another tab page covers it (the main window ending with its tabs): the line grid the
    // operator left shown stays shown next time.
    w->TianJia();
    // A page covered by another one counts as not visible, and so does its line grid. Saving the
    // plain visibility at this moment would wrongly store the grid as hidden.
    QVERIFY(main->RPgc1->currentWidget() != w);
    QVERIFY(!w->isVisible());
    // Writes the opposite value first, so that reading true after the delete proves the list wrote
    // it.
    IniWriteBool(u"DbGrdCbVisible"_s, u"ShdGlSname"_s, false, CurZtInfo.IniFile);
    delete w;
    QCOMPARE(IniReadBool(u"DbGrdCbVisible"_s, u"ShdGlSname"_s, CurZtInfo.IniFile, false), true);
}

// 1138: the new decimals show at once, without a reload.
void TstNoteList::settingsChangedReformats()
{
    addNotes({Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"12.3456"_s, u"0"_s, u"0"_s, 0, 1,
                   1}});
    auto *w = openList();
    QVERIFY(w);
    const int col = w->DbGrdEhZb->columnIndex(u"DJJE");
    QCOMPARE(w->DbGrdEhZb->displayText(0, col), u"12.35"_s);
    QCOMPARE(w->DbGrdEhCb->rowCount(), 1);
    QCOMPARE(w->DbGrdEhCb->footerText(u"JE"), u"1.25"_s);
    const TXtszInfo before = CurXtszInfo;
    // Three places instead of two: 12.3456 shows as 12.346 where it was 12.35, and the line total
    // 1.25 becomes 1.250.
    CurXtszInfo.JinEXiaoSu = 3;
    CurXtszInfoChanged();
    w->ExecuteCmd(TCommandInfo::settingsChanged());
    QCOMPARE(w->DbGrdEhZb->displayText(0, col), u"12.346"_s);
    QCOMPARE(w->DbGrdEhZb->currentRow(), 0);
    QCOMPARE(w->DbGrdEhCb->rowCount(), 1);
    QCOMPARE(w->DbGrdEhCb->footerText(u"JE"), u"1.250"_s);
    // These settings are global to the program, so the old copy is put back and announced for the
    // tests that follow.
    CurXtszInfo = before;
    CurXtszInfoChanged();
}

// 主表列显示设置, 明细列显示设置 and the sort button, each with the dialog's answer.
void TstNoteList::columnAndSortSettings()
{
    addNotes({Note{key(1), number(1), u"客户乙"_s, u"默认员工"_s, QDate(2024, 3, 5), u"10"_s, u"0"_s, u"0"_s, 0, 1, 2},
              Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 5), u"20"_s},
              Note{key(3), number(3), u"客户乙"_s, u"默认员工"_s, QDate(2024, 3, 5), u"30"_s}});
    auto *w = openList();
    QVERIFY(w);
    w->DbGrdEhZb->setCurrentRow(w->DbGrdEhZb->locate(u"lsh", key(1)));
    ModalDriver modals;
    // The header layout: 单据编号 hidden.
    modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *d) {
        // The handler edits the dialog's column set and sets HasSave, which together with accept
        // makes the list take the layout over.
        d->Lbzd->ColInfos[d->Lbzd->IndexOfDbZdm(u"DJBH"_s)].XSFS = lxsYinCang;
        d->HasSave = true;
        d->accept();
    });
    w->N6->trigger();
    QVERIFY(!w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"DJBH")).visible);
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"LSH")).caption.endsWith(u"↑"_s));
    // Applying a layout rebuilds the columns, so the sort arrow and the current row have to
    // survive it.
    QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString(), key(1));
    // A dialog closed without saving changes nothing.
    modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *d) {
        // Hides a column in the dialog and then rejects: the edit must not leak into the list's
        // own column set.
        d->Lbzd->ColInfos[d->Lbzd->IndexOfDbZdm(u"WLDW"_s)].XSFS = lxsYinCang;
        d->reject();
    });
    w->N6->trigger();
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"WLDW")).visible);
    // The line layout: 序号 hidden moves "合计".
    modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *d) {
        d->Lbzd->ColInfos[d->Lbzd->IndexOfDbZdm(u"XH"_s)].XSFS = lxsYinCang;
        d->HasSave = true;
        d->accept();
    });
    w->N1->trigger();
    QCOMPARE(w->DbGrdEhCb->rowCount(), 2);
    QCOMPARE(w->DbGrdEhCb->footerText(u"SPMC"), u"合计"_s);
    QCOMPARE(w->DbGrdEhCb->footerText(u"JE"), u"3.75"_s); // 1.25 + 2.50
    // Two sort columns through the sort dialog: customer descending, amount ascending.
    QCOMPARE(w->btn22->text(), u"单列排序"_s);
    modals.whenModal<TFrmPaiXuSeZhi>([](TFrmPaiXuSeZhi *d) {
        d->Lbzd->SortType = MuiltFieldSort;
        d->Lbzd->SortFields = {u"WLDW"_s, u"DJJE"_s};
        d->Lbzd->SortValues = {u"desc"_s, u"asc"_s};
        d->HadSave = true;
        d->accept();
    });
    w->btn22->click();
    QCOMPARE(w->btn22->text(), u"多列排序"_s);
    // Customer descending puts 客户甲 with note 2 first, then 客户乙 with 10 and 30, which are notes 1
    // and 3.
    QCOMPARE(pageKeys(w), (QStringList{key(2), key(1), key(3)}));
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"WLDW")).caption.endsWith(u"↑"_s));
    QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"DJJE")).caption.endsWith(u"↓"_s));
    // The page size through the paging bar: page 1 with the new size.
    ScriptedAnswers answers;
    answers.inputTexts({u"2"_s});
    w->pagingBar->changePageSize();
    QCOMPARE(w->fRecordInAPage(), 2);
    // Three notes at two a page make two pages, and the list is on the first with the sort order
    // kept.
    QCOMPARE(w->fPagesCount(), 2);
    QCOMPARE(pageKeys(w), (QStringList{key(2), key(1)}));
}

void TstNoteList::batchSettlementFromTheList()
{
    addNotes({
        // 客户甲, February 2024: open (settled), open and audited (settled), already settled, overpaid, invalid.
        Note{key(1), number(1), u"客户甲"_s, u"默认员工"_s, QDate(2024, 2, 1), u"100.25"_s, u"0.25"_s, u"10"_s},
        Note{key(2), number(2), u"客户甲"_s, u"默认员工"_s, QDate(2024, 2, 29), u"50"_s, u"0"_s, u"0"_s, 1},
        Note{key(3), number(3), u"客户甲"_s, u"默认员工"_s, QDate(2024, 2, 10), u"30"_s, u"0"_s, u"30"_s},
        Note{key(4), number(4), u"客户甲"_s, u"默认员工"_s, QDate(2024, 2, 10), u"30"_s, u"0"_s, u"40"_s},
        Note{key(5), number(5), u"客户甲"_s, u"默认员工"_s, QDate(2024, 2, 10), u"30"_s, u"0"_s, u"0"_s, 0, 0},
        // Outside: another customer, the day after the period.
        Note{key(6), number(6), u"客户乙"_s, u"默认员工"_s, QDate(2024, 2, 10), u"30"_s},
        Note{key(7), number(7), u"客户甲"_s, u"默认员工"_s, QDate(2024, 3, 1), u"30"_s},
    });
    auto *w = openList();
    QVERIFY(w);
    ScriptedAnswers answers(true);
    ModalDriver modals;
    modals.whenModal<TFrmPiLiangJieZang>([](TFrmPiLiangJieZang *dlg) {
        // Checks how the dialog opens before changing anything: by customer and period, with last
        // month proposed.
        QVERIFY(dlg->rb2->isChecked());
        QVERIFY(dlg->chkKeHu->isChecked());
        QCOMPARE(dlg->cbb3->currentText(), u"上月"_s);
        // The blanks around the name must be trimmed, or no note would match. The end date is
        // inclusive, since note 2 lies on 29 February itself.
        dlg->EdtKeHuMin->setText(u" 客户甲 "_s);
        dlg->dtpQ->setDate(QDate(2024, 2, 1));
        dlg->dtpZ->setDate(QDate(2024, 2, 29));
        dlg->btn1->click();
    });
    w->PiLiangJieZang();
    QCOMPARE(answers.texts().last(), u"批量结账成功！"_s);
    const DataPacket p = m_set->query(u"select lsh, yjje from shdzb order by lsh"_s);
    QStringList got;
    for (int r = 0; r < p.rowCount(); ++r)
        got << FixedDecimal::fromText(p.value(r, 1).toString()).toText();
    // Settling sets the received amount to amount less discount: 100.25 - 0.25 = 100 for note 1,
    // replacing the 10 already received, and 50 for note 2. The settled and the overpaid note keep
    // 30 and 40, the invalid one and the two outside the selection stay at 0.
    QCOMPARE(got, (QStringList{u"100"_s, u"50"_s, u"30"_s, u"40"_s, u"0"_s, u"0"_s, u"0"_s}));
    // Every open list reloads: the notification is 1137 of the header view.
    while (m_dm->deliverOne()) {
    }
    const int row = w->DbGrdEhZb->locate(u"lsh", key(1));
    QCOMPARE(w->DbGrdEhZb->value(row, u"yjq").toInt(), 1);

    // By numbers: two blanks add an empty number, unknown numbers are ignored.
    modals.whenModal<TFrmPiLiangJieZang>([](TFrmPiLiangJieZang *dlg) {
        dlg->rb1->click();
        // This way selects by number regardless of customer and date, which reaches notes 6 and 7
        // that the first run left out.
        dlg->EdtDanJuBianHao->setText(number(6) + u"  No-9999 "_s + number(7));
        dlg->btn1->click();
    });
    w->PiLiangJieZang();
    QCOMPARE(answers.texts().last(), u"批量结账成功！"_s);
    QCOMPARE(amount(m_set->scalar(u"select yjje from shdzb where lsh = '"_s + key(6) + u"'"_s)), u"30.0000"_s);
    QCOMPARE(amount(m_set->scalar(u"select yjje from shdzb where lsh = '"_s + key(7) + u"'"_s)), u"30.0000"_s);
    // 100 + 50 + 30 + 40 + 0 + 30 + 30 = 280, so the second run changed nothing but the two
    // numbered notes.
    QCOMPARE(amount(m_set->scalar(u"select sum(yjje) from shdzb"_s)), u"280.0000"_s);

    // Without the permission the gateway refuses.
    CurUser.QuanXian[17] = u'0';
    // Index 17 is permission number 18. The right is cleared in the employee's row as well as in
    // CurUser, so that the check made on the gateway side sees it gone too.
    m_set->execute(u"update ygzl set qx = '"_s + CurUser.QuanXian + u"' where ygxm = '默认员工'"_s);
    modals.whenModal<TFrmPiLiangJieZang>([](TFrmPiLiangJieZang *dlg) {
        dlg->chkKeHu->setChecked(false);
        dlg->btn1->click();
    });
    w->PiLiangJieZang();
    QVERIFY2(answers.texts().last().startsWith(u"批量结账失败！错误："_s), qPrintable(answers.texts().last()));
}

void TstNoteList::screenshots()
{
    QList<Note> notes;
    const QStringList customers{u"客户甲"_s, u"客户乙"_s, u"客户丙"_s, u"客户丁"_s};
    // The remainders spread the values: months 1 to 6, days 1 to 27, which exist in each of these
    // months, one to four lines, and a mix of audited and unaudited notes. Note 60, for example,
    // falls on 7 January.
    for (int i = 1; i <= 60; ++i)
        notes << Note{key(i),
                      number(i),
                      customers.at(i % 4),
                      i % 3 ? u"默认员工"_s : u"张三"_s,
                      QDate(2024, 1 + i % 6, 1 + i % 27),
                      QString::number(i * 10.5),
                      u"0"_s,
                      QString::number(i % 5 * 10),
                      i % 2,
                      1,
                      1 + i % 4};
    addNotes(notes);
    auto *w = openList();
    QVERIFY(w);
    w->resize(1366, 768);
    // Gives the event loop time to lay out and paint the new size before the picture is taken.
    QTest::qWait(50);
    QVERIFY(w->grab().save(ScreenshotPath(u"notelist.png"_s)));
    TFrmPiLiangJieZang dlg;
    // Sets up the dialog before it takes its designed size. It is shown without being modal, so
    // the test can go on and grab it.
    dlg.ChuShiZhi();
    dlg.resize(dlg.designedSize);
    dlg.show();
    QVERIFY(dlg.grab().save(ScreenshotPath(u"pljz.png"_s)));
    TFrmKeHuCaKanXuanZe picker;
    picker.ChuShiZhi();
    picker.resize(picker.designedSize);
    picker.show();
    QVERIFY(picker.grab().save(ScreenshotPath(u"cakanxuanze.png"_s)));
}

// Supplies main with the application object that widgets need. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code compiled along with it.
QTEST_MAIN(TstNoteList)
#include "tst_notelist.moc"
