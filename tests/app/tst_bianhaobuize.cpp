// Numbering-rule dialog on a real account set: loading with its fallbacks, the live sample and the forced
// month and day digits, saving as delete + insert, and a prefix another rule already uses.

#include "app/tfrmbianhaobuize.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Members are destroyed in reverse order, so the data module goes before the account set it is
// logged in to. A constructor cannot return a result, so each test checks ok before it goes on.
struct Session
{
    TestAccountSet set;
    std::unique_ptr<TDm1> dm;
    bool ok = false;
    Session()
    {
        // With an invalid set dm stays null and ok stays false, so nothing may be reached through
        // dm until ok has been checked.
        if (!set.isValid())
            return;
        dm = std::make_unique<TDm1>();
        ok = loginDefaultOperator(*dm, set);
    }
    // qz + "|" + bhw of every row of the rule, letter case of the name ignored.
    QStringList rows(const QString &rule) const
    {
        // Both sides are raised to upper case, so "shdzbst" also finds the row stored as SHDZBST.
        // There is no order by; the tests compare with a single row.
        const DataPacket p =
            set.query(u"select qz, bhw from bhgz where upper(stm) = upper("_s + QuotedStr(rule) + u")"_s);
        QStringList l;
        for (int r = 0; r < p.rowCount(); ++r)
            l << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString();
        return l;
    }
};

// Opens the dialog for the delivery-note rule and waits for it to load.
bool openLoaded(TFrmBianHaoBuiZe &dlg, const QString &rule = u"shdzbst"_s)
{
    // The title and RuleName have to be set before show(), because showing the dialog is what
    // starts the load.
    dlg.setTitle(u"送货单编号规则设置"_s);
    dlg.RuleName = rule;
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return false;
    // The rule arrives one event-loop turn after the dialog is shown; the prefix is never empty before.
    return QTest::qWaitFor([&] { return !dlg.edtBhqz->text().isEmpty(); }, 3000);
}

// Joins the four lists in the order year, month, day, running number, the same order as the column
// bhw. Each entry is one digit, so "4204" reads as year 4, month 2, day 0, running 4.
QString lists(const TFrmBianHaoBuiZe &dlg)
{
    return dlg.cbbNws->currentText() + dlg.cbbYws->currentText() + dlg.cbbRws->currentText() +
           dlg.cbbSxhws->currentText();
}

// A missing entry fails the test, but QVERIFY2 returns only from this helper; the calling test
// runs on. The early return keeps index -1 away from setCurrentIndex, which would clear the
// selection.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

} // namespace

class TestBianHaoBuiZe : public QObject
{
    Q_OBJECT

private slots:
    void sampleText_data();
    void sampleText();
    void controls();
    void load_data();
    void load();
    void liveSample_data();
    void liveSample();
    void prefixAtMostSix();
    void saveReplacesRule();
    void prefixOfAnotherRule();
    void saveNeedsPermission();
};

// Digit counts of the date parts and the running number, with the text they must give. The number
// shown is 1, padded with zeros to sun digits: "SH" with 2, 2, 2, 3 gives "SH" + "17" + "05" +
// "09" + "001".
void TestBianHaoBuiZe::sampleText_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("nian");
    QTest::addColumn<int>("yue");
    QTest::addColumn<int>("ri");
    QTest::addColumn<int>("sun");
    QTest::addColumn<QString>("sample");
    // On 2017-05-09.
    QTest::newRow("new account set") << u"No-"_s << 4 << 2 << 0 << 4 << u"No-2017050001"_s;
    QTest::newRow("with day") << u"No-"_s << 4 << 2 << 2 << 4 << u"No-201705090001"_s;
    QTest::newRow("two-digit year") << u"SH"_s << 2 << 2 << 2 << 3 << u"SH170509001"_s;
    QTest::newRow("year only") << u"SH"_s << 4 << 0 << 0 << 2 << u"SH201701"_s;
    QTest::newRow("no date") << u"No."_s << 0 << 0 << 0 << 9 << u"No.000000001"_s;
    QTest::newRow("one digit") << QString() << 0 << 0 << 0 << 1 << u"1"_s;
}

