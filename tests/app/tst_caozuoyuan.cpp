// Operators on a real account set: the list and its notifications, adding and removing, the permission
// dialog and its 44-character string, and password changes of the logged-in and of other operators.

#include "app/passwordcommands.h"
#include "app/tfrmcaozuoyuanguanli.h"
#include "app/tfrmcaozuoyuanquanxianguanli.h"
#include "widgets/datagrid.h"
#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The MD5 of empty input. An empty password is stored as this hash, not as an empty field.
const QString EmptyHash = u"d41d8cd98f00b204e9800998ecf8427e"_s;
// printf '%s' 新密码 | iconv -f UTF-8 -t GBK | md5sum
const QString XinMiMaHash = u"8b3821304f34afddf40cd415149290ef"_s;
// printf '%s' 密码 | iconv -f UTF-8 -t GBK | md5sum
const QString MiMaGbkHash = u"d2293e30f0c964c5f6242486aa8a483c"_s;

// The positions the dialog never ticks.
bool alwaysZero(int k)
{
    // k counts from 1, as box(k) does; the index in the permission string is k - 1. Positions 41
    // to 44 are part of the saved string but have no check box.
    return k == 1 || k == 2 || k == 14 || k == 15 || k >= 41;
}

// The cast of every test here: the default operator, who is logged in, a second operator 张三, and
// 李四, who is only an employee. The operator list therefore starts with two rows. Tests must check
// ok first, since dm is null when the account set is invalid.
struct Session
{
    TestAccountSet set;
    std::unique_ptr<TDm1> dm;
    bool ok = false;

    Session()
    {
        if (!set.isValid())
            return;
        // Has to come before the update below, which changes an existing employee and would
        // otherwise match no row.
        set.addMasterData();
        // 张三 becomes a second operator with a password and a short permission string.
        set.execute(u"update ygzl set kdl = 1, qx = '0011', mm = '900150983cd24fb0d6963f7d28e17f72' "
                    u"where ygxm = '张三'"_s);
        set.execute(u"insert into ygzl(id, ygxm, kdl) values ('20170501000000009', '李四', 0)"_s);
        dm = std::make_unique<TDm1>();
        ok = loginDefaultOperator(*dm, set);
    }
    // Like qx() and kdl(), this reads the database directly, so a test sees what was really stored
    // and not what a window still holds.
    QString mm(const QString &name) const
    {
        return set.scalar(u"select mm from ygzl where ygxm = "_s + QuotedStr(name)).toString();
    }
    QString qx(const QString &name) const
    {
        return set.scalar(u"select qx from ygzl where ygxm = "_s + QuotedStr(name)).toString();
    }
    // 1 marks an operator, 0 an employee who is none.
    int kdl(const QString &name) const
    {
        return set.scalar(u"select kdl from ygzl where ygxm = "_s + QuotedStr(name)).toInt();
    }
    // Delivers every queued notification.
    void deliverAll() const
    {
        // deliverOne() returns false once the queue is empty. Calling this by hand lets a test
        // look at a window both before and after a notification reaches it.
        while (dm->deliverOne()) {
        }
    }
};

// Names in row order, so comparisons also check where a new row is placed.
QStringList names(const DataGrid *grid)
{
    QStringList l;
    for (int r = 0; r < grid->rowCount(); ++r)
        l << grid->value(r, u"ygxm").toString();
    return l;
}

// One clearly red pixel is enough. The limits leave room for smoothed glyph edges, whose pixels
// are blends of red and the background.
bool hasRed(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

} // namespace

class TestCaoZuoYuan : public QObject
{
    Q_OBJECT

private slots:
    void listAsModalDialog();
    void listRefusedWithoutPermission();
    void removeOperator();
    void addOperator();
    void addWithoutEmployeeList();
    void otherOperatorsPassword_data();
    void otherOperatorsPassword();
    void ownPasswordFromList_data();
    void ownPasswordFromList();
    void ownPasswordFromMenu_data();
    void ownPasswordFromMenu();
    void permissionDialogShowsString();
    void permissionDialogWrites44_data();
    void permissionDialogWrites44();
    void ownPermissionTakesEffectAtOnce();
    void cannotDropOwnOperatorManagement();
    void permissionDialogForMissingOperator();
    void permissionDialogFromList();
};

