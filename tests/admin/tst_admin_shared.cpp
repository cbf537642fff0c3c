// sendora-admin beside a process that has the account set open (this test stands in for the running
// program, with the engine in the same shared mode and lock folder): a backup succeeds while that process
// goes on saving, a restore is refused without touching the account set, and SIGTERM or SIGINT stops a
// running backup or restore within 2 s, leaving neither a partial file nor a changed account set.

#include "testfixtures.h"
#include "common/datapacket.h"
#include "gateway/fb/attachment.h"
#include "gateway/apphome.h"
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

} // namespace

class TstAdminShared : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void oneLockFolderWhateverTheSession();
    void backupWhileAnotherProcessSaves();
    void restoreRefusedWhileAnotherProcessHasItOpen();
    void signalStopsARunningService_data();
    void signalStopsARunningService();

private:
    QString data() const { return m_home + u"/data/jia/data.mdb"_s; }
    // Rows enough that a backup takes a second or more and a restore builds an index for a while.
    void fill(int rows);
    // What the account set holds, in short: its rows by table and the partners by name.
    QString summary();

    QTemporaryDir m_lock;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void TstAdminShared::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
    // The same lock folder for this process and the companion, as the program and a nightly backup of one
    // home have.
    qputenv("FIREBIRD_LOCK", m_lock.path().toLocal8Bit());
    qputenv("FIREBIRD_TMP", m_lock.path().toLocal8Bit());
}

void TstAdminShared::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->path() + u"/home"_s;
    Run r = admin({u"init"_s, m_home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = admin({u"create"_s, m_home, u"--name=甲公司"_s, u"--dir=jia"_s, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TstAdminShared::fill(int rows)
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    att.execute(u"create table big (i integer, s varchar(200))"_s);
    att.execute(u"execute block as declare i integer = 0; begin while (i < %1) do begin "
                "insert into big values (:i, lpad(:i, 150, 'x')); i = i + 1; end end"_s.arg(rows));
    att.execute(u"create index big_s on big (s)"_s);
}

QString TstAdminShared::summary()
{
    fb::Attachment att;
    att.open(data(), u"sysdba"_s, u"plumbcord"_s);
    const DataPacket names = att.query(u"select list(dwmc, ',') from (select dwmc from wldwzl order by id)"_s);
    const DataPacket big = att.query(u"select count(*), sum(i), max(s) from big"_s);
    return u"%1|%2|%3|%4"_s.arg(names.value(0, 0).toString(), big.value(0, 0).toString(), big.value(0, 1).toString(),
                                big.value(0, 2).toString());
}

// The program runs in a desktop session (XDG_RUNTIME_DIR set), a crontab line without one: both must use the
// same lock tables, or two engines would change one database file unaware of each other.
void TstAdminShared::oneLockFolderWhateverTheSession()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir session;
    qputenv("XDG_RUNTIME_DIR", session.path().toLocal8Bit());
    const QString inSession = HomeLockFolder(m_home);
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fromCron = HomeLockFolder(m_home);
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(fromCron, inSession);
    QVERIFY(HomeLockFolder(m_dir->filePath(u"other"_s)) != inSession); // one per home
}

void TstAdminShared::backupWhileAnotherProcessSaves()
{
    fill(400000);
    fb::Attachment program;
    program.open(data(), u"sysdba"_s, u"plumbcord"_s);
    program.execute(u"insert into wldwzl(id, dwmc) values ('before', '备份前的客户')"_s);

    const auto median = [](QList<qint64> list) {
        std::sort(list.begin(), list.end());
        return list.at(list.size() / 2);
    };
    QList<qint64> alone;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer one;
        one.start();
        program.execute(u"insert into wldwzl(id, dwmc) values (?, ?)"_s,
                        {u"alone%1"_s.arg(i), u"备份前的客户%1"_s.arg(i)});
        alone << one.nsecsElapsed() / 1000;
    }

    const QString file = m_dir->filePath(u"nightly.VoBak"_s);
    QProcess backup;
    backup.start(QStringLiteral(SENDORA_ADMIN_EXE), {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY(backup.waitForStarted());
    backup.closeWriteChannel();
    // The program goes on saving while the backup runs: every save commits, none waits for the backup.
    QList<qint64> micros;
    QElapsedTimer clock;
    clock.start();
    int saved = 0;
    while (backup.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QElapsedTimer one;
        one.start();
        program.execute(u"insert into wldwzl(id, dwmc) values (?, ?)"_s,
                        {u"during%1"_s.arg(saved), u"备份中的客户%1"_s.arg(saved)});
        micros << one.nsecsElapsed() / 1000;
        ++saved;
        QCoreApplication::processEvents();
    }
    QVERIFY(backup.state() == QProcess::NotRunning || backup.waitForFinished(60000));
    const QString err = QString::fromUtf8(backup.readAllStandardError());
    QCOMPARE(backup.exitStatus(), QProcess::NormalExit);
    QVERIFY2(backup.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains(u"账套数据备份成功！"_s), qPrintable(err));
    QVERIFY2(saved > 0, "saves ran during the backup");
    qInfo("%d saves during the backup, median %lld us, slowest %lld us; without a backup median %lld us", saved,
          median(micros), *std::max_element(micros.begin(), micros.end()), median(alone));
    QCOMPARE(count(program, u"wldwzl where id starting with 'during'"_s), qint64(saved));

    // The backup holds the data committed before it started.
    const QString copy = m_dir->filePath(u"copy.mdb"_s);
    QString error;
    QVERIFY2(fb::restoreDatabase(file, copy, false, {u"sysdba"_s, u"plumbcord"_s}, {}, &error), qPrintable(error));
    fb::Attachment restored;
    restored.open(copy, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(count(restored, u"big"_s), qint64(400000));
    QCOMPARE(count(restored, u"wldwzl where id = 'before'"_s), qint64(1));
}

void TstAdminShared::restoreRefusedWhileAnotherProcessHasItOpen()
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

void TstAdminShared::signalStopsARunningService_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::newRow("backup, SIGTERM") << u"backup"_s << int(SIGTERM);
    QTest::newRow("backup, SIGINT") << u"backup"_s << int(SIGINT);
    QTest::newRow("restore, SIGTERM") << u"restore"_s << int(SIGTERM);
    QTest::newRow("restore, SIGINT") << u"restore"_s << int(SIGINT);
}

void TstAdminShared::signalStopsARunningService()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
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
    QVERIFY2(!QFileInfo::exists(written), qPrintable(written));
    QVERIFY(partial().isEmpty());
    QCOMPARE(summary(), before);
}

QTEST_GUILESS_MAIN(TstAdminShared)
#include "tst_admin_shared.moc"
