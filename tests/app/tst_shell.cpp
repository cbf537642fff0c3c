// The main window as a shell: its menu, the tabs of function windows, the function-window base (tab names,
// closing, notifications, size memory) and the closing question. The session runs on a real account set
// with 默认员工 logged in.

#include "app/accountsetcommands.h"
#include "app/menutable.h"
#include "frame/tfrmbase.h"
#include "app/tfrmzucuangkou.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"
#include "testmainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A function window that records what the base and the host do to it.
class TFrmProbe : public TFrmBase
{
public:
    // tabsOfTwoInstances expects this title as the tab text, so the two have to change together.
    TFrmProbe() { setWindowTitle(u"探针窗口"_s); }
    void ChuShiZhi() override
    {
        // The name goes into two places that the tests check: the tab name, as "_ProbeSname" plus
        // the handle, and the entries under which the window size is kept.
        sName = u"ProbeSname"_s;
        ++chuShiZhiCalls;
    }
    // IDs are appended in order of arrival, so comparing the whole list also catches a
    // notification that came twice or out of order.
    void ExecuteCmd(const TCommandInfo &cmd) override { received << cmd.MessageID; }
    // The answer is read at the moment of closing, so a test can switch a window from refusing to
    // agreeing while it is open.
    bool FormCloseQuery() override { return allowClose; }
    void FormActivate() override { ++activations; }
    void FormShow() override { ++shows; }

    // Unsaved changes: the probe's state is `state`; mark() takes it as saved.
    QString EditedState() override { return state; }
    void mark() { markUnchanged(); }

    QString state;
    QList<int> received;
    bool allowClose = true;
    int chuShiZhiCalls = 0;
    int activations = 0;
    int shows = 0;
};

// Flattens one menu level into texts, with "-" for a separator. A submenu shows up by its title
// only and is not entered, which is why 相关设置 is an item of 系统维护 and also has a data row of its
// own.
QStringList menuItems(QMenu *menu)
{
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? u"-"_s : a->text());
    return items;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private:
    // Declared before the session, so that even without cleanup() the session would be destroyed
    // first, members being destroyed in reverse order.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;

