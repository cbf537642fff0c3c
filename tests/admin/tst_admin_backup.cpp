// sendora-admin list, backup and restore run as real processes on real homes: the listing, a backup that a
// restore turns back into exactly the backed-up data, refusals of bad backup files that leave the account
// set working, and the refusal of a restore while the program holds the home.

#include "testfixtures.h"
#include "common/datapacket.h"
#include "gateway/fb/attachment.h"
#include "gateway/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include "gateway/accountsets.h"
#include <csignal>
#include <QRandomGenerator>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Run = ProcessRun;

// Every command line goes through WithPasswordFile first; the tests that start a QProcess
// themselves wrap their arguments the same way. The tests look at exitCode first and print err
// when it is not the expected one, so a failing step shows the program's own message.
Run admin(const QStringList &args)
{
    return RunProcess(QStringLiteral(SENDORA_ADMIN_EXE), WithPasswordFile(args));
}

// Runs the statements directly on a database file, without sendora-admin, in the order given. The
// attachment is local to the call, so the helper keeps none of its own while a later command runs.
void execute(const QString &database, const QStringList &sqls)
{
    fb::Attachment att;
    att.open(database, u"sysdba"_s, u"plumbcord"_s);
    for (const QString &sql : sqls)
        att.execute(sql);
}

} // namespace

// Qt Test calls init() before each test function and before each data row, so no test sees the
// data or files of another. Most tests follow one pattern: back up, change the account set, dump
// all its tables, run the command, and compare a new dump with the old one.
class TstAdminBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listShowsEveryAccountSet();
    void backupThenRestoreGivesBackTheData();
    void repeatedBackupsAndRestoresEndCleanly();
    void existingBackupFileIsKept();
    void backupCarriesItsCheck();
    void damagedBackupsAreNeverRestored();
    void uncheckedBackupNeedsConsent();
    void cutBackupNeverWaitsForAnAnswer();
    void killedBackupsAndRestores();
    void badBackupsAreRefused_data();
    void badBackupsAreRefused();
    void restoreRefusedWhileTheProgramRuns();
    void refusedCommands_data();
    void refusedCommands();

private:
    // Valid only after init() has set m_home. For example, data(u"jia"_s) gives the home's path
    // followed by /data/jia/data.mdb.
    QString data(const QString &dir) const { return m_home + u"/data/"_s + dir + u"/data.mdb"_s; }

    // Owns everything a test writes. Assigning a new directory in init() destroys the previous
    // QTemporaryDir, which deletes its folder along with the old home and backups.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A folder below m_dir, not m_dir itself, so that backups can be written beside the home and
    // not into it.
    QString m_home;
};

// A failure here makes Qt Test skip all the test functions, so a missing program is reported once,
// with its path, and not as a failure of every test.
void TstAdminBackup::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
}