void TestCaoZuoYuan::listAsModalDialog()
{
    Session s;
    QVERIFY(s.ok);
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    QStringList shown;
    QString caption;
    bool allInside = true;
    ModalDriver modals;
    // showModalDialog() does not return until the window closes, so the checks are registered
    // beforehand and run while it is open. What they find is copied to local variables and
    // compared after the return.
    modals.whenModal(
        [&](QWidget *dlg) {
            // The list arrives some time after the window shows, so this keeps events running
            // until both operators are there.
            QTRY_COMPARE(w.grid->rowCount(), 2);
            shown = names(w.grid);
            caption = dlg->windowTitle();
            QCOMPARE(w.grid->column(0).caption, u"操作员名"_s);
            for (QPushButton *b : {w.btnTianJia, w.btnShanChu, w.btnQuanXian, w.btnXiuGaiMiMa, w.btnTuiChu}) {
                // A button passes if it lies wholly inside the window and is at least as wide as
                // its size hint, so its caption is not cut off. One button that does not pass
                // keeps allInside false.
                allInside = allInside && w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())) &&
                            b->width() >= b->sizeHint().width();
            }
            QVERIFY(dlg->grab().save(ScreenshotPath(u"sendora_operators.png"_s)));
            QTest::mouseClick(w.btnTuiChu, Qt::LeftButton);
        },
        {.closeAfter = true});
    w.showModalDialog();
    QCOMPARE(caption, u"操作员管理"_s);
    QCOMPARE(shown, (QStringList{u"张三"_s, u"默认员工"_s}));
    QVERIFY(allInside);
}

void TestCaoZuoYuan::listRefusedWithoutPermission()
{
    Session s;
    QVERIFY(s.ok);
    // Three characters leave position 4, operator management, beyond the end of the string, and
    // what is beyond the end counts as refused.
    s.set.execute(u"update ygzl set qx = '111' where ygxm = '默认员工'"_s);
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    // Closed by itself: exec returns without anybody pressing a button.
    QTimer watchdog;
    // If the window did not close itself, showModalDialog() would block the test for good. The
    // timer runs inside that same modal loop, rejects the dialog after five seconds and leaves
    // timedOut as proof. It must be started before the blocking call.
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        if (w.hostDialog())
            w.hostDialog()->reject();
    });
    watchdog.start(5000);
    w.showModalDialog();
    QVERIFY(!timedOut);
    QCOMPARE(w.grid->rowCount(), 0);
}

void TestCaoZuoYuan::removeOperator()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);

    // Not himself.
    w.selectName(u"默认员工"_s);
    // The logged-in operator is refused: a message appears and his kdl stays 1.
    QTest::mouseClick(w.btnShanChu, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 当前登录操作员不能被删除!"_s);
    QCOMPARE(s.kdl(u"默认员工"_s), 1);

    messages.clear();
    w.selectName(u"张三"_s);
    QTest::mouseClick(w.btnShanChu, Qt::LeftButton);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().text, u"操作员删除成功！"_s);
    // Removing an operator only sets kdl to 0; the row in ygzl is kept, as the password check
    // below shows.
    QCOMPARE(s.kdl(u"张三"_s), 0);
    // The employee stays, with his password and permissions.
    QCOMPARE(s.mm(u"张三"_s), u"900150983cd24fb0d6963f7d28e17f72"_s);
    // The grid drops the name when the notification is delivered. The selection must then be on
    // the operator who is left.
    s.deliverAll();
    QCOMPARE(names(w.grid), QStringList{u"默认员工"_s});
    QCOMPARE(w.selectedName(), u"默认员工"_s);
}

