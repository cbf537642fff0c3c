// A new user's first session with the goods list, from the main menu: a two-level category tree, a goods item
// added, copied and changed through its entry form, searches by name and by price, a sort on two columns, 120
// goods at 50 a page, a column hidden and still hidden after the list was reopened, the page exported to
// .xlsx, and a category deleted with its goods. Screenshots of each step go to the screenshot folder.

#include "common/datapacket.h"
#include "frame/filedialogs.h"
#include "frame/findbar.h"
#include "frame/gridlayoutbinding.h"
#include "frame/pagingbar.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"
#include "testfixtures.h"
#include "testmainwindow.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tmystringgrid2.h"
#include "widgets/tfrmpaixusezhi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Plays one long session against a test account set, with each step building on the rows,
// selection and settings left by the one before, so the steps cannot be reordered. Menu actions
// and button clicks drive the goods window, ScriptedAnswers supplies typed names and records
// messages, and ModalDriver works the dialogs that a click opens. After a change, deliverAll lets
// pending deliveries reach the window before the test reads its tree or grid. Results are checked
// in the window and, at key points, directly in the database.
QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Reads one field down the loaded rows in grid order, so comparisons also check the sequence of
// the goods.
QStringList column(const DataGrid *grid, QStringView field)
{
    QStringList l;
    for (int r = 0; r < grid->rowCount(); ++r)
        l << grid->value(r, field).toString();
    return l;
}

// Repeats until deliverOne reports that nothing was left. Draining in a loop matters because one
// change may leave more than one delivery waiting.
void deliverAll()
{
    while (Dm1->deliverOne()) {
    }
}

} // namespace

class TestMasterListUser : public QObject
{
    Q_OBJECT

    TFrmSangPinZiLiaoGuanLi *openFromMenu(TestMainWindow &main)
    {
        QAction *item = main->findChild<QAction *>(u"mnSangPinZiLiao"_s);
        if (!item)
            return nullptr;
        // Counted before the trigger, so that exactly one additional tab proves the menu item
        // opened a new window.
        const int tabs = main->RPgc1->count();
        item->trigger();
        if (main->RPgc1->count() != tabs + 1)
            return nullptr;
        auto *w = qobject_cast<TFrmSangPinZiLiaoGuanLi *>(main->RPgc1->currentWidget());
        // Opening finishes later than the trigger, so this waits up to 10 seconds. Every failure
        // in this function gives a null pointer, which the caller must check.
        if (!w || !QTest::qWaitFor([&] { return w->isOpened(); }, 10000))
            return nullptr;
        return w;
    }

    // The result of saving is not checked, so a picture that cannot be written does not fail the
    // test.
    void shoot(TestMainWindow &main, const QString &name) { main->grab().save(ScreenshotPath(name)); }

