// The program home: where it is found, what a first start builds, what a later start leaves alone, and the
// installation settings read from hand-written files.

#include "common/inifile.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"
#include "gateway/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Replaces the content of an existing file, but does not create folders; callers make them first.
// A failed QVERIFY leaves only this function and marks the running test as failed. The file is
// closed on return, so the code under test reads the full content.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Returns the names of the user's tables in lower case and sorted, so they can be compared with a
// fixed list. A null system flag counts as 0, and trim removes the blanks that pad names in the
// engine's system tables.
QStringList tables(const QString &database)
{
    fb::Attachment att;
    att.open(database, u"sysdba"_s, u"plumbcord"_s);
    const DataPacket p = att.query(u"select trim(lower(rdb$relation_name)) from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 order by 1"_s);
    QStringList names;
    for (int r = 0; r < p.rowCount(); ++r)
        names << p.value(r, 0).toString();
    return names;
}

} // namespace

// The slots share no fields; tests that need files work in a temporary folder of their own. A slot
// ending in _data supplies the rows for the slot of the same name.
class TstAppHome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolution_data();
    void resolution();
    void appInfoPaths();
    void dataFolder_data();
    void dataFolder();
    void firstStartBuildsTheHome();
    void laterStartsKeepWhatExists();
    void olderTemplateDatabaseGetsTheDefaults();
    void unusableHomes_data();
    void unusableHomes();
    void installSettingsFromHandWrittenFile_data();
    void installSettingsFromHandWrittenFile();
};

void TstAppHome::initTestCase()
{
    // Runs before the first test and makes QStandardPaths answer with separate test locations, so
    // the per-user case does not point at the real data folder of whoever runs the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TstAppHome::resolution_data()
{
    // The texts <tmp> and <cwd> are placeholders, because the temporary folder does not exist yet
    // when the rows are made. resolution() puts in the real paths.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("env");
    QTest::addColumn<bool>("exeHasSet");
    QTest::addColumn<QString>("expected"); // "<exe>", "<xdg>" or a path below the temporary folder

    // All three sources are present here, and the command line wins over both the environment and
    // the set folder beside the program. The rows after it take the sources away one by one and so
    // fix the order: option, SENDORA_HOME, portable install, per-user folder.
    QTest::newRow("--home DIR") << QStringList{u"prog"_s, u"--home"_s, u"<tmp>/a"_s} << u"<tmp>/env"_s << true
                                << u"<tmp>/a/"_s;
    QTest::newRow("--home=DIR") << QStringList{u"prog"_s, u"--home=<tmp>/b/"_s} << u""_s << true << u"<tmp>/b/"_s;
    // The path is also tidied: rel/x/.. becomes rel below the current folder, with a slash at the
    // end like every other result.
    QTest::newRow("relative --home is made absolute")
        << QStringList{u"prog"_s, u"--home"_s, u"rel/x/.."_s} << u""_s << false << u"<cwd>/rel/"_s;
    QTest::newRow("SENDORA_HOME") << QStringList{u"prog"_s} << u"<tmp>/env"_s << true << u"<tmp>/env/"_s;
    QTest::newRow("portable install") << QStringList{u"prog"_s} << u""_s << true << u"<exe>"_s;
    QTest::newRow("per-user data folder") << QStringList{u"prog"_s} << u""_s << false << u"<xdg>"_s;
    QTest::newRow("--home without a folder falls through")
        << QStringList{u"prog"_s, u"--home"_s} << u""_s << false << u"<xdg>"_s;
}

void TstAppHome::resolution()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, env);
    QFETCH(bool, exeHasSet);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString t = tmp.path();
    const QString exe = t + u"/bin"_s;
    // A folder named set beside the program is what marks a portable install. Without it the
    // program's folder exists but must not be chosen.
    QVERIFY(QDir().mkpath(exeHasSet ? exe + u"/set"_s : exe));
    for (QString &a : arguments)
        a.replace(u"<tmp>"_s, t);
    env.replace(u"<tmp>"_s, t);
    // The variable belongs to the whole process, so its value is kept and put back. A null result
    // means it was not set at all, which differs from being set to an empty text.
    const QByteArray saved = qgetenv("SENDORA_HOME");
    if (env.isEmpty())
        qunsetenv("SENDORA_HOME");
    else
        qputenv("SENDORA_HOME", env.toLocal8Bit());
    const QString home = resolveAppHome(arguments, exe);
    // Restored before the comparison below, because a failing QCOMPARE leaves the function at once
    // and later tests would then run with this row's value.
    if (saved.isNull())
        qunsetenv("SENDORA_HOME");
    else
        qputenv("SENDORA_HOME", saved);

    expected.replace(u"<tmp>"_s, t);
    expected.replace(u"<cwd>"_s, QDir::currentPath());
    if (expected == u"<exe>")
        expected = exe + u'/';
    if (expected == u"<xdg>")
        expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/sendora/"_s;
    QCOMPARE(home, expected);
}