void TestCaoZuoYuan::addOperator()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    QString choice;
    // Takes the place of the employee list. It holds choice by reference, so the test changes the
    // answer between clicks just by assigning to it; an empty choice returns false, as if nobody
    // had been picked.
    TFrmCaoZuoYuanGuanLi::chooseEmployee = [&choice](QWidget *, QString &name) {
        name = choice;
        return !choice.isEmpty();
    };
    // chooseEmployee is static and outlives this test. Without the reset it would keep a reference
    // to a destroyed local variable, and addWithoutEmployeeList, which needs it empty, would no
    // longer test its case. The guard also runs when a check fails and returns early.
    auto reset = qScopeGuard([] { TFrmCaoZuoYuanGuanLi::chooseEmployee = {}; });
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);
    w.selectName(u"张三"_s);

    choice = u"默认员工"_s;
    QTest::mouseClick(w.btnTianJia, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 此员工已经是操作员！"_s);

    messages.clear();
    choice = u"李四"_s;
    QTest::mouseClick(w.btnTianJia, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 添加操作员成功！"_s);
    QCOMPARE(s.kdl(u"李四"_s), 1);
    // The list learns of him through the notification, and the selection stays where it was.
    QCOMPARE(w.grid->rowCount(), 2);
    s.deliverAll();
    // The new operator is added at the end, after the two loaded rows.
    QCOMPARE(names(w.grid), (QStringList{u"张三"_s, u"默认员工"_s, u"李四"_s}));
    QCOMPARE(w.selectedName(), u"张三"_s);

    // Nothing chosen: nothing happens.
    messages.clear();
    choice.clear();
    QTest::mouseClick(w.btnTianJia, Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());

    // Without permission 4 in the database the batch is refused and the gateway's reason is shown.
    s.set.execute(u"update ygzl set qx = '11' where ygxm = '默认员工'"_s);
    // Makes him a plain employee again, so the next attempt has something to add and a refused
    // batch can be told from one that ran.
    s.set.execute(u"update ygzl set kdl = 0 where ygxm = '李四'"_s);
    choice = u"李四"_s;
    // The update above sends no notification, so the grid still lists him. His row is taken out by
    // hand to match the database again.
    w.grid->removeRow(w.grid->locate(u"ygxm", u"李四"_s));
    QTest::mouseClick(w.btnTianJia, Qt::LeftButton);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().kind, MessageKind::Error);
    QVERIFY(messages.messages.first().text.startsWith(u"添加操作员失败!错误："_s));
    // The reason given by the gateway names the permission that is missing.
    QVERIFY(messages.messages.first().text.contains(u"操作员管理"_s));
    QCOMPARE(s.kdl(u"李四"_s), 0);
}

void TestCaoZuoYuan::addWithoutEmployeeList()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);
    // chooseEmployee is empty here, so the button can only report that choosing is not available,
    // and nobody becomes an operator.
    QTest::mouseClick(w.btnTianJia, Qt::LeftButton);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(u"尚未提供"_s));
    QCOMPARE(s.kdl(u"李四"_s), 0);
}

void TestCaoZuoYuan::otherOperatorsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("hash");
    QTest::newRow("chinese") << u"新密码"_s << XinMiMaHash;
    // An empty password is a valid new password and is stored as the hash of empty input.
    QTest::newRow("empty") << QString() << EmptyHash;
}

void TestCaoZuoYuan::otherOperatorsPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, hash);
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);
    w.selectName(u"张三"_s);
    // Kept to show that changing another operator's password leaves the session's own password
    // alone.
    const QString ownPass = CurUser.Pass;
    {
        // Answers the input box for this one click. The message that follows is checked on the
        // outer object.
        ScriptedAnswers answers({password});
        QTest::mouseClick(w.btnXiuGaiMiMa, Qt::LeftButton);
        // One box only: for another operator neither the old password nor a confirmation is asked.
        QCOMPARE(answers.prompts, QStringList{u"请输入新密码!"_s});
    }
    QCOMPARE(messages.allText(), u"友情提示： 密码修改成功!"_s);
    QCOMPARE(s.mm(u"张三"_s), hash);
    QCOMPARE(CurUser.Pass, ownPass);
    // He logs in with the new password.
    TUser zhang;
    zhang.Name = u"张三"_s;
    // The login check takes the hash, not the plain text.
    zhang.Pass = MiMaHash(password);
    QString msg;
    QVERIFY2(TDm1::YanZenYonHu(s.dm->SqlCon1(), zhang, msg), qPrintable(msg));

    // Cancelled: nothing written.
    messages.clear();
    {
        // nullopt stands for a cancelled box. An empty string would not do, since that is a
        // password in its own right.
        ScriptedAnswers answers({std::nullopt});
        QTest::mouseClick(w.btnXiuGaiMiMa, Qt::LeftButton);
    }
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(s.mm(u"张三"_s), hash);
}

