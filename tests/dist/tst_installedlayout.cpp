// The installed layout: the build installed into a temporary prefix (as the package installs it under /usr),
// its files, and the installed programs finding their data folder, Qt's translation and the user's home,
// the same as the programs of the build folder.

#include "gateway/fb/attachment.h"
#include "testfixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Installs the build once into a temporary prefix, then checks that tree from the outside: its
// files, desktop entry, icons and man pages are read directly, and the programs are run as child
// processes. Each check takes its paths from the prefix that initTestCase sets, so the install has
// to succeed first. The tests that start programs run the installed and the build folder's
// binaries through the same steps, and compare the homes they create with the data folder each
// belongs to. The helpers below read files, list a tree, and turn a man page or a template index
// into something comparable.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below `dir` with its size and time, to see that nothing was written there.
QStringList listing(const QString &dir)
{
    QStringList files;
    // Folders are listed as well as files, and hidden entries too, so a new empty folder or a dot
    // file also changes the result.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        files << u"%1 %2 %3"_s.arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, and two listings are compared position by position, so they
    // have to be sorted.
    files.sort();
    return files;
}

// The text a man page shows, near enough: roff's escapes of the generated part undone.
QString manText(const QString &page)
{
    // With -dc gzip writes the unpacked page to its output and leaves the installed file as it is.
    const ProcessRun r = RunProcess(u"gzip"_s, {u"-dc"_s, page});
    QString text = r.out;
    // "\e" is replaced last, since it yields a bare backslash that the earlier replacements would
    // take for the start of an escape. "\-\-help" becomes "--help", while "\e-" ends as "\-" and
    // stays so.
    text.replace(u"\\-"_s, u"-"_s).replace(u"\\&"_s, QString()).replace(u"\\e"_s, u"\\"_s);
    return text;
}

// The templates listed in a data folder's index (lines "kind<TAB>name<TAB>file").
int templatesListed(const QString &dataFolder)
{
    // A missing index reads as empty text and counts 0. Lines are trimmed before they are split,
    // so a line whose third field is empty loses its last tab, has two fields and is not counted.
    int n = 0;
    for (const QString &line : QString::fromUtf8(readFile(dataFolder + u"/templates/index.txt"_s)).split(u'\n'))
        if (!line.startsWith(u'#') && line.trimmed().split(u'\t').size() == 3)
            ++n;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase before the others;
// a slot ending in _data supplies the rows for the slot of the same name without it.
class TstInstalledLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void desktopEntry();
    void iconSizes_data();
    void iconSizes();
    void manPagesSayWhatHelpSays_data();
    void manPagesSayWhatHelpSays();
    void homeFromTheDataFolder_data();
    void homeFromTheDataFolder();
    void brokenDataFolderIsRefused();
    void programShowsTheChooser_data();
    void programShowsTheChooser();

private:
    // Deletes the whole installed tree when the test object is destroyed, so the prefix stays
    // valid for every test.
    QTemporaryDir m_tmp;
    QString m_prefix; // <tmp>/usr
    QString m_dataDir;
};

void TstInstalledLayout::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_prefix = m_tmp.filePath(u"usr"_s);
    m_dataDir = m_prefix + u"/share/sendora"_s;
    // The programs started here have no screen either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // "cmake --install" copies what is already built and does not build anything itself; --prefix
    // overrides the prefix configured for the build.
    const ProcessRun install = RunProcess(QStringLiteral(CMAKE_COMMAND_PATH),
                                          {u"--install"_s, QStringLiteral(SENDORA_BUILD_DIR), u"--prefix"_s, m_prefix});
    // A failure here makes Qt Test skip the other test functions, which would have no tree to look
    // at.
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
}