// A home with two account sets, the first with a partner, goods and a note.
void TstAdminBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = m_dir->path() + u"/home"_s;
    // The home folder does not exist yet at this point; init makes it, and the create commands
    // need it. A failed check in init() also keeps the test function itself from running.
    Run r = admin({u"init"_s, m_home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = admin({u"create"_s, m_home, u"--name=甲公司"_s, u"--dir=jia"_s, u"--remark=第一套"_s, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = admin({u"create"_s, m_home, u"--name=乙公司"_s, u"--dir=yi"_s, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The note's head and its line share the lsh value 20170509000000001, and the amounts agree: 2
    // pieces at 1.5 make 3, in je as in djje. The other account set gets no rows here, so its dump
    // differs from this one.
    execute(data(u"jia"_s),
            {u"insert into wldwzl(id, dwmc) values ('20170501000000001', '客户甲')"_s,
             u"insert into spzl(id, spmc, xhgg, dw, dj) values ('20170501000000003', '螺丝', 'M6', '个', 1.5)"_s,
             u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh) values ('20170509000000001', "
             "'No-2017050001', '客户甲', '默认员工', '2017-5-9', 3, 1, 0)"_s,
             u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('20170509000000001', 1, '螺丝', 'M6', "
             "'个', 1.5, 2, 3)"_s});
}

void TstAdminBackup::listShowsEveryAccountSet()
{
    const Run r = admin({u"list"_s, m_home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The output ends each row with a newline; skipping empty parts drops the piece after the last
    // one, so the size is the number of account sets.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList first = lines.at(0).split(u'\t');
    QCOMPARE(first.mid(0, 3), (QStringList{u"甲公司"_s, u"jia"_s, u"第一套"_s}));
    // The time depends on the run, so only its form is checked. value(3) gives an empty string
    // when the field is missing, which fails as an invalid date and does not stop the program on a
    // bad index.
    QVERIFY2(QDateTime::fromString(first.value(3), u"yyyy-MM-dd HH:mm:ss"_s).isValid(), qPrintable(lines.at(0)));
    // This account set was created without a remark. The split keeps empty fields, so the row must
    // still carry the tab and an empty third field for the comparison to hold.
    QCOMPARE(lines.at(1).split(u'\t').mid(0, 3), (QStringList{u"乙公司"_s, u"yi"_s, u""_s}));
}

void TstAdminBackup::backupThenRestoreGivesBackTheData()
{
    // Both account sets are dumped, because the restore of one must leave the other exactly as it
    // was.
    const QString before = DumpAllTables(data(u"jia"_s));
    const QString other = DumpAllTables(data(u"yi"_s));
    // Guards the later comparisons: two empty dumps would be equal too and would prove nothing.
    QVERIFY(before.contains(u"螺丝"_s));
    // The folder is found whatever its letter case; the extension is added.
    Run r = admin({u"backup"_s, m_home, u"--dir"_s, u"JIA"_s, u"--to"_s, m_dir->filePath(u"nightly"_s)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(u"账套数据备份成功！"_s), qPrintable(r.err));
    const QString file = m_dir->filePath(u"nightly.VoBak"_s);
    QVERIFY(QFileInfo(file).size() > 0);

    // Deletes, changes and adds rows, so the restore has to bring back what is gone, undo an
    // update and drop a row the backup never had. The check after it makes sure that the changes
    // really reached the database.
    execute(data(u"jia"_s),
            {u"delete from shdcb"_s, u"delete from shdzb"_s, u"update spzl set dj = 9 where spmc = '螺丝'"_s,
             u"insert into wldwzl(id, dwmc) values ('x', '新客户')"_s});
    QVERIFY(DumpAllTables(data(u"jia"_s)) != before);

    r = admin({u"restore"_s, m_home, u"--dir"_s, u"jia"_s, u"--from"_s, file, u"--password"_s, u"888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(u"账套数据恢复成功！"_s), qPrintable(r.err));
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
    QCOMPARE(DumpAllTables(data(u"yi"_s)), other);
    // The restore let go of the home again.
    TInstanceLock lock(m_home + u"/set"_s);
    // The lock can be taken from this process only if the restore, which has ended by now, no
    // longer holds it.
    QVERIFY(lock.tryLock());
}

// The engine finishes a service on threads of its own; a process that ended while they still ran crashed
// after reporting success (exit by signal), about one time in three on a busy single core.
void TstAdminBackup::repeatedBackupsAndRestoresEndCleanly()
{
    const QString file = m_dir->filePath(u"again.VoBak"_s);
    // One round proves little for a fault that comes and goes. At one crash in three, eight clean
    // runs in a row would still happen by luck about 4 times in 100 (2/3 to the eighth power);
    // each round here runs two processes.
    for (int i = 0; i < 8; ++i) {
        // A backup refuses an existing target, so the file has to go first. The check and the
        // templates written beside it in the last round stay, and the new backup must replace the
        // old check, or the restore below would find a mismatch.
        QFile::remove(file);
        Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
        QVERIFY2(r.exitCode == 0, qPrintable(u"backup %1: exit %2 %3"_s.arg(i).arg(r.exitCode).arg(r.err)));
        r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(u"restore %1: exit %2 %3"_s.arg(i).arg(r.exitCode).arg(r.err)));
    }
}

void TstAdminBackup::existingBackupFileIsKept()
{
    const QString file = m_dir->filePath(u"a.VoBak"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("older");
    // Closing writes the five bytes out before the other process looks at the file.
    f.close();
    const Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"备份文件已存在，不会覆盖："_s), qPrintable(r.err));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("older"));
    f.close();

    // a link at the target is never followed, even one that points nowhere yet
    const QString elsewhere = m_dir->filePath(u"elsewhere.VoBak"_s);
    const QString link = m_dir->filePath(u"link.VoBak"_s);
    // The link points at a file that does not exist, and QFileInfo::exists() answers false for
    // such a link. A plain test for existence would therefore miss it, and opening it for writing
    // would create the file elsewhere.
    QVERIFY(QFile::link(elsewhere, link));
    const Run l = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, link});
    QCOMPARE(l.exitCode, 1);
    QVERIFY2(l.err.contains(u"备份文件已存在，不会覆盖："_s), qPrintable(l.err));
    QVERIFY(!QFileInfo::exists(elsewhere));
}

// A backup carries the SHA-256 of its whole content beside it, as sha256sum writes it, and a second line for
// the backup of the templates beside it.
void TstAdminBackup::backupCarriesItsCheck()
{
    const QString file = m_dir->filePath(u"checked.VoBak"_s);
    const Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // An unreadable file gives an empty result, which the check below catches, so a missing file
    // cannot pass as one with a hash.
    const auto sha256 = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                           : QByteArray();
    };
    const QByteArray hex = sha256(file);
    const QByteArray templatesHex = sha256(file + u".templates"_s);
    QVERIFY(!hex.isEmpty() && !templatesHex.isEmpty());
    QFile check(file + u".sha256"_s);
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The exact bytes count: the hash, two spaces, the bare file name without its folder, and a
    // newline, first for the backup and then for the templates.
    QCOMPARE(check.readAll(), hex + "  checked.VoBak\n" + templatesHex + "  checked.VoBak.templates\n");
    // A finished backup leaves no temporary file behind. Hidden files are listed too, since a name
    // starting with a dot would otherwise go unseen.
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.part-*"_s}, QDir::Files | QDir::Hidden), QStringList());
}

// 16 random bytes overwritten somewhere in a backup: the engine's restore would take most such files
// without a word; the check refuses every one before anything is touched.
void TstAdminBackup::damagedBackupsAreNeverRestored()
{
    const QString good = m_dir->filePath(u"good.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, good});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Added after the backup, so a restore that went through would remove this row and show in the
    // final comparison.
    execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '备份后的客户')"_s});
    const QString before = DumpAllTables(data(u"jia"_s));
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray all = in.readAll();
    // A fixed seed gives the same sequence of draws on every run; the places hit also depend on
    // the size of the backup.
    QRandomGenerator rng(1231);
    int restored = 0;
    const int rounds = 20;
    for (int i = 0; i < rounds; ++i) {
        QByteArray damaged = all;
        // The upper bound is exclusive, which keeps all 16 bytes inside the file. With 1000 bytes,
        // at is at most 983 and the last byte overwritten is 998. The backup must be longer than
        // 16 bytes.
        const qsizetype at = rng.bounded(qsizetype(0), damaged.size() - 16);
        for (int k = 0; k < 16; ++k)
            damaged[at + k] = char(rng.bounded(256));
        // The random bytes could happen to equal the ones they replace; such a file is not
        // damaged, and its restore would rightly succeed.
        if (damaged == all)
            continue;
        const QString bad = m_dir->filePath(u"bad%1.VoBak"_s.arg(i));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();
        // With the good backup's check beside it, the file counts as checked and not matching.
        // Without it, the file would merely be unchecked, and the --accept-unchecked given below
        // would let it through to the engine.
        QVERIFY(QFile::copy(good + u".sha256"_s, bad + u".sha256"_s));
        r = admin(
            {u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, bad, u"--password=888"_s, u"--accept-unchecked"_s});
        if (r.exitCode == 0)
            ++restored;
        QVERIFY2(r.err.contains(u"备份文件已损坏"_s), qPrintable(r.err));
    }
    qInfo("damaged backups: %d of %d restored", restored, rounds);
    QCOMPARE(restored, 0);
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
}

// A backup without its check (an older version, another machine) restores only when asked for by name.
void TstAdminBackup::uncheckedBackupNeedsConsent()
{
    const QString file = m_dir->filePath(u"old.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(QFile::remove(file + u".sha256"_s));
    // Nothing has changed since the backup, so this dump is also what the accepted restore at the
    // end must give back.
    const QString before = DumpAllTables(data(u"jia"_s));
    execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '备份后的客户')"_s});
    const QString changed = DumpAllTables(data(u"jia"_s));
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"没有校验信息"_s) && r.err.contains(u"--accept-unchecked"_s), qPrintable(r.err));
    // The refusal must come before any change: the row added after the backup is still there.
    QCOMPARE(DumpAllTables(data(u"jia"_s)), changed);
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s, u"--accept-unchecked"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
}

// The engine asks on standard input for the rest of a backup that is cut short; with nobody answering there,
// the restore still ends, refused.
void TstAdminBackup::cutBackupNeverWaitsForAnAnswer()
{
    const QString good = m_dir->filePath(u"good.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, good});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString bad = m_dir->filePath(u"cut.VoBak"_s);
    QFile out(bad);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Half of the file is kept. No check is written for it, so the restore needs
    // --accept-unchecked to get as far as reading the cut content.
    out.write(in.readAll().left(in.size() / 2));
    out.close();
    const QString before = DumpAllTables(data(u"jia"_s));
    // Started directly and not through admin(), because the test needs its own hold on standard
    // input: the write channel is left open and nothing is sent. Should the restore wait for an
    // answer, the limit of 60 seconds turns that into a failure.
    QProcess p;
    p.start(QStringLiteral(SENDORA_ADMIN_EXE), WithPasswordFile({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, bad,
                                                                 u"--password=888"_s, u"--accept-unchecked"_s}));
    QVERIFY(p.waitForStarted());
    // standard input stays open and silent, as a terminal nobody types into
    QVERIFY2(p.waitForFinished(60000), "the restore waits for an answer");
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
}

// kill -9 at random moments of backups and restores: no partial file ever stands under a backup's name, the
// account set is either as it was or wholly restored, and the next run leaves no temporary file behind.
void TstAdminBackup::killedBackupsAndRestores()
{
    const QString source = m_dir->filePath(u"source.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, source});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString backedUp = DumpAllTables(data(u"jia"_s));
    execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '备份后的客户')"_s});
    // From here on only two states are right, backedUp and current, and they differ by the one row
    // added after the backup.
    const QString current = DumpAllTables(data(u"jia"_s));

    QRandomGenerator rng(4242);
    const int rounds = 50;
    // Counted and compared only after the loops, so that all rounds run and the summary shows how
    // often something went wrong.
    int partialUnderFinalName = 0, changedWrongly = 0;
    const QString target = m_dir->filePath(u"killed.VoBak"_s);
    const auto killAfter = [&](const QStringList &args, int ms) {
        QProcess p;
        p.start(QStringLiteral(SENDORA_ADMIN_EXE), WithPasswordFile(args));
        if (!p.waitForStarted())
            return;
        p.closeWriteChannel();
        // qWait keeps the event loop running, through which QProcess learns that the program has
        // ended; a plain sleep would leave state() at Running.
        QTest::qWait(ms);
        // (a finished process has no id, and kill(0) would hit this test's own process group)
        if (p.state() == QProcess::Running && p.processId() > 0)
            ::kill(pid_t(p.processId()), SIGKILL);
        // The process must be gone before the caller looks at its files, and before the QProcess
        // is destroyed.
        p.waitForFinished(10000);
    };
    for (int i = 0; i < rounds; ++i) {
        QFile::remove(target);
        QFile::remove(target + u".sha256"_s);
        killAfter({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, target}, rng.bounded(20, 400));
        // No file at all is fine, since the kill may have come before the backup was finished. A
        // file under the final name must verify; every other result counts as partial.
        if (QFileInfo::exists(target) && ZtbfJiaoYan(target) != TBackupCheck::Verified)
            ++partialUnderFinalName;
    }
    for (int i = 0; i < rounds; ++i) {
        killAfter({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, source, u"--password=888"_s},
                  rng.bounded(20, 600));
        const QString now = DumpAllTables(data(u"jia"_s));
        // Either whole state is accepted, because the kill can come before or after the restore
        // took effect. A wrong state is not repaired, so later rounds may count it again.
        if (now != current && now != backedUp)
            ++changedWrongly;
        if (now == backedUp) // restored before the kill: bring the change back for the next round
            execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '备份后的客户')"_s});
    }
    // the next run of each cleans up after the killed ones
    QFile::remove(target);
    r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, target});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Restores the backup just made, not source, so it also shows that a backup taken after all
    // the kills is usable.
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, target, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Two places are searched: beside the target for the backup's *.part-* files, and in the
    // account set's folder for *.tmp files.
    const QStringList leftovers = QDir(m_dir->path()).entryList({u"*.part-*"_s}, QDir::Files | QDir::Hidden) +
                                  QDir(m_home + u"/data/jia"_s).entryList({u"*.tmp"_s}, QDir::Files | QDir::Hidden);
    qInfo("%d killed backups: %d partial files under the final name; %d killed restores: %d account sets changed "
          "wrongly; %d leftovers after the next runs",
          rounds, partialUnderFinalName, rounds, changedWrongly, int(leftovers.size()));
    QCOMPARE(partialUnderFinalName, 0);
    QCOMPARE(changedWrongly, 0);
    QCOMPARE(leftovers, QStringList());
}

void TstAdminBackup::badBackupsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("a database file") << "foreign";
}