namespace {

// Shared by the list and the menu, which ask the same three questions but report success
// differently. The message "ok" is only a marker for success: the list test then expects no
// message, the menu test its own success text.
void ownPasswordRows()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<int>("prompts");     // input boxes shown
    QTest::addColumn<QString>("message"); // the one message, empty for the list's silent success
    QTest::addColumn<bool>("changed");
    // The operator's stored password is "密码" in the GBK-hashed form of existing installations.
    QTest::newRow("changed") << u"密码"_s << u"新密码"_s << u"新密码"_s << 3 << u"ok"_s << true;
    QTest::newRow("to empty") << u"密码"_s << QString() << QString() << 3 << u"ok"_s << true;
    // A wrong old password ends the dialogue at once, so only one of the three boxes appears.
    QTest::newRow("wrong old") << u"mima"_s << u"新密码"_s << u"新密码"_s << 1 << u"旧密码输入错误!"_s << false;
    // The two new passwords differ in their last character. This shows only after the third box,
    // and the old password must stay.
    QTest::newRow("not confirmed") << u"密码"_s << u"新密码"_s << u"新密玛"_s << 3 << u"两次所输入的密码不相同!"_s
                                   << false;
}

} // namespace

void TestCaoZuoYuan::ownPasswordFromList_data()
{
    ownPasswordRows();
}

void TestCaoZuoYuan::ownPasswordFromList()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(int, prompts);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    Session s;
    QVERIFY(s.ok);
    // Written directly to the database, so the session still holds the previous hash. The login
    // below brings the two together again; otherwise the old password check would not start from a
    // matching state.
    s.set.execute(u"update ygzl set mm = "_s + QuotedStr(MiMaGbkHash) + u" where ygxm = '默认员工'"_s);
    QString msg;
    QVERIFY(s.dm->dmDenLuYanZen(u"默认员工"_s, MiMaHash(u"密码"_s), msg));
    ScriptedAnswers messages;
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);
    w.selectName(u"默认员工"_s);
    // Answers in the order the boxes ask for them. When the change is refused early, the remaining
    // ones are simply not used.
    ScriptedAnswers answers({oldPassword, new1, new2});
    QTest::mouseClick(w.btnXiuGaiMiMa, Qt::LeftButton);
    const QStringList expectedPrompts{u"此为当前登录用户需要先输入旧密码!"_s, u"请输入当前操作员新密码!"_s,
                                      u"请确认您的新密码!"_s};
    // Only the first boxes may have appeared: with prompts 1 the list is cut to the question for
    // the old password.
    QCOMPARE(answers.prompts, expectedPrompts.mid(0, prompts));
    if (message == u"ok"_s) {
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.allText()));
    } else {
        QCOMPARE(messages.allText(), u"友情提示： "_s + message);
    }
    // A refused change must leave the old hash both in the database and in the session; an
    // accepted one must replace both.
    const QString expected = changed ? MiMaHash(new1) : MiMaGbkHash;
    QCOMPARE(s.mm(u"默认员工"_s), expected);
    QCOMPARE(CurUser.Pass, expected);
    // The session goes on with the password it now has.
    QList<DataPacket> data;
    QVERIFY(s.dm->dmGetSj1({u"select ygxm from ygzl"_s}, 4, data));
}

void TestCaoZuoYuan::ownPasswordFromMenu_data()
{
    ownPasswordRows();
}