void TstInstalledLayout::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    // Paths are relative to the prefix. Each one is also its row's name, so a failure names the
    // file.
    for (const char *p :
         {"bin/sendora", "bin/sendora-admin", "bin/sendora-report", "share/sendora/schema/main.sql",
          "share/sendora/schema/data.sql", "share/sendora/schema/dymb.sql", "share/sendora/schema/fun_spxq.sql",
          "share/sendora/templates/index.txt", "share/applications/sendora.desktop",
          "share/metainfo/sendora.metainfo.xml", "share/icons/hicolor/scalable/apps/sendora.svg",
          "share/man/man1/sendora.1.gz", "share/man/man1/sendora-admin.1.gz", "share/man/man1/sendora-report.1.gz",
          "share/doc/sendora/copyright", "share/doc/sendora/changelog.gz"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TstInstalledLayout::installedFiles()
{
    QFETCH(QString, path);
    const QFileInfo f(m_prefix + u'/' + path);
    QVERIFY2(f.isFile() && f.size() > 0, qPrintable(f.filePath()));
    if (path.startsWith(u"bin/"_s))
        QVERIFY(f.isExecutable());
    if (path == u"share/sendora/templates/index.txt"_s) {
        // Every template the index names is installed beside it.
        for (const QString &line : QString::fromUtf8(readFile(f.filePath())).split(u'\n')) {
            // The same rule as in templatesListed(): three tab-separated fields, of which the last
            // is the file name.
            const QStringList parts = line.trimmed().split(u'\t');
            if (!line.startsWith(u'#') && parts.size() == 3)
                QVERIFY2(QFileInfo(m_dataDir + u"/templates/"_s + parts.at(2)).isFile(), qPrintable(parts.at(2)));
        }
        // The loop above checks nothing if no line qualifies, so the index must also list at least
        // one template.
        QVERIFY(templatesListed(m_dataDir) > 0);
    }
}

void TstInstalledLayout::desktopEntry()
{
    QHash<QString, QString> keys;
    const QString text = QString::fromUtf8(readFile(m_prefix + u"/share/applications/sendora.desktop"_s));
    QVERIFY(text.startsWith(u"[Desktop Entry]\n"_s));
    for (const QString &line : text.split(u'\n')) {
        // Splits at the first "=", so a value may contain more of them. Group headers and blank
        // lines have none, give -1 and are skipped, as is a line that starts with "=".
        // "Name[zh_CN]=..." is stored under "Name[zh_CN]".
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
    QCOMPARE(keys.value(u"Name"_s), u"Sendora"_s);
    QCOMPARE(keys.value(u"Name[zh_CN]"_s), u"送货单管理"_s);
    QCOMPARE(keys.value(u"Categories"_s), u"Office;Finance;"_s);
    // The command is an installed program; the icon is in the theme; the window class is the program's.
    QVERIFY(QFileInfo(m_prefix + u"/bin/"_s + keys.value(u"Exec"_s).section(u' ', 0, 0)).isExecutable());
    // Icon holds a bare theme name, so the folder and the extension are added here.
    QVERIFY(QFileInfo::exists(m_prefix + u"/share/icons/hicolor/scalable/apps/"_s + keys.value(u"Icon"_s) + u".svg"_s));
    QCOMPARE(keys.value(u"StartupWMClass"_s), u"Sendora"_s);
    // The metainfo names this entry and every program.
    const QString meta = QString::fromUtf8(readFile(m_prefix + u"/share/metainfo/sendora.metainfo.xml"_s));
    QVERIFY(meta.contains(u"<launchable type=\"desktop-id\">sendora.desktop</launchable>"_s));
    for (const QString &program : {u"sendora"_s, u"sendora-admin"_s, u"sendora-report"_s})
        QVERIFY(meta.contains(u"<binary>"_s + program + u"</binary>"_s));
    QVERIFY(!meta.contains(u'@')); // every placeholder filled
}

void TstInstalledLayout::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", n, n) << n;
}

void TstInstalledLayout::iconSizes()
{
    QFETCH(int, size);
    // One arg() fills both markers: size 48 gives hicolor/48x48/apps/sendora.png.
    const QImage icon(m_prefix + u"/share/icons/hicolor/%1x%1/apps/sendora.png"_s.arg(size));
    // A missing or unreadable file gives a null image of size 0x0, which fails here before a pixel
    // is read.
    QCOMPARE(icon.size(), QSize(size, size));
    // Drawn, not blank: the corners are transparent (rounded), the middle is not.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void TstInstalledLayout::manPagesSayWhatHelpSays_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("sendora") << u"sendora"_s;
    QTest::newRow("sendora-admin") << u"sendora-admin"_s;
    QTest::newRow("sendora-report") << u"sendora-report"_s;
}

void TstInstalledLayout::manPagesSayWhatHelpSays()
{
    QFETCH(QString, program);
    const QString exe = m_prefix + u"/bin/"_s + program;
    ProcessRun help = RunProcess(exe, {u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    help.out.replace(exe, program); // a usage line names the program as started
    // Without a minimum length, a program printing nothing would pass the loop below.
    QVERIFY(help.out.count(u'\n') >= 5);
    const QString man = manText(m_prefix + u"/share/man/man1/"_s + program + u".1.gz"_s);
    // Also shows that gzip delivered a page, since a failed run would leave no .TH at the start.
    QVERIFY2(man.startsWith(u".TH "_s), qPrintable(man.left(200)));
    // Lines are compared without their indentation and in any order, but each must stand unbroken
    // in the page.
    for (const QString &line : help.out.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            QVERIFY2(man.contains(line.trimmed()), qPrintable(line));
    }
}

void TstInstalledLayout::homeFromTheDataFolder_data()
{
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("installed") << u"<prefix>/bin/sendora-admin"_s << u"<prefix>/share/sendora"_s;
    QTest::newRow("build folder") << QStringLiteral(SENDORA_ADMIN_EXE)
                                  << QStringLiteral(SENDORA_BUILD_DIR "/share/sendora");
}

void TstInstalledLayout::homeFromTheDataFolder()
{
    QFETCH(QString, admin);
    QFETCH(QString, dataFolder);
    // The build folder row holds no "<prefix>" marker, so its paths pass through unchanged.
    admin.replace(u"<prefix>"_s, m_prefix);
    dataFolder.replace(u"<prefix>"_s, m_prefix);
    QTemporaryDir home;
    const ProcessRun init = RunProcess(admin, {u"init"_s, home.path()});
    QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    // The template account set holds every default template of the data folder.
    fb::Attachment dymb;
    dymb.open(home.filePath(u"defzt/dymb.mdb"_s), u"sysdba"_s, u"plumbcord"_s);
    // Ties the database to this row's own data folder: the number of rows in dymb must equal the
    // number of valid lines in that folder's index.
    QCOMPARE(dymb.query(u"select count(*) from dymb"_s).value(0, 0).toInt(), templatesListed(dataFolder));
    dymb.close();
    const ProcessRun create =
        RunProcess(admin, {u"create"_s, home.path(), u"--name"_s, u"测试公司"_s, u"--dir"_s, u"ceshi"_s}, "888\n");
    QVERIFY2(create.exitCode == 0, qPrintable(create.err));
    // The value given to --dir is the folder's name below data.
    QVERIFY(QFileInfo(home.filePath(u"data/ceshi/data.mdb"_s)).isFile());
}

void TstInstalledLayout::brokenDataFolderIsRefused()
{
    // A copy of the installed program with a data folder of its own: an installed program never falls back to
    // the build's copy, and refuses a template list that points out of its folder.
    QTemporaryDir tmp;
    const QString prefix = tmp.filePath(u"opt"_s);
    QVERIFY(QDir().mkpath(prefix + u"/bin"_s));
    QVERIFY(QFile::copy(m_prefix + u"/bin/sendora-admin"_s, prefix + u"/bin/sendora-admin"_s));
    const QString admin = prefix + u"/bin/sendora-admin"_s;

    // At this point the prefix has a bin folder and no share/sendora, so init has no data folder
    // beside the program.
    const ProcessRun missing = RunProcess(admin, {u"init"_s, tmp.filePath(u"home1"_s)});
    QCOMPARE(missing.exitCode, 1);
    // The message must name the folder below the copied program's own prefix, which shows where it
    // looked.
    QVERIFY2(missing.err.contains(u"找不到程序的数据文件夹 %1/share/sendora"_s.arg(prefix)), qPrintable(missing.err));
    QVERIFY(!QFileInfo::exists(tmp.filePath(u"home1/data/main.mdb"_s)));

    // Both folders are now filled from the installed ones, so the second refusal comes from the
    // line appended below and not from missing files.
    for (const QString &folder : {u"schema"_s, u"templates"_s}) {
        QVERIFY(QDir().mkpath(prefix + u"/share/sendora/"_s + folder));
        for (const QFileInfo &f : QDir(m_dataDir + u'/' + folder).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(f.filePath(), prefix + u"/share/sendora/"_s + folder + u'/' + f.fileName()));
    }
    QFile index(prefix + u"/share/sendora/templates/index.txt"_s);
    QVERIFY(index.open(QIODevice::Append));
    // Three tab-separated fields make this a regular index entry. From
    // <tmp>/opt/share/sendora/templates the four steps up lead through sendora, share and opt to
    // <tmp>, well outside the data folder.
    index.write("送货单\t外面的\t../../../../etc/passwd\n");
    // Closing flushes the line to disk before the program reads the index.
    index.close();
    // A fresh home, so nothing left by the first run can affect the check for dymb.mdb.
    const ProcessRun outside = RunProcess(admin, {u"init"_s, tmp.filePath(u"home2"_s)});
    QCOMPARE(outside.exitCode, 1);
    QVERIFY2(outside.err.contains(u"../../../../etc/passwd"_s), qPrintable(outside.err));
    QVERIFY(!QFileInfo::exists(tmp.filePath(u"home2/defzt/dymb.mdb"_s)));
}

void TstInstalledLayout::programShowsTheChooser_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("installed") << u"<prefix>/bin/sendora"_s;
    QTest::newRow("build folder") << QStringLiteral(SENDORA_EXE);
}

void TstInstalledLayout::programShowsTheChooser()
{
    QFETCH(QString, program);
    // Has to be read before the next line replaces the marker that tells the two rows apart.
    const bool installed = program.startsWith(u"<prefix>"_s);
    program.replace(u"<prefix>"_s, m_prefix);
    QTemporaryDir user;
    const QString report = user.filePath(u"stages.txt"_s);
    // Reads the report anew at each call; until the file exists the result is an empty list.
    const auto stages = [&report] { return QString::fromUtf8(readFile(report)).split(u'\n', Qt::SkipEmptyParts); };
    // A user of the desktop: the home follows XDG_DATA_HOME, nothing names one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"SENDORA_HOME"_s);
    env.insert(u"HOME"_s, user.path());
    env.insert(u"XDG_DATA_HOME"_s, user.filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, user.filePath(u"config"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_PLUGIN_PATH"_s, QStringLiteral(SENDORA_TEST_PLUGINS));
    // Qt loads the generic plugin named here when the GUI application starts, and finds it through
    // QT_PLUGIN_PATH. That puts the driver inside the unchanged program.
    env.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"sendoradriver"_s);
    env.insert(u"SENDORA_DRIVE"_s, u"chooser"_s);
    env.insert(u"SENDORA_DRIVE_REPORT"_s, report);
    // Taken before the program starts, to be compared with the tree after it has ended.
    const QStringList before = listing(m_prefix);

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {});
    QVERIFY(p.waitForStarted());
    // Also stops waiting when the program ends early, so a failed start does not use up the 90
    // seconds; the check of the stages further down then reports it with the error output.
    QTRY_VERIFY2_WITH_TIMEOUT(stages().contains(u"chooser"_s) || p.state() == QProcess::NotRunning,
                              qPrintable(stages().join(u" / "_s)), 90000);
    const QStringList seen = stages();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(seen.contains(u"chooser"_s),
             qPrintable(seen.join(u" / "_s) + QString::fromUtf8(p.readAllStandardError())));
    // "取消" is the Chinese for Cancel, so this line shows that Qt's own translation was found too.
    QVERIFY2(seen.contains(u"qt-translation 取消"_s), qPrintable(seen.join(u" / "_s)));
    QVERIFY2(seen.contains(u"icon 256x256"_s), qPrintable(seen.join(u" / "_s)));
    // The user's home, built from the data folder.
    QVERIFY(QFileInfo(user.filePath(u"data/sendora/data/main.mdb"_s)).isFile());
    QVERIFY(QFileInfo(user.filePath(u"data/sendora/defzt/dymb.mdb"_s)).isFile());
    // The installed program must leave its prefix untouched, because a user cannot write below
    // /usr; what it creates belongs in the user's home.
    if (installed)
        QCOMPARE(listing(m_prefix), before);
}

// The test process itself needs no GUI application: QImage works without one, and the programs
// with windows run as children.
QTEST_GUILESS_MAIN(TstInstalledLayout)
#include "tst_installedlayout.moc"
