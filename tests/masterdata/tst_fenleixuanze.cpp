// The category picker on a real account set, run modally as its callers run it: picking the root and a
// category, the sub-category list, preselection (also of a code that is gone), cancelling, and adding
// categories from the dialog when the caller allows it.

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "testfixtures.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Adds five categories on three levels to the account set: flbh is the code of the parent, null at
// the top, and cc is the level, 1 at the top. The expectations below lean on exactly these rows,
// from the number in the progress text to the sub-category lists, so a row added here changes
// several of them.
struct Session : TestSession
{
    // An account set that is not valid gets no rows and the constructor returns early; the tests
    // therefore check ok before they open a dialog.
    Session() : TestSession(false)
    {
        if (!set.isValid())
            return;
        // 五金 with 螺丝 (and its 细牙) and 螺母; 电料 beside it.
        set.execute({
            u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a', '五金', null, 1)"_s,
            u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a1', '螺丝', 'a', 2)"_s,
            u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a2', '螺母', 'a', 2)"_s,
            u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a11', '细牙', 'a1', 3)"_s,
            u"insert into spfl(lbbh, lbmc, flbh, cc) values ('b', '电料', null, 1)"_s,
        });
    }
};

// Runs the picker on spfl modally; `inside` acts on the open dialog and should close it.
int runPicker(TfrmFenLeiXuanZe &dlg, const QString &preselected, int addQx,
              const std::function<void(TfrmFenLeiXuanZe *)> &inside)
{
    // The table, the preselected code and the permission are set before ChuShiZhi, and the handler
    // is registered before showModalDialog, because that call returns only when the dialog has
    // closed.
    dlg.FlTb = u"spfl"_s;
    dlg.SelectedFenLei = preselected;
    dlg.FlTjQx = addQx;
    dlg.ChuShiZhi();
    ModalDriver modals;
    modals.whenModal<TfrmFenLeiXuanZe>(inside, {.title = u"分类选择"_s});
    return dlg.showModalDialog();
}

// Sends a press and a release through the widget's mouse handling, so a disabled button stays
// without effect, as it would for a user.
void click(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestFenLeiXuanZe : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTreeAndTitle();
    void pickRoot();
    void pickCategoryWithChildren();
    void stalePreselectionLeavesRoot();
    void cancelAndNoSelection();
    void addButtonsFollowPermission_data();
    void addButtonsFollowPermission();
    void addFromPicker();
    void addRefusedAndFailing();
    void largeTree();
    void failedQuery();
    void screenshot();
};

void TestFenLeiXuanZe::opensWithTreeAndTitle()
{
    Session s;
    QVERIFY(s.ok);
    TfrmFenLeiXuanZe dlg;
    bool checked = false;
    // A failed QVERIFY or QCOMPARE in the lambda returns from the lambda only, not from the test
    // function. The flag set near its end shows that every check before it was reached.
    runPicker(dlg, {}, 0, [&](TfrmFenLeiXuanZe *p) {
        QCOMPARE(p->windowTitle(), u"分类选择"_s);
        QCOMPARE(p->lblTitle->text(), u"分类选择"_s);
        QVERIFY(p->pnlProgress->isHidden());
        // The number counts the rows of spfl and not the root: five inserted rows give 5. The text
        // keeps the final count although the panel is already hidden.
        QCOMPARE(p->pnlProgress->text(), u"正在取得分类树，已到到（5）个分类。"_s);
        // The root is the single top-level item; 五金 and 电料, whose flbh is null, hang below it and
        // make its two children.
        QCOMPARE(p->tv1->topLevelItemCount(), 1);
        QTreeWidgetItem *root = p->tv1->rootItem();
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 2);
        // The path joins the names from the root down with backslashes: a11 has the parent a1,
        // which has the parent a, which gives (所有), 五金, 螺丝, 细牙.
        QCOMPARE(TFenLeiTree::pathOf(p->tv1->findByCode(u"a11"_s)), u"(所有)\\五金\\螺丝\\细牙"_s);
        for (QPushButton *b : {p->btnSelect, p->btnCancel, p->btnAddSibling, p->btnAddChild})
            QVERIFY(!b->text().isEmpty());
        QCOMPARE(p->btnSelect->text(), u"选择当前分类"_s);
        QCOMPARE(p->btnCancel->text(), u"取消并关闭"_s);
        QCOMPARE(p->btnAddSibling->text(), u"新增同级分类"_s);
        QCOMPARE(p->btnAddChild->text(), u"新增下级分类"_s);
        checked = true;
        click(p->btnCancel);
    });
    QVERIFY(checked);
}