void TestCaoZuoYuan::ownPasswordFromMenu()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(int, prompts);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"update ygzl set mm = "_s + QuotedStr(MiMaGbkHash) + u" where ygxm = '默认员工'"_s);
    QString msg;
    QVERIFY(s.dm->dmDenLuYanZen(u"默认员工"_s, MiMaHash(u"密码"_s), msg));
    ScriptedAnswers messages;
    ScriptedAnswers answers({oldPassword, new1, new2});
    // Called directly with no parent window. It returns only after the last box, so the answers
    // have to be in place before.
    XiuGaiDangQianYongHuMiMa(nullptr);
    const QStringList expectedPrompts{u"先输入旧密码!"_s, u"请输入当前操作员新密码!"_s, u"请确认您的新密码!"_s};
    QCOMPARE(answers.prompts, expectedPrompts.mid(0, prompts));
    // Unlike the list, the menu confirms a successful change with a message.
    QCOMPARE(messages.allText(), u"友情提示： "_s + (message == u"ok"_s ? u"密码修改成功！"_s : message));
    const QString expected = changed ? MiMaHash(new1) : MiMaGbkHash;
    QCOMPARE(s.mm(u"默认员工"_s), expected);
    QCOMPARE(CurUser.Pass, expected);
    // Whether changed or refused, the hash now stored must still open a login.
    QVERIFY(s.dm->dmDenLuYanZen(u"默认员工"_s, expected, msg));
}

void TestCaoZuoYuan::permissionDialogShowsString()
{
    Session s;
    QVERIFY(s.ok);
    TFrmCaoZuoYuanQuanXianGuanLi dlg;
    dlg.CtrlMemberName = u"张三"_s;
    dlg.show();
    // The header is empty until the operator has been loaded, so its text is the sign that the
    // check boxes can be read. The other tests of this dialog wait in the same way.
    QTRY_VERIFY(!dlg.header->text().isEmpty());
    QCOMPARE(dlg.windowTitle(), u"操作员权限设置  操作员：张三"_s);
    QCOMPARE(dlg.header->text(), u"     操作员权限设置  操作员：张三"_s);
    // "0011": positions 3 and 4 granted, everything beyond the string refused.
    for (int k = 1; k <= 44; ++k) {
        QCheckBox *b = dlg.box(k);
        // Ties the dialog to alwaysZero(): a box must be missing at exactly those positions and
        // present at all others.
        QCOMPARE(b == nullptr, alwaysZero(k));
        if (b)
            QCOMPARE(b->isChecked(), k == 3 || k == 4);
    }
    QCOMPARE(dlg.box(4)->text(), u"操作员管理"_s);
    QCOMPARE(dlg.box(5)->text(), u"单据编号规则设置"_s);
    // The group is reached through a box inside it, which checks that the position sits in the
    // right group and not just that a group with this title exists.
    QCOMPARE(qobject_cast<QGroupBox *>(dlg.box(23)->parentWidget())->title(), u"商品资料管理"_s);
    QCOMPARE(dlg.box(23)->text(), u"分类/资料删除"_s);
    QCOMPARE(qobject_cast<QGroupBox *>(dlg.box(27)->parentWidget())->title(), u"客户资料管理"_s);
    QCOMPARE(qobject_cast<QGroupBox *>(dlg.box(36)->parentWidget())->title(), u"员工资料管理"_s);
    QCOMPARE(dlg.box(36)->text(), u"资料导出"_s);
    QCOMPARE(qobject_cast<QGroupBox *>(dlg.box(37)->parentWidget())->title(), u"送货单管理"_s);
    QCOMPARE(qobject_cast<QGroupBox *>(dlg.box(39)->parentWidget())->title(), u"其它项目"_s);
    // No forum group.
    for (QGroupBox *g : dlg.findChildren<QGroupBox *>())
        QVERIFY(g->title() != u"公司论坛"_s);

    // 清除所有数据 stands out in red and bold; its neighbours do not.
    QCheckBox *qingChu = dlg.box(40);
    QCOMPARE(qingChu->text(), u"清除所有数据"_s);
    QVERIFY(qingChu->font().bold());
    QVERIFY(!dlg.box(39)->font().bold());
    // Looks at the pixels drawn, so it holds however the colour was set; the neighbour shows that
    // ordinary text does not pass as red.
    QVERIFY(hasRed(qingChu->grab().toImage()));
    QVERIFY(!hasRed(dlg.box(39)->grab().toImage()));
    for (QCheckBox *b : dlg.findChildren<QCheckBox *>()) {
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        QVERIFY(dlg.rect().contains(QRect(b->mapTo(&dlg, QPoint(0, 0)), b->size())));
    }
    QVERIFY(dlg.grab().save(ScreenshotPath(u"sendora_permissions.png"_s)));
}

