// SIGTERM and SIGINT end the real program, at the chooser, at the login, in the main window and inside a
// backup, within 2 s: the home is let go, a partial backup file is removed and the account set keeps what
// was written before. The program is taken to each place by the driver plugin (tests/app/driver).

#include "testfixtures.h"
#include "gateway/fb/attachment.h"
#include "gateway/instancelock.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QStringList stages(const QString &report)
{
    QFile f(report);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int admin(const QStringList &args, QString *err)
{
    QProcess p;
    p.start(QStringLiteral(SENDORA_ADMIN_EXE), args);
    if (!p.waitForStarted())
        return -1;
    p.closeWriteChannel();
    p.waitForFinished(120000);
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TstSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();

private:
    QString data() const { return m_home + u"/data/jia/data.mdb"_s; }
    // The partners by name and a summary of the big table.
    QString summary();
    // Rows enough that a backup takes a second or more.
    void fill();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void TstSignals::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(SENDORA_EXE)).isExecutable(), SENDORA_EXE);
    QVERIFY(QFileInfo::exists(QStringLiteral(SENDORA_TEST_PLUGINS "/generic")));
}

// A home with one account set holding a partner and enough rows that a backup takes a while.
void TstSignals::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->path() + u"/home"_s;
    QString err;
    QVERIFY2(admin({u"init"_s, m_home}, &err) == 0, qPrintable(err));
    QVERIFY2(admin({u"create"_s, m_home, u"--name=甲公司"_s, u"--dir=jia"_s, u"--password=888"_s}, &err) == 0,
             qPrintable(err));
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    att.execute(u"insert into wldwzl(id, dwmc) values ('before', '信号前的客户')"_s);
    att.execute(u"create table big (i integer, s varchar(200))"_s);
}

void TstSignals::fill()
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    att.execute(u"execute block as declare i integer = 0; begin while (i < 1500000) do begin "
                "insert into big values (:i, lpad(:i, 150, 'x')); i = i + 1; end end"_s);
}

QString TstSignals::summary()
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    const DataPacket names = att.query(u"select list(dwmc, ',') from (select dwmc from wldwzl order by id)"_s);
    const DataPacket big = att.query(u"select count(*), sum(i), max(s) from big"_s);
    return u"%1|%2|%3|%4"_s.arg(names.value(0, 0).toString(), big.value(0, 0).toString(), big.value(0, 1).toString(),
                                big.value(0, 2).toString());
}

void TstSignals::signalEndsTheProgram_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("signal");
    QTest::newRow("chooser, SIGTERM") << u"chooser"_s << int(SIGTERM);
    QTest::newRow("chooser, SIGINT") << u"chooser"_s << int(SIGINT);
    QTest::newRow("login, SIGTERM") << u"login"_s << int(SIGTERM);
    QTest::newRow("main window, SIGTERM") << u"main"_s << int(SIGTERM);
    QTest::newRow("main window, SIGINT") << u"main"_s << int(SIGINT);
    QTest::newRow("function window, SIGTERM") << u"window"_s << int(SIGTERM);
    QTest::newRow("backup, SIGTERM") << u"backup"_s << int(SIGTERM);
    QTest::newRow("backup, SIGINT") << u"backup"_s << int(SIGINT);
}

void TstSignals::signalEndsTheProgram()
{
    QFETCH(QString, stage);
    QFETCH(int, signal);
    if (stage == u"backup"_s)
        fill();
    const QString before = summary();
    const QString report = m_dir->filePath(u"stages.txt"_s);
    const QString backupFile = m_dir->filePath(u"program.VoBak"_s);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_PLUGIN_PATH"_s, QStringLiteral(SENDORA_TEST_PLUGINS));
    env.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"sendoradriver"_s);
    env.insert(u"SENDORA_DRIVE"_s, stage == u"backup"_s ? u"backup:"_s + backupFile : stage);
    env.insert(u"SENDORA_DRIVE_REPORT"_s, report);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(SENDORA_EXE), {u"--home"_s, m_home});
    QVERIFY(program.waitForStarted());
    struct Stop
    {
        QProcess &p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished();
        }
    } stopOnFailure{program};
    QTRY_VERIFY2_WITH_TIMEOUT(stages(report).contains(stage), qPrintable(stages(report).join(u" / "_s)), 30000);
    // Inside the backup: the progress box is up and the engine is reading the account set.
    QTest::qWait(300);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(stages(report).filter(u"modal"_s), QStringList()); // the backup has not finished

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    const bool ended = program.waitForFinished(5000);
    const qint64 ms = clock.elapsed();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    qInfo("%s: ended %lld ms after signal %d (stages %s)", qPrintable(stage), ms, signal,
          qPrintable(stages(report).join(u' ')));
    QVERIFY2(ended && ms <= 2000, qPrintable(u"%1 ms"_s.arg(ms)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // No partial backup, the account set as it was, and the home free for the next start.
    QVERIFY2(!QFileInfo::exists(backupFile), qPrintable(backupFile));
    QCOMPARE(QDir(m_dir->path()).entryList({u"program.VoBak*"_s}, QDir::Files), QStringList()); // nor its parts
    // Ended inside the backup: it neither finished nor said anything on the way out.
    QCOMPARE(stages(report).filter(u"modal"_s), QStringList());
    QCOMPARE(summary(), before);
    TInstanceLock lock(m_home + u"/set"_s);
    QVERIFY(lock.tryLock());
    // The function window was closed as the user closes it: its size is kept for the next time.
    if (stage == u"window"_s) {
        QString settings;
        QDirIterator it(m_home, {u"*.ini"_s, u"*.Ini"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                settings += QString::fromUtf8(f.readAll());
        }
        QVERIFY2(settings.contains(u"=777"_s) && settings.contains(u"=555"_s), qPrintable(settings));
    }
}

QTEST_GUILESS_MAIN(TstSignals)
#include "tst_signals.moc"
