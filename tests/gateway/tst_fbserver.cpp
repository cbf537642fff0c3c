// The Firebird layer against a real Firebird 3 server of the test's own (testfbserver.h): databases made,
// read and dropped over the network, logins refused, the server killed and back, and what the program says
// of each failure (serverset.h).

#include "gateway/fb/attachment.h"
#include "gateway/fb/client.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"
#include "gateway/serverset.h"
#include "testfbserver.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 IscLogin = 335544472;                 // Your user name and password are not defined
constexpr qint64 IscNetworkError = 335544721;          // Unable to complete network request to host
constexpr qint64 IscNetReadErr = 335544726;            // Error reading data from the connection
constexpr qint64 IscIoError = 335544344;               // I/O error during "open" of the file
constexpr qint64 IscWirecryptIncompatible = 335545064; // Incompatible wire encryption levels requested
} // namespace

class TstFbServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void createReadDrop();
    void refusedOpen_data();
    void refusedOpen();
    void ownUser();
    void plainWireRefused();
    void killedAndBack();
    void lockFolderNotNeeded();

private:
    TestFbServer server;
};

void TstFbServer::initTestCase()
{
    if (!TestFbServer::available())
        QSKIP(qPrintable(TestFbServer::missingReason()));
    QVERIFY2(server.start(), qPrintable(server.error));
}

void TstFbServer::cleanupTestCase()
{
    server.stop();
}

// A database made on the server lives in the server's folder and is reached through TCP.
void TstFbServer::createReadDrop()
{
    fb::Attachment att;
    att.create(server.database(u"made.fdb"_s), server.user(), server.password());
    QVERIFY(QFileInfo::exists(server.dataFolder() + u"/made.fdb"_s));
    att.execute(u"create table t (id integer not null primary key, name varchar(20))"_s);
    att.execute(u"insert into t values (?, ?)"_s, {1, u"送货单"_s});
    const DataPacket rows = att.query(u"select name from t where id = ?"_s, {1});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, 0).toString(), u"送货单"_s);
    const DataPacket proto =
        att.query(u"select mon$remote_protocol from mon$attachments where mon$attachment_id = current_connection"_s);
    QVERIFY2(proto.value(0, 0).toString().startsWith(u"TCP"_s), qPrintable(proto.value(0, 0).toString()));
    att.drop();
    QVERIFY(!QFileInfo::exists(server.dataFolder() + u"/made.fdb"_s));
}

void TstFbServer::refusedOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port"); // 0: the server's own
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("words"); // the start of what the program says; <port> is the server's

    QTest::newRow("wrong password") << u"refused.fdb"_s << u"not-the-password"_s << 0 << IscLogin
                                    << u"服务器 127.0.0.1/<port> 拒绝登录"_s;
    QTest::newRow("no such database") << u"missing.fdb"_s << QString() << 0 << IscIoError
                                      << u"服务器 127.0.0.1/<port> 上没有数据库"_s;
    QTest::newRow("nobody listens") << u"refused.fdb"_s << QString() << -1 << IscNetworkError
                                    << u"无法连接到服务器 127.0.0.1/1"_s;
}

void TstFbServer::refusedOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(int, port);
    QFETCH(qint64, code);
    QFETCH(QString, words);
    if (!QFileInfo::exists(server.dataFolder() + u"/refused.fdb"_s)) {
        fb::Attachment made;
        made.create(server.database(u"refused.fdb"_s), server.user(), server.password());
    }
    QString database = server.database(file);
    if (port < 0) // port 1: nobody listens there
        database.replace(u"/%1:"_s.arg(server.port()), u"/1:"_s);
    fb::Attachment att;
    try {
        att.open(database, server.user(), password.isEmpty() ? server.password() : password);
        QFAIL("the open succeeded");
    } catch (const fb::Error &e) {
        QVERIFY2(e.hasCode(code), qPrintable(e.message()));
        TServerSet set;
        QVERIFY(TServerSet::parseServer(database.section(u':', 0, 0), set));
        set.DataDb = server.dataFolder() + u'/' + file;
        const QString said = serverFailureText(e, set);
        QVERIFY2(said.startsWith(words.replace(u"<port>"_s, QString::number(server.port()))), qPrintable(said));
        QVERIFY(!isConnectionLost(e));
    }
    QVERIFY(!att.isOpen());
}