void TestCaoZuoYuan::permissionDialogWrites44_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("tickAll");
    // Four characters grow to 44: the two granted positions stay and the rest is filled with
    // zeros.
    QTest::newRow("short string saved as it is") << u"0011"_s << false;
    QTest::newRow("short string, all ticked") << u"0011"_s << true;
    // Longer than 44, so the string is cut. Of the 44 positions eight are always zero, which
    // leaves 36 ones.
    QTest::newRow("300 ones") << QString(300, u'1') << false;
    QTest::newRow("empty") << QString() << false;
}

void TestCaoZuoYuan::permissionDialogWrites44()
{
    QFETCH(QString, stored);
    QFETCH(bool, tickAll);
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"update ygzl set qx = "_s + QuotedStr(stored) + u" where ygxm = '张三'"_s);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanQuanXianGuanLi dlg;
    dlg.CtrlMemberName = u"张三"_s;
    dlg.show();
    QTRY_VERIFY(!dlg.header->text().isEmpty());
    if (tickAll) {
        for (QCheckBox *b : dlg.findChildren<QCheckBox *>()) {
            // A click on a ticked box would clear it, so only the others are clicked. The click
            // goes near the left edge, on the box itself, because the default is the middle of the
            // widget, which may lie beyond a short caption.
            if (!b->isChecked())
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        }
    }
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 修改权限成功！"_s);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // The expected string is built from the stored one. For "0011" without ticking, k = 3 and k =
    // 4 set the indexes 2 and 3; positions past the end of the stored string count as not granted.
    QString expected(44, u'0');
    for (int k = 1; k <= 44; ++k) {
        const bool wasGranted = k <= stored.size() && stored.at(k - 1) == u'1';
        if (!alwaysZero(k) && (tickAll || wasGranted))
            expected[k - 1] = u'1';
    }
    const QString written = s.qx(u"张三"_s);
    QCOMPARE(written.size(), 44);
    QCOMPARE(written, expected);
    // The positions are written out here instead of using alwaysZero(), so a mistake in that
    // helper cannot hide one in the dialog.
    for (int k : {1, 2, 14, 15, 41, 42, 43, 44})
        QCOMPARE(written.at(k - 1), u'0');
}

void TestCaoZuoYuan::ownPermissionTakesEffectAtOnce()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanQuanXianGuanLi dlg;
    dlg.CtrlMemberName = u"默认员工"_s;
    dlg.show();
    QTRY_VERIFY(!dlg.header->text().isEmpty());
    QVERIFY(dlg.box(38)->isChecked());
    QVERIFY(dlg.box(3)->isChecked());
    // Permissions 38 and 3 are taken away, while 4 stays ticked, since nobody can save his own
    // permissions without it.
    QTest::mouseClick(dlg.box(38), Qt::LeftButton, {}, QPoint(6, dlg.box(38)->height() / 2));
    QTest::mouseClick(dlg.box(3), Qt::LeftButton, {}, QPoint(6, dlg.box(3)->height() / 2));
    QVERIFY(!dlg.box(38)->isChecked());
    // The session's copy changes with the data module's delivery of the notification.
    TCommandInfo delivered;
    // Connected before the save so that the delivery cannot be missed; other notifications are
    // ignored.
    QObject::connect(s.dm.get(), &TDm1::commandDelivered, [&](const TCommandInfo &cmd) {
        if (cmd.MessageID == 1140)
            delivered = cmd;
    });
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 修改权限成功！"_s);
    s.deliverAll();
    QCOMPARE(delivered.MessageID, 1140);
    QCOMPARE(delivered.Par1.toString(), u"默认员工"_s);
    // The notification carries the name and the complete new string, the same one that was written
    // to the database.
    QCOMPARE(delivered.Par2.toString(), s.qx(u"默认员工"_s));
    QVERIFY(!CurUser.GetQuanXian(38));
    QVERIFY(!CurUser.GetQuanXian(3));
    QVERIFY(CurUser.GetQuanXian(4));
    QCOMPARE(CurUser.QuanXian, s.qx(u"默认员工"_s));

    // Batches that need a removed permission are refused with its name; others still run.
    QString err;
    // The statement sets gsm to itself, so it would change nothing even if it ran. The last
    // argument is the permission the batch needs.
    QVERIFY(!s.dm->dmExcSql({u"update xtsz set gsm = gsm"_s}, QVariant(), err, TCommandInfo(), 3));
    QCOMPARE(err, u"该操作需要：系统设置 权限"_s);
    QList<DataPacket> data;
    QVERIFY(!s.dm->dmGetSj1({u"select * from shdzbst"_s}, 38, data));
    // Permission 4 was kept, so the refusals above come from the missing permissions and not from
    // a session that has stopped working.
    QVERIFY(s.dm->dmGetSj1({u"select * from ygzl"_s}, 4, data));
}

