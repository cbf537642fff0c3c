// The test harness itself (tests/support): scripted answers and their nesting, the modal driver's matching
// and its time-outs, the test home, and opening a function window through the main window.

#include "frame/tfrmbase.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "common/inifile.h"
#include "testfixtures.h"
#include "testmainwindow.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Holds the test helpers to their promises when a script runs out, when instances nest and when an
// expected window never comes. Messages and prompts go to the innermost living ScriptedAnswers
// that took the hook for them; modal windows are handled by a ModalDriver while exec() blocks. The
// tests for missing windows mark the driver's failure as expected, so a driver that kept silent
// would fail them. The probe form plays the part of a function window: it records how it was
// initialised and how often it was shown, and the last test reads both.
class TFrmHarnessProbe : public TFrmBase
{
public:
    TFrmHarnessProbe() { setWindowTitle(u"探针窗口"_s); }
    void ChuShiZhi() override
    {
        sName = u"HarnessProbe"_s;
        // Kept at this moment because a form's initialisation may depend on the flag: it has to be
        // settled before ChuShiZhi runs.
        initialisedModeless = !fIsShowModal;
    }
    void FormShow() override { ++shows; }
    bool initialisedModeless = false;
    int shows = 0;
};

} // namespace

class TestHarness : public QObject
{
    Q_OBJECT

private slots:
    void answersFromTheScript()
    {
        ScriptedAnswers shown(false);
        // Three answers for five questions: the last two fall back to the constructor's false.
        shown.answer({true, false, true});
        // std::nullopt is a cancelled prompt. The fourth prompt finds the script used up and is
        // cancelled as well.
        shown.input({u"甲"_s, std::nullopt, u"丙"_s});
        QList<bool> answers;
        for (int i = 0; i < 5; ++i)
            answers << AskYesNo(u"问"_s + QString::number(i));
        QCOMPARE(answers, (QList<bool>{true, false, true, false, false}));
        ShowTiShi(u"好了"_s);
        QString text = u"原文"_s;
        QStringList typed;
        for (int i = 0; i < 4; ++i) {
            text = u"原文"_s;
            typed << (InputText(u"提示"_s + QString::number(i), text) ? text : u"<取消>"_s);
        }
        QCOMPARE(typed, (QStringList{u"甲"_s, u"<取消>"_s, u"丙"_s, u"<取消>"_s}));
        QCOMPARE(shown.prompts, (QStringList{u"提示0"_s, u"提示1"_s, u"提示2"_s, u"提示3"_s}));
        // Five questions and one notice. Prompts for input are kept in their own list and do not
        // count here.
        QCOMPARE(shown.messages.size(), 6);
        QCOMPARE(shown.messages[0].kind, MessageKind::Question);
        QCOMPARE(shown.messages[5].kind, MessageKind::Info);
        QCOMPARE(shown.messages[5].caption, u"友情提示："_s);
        QCOMPARE(shown.texts().last(), u"好了"_s);
        QCOMPARE(shown.allText().split(u'\n').last(), u"友情提示： 好了"_s);

        // The defaults, and answers that depend on the prompt.
        shown.setDefaultAnswer(true).setDefaultInput(u"默认"_s);
        QVERIFY(AskYesNo(u"再问"_s));
        QVERIFY(InputText(u"提示"_s, text) && text == u"默认"_s);
        shown.answerInputsWith([](const QString &prompt) -> ScriptedAnswers::Input {
            if (prompt == u"密码："_s)
                return u"888"_s;
            return std::nullopt;
        });
        QVERIFY(InputText(u"密码："_s, text) && text == u"888"_s);
        // The function now decides alone: this prompt is cancelled although the default input is
        // still set to "默认".
        QVERIFY(!InputText(u"别的："_s, text));
        shown.clear();
        QVERIFY(shown.messages.isEmpty() && shown.prompts.isEmpty());
    }

    // An inner instance takes the hooks it names while it lives; then they are the outer one's again.
    void nestedAnswersGiveTheHooksBack()
    {
        ScriptedAnswers outer(false);
        QString text;
        {
            ScriptedAnswers inner(true);
            QVERIFY(AskYesNo(u"内"_s));
            {
                // Built from inputs only, it takes over the prompts and leaves messages to the
                // instance around it.
                ScriptedAnswers typing({u"键入"_s});
                QVERIFY(InputText(u"输入："_s, text));
                QCOMPARE(text, u"键入"_s);
                ShowTiShi(u"仍归内层"_s);
                QCOMPARE(typing.prompts, QStringList{u"输入："_s});
                QVERIFY(typing.messages.isEmpty());
            }
            QVERIFY(!InputText(u"输入："_s, text)); // the inner one cancels
            QCOMPARE(inner.texts(), (QStringList{u"内"_s, u"仍归内层"_s}));
            // One entry although the prompt came up twice, since the first was answered and
            // recorded by the instance that is gone.
            QCOMPARE(inner.prompts, QStringList{u"输入："_s});
        }
        QVERIFY(!AskYesNo(u"外"_s));
        QCOMPARE(outer.texts(), QStringList{u"外"_s});
        QVERIFY(outer.prompts.isEmpty());
    }

