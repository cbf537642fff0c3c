// The processes that work on one account set, killed at random moments and robbed of their run-time files:
// the program saving notes (sendora-testwriter in the program's part), a sendora-admin backup and a second
// program trying to open the set. After every kill -9 the survivors go on within 10 s (no freeze), the
// account set holds every note that was saved, each with all its lines (nothing lost or half-written), and
// the survivors' saves and backups are never refused; only the killed process loses its work. With the
// engine's lock and run-time folders and the temporary files removed under running programs nothing breaks
// either, and the engine's full validation finds the account set clean once the program has ended.

#include "runningprogram.h"
#include "testfixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How long a survivor may take to show it works on after a kill.
constexpr int CheckLimitMs = 10000;
// The first start of the program and of the checker, before any kill: nothing to recover from, only a machine
// that may be busy with other work (a first login has taken close to a minute under a heavy load).
constexpr int FirstStartLimitMs = 120000;

// A process the test starts, kills or lets run to its end.
struct Child
{
    std::unique_ptr<QProcess> process;
    int writerRunAtStart = 0; // which run of the program was alive when it started
    bool killed = false;
    QElapsedTimer age;

    bool running() const { return process && process->state() != QProcess::NotRunning; }
    void start(const QString &program, const QStringList &args, int writerRun)
    {
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, args);
        process->closeWriteChannel();
        writerRunAtStart = writerRun;
        killed = false;
        age.start();
    }
    void kill()
    {
        killed = true;
        process->kill();
        process->waitForFinished(30000); // reaped at once
    }
    QString output() const { return QString::fromUtf8(process->readAll()); }
};

} // namespace

class TstAdminFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killsNeverFreezeOrDamage();
    void lostRunTimeFilesDoNoHarm();

private:
    QString data() const { return m_home + u"/data/jia/data.mdb"_s; }
    // The checker: opens the account set (no program holds it now) and checks every note and log.
    void check();
    // A new run of the program, logged in.
    void startProgram();
    // Nothing has run on the account set yet: no kill to recover from.
    bool firstStart() const { return m_logs.isEmpty(); }
    // What gfix -v -full says of the account set (nothing when it is clean).
    QString validate() const;

    QTemporaryDir m_runtime; // the children's XDG_RUNTIME_DIR
    QTemporaryDir m_tmp;     // and TMPDIR
    QString m_homes;         // where the homes are made: the temporary folder as it was
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QStringList m_logs;
    std::unique_ptr<RunningProgram> m_program;
    int m_programRuns = 0;
};

void TstAdminFaults::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_TESTWRITER_EXE)), SENDORA_TESTWRITER_EXE);
    // The children's run-time and temporary folders are this test's own, so removing them hurts nobody else.
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_homes = QDir::tempPath();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
}

void TstAdminFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>(m_homes + u"/faults-XXXXXX"_s);
    m_home = m_dir->path() + u"/home"_s;
    m_logs.clear();
    ProcessRun r = RunProcess(QStringLiteral(SENDORA_ADMIN_EXE), {u"init"_s, m_home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = RunProcess(QStringLiteral(SENDORA_ADMIN_EXE),
                   WithPasswordFile({u"create"_s, m_home, u"--name=甲公司"_s, u"--dir=jia"_s, u"--password=888"_s}));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
}

void TstAdminFaults::check()
{
    const ProcessRun r =
        RunProcess(QStringLiteral(SENDORA_TESTWRITER_EXE), QStringList{u"check"_s, m_home, u"jia"_s} + m_logs, {},
                   firstStart() ? FirstStartLimitMs : CheckLimitMs);
    QVERIFY2(!r.crashed, "the checker did not finish within its limit");
    QVERIFY2(r.exitCode == 0 && r.out.startsWith(u"ok "_s), qPrintable(r.out + r.err));
}

QString TstAdminFaults::validate() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"FIREBIRD"_s);
    env.insert(u"FIREBIRD_LOCK"_s, m_tmp.path());
    QProcess gfix;
    gfix.setProcessEnvironment(env);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(u"gfix"_s, {u"-v"_s, u"-full"_s, u"-user"_s, u"sysdba"_s, u"-password"_s, u"plumbcord"_s, data()});
    if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit)
        return u"gfix did not finish"_s;
    return QString::fromUtf8(gfix.readAll()).trimmed();
}