    // Runs `fill` on the goods form the click opens, then saves it.
    static void onGoodsForm(ModalDriver &modals, std::function<void(TFrmSangPinZiLiaoXinXi *)> fill)
    {
        // Must be registered before the click, because a modal form keeps the click from returning
        // until it closes. The handler holds its own copy of fill, since it runs after this
        // function has returned.
        modals.whenModal<TFrmSangPinZiLiaoXinXi>([fill](TFrmSangPinZiLiaoXinXi *f) {
            QTest::qWait(50); // its one-shot load
            f->chkAfterSaveAdd->setChecked(false);
            fill(f);
            // The form's display mode is part of the name, so forms opened in different modes do
            // not overwrite each other's picture.
            f->grab().save(ScreenshotPath(u"user-form-%1.png"_s.arg(f->DanJuXianShiFangShi)));
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        });
    }

private slots:
    void firstSession()
    {
        TestAccountSet set;
        QVERIFY2(set.isValid(), qPrintable(set.error()));
        // Locals are destroyed in reverse order: the main window goes first, then the data module,
        // and the account set they work on last.
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        TestMainWindow main;
        main->resize(1280, 760);
        ScriptedAnswers answers;
        ModalDriver modals;

        // The goods list from the menu: empty.
        TFrmSangPinZiLiaoGuanLi *w = openFromMenu(main);
        QVERIFY(w);
        QCOMPARE(w->DbGrdEh1->rowCount(), 0);
        QCOMPARE(w->pagingBar->statusText(), u"共0条. 50条/页.共0页第1页.当前页：0条"_s);
        shoot(main, u"user-1-empty.png"_s);

        // Two levels of categories through the popup.
        w->tv1->setCurrentItem(w->tv1->rootItem());
        answers.inputTexts({u"五金"_s});
        // The menu is never popped up here, so its signal is sent by hand to run whatever prepares
        // the items before one is triggered.
        emit w->pm1->aboutToShow();
        menuItem(w->pm1, u"新建下级分类"_s)->trigger();
        deliverAll();
        // Looked up after the deliveries, when the tree holds the new category.
        QTreeWidgetItem *wuJin = w->tv1->rootItem()->child(0);
        QVERIFY(wuJin);
        QCOMPARE(wuJin->text(0), u"五金"_s);
        w->tv1->setCurrentItem(wuJin);
        answers.inputTexts({u"螺栓"_s});
        menuItem(w->pm1, u"新建下级分类"_s)->trigger();
        deliverAll();
        QCOMPARE(wuJin->childCount(), 1);
        QTreeWidgetItem *luoShuan = wuJin->child(0);
        QCOMPARE(TFenLeiTree::levelOf(luoShuan), 2);
        // The level is stored in the database as well, and must agree with the depth that the tree
        // reports.
        QCOMPARE(set.scalar(u"select cc from spfl where lbmc = '螺栓'"_s).toInt(), 2);
        // The selection decides where the next goods item goes; the entry form shows it as the
        // category path.
        w->tv1->setCurrentItem(luoShuan);
        QCOMPARE(answers.texts(), (QStringList{u"分类添加成功！"_s, u"分类添加成功！"_s}));

        // Add a goods item in 螺栓.
        answers.clear();
        onGoodsForm(modals, [](TFrmSangPinZiLiaoXinXi *f) {
            // A failed comparison leaves just this lambda. The form is still saved and closed, so
            // the session is not left hanging in the dialog.
            QCOMPARE(f->edtLbPath->text(), u"(所有)\\五金\\螺栓"_s);
            f->edtSpmc->setText(u"六角螺栓"_s);
            f->edtXhgg->setText(u"M8"_s);
            f->edtDw->setText(u"个"_s);
            f->edtDj->setText(u"2.5"_s);
        });
        QTest::mouseClick(w->btnTianJia, Qt::LeftButton);
        // Nothing pending means the handler ran, which proves that the click really opened the
        // form.
        QVERIFY(!modals.pending());
        QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
        deliverAll();
        QCOMPARE(column(w->DbGrdEh1, u"SPMC"), QStringList{u"六角螺栓"_s});
        QCOMPARE(w->DbGrdEh1->currentRow(), 0);

        // Copy it into a second one.
        onGoodsForm(modals, [](TFrmSangPinZiLiaoXinXi *f) {
            // The copy arrives filled in from the current row, so changing the specification is
            // enough to tell the two goods apart.
            QCOMPARE(f->edtSpmc->text(), u"六角螺栓"_s);
            f->edtXhgg->setText(u"M10"_s);
        });
        QTest::mouseClick(w->btnFuZhiTianJia, Qt::LeftButton);
        deliverAll();
        QCOMPARE(column(w->DbGrdEh1, u"XHGG"), (QStringList{u"M8"_s, u"M10"_s}));
        // The new row becomes the current one, and the change below relies on that to open the
        // copy and not the first item.
        QCOMPARE(w->DbGrdEh1->currentRow(), 1);

        // Change the copy's price.
        onGoodsForm(modals, [](TFrmSangPinZiLiaoXinXi *f) {
            QCOMPARE(f->edtXhgg->text(), u"M10"_s);
            f->edtDj->setText(u"3.2"_s);
        });
        QTest::mouseClick(w->btnXiuGai, Qt::LeftButton);
        deliverAll();
        // 3.2 was typed, but the grid shows prices with two decimals.
        QCOMPARE(w->DbGrdEh1->displayText(1, w->DbGrdEh1->columnIndex(u"DJ")), u"3.20"_s);
        // Counts goods that have a category. The 118 added later have none, which is what
        // separates them when the category is deleted.
        QCOMPARE(set.scalar(u"select count(*) from spzl where lbbh is not null"_s).toInt(), 2);
        shoot(main, u"user-2-added.png"_s);

        // Search by name, then by price.
        w->pnl3->selectCaption(u"商品名称"_s);
        w->pnl3->edt1()->setText(u"六角"_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        QCOMPARE(w->DbGrdEh1->rowCount(), 2);
        w->pnl3->selectCaption(u"单价"_s);
        w->pnl3->cbb2()->setCurrentText(u">"_s);
        w->pnl3->edt1()->setText(u"3"_s);
        QTest::mouseClick(w->pnl3->btnFind(), Qt::LeftButton);
        // The prices are 2.5 and 3.2, so \"greater than 3\" leaves the copy alone.
        QCOMPARE(column(w->DbGrdEh1, u"XHGG"), QStringList{u"M10"_s});
        shoot(main, u"user-3-search.png"_s);
        // The search has to be closed first, or the later count of 120 would be limited by the
        // price condition.
        QTest::mouseClick(w->pnl3->btnCloseFind(), Qt::LeftButton);
        QVERIFY(!w->inSearch());

        // 118 more goods directly: 120 at 50 a page.
        QStringList more;
        // For i = 8 this gives an id of 2019 followed by 8 padded to 13 digits, the name 商品008,
        // the unit 盒 and price 8 % 7 = 1. Prices repeat from 0 to 6, while id and name stay
        // unique.
        for (int i = 1; i <= 118; ++i)
            more << u"insert into spzl(id, spmc, xhgg, dw, dj) values ('2019%1', '商品%2', 'X', '%3', %4)"_s
                        .arg(i, 13, 10, QChar(u'0'))
                        .arg(i, 3, 10, QChar(u'0'))
                        .arg(i % 2 ? u"个"_s : u"盒"_s)
                        .arg(i % 7);
        // These rows bypass the window, so it knows nothing of them until the click below loads
        // the list again.
        set.execute(more);
        QTest::mouseClick(w->btn27, Qt::LeftButton);
        QCOMPARE(w->pagingBar->statusText(), u"共120条. 50条/页.共3页第1页.当前页：50条"_s);
        QTest::mouseClick(w->pagingBar->btnLast(), Qt::LeftButton);
        // Two full pages take 100 of the 120 goods, which leaves 20.
        QCOMPARE(w->DbGrdEh1->rowCount(), 20);
        QCOMPARE(w->pagingBar->statusText(), u"共120条. 50条/页.共3页第3页.当前页：20条"_s);
        shoot(main, u"user-4-last-page.png"_s);

        // Sort by name, then price, both descending, through the sort dialog.
        modals.whenModal<TFrmPaiXuSeZhi>([](TFrmPaiXuSeZhi *dlg) {
            // Clicks near the left edge, on the button's mark: the centre of a wide radio button
            // can lie outside the area that reacts to the mouse.
            QTest::mouseClick(dlg->findChild<QRadioButton *>(u"RbDuoLie"_s), Qt::LeftButton, {}, QPoint(8, 8));
            auto *available = dlg->findChild<QListWidget *>(u"LstKeXuan"_s);
            const QList<QListWidgetItem *> price = available->findItems(u"单价"_s, Qt::MatchExactly);
            // Checked before first() is used, which needs a list that is not empty.
            QCOMPARE(price.size(), 1);
            available->setCurrentItem(price.first());
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnAdd"_s), Qt::LeftButton);
            dlg->grab().save(ScreenshotPath(u"user-sort-dialog.png"_s));
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
        });
        QTest::mouseClick(w->btn22, Qt::LeftButton);
        // Just the price was added in the dialog, so the name was already among the chosen fields
        // and stays the leading one.
        QCOMPARE(w->Lbzd->cols().SortFields, (QStringList{u"SPMC"_s, u"DJ"_s}));
        QCOMPARE(w->btn22->text(), u"多列排序"_s);
        // Sorting reloads the page the user is on and does not jump back to the first.
        QCOMPARE(w->pagingBar->currentPage(), 3);
        // The way a row is read is passed in, because the query result is read by column number
        // and the grid's packet by field name.
        auto pairs = [](const DataPacket &p, int from, int count, auto value) {
            QStringList l;
            for (int r = from; r < from + count; ++r)
                l << value(p, r);
            return l;
        };
        // The database sorts the same goods independently. Rows 101 to 150 are page 3 at 50 a
        // page, and 20 of them exist.
        const DataPacket q = set.query(u"select spmc, dj from spzl order by spmc desc, dj desc rows 101 to 150"_s);
        const QStringList want = pairs(q, 0, q.rowCount(), [](const DataPacket &p, int r) -> QString {
            return p.value(r, 0).toString() + u"|"_s + p.value(r, 1).toString();
        });
        const QStringList got =
            pairs(w->DbGrdEh1->packet(), 0, w->DbGrdEh1->rowCount(), [](const DataPacket &p, int r) -> QString {
                return p.value(r, u"SPMC").toString() + u"|"_s + p.value(r, u"DJ").toString();
            });
        QCOMPARE(got, want);
        QVERIFY(w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"SPMC")).caption.endsWith(u"↑"_s));
        QVERIFY(w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"DJ")).caption.endsWith(u"↑"_s));

        // Hide 备注 through the column dialog; it stays hidden after reopening.
        modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *dlg) {
            auto *grid = dlg->findChild<TMyStringGrid2 *>(u"StrGrd1"_s);
            QVERIFY(grid);
            int row = 0;
            // Row 0 is skipped, which lets 0 mean \"not found yet\"; the outer loop stops as soon
            // as a row is set. The caption is looked for in the first four cells of each row.
            for (int r = 1; r < grid->RowCount() && !row; ++r)
                for (int c = 0; c < 4; ++c)
                    if (grid->Cells(c, r) == u"备注"_s)
                        row = r;
            QVERIFY(row > 0);
            grid->SetRow(row);
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnMode"_s), Qt::LeftButton);
            dlg->grab().save(ScreenshotPath(u"user-column-dialog.png"_s));
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
        });
        QTest::mouseClick(w->btn13, Qt::LeftButton);
        QVERIFY(!w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"BZ")).visible);
        const int tabs = main->RPgc1->count();
        w->closeWindow();
        // The tab may disappear a little after closeWindow returns, so the count is polled. The
        // old window pointer is not used again and is replaced by the reopened window.
        QTRY_COMPARE(main->RPgc1->count(), tabs - 1);
        w = openFromMenu(main);
        QVERIFY(w);
        QVERIFY(!w->DbGrdEh1->column(w->DbGrdEh1->columnIndex(u"BZ")).visible);
        // The sort on two columns is kept across reopening too, not just the hidden column.
        QCOMPARE(w->btn22->text(), u"多列排序"_s);
        shoot(main, u"user-5-reopened.png"_s);

        // Export the page.
        const QString file = QFileInfo(set.home()).absolutePath() + u"/商品.xlsx"_s;
        // Answers the file question with a fixed path, so that no dialog waits for a user. It
        // refers to a local variable and is removed right after the export.
        SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) { return file; });
        answers.clear();
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        SetFileDialogHook({});
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(QFileInfo(file).size() > 0);

        // Delete 五金 with its sub-category and goods.
        answers.clear();
        w->tv1->setCurrentItem(w->tv1->rootItem()->child(0));
        // Both goods belong to the sub-category 螺栓, so selecting 五金 must list the goods of the
        // levels below it as well.
        QCOMPARE(w->DbGrdEh1->rowCount(), 2);
        menuItem(w->pm1, u"删除选中分类"_s)->trigger();
        // Just the final message is compared, which leaves room for texts recorded earlier in the
        // deletion.
        QCOMPARE(answers.texts().last(), u"分类删除成功！"_s);
        deliverAll();
        QCOMPARE(w->tv1->rootItem()->childCount(), 0);
        QCOMPARE(set.scalar(u"select count(*) from spfl"_s).toInt(), 0);
        // Of the 120 goods the two in the deleted branch are gone; the 118 without a category must
        // survive.
        QCOMPARE(set.scalar(u"select count(*) from spzl"_s).toInt(), 118);
        QCOMPARE(w->pagingBar->recordCount(), 118);
        shoot(main, u"user-6-category-deleted.png"_s);
    }
};

QTEST_MAIN(TestMasterListUser)
#include "tst_masterlist_user.moc"
