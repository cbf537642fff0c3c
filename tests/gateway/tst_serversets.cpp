// Account sets on a Firebird server (a real one of the test's own): created from the chooser's operations
// with both databases built on the server, joined from a second program home, entered and opened by the data
// module, deleted with or without their databases, and every failure told in the program's words with nothing
// left behind.

#include "testfbserver.h"
#include "testfixtures.h"

#include "common/datapacket.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/fb/attachment.h"
#include "gateway/serverset.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A program home whose installation settings carry `login` as the server login ("" leaves [Server] out).
struct Home : TestHome
{
    // The base constructor must run first: it prepares the home whose app.IniFile is loaded here.
    // The settings are read once, so a later change to the ini file would not reach create() or
    // the data module.
    explicit Home(const QByteArray &login) : TestHome(Options{login, true})
    {
        settings = InstallSettings::load(IniFile(app.IniFile));
    }

    // Runs the program's own creation with a callback in place of the chooser's form. The callback
    // fills info and accepts it when checkZtXinXi returns no message. That check takes info by
    // reference and may tidy it, so what gets created is the checked form, for example a host
    // without its outer spaces.
    bool create(const TServerSet &server, const QString &name = u"共用账套"_s, const QString &folder = u"gy"_s)
    {
        return dmXinJianZangTao(catalogue, app, settings, [&](TZtXinXi &info) {
            info = {name, folder, {}, server};
            return checkZtXinXi(info).isEmpty();
        });
    }
    DataPacket list()
    {
        DataPacket p;
        dmGetZtList(catalogue, app, p);
        return p;
    }
    // A log that cannot be opened reads as empty text, so callers can search the result without
    // testing for the file first.
    QString logText() const
    {
        QFile f(app.LogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Both values go through one arg() call, which replaces the places in a single pass. With chained
// calls, a user name containing "%2" would be taken for the password's place.
QByteArray loginIni(const QString &user, const QString &password)
{
    return u"[Server]\nUser=%1\nPassword=%2\n"_s.arg(user, password).toUtf8();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The tests share one server and some leave their
// databases on it, so each must use its own stem in serverSet().
class TstServerSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverDetailsChecked_data();
    void serverDetailsChecked();
    void createEnterAndOpen();
    void secondHomeJoinsTheSet();
    void loginAskedWhenNotInSettings();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();
    void deleteWithOrWithoutDatabases();

private:
    // Only builds the description and creates nothing: stem "one" gives one-data.fdb and
    // one-dymb.fdb in the server's data folder. The server runs on this machine, which is why
    // tests can look for these paths with QFileInfo.
    TServerSet serverSet(const QString &stem) const
    {
        return {server.host(), server.port(), server.dataFolder() + u'/' + stem + u"-data.fdb"_s,
                server.dataFolder() + u'/' + stem + u"-dymb.fdb"_s};
    }
    // Started once in initTestCase and kept as a member, so it outlives each test's attachments
    // and homes.
    TestFbServer server;
};

// A skip or a failure in initTestCase keeps Qt Test from running the other slots, so none of them
// has to check that the server is up.
void TstServerSets::initTestCase()
{
    if (!TestFbServer::available())
        QSKIP(qPrintable(TestFbServer::missingReason()));
    QVERIFY2(server.start(), qPrintable(server.error));
}

void TstServerSets::serverDetailsChecked_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("dymb");
    QTest::addColumn<QString>("message"); // "" when accepted

    // Port 0 stands for "not filled in" and is accepted as it is. The spaces around the host must
    // be trimmed, not refused.
    QTest::newRow("name and default port")
        << u" db.example.com "_s << 0 << u"/srv/a.fdb"_s << u"/srv/b.fdb"_s << QString();
    QTest::newRow("address and port") << u"192.168.1.10"_s << 3051 << u"gy_data"_s << u"gy_dymb"_s << QString();
    // Two spaces count as an empty host, so the message is the one for a missing address and not
    // the one for forbidden characters.
    QTest::newRow("no host") << u"  "_s << 0 << u"/srv/a.fdb"_s << u"/srv/b.fdb"_s << u"服务器地址不能为空！"_s;
    // A ':' or '/' would change which server and file the connection names.
    QTest::newRow("colon in host") << u"evil:/etc/x"_s << 0 << u"/srv/a.fdb"_s << u"/srv/b.fdb"_s
                                   << u"服务器地址只能由字母、数字、“.”和“-”组成（主机名或 IPv4 地址）！"_s;
    QTest::newRow("slash in host") << u"a/3050"_s << 0 << u"/srv/a.fdb"_s << u"/srv/b.fdb"_s
                                   << u"服务器地址只能由字母、数字、“.”和“-”组成（主机名或 IPv4 地址）！"_s;
    QTest::newRow("port too big") << u"db"_s << 70000 << u"/srv/a.fdb"_s << u"/srv/b.fdb"_s
                                  << u"服务器端口必须在 1 到 65535 之间（不填为默认端口 3050）！"_s;
    QTest::newRow("no data database") << u"db"_s << 0 << u""_s << u"/srv/b.fdb"_s
                                      << u"服务器上的账套数据库不能为空！"_s;
    // The second path differs by a leading space, so the two must be compared after trimming to be
    // found equal.
    QTest::newRow("one database twice") << u"db"_s << 0 << u"/srv/a.fdb"_s << u" /srv/a.fdb"_s
                                        << u"账套数据库和模板数据库不能是同一个！"_s;
    // The line break sits inside the path, where trimming cannot remove it.
    QTest::newRow("line break in path") << u"db"_s << 0 << u"/srv/a\n.fdb"_s << u"/srv/b.fdb"_s
                                        << u"数据库路径中不能有控制字符！"_s;
}

void TstServerSets::serverDetailsChecked()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, data);
    QFETCH(QString, dymb);
    QFETCH(QString, message);
    TZtXinXi info{u"甲"_s, u"jia"_s, {}, {host, port, data, dymb}};
    QCOMPARE(checkZtXinXi(info), message);
    // Accepted rows also make a round trip: server() writes host and port as one text and
    // parseServer() must read the same values back. Port 3051 returns as 3051, and an unfilled
    // port returns as 0, not as the default number.
    if (message.isEmpty()) {
        QCOMPARE(info.Server.Host, host.trimmed());
        TServerSet back;
        QVERIFY(TServerSet::parseServer(info.Server.server(), back));
        QCOMPARE(back.Host, info.Server.Host);
        QCOMPARE(back.Port, port);
    }
}