// A user of the server's own, not SYSDBA, owns the databases it makes.
void TstFbServer::ownUser()
{
    QVERIFY2(server.addUser(u"SENDORA_COUNTER"_s, u"counter's secret"_s), qPrintable(server.error));
    fb::Attachment att;
    att.create(server.database(u"own.fdb"_s), u"SENDORA_COUNTER"_s, u"counter's secret"_s);
    const DataPacket who = att.query(u"select current_user, mon$owner from mon$database"_s);
    QCOMPARE(who.value(0, 0).toString().trimmed(), u"SENDORA_COUNTER"_s);
    QCOMPARE(who.value(0, 1).toString().trimmed(), u"SENDORA_COUNTER"_s);
    att.drop();
}

// Our side requires an encrypted wire: a server that does not encrypt is refused before any login.
void TstFbServer::plainWireRefused()
{
    TestFbServer plain(u"Disabled"_s);
    QVERIFY2(plain.start(), qPrintable(plain.error));
    fb::Attachment att;
    try {
        att.create(plain.database(u"plain.fdb"_s), plain.user(), plain.password());
        QFAIL("a database was made over an unencrypted wire");
    } catch (const fb::Error &e) {
        QVERIFY2(e.hasCode(IscWirecryptIncompatible), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(plain.dataFolder() + u"/plain.fdb"_s));
}

// Killed during work: the open attachment fails with a network error and no crash; what was committed is
// there once the server is back, what was not is gone.
void TstFbServer::killedAndBack()
{
    fb::Attachment att;
    att.create(server.database(u"killed.fdb"_s), server.user(), server.password());
    att.execute(u"create table t (id integer not null primary key)"_s);
    att.execute(u"insert into t values (1)"_s);
    {
        fb::Transaction tr(att);
        tr.execute(u"insert into t values (2)"_s);
        server.kill();
        try {
            tr.execute(u"insert into t values (3)"_s);
            tr.commit();
            QFAIL("a statement went through to a killed server");
        } catch (const fb::Error &e) {
            // A read or a write error, as the kill meets the request.
            QVERIFY2(isConnectionLost(e), qPrintable(e.message()));
        }
    }
    try {
        att.query(u"select count(*) from t"_s);
        QFAIL("a query went through to a killed server");
    } catch (const fb::Error &e) {
        QVERIFY2(isConnectionLost(e), qPrintable(e.message()));
        TServerSet set;
        set.Host = server.host();
        set.Port = server.port();
        QVERIFY(serverFailureText(e, set).startsWith(u"与服务器 127.0.0.1/%1 的连接已断开"_s.arg(server.port())));
    }
    QVERIFY2(server.restart(), qPrintable(server.error));
    fb::Attachment again;
    again.open(server.database(u"killed.fdb"_s), server.user(), server.password());
    const DataPacket rows = again.query(u"select list(id) from t"_s);
    QCOMPARE(rows.value(0, 0).toString(), u"1"_s);
}

// The engine's lock folder belongs to the files this process opens itself: a database on the server is made,
// used, dropped and detached without it, and nothing of the embedded set-up is made again on the way.
void TstFbServer::lockFolderNotNeeded()
{
    const QString folder = fb::lockFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir(folder).removeRecursively());
    {
        fb::Attachment att;
        att.create(server.database(u"no-lock-folder.fdb"_s), server.user(), server.password());
        att.execute(u"create table t (i integer)"_s);
        att.execute(u"insert into t values (7)"_s);
        fb::Attachment second;
        second.open(server.database(u"no-lock-folder.fdb"_s), server.user(), server.password());
        QCOMPARE(second.query(u"select i from t"_s).value(0, 0).toLongLong(), 7);
        second.close();
        att.drop();
    }
    QVERIFY(!QFileInfo::exists(server.dataFolder() + u"/no-lock-folder.fdb"_s));
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    fb::ensureRuntime();
    QVERIFY(QFileInfo::exists(folder + u"/.owner"_s));
}

QTEST_GUILESS_MAIN(TstFbServer)
#include "tst_fbserver.moc"
