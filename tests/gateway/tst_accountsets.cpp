// Creating account sets as the chooser does it, on a real program home: the details checks, the catalogue
// checks, the template copy, the initialisation and the catalogue row, with every message the user sees.

#include "testfixtures.h"

#include "common/datapacket.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A program home built as on a first start, with the catalogue open, and what these tests do with it.
struct Home : TestHome
{
    QString catalogueRows()
    {
        const DataPacket p = catalogue.query(u"select ztm, ztdir, bz from ztlb order by jlrq, ztm"_s);
        QStringList rows;
        for (int r = 0; r < p.rowCount(); ++r)
            rows << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString() + u'|' + p.value(r, 2).toString();
        return rows.join(u'\n');
    }
    QStringList dataEntries() const
    {
        return QDir(app.DataPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The whole creation with the password `typed` and the details as given to the dialog.
    bool create(const QString &typed, TZtXinXi details)
    {
        // The boxes go to the test's own answers.
        ScriptedAnswers typing(true, ScriptedAnswers::InputsOnly);
        typing.setDefaultInput(typed);
        return dmXinJianZangTao(catalogue, app, settings, [&details](TZtXinXi &info) {
            info = details;
            const QString message = checkZtXinXi(info);
            if (!message.isEmpty())
                ShowTiShi(message);
            return message.isEmpty();
        });
    }
};

} // namespace

class TstAccountSets : public QObject
{
    Q_OBJECT

private slots:
    void detailsChecks_data();
    void detailsChecks();
    void createGivesAnInitialisedAccountSet();
    void refusedCreations_data();
    void refusedCreations();
    void nameWithQuotesIsStoredAsTyped();
    void leftoverFolderIsReplaced();
    void managementPasswordForms_data();
    void managementPasswordForms();
    void corruptCopyIsReportedAndLogged();
};

void TstAccountSets::detailsChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedDir");
    const QString onlyAz = u"账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"_s;
    QTest::newRow("plain") << "公司"
                           << "gs2024"
                           << ""
                           << ""
                           << "gs2024";
    QTest::newRow("capitals lower-cased") << "公司"
                                          << "GongSi01"
                                          << ""
                                          << ""
                                          << "gongsi01";
    QTest::newRow("blanks trimmed") << "  公司 "
                                    << " ab "
                                    << " 备注 "
                                    << ""
                                    << "ab";
    QTest::newRow("empty name") << "   "
                                << "ab"
                                << ""
                                << "账套名不能为空！"
                                << "ab";
    QTest::newRow("empty folder") << "公司"
                                  << " "
                                  << ""
                                  << "账套文件夹不能为空！"
                                  << "";
    QTest::newRow("space in folder") << "公司"
                                     << "a b"
                                     << "" << onlyAz << "a b";
    QTest::newRow("hyphen in folder") << "公司"
                                      << "a-b"
                                      << "" << onlyAz << "a-b";
    QTest::newRow("Chinese folder") << "公司"
                                    << "账套"
                                    << "" << onlyAz << "账套";
    QTest::newRow("full-width letter") << "公司"
                                       << "ａb"
                                       << "" << onlyAz << "ａb";
    QTest::newRow("dotdot") << "公司"
                            << ".."
                            << "" << onlyAz << "..";
    QTest::newRow("slash") << "公司"
                           << "a/b"
                           << "" << onlyAz << "a/b";
    QTest::newRow("quote in folder") << "公司"
                                     << "a'b"
                                     << "" << onlyAz << "a'b";
    QTest::newRow("5000-character name") << QString(5000, u'名') << "ab"
                                         << ""
                                         << "账套名不能超过100个字符！"
                                         << "ab";
    QTest::newRow("100-character name") << QString(100, u'名') << "ab"
                                        << ""
                                        << ""
                                        << "ab";
    QTest::newRow("long folder") << "公司" << QString(51, u'a') << ""
                                 << "账套文件夹名不能超过50个字符！" << QString(51, u'a');
    QTest::newRow("long remark") << "公司"
                                 << "ab" << QString(201, u'备') << "账套备注不能超过200个字符！"
                                 << "ab";
}

void TstAccountSets::detailsChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, dir);
    QFETCH(QString, remark);
    QFETCH(QString, message);
    QFETCH(QString, storedDir);
    TZtXinXi info{name, dir, remark};
    QCOMPARE(checkZtXinXi(info), message);
    QCOMPARE(info.DirName, storedDir);
    QCOMPARE(info.Name, name.trimmed());
    QCOMPARE(info.BeiZu, remark.trimmed());
}