void TestFenLeiXuanZe::pickRoot()
{
    Session s;
    QVERIFY(s.ok);
    TfrmFenLeiXuanZe dlg;
    const int result = runPicker(dlg, {}, 0, [](TfrmFenLeiXuanZe *p) {
        QVERIFY(TFenLeiTree::isRoot(p->tv1->currentItem()));
        click(p->btnSelect);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The root's code is empty, so an empty selectedCode alone cannot tell the picked root from a
    // cancelled dialog. HadSelected makes the difference.
    QVERIFY(dlg.HadSelected);
    QCOMPARE(dlg.selectedCode(), QString());
    QCOMPARE(dlg.selectedPath(), u"(所有)"_s);
    // The root's empty code first and last, every category once between (siblings in the order the query gave).
    QStringList codes = dlg.ChildFenLeiJi.split(u',');
    QCOMPARE(codes.takeFirst(), u"''"_s);
    QCOMPARE(codes.takeLast(), u"''"_s);
    // Siblings have no fixed order, so the five codes left between the two ends are sorted before
    // they are compared.
    codes.sort();
    QCOMPARE(codes, (QStringList{u"'a'"_s, u"'a1'"_s, u"'a11'"_s, u"'a2'"_s, u"'b'"_s}));
}

void TestFenLeiXuanZe::pickCategoryWithChildren()
{
    Session s;
    QVERIFY(s.ok);
    // Without 细牙 the subtree of 五金 is just two siblings, which leaves two possible orders of the
    // list to allow for below.
    s.set.execute(u"delete from spfl where lbbh = 'a11'"_s);
    {
        TfrmFenLeiXuanZe dlg;
        runPicker(dlg, u"a"_s, 0, [](TfrmFenLeiXuanZe *p) {
            QCOMPARE(p->tv1->currentCode(), u"a"_s);
            click(p->btnSelect);
        });
        QVERIFY(dlg.HadSelected);
        QCOMPARE(dlg.selectedCode(), u"a"_s);
        QCOMPARE(dlg.selectedPath(), u"(所有)\\五金"_s);
        // The category, its two children (in the order the query gave them), the category again.
        QVERIFY2(dlg.ChildFenLeiJi == u"'a','a1','a2','a'"_s || dlg.ChildFenLeiJi == u"'a','a2','a1','a'"_s,
                 qPrintable(dlg.ChildFenLeiJi));
    }
    {
        // A category deeper down: selected with its parent opened.
        s.set.execute(u"insert into spfl(lbbh, lbmc, flbh, cc) values ('a11', '细牙', 'a1', 3)"_s);
        TfrmFenLeiXuanZe dlg;
        runPicker(dlg, u"a11"_s, 0, [](TfrmFenLeiXuanZe *p) {
            QCOMPARE(p->tv1->currentCode(), u"a11"_s);
            QVERIFY(p->tv1->findByCode(u"a1"_s)->isExpanded());
            // Another node picked by the user.
            p->tv1->setCurrentItem(p->tv1->findByCode(u"a1"_s));
            click(p->btnSelect);
        });
        // The result follows the node that is current when the button is pressed: a11 was
        // preselected, but a1 is picked, so the path ends at 螺丝.
        QCOMPARE(dlg.selectedPath(), u"(所有)\\五金\\螺丝"_s);
        // The list covers the whole subtree of a1 and not only the picked node: its own code, then
        // a11, then its own code again.
        QCOMPARE(dlg.ChildFenLeiJi, u"'a1','a11','a1'"_s);
    }
}

void TestFenLeiXuanZe::stalePreselectionLeavesRoot()
{
    Session s;
    QVERIFY(s.ok);
    TfrmFenLeiXuanZe dlg;
    // No row of spfl has this code, so there is no node to select and the root stays current.
    // Pressing the button then counts as a real choice of the root, with HadSelected true and an
    // empty code.
    runPicker(dlg, u"20100101000000000"_s, 0, [](TfrmFenLeiXuanZe *p) {
        QCOMPARE(p->tv1->currentItem(), p->tv1->rootItem());
        click(p->btnSelect);
    });
    QVERIFY(dlg.HadSelected);
    QCOMPARE(dlg.selectedCode(), QString());
}

void TestFenLeiXuanZe::cancelAndNoSelection()
{
    Session s;
    QVERIFY(s.ok);
    // Collects the messages, so that the refusal can be read right after the click while the
    // picker is still open.
    ScriptedAnswers answers;
    TfrmFenLeiXuanZe dlg;
    const int result = runPicker(dlg, u"a"_s, 0, [&](TfrmFenLeiXuanZe *p) {
        // Nothing selected: the dialog says so and stays.
        p->tv1->setCurrentItem(nullptr);
        click(p->btnSelect);
        QCOMPARE(answers.texts(), QStringList{u"请选择一个类别"_s});
        QVERIFY(p->isVisible());
        QVERIFY(!p->HadSelected);
        // A category is made current before cancelling, to show that a current node is not enough:
        // without btnSelect neither HadSelected nor ChildFenLeiJi is filled.
        p->tv1->setCurrentItem(p->tv1->findByCode(u"b"_s));
        click(p->btnCancel);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!dlg.HadSelected);
    QCOMPARE(dlg.ChildFenLeiJi, QString());
}

void TestFenLeiXuanZe::addButtonsFollowPermission_data()
{
    QTest::addColumn<int>("qx");
    QTest::addColumn<bool>("shown");
    // A permission of 0 stands for a caller that does not allow adding, and both add buttons stay
    // away.
    QTest::newRow("no adding") << 0 << false;
    QTest::newRow("goods categories") << int(Qx::SangPinFenLeiTianJia) << true;
}

void TestFenLeiXuanZe::addButtonsFollowPermission()
{
    QFETCH(int, qx);
    QFETCH(bool, shown);
    Session s;
    QVERIFY(s.ok);
    TfrmFenLeiXuanZe dlg;
    runPicker(dlg, {}, qx, [&](TfrmFenLeiXuanZe *p) {
        // isVisible is true only while the whole chain of parents is on screen, so this has to be
        // asked inside the callback and not after the dialog has closed.
        QCOMPARE(p->btnAddSibling->isVisible(), shown);
        QCOMPARE(p->btnAddChild->isVisible(), shown);
        QVERIFY(p->btnSelect->isVisible());
        click(p->btnCancel);
    });
}

void TestFenLeiXuanZe::addFromPicker()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    // The names are used up in this order, one for each click on an add button: below 螺母, beside
    // the new node, below the root.
    answers.inputTexts({u"新类"_s, u"同级"_s, u"顶层"_s});
    TfrmFenLeiXuanZe dlg;
    QString newCode;
    runPicker(dlg, u"a2"_s, Qx::SangPinFenLeiTianJia, [&](TfrmFenLeiXuanZe *p) {
        // Below 螺母: the new node is selected, 螺母 opened.
        click(p->btnAddChild);
        newCode = p->tv1->currentCode();
        QCOMPARE(p->tv1->currentPath(), u"(所有)\\五金\\螺母\\新类"_s);
        QVERIFY(p->tv1->findByCode(u"a2"_s)->isExpanded());
        // Beside it.
        click(p->btnAddSibling);
        // 新类 is the current node after the first add, so its sibling 同级 also lands below 螺母.
        QCOMPARE(p->tv1->currentPath(), u"(所有)\\五金\\螺母\\同级"_s);
        // Below the root.
        p->tv1->setCurrentItem(p->tv1->rootItem());
        click(p->btnAddChild);
        QCOMPARE(p->tv1->currentPath(), u"(所有)\\顶层"_s);
        // 五金, 电料 and the new 顶层.
        QCOMPARE(p->tv1->rootItem()->childCount(), 3);
        // Back to 螺母 before selecting, so that the list of sub-categories is built for the node
        // that just got two children.
        p->tv1->setCurrentItem(p->tv1->findByCode(u"a2"_s));
        click(p->btnSelect);
    });
    QCOMPARE(answers.texts(), (QStringList{u"分类添加成功！"_s, u"分类添加成功！"_s, u"分类添加成功！"_s}));
    QCOMPARE(newCode, s.set.scalar(u"select lbbh from spfl where lbmc = '新类'"_s).toString());
    // A new category gets the level of its parent plus one: 螺母 has cc 2, so both additions below
    // it have 3.
    QCOMPARE(s.set.scalar(u"select flbh || ':' || cc from spfl where lbmc = '新类'"_s).toString(), u"a2:3"_s);
    QCOMPARE(s.set.scalar(u"select flbh || ':' || cc from spfl where lbmc = '同级'"_s).toString(), u"a2:3"_s);
    // Below the root flbh is stored as null and not as the root's empty code, like the top-level
    // rows of the fixture, and the level is 1.
    QVERIFY(s.set.scalar(u"select flbh from spfl where lbmc = '顶层'"_s).isNull());
    QCOMPARE(s.set.scalar(u"select cc from spfl where lbmc = '顶层'"_s).toInt(), 1);
    // The picked category's list has the two new ones.
    QCOMPARE(dlg.ChildFenLeiJi.count(u','), 3);
    QVERIFY(dlg.ChildFenLeiJi.startsWith(u"'a2',"_s + QuotedStr(newCode) + u","_s));

    // Every other window of the kind hears of them, as coming from this dialog.
    const QList<TCommandInfo> sent = s.deliverAll();
    QCOMPARE(sent.size(), 3);
    for (const TCommandInfo &c : sent) {
        QCOMPARE(c.MessageID, int(MsgCategoryAdded));
        QCOMPARE(c.Par2.toString(), u"spfl"_s);
        QCOMPARE(c.CtrlFormHandle, dlg.handle());
    }
    // Par1 carries the code of the parent, not that of the new category: a2 for the first addition
    // and an empty text for the one below the root.
    QCOMPARE(sent.at(0).Par1.toString(), u"a2"_s);
    QCOMPARE(sent.at(2).Par1.toString(), QString());
}

void TestFenLeiXuanZe::addRefusedAndFailing()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    // Two names are enough for three clicks, since the click on the root is refused before a name
    // is asked for. A prompt there would use up the first name.
    answers.inputTexts({u"螺丝"_s, u"电料"_s});
    TfrmFenLeiXuanZe dlg;
    runPicker(dlg, {}, Qx::SangPinFenLeiTianJia, [&](TfrmFenLeiXuanZe *p) {
        click(p->btnAddSibling); // on the root
        QVERIFY(answers.prompts.isEmpty());
        p->tv1->setCurrentItem(p->tv1->findByCode(u"a2"_s));
        click(p->btnAddSibling); // 螺丝 is there already
        p->tv1->setCurrentItem(p->tv1->rootItem());
        click(p->btnAddChild); // 电料 too
        QCOMPARE(p->tv1->currentItem(), p->tv1->rootItem());
        QCOMPARE(p->tv1->rootItem()->childCount(), 2);
        click(p->btnCancel);
    });
    // The two refusals of a name in use differ in wording: the first comes from adding a sibling,
    // the second from adding a child.
    QCOMPARE(answers.texts(), (QStringList{u"此为系统分类，不可添加同级分类！"_s, u"本级分类已存在相同的类别名称！"_s,
                                           u"同级分类下已存在相同的类别名称！"_s}));
    QCOMPARE(s.set.scalar(u"select count(*) from spfl"_s).toInt(), 5);
    QVERIFY(s.deliverAll().isEmpty());
}

void TestFenLeiXuanZe::largeTree()
{
    Session s;
    QVERIFY(s.ok);
    // 5,000 categories: 50 top-level ones with 99 below each.
    QStringList sqls;
    // 50 top-level rows plus 50 times 99 children make 5,000; with the five rows of the session
    // the progress text must say 5005.
    for (int t = 0; t < 50; ++t) {
        // The number is padded to three digits, so 49 gives t049, while the names use the plain
        // number: 大类49.
        const QString top = u"t%1"_s.arg(t, 3, 10, QChar(u'0'));
        sqls << u"insert into spfl(lbbh, lbmc, flbh, cc) values ('%1', '大类%2', null, 1)"_s.arg(top).arg(t);
        // The first arg replaces %1 in both places, the start of the child's code and its flbh,
        // and the second replaces both %2. For t 49 and c 98 the code is t049c98 with the parent
        // t049.
        for (int c = 0; c < 99; ++c)
            sqls << u"insert into spfl(lbbh, lbmc, flbh, cc) values ('%1c%2', '小类%2', '%1', 2)"_s.arg(top).arg(c);
    }
    s.set.execute(sqls);
    TfrmFenLeiXuanZe dlg;
    runPicker(dlg, u"t049c98"_s, 0, [](TfrmFenLeiXuanZe *p) {
        QCOMPARE(p->pnlProgress->text(), u"正在取得分类树，已到到（5005）个分类。"_s);
        QCOMPARE(p->tv1->currentPath(), u"(所有)\\大类49\\小类98"_s);
        click(p->btnSelect);
    });
    // A category without children still gives its code twice, once at each end of the list.
    QCOMPARE(dlg.ChildFenLeiJi, u"'t049c98','t049c98'"_s);
}

void TestFenLeiXuanZe::failedQuery()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TfrmFenLeiXuanZe dlg;
    // This table does not exist in the account set, so reading the categories fails. The test does
    // the steps of runPicker itself because runPicker always sets spfl.
    dlg.FlTb = u"nosuchfl"_s;
    // The code exists in spfl but cannot be found in a tree that holds only the root, so the root
    // must end up selected.
    dlg.SelectedFenLei = u"a"_s;
    dlg.ChuShiZhi();
    ModalDriver modals;
    modals.whenModal<TfrmFenLeiXuanZe>([&](TfrmFenLeiXuanZe *p) {
        // The gateway said why; the dialog is left with the root, open, selected, the panel gone.
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY(p->pnlProgress->isHidden());
        QCOMPARE(p->tv1->topLevelItemCount(), 1);
        QCOMPARE(p->tv1->currentItem(), p->tv1->rootItem());
        QCOMPARE(p->tv1->rootItem()->childCount(), 0);
        QCOMPARE(p->lblTitle->text(), u"分类选择"_s);
        click(p->btnCancel);
    });
    dlg.showModalDialog();
    QVERIFY(!dlg.HadSelected);
}