void TestCaoZuoYuan::cannotDropOwnOperatorManagement()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanQuanXianGuanLi dlg;
    dlg.CtrlMemberName = u"默认员工"_s;
    dlg.show();
    QTRY_VERIFY(!dlg.header->text().isEmpty());
    QTest::mouseClick(dlg.box(4), Qt::LeftButton, {}, QPoint(6, dlg.box(4)->height() / 2));
    QVERIFY(!dlg.box(4)->isChecked());
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 修改当前操作员的权限时，“操作员管理权限”必须选择！"_s);
    QVERIFY(dlg.isVisible());
    // Still the 300 ones from before. A save would have cut them to 44, so this shows that nothing
    // at all was written.
    QCOMPARE(s.qx(u"默认员工"_s), QString(300, u'1'));

    // Another operator may lose it.
    TFrmCaoZuoYuanQuanXianGuanLi other;
    other.CtrlMemberName = u"张三"_s;
    other.show();
    QTRY_VERIFY(!other.header->text().isEmpty());
    QTest::mouseClick(other.box(4), Qt::LeftButton, {}, QPoint(6, other.box(4)->height() / 2));
    messages.clear();
    QTest::mouseClick(other.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 修改权限成功！"_s);
    // Positions 3 and 4 of the string: "0011" has become "0010" followed by zeros, so only
    // operator management was lost.
    QCOMPARE(s.qx(u"张三"_s).mid(2, 2), u"10"_s);
}

void TestCaoZuoYuan::permissionDialogForMissingOperator()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmCaoZuoYuanQuanXianGuanLi dlg;
    dlg.CtrlMemberName = u"李四"_s; // an employee, not an operator
    dlg.show();
    // show() makes the dialog visible at once, so this really waits for it to close itself. His
    // row does exist in ygzl; it is kdl 0 that makes him no operator.
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(messages.allText(), u"友情提示： 操作员不存在！"_s);
}

void TestCaoZuoYuan::permissionDialogFromList()
{
    Session s;
    QVERIFY(s.ok);
    TFrmCaoZuoYuanGuanLi w;
    w.ChuShiZhi();
    w.show();
    QTRY_COMPARE(w.grid->rowCount(), 2);
    w.selectName(u"张三"_s);
    QString edited;
    ModalDriver modals;
    // Registered before the click below, which does not return until the permission dialog is
    // closed.
    modals.whenModal(
        [&](QWidget *modal) {
            auto *dlg = qobject_cast<TFrmCaoZuoYuanQuanXianGuanLi *>(modal);
            QVERIFY(dlg);
            edited = dlg->CtrlMemberName;
            QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
        },
        {.closeAfter = true});
    QTest::mouseClick(w.btnQuanXian, Qt::LeftButton);
    // edited starts empty, so this also proves that the dialog came up and the callback ran.
    QCOMPARE(edited, u"张三"_s);
    // Cancel writes nothing: the string still has its four characters and was not extended to 44.
    QCOMPARE(s.qx(u"张三"_s), u"0011"_s);
}

QTEST_MAIN(TestCaoZuoYuan)
#include "tst_caozuoyuan.moc"