// Created on the server: both databases there from the schema scripts, initialised; the catalogue row names
// them; the folder holds no database; the data module opens the set over the network.
void TstServerSets::createEnterAndOpen()
{
    Home home(loginIni(server.user(), server.password()));
    QVERIFY2(home.isValid(), qPrintable(home.error));
    const TServerSet set = serverSet(u"one"_s);
    {
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        QVERIFY2(home.create(set), qPrintable(answers.allText()));
        QVERIFY(answers.texts().contains(u"创建成功！"_s));
    }
    QVERIFY(QFileInfo::exists(set.DataDb));
    QVERIFY(QFileInfo::exists(set.DymbDb));
    QVERIFY(!QFileInfo::exists(home.app.DataPath + u"gy/data.mdb"_s));
    QVERIFY(QFileInfo::exists(home.app.DataPath + u"gy"_s));

    // Read back through the catalogue, so this proves what was stored and not what was passed in.
    // ZangTaoFuWuQi rebuilds the set from row 0, and the fwq column holds host and port joined by
    // a slash.
    const DataPacket list = home.list();
    QCOMPARE(list.rowCount(), 1);
    const TServerSet stored = ZangTaoFuWuQi(list, 0);
    QCOMPARE(stored, set);
    QCOMPARE(list.value(0, list.fieldIndex(u"fwq")).toString(), u"127.0.0.1/%1"_s.arg(server.port()));

    // The initialisation list ran: one operator, the first numbering rule.
    fb::Attachment data;
    data.open(set.database(set.DataDb), server.user(), server.password());
    QCOMPARE(data.query(u"select ygxm from ygzl"_s).value(0, 0).toString(), u"默认员工"_s);
    QCOMPARE(data.query(u"select qz from bhgz"_s).value(0, 0).toString(), u"No-"_s);
    fb::Attachment dymb;
    dymb.open(set.database(set.DymbDb), server.user(), server.password());
    QVERIFY(dymb.query(u"select count(*) from dymb"_s).value(0, 0).toLongLong() > 0);

    // The order matters: JinRuZangTao fills zt, zt becomes the global CurZtInfo, and the module
    // gets its settings, all before it connects. dmConToZtDb and ConToDyMbDb take no arguments, so
    // they are told nothing about the set at the call.
    home.makeCurrent();
    TZtInfo zt;
    QVERIFY(JinRuZangTao(home.app, u"共用账套"_s, u"gy"_s, zt, stored));
    CurZtInfo = zt;
    TDm1 dm;
    dm.applySettings(home.settings);
    QVERIFY(dm.dmConToZtDb());
    QVERIFY(dm.ConToDyMbDb());
    QCOMPARE(dm.SqlCon1().database(), set.database(set.DataDb));
    QString xml;
    QVERIFY(dm.dmGetUserNameList(xml));
    QVERIFY(xml.contains(u"默认员工"_s));
    dm.CloseDm();
    // The password is in no file the program wrote.
    QVERIFY(!home.logText().contains(server.password()));
    QFile setIni(zt.IniFile);
    QVERIFY(!setIni.open(QIODevice::ReadOnly) || !setIni.readAll().contains(server.password().toUtf8()));
}