void TstAccountSets::createGivesAnInitialisedAccountSet()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    ScriptedAnswers messages;
    QVERIFY(home.create(u"888"_s, {u"示例公司"_s, u"ShiLi"_s, u"第一个"_s}));
    QCOMPARE(messages.allText(), u"友情提示： 创建成功！"_s);
    QCOMPARE(home.catalogueRows(), u"示例公司|shili|第一个"_s);

    const QString path = home.app.DataPath + u"shili/"_s;
    QVERIFY(QFileInfo::exists(path + u"dymb.mdb"_s));
    fb::Attachment data;
    data.open(path + u"data.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    const DataPacket op = data.query(u"select ygxm, kdl, char_length(qx), qx from ygzl"_s);
    QCOMPARE(op.rowCount(), 1);
    QCOMPARE(op.value(0, 0).toString(), u"默认员工"_s);
    QCOMPARE(op.value(0, 1).toInt(), 1);
    QCOMPARE(op.value(0, 2).toInt(), 300);
    QVERIFY(!op.value(0, 3).toString().contains(u'0'));
    const DataPacket rule = data.query(u"select stm, qz, bhw from bhgz"_s);
    QCOMPARE(rule.rowCount(), 1);
    QCOMPARE(rule.value(0, 0).toString() + rule.value(0, 1).toString() + rule.value(0, 2).toString(),
             u"SHDZBSTNo-4204"_s);
    // The template keeps just the initial content for the next account set (and for a folder recreated on
    // entering): the creation worked on the copy.
    data.execute(u"insert into ygfl(lbbh, lbmc, cc) values ('1', '只在新账套', 1)"_s);
    fb::Attachment tpl;
    tpl.open(home.app.AppPath + u"defzt/data.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(tpl.query(u"select ygxm from ygzl"_s).value(0, 0).toString(), u"默认员工"_s);
    QCOMPARE(tpl.query(u"select count(*) from ygzl"_s).value(0, 0).toLongLong(), 1);
    QCOMPARE(tpl.query(u"select count(*) from bhgz"_s).value(0, 0).toLongLong(), 1);
    QCOMPARE(tpl.query(u"select count(*) from ygfl"_s).value(0, 0).toLongLong(), 0);

    // A second account set beside the first.
    messages.clear();
    QVERIFY(home.create(u"888"_s, {u"第二公司"_s, u"er2"_s, u""_s}));
    QCOMPARE(home.catalogueRows(), u"示例公司|shili|第一个\n第二公司|er2|"_s);
}

void TstAccountSets::refusedCreations_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "889"
                                    << "新公司"
                                    << "xin"
                                    << "输入密码错误！";
    QTest::newRow("password with a blank") << "888 "
                                           << "新公司"
                                           << "xin"
                                           << "输入密码错误！";
    QTest::newRow("same name") << "888"
                               << "已有公司"
                               << "xin"
                               << "已存在名为：已有公司 的账套！";
    QTest::newRow("same name in other case") << "888"
                                             << "ACME"
                                             << "xin"
                                             << "已存在名为：ACME 的账套！";
    QTest::newRow("same folder") << "888"
                                 << "新公司"
                                 << "YiYou"
                                 << "文件夹：yiyou 已被其他账套占用！";
    QTest::newRow("folder with hyphen") << "888"
                                        << "新公司"
                                        << "xin-1"
                                        << "账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！";
    QTest::newRow("5000-character name") << "888" << QString(5000, u'x') << "xin"
                                         << "账套名不能超过100个字符！";
    QTest::newRow("empty name") << "888"
                                << ""
                                << "xin"
                                << "账套名不能为空！";
}

void TstAccountSets::refusedCreations()
{
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, dir);
    QFETCH(QString, message);
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    {
        ScriptedAnswers quiet;
        QVERIFY(home.create(u"888"_s, {u"已有公司"_s, u"yiyou"_s, u""_s}));
        QVERIFY(home.create(u"888"_s, {u"acme"_s, u"acme"_s, u""_s}));
    }
    const QString rows = home.catalogueRows();
    const QStringList entries = home.dataEntries();
    ScriptedAnswers messages;
    QVERIFY(!home.create(password, {name, dir, u""_s}));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().text, message);
    QCOMPARE(home.catalogueRows(), rows);
    QCOMPARE(home.dataEntries(), entries);
}

void TstAccountSets::nameWithQuotesIsStoredAsTyped()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    ScriptedAnswers messages;
    const QString name = u"O'Neil's 公司'); delete from ztlb; --"_s;
    const QString remark = u"it''s \"quoted\""_s;
    QVERIFY(home.create(u"888"_s, {u"先有"_s, u"a1"_s, u""_s}));
    QVERIFY(home.create(u"888"_s, {name, u"b2"_s, remark}));
    QCOMPARE(home.catalogueRows(), u"先有|a1|\n"_s + name + u"|b2|"_s + remark);
    // The same name once more is recognised as the same.
    messages.clear();
    QVERIFY(!home.create(u"888"_s, {name, u"c3"_s, u""_s}));
    QCOMPARE(messages.messages.last().text, u"已存在名为："_s + name + u" 的账套！"_s);
}