void TstAdminBackup::badBackupsAreRefused()
{
    QFETCH(QString, kind);
    const QString good = m_dir->filePath(u"good.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, good});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '备份后的客户')"_s});
    const QString before = DumpAllTables(data(u"jia"_s));

    const QString bad = m_dir->filePath(u"bad.VoBak"_s);
    // Keeps the first two thirds, 600 of 900 bytes for example. Both files are local to this
    // block, so the shortened one is closed and written out before the restore reads it.
    if (kind == u"truncated") {
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(all.left(all.size() * 2 / 3));
    } else {
        // A real database file taken from the account set's own folder, so it is intact but not a
        // backup.
        QVERIFY(QFile::copy(m_home + u"/data/jia/dymb.mdb"_s, bad));
    }
    // Neither bad file has a check beside it. --accept-unchecked gets past that first refusal, so
    // the one tested here comes from the content.
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, bad, u"--password=888"_s, u"--accept-unchecked"_s});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!r.err.contains(u"恢复成功"_s));
    QVERIFY2(!r.err.trimmed().isEmpty(), "the service's message is shown");
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
    // The failure went to the log with its number.
    QFile log(m_home + u"/set/Log.txt"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(u"201110280852"_s));
}

void TstAdminBackup::restoreRefusedWhileTheProgramRuns()
{
    const QString file = m_dir->filePath(u"b.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    execute(data(u"jia"_s), {u"insert into wldwzl(id, dwmc) values ('x', '后来的客户')"_s});
    const QString before = DumpAllTables(data(u"jia"_s));
    {
        // This process stands in for the running program.
        TInstanceLock program(m_home + u"/set"_s);
        // Takes the lock on the home's set folder, which the restore needs too. It is held until
        // the end of the block.
        QVERIFY(program.tryLock());
        r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"程序正在使用此程序文件夹"_s), qPrintable(r.err));
        // The message must name the process holding the home, which here is the test itself.
        QVERIFY2(r.err.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(r.err));
        QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
        // A backup is harmless and goes on.
        r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, m_dir->filePath(u"c.VoBak"_s)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    // The same command as the refused one now succeeds, so the lock alone stood in its way.
    r = admin({u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, file, u"--password=888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(!DumpAllTables(data(u"jia"_s)).contains(u"后来的客户"_s));
}

// Qt Test calls this before init(), when the row's home does not exist yet, so the arguments carry
// the placeholders HOME, NOHOME and FILE, which refusedCommands() fills in. Exit code 2 is
// expected where the command line itself is wrong, 1 where a well-formed command is refused.
void TstAdminBackup::refusedCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown folder") << QStringList{u"backup"_s, u"HOME"_s, u"--dir=bing"_s, u"--to=x"_s} << 1
                                    << "没有文件夹为 bing 的账套。";
    QTest::newRow("backup without target") << QStringList{u"backup"_s, u"HOME"_s, u"--dir=jia"_s} << 2 << "用法：";
    QTest::newRow("restore of a missing file")
        << QStringList{u"restore"_s, u"HOME"_s, u"--dir=jia"_s, u"--from=nothere.VoBak"_s, u"--password=888"_s} << 1
        << "备份文件不存在！";
    QTest::newRow("restore with a wrong password")
        << QStringList{u"restore"_s, u"HOME"_s, u"--dir=jia"_s, u"--from=FILE"_s, u"--password=887"_s} << 1
        << "输入密码错误！";
    QTest::newRow("not a home") << QStringList{u"list"_s, u"NOHOME"_s} << 1 << "不是程序文件夹";
    QTest::newRow("list with an option") << QStringList{u"list"_s, u"HOME"_s, u"--dir=jia"_s} << 2 << "未知选项";
}

void TstAdminBackup::refusedCommands()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString file = m_dir->filePath(u"d.VoBak"_s);
    Run r = admin({u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString before = DumpAllTables(data(u"jia"_s));
    for (QString &a : args) {
        // NOHOME has to be replaced before HOME, which it contains. The other way round, it would
        // turn into NO followed by the path of the real home.
        a.replace(u"NOHOME"_s, m_dir->filePath(u"nohome"_s));
        a.replace(u"HOME"_s, m_home);
        a.replace(u"FILE"_s, file);
    }
    r = admin(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Holds for every row: a refused command leaves the data as it was, including the restore of a
    // good backup with a wrong password.
    QCOMPARE(DumpAllTables(data(u"jia"_s)), before);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"x.VoBak"_s)));
}

// Runs with a QCoreApplication and no window system, which is enough for QProcess and the event
// loop. The moc include after it is needed because the Q_OBJECT class is declared in a source
// file.
QTEST_GUILESS_MAIN(TstAdminBackup)
#include "tst_admin_backup.moc"
