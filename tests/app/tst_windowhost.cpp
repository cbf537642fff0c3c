// The main window as the window host of the function windows: what a feature window reaches through
// frame/windowhost.h without knowing the main window.

#include "frame/tfrmbase.h"
#include "frame/windowhost.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"
#include "testmainwindow.h"

#include <QPointer>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TFrmHostProbe : public TFrmBase
{
public:
    TFrmHostProbe() { setWindowTitle(u"宿主探针"_s); }
    void ChuShiZhi() override { sName = u"HostProbe"_s; }
};

} // namespace

class TstWindowHost : public QObject
{
    Q_OBJECT

private slots:
    void featureWindowsOpenThroughTheHost()
    {
        TestAccountSet set;
        QVERIFY2(set.isValid(), qPrintable(set.error()));
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        QVERIFY(!WindowHost());
        QPointer<TFrmHostProbe> second;
        {
            TestMainWindow main;
            QCOMPARE(WindowHost(), static_cast<IWindowHost *>(&main.window()));

            // opened as a window of a feature folder does: by class, permission first
            auto *first = openTabWindow<TFrmHostProbe>(Qx::WuXu);
            QVERIFY(first);
            QCOMPARE(first->sName, u"HostProbe"_s); // ChuShiZhi ran
            QCOMPARE(main->RPgc1->currentWidget(), first);
            QCOMPARE(WindowHost()->childWindows(), (QList<TFrmBase *>{first}));

            // a window chosen "not modal" is handed to the host as a tab
            second = new TFrmHostProbe;
            second->ChuShiZhi();
            QCOMPARE(showFunctionWindow(second, false), -1);
            QCOMPARE(main->RPgc1->currentWidget(), second.data());
            QVERIFY(second->makeTabSheetName() != first->makeTabSheetName());

            WindowHost()->activateWindow(first);
            QCOMPARE(main->RPgc1->currentWidget(), first);

            ScriptedAnswers shown;
            CurUser.QuanXian = QString(44, u'0');
            QVERIFY(!openTabWindow<TFrmHostProbe>(Qx::XiaoSouTonJi));
            QCOMPARE(shown.texts(), QStringList{u"该操作需要“销售情况统计”权限"_s});
            QCOMPARE(WindowHost()->childWindows().size(), 2);
        }
        // the host owned the tab windows and unregistered with its end
        QVERIFY(!WindowHost());
        QVERIFY(!second);
        QVERIFY(!openTabWindow<TFrmHostProbe>(Qx::WuXu));
    }
};

QTEST_MAIN(TstWindowHost)
#include "tst_windowhost.moc"
