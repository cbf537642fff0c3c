// One program per home: a second start on a home that a running program holds stops at once with the
// template database's message and leaves the first program alone. The first program is the real executable
// in a process of its own, waiting in its chooser; the second is this test's own start-up.

#include "app/startup.h"
#include "app/tfrmzucuangkou.h"
#include "gateway/instancelock.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString InUseMessage = u"读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"_s;

QString programFile()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"../../src/app/sendora"_s);
}

qint64 lockHolder(const QString &home)
{
    QLockFile probe(TInstanceLock::lockFileName(home + u"set/"_s));
    qint64 pid = 0;
    QString host, app;
    return probe.getLockInfo(&pid, &host, &app) ? pid : 0;
}

// Closes (and records in `seen`) every modal window that comes up while `modals` lives.
void closeEveryModal(ModalDriver &modals, QList<QWidget *> &seen)
{
    modals.whenModal(
        [&seen](QWidget *m) {
            seen << m;
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
        },
        {.every = true});
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartStops()
    {
        QVERIFY2(QFileInfo(programFile()).isExecutable(), qPrintable(programFile()));
        QTemporaryDir dir;
        const QString home = dir.path() + u"/home/"_s;

        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        first.setProcessEnvironment(env);
        first.start(programFile(), {u"--home"_s, home});
        QVERIFY(first.waitForStarted());
        // The first program builds the new home and waits in its chooser, holding the home.
        QTRY_COMPARE_WITH_TIMEOUT(lockHolder(home), first.processId(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home + u"data/main.mdb"_s), 30000);

        {
            ScriptedAnswers capture;
            ModalDriver modals;
            QList<QWidget *> seen;
            closeEveryModal(modals, seen);
            TDm1 dm;
            TFrmZuCuangKou w(home);
            w.setStartUpOnShow(false);
            w.show();
            TStartUp startUp(w);
            QCOMPARE(int(startUp.run()), int(TStartUp::Result::HomeInUse));
            QCOMPARE(capture.messages.size(), 1);
            QCOMPARE(capture.messages.first().kind, MessageKind::Error);
            QCOMPARE(capture.messages.first().text, InUseMessage + u"错误号为：201104140944"_s);
            QVERIFY(seen.isEmpty()); // no chooser for the second program
            QCOMPARE(AskBeforeClose, false);
            QTRY_VERIFY(!w.isVisible());
            QVERIFY(!capture.allText().contains(u"确认要关闭软件吗？"_s));
        }

        // The first program runs on, still holding its home.
        QTest::qWait(300);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(lockHolder(home), first.processId());

        // A program that died leaves no lasting lock: the next start reaches the chooser.
        first.kill();
        QVERIFY(first.waitForFinished());
        {
            ScriptedAnswers capture;
            ModalDriver modals;
            QList<QWidget *> seen;
            closeEveryModal(modals, seen);
            TDm1 dm;
            TFrmZuCuangKou w(home);
            w.setStartUpOnShow(false);
            w.show();
            TStartUp startUp(w);
            QCOMPARE(int(startUp.run()), int(TStartUp::Result::NoAccountSet));
            QCOMPARE(seen.size(), 1);
            QVERIFY2(!capture.allText().contains(InUseMessage), qPrintable(capture.allText()));
            QCOMPARE(lockHolder(home), QCoreApplication::applicationPid());
            QTRY_VERIFY(!w.isVisible());
        }
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