void TestBianHaoBuiZe::sampleText()
{
    QFETCH(QString, prefix);
    QFETCH(int, nian);
    QFETCH(int, yue);
    QFETCH(int, ri);
    QFETCH(int, sun);
    QFETCH(QString, sample);
    // sampleText is static, so this needs neither a dialog nor a session, and the date can be
    // fixed. liveSample covers the same text inside the dialog, where the date is today's.
    TBianHaoGuiZeInfo r;
    r.QianZui = prefix;
    r.Nian = nian;
    r.Yue = yue;
    r.Ri = ri;
    r.Sun = sun;
    QCOMPARE(TFrmBianHaoBuiZe::sampleText(r, QDate(2017, 5, 9)), sample);
}

void TestBianHaoBuiZe::controls()
{
    Session s;
    QVERIFY(s.ok);
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    QCOMPARE(dlg.windowTitle(), u"编号规则设置"_s);
    QCOMPARE(dlg.lblTitle->text(), u"送货单编号规则设置"_s);
    // Entries are collected in list order, so the comparisons below pin the order as well as the
    // content.
    auto items = [](const QComboBox *c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    QCOMPARE(items(dlg.cbbNws), (QStringList{u"0"_s, u"2"_s, u"4"_s}));
    QCOMPARE(items(dlg.cbbYws), (QStringList{u"0"_s, u"2"_s}));
    QCOMPARE(items(dlg.cbbRws), (QStringList{u"0"_s, u"2"_s}));
    // Nine entries of one digit each. There is no 0, so unlike the date parts the running number
    // cannot be switched off.
    QCOMPARE(items(dlg.cbbSxhws).join(QString()), u"123456789"_s);
    QVERIFY(dlg.edtSl->isReadOnly());
    QCOMPARE(dlg.btnSave->text(), u"保存"_s);
    QCOMPARE(dlg.btnCancel->text(), u"取消"_s);
    // The captions are searched among all labels of the dialog, so a failure names the caption
    // that is missing.
    for (const QString &caption : {u"编号前缀"_s, u"年位数"_s, u"月位数"_s, u"日位数"_s, u"顺序号位数"_s, u"示例"_s}) {
        bool found = false;
        for (const QLabel *l : dlg.findChildren<QLabel *>())
            found = found || l->text() == caption;
        QVERIFY2(found, qPrintable(caption));
    }
    QVERIFY(dlg.grab().save(ScreenshotPath(u"sendora_bianhaoguize.png"_s)));
}

// qz and bhw are what the database holds, prefix and shown what the dialog must make of them.
void TestBianHaoBuiZe::load_data()
{
    QTest::addColumn<bool>("haveRow");
    QTest::addColumn<QString>("qz");
    QTest::addColumn<QString>("bhw");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("shown"); // the four lists after loading
    QTest::newRow("new account set") << true << u"No-"_s << u"4204"_s << u"No-"_s << u"4204"_s;
    QTest::newRow("with day, 9 digits") << true << u"SH"_s << u"2229"_s << u"SH"_s << u"2229"_s;
    // The fallback for a missing rule is "No." with 4203, which differs from the "No-" with 4204
    // of a new account set, so the two cases cannot be mistaken for each other.
    QTest::newRow("no rule") << false << QString() << QString() << u"No."_s << u"4203"_s;
    // A bhw that is not four characters long is dropped as a whole, while the stored prefix is
    // kept.
    QTest::newRow("too short") << true << u"X"_s << u"42"_s << u"X"_s << u"4203"_s;
    QTest::newRow("too long") << true << u"X"_s << u"42041"_s << u"X"_s << u"4203"_s;
    QTest::newRow("letters take their defaults") << true << u"X"_s << u"ab?c"_s << u"X"_s << u"4203"_s;
    // Month 0 forces day 0, so the 2 in 4027 is lost; year 4 and running number 7 stay, giving
    // 4007.
    QTest::newRow("day without month") << true << u"X"_s << u"4027"_s << u"X"_s << u"4007"_s;
    // A digit no list holds selects the first entry, for the running number "3"; year 0 then forces the rest.
    QTest::newRow("digits outside the lists") << true << u"X"_s << u"3920"_s << u"X"_s << u"0003"_s;
}

void TestBianHaoBuiZe::load()
{
    QFETCH(bool, haveRow);
    QFETCH(QString, qz);
    QFETCH(QString, bhw);
    QFETCH(QString, prefix);
    QFETCH(QString, shown);
    Session s;
    QVERIFY(s.ok);
    if (haveRow) {
        // An update is enough because a new account set already has this row. The name is upper
        // case here while openLoaded asks for "shdzbst", so the load has to ignore letter case
        // too.
        s.set.execute(u"update bhgz set qz = "_s + QuotedStr(qz) + u", bhw = "_s + QuotedStr(bhw) +
                      u" where stm = 'SHDZBST'"_s);
    } else {
        s.set.execute(u"delete from bhgz"_s);
    }
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    QCOMPARE(dlg.edtBhqz->text(), prefix);
    QCOMPARE(lists(dlg), shown);
    // rule() must agree with the lists, including digits that were replaced by defaults or forced
    // to 0.
    const TBianHaoGuiZeInfo r = dlg.rule();
    QCOMPARE(QString::number(r.Nian) + QString::number(r.Yue) + QString::number(r.Ri) + QString::number(r.Sun), shown);
}

void TestBianHaoBuiZe::liveSample_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("chosen"); // year, month, day, running chosen in this order
    QTest::addColumn<QString>("shown");  // the lists afterwards
    QTest::addColumn<QString>("format"); // the date part of the sample
    QTest::addColumn<QString>("running");
    QTest::newRow("year month day") << u"SH-"_s << u"4225"_s << u"4225"_s << u"yyyyMMdd"_s << u"00001"_s;
    QTest::newRow("two-digit year") << u"A"_s << u"2221"_s << u"2221"_s << u"yyMMdd"_s << u"1"_s;
    // Year 0 empties the whole date part. Month 2 and day 2 are chosen afterwards and must not
    // stick, so 0229 ends as 0009 and the sample is "B000000001".
    QTest::newRow("year 0 forces month and day") << u"B"_s << u"0229"_s << u"0009"_s << QString() << u"000000001"_s;
    // Month 0 takes the day with it but leaves the year: 4023 becomes 4003 and the sample is "C",
    // the four-digit year and "001".
    QTest::newRow("month 0 forces day") << u"C"_s << u"4023"_s << u"4003"_s << u"yyyy"_s << u"001"_s;
    QTest::newRow("year and month") << u"No-"_s << u"4204"_s << u"4204"_s << u"yyyyMM"_s << u"0001"_s;
}

