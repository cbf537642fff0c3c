// sendora-admin run as a real process: init and create on real homes, checked with the engine's own isql
// and by reading the catalogue; every refusal prints the system's message, exits non-zero and changes
// nothing. Tests that need an ordinary user run the program as "nobody" when the tests run as root.

#include "admin/admincommands.h"
#include "common/datapacket.h"
#include "gateway/fb/attachment.h"
#include "testfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind. The exit code stays -1 when the program could not be
// started or crashed, so it matches none of the codes the tests expect.
struct Run
{
    int exitCode = -1;
    QString err;
    QString out;
};

// Opens a folder made by the test's user to the ordinary user the program may run as.
const QFileDevice::Permissions AllRwx = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// Each test makes its own temporary folder, mostly with a home from newHome, runs the program
// through admin() and then looks at the catalogue and the files. A function ending in _data
// supplies the rows for the test of the same name. The two members are shared by the tests, so a
// test that changes one must put it back.
class TstAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initThenCreate();
    void passwordAskedOnStandardInput_data();
    void passwordAskedOnStandardInput();
    void refusedCreates_data();
    void refusedCreates();
    void namesAsTheCatalogueCompares_data();
    void namesAsTheCatalogueCompares();
    void listShowsControlCharactersEscaped();
    void refusedInits_data();
    void refusedInits();
    void readOnlyDataFolder();
    void corruptCatalogue();
    void passwordFile();
    void filesAreNotForOtherUsers();
    void commandLineMistakes_data();
    void commandLineMistakes();

private:
    // `asOrdinaryUser`: drop root for this run (the home must then be open to that user).
    Run admin(const QStringList &args, const QByteArray &input = {}, bool asOrdinaryUser = false);
    QString newHome(QTemporaryDir &dir, bool asOrdinaryUser = false);
    QString catalogueRows(const QString &home);

    // Serves as HOME for runs that have dropped root.
    QTemporaryDir m_userLock;
    bool m_passwordOnCommandLine = false; // pass --password as given instead of through a password file
};

void TstAdmin::initTestCase()
{
    // A missing program is reported here by its path, before the tests try to start it.
    QVERIFY2(QFileInfo::exists(QStringLiteral(SENDORA_ADMIN_EXE)), SENDORA_ADMIN_EXE);
    // QTemporaryDir makes its folder for the owner alone, and the ordinary user has to get in.
    QFile::setPermissions(m_userLock.path(), AllRwx);
}

// Runs the program once to its end, feeding it `input`, and collects what it printed. A program
// that cannot be started gives a default Run.
Run TstAdmin::admin(const QStringList &args, const QByteArray &input, bool asOrdinaryUser)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString program = QStringLiteral(SENDORA_ADMIN_EXE);
    // Without root there is nothing to drop: the program then runs as the present user, who is
    // already an ordinary one.
    const bool dropRoot = asOrdinaryUser && geteuid() == 0;
    // The password file is prepared with the same user id the program will run under, or -1 when
    // the user does not change.
    const QStringList given = m_passwordOnCommandLine ? args : WithPasswordFile(args, dropRoot ? 65534 : -1);
    QStringList arguments = given;
    if (dropRoot) {
        // The group and the supplementary groups go as well, or root's groups could still open
        // files. The "--" ends setpriv's own options, so that the program's --name or --dir are
        // not taken for them.
        arguments = QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"--"_s, program} + given;
        program = u"setpriv"_s;
        // The inherited HOME and runtime folder belong to the user who started the tests, and the
        // ordinary user may have no access to them.
        env.insert(u"HOME"_s, m_userLock.path());
        env.remove(u"XDG_RUNTIME_DIR"_s);
    }
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForStarted())
        return {};
    if (!input.isEmpty())
        p.write(input);
    // The end of input keeps a program that asks for a password from waiting for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    Run r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return r;
}

// Makes a home inside `dir` with the program's own init and returns its path, or an empty string
// when init failed, which the callers check before going on.
QString TstAdmin::newHome(QTemporaryDir &dir, bool asOrdinaryUser)
{
    // The folder does not exist yet; init has to create it.
    const QString home = dir.path() + u"/home"_s;
    // The ordinary user must be able to create the home in there.
    if (asOrdinaryUser)
        QFile::setPermissions(dir.path(), AllRwx);
    const Run r = admin({u"init"_s, home}, {}, asOrdinaryUser);
    if (r.exitCode != 0)
        qWarning("init failed: %s", qPrintable(r.err));
    return r.exitCode == 0 ? home : QString();
}