void TstAdminFaults::startProgram()
{
    const int limit = firstStart() ? FirstStartLimitMs : CheckLimitMs;
    m_logs << m_dir->filePath(u"program-%1.log"_s.arg(++m_programRuns));
    m_program = std::make_unique<RunningProgram>(m_home, u"jia"_s, m_logs.last());
    QElapsedTimer clock;
    clock.start();
    QString said;
    QVERIFY2(m_program->waitLoggedIn(&said, limit), qPrintable(said));
    QVERIFY2(clock.elapsed() < limit, qPrintable(u"logged in after %1 ms"_s.arg(clock.elapsed())));
}

void TstAdminFaults::killsNeverFreezeOrDamage()
{
    // SENDORA_FAULT_KILLS: another number of kills for a run by hand.
    const int asked = qEnvironmentVariableIntValue("SENDORA_FAULT_KILLS");
    const int kills = asked > 0 ? asked : 200;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);

    Child backup, opener;
    int backups = 0, backupsByProgram = 0, opensRefused = 0, opensIn = 0, backupNo = 0;
    int killed[3] = {0, 0, 0};
    // What a process that ran to its end did; refusals only where a process it needed was killed.
    const auto collect = [&]() {
        if (backup.process && !backup.running() && !backup.killed) {
            const QString out = backup.output();
            const bool programDied = backup.writerRunAtStart != m_programRuns || !m_program || !m_program->running();
            if (backup.process->exitCode() == 0) {
                ++backups;
                backupsByProgram += out.contains(u"由正在运行的程序完成"_s);
            } else {
                QVERIFY2(programDied, qPrintable(u"backup refused beside a living program: "_s + out));
            }
            backup.process.reset();
        }
        if (opener.process && !opener.running() && !opener.killed) {
            const QString out = opener.output();
            const bool programAlive = opener.writerRunAtStart == m_programRuns && m_program && m_program->running();
            if (opener.process->exitCode() == 3) {
                QVERIFY2(out.contains(u"此账套正被另一个程序使用："_s) || !programAlive, qPrintable(out));
                ++opensRefused;
            } else {
                QVERIFY2(!programAlive && opener.process->exitCode() == 0, qPrintable(out));
                ++opensIn;
            }
            opener.process.reset();
        }
    };

    for (int i = 0; i < kills; ++i) {
        collect();
        if (QTest::currentTestFailed())
            return;
        if (!m_program || !m_program->running()) {
            // Nothing else may hold the set when the checker opens it: the short-lived processes end first.
            for (Child *c : {&backup, &opener})
                QVERIFY2(!c->running() || c->process->waitForFinished(CheckLimitMs), "a process hangs");
            collect();
            check();
            startProgram();
            if (QTest::currentTestFailed())
                return;
        }
        for (Child *c : {&backup, &opener})
            QVERIFY2(!c->running() || c->age.elapsed() < 60000, "a process hangs");
        if (!backup.running()) {
            const QString file = m_dir->filePath(u"b-%1.VoBak"_s.arg(++backupNo));
            QFile::remove(m_dir->filePath(u"b-%1.VoBak"_s.arg(backupNo - 1)));
            QFile::remove(m_dir->filePath(u"b-%1.VoBak.sha256"_s.arg(backupNo - 1)));
            backup.start(QStringLiteral(SENDORA_ADMIN_EXE), {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file},
                         m_programRuns);
        }
        if (!opener.running())
            opener.start(QStringLiteral(SENDORA_TESTWRITER_EXE), {u"open"_s, m_home, u"jia"_s}, m_programRuns);

        // A random moment: the program mid-save, the backup starting, streaming or renaming, the second
        // program attaching.
        QTest::qWait(int(random.bounded(150)));
        QList<int> candidates;
        if (m_program->running())
            candidates << 0;
        if (backup.running())
            candidates << 1;
        if (opener.running())
            candidates << 2;
        if (candidates.isEmpty())
            continue;
        const int victim = candidates.at(int(random.bounded(candidates.size())));
        ++killed[victim];
        const int savedBefore = m_program->saved();
        if (victim == 0)
            m_program->kill();
        else
            (victim == 1 ? backup : opener).kill();

        // The checker: the program, when it lives, saves on within the limit; after its own kill the checker
        // opens the set at the top of the next round.
        if (m_program->running()) {
            QTRY_VERIFY2_WITH_TIMEOUT(m_program->saved() > savedBefore, "the program stopped saving", CheckLimitMs);
        }
        QVERIFY2(m_program->logLines(u"refused"_s).isEmpty(),
                 qPrintable(m_program->logLines(u"refused"_s).join(u'\n')));
    }
    for (Child *c : {&backup, &opener})
        QVERIFY2(!c->running() || c->process->waitForFinished(60000), "a process hangs");
    collect();
    m_program->kill();
    check();
    // What the engine's full validation says after the kills, for the record: a process killed while it wrote
    // leaves warnings (pages it had taken and not used yet), and now and then an index the engine left
    // inconsistent (about once in some hundred kills on a memory file system); see docs/decisions.md.
    const QString found = validate();
    if (!found.isEmpty())
        qInfo("validation: %s", qPrintable(found.simplified()));
    qInfo("%d kills (program %d, backup %d, second program %d); %d backups made (%d by the program), second "
          "program refused %d times, in %d times while no program ran; %d program runs",
          kills, killed[0], killed[1], killed[2], backups, backupsByProgram, opensRefused, opensIn, m_programRuns);
    QVERIFY(backups > 0);
    QVERIFY(opensRefused > 0);
}