void TestBianHaoBuiZe::liveSample()
{
    QFETCH(QString, prefix);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QFETCH(QString, format);
    QFETCH(QString, running);
    Session s;
    QVERIFY(s.ok);
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    // Selecting everything first makes the typed text replace the loaded prefix instead of being
    // added to it.
    dlg.edtBhqz->selectAll();
    QTest::keyClicks(dlg.edtBhqz, prefix);
    QCOMPARE(dlg.edtBhqz->text(), prefix);
    // Start from a rule where every list is free, then choose as an operator would.
    choose(dlg.cbbNws, u"4"_s);
    choose(dlg.cbbYws, u"2"_s);
    // The year comes first and the running number last, so a forced 0 has to hold against the
    // later choices of month and day.
    choose(dlg.cbbNws, chosen.mid(0, 1));
    choose(dlg.cbbYws, chosen.mid(1, 1));
    choose(dlg.cbbRws, chosen.mid(2, 1));
    choose(dlg.cbbSxhws, chosen.mid(3, 1));
    QCOMPARE(lists(dlg), shown);
    const QDate today = QDate::currentDate();
    QCOMPARE(dlg.edtSl->text(), prefix + (format.isEmpty() ? QString() : today.toString(format)) + running);
}

void TestBianHaoBuiZe::prefixAtMostSix()
{
    Session s;
    QVERIFY(s.ok);
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    dlg.edtBhqz->selectAll();
    // Typed key by key, because the length limit acts on input: G and H are refused and the first
    // six letters stay.
    QTest::keyClicks(dlg.edtBhqz, u"ABCDEFGH"_s);
    QCOMPARE(dlg.edtBhqz->text(), u"ABCDEF"_s);
    QVERIFY(dlg.edtSl->text().startsWith(u"ABCDEF"_s));
}