// The account sets as "name|folder|remark", one to a line, and an empty string for an empty
// catalogue. The table is read directly, so the result does not depend on the program's own list
// command.
QString TstAdmin::catalogueRows(const QString &home)
{
    fb::Attachment att;
    att.open(home + u"/data/main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // coalesce turns a missing remark into an empty text, so a set without one ends in "|".
    const DataPacket p = att.query(u"select ztm, ztdir, coalesce(bz, '') from ztlb order by jlrq, ztm"_s);
    QStringList rows;
    for (int r = 0; r < p.rowCount(); ++r)
        rows << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString() + u'|' + p.value(r, 2).toString();
    return rows.join(u'\n');
}

void TstAdmin::initThenCreate()
{
    QTemporaryDir dir;
    const QString home = dir.path() + u"/home"_s;
    Run r = admin({u"init"_s, home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(u"程序文件夹已就绪"_s), qPrintable(r.err));
    // init on an existing home keeps it.
    r = admin({u"init"_s, home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    // Options are given in both forms, as two arguments and joined by "=". The folder is typed in
    // mixed case and expected in the catalogue and on disk in lower case.
    r = admin({u"create"_s, home, u"--name"_s, u"示例公司"_s, u"--dir"_s, u"ShiLi"_s, u"--remark=第一套"_s,
               u"--password"_s, u"888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.err.trimmed(), u"创建成功！"_s);
    QCOMPARE(catalogueRows(home), u"示例公司|shili|第一套"_s);
    QVERIFY(QFileInfo(home + u"/data/shili/dymb.mdb"_s).isFile());

    // The engine's own tool sees the schema and the initial content.
    const QString isql = QStandardPaths::findExecutable(u"isql-fb"_s);
    // The checks above have already been made by now; what is skipped is the look into the new
    // database.
    if (isql.isEmpty())
        QSKIP("isql-fb is not installed");
    QProcess p;
    // The output is decoded as UTF-8 further down, so the connection must use the same character
    // set for the Chinese text.
    p.start(isql, {u"-q"_s, u"-ch"_s, u"UTF8"_s, u"-user"_s, u"sysdba"_s, u"-password"_s, u"plumbcord"_s,
                   home + u"/data/shili/data.mdb"_s});
    QVERIFY(p.waitForStarted());
    // List mode prints a column as its name and value on a line of its own, which the expected
    // texts below rely on. The system flag separates the program's tables from the engine's, and
    // the view definition separates tables from views.
    p.write("set list on;\n"
            "select count(*) as tables_ from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
            "and rdb$view_blr is null;\n"
            "select count(*) as views_ from rdb$relations where rdb$view_blr is not null "
            "and coalesce(rdb$system_flag, 0) = 0;\n"
            "select cast(list(trim(rdb$procedure_name), ',') as varchar(200)) as procs from (select rdb$procedure_name "
            "from rdb$procedures "
            "where coalesce(rdb$system_flag, 0) = 0 order by 1);\n"
            "select count(*) as named from rdb$relation_constraints where rdb$constraint_name in "
            "('UNQ1_BHGZ', 'UNQ_SPZL_TXM', 'FK_SHDZB_JSR_YGZL');\n"
            "select stm, qz, bhw from bhgz;\n"
            "select ygxm, kdl, char_length(qx) as qxlen, replace(qx, '1', '') as qxrest from ygzl;\n");
    // The end of input makes isql leave after the last statement.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    // Runs of blanks and line breaks become one blank, so isql's padding does not matter and
    // "TABLES_" followed by its count reads "TABLES_ 10".
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
    for (const QString &expected :
         {u"TABLES_ 10"_s, u"VIEWS_ 2"_s, u"PROCS FUN_SPXQ,FUN_WLDWXQ,FUN_YGXXXQ"_s, u"NAMED 3"_s,
          u"STM SHDZBST QZ No- BHW 4204"_s, u"YGXM 默认员工 KDL 1 QXLEN 300 QXREST"_s})
        QVERIFY2(out.contains(expected), qPrintable(expected + u" not in: "_s + out));
}

// A Windows line end is not part of the password, but a leading blank is and makes it wrong.
void TstAdmin::passwordAskedOnStandardInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("right") << QByteArray("888\n") << 0 << "创建成功！";
    QTest::newRow("right, Windows line end") << QByteArray("888\r\n") << 0 << "创建成功！";
    QTest::newRow("wrong") << QByteArray("999\n") << 1 << "输入密码错误！";
    QTest::newRow("with a blank") << QByteArray(" 888\n") << 1 << "输入密码错误！";
}

void TstAdmin::passwordAskedOnStandardInput()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    // No password option is given, so the program has to ask and read the answer from `input`.
    const Run r = admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s}, input);
    QCOMPARE(r.exitCode, exitCode);
    // The question goes to standard error, together with the result.
    QVERIFY2(r.err.contains(u"请输入管理密码(默认密码为“888”)："_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A wrong password leaves the catalogue empty; a right one adds a set whose remark is empty.
    QCOMPARE(catalogueRows(home), exitCode == 0 ? u"甲|jia|"_s : QString());
}

// Each row has one thing wrong with it. The right password is added through `pw`, so that a
// refusal comes from the named mistake and not from the password.
void TstAdmin::refusedCreates_data()
{
    QTest::addColumn<QStringList>("args"); // after "create HOME"
    QTest::addColumn<QString>("message");
    const QString onlyAz = u"账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"_s;
    const QStringList pw{u"--password"_s, u"888"_s};
    QTest::newRow("folder with a quote") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"a'b"_s} + pw << onlyAz;
    QTest::newRow("folder with a space") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"a b"_s} + pw << onlyAz;
    QTest::newRow("folder with a hyphen") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"a-b"_s} + pw << onlyAz;
    QTest::newRow("Chinese folder") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"新账套"_s} + pw << onlyAz;
    QTest::newRow("folder climbing out") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"../x"_s} + pw << onlyAz;
    QTest::newRow("5000-character name") << QStringList{u"--name"_s, QString(5000, u'长'), u"--dir"_s, u"xin"_s} + pw
                                         << "账套名不能超过100个字符！";
    // An empty folder gets its own message, not the one about permitted characters.
    QTest::newRow("empty folder") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u""_s} + pw
                                  << "账套文件夹不能为空！";
    QTest::newRow("same name") << QStringList{u"--name"_s, u"已有"_s, u"--dir"_s, u"xin"_s} + pw
                               << "已存在名为：已有 的账套！";
    // The folder is compared without regard to case, and the message shows it in lower case.
    QTest::newRow("same folder, other case")
        << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"YIYOU"_s} + pw << "文件夹：yiyou 已被其他账套占用！";
    // The wrong password begins with the right one, so a comparison of the beginning alone would
    // let it through.
    QTest::newRow("wrong password") << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"xin"_s, u"--password=8888"_s}
                                    << "输入密码错误！";
    const QString unprintable = u"账套名称、文件夹和备注不能含有控制字符或无效字符！"_s;
    QTest::newRow("tab in the name") << QStringList{u"--name"_s, u"新\t公司"_s, u"--dir"_s, u"xin"_s} + pw
                                     << unprintable;
    QTest::newRow("line break in the name")
        << QStringList{u"--name"_s, u"新\n公司"_s, u"--dir"_s, u"xin"_s} + pw << unprintable;
    // The rule covers the remark as well as the name, here with the joined form of the option.
    QTest::newRow("escape sequence in the remark")
        << QStringList{u"--name"_s, u"新"_s, u"--dir"_s, u"xin"_s, u"--remark=\x1b[2J"_s} + pw << unprintable;
    // what undecodable bytes of a command line become
    QTest::newRow("replacement character")
        << QStringList{u"--name"_s, u"新\uFFFD"_s, u"--dir"_s, u"xin"_s} + pw << unprintable;
}

