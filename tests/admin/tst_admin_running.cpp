// sendora-admin beside a running program (sendora-testwriter in the program's part: the home's lock, its backups,
// notes saved all the time) and beside another process that has the account set open. The engine holds each
// database it opens alone: a backup asked for while the program runs is made by the program, while it goes
// on saving; a second program, and sendora-admin's commands that need a database the program holds, are
// refused at once with the holder's name; a restore is refused without touching the account set; SIGTERM or
// SIGINT stops a running backup or restore within 2 s, leaving neither a partial file nor a changed account
// set, also when the running program makes the backup.

#include "runningprogram.h"
#include "testfixtures.h"
#include "common/datapacket.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QString InUse = u"账套正在被其他程序使用，请先关闭后再恢复！"_s;

struct Run
{
    int exitCode = -1;
    QString err;
};

Run admin(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(SENDORA_ADMIN_EXE), args);
    if (!p.waitForStarted())
        return {};
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

qint64 count(fb::Attachment &att, const QString &table)
{
    return att.query(u"select count(*) from "_s + table).value(0, 0).toLongLong();
}

QString holderOf(RunningProgram &program)
{
    return u"sendora-testwriter（进程 %1）"_s.arg(program.pid());
}

} // namespace

class TstAdminRunning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void backupWhileTheProgramSaves();
    void secondProgramIsRefusedAtOnce();
    void restoreRefusedWhileAnotherProcessHasItOpen();
    void signalStopsARunningService_data();
    void signalStopsARunningService();

private:
    QString data() const { return m_home + u"/data/jia/data.mdb"_s; }
    // Rows enough that a backup takes a second or more and a restore builds an index for a while.
    void fill(int rows);
    // What the account set holds, in short: its rows by table and the partners by name.
    QString summary();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void TstAdminRunning::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_TESTWRITER_EXE)), SENDORA_TESTWRITER_EXE);
}