void TestFenLeiXuanZe::screenshot()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute({u"insert into spfl(lbbh, lbmc, flbh, cc) values ('c', '办公用品', null, 1)"_s,
                   u"insert into spfl(lbbh, lbmc, flbh, cc) values ('c1', '纸张', 'c', 2)"_s,
                   u"insert into spfl(lbbh, lbmc, flbh, cc) values ('b1', '电线电缆', 'b', 2)"_s});
    TfrmFenLeiXuanZe dlg;
    runPicker(dlg, u"a11"_s, Qx::SangPinFenLeiTianJia, [](TfrmFenLeiXuanZe *p) {
        // The picture is taken of the hosting dialog if there is one, otherwise of the picker
        // itself.
        QWidget *shown = p->hostDialog() ? static_cast<QWidget *>(p->hostDialog()) : p;
        QVERIFY(shown->grab().save(ScreenshotPath(u"fenleixuanze.png"_s)));
        // The panel as it stands while a large tree loads.
        p->pnlProgress->setText(u"正在取得分类树，已到到（1200）个分类。"_s);
        // Loading is over by the time the callback runs, so the panel is filled and shown by hand
        // for the second picture and hidden again afterwards.
        p->pnlProgress->show();
        QVERIFY(shown->grab().save(ScreenshotPath(u"fenleixuanze_loading.png"_s)));
        p->pnlProgress->hide();
        click(p->btnCancel);
    });
}

QTEST_MAIN(TestFenLeiXuanZe)
#include "tst_fenleixuanze.moc"