void TstAppHome::dataFolder_data()
{
    QTest::addColumn<QString>("exeDir");   // below the temporary folder, or "<own>" for this test's folder
    QTest::addColumn<QStringList>("made"); // files made below the temporary folder
    QTest::addColumn<QString>("expected"); // "<build>": the build's copy; empty: none found

    const QStringList usr{u"usr/share/sendora/schema/main.sql"_s};
    // The data folder is looked for relative to the program: from usr/bin up one level and down
    // into share/sendora. The result ends with a slash.
    QTest::newRow("/usr/bin") << u"usr/bin"_s << usr << u"usr/share/sendora/"_s;
    QTest::newRow("/opt prefix") << u"opt/sendora/bin"_s << QStringList{u"opt/sendora/share/sendora/schema/main.sql"_s}
                                 << u"opt/sendora/share/sendora/"_s;
    QTest::newRow("no data beside the programs") << u"usr/bin"_s << QStringList{} << QString();
    // The folder exists and even holds a template list, but schema/main.sql is missing. That file
    // decides whether a folder counts as the program's data.
    QTest::newRow("a data folder without the schema")
        << u"usr/bin"_s << QStringList{u"usr/share/sendora/templates/index.txt"_s} << QString();
    // From usr/local/bin the place to look is usr/local/share/sendora. The data under usr/share
    // belongs to another installation and must not be picked up, so the result is empty.
    QTest::newRow("the data of another prefix") << u"usr/local/bin"_s << usr << QString();
    QTest::newRow("a program of the build folder") << u"<own>"_s << QStringList{} << u"<build>"_s;
}

void TstAppHome::dataFolder()
{
    QFETCH(QString, exeDir);
    QFETCH(QStringList, made);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString t = tmp.path() + u'/';
    for (const QString &f : made) {
        QVERIFY(QDir().mkpath(QFileInfo(t + f).absolutePath()));
        writeFile(t + f, "--\n");
    }
    if (exeDir == u"<own>"_s) {
        // The real folder of this test program is used, so here the search runs against the actual
        // build tree and not the temporary one.
        exeDir = QCoreApplication::applicationDirPath();
    } else {
        exeDir = t + exeDir;
        QVERIFY(QDir().mkpath(exeDir));
    }
    // The build's copy: <build>/share/sendora, this test's folder being <build>/tests/gateway.
    const QString build = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../../share/sendora"_s) + u'/';
    if (expected == u"<build>"_s)
        expected = build;
    else if (!expected.isEmpty())
        expected = t + expected;
    QCOMPARE(ProgramDataFolder(exeDir), expected);
    // The running program (this test) finds the build's copy, with every script and template in it.
    QCOMPARE(ProgramDataFolder(), build);
    QVERIFY(QFileInfo::exists(build + u"schema/data.sql"_s));
    QVERIFY(QFileInfo::exists(build + u"templates/index.txt"_s));
}

void TstAppHome::appInfoPaths()
{
    // Given without a slash at the end; SetAppInfo() below gets the same folder with one. Both
    // must lead to the same paths, since file names are appended directly to AppPath, DataPath and
    // SetPath.
    const TAppInfo_vo a = makeAppInfo(u"/opt/sendora"_s);
    QCOMPARE(a.AppPath, u"/opt/sendora/"_s);
    QCOMPARE(a.DataPath, u"/opt/sendora/data/"_s);
    QCOMPARE(a.SetPath, u"/opt/sendora/set/"_s);
    QCOMPARE(a.LogFile, u"/opt/sendora/set/Log.txt"_s);
    QCOMPARE(a.IniFile, u"/opt/sendora/set/Set.Ini"_s);
    QCOMPARE(a.Version, u"16.10.01"_s);
    QVERIFY(a.Name.endsWith(u"_单机版"_s));

    // Fills the shared AppInfo, which keeps these paths after the test ends. The other tests here
    // take their paths from makeAppInfo() and do not depend on it.
    SetAppInfo(u"/opt/sendora/"_s);
    QCOMPARE(AppInfo.DataPath, a.DataPath);
    QCOMPARE(AppInfo.IniFile, a.IniFile);
}