void TstAdminRunning::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->path() + u"/home"_s;
    Run r = admin({u"init"_s, m_home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = admin({u"create"_s, m_home, u"--name=甲公司"_s, u"--dir=jia"_s, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TstAdminRunning::fill(int rows)
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    att.execute(u"create table big (i integer, s varchar(200))"_s);
    att.execute(u"execute block as declare i integer = 0; begin while (i < %1) do begin "
                "insert into big values (:i, lpad(:i, 150, 'x')); i = i + 1; end end"_s.arg(rows));
    att.execute(u"create index big_s on big (s)"_s);
}

QString TstAdminRunning::summary()
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    const DataPacket names = att.query(u"select list(dwmc, ',') from (select dwmc from wldwzl order by id)"_s);
    const DataPacket big = att.query(u"select count(*), sum(i), max(s) from big"_s);
    return u"%1|%2|%3|%4"_s.arg(names.value(0, 0).toString(), big.value(0, 0).toString(), big.value(0, 1).toString(),
                                big.value(0, 2).toString());
}

void TstAdminRunning::backupWhileTheProgramSaves()
{
    fill(400000);
    RunningProgram program(m_home, u"jia"_s, m_dir->filePath(u"program.log"_s));
    QString said;
    QVERIFY2(program.waitLoggedIn(&said), qPrintable(said));
    QTRY_VERIFY_WITH_TIMEOUT(program.saved() >= 20, 60000);
    const QStringList before = program.logLines(u"saved"_s);

    const QString file = m_dir->filePath(u"nightly.VoBak"_s);
    QProcess backup;
    backup.start(QStringLiteral(SENDORA_ADMIN_EXE), {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY(backup.waitForStarted());
    backup.closeWriteChannel();
    // The program goes on saving while it makes the backup: every save commits, none waits for the backup.
    const int savedBefore = program.saved();
    QVERIFY(backup.waitForFinished(120000));
    const int during = program.saved() - savedBefore;
    const QString err = QString::fromUtf8(backup.readAllStandardError());
    QCOMPARE(backup.exitStatus(), QProcess::NormalExit);
    QVERIFY2(backup.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains(u"账套数据备份成功！"_s), qPrintable(err));
    QVERIFY2(err.contains(u"由正在运行的程序完成，进程 %1"_s.arg(program.pid())), qPrintable(err));
    QVERIFY2(during > 0, "saves ran during the backup");
    qInfo("%d notes saved by the program while it made the backup, median %lld us; before it %lld us", during,
          program.medianSaveMicros(savedBefore, savedBefore + during), program.medianSaveMicros(0, savedBefore));
    QVERIFY2(program.logLines(u"refused"_s).isEmpty(), qPrintable(program.logLines(u"refused"_s).join(u'\n')));
    QVERIFY(program.running());
    program.kill();

    // The backup holds the data committed before it was asked for.
    const QString copy = m_dir->filePath(u"copy.mdb"_s);
    QString error;
    QVERIFY2(fb::restoreDatabase(file, copy, false, {u"sysdba"_s, u"plumbcord"_s}, {}, &error), qPrintable(error));
    fb::Attachment restored;
    restored.open(copy, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(count(restored, u"big"_s), qint64(400000));
    for (const QString &line : before) {
        const QString lsh = line.section(u' ', 1, 1);
        QCOMPARE(count(restored, u"shdzb where lsh = '"_s + lsh + u"'"_s), qint64(1));
    }
}

void TstAdminRunning::secondProgramIsRefusedAtOnce()
{
    RunningProgram program(m_home, u"jia"_s, m_dir->filePath(u"program.log"_s));
    QString said;
    QVERIFY2(program.waitLoggedIn(&said), qPrintable(said));

    // A second program on the account set: refused by the engine without waiting, told who holds the set.
    const ProcessRun second = RunProcess(QStringLiteral(SENDORA_TESTWRITER_EXE), {u"open"_s, m_home, u"jia"_s});
    QVERIFY(!second.crashed);
    QCOMPARE(second.exitCode, 3);
    QVERIFY2(second.out.contains(u"此账套正被另一个程序使用："_s + holderOf(program)), qPrintable(second.out));

    // sendora-admin's commands on the catalogue the program holds are refused the same way.
    const Run list = admin({u"list"_s, m_home});
    QCOMPARE(list.exitCode, 1);
    QVERIFY2(list.err.contains(u"账套列表正被另一个程序使用："_s + holderOf(program)), qPrintable(list.err));

    // The program was not disturbed by either.
    const int saved = program.saved();
    QTRY_VERIFY_WITH_TIMEOUT(program.saved() > saved, 30000);
    QVERIFY(program.logLines(u"refused"_s).isEmpty());
}

void TstAdminRunning::restoreRefusedWhileAnotherProcessHasItOpen()
{
    const QString file = m_dir->filePath(u"b.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    // Attached without the home's instance lock (another tool, a second home naming the same folder).
    auto other = std::make_unique<fb::Attachment>();
    other->open(data(), u"sysdba"_s, u"plumbcord"_s);
    other->execute(u"insert into wldwzl(id, dwmc) values ('a', '恢复前的客户')"_s);
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(InUse), qPrintable(r.err));
    QVERIFY(!r.err.contains(u"恢复成功"_s));
    // The file is the one the other process writes into: its later commits stay in the account set.
    other->execute(u"insert into wldwzl(id, dwmc) values ('b', '拒绝恢复后的客户')"_s);
    other.reset();
    QVERIFY(QDir(m_home + u"/data/jia"_s).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
    const QString dump = DumpAllTables(data());
    QVERIFY(dump.contains(u"恢复前的客户"_s));
    QVERIFY(dump.contains(u"拒绝恢复后的客户"_s));

    // Once the other process has let go, the same restore goes through.
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(!DumpAllTables(data()).contains(u"恢复前的客户"_s));
}

void TstAdminRunning::signalStopsARunningService_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("byProgram"); // a running program makes the backup
    QTest::newRow("backup, SIGTERM") << u"backup"_s << int(SIGTERM) << false;
    QTest::newRow("backup, SIGINT") << u"backup"_s << int(SIGINT) << false;
    QTest::newRow("restore, SIGTERM") << u"restore"_s << int(SIGTERM) << false;
    QTest::newRow("restore, SIGINT") << u"restore"_s << int(SIGINT) << false;
    QTest::newRow("backup by the program, SIGTERM") << u"backup"_s << int(SIGTERM) << true;
    QTest::newRow("backup by the program, SIGINT") << u"backup"_s << int(SIGINT) << true;
}

void TstAdminRunning::signalStopsARunningService()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
    QFETCH(bool, byProgram);
    fill(600000);
    const QString file = m_dir->filePath(u"s.VoBak"_s);
    if (command == u"restore"_s) {
        const Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        fb::Attachment att;
        att.open(data(), u"sysdba"_s, u"plumbcord"_s);
        att.execute(u"insert into wldwzl(id, dwmc) values ('after', '备份后的客户')"_s);
    }
    const QString before = summary();
    const QString folder = m_home + u"/data/jia"_s;
    const QStringList args = command == u"backup"_s ? QStringList{u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file}
                                                    : QStringList{u"restore"_s, m_home, u"--dir=jia"_s,
                                                                  u"--from"_s,  file,   u"--password=888"_s};
    // The partial file the running service writes.
    const auto partial = [&]() -> QString {
        if (command == u"backup"_s) {
            // written beside its final name, which it takes only when complete
            const QStringList part = QDir(m_dir->path()).entryList({u"s.VoBak.part-*"_s}, QDir::Files | QDir::Hidden);
            return part.isEmpty() ? QString() : m_dir->filePath(part.first());
        }
        const QStringList tmp = QDir(folder).entryList({u"*.tmp"_s}, QDir::Files);
        return tmp.isEmpty() ? QString() : folder + u'/' + tmp.first();
    };

    std::unique_ptr<RunningProgram> program;
    if (byProgram) {
        program = std::make_unique<RunningProgram>(m_home, u"jia"_s, m_dir->filePath(u"program.log"_s));
        QString said;
        QVERIFY2(program->waitLoggedIn(&said), qPrintable(said));
    }

    QProcess p;
    p.start(QStringLiteral(SENDORA_ADMIN_EXE), args);
    QVERIFY(p.waitForStarted());
    p.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(!partial().isEmpty() && QFileInfo(partial()).size() > 0, 30000);
    const QString written = partial();
    QTest::qWait(300);
    QCOMPARE(p.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(10000));
    const qint64 ms = clock.elapsed();
    qInfo("%s: ended %lld ms after signal %d", qPrintable(command), ms, signal);
    QVERIFY2(ms <= 2000, qPrintable(u"%1 ms"_s.arg(ms)));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 128 + signal);
    if (program) {
        // The program sees the asking process go and stops its backup within a second or so; it works on.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(written), 10000);
        const int saved = program->saved();
        QTRY_VERIFY_WITH_TIMEOUT(program->saved() > saved, 30000);
        QVERIFY(program->logLines(u"refused"_s).isEmpty());
        program->kill();
    }
    QVERIFY2(!QFileInfo::exists(written), qPrintable(written));
    QVERIFY(partial().isEmpty());
    QCOMPARE(summary(), before);
}

QTEST_GUILESS_MAIN(TstAdminRunning)
#include "tst_admin_running.moc"
