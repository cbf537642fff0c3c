// sendora-admin create with --server: an account set on a real Firebird server (one of the test's own), the
// command line's mistakes, and a second home joining the same databases with --use-existing.

#include "testfbserver.h"
#include "testfixtures.h"

#include "common/datapacket.h"
#include "gateway/fb/attachment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the sendora-admin executable as a child process and judges it by its exit code, its
// stderr and the databases and catalogue rows it leaves behind. initTestCase has to start the
// server first, because newHome copies that server's login into each home it prepares. The tests
// then append server options to a create command and pass it through admin.
struct Run
{
    int exitCode = -1;
    QString err;
};

Run admin(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(SENDORA_ADMIN_EXE), WithPasswordFile(args));
    if (!p.waitForStarted())
        return {};
    // Closing stdin gives a command that tries to read an answer end of file instead of leaving it
    // waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(180000))
        p.kill();
    Run r;
    // A crashed child has no meaningful exit code, so it becomes -1, which no check for 0 accepts.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TstAdminServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createOnServerAndJoin();
    void serverOptionMistakes_data();
    void serverOptionMistakes();

private:
    // A home made by `init`, with the server's login in its installation settings.
    QString newHome(QTemporaryDir &dir);
    TestFbServer server;
};

void TstAdminServer::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
    // Skipping here skips every test of the class. The executable is checked before this, so a
    // missing build still fails on a machine without Firebird.
    if (!TestFbServer::available())
        QSKIP(qPrintable(TestFbServer::missingReason()));
    QVERIFY2(server.start(), qPrintable(server.error));
}

// Returns an empty string on failure, which callers must check. The home lies inside dir and
// disappears with it.
QString TstAdminServer::newHome(QTemporaryDir &dir)
{
    const QString home = dir.path() + u"/home"_s;
    const Run r = admin({u"init"_s, home});
    if (r.exitCode != 0) {
        qWarning("init failed: %s", qPrintable(r.err));
        return {};
    }
    QFile ini(home + u"/set/Set.Ini"_s);
    if (!ini.open(QIODevice::Append))
        return {};
    // The two-argument arg() substitutes both values in one pass, so a "%2" inside the user name
    // would stay as it is. The file is closed, and so flushed, on return, before the next command
    // reads it.
    ini.write(u"\n[Server]\nUser=%1\nPassword=%2\n"_s.arg(server.user(), server.password()).toUtf8());
    return home;
}

void TstAdminServer::createOnServerAndJoin()
{
    const QString data = server.dataFolder() + u"/admin-data.fdb"_s;
    const QString dymb = server.dataFolder() + u"/admin-dymb.fdb"_s;
    const QStringList onServer{u"--server"_s, u"127.0.0.1/%1"_s.arg(server.port()), u"--data"_s, data, u"--templates"_s,
                               dymb};
    QTemporaryDir first;
    const QString home = newHome(first);
    QVERIFY(!home.isEmpty());
    const Run made =
        admin(QStringList{u"create"_s, home, u"--name"_s, u"柜台"_s, u"--dir"_s, u"gt"_s, u"--password"_s, u"888"_s} +
              onServer);
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QVERIFY(QFileInfo::exists(data) && QFileInfo::exists(dymb));
    // The login comes from the settings file and must not be echoed in messages.
    QVERIFY(!made.err.contains(server.password()));

    fb::Attachment catalogue;
    // Reads the catalogue directly, to see that the server text and both paths were stored exactly
    // as given on the command line.
    catalogue.open(home + u"/data/main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    const DataPacket row = catalogue.query(u"select fwq, sjk, mbk from ztlb"_s);
    QCOMPARE(row.value(0, 0).toString(), u"127.0.0.1/%1"_s.arg(server.port()));
    QCOMPARE(row.value(0, 1).toString(), data);
    QCOMPARE(row.value(0, 2).toString(), dymb);

    // Another machine: without --use-existing the databases on the server are left alone and nothing is made.
    QTemporaryDir second;
    const QString other = newHome(second);
    QVERIFY(!other.isEmpty());
    const QStringList join =
        QStringList{u"create"_s, other, u"--name"_s, u"办公室"_s, u"--dir"_s, u"bgs"_s, u"--password"_s, u"888"_s} +
        onServer;
    const Run refused = admin(join);
    QVERIFY(refused.exitCode != 0);
    QVERIFY2(refused.err.contains(u"是否直接使用"_s), qPrintable(refused.err));
    // Repeats the refused command in the same home with one more option, so the refusal must have
    // left nothing there that blocks a second try.
    const Run joined = admin(join + QStringList{u"--use-existing"_s});
    QVERIFY2(joined.exitCode == 0, qPrintable(joined.err));
    fb::Attachment otherCatalogue;
    otherCatalogue.open(other + u"/data/main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(otherCatalogue.query(u"select sjk from ztlb"_s).value(0, 0).toString(), data);
}

void TstAdminServer::serverOptionMistakes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("said");

    // The first two rows give an incomplete set of options and expect the usage text. The last two
    // give all three, so only the form of the server text, such as the non-numeric port in
    // "db/abc", can be at fault.
    QTest::newRow("server without databases") << QStringList{u"--server"_s, u"db"_s} << u"用法"_s;
    QTest::newRow("databases without server")
        << QStringList{u"--data"_s, u"/a"_s, u"--templates"_s, u"/b"_s} << u"用法"_s;
    QTest::newRow("bad server") << QStringList{u"--server"_s, u"db:/x"_s,       u"--data"_s,
                                               u"/a"_s,       u"--templates"_s, u"/b"_s}
                                << u"服务器应写作"_s;
    QTest::newRow("bad port") << QStringList{u"--server"_s, u"db/abc"_s,      u"--data"_s,
                                             u"/a"_s,       u"--templates"_s, u"/b"_s}
                              << u"服务器应写作"_s;
}

void TstAdminServer::serverOptionMistakes()
{
    QFETCH(QStringList, options);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    const Run r =
        admin(QStringList{u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password"_s, u"888"_s} +
              options);
    QVERIFY(r.exitCode != 0);
    // A crash would also give a nonzero code, so the message is what proves the intended refusal.
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // The mistake must be caught before the account set's folder is made. Each row has its own
    // home, so an earlier row cannot leave one.
    QVERIFY(!QFileInfo::exists(home + u"/data/jia"_s));
}

QTEST_GUILESS_MAIN(TstAdminServer)
#include "tst_admin_server.moc"