void TstAccountSets::leftoverFolderIsReplaced()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    // What a failed attempt leaves: a folder with a broken database and a stray file.
    const QString path = home.app.DataPath + u"old/"_s;
    QVERIFY(QDir().mkpath(path));
    QFile junk(path + u"data.mdb"_s);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("broken");
    junk.close();
    ScriptedAnswers messages;
    QVERIFY(home.create(u"888"_s, {u"旧文件夹"_s, u"OLD"_s, u""_s}));
    QCOMPARE(messages.allText(), u"友情提示： 账套文件夹被占用！\n友情提示： 创建成功！"_s);
    fb::Attachment data;
    data.open(path + u"data.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(data.query(u"select count(*) from ygzl"_s).value(0, 0).toLongLong(), 1);

    // An empty leftover folder is simply taken over.
    QVERIFY(QDir().mkpath(home.app.DataPath + u"leer"_s));
    messages.clear();
    QVERIFY(home.create(u"888"_s, {u"空文件夹"_s, u"leer"_s, u""_s}));
    QCOMPARE(messages.allText(), u"友情提示： 创建成功！"_s);
}

void TstAccountSets::managementPasswordForms_data()
{
    QTest::addColumn<QStringList>("stored"); // rows of ztglmm; "<hash:pw>" stores the hash of pw
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("hash, right") << QStringList{u"<hash:秘密 1>"_s} << "秘密 1" << true << "";
    QTest::newRow("hash, wrong") << QStringList{u"<hash:秘密 1>"_s} << "秘密1" << false << "输入密码错误！";
    QTest::newRow("legacy plain, right") << QStringList{u"123"_s} << "123" << true << "";
    QTest::newRow("legacy plain, wrong") << QStringList{u"123"_s} << "1234" << false << "输入密码错误！";
    QTest::newRow("legacy empty") << QStringList{u""_s} << "" << true << "";
    QTest::newRow("no row") << QStringList{} << "888" << false
                            << "管理密码记录已损坏（应有且只有一条），请修复账套列表数据库！";
    QTest::newRow("two rows") << QStringList{u"888"_s, u"888"_s} << "888" << false
                              << "管理密码记录已损坏（应有且只有一条），请修复账套列表数据库！";
}

void TstAccountSets::managementPasswordForms()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    home.catalogue.execute(u"delete from ztglmm"_s);
    for (QString s : stored) {
        if (s.startsWith(u"<hash:"_s))
            s = hashManagementPassword(s.mid(6).chopped(1));
        home.catalogue.execute(u"insert into ztglmm(mm) values (?)"_s, {s});
    }
    ScriptedAnswers messages;
    messages.answerInputsWith([typed](const QString &prompt) -> ScriptedAnswers::Input {
        // The prompt names the installation's default password.
        if (prompt != u"请输入管理密码(默认密码为“888”)："_s)
            return std::nullopt;
        return typed;
    });
    QCOMPARE(ZangTaoGuanLiMiMaYanZen(home.catalogue, home.app, home.settings), accepted);
    QCOMPARE(messages.messages.isEmpty() ? QString() : messages.messages.first().text, message);

    // Cancelling the prompt refuses without a message.
    messages.clear();
    messages.answerInputsWith([](const QString &) { return ScriptedAnswers::Input(); });
    QVERIFY(!ZangTaoGuanLiMiMaYanZen(home.catalogue, home.app, home.settings));
    QVERIFY(messages.messages.isEmpty());
}

void TstAccountSets::corruptCopyIsReportedAndLogged()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    // A damaged template: the copy succeeds, the connection to it does not.
    QFile tpl(home.app.AppPath + u"defzt/data.mdb"_s);
    QVERIFY(tpl.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tpl.write(QByteArray(20000, 'x'));
    tpl.close();
    ScriptedAnswers messages;
    QVERIFY(!home.create(u"888"_s, {u"坏模板"_s, u"bad"_s, u""_s}));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().kind, MessageKind::Error);
    QVERIFY2(messages.messages.first().text.startsWith(u"创建数据库时失败002"_s), qPrintable(messages.allText()));
    QVERIFY(messages.messages.first().text.contains(u"201102231628"_s));
    QFile log(home.app.LogFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(u"201102231628"_s));
    QCOMPARE(home.catalogueRows(), QString());

    // An initialisation that fails part-way stops at the failing statement and names it.
    QVERIFY(QFile::remove(tpl.fileName()));
    QString error;
    QVERIFY(createDatabaseFromScript(tpl.fileName(), u"dymb.sql"_s, home.settings, &error));
    messages.clear();
    QVERIFY(!home.create(u"888"_s, {u"缺表"_s, u"missing"_s, u""_s}));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages.first().text.startsWith(u"初始数据库时失败002"_s), qPrintable(messages.allText()));
    log.close();
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY2(logText.contains(u"201102231629"_s) && logText.contains(u"sql:update ygzl set kdl = 0"_s),
             qPrintable(logText.left(2000)));
    QCOMPARE(home.catalogueRows(), QString());
}

QTEST_GUILESS_MAIN(TstAccountSets)
#include "tst_accountsets.moc"