    // By type, by title, the visible window inside the modal one; one action per window unless `every`.
    void modalDriverMatches()
    {
        ModalDriver modals;
        QStringList log;
        // Registered before exec(), which does not return until something closes the window. The
        // match is a widget inside the dialog, so the action closes the window it sits in.
        modals.whenModal<QLineEdit>([&](QLineEdit *edit) {
            log << u"edit:"_s + edit->text();
            edit->window()->close();
        });
        modals.whenModal<QDialog>(
            [&](QDialog *d) {
                log << u"dialog:"_s + d->windowTitle();
                d->accept();
            },
            {.title = u"第二"_s});
        QDialog first;
        first.setWindowTitle(u"第一"_s);
        auto *layout = new QVBoxLayout(&first);
        layout->addWidget(new QLineEdit(u"在里面"_s));
        first.exec();
        QDialog second;
        second.setWindowTitle(u"第二"_s);
        QCOMPARE(second.exec(), int(QDialog::Accepted));
        // Two entries show that each action ran once, and that the title kept the second one away
        // from the first dialog.
        QCOMPARE(log, (QStringList{u"edit:在里面"_s, u"dialog:第二"_s}));
        QVERIFY(!modals.pending());

        int ticks = 0;
        bool seen = false;
        modals.whenModal<QDialog>(
            [&](QDialog *d) {
                // With every set, the action is repeated while the dialog stays open. Rejecting at
                // the third call ends it, so the count stops at 3.
                if (++ticks == 3)
                    d->reject();
            },
            {.every = true, .seen = &seen});
        QDialog third;
        QCOMPARE(third.exec(), int(QDialog::Rejected));
        QCOMPARE(ticks, 3);
        QVERIFY(seen);
    }

    // A window of another title does not satisfy the wait: the time-out fails the test and closes it.
    void modalDriverTimesOut()
    {
        ModalDriver modals;
        bool acted = false;
        modals.whenModal<QDialog>([&](QDialog *) { acted = true; }, {.title = u"期望"_s, .timeoutMs = 300});
        QDialog other;
        other.setWindowTitle(u"其他"_s);
        // Must come before exec(), because the driver reports the failure from inside it. Continue
        // lets the checks after it run.
        QEXPECT_FAIL("", "the dialog has another title", Continue);
        const int result = other.exec(); // ended by the time-out
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!acted);
        // The time-out also drops the wait; one still pending would be reported again when the
        // driver is destroyed.
        QVERIFY(!modals.pending());
    }

    void modalDriverFailsForAWindowThatNeverCame()
    {
        // Held by pointer so that it can be destroyed inside the test, after the failure has been
        // announced as expected.
        auto modals = std::make_unique<ModalDriver>();
        modals->whenModal<QDialog>([](QDialog *) {});
        // QEXPECT_FAIL covers a single failure, so the test would fail if this optional wait were
        // reported too.
        modals->whenModal<QDialog>([](QDialog *) {}, {.optional = true});
        QVERIFY(modals->pending());
        QEXPECT_FAIL("", "no dialog was opened", Continue);
        modals.reset();
    }

    void homeAsOnAFirstStart()
    {
        TestHome home({.setIni = "[Install]\r\nDefaultManagementPassword=357\r\n"});
        QVERIFY2(home.isValid(), qPrintable(home.error));
        QCOMPARE(home.app.AppPath, home.path() + u'/');
        QCOMPARE(home.catalogue.query(u"select count(*) from ztglmm"_s).value(0, 0).toInt(), 1);
        QVERIFY(QFileInfo::exists(home.app.AppPath + u"defzt/data.mdb"_s));
        QCOMPARE(InstallSettings::load(IniFile(home.app.IniFile)).defaultManagementPassword, u"357"_s);
        // Until this call only home.app describes the new home; from here on the global AppInfo
        // does too.
        home.makeCurrent();
        QCOMPARE(AppInfo.AppPath, home.app.AppPath);
    }

    void openWindowAsTheOperator()
    {
        TestAccountSet set;
        QVERIFY2(set.isValid(), qPrintable(set.error()));
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        // Has to exist before openWindow, which places the form in a tab of its RPgc1.
        TestMainWindow main;
        auto *frm = openWindow<TFrmHarnessProbe>(2);
        QVERIFY(frm);
        QVERIFY(frm->initialisedModeless);
        QCOMPARE(frm->shows, 1);
        QVERIFY(frm->isVisible());
        QCOMPARE(main->RPgc1->currentWidget(), frm);
        QCOMPARE(main->RPgc1->tabText(main->RPgc1->currentIndex()), u"探针窗口"_s);

        ScriptedAnswers shown;
        // Takes every permission from the logged-in operator in memory only; the next openWindow
        // has to notice without a new login.
        CurUser.QuanXian = QString(44, u'0');
        QVERIFY(!openWindow<TFrmHarnessProbe>(38));
        QCOMPARE(shown.texts(), QStringList{u"该操作需要“销售情况统计”权限"_s});
        // The refused window left no tab behind; the one counted is the probe opened earlier.
        QCOMPARE(main->RPgc1->count(), 1);
    }
};

QTEST_MAIN(TestHarness)
#include "tst_harness.moc"