// A second machine (another home) names the same databases: asked, it uses them as they are.
void TstServerSets::secondHomeJoinsTheSet()
{
    const TServerSet set = serverSet(u"joined"_s);
    Home first(loginIni(server.user(), server.password()));
    QVERIFY2(first.isValid(), qPrintable(first.error));
    {
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        QVERIFY(first.create(set));
    }
    {
        // This row is a marker. It is written after the first home's creation, so it can still be
        // there at the end only if the second home did not rebuild the database.
        fb::Attachment data;
        data.open(set.database(set.DataDb), server.user(), server.password());
        data.execute(u"insert into ygfl(lbbh, lbmc) values ('01', '门店')"_s);
    }
    Home second(loginIni(server.user(), server.password()));
    QVERIFY2(second.isValid(), qPrintable(second.error));
    {
        // First the question is refused: create() must fail and the second home's catalogue must
        // stay empty, which leaves the same name and folder free for the accepted attempt below.
        ScriptedAnswers refuse(false);
        refuse.setDefaultInput(u"888"_s);
        QVERIFY(!second.create(set, u"办公室"_s, u"bgs"_s));
        QVERIFY2(refuse.allText().contains(u"是否直接使用"_s), qPrintable(refuse.allText()));
        QCOMPARE(second.list().rowCount(), 0);
    }
    ScriptedAnswers answers;
    answers.setDefaultInput(u"888"_s);
    QVERIFY2(second.create(set, u"办公室"_s, u"bgs"_s), qPrintable(answers.allText()));
    QCOMPARE(ZangTaoFuWuQi(second.list(), 0), set);
    // Not built again, not initialised again: the first machine's category is there.
    fb::Attachment data;
    data.open(set.database(set.DataDb), server.user(), server.password());
    QCOMPARE(data.query(u"select lbmc from ygfl"_s).value(0, 0).toString(), u"门店"_s);
}

// Without a login in the settings the program asks once, and keeps it only in memory.
void TstServerSets::loginAskedWhenNotInSettings()
{
    // The braces matter: with QByteArray() the line would declare a function named home instead of
    // an object.
    Home home(QByteArray{});
    QVERIFY2(home.isValid(), qPrintable(home.error));
    const TServerSet set = serverSet(u"asked"_s);
    ScriptedAnswers answers;
    // The inputs are used in order: the one creation always asks for, then user and password.
    // Exactly three prompts show that the login is asked once although two databases are built.
    // The prompt at index 1 must name the server, so the user knows which login is wanted.
    answers.inputTexts({u"888"_s, server.user(), server.password()});
    QVERIFY2(home.create(set, u"问询"_s, u"wx"_s), qPrintable(answers.allText()));
    QCOMPARE(answers.prompts.size(), 3);
    QVERIFY(answers.prompts.at(1).contains(set.server()));
    QVERIFY(QFileInfo::exists(set.DataDb));
    QFile ini(home.app.IniFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(!ini.readAll().contains(server.password().toUtf8()));
}

void TstServerSets::failuresLeaveNothing_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port"); // -1: the test server's
    QTest::addColumn<QString>("words");

    // An empty password column means the server's correct one, so this row fails on the port
    // alone. The next row keeps the true port and fails on the password alone.
    QTest::newRow("server unreachable") << QString() << 1 << u"无法连接到服务器 127.0.0.1/1"_s;
    QTest::newRow("login refused") << u"wrong"_s << -1 << u"拒绝登录"_s;
}