// One good set is created first. It is what the duplicate rows collide with, and it shows that a
// refusal leaves existing sets alone.
void TstAdmin::refusedCreates()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    Run r = admin({u"create"_s, home, u"--name"_s, u"已有"_s, u"--dir"_s, u"yiyou"_s, u"--password"_s, u"888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The listing taken before the refused create must be the same afterwards, so a folder or file
    // left behind by it is noticed.
    const QStringList entries = QDir(home + u"/data"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    r = admin(QStringList{u"create"_s, home} + args);
    QCOMPARE(r.exitCode, 1);
    // The whole output is compared: one message and nothing after it.
    QCOMPARE(r.err.trimmed(), message);
    QCOMPARE(catalogueRows(home), u"已有|yiyou|"_s);
    QCOMPARE(QDir(home + u"/data"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    QVERIFY(!QFileInfo::exists(dir.path() + u"/x"_s));
}

// The duplicate test agrees with the catalogue's key (case and the width of letters do not count), so such a
// name is refused with its message instead of failing on the key, and no folder is left behind.
void TstAdmin::namesAsTheCatalogueCompares_data()
{
    QTest::addColumn<QString>("name");
    // The full-width letter is a different character from the plain A of the existing set, yet the
    // catalogue's key treats the two as equal.
    QTest::newRow("full-width letter") << u"公司Ａ"_s;
    QTest::newRow("other case") << u"公司a"_s;
    QTest::newRow("full-width, other case") << u"公司ａ"_s;
}

void TstAdmin::namesAsTheCatalogueCompares()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    Run r = admin({u"create"_s, home, u"--name"_s, u"公司A"_s, u"--dir"_s, u"gsa"_s, u"--password"_s, u"888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The folder differs from the first set's, so the name is all that can collide.
    r = admin({u"create"_s, home, u"--name"_s, name, u"--dir"_s, u"gsb"_s, u"--password"_s, u"888"_s});
    QCOMPARE(r.exitCode, 1);
    // The message repeats the name as it was typed, not as the catalogue holds it.
    QCOMPARE(r.err.trimmed(), u"已存在名为："_s + name + u" 的账套！"_s);
    QCOMPARE(catalogueRows(home), u"公司A|gsa|"_s);
    // The refusal must come before the folder is made.
    QVERIFY(!QFileInfo::exists(home + u"/data/gsb"_s));
}

// A catalogue written by an older version may hold names with control characters: each set stays one line,
// and nothing reaches the terminal raw.
void TstAdmin::listShowsControlCharactersEscaped()
{
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    {
        // The inner block ends the life of the attachment before the program is started on the
        // same catalogue.
        fb::Attachment att;
        att.open(home + u"/data/main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        // Written straight into the table, because create refuses control characters, as
        // refusedCreates shows.
        att.execute(u"insert into ztlb (ztm, ztdir, bz) values (?, 'old', ?)"_s,
                    {u"旧\t账套\n第二行"_s, u"\x1b[2J清屏\\"_s});
    }
    const Run r = admin({u"list"_s, home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // One set gives one line, although its name holds a line break.
    QCOMPARE(lines.size(), 1);
    // Tab, line break and escape character appear as "\t", "\n" and "\x1b", and a backslash is
    // doubled, so that it cannot be mistaken for the start of such an escape. The tabs between the
    // fields are real ones.
    QVERIFY2(lines.first().startsWith(u"旧\\t账套\\n第二行\told\t\\x1b[2J清屏\\\\\t"_s), qPrintable(lines.first()));
    QVERIFY(!r.out.contains(QChar(0x1b)));
}

// `kind` tells refusedInits which obstacle to build: a file in the place of the home or above it,
// or a folder without write permission in the same two places.
void TstAdmin::refusedInits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("home is a file") << "file"
                                    << "是一个文件";
    QTest::newRow("home inside a file") << "inside-file"
                                        << "不能创建文件夹";
    QTest::newRow("home not writable") << "read-only"
                                       << "没有写入权限";
    QTest::newRow("parent not writable") << "read-only-parent"
                                         << "不能创建文件夹";
}

void TstAdmin::refusedInits()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The ordinary user needs to pass through this folder to reach the obstacle; otherwise a
    // different refusal could come first.
    QFile::setPermissions(dir.path(), AllRwx);
    QString home = dir.path() + u"/home"_s;
    // Matches "file" and "inside-file": both need the file, and the second then asks for a home
    // below it.
    if (kind.contains(u"file")) {
        QFile f(home);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    if (kind == u"inside-file")
        home += u"/sub"_s;
    if (kind.startsWith(u"read-only")) {
        QVERIFY(QDir().mkpath(home));
        // Others may read and enter but not write, so the program can look at the folder and fails
        // on writing.
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        if (kind == u"read-only-parent")
            home += u"/sub"_s;
    }
    // Runs as an ordinary user, since permission bits do not hold root back.
    const Run r = admin({u"init"_s, home}, {}, true);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The obstacle must come out as it was: the file with its content, the folder still empty.
    if (kind.contains(u"file")) {
        QFile f(dir.path() + u"/home"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    } else {
        QVERIFY(QDir(dir.path() + u"/home"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QFile::setPermissions(dir.path() + u"/home"_s, AllRwx);
    }
}

// The home is made by the ordinary user, so that the later create runs as its owner and is stopped
// by the missing write permission alone.
void TstAdmin::readOnlyDataFolder()
{
    QTemporaryDir dir;
    const QString home = newHome(dir, true);
    QVERIFY(!home.isEmpty());
    const QString data = home + u"/data"_s;
    // Nothing new can be made in the folder now, while main.mdb keeps its own permissions.
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    const Run r =
        admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password"_s, u"888"_s}, {}, true);
    // Put back before the checks, because a failing check returns at once and would leave a folder
    // whose contents cannot be removed.
    QFile::setPermissions(data, AllRwx);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), u"创建账套数据库失败！"_s);
    QCOMPARE(catalogueRows(home), QString());
    // The catalogue is the one entry left: no folder of the failed set remains.
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"main.mdb"_s});
}

void TstAdmin::corruptCatalogue()
{
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    const QString main = home + u"/data/main.mdb"_s;
    // A run of 40000 equal bytes, which the engine cannot open as a database.
    const QByteArray garbage(40000, '\x5a');
    {
        QFile f(main);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    // The password is right, so the refusal has to come from opening the catalogue.
    const Run r = admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password"_s, u"888"_s});
    QCOMPARE(r.exitCode, 1);
    // The beginning alone is compared, as the rest is the engine's own wording. The heading is 17
    // characters long, so the test for more than 30 asks for at least 14 further ones.
    QVERIFY2(r.err.startsWith(u"连接账套数据库失败!错误信息如下:"_s), qPrintable(r.err));
    QVERIFY(r.err.size() > 30); // the database's own reason follows
    QFile f(main);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The damaged file must stay byte for byte: the program neither repairs nor replaces it.
    QCOMPARE(f.readAll(), garbage);
    QVERIFY(!QFileInfo::exists(home + u"/data/jia"_s));
}

// The management password from a file only its owner can read; --password still works for old scripts but
// warns that the process list shows it.
void TstAdmin::passwordFile()
{
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    const QString file = dir.filePath(u"pw"_s);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A Windows line end after the password is accepted here too, as on standard input.
        f.write("888\r\n");
    }
    // One read permission for others is enough for the file to be refused, even though the
    // password in it is right.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    Run r = admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password-file"_s, file});
    QCOMPARE(r.exitCode, 1);
    // The message ends with the command that puts the file right, its path included.
    QCOMPARE(r.err.trimmed(), u"密码文件可被其他用户读取或修改，请先执行：chmod 600 "_s + file);
    QCOMPARE(catalogueRows(home), QString());

    // The same file and arguments succeed once the permission is gone.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    r = admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password-file"_s, file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Nothing but the success message, so a password file brings no warning.
    QCOMPARE(r.err.trimmed(), u"创建成功！"_s);

    r = admin({u"create"_s, home, u"--name"_s, u"乙"_s, u"--dir"_s, u"yi"_s, u"--password-file"_s,
               dir.filePath(u"missing"_s)});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"密码文件不存在："_s), qPrintable(r.err));

    // Makes admin() hand over --password unchanged. It is reset straight after the run and before
    // the checks, because a failing check would return and leave it set for the following tests.
    m_passwordOnCommandLine = true;
    r = admin({u"create"_s, home, u"--name"_s, u"乙"_s, u"--dir"_s, u"yi"_s, u"--password"_s, u"888"_s});
    m_passwordOnCommandLine = false;
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The warning goes along with success; the set is still created.
    QVERIFY2(r.err.contains(u"警告：--password 会出现在进程列表中"_s), qPrintable(r.err));
    QCOMPARE(catalogueRows(home), u"甲|jia|\n乙|yi|"_s);
}

// Settings (with the database password), databases and backups are the owner's (and the group's, where a
// home is shared), whatever umask the program was started with; an old settings file open to all is closed.
void TstAdmin::filesAreNotForOtherUsers()
{
    // This umask would let others read new files, and the program inherits it, so files closed to
    // others must be the program's own doing.
    const mode_t old = ::umask(022);
    // The guard restores the umask on every way out, including a failing check.
    const auto restore = qScopeGuard([old] { ::umask(old); });
    QTemporaryDir dir;
    const QString home = newHome(dir);
    QVERIFY(!home.isEmpty());
    Run r = admin({u"create"_s, home, u"--name"_s, u"甲"_s, u"--dir"_s, u"jia"_s, u"--password"_s, u"888"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The backup lies outside the home, so its permissions are tested apart from those of the
    // home's folders.
    const QString backup = dir.filePath(u"jia.VoBak"_s);
    r = admin({u"backup"_s, home, u"--dir"_s, u"jia"_s, u"--to"_s, backup});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QFileDevice::Permissions others = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &f : QStringList{home + u"/set/Set.Ini"_s, home + u"/data/main.mdb"_s,
                                        home + u"/data/jia/data.mdb"_s, home + u"/data/jia/dymb.mdb"_s, backup}) {
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        // The group's permissions are not tested, since a shared home may grant them.
        QVERIFY2(!(QFile::permissions(f) & others), qPrintable(f + u" is open to other users"_s));
        QVERIFY(QFile::permissions(f) & QFileDevice::ReadOwner);
    }
    // Makes the settings file look like an old one that others can read; a second init on the
    // finished home must close it.
    QFile::setPermissions(home + u"/set/Set.Ini"_s,
                          QFile::permissions(home + u"/set/Set.Ini"_s) | QFileDevice::ReadOther);
    r = admin({u"init"_s, home});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(!(QFile::permissions(home + u"/set/Set.Ini"_s) & QFileDevice::ReadOther));
}

// Exit code 2 stands for a command line that cannot be understood, 1 for a well-formed command
// that is refused.
void TstAdmin::commandLineMistakes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << 2 << "用法";
    QTest::newRow("unknown command") << QStringList{u"remove"_s, u"/tmp"_s} << 2 << "未知命令：remove";
    QTest::newRow("init without home") << QStringList{u"init"_s} << 2 << "用法";
    QTest::newRow("create without folder") << QStringList{u"create"_s, u"/tmp/h"_s, u"--name"_s, u"x"_s} << 2 << "用法";
    QTest::newRow("unknown option") << QStringList{u"create"_s, u"/tmp/h"_s, u"--name"_s,  u"x"_s,
                                                   u"--dir"_s,  u"x"_s,      u"--force"_s, u"1"_s}
                                    << 2 << "未知选项 --force";
    QTest::newRow("option without value")
        << QStringList{u"create"_s, u"/tmp/h"_s, u"--name"_s} << 2 << "选项 --name 缺少取值";
    // "<tmp>" is a placeholder, since the temporary folder is made later, in the test itself,
    // which puts the path in its place.
    QTest::newRow("create on a folder that is no home")
        << QStringList{u"create"_s, u"<tmp>"_s, u"--name"_s, u"x"_s, u"--dir"_s, u"x"_s} << 1 << "不是程序文件夹";
}

// Unlike the other tests this one calls AdminCommands in its own process and collects the messages
// in a string.
void TstAdmin::commandLineMistakes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    for (QString &a : args)
        a.replace(u"<tmp>"_s, dir.path());
    QString text;
    QTextStream err(&text);
    AdminCommands commands(err);
    QCOMPARE(commands.run(args), exitCode);
    err.flush();
    QVERIFY2(text.contains(message), qPrintable(text));
    // A mistake must leave nothing in the folder, even when the command named it as the home.
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The tests need an event loop and processes but no display.
QTEST_GUILESS_MAIN(TstAdmin)
#include "tst_admin.moc"