void TstAppHome::firstStartBuildsTheHome()
{
    QTemporaryDir tmp;
    // Neither new nor home exists yet, so the first start has to create the whole chain of
    // folders.
    const QString home = tmp.path() + u"/new/home"_s;
    QString error;
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    const TAppInfo_vo a = makeAppInfo(home);

    IniFile ini(a.IniFile);
    QCOMPARE(ini.readString(u"Database"_s, u"User"_s), u"sysdba"_s);
    QCOMPARE(ini.readString(u"Database"_s, u"Password"_s), u"plumbcord"_s);
    QCOMPARE(ini.readString(u"Database"_s, u"Charset"_s), u"UTF8"_s);
    QCOMPARE(ini.readString(u"Install"_s, u"DefaultManagementPassword"_s), u"888"_s);
    // Looks for the key and not its value: an empty value and a missing key would read the same,
    // but the administrator should find the line ready to be filled in.
    QVERIFY(ini.keys(u"Install"_s).contains(u"UpdateBaseUrl"_s, Qt::CaseInsensitive));
    QVERIFY(ini.keys(u"Install"_s).contains(u"UpdatePublicKey"_s, Qt::CaseInsensitive));

    QCOMPARE(tables(a.DataPath + u"main.mdb"_s), (QStringList{u"ztglmm"_s, u"ztlb"_s}));
    fb::Attachment cat;
    cat.open(a.DataPath + u"main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // One row is expected from the start, holding a value that the default password 888 matches.
    // The table of account sets next to it starts out empty.
    const DataPacket mm = cat.query(u"select mm from ztglmm"_s);
    QCOMPARE(mm.rowCount(), 1);
    QVERIFY(managementPasswordMatches(u"888"_s, mm.value(0, 0).toString()));
    QCOMPARE(cat.query(u"select count(*) from ztlb"_s).value(0, 0).toLongLong(), 0);
    cat.close();

    QCOMPARE(tables(a.AppPath + u"defzt/data.mdb"_s),
             (QStringList{u"bhgz"_s, u"shdcb"_s, u"shdmxst"_s, u"shdzb"_s, u"shdzbst"_s, u"spfl"_s, u"spzl"_s,
                          u"wldwfl"_s, u"wldwzl"_s, u"xtsz"_s, u"ygfl"_s, u"ygzl"_s}));
    QCOMPARE(tables(a.AppPath + u"defzt/dymb.mdb"_s), QStringList{u"dymb"_s});
    // Nothing half-made stays behind.
    QDir defzt(a.AppPath + u"defzt"_s);
    // The exact lists would also show temporary or partly written files, in the template folder as
    // well as in the data folder.
    QCOMPARE(defzt.entryList(QDir::Files), (QStringList{u"data.mdb"_s, u"dymb.mdb"_s}));
    QCOMPARE(QDir(a.DataPath).entryList(QDir::Files), QStringList{u"main.mdb"_s});
}

void TstAppHome::laterStartsKeepWhatExists()
{
    QTemporaryDir tmp;
    const QString home = tmp.path();
    const TAppInfo_vo a = makeAppInfo(home);
    // The folder is made by hand because writeFile() creates none. ensureAppHome() then meets a
    // home that has a settings file but no databases.
    QVERIFY(QDir().mkpath(a.SetPath));
    // An administrator's settings file with its own password and comments.
    writeFile(a.IniFile, "; local changes\n[DATABASE]\npassword = secret \n[LastZangTao]\nLastZangTao=abc\n");
    QString error;
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    const InstallSettings s = InstallSettings::load(IniFile(a.IniFile));
    // The section is written [DATABASE] and the value has blanks around it, yet it reads as
    // "secret". The user is absent from the file and comes from the defaults.
    QCOMPARE(s.dbPassword, u"secret"_s);
    QCOMPARE(s.dbUser, u"sysdba"_s);
    QCOMPARE(IniFile(a.IniFile).readString(u"LastZangTao"_s, u"LastZangTao"_s), u"abc"_s);
    QFile ini(a.IniFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Missing keys have to be added without rewriting the file from scratch, or the
    // administrator's comment on the first line would be lost.
    QVERIFY(ini.readAll().startsWith("; local changes"));
    ini.close();

    // A second start rebuilds only what was removed.
    fb::Attachment cat;
    cat.open(a.DataPath + u"main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // This row is the marker: a catalogue built anew would have no rows, so a count of 1 after the
    // second start proves the old file was kept.
    cat.execute(u"insert into ztlb(ztm, ztdir) values ('甲', 'a')"_s);
    cat.close();
    // Only one of the two template databases is removed. The next start must rebuild this one
    // alone.
    QVERIFY(QFile::remove(a.AppPath + u"defzt/dymb.mdb"_s));
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(a.AppPath + u"defzt/dymb.mdb"_s));
    cat.open(a.DataPath + u"main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(cat.query(u"select count(*) from ztlb"_s).value(0, 0).toLongLong(), 1);
}

void TstAppHome::olderTemplateDatabaseGetsTheDefaults()
{
    // A home made before the default templates existed (or before some of them): its defzt/dymb.mdb gets
    // those it lacks at the next start, and keeps what the operator changed or added.
    QTemporaryDir tmp;
    const QString home = tmp.path();
    QString error;
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    const QString dymb = makeAppInfo(home).AppPath + u"defzt/dymb.mdb"_s;
    // Gives each row as kind/name=size, where the size in bytes stands for the template's content.
    // A new connection is opened for each call, so the rows are those stored at that moment.
    const auto rows = [&dymb] {
        fb::Attachment att;
        att.open(dymb, u"sysdba"_s, u"plumbcord"_s);
        QStringList out;
        const DataPacket p = att.query(u"select mblx, mbm, mb from dymb order by mblx, mbm"_s);
        for (int r = 0; r < p.rowCount(); ++r)
            out << p.value(r, 0).toString() + u'/' + p.value(r, 1).toString() + u'=' +
                       QString::number(p.value(r, 2).toByteArray().size());
        return out;
    };
    const QStringList defaults = rows();
    // Makes sure there are enough defaults for the comparison to mean something; with an empty
    // list, restoring the missing ones would prove nothing.
    QVERIFY(defaults.size() > 10);
    const QByteArray changed("<report version=\"1\"/>");
    {
        fb::Attachment att;
        att.open(dymb, u"sysdba"_s, u"plumbcord"_s);
        // Leaves a single default, A4送货单, whose content the next statement replaces. With the
        // added row 我的送货单 the database then holds one changed template and one new one, and lacks
        // all other defaults.
        att.execute(u"delete from dymb where not (mblx = 'ShdMb' and mbm = 'A4送货单')"_s);
        att.execute(u"update dymb set mb = ? where mblx = 'ShdMb'"_s, {changed});
        att.execute(u"insert into dymb(mblx, mbm, mb) values ('ShdMb', '我的送货单', ?)"_s, {QByteArray("mine")});
    }
    // an older home: its settings file knows nothing of defaults added
    IniFile(makeAppInfo(home).IniFile).writeString(u"DefaultTemplates"_s, u"Added"_s, QString());
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    QStringList expected = defaults;
    for (QString &row : expected)
        if (row.startsWith(u"ShdMb/A4送货单="_s))
            row = u"ShdMb/A4送货单="_s + QString::number(changed.size()); // the operator's own, not replaced
    expected << u"ShdMb/我的送货单=4"_s;
    expected.sort();
    QStringList now = rows();
    // Both lists are sorted by the same QString order, since the database may order Chinese names
    // differently.
    now.sort();
    QCOMPARE(now, expected);
    // nothing more to add after that
    QStringList added;
    // Called directly, without the record in the settings file: it compares with the database
    // alone and must find nothing missing.
    QVERIFY2(addMissingDefaultTemplates(dymb, InstallSettings(), &added, &error), qPrintable(error));
    QCOMPARE(added, QStringList());
    // and the next starts leave the database alone while the program's defaults are the same: a default the
    // administrator took out of defzt stays out
    {
        fb::Attachment att;
        att.open(dymb, u"sysdba"_s, u"plumbcord"_s);
        // The same kind of deletion as before, but this time the record is left as the last start
        // wrote it. That is the whole difference, and the templates must not return.
        att.execute(u"delete from dymb where mblx = 'ShdjTjMb'"_s);
    }
    QVERIFY2(ensureAppHome(home, &error), qPrintable(error));
    QVERIFY(!rows().join(u',').contains(u"ShdjTjMb/"_s));
}

void TstAppHome::unusableHomes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("messageHas");
    QTest::newRow("home is a file") << "file"
                                    << "是一个文件";
    QTest::newRow("home below a file") << "below-file"
                                       << "不能创建文件夹";
    QTest::newRow("read-only home") << "read-only"
                                    << "没有写入权限";
}

void TstAppHome::unusableHomes()
{
    QFETCH(QString, kind);
    QFETCH(QString, messageHas);
    QTemporaryDir tmp;
    QString home = tmp.path() + u"/home"_s;
    // Both kinds put a plain file where the home should be. For below-file the home is then a
    // folder inside that file, which no file system can create, so the message is another one.
    if (kind == u"file" || kind == u"below-file")
        writeFile(home, "not a folder");
    if (kind == u"below-file")
        home += u"/inner"_s;
    if (kind == u"read-only") {
        // Permissions do not stop root from writing, so the start would succeed and the test would
        // fail for no good reason.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; sendora-admin's tests cover this as an ordinary user");
        QVERIFY(QDir().mkpath(home));
        // The folder can be read and entered but not written to.
        QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner);
    }
    QString error;
    QVERIFY(!ensureAppHome(home, &error));
    QVERIFY2(error.contains(messageHas), qPrintable(error));
    if (kind == u"read-only") {
        // The refusal has to come before anything is created, so that no partly built home is
        // left.
        QVERIFY(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        // In the other two cases the file in the way must still have its old content: a start may
        // not overwrite it to make room.
        QFile f(tmp.path() + u"/home"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a folder"));
    }
}

void TstAppHome::installSettingsFromHandWrittenFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("defaultPassword");
    // Every setting falls back to its default. An empty file is therefore a valid one, and the
    // update address is simply empty.
    QTest::newRow("empty file") << QByteArray() << "sysdba"
                                << "plumbcord"
                                << "UTF8"
                                << ""
                                << "888";
    // Sections and keys are found in any letter case, and line ends with a carriage return do no
    // harm. Values keep their own case: utf8 is not turned into UTF8.
    QTest::newRow("keys in any case, blanks")
        << QByteArray("[database]\r\n  USER = admin \r\ncharset=utf8\r\n[INSTALL]\r\nupdatebaseurl = http://h/up/\r\n"
                      "DefaultManagementPassword=123\r\n")
        << "admin"
        << "plumbcord"
        << "utf8"
        << "http://h/up/"
        << "123";
    QTest::newRow("first of two wins") << QByteArray("[Database]\nPassword=one\nPassword=two\n") << "sysdba"
                                       << "one"
                                       << "UTF8"
                                       << ""
                                       << "888";
    // A line before any section, a line without a key and a line without an equals sign are passed
    // over, and the valid line after them still counts.
    QTest::newRow("broken lines are ignored")
        << QByteArray("garbage\n[Install]\n=x\nno value here\nDefaultManagementPassword=456\n") << "sysdba"
        << "plumbcord"
        << "UTF8"
        << ""
        << "456";
}

void TstAppHome::installSettingsFromHandWrittenFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, charset);
    QFETCH(QString, url);
    QFETCH(QString, defaultPassword);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"Set.Ini"_s);
    writeFile(path, content);
    const InstallSettings s = InstallSettings::load(IniFile(path));
    QCOMPARE(s.dbUser, user);
    QCOMPARE(s.dbPassword, password);
    QCOMPARE(s.dbCharset, charset);
    QCOMPARE(s.updateBaseUrl, url);
    QCOMPARE(s.defaultManagementPassword, defaultPassword);

    // Completing the file adds the missing keys and changes none of the present ones.
    IniFile ini(path);
    QVERIFY(s.writeMissing(ini));
    // Read again from disk by a new IniFile, so the comparison covers what was really written.
    // Equal settings mean that the added keys carry the same defaults that load() had assumed for
    // them.
    QCOMPARE(InstallSettings::load(IniFile(path)), s);
    for (const QString &key : {u"User"_s, u"Password"_s, u"Charset"_s})
        QVERIFY(ini.keys(u"Database"_s).contains(key, Qt::CaseInsensitive));
}

// No display is needed: the macro creates a QCoreApplication, which also supplies the program
// folder that dataFolder() asks for.
QTEST_GUILESS_MAIN(TstAppHome)
#include "tst_apphome.moc"