private slots:
    void init()
    {
        // Runs before each data row as well, so every row starts on a fresh account set and a
        // fresh login.
        m_set = std::make_unique<TestAccountSet>();
        QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
        m_dm = std::make_unique<TDm1>();
        QVERIFY(loginDefaultOperator(*m_dm, *m_set));
        // A global that tests change: windowPlaceKept switches it off and a forced close leaves it
        // false. Without the reset, closingQuestion would depend on the order of the tests.
        AskBeforeClose = true;
    }
    void cleanup()
    {
        // The session goes first, because it was logged in on the account set that the next line
        // takes away.
        m_dm.reset();
        m_set.reset();
        // Also global. refusedPermissions replaces the rights in it, and they must not reach the
        // next test.
        CurUser = TUser();
    }

    void menuLayout_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // The items stand in menu order, so a moved item or separator fails the row just as a
        // missing one does.
        QTest::newRow("系统维护") << u"系统维护"_s
                                  << QStringList{u"相关设置"_s,
                                                 u"操作员管理"_s,
                                                 u"修改当前用户密码"_s,
                                                 u"单据编号规则设置"_s,
                                                 u"-"_s,
                                                 u"账套数据备份"_s,
                                                 u"账套数据恢复"_s,
                                                 u"-"_s,
                                                 u"清除所有数据"_s,
                                                 u"-"_s,
                                                 u"软件在线升级"_s,
                                                 u"退出系统"_s};
        // A submenu of 系统维护; the test finds it by title like the top menus.
        QTest::newRow("相关设置") << u"相关设置"_s << QStringList{u"系统设置"_s, u"杂项设置"_s};
        QTest::newRow("业务管理") << u"业务管理"_s
                                  << QStringList{u"送货单据管理"_s, u"-"_s, u"商品资料管理"_s, u"客户资料管理"_s,
                                                 u"员工资料管理"_s};
        QTest::newRow("送货对账") << u"送货对账"_s << QStringList{u"送货明细对账"_s, u"送货单据对账"_s};
        QTest::newRow("整体统计") << u"整体统计"_s << QStringList{u"日报表"_s, u"月报表"_s,   u"年报表"_s,
                                                                  u"-"_s,      u"客户报表"_s, u"经手人报表"_s};
        QTest::newRow("明细统计") << u"明细统计"_s
                                  << QStringList{u"日报表"_s,   u"月报表"_s,     u"年报表"_s, u"-"_s,
                                                 u"客户报表"_s, u"经手人报表"_s, u"-"_s,      u"商品报表"_s};
        // The menu and its only item share one caption, so the message for this item names it
        // twice: 联系我们→联系我们.
        QTest::newRow("联系我们") << u"联系我们"_s << QStringList{u"联系我们"_s};
    }
    void menuLayout()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        TFrmZuCuangKou w;
        // The menu bar is compared in every row, so a change to a top menu fails all the rows and
        // not just its own.
        QStringList top;
        for (QAction *a : w.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{u"系统维护"_s, u"业务管理"_s, u"送货对账"_s, u"整体统计"_s, u"明细统计"_s,
                                   u"联系我们"_s}));
        QMenu *found = nullptr;
        // findChildren searches recursively and so reaches submenus too. The loop does not stop at
        // a match, so of two menus with one title the last would be compared.
        for (QMenu *m : w.findChildren<QMenu *>()) {
            if (m->title() == menu)
                found = m;
        }
        QVERIFY(found);
        QCOMPARE(menuItems(found), items);
    }

    // Every item does something the operator sees: a window, a question, a prompt, a file dialog, or the
    // plain statement that the function is not there yet.
    void everyMenuItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Keyed by the action's object name. The value is what WhatItShows reports: the kind, a
        // colon, then the class of a window or the text of a prompt, box or file dialog.
        const QHash<QString, QString> answers = {
            {u"mnXiTonSeZhi"_s, u"modal:TFrmXiTonSeZhi"_s},
            {u"mnPuTonSeZhi"_s, u"modal:TFrmPuTonSeZhi"_s},
            {u"mnCaoZuoYuanGuanLi"_s, u"modal:TFrmCaoZuoYuanGuanLi"_s},
            {u"mnXiuGaiMiMa"_s, u"input:先输入旧密码!"_s},
            {u"mnBianHaoGuiZe"_s, u"modal:TFrmBianHaoBuiZe"_s},
            {u"mnZtbf"_s, u"file:请输入备份文件名及备份位置"_s},
            {u"mnZtHf"_s, u"box:此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s},
            {u"mnQingChu"_s, u"box:此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！"_s},
            {u"mnTuiChu"_s, u"box:确认要关闭软件吗？"_s},
            // The test home names no update server.
            {u"mnUpdate"_s,
             u"box:尚未设置升级服务器，无法在线升级。\n请在程序文件夹中 set/Set.Ini 的 [Install] 节填写升级服务器的地址（UpdateBaseUrl）。"_s},
            {u"mnSangPinZiLiao"_s, u"tab:TFrmSangPinZiLiaoGuanLi"_s},
            {u"mnWangLaiDanWei"_s, u"tab:TFrmWangLaiDanWeiGuanLi"_s},
            {u"mnYuanGonZiLiao"_s, u"tab:TFrmYuanGonZiLiaoGuanLi"_s},
            {u"mnSonHuoDanGuanLi"_s, u"tab:TFrmSonHuoDanGuanLi"_s},
            {u"mnSonHuoMinXiTonJi"_s, u"tab:TFrmSonHuoMinXiTonJi"_s},
            {u"mnSonHuoDanJuTonJi"_s, u"tab:TFrmSonHuoDanJuTonJi"_s},
            {u"mnZenTiAnRi"_s, u"tab:TFrmXiaoSouZenTiTonJiAnRi"_s},
            {u"mnZenTiAnYue"_s, u"tab:TFrmXiaoSouZenTiTonJiAnYue"_s},
            {u"mnZenTiAnNian"_s, u"tab:TFrmXiaoSouZenTiTonJiAnNian"_s},
            {u"mnZenTiAnKeHu"_s, u"tab:TFrmXiaoSouZenTiTonJiAnKeHu"_s},
            {u"mnZenTiAnJinSouRen"_s, u"tab:TFrmXiaoSouZenTiTonJiAnJinSouRen"_s},
            {u"mnMinXiAnRi"_s, u"tab:TFrmXiaoSouMinXiTonJiAnRi"_s},
            {u"mnMinXiAnYue"_s, u"tab:TFrmXiaoSouMinXiTonJiAnYue"_s},
            {u"mnMinXiAnNian"_s, u"tab:TFrmXiaoSouMinXiTonJiAnNian"_s},
            {u"mnMinXiAnKeHu"_s, u"tab:TFrmXiaoSouMinxiTonJiAnKeHu"_s},
            {u"mnMinXiAnJinSouRen"_s, u"tab:TFrmXiaoSouMinxiTonJiAnJinSouRen"_s},
            {u"mnMinXiAnSangPin"_s, u"tab:TFrmXiaoSouMinxiTonJiAnSangPin"_s},
        };
        // The rows come from the menu table itself, so a new entry is tested without being added
        // here. If it is available but has no answer above, value() gives an empty string and the
        // test fails with its own message.
        for (const TMenuEntry &e : mainMenuEntries()) {
            if (e.kind == TMenuEntry::Separator)
                continue;
            // An entry that is not available is expected to show its notice whatever the table
            // above says, so its answer there counts only once the entry becomes available.
            const QString expected = e.available() ? answers.value(e.name) : u"box:"_s + notAvailableText(e);
            // Captions such as 日报表 occur in two menus; the joined path keeps their row names
            // apart.
            QTest::newRow(qPrintable(e.path.join(u'/'))) << e.name << expected;
        }
    }
    void everyMenuItem()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QVERIFY2(!expected.isEmpty(), "an available entry without an expectation here");
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false);
        w.show();
        QAction *action = w.findChild<QAction *>(name);
        QVERIFY(action);
        // The action runs inside WhatItShows because a modal window or a question would otherwise
        // block the test at trigger(). Just the first thing seen is compared, so a follow-up
        // message does not matter.
        const QStringList seen = WhatItShows(w, [action] { action->trigger(); });
        QVERIFY2(!seen.isEmpty(), "the item did nothing visible");
        QCOMPARE(seen.first(), expected);
        QVERIFY(w.isVisible()); // nothing here ends the program: every question was answered "否"
    }

    void refusedPermissions()
    {
        TFrmZuCuangKou w;
        // Changed after the window was built, so the checks below pass only if the rights are read
        // when a function is opened. A string of zeros refuses permission 38 and the system
        // settings, but not permission 2.
        CurUser.QuanXian = QString(44, u'0');
        ScriptedAnswers capture;
        // A refusal gives a null pointer, adds no tab and shows exactly one message.
        QVERIFY(!w.DaKaiZiCuangKou<TFrmProbe>(38));
        QCOMPARE(w.RPgc1->count(), 0);
        QCOMPARE(capture.messages.size(), 1);
        QCOMPARE(capture.messages.first().text, u"该操作需要“销售情况统计”权限"_s);
        // Emptied so that the next size check counts the second refusal alone.
        capture.clear();
        // The settings dialog is refused in other words than a tab window: 此操作需要：“…” here,
        // 该操作需要“…” above.
        w.findChild<QAction *>(u"mnXiTonSeZhi"_s)->trigger();
        QCOMPARE(capture.messages.size(), 1);
        QCOMPARE(capture.messages.first().text, u"此操作需要：“系统设置”权限"_s);
        // Permission 2 is always granted.
        QVERIFY(w.DaKaiZiCuangKou<TFrmProbe>(2));
    }

    // Functions that are not there yet test the permission first, and name their whole menu path, so that
    // items of one caption in two menus differ.
    void notAvailableItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("联系我们 granted")
            << u"mnLianXiWoMen"_s << true << u"“联系我们→联系我们”功能尚未提供，将在以后的版本中加入。"_s;
        // The refused rows expect the permission text alone; any further message would make the
        // list longer and fail the comparison.
        QTest::newRow("明细统计 refused") << u"mnMinXiAnRi"_s << false << u"该操作需要“销售情况统计”权限"_s;
        QTest::newRow("对账 refused") << u"mnSonHuoDanJuTonJi"_s << false << u"该操作需要“生成对账单”权限"_s;
    }
    void notAvailableItems()
    {
        QFETCH(QString, name);
        QFETCH(bool, granted);
        QFETCH(QString, expected);
        TFrmZuCuangKou w;
        if (!granted)
            CurUser.QuanXian = QString(44, u'0');
        ScriptedAnswers capture;
        // The whole list is compared below, so the item must show one message and no second one.
        w.findChild<QAction *>(name)->trigger();
        QCOMPARE(capture.texts(), QStringList{expected});
    }

    // Two instances of one window get two tabs with different names; closing one tab closes only its window.
    void tabsOfTwoInstances()
    {
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false);
        w.show();
        // QPointer turns null when the window is deleted, which is how the checks below tell a
        // closed window from one that is merely hidden.
        QPointer<TFrmProbe> a = w.DaKaiZiCuangKou<TFrmProbe>(2);
        QPointer<TFrmProbe> b = w.DaKaiZiCuangKou<TFrmProbe>(2);
        QVERIFY(a && b && a != b);
        // The host calls ChuShiZhi itself, once for each window. The tab name needs this, as it is
        // built from the sName set there.
        QCOMPARE(a->chuShiZhiCalls, 1);
        QVERIFY(!a->fIsShowModal);
        QCOMPARE(w.RPgc1->count(), 2);
        // The handle makes the name unique: a window with handle 7 would be called "_ProbeSname7".
        QCOMPARE(a->TabSheetName, u"_ProbeSname"_s + QString::number(a->handle()));
        QVERIFY(a->TabSheetName != b->TabSheetName);
        QCOMPARE(w.tabName(0), a->TabSheetName);
        QCOMPARE(w.tabName(1), b->TabSheetName);
        QCOMPARE(w.RPgc1->tabText(1), u"探针窗口"_s);
        // The window opened last comes to the front.
        QCOMPARE(w.RPgc1->currentWidget(), b.data());
        QCOMPARE(b->shows, 1);

        // Activation through the tab strip reaches the window.
        const int before = a->activations;
        // Opening already activated the window some number of times, so the test compares with the
        // count taken before and not with a fixed number.
        w.TsActive(a->TabSheetName);
        QCOMPARE(w.RPgc1->currentWidget(), a.data());
        QCOMPARE(a->activations, before + 1);
        // Only the active tab shows a close button.
        QVERIFY(w.RPgc1->tabBar()->tabButton(0, QTabBar::RightSide)->isVisible());
        QVERIFY(!w.RPgc1->tabBar()->tabButton(1, QTabBar::RightSide)->isVisible());

        // A caption change renames the tab.
        b->setWindowTitle(u"改名"_s);
        // At this point b is not the current tab, so this also shows that the new caption goes to
        // the window's own tab and not to the active one.
        QCOMPARE(w.RPgc1->tabText(1), u"改名"_s);

        // A window that refuses keeps its tab.
        a->allowClose = false;
        // Clicks the real button, so the whole path from the tab strip to FormCloseQuery is
        // tested. Events are then processed, so that a close that was merely queued would show up
        // before the checks.
        QTest::mouseClick(static_cast<QAbstractButton *>(w.RPgc1->tabBar()->tabButton(0, QTabBar::RightSide)),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(a);
        QCOMPARE(w.RPgc1->count(), 2);

        a->allowClose = true;
        QTest::mouseClick(static_cast<QAbstractButton *>(w.RPgc1->tabBar()->tabButton(0, QTabBar::RightSide)),
                          Qt::LeftButton);
        // The window may be deleted only after the click has returned, hence the wait.
        QTRY_VERIFY(!a);
        QVERIFY(b);
        QCOMPARE(w.RPgc1->count(), 1);
        QCOMPARE(w.tabName(0), b->TabSheetName);

        // Names without a tab do nothing.
        w.TsActive(u"_nothing"_s);
        w.TsFree(u"_nothing"_s);
        QCOMPARE(w.RPgc1->count(), 1);

        // A third instance never takes a name that was used before.
        QPointer<TFrmProbe> c = w.DaKaiZiCuangKou<TFrmProbe>(2);
        // One tab is left after a was closed. Numbering by open tabs would give the new window 2
        // again, the number b would have had as the second one.
        QVERIFY(c->handle() != b->handle());
        QCOMPARE(w.tabIndex(c->TabSheetName), 1);
    }

    // Open windows receive every notification; a closed one no longer does.
    void notificationsWhileOpen()
    {
        TFrmZuCuangKou w;
        QPointer<TFrmProbe> a = w.DaKaiZiCuangKou<TFrmProbe>(2);
        QPointer<TFrmProbe> b = w.DaKaiZiCuangKou<TFrmProbe>(2);
        // AddCommand only queues the notification; deliverOne() hands it to the windows. The main
        // window is never shown here, so delivery does not depend on visibility.
        m_dm->commandList().AddCommand(1134, u"spzl"_s, QVariant(), QVariant());
        QVERIFY(m_dm->deliverOne());
        QCOMPARE(a->received, QList<int>{1134});
        QCOMPARE(b->received, QList<int>{1134});
        a->close();
        // The second command must wait until a is really gone, or it would not test a closed
        // window.
        QTRY_VERIFY(!a);
        m_dm->commandList().AddCommand(1136, u"spzl"_s, QVariant(), QVariant());
        QVERIFY(m_dm->deliverOne()); // would crash on a window that stayed registered after its end
        // The list adds up over both deliveries: b got each command once, in order.
        QCOMPARE(b->received, (QList<int>{1134, 1136}));
    }

    // A modal window remembers its size in fIniFile, except when it was closed maximised.
    void sizeMemory()
    {
        // The path is joined without a separator, so home() has to end with a slash.
        const QString ini = m_set->home() + u"set/Set.Ini"_s;
        // Each run builds a new probe, so a size can pass from one run to the next only through
        // the settings file.
        auto run = [&](std::function<void(QDialog *)> whileOpen) {
            TFrmProbe frm;
            // No host opens this window, so the test calls ChuShiZhi by hand; without it sName
            // would not be set and the size could not be found under ProbeSname.
            frm.ChuShiZhi();
            frm.fIniFile = ini;
            frm.designedSize = QSize(500, 300);
            ModalDriver modal;
            // Registered before the dialog opens, because showModalDialog() returns only after the
            // dialog has closed.
            modal.whenModal<QDialog>([&](QDialog *d) {
                // A failed QVERIFY in the callback leaves only the callback, so reject() still
                // runs and the dialog cannot hang the test.
                whileOpen(d);
                d->reject();
            });
            frm.showModalDialog();
            QVERIFY(!frm.fIsShowModal);
            QVERIFY(!frm.hostDialog());
        };
        QSize shown;
        run([&](QDialog *d) {
            shown = d->size();
            QVERIFY(d->findChild<TFrmProbe *>()->fIsShowModal);
            d->resize(640, 410);
        });
        QCOMPARE(shown, QSize(500, 300)); // the designed size while nothing is saved
        // The dialog was closed with reject(), so the size is kept on cancelling too.
        QCOMPARE(IniReadInt(u"FormWidth"_s, u"ProbeSname"_s, ini, 0), 640);
        QCOMPARE(IniReadInt(u"FormHeight"_s, u"ProbeSname"_s, ini, 0), 410);

        run([&](QDialog *d) {
            shown = d->size();
            // Events are processed so that the dialog is really maximised by the time it closes.
            d->showMaximized();
            QCoreApplication::processEvents();
        });
        QCOMPARE(shown, QSize(640, 410));
        // Still the size from the first run: the maximised close overwrote nothing.
        QCOMPARE(IniReadInt(u"FormWidth"_s, u"ProbeSname"_s, ini, 0), 640);
        QCOMPARE(IniReadInt(u"FormHeight"_s, u"ProbeSname"_s, ini, 0), 410);

        // A window without a settings file keeps nothing.
        TFrmProbe other;
        // Set by hand because ChuShiZhi is not called; fIniFile stays unset, which is the case
        // under test.
        other.sName = u"OtherSname"_s;
        ModalDriver modal;
        modal.whenModal<QDialog>([](QDialog *d) { d->reject(); });
        other.showModalDialog();
        QVERIFY(IniFile(ini).keys(u"OtherSname"_s).isEmpty());
    }

    // A modal window's FormCloseQuery can keep its dialog open.
    void modalCloseQuery()
    {
        TFrmProbe frm;
        frm.ChuShiZhi();
        frm.allowClose = false;
        int attempts = 0;
        ModalDriver modal;
        // With every set, the callback runs again as long as the dialog stays open. Attempts 1 and
        // 2 are refused; the third sets allowClose first, so closeWindow succeeds and the dialog
        // returns Accepted with attempts at 3.
        modal.whenModal<QDialog>(
            [&](QDialog *) {
                if (++attempts == 3)
                    frm.allowClose = true;
                frm.closeWindow(QDialog::Accepted);
            },
            {.every = true});
        QCOMPARE(frm.showModalDialog(), int(QDialog::Accepted));
        QCOMPARE(attempts, 3);
    }

    void closingQuestion()
    {
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false);
        w.show();
        QPointer<TFrmProbe> a = w.DaKaiZiCuangKou<TFrmProbe>(2);
        {
            // The block ends this set of answers before the next one is created.
            ScriptedAnswers no(false);
            QVERIFY(!w.close());
            QCOMPARE(no.messages.size(), 1);
            QCOMPARE(no.messages.first().kind, MessageKind::Question);
            QCOMPARE(no.messages.first().text, u"确认要关闭软件吗？"_s);
            QVERIFY(w.isVisible());
            QVERIFY(a);
        }
        ScriptedAnswers capture(true);
        // The answers would say yes, but the list must stay empty: the window has to close without
        // asking at all.
        w.forcedClose();
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(capture.messages.isEmpty());
        QCOMPARE(AskBeforeClose, false);
        QTRY_VERIFY(!a); // the open windows close with the program
        // Closing the main window also closes the database connection of the session.
        QVERIFY(!m_dm->SqlCon1().isOpen());
    }

    void windowPlaceKept_data()
    {
        QTest::addColumn<QRect>("normal");
        QTest::newRow("inside the screen") << QRect(40, 30, 1100, 560);
        // No window manager draws a title bar here: the window must not move down at every start.
        QTest::newRow("at the screen's top") << QRect(0, 0, 1100, 560);
    }
    void windowPlaceKept()
    {
        QFETCH(QRect, normal);
        QTemporaryDir home;
        // The set folder has to exist before the window writes its place to set/Set.Ini there.
        QVERIFY(QDir().mkpath(home.filePath(u"set"_s)));
        // These tests close the window with no scripted answers, so the closing question must be
        // off.
        AskBeforeClose = false;
        {
            // The block destroys the first window, so the next one can know the place only from
            // the file.
            TFrmZuCuangKou w(home.path());
            w.setStartUpOnShow(false);
            w.showAtStart();
            QTRY_VERIFY(w.isMaximized());
            // The window has to leave the maximised state first, so that the geometry set next
            // becomes its normal one. The wait after it makes sure the place has arrived before
            // close() stores it.
            w.showNormal();
            w.setGeometry(normal);
            QTRY_COMPARE(w.geometry(), normal);
            QVERIFY(w.close());
        }
        // Each next start is maximised again and returns to the kept place from there.
        for (int start = 0; start < 2; ++start) {
            TFrmZuCuangKou w(home.path());
            w.setStartUpOnShow(false);
            w.showAtStart();
            QTRY_VERIFY(w.isMaximized());
            QCOMPARE(w.normalGeometry(), normal);
            QVERIFY(w.close());
        }
        const IniFile ini(home.filePath(u"set/Set.Ini"_s));
        // Stored as x,y,width,height, so the first row gives "40,30,1100,560".
        QCOMPARE(ini.readString(u"FrmZuCuangKou"_s, u"Geometry"_s),
                 u"%1,%2,%3,%4"_s.arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()));
        QCOMPARE(ini.readString(u"FrmZuCuangKou"_s, u"Screen"_s), QGuiApplication::primaryScreen()->name());
    }

    void windowPlaceFromAHandEditedFile_data()
    {
        QTest::addColumn<QString>("kept");
        // An empty value means that nothing is written, so the key is missing as at a first start.
        QTest::newRow("none") << QString();
        QTest::newRow("damaged") << u"!!"_s;
        QTest::newRow("three numbers") << u"1,2,1100"_s;
        // Four valid numbers, but a window of 0 by 0 could not be used.
        QTest::newRow("no size") << u"10,10,0,0"_s;
        // Well formed and of a good size, but no screen would show any of it.
        QTest::newRow("off every screen") << u"50000,50000,1100,560"_s;
    }
    void windowPlaceFromAHandEditedFile()
    {
        // What is no usable place gives the screen's, as at the first start.
        QFETCH(QString, kept);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(u"set"_s)));
        if (!kept.isEmpty())
            QVERIFY(IniFile(home.filePath(u"set/Set.Ini"_s)).writeString(u"FrmZuCuangKou"_s, u"Geometry"_s, kept));
        AskBeforeClose = false;
        TFrmZuCuangKou w(home.path());
        w.setStartUpOnShow(false);
        w.showAtStart();
        QTRY_VERIFY(w.isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w.normalGeometry().topLeft(), screen.topLeft());
        // The minimum size wins where the screen is smaller, in each direction by itself: a screen
        // of 800 by 800 and a minimum of 1000 by 500 would give 1000 by 800.
        QCOMPARE(w.normalGeometry().size(), screen.size().expandedTo(w.minimumSize()));
    }

    // Quitting with a window that holds unsaved changes asks about them as well, the window shown; no keeps
    // the program and the window open. A forced close asks nothing.
    void unsavedChangesWhenQuitting()
    {
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false);
        w.show();
        QPointer<TFrmProbe> a = w.DaKaiZiCuangKou<TFrmProbe>(2);
        QPointer<TFrmProbe> b = w.DaKaiZiCuangKou<TFrmProbe>(2);
        QVERIFY(a && b);
        // Takes the empty state as saved; the text set next differs from it, which makes a the one
        // window with unsaved changes.
        a->mark();
        a->state = u"typed"_s;
        b->mark(); // unchanged
        // Brings b to the front, so the later check on the current tab proves that quitting
        // switched to a.
        w.TsActive(b->TabSheetName);
        {
            ScriptedAnswers answers(true);
            // Used in order: yes to closing the program, no to giving up the changes. The second
            // answer alone keeps everything open.
            answers.answer({true, false});
            QVERIFY(!w.close());
            QCOMPARE(answers.texts(),
                     (QStringList{u"确认要关闭软件吗？"_s, u"当前窗口的修改尚未保存，确定放弃修改吗？"_s}));
            QVERIFY(w.isVisible());
            QVERIFY(a && b);
            QCOMPARE(w.RPgc1->currentWidget(), a.data()); // the window asking is shown
        }
        {
            ScriptedAnswers yes(true);
            // Still different from the marked state, so the question comes again. There are two
            // texts and not three, because b has nothing unsaved.
            a->state = u"typed again"_s;
            QVERIFY(w.close());
            QCOMPARE(yes.texts(),
                     (QStringList{u"确认要关闭软件吗？"_s, u"当前窗口的修改尚未保存，确定放弃修改吗？"_s}));
            QTRY_VERIFY(!a && !b);
        }
    }

    void forcedCloseAsksNothing()
    {
        TFrmZuCuangKou w;
        w.setStartUpOnShow(false);
        w.show();
        QPointer<TFrmProbe> a = w.DaKaiZiCuangKou<TFrmProbe>(2);
        a->mark();
        a->state = u"typed"_s;
        // Any question would be answered no and could keep the window open, so an unwanted one
        // fails the wait below as well as the message check.
        ScriptedAnswers capture(false);
        w.forcedClose();
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(capture.messages.isEmpty());
        QTRY_VERIFY(!a);
    }

    void statusTexts()
    {
        TFrmZuCuangKou w;
        // SetState() takes the account set's name from this global; the operator's name comes from
        // the login in init().
        CurZtInfo.Name = u"测试账套"_s;
        w.SetState();
        QCOMPARE(w.statPanel[0]->text(), u"当前账套： 测试账套"_s);
        QCOMPARE(w.statPanel[1]->text(), u"登录操作员： 默认员工"_s);
        QCOMPARE(w.statPanel[0]->minimumWidth(), 250);
        QCOMPARE(w.statPanel[1]->minimumWidth(), 200);
        QCOMPARE(w.statPanel[2]->minimumWidth(), 50);
        // Tested as a bit, because the alignment may carry a vertical flag as well.
        QVERIFY(w.statPanel[2]->alignment() & Qt::AlignRight);
    }
};

// The tests create widgets, so they need the application object that QTEST_MAIN sets up before
// running them.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