void TstServerSets::failuresLeaveNothing()
{
    QFETCH(QString, password);
    QFETCH(int, port);
    QFETCH(QString, words);
    Home home(loginIni(server.user(), password.isEmpty() ? server.password() : password));
    QVERIFY2(home.isValid(), qPrintable(home.error));
    TServerSet set = serverSet(u"failed"_s);
    // The port is changed after serverSet() has built the paths, so the checks below still look in
    // the running server's data folder for databases that must not exist.
    if (port >= 0)
        set.Port = port;
    ScriptedAnswers answers;
    answers.setDefaultInput(u"888"_s);
    QVERIFY(!home.create(set, u"失败"_s, u"sb"_s));
    QVERIFY2(answers.allText().contains(words), qPrintable(answers.allText()));
    QCOMPARE(home.list().rowCount(), 0);
    QVERIFY(!QFileInfo::exists(home.app.DataPath + u"sb"_s));
    QVERIFY(!QFileInfo::exists(set.DataDb));
    QVERIFY(!QFileInfo::exists(set.DymbDb));
    if (!password.isEmpty())
        QVERIFY(!home.logText().contains(password + u'\n'));
}

// "否" to the second question forgets the set here only; "是" drops its databases, refused while another
// program is attached (then nothing changes).
void TstServerSets::deleteWithOrWithoutDatabases()
{
    Home home(loginIni(server.user(), server.password()));
    QVERIFY2(home.isValid(), qPrintable(home.error));
    const TServerSet set = serverSet(u"deleted"_s);
    {
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        QVERIFY(home.create(set, u"删除"_s, u"sc"_s));
    }
    {
        // Must stay attached until the block ends, since the open attachment is what makes the
        // drop fail. Only the data database is held, yet the template database must survive too: a
        // refused deletion may not remove one of the pair.
        fb::Attachment other; // another program working in the set
        other.open(set.database(set.DataDb), server.user(), server.password());
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        QVERIFY(!dmSanCuZangTao(home.catalogue, home.app, home.settings, u"删除"_s));
        QVERIFY2(answers.allText().contains(u"删除服务器上的数据库失败"_s), qPrintable(answers.allText()));
        QCOMPARE(home.list().rowCount(), 1);
        QVERIFY(QFileInfo::exists(set.DataDb));
        QVERIFY(QFileInfo::exists(set.DymbDb));
    }
    {
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        // Yes to deleting the set, no to dropping its databases: the catalogue row goes and the
        // data file stays. The next block depends on that file.
        answers.answer({true, false});
        QVERIFY(dmSanCuZangTao(home.catalogue, home.app, home.settings, u"删除"_s));
        QCOMPARE(home.list().rowCount(), 0);
        QVERIFY(QFileInfo::exists(set.DataDb));
    }
    {
        // The databases are still there, so creating the set again asks whether to use them, and
        // the forgotten name and folder can be taken again. The replies for the deletion are
        // queued after that: yes to both questions, which drops the two files.
        ScriptedAnswers answers;
        answers.setDefaultInput(u"888"_s);
        answers.answer({true}); // "是否直接使用"
        QVERIFY(home.create(set, u"删除"_s, u"sc"_s));
        answers.answer({true, true});
        QVERIFY(dmSanCuZangTao(home.catalogue, home.app, home.settings, u"删除"_s));
        QVERIFY2(answers.texts().contains(u"删除账套成功！"_s), qPrintable(answers.allText()));
    }
    QCOMPARE(home.list().rowCount(), 0);
    QVERIFY(!QFileInfo::exists(set.DataDb));
    QVERIFY(!QFileInfo::exists(set.DymbDb));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstServerSets)
#include "tst_serversets.moc"
