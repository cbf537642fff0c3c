// sendora-admin on a home whose disk is full or read-only (a small filesystem of its own, mounted for the
// test): every command ends with a message and exit code 1, never by a signal, and changes nothing.
// Needs the right to mount (root); skipped elsewhere.

#include "testfixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

using namespace Qt::StringLiterals;

namespace {

using Run = ProcessRun;

Run admin(const QStringList &args)
{
    return RunProcess(QStringLiteral(SENDORA_ADMIN_EXE), WithPasswordFile(args));
}

} // namespace

// Qt runs the test slots in declaration order, and both work on the one home and account set that
// initTestCase makes, so each has to leave the disk usable for what follows.
class TstAdminDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;
    // Stays empty until the mount has succeeded, which is how cleanupTestCase knows whether there
    // is anything to unmount.
    QString m_home;

    bool mountSmall(const char *options)
    {
        return ::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", 0, options) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
        m_mount = m_dir.filePath(u"disk"_s);
        QVERIFY(QDir().mkpath(m_mount));
        // A skip here skips every test slot, but cleanupTestCase still runs.
        if (!mountSmall("size=48m"))
            QSKIP("a small filesystem cannot be mounted here (needs root)");
        m_home = m_mount + u"/home"_s;
        Run r = admin({u"init"_s, m_home});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Made while there is still room: the later backup and restore commands name this set by
        // its folder, jia.
        r = admin({u"create"_s, m_home, u"--name=甲"_s, u"--dir=jia"_s, u"--password=888"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    void cleanupTestCase()
    {
        // MNT_DETACH takes the mount out of the tree even if something still uses it; left
        // mounted, it would keep m_dir from removing its folder.
        if (!m_home.isEmpty())
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }

    void fullDisk()
    {
        // fill what is left
        QFile filler(m_mount + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 16, 'x');
        // Each write adds 65536 bytes, so 48 MiB are used up after at most 768 rounds; a short
        // count or -1 from the full disk ends the loop.
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        const QStringList commands[] = {
            {u"list"_s, m_home},
            {u"create"_s, m_home, u"--name=乙"_s, u"--dir=yi"_s, u"--password=888"_s},
            {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, m_mount + u"/b.VoBak"_s},
            {u"restore"_s, m_home, u"--dir=jia"_s, u"--from"_s, m_mount + u"/filler"_s, u"--password=888"_s},
        };
        int bySignal = 0;
        for (const QStringList &c : commands) {
            const Run r = admin(c);
            if (r.crashed)
                ++bySignal;
            QVERIFY2(!r.crashed, qPrintable(c.first() + u": ended by a signal"_s));
            // For list only the absence of a crash is required; the commands that write must fail
            // with a message.
            if (c.first() != u"list"_s) {
                QCOMPARE(r.exitCode, 1);
                QVERIFY2(!r.err.trimmed().isEmpty(), qPrintable(c.first()));
            }
        }
        qInfo("full disk: %d of %d commands ended by a signal", bySignal, int(std::size(commands)));
        QVERIFY(!QFileInfo::exists(m_mount + u"/b.VoBak"_s));
        QVERIFY(!QFileInfo::exists(m_home + u"/data/yi"_s));
        // Gives the space back, so that failures in readOnlyDisk come from the read-only mount and
        // not from a full one.
        QFile::remove(m_mount + u"/filler"_s);
    }

    void readOnlyDisk()
    {
        // MS_REMOUNT changes the flags of the existing mount, so the home and its files stay in
        // place.
        QVERIFY(::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) ==
                0);
        // A failed check returns from the function at once; the guard makes the disk writable
        // again on that path too.
        const auto back = qScopeGuard(
            [&] { ::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", MS_REMOUNT, nullptr); });
        const QStringList commands[] = {
            {u"list"_s, m_home},
            {u"create"_s, m_home, u"--name=乙"_s, u"--dir=yi"_s, u"--password=888"_s},
            {u"backup"_s, m_home, u"--dir=jia"_s, u"--to"_s, m_mount + u"/b.VoBak"_s},
        };
        for (const QStringList &c : commands) {
            const Run r = admin(c);
            QVERIFY2(!r.crashed, qPrintable(c.first() + u": ended by a signal"_s));
            if (c.first() != u"list"_s) {
                QCOMPARE(r.exitCode, 1);
                QVERIFY2(!r.err.trimmed().isEmpty(), qPrintable(c.first()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstAdminDisk)
#include "tst_admin_disk.moc"
