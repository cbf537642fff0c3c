// Login dialog on a real account set: operators listed, the last operator remembered, passwords checked
// through the gateway, and the stored hash of a Chinese password.

#include "app/tfrmdenlu.h"
#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using namespace Qt::StringLiterals;

// Logs in through the real dialog against an account set that each dialog test builds for itself,
// and checks the password hash on its own. A dialog test makes its set current, creates the data
// module, then the dialog; none of them is handed to the dialog, so they meet through global
// state. The outcome is read in three places: the dialog's CanLogin and result, the global
// CurUser, and the LastUser key in the set's Set.Ini. A slot ending in _data feeds rows to the
// slot of the same name, which Qt Test runs once per row.
class TestDenLu : public QObject
{
    Q_OBJECT

private slots:
    void hashOfPassword_data();
    void hashOfPassword();
    void dialogLayout();
    void emptyPasswordOfDefaultOperator();
    void refusedLogins_data();
    void refusedLogins();
    void chinesePasswordTyped();
    void lastUser_data();
    void lastUser();
    void cancelled();
    void userListFailure();
};

namespace {

// Shows the dialog and waits until it has asked for the operators.
bool openDialog(TFrmDenLu &dlg)
{
    dlg.show();
    return QTest::qWaitForWindowExposed(&dlg);
}

} // namespace

// Hashes computed outside the program: printf '%s' TEXT | iconv -f UTF-8 -t GBK | md5sum.
void TestDenLu::hashOfPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("hash");
    // MD5 of no bytes at all. The same value is expected in CurUser.Pass after a login with an
    // empty password.
    QTest::newRow("empty") << QString() << u"d41d8cd98f00b204e9800998ecf8427e"_s;
    QTest::newRow("ascii") << u"abc"_s << u"900150983cd24fb0d6963f7d28e17f72"_s;
    // GBK makes four bytes of these two characters where UTF-8 would make six, so hashing the
    // wrong encoding fails here while "ascii" still passes.
    QTest::newRow("chinese") << u"密码"_s << u"d2293e30f0c964c5f6242486aa8a483c"_s;
    QTest::newRow("mixed") << u"张三123"_s << u"781ffab755fbd6e393129bcf0575e6cf"_s;
    // Outside GBK: the code page's conversion writes "?".
    QTest::newRow("outside GBK") << u"a\U0001F600"_s << u"771d1f0f5e79495265522d3392ffbadb"_s;
}

void TestDenLu::hashOfPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, hash);
    QCOMPARE(MiMaHash(password), hash);
}

void TestDenLu::dialogLayout()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.makeCurrent();
    // Declared before the dialog, so it is destroyed after it and outlives everything the dialog
    // does.
    TDm1 dm;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));
    QCOMPARE(dlg.windowTitle(), u"登录到系统"_s);
    QVERIFY(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dlg.edt2->echoMode(), QLineEdit::Password);
    // The password is masked with "*", whatever the style would draw.
    QCOMPARE(QChar(dlg.edt2->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dlg.edt2)), u'*');
    QVERIFY(dlg.cbb1->isEditable());
    QVERIFY(dlg.btnOk->isDefault());
    // Looked up by object name: renaming lblHint in the dialog breaks this test and not the build.
    auto *hint = dlg.findChild<QLabel *>(u"lblHint"_s);
    QVERIFY(hint);
    QCOMPARE(hint->text(), u"默认密码为空。"_s);
    // Every control inside the dialog and none cut off.
    for (QWidget *w :
         {static_cast<QWidget *>(dlg.cbb1), static_cast<QWidget *>(dlg.edt2), static_cast<QWidget *>(dlg.btnOk),
          static_cast<QWidget *>(dlg.btnCancel), static_cast<QWidget *>(hint)}) {
        // mapTo gives the control's corner in dialog coordinates, so the check also holds for
        // controls nested in other containers.
        QVERIFY(dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size())));
        QVERIFY(w->width() >= w->minimumSizeHint().width());
    }
    const QString shot = ScreenshotPath(u"sendora_login.png"_s);
    QVERIFY(dlg.grab().save(shot));
}

void TestDenLu::emptyPasswordOfDefaultOperator()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.makeCurrent();
    TDm1 dm;
    ScriptedAnswers messages;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));
    QCOMPARE(dlg.cbb1->count(), 1);
    QCOMPARE(dlg.cbb1->itemText(0), u"默认员工"_s);

    // The name typed into the box, then Enter.
    dlg.cbb1->setFocus();
    dlg.cbb1->lineEdit()->clear();
    const QString name = u"默认员工"_s;
    // QTest::keyClicks handles Latin characters only, so each Chinese character is sent as the
    // text of a key event without a key code.
    for (const QChar c : name)
        QTest::sendKeyEvent(QTest::Click, dlg.cbb1->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(dlg.cbb1->currentText(), name);
    // Enter in the name box has to be enough to log in. The password box is never touched, so an
    // empty password is checked.
    QTest::keyClick(dlg.cbb1->lineEdit(), Qt::Key_Return);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.allText()));
    QVERIFY(dlg.CanLogin);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(CurUser.Name, u"默认员工"_s);
    QCOMPARE(CurUser.Pass, u"d41d8cd98f00b204e9800998ecf8427e"_s);
    // The character at index n-1 stands for permission n, and '1' grants it; the default operator
    // holds '1' throughout.
    QCOMPARE(CurUser.QuanXian, QString(300, u'1'));
    QCOMPARE(IniReadStr(u"LastUser"_s, u"FrmDenLu"_s, set.path() + u"Set.Ini"_s, {}), u"默认员工"_s);
}