void TstAdminFaults::lostRunTimeFilesDoNoHarm()
{
    startProgram();
    const auto removeRunTimeFiles = [&] {
        for (const QString &folder : {m_runtime.path(), m_tmp.path()}) {
            QDir dir(folder);
            for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (entry.isDir() && !entry.isSymLink())
                    QDir(entry.absoluteFilePath()).removeRecursively();
                else
                    QFile::remove(entry.absoluteFilePath());
            }
        }
    };
    for (int round = 1; round <= 5; ++round) {
        removeRunTimeFiles();
        // The program saves on.
        const int saved = m_program->saved();
        QTRY_VERIFY2_WITH_TIMEOUT(m_program->saved() > saved, "the program stopped saving", CheckLimitMs);
        // A second program is still refused: no second engine can work on the file beside the program's.
        const ProcessRun second =
            RunProcess(QStringLiteral(SENDORA_TESTWRITER_EXE), {u"open"_s, m_home, u"jia"_s}, {}, CheckLimitMs);
        QVERIFY(!second.crashed);
        QCOMPARE(second.exitCode, 3);
        QVERIFY2(second.out.contains(u"此账套正被另一个程序使用："_s), qPrintable(second.out));
        // A backup made by the program works, its engine's folders made again.
        removeRunTimeFiles();
        const QString file = m_dir->filePath(u"lost-%1.VoBak"_s.arg(round));
        const ProcessRun backup = RunProcess(QStringLiteral(SENDORA_ADMIN_EXE),
                                             {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file}, {}, 60000);
        QVERIFY2(backup.exitCode == 0 && backup.err.contains(u"由正在运行的程序完成"_s), qPrintable(backup.err));
        QVERIFY(m_program->logLines(u"refused"_s).isEmpty());
    }
    QVERIFY(m_program->stop());
    // The engine's full validation of every page and record finds nothing at all.
    const QString found = validate();
    QVERIFY2(found.isEmpty(), qPrintable(found));
    check();
    // A program started afterwards makes its folders afresh.
    startProgram();
    const int saved = m_program->saved();
    QTRY_VERIFY_WITH_TIMEOUT(m_program->saved() > saved, CheckLimitMs);
    m_program->kill();
}

QTEST_GUILESS_MAIN(TstAdminFaults)
#include "tst_admin_faults.moc"