void TestBianHaoBuiZe::saveReplacesRule()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers messages;
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    dlg.edtBhqz->selectAll();
    QTest::keyClicks(dlg.edtBhqz, u"SH"_s);
    // The loaded rule is 4204. Year, day and running number are changed and month 2 is left alone,
    // which gives the 2225 expected in the database below.
    choose(dlg.cbbNws, u"2"_s);
    choose(dlg.cbbRws, u"2"_s);
    choose(dlg.cbbSxhws, u"5"_s);
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 单据编号规则修改成功！"_s);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // One row, the old one gone.
    QCOMPARE(s.rows(u"shdzbst"_s), QStringList{u"SH|2225"_s});
    // Counts the whole table, so a row saved under any other rule name would show up as well.
    QCOMPARE(s.set.scalar(u"select count(*) from bhgz"_s).toInt(), 1);
    // The numbering uses it.
    const QDateTime now(QDate(2017, 5, 9), QTime(10, 0));
    // A fixed clock makes the number predictable: "SH" + "17" + "05" + "09" + "00001". The lambda
    // holds its own copy of now, because s, and with it the data module, outlives that local
    // variable.
    s.dm->clock = [now] { return now; };
    QCOMPARE(s.dm->dmGetNewBianHao(u"shdzbst"_s), u"SH17050900001"_s);
}

void TestBianHaoBuiZe::prefixOfAnotherRule()
{
    Session s;
    QVERIFY(s.ok);
    // A second rule that already owns the prefix "QT", which the dialog is about to be given.
    s.set.execute(u"insert into bhgz(stm, qz, bhw) values ('QTDJ', 'QT', '4204')"_s);
    ScriptedAnswers messages;
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    dlg.edtBhqz->selectAll();
    QTest::keyClicks(dlg.edtBhqz, u"QT"_s);
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 已经有其他单据使用了该前缀！单据前缀不可相同！"_s);
    // The dialog stays open after the refusal, so the operator can type another prefix.
    QVERIFY(dlg.isVisible());
    // The delete of the same batch was rolled back.
    QCOMPARE(s.rows(u"shdzbst"_s), QStringList{u"No-|4204"_s});
    QCOMPARE(s.rows(u"QTDJ"_s), QStringList{u"QT|4204"_s});
}

void TestBianHaoBuiZe::saveNeedsPermission()
{
    Session s;
    QVERIFY(s.ok);
    // The 0 stands at position 5, counted from 1. The string is changed in the database after the
    // login, so the refusal cannot come from the permissions read at login.
    s.set.execute(u"update ygzl set qx = '1111011111' where ygxm = '默认员工'"_s);
    ScriptedAnswers messages;
    TFrmBianHaoBuiZe dlg;
    QVERIFY(openLoaded(dlg));
    choose(dlg.cbbSxhws, u"6"_s);
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    QCOMPARE(messages.allText(), u"友情提示： 修改单据编号规则失败！该操作需要：编号规则设置 权限"_s);
    QCOMPARE(s.rows(u"shdzbst"_s), QStringList{u"No-|4204"_s});
}

QTEST_MAIN(TestBianHaoBuiZe)
#include "tst_bianhaobuize.moc"