void TestDenLu::refusedLogins_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << u"默认员工"_s << u"abd"_s << u"用户密码错误！"_s;
    QTest::newRow("empty for a set password") << u"默认员工"_s << QString() << u"用户密码错误！"_s;
    QTest::newRow("unknown operator") << u"李四"_s << u"abc"_s << u"此用户不存在！"_s;
    // An employee without the right to log in gets the same message as a name that does not exist.
    QTest::newRow("employee who may not log in") << u"张三"_s << QString() << u"此用户不存在！"_s;
}

void TestDenLu::refusedLogins()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    // The stored hash is that of "abc", which makes "abd" and the empty password wrong and "abc"
    // right at the end.
    set.execute(u"update ygzl set mm = '900150983cd24fb0d6963f7d28e17f72' where ygxm = '默认员工'"_s);
    set.makeCurrent();
    TDm1 dm;
    ScriptedAnswers messages;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));

    // Sets the text without choosing a list entry, which is the way to enter a name the list does
    // not hold.
    dlg.cbb1->setEditText(user);
    QTest::keyClicks(dlg.edt2, password);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().text, message);
    QVERIFY(!dlg.CanLogin);
    QVERIFY(dlg.isVisible());
    // CurUser is global and the previous row ended logged in, so this also depends on it having
    // been emptied since.
    QVERIFY(CurUser.Name.isEmpty());
    QVERIFY(IniReadStr(u"LastUser"_s, u"FrmDenLu"_s, set.path() + u"Set.Ini"_s, {}).isEmpty());

    // Another try in the same dialog with the right password gets in.
    messages.clear();
    dlg.cbb1->setEditText(u"默认员工"_s);
    // keyClicks adds to what is in the box: a leftover "abd" would turn "abc" into "abdabc".
    dlg.edt2->clear();
    QTest::keyClicks(dlg.edt2, u"abc"_s);
    QTest::keyClick(dlg.edt2, Qt::Key_Return);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.allText()));
    QVERIFY(dlg.CanLogin);
    QCOMPARE(CurUser.Name, u"默认员工"_s);
}

void TestDenLu::chinesePasswordTyped()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // The hash an installation on a Chinese system stored for "密码".
    set.execute(u"update ygzl set mm = 'd2293e30f0c964c5f6242486aa8a483c' where ygxm = '默认员工'"_s);
    set.makeCurrent();
    TDm1 dm;
    ScriptedAnswers messages;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));
    dlg.cbb1->setCurrentIndex(0);
    // Key events that carry the characters, as a Chinese keyboard layout delivers them.
    for (const QChar c : u"密码"_s) {
        QTest::sendKeyEvent(QTest::Click, dlg.edt2, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Checked before the login, so that characters lost in typing are not mistaken for a wrong
    // hash.
    QCOMPARE(dlg.edt2->text(), u"密码"_s);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.allText()));
    QVERIFY(dlg.CanLogin);
    QCOMPARE(CurUser.Pass, u"d2293e30f0c964c5f6242486aa8a483c"_s);
}

void TestDenLu::lastUser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an operator") << u"王五"_s << u"王五"_s;
    // The stored name is not among the operators offered, so the box must stay empty instead of
    // showing it.
    QTest::newRow("no longer an operator") << u"张三"_s << QString();
    QTest::newRow("nobody") << QString() << QString();
}

void TestDenLu::lastUser()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    // kdl = 1 makes 王五 an operator. With the default operator that gives the two entries expected
    // below; 张三 is not counted.
    set.execute(u"insert into ygzl(id, ygxm, kdl) values ('20170501000000009', '王五', 1)"_s);
    set.makeCurrent();
    // Written before the dialog opens, since that is when it is read. For "nobody" the key is left
    // out altogether, not written empty.
    if (!stored.isEmpty()) {
        QVERIFY(IniWriteStr(u"LastUser"_s, u"FrmDenLu"_s, stored, CurZtInfo.IniFile));
    }
    TDm1 dm;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));
    // In the gateway's order.
    QCOMPARE(dlg.cbb1->count(), 2);
    // QString compares UTF-16 code units: 王 (U+738B) comes before 默 (U+9ED8), whereas pinyin order
    // would put 默 first. The strict comparison also rules out a name listed twice.
    QCOMPARE(dlg.cbb1->itemText(0) < dlg.cbb1->itemText(1), true);
    QCOMPARE(dlg.cbb1->currentText(), shown);
}

void TestDenLu::cancelled()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.makeCurrent();
    TDm1 dm;
    ScriptedAnswers messages;
    TFrmDenLu dlg;
    QVERIFY(openDialog(dlg));
    // An operator is chosen first, so that an empty CurUser below is due to the cancelling and not
    // to a missing name.
    dlg.cbb1->setCurrentIndex(0);
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    QVERIFY(!dlg.CanLogin);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QVERIFY(CurUser.Name.isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestDenLu::userListFailure()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.makeCurrent();
    // The file goes after the set is made current and before the dialog opens, so the query for
    // the operators is what fails.
    QVERIFY(QFile::remove(set.dataFile()));
    TDm1 dm;
    ScriptedAnswers messages;
    TFrmDenLu dlg;
    // The scripted answers must already exist here, because the message comes while the dialog is
    // opening. The dialog still appears, with an empty list.
    QVERIFY(openDialog(dlg));
    QVERIFY(messages.allText().contains(u"取得用户列表失败！"_s));
    QCOMPARE(dlg.cbb1->count(), 0);
}

QTEST_MAIN(TestDenLu)
#include "tst_denlu.moc"
