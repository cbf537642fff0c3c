#include "gateway/apphome.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/script.h"
#include "gateway/fb/transaction.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString withSlash(const QString &dir)
{
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

// Where an install puts the data folder for programs in `exeDir`, whatever the prefix (/usr, /usr/local, /opt/...).
QString installedDataFolder(const QString &exeDir)
{
    return QDir::cleanPath(QDir(exeDir).absolutePath() + QStringLiteral("/" SENDORA_DATA_FROM_BIN));
}

// One file of the program's data folder, e.g. "schema/data.sql"; empty with `what` and the path in `error`
// when it cannot be read.
bool readDataFile(const QString &relative, const QString &what, QByteArray *bytes, QString *error)
{
    const QString folder = ProgramDataFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("找不到程序的数据文件夹 %1，请重新安装本程序！")
                         .arg(QDir::toNativeSeparators(installedDataFolder(QCoreApplication::applicationDirPath())));
        return false;
    }
    QFile f(folder + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("找不到%1 %2，请重新安装本程序！").arg(what, QDir::toNativeSeparators(f.fileName()));
        return false;
    }
    *bytes = f.readAll();
    return true;
}

QString readSchema(const QString &name, QString *error)
{
    QByteArray bytes;
    if (!readDataFile(QStringLiteral("schema/") + name, QStringLiteral("数据库脚本"), &bytes, error))
        return {};
    return QString::fromUtf8(bytes);
}

// isql's "INPUT name" line in a schema script runs the gateway's script `name` in its place (followed by
// whatever terminator the line ends with). An included definition written as "ALTER ..." (the text the
// start-up upgrade runs on an existing account set) runs as "CREATE OR ALTER ...", so that a new database
// and an upgraded one get the same object from the one text.
QString withIncludedScripts(const QString &script, QString *error)
{
    static const QRegularExpression input(QStringLiteral("^INPUT\\s+([A-Za-z0-9_.]+)[ \\t]*(\\S*)[ \\t]*$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression alter(QStringLiteral("^\\s*ALTER\\s+(PROCEDURE|TRIGGER|VIEW|FUNCTION)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : input.globalMatch(script)) {
        QString included = readSchema(m.captured(1), error).trimmed();
        if (included.isEmpty())
            return {};
        included.replace(alter, QStringLiteral("CREATE OR ALTER \\1"));
        out += QStringView(script).mid(done, m.capturedStart() - done);
        out += included + m.captured(2);
        done = m.capturedEnd();
    }
    out += QStringView(script).mid(done);
    return out;
}

// Builds `file` through `build` on a temporary name beside it, then moves it into place. A database on a
// server cannot be renamed from here: it is built under its own name and dropped again when the build fails.
template <typename Build> bool buildAtomically(const QString &file, QString *error, Build build)
{
    if (fb::isRemoteDatabase(file)) {
        fb::Attachment att;
        try {
            build(att, file);
            att.close();
            return true;
        } catch (const fb::Error &e) {
            if (att.isOpen()) {
                try {
                    att.drop();
                } catch (const fb::Error &) {
                }
            }
            if (error)
                *error = QStringLiteral("创建数据库 %1 失败：%2").arg(file, e.message());
            return false;
        }
    }
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        fb::Attachment att;
        build(att, part);
        att.close();
    } catch (const fb::Error &e) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("创建数据库 %1 失败：%2").arg(QDir::toNativeSeparators(file), e.message());
        return false;
    }
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("创建数据库 %1 失败：不能写入文件").arg(QDir::toNativeSeparators(file));
        return false;
    }
    return true;
}

bool makeDir(const QString &dir, QString *error)
{
    if (QFileInfo(dir).isDir() || QDir().mkpath(dir))
        return true;
    if (error)
        *error = QStringLiteral("不能创建文件夹 %1，请查看是否具有读写权限！").arg(QDir::toNativeSeparators(dir));
    return false;
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(SENDORA_VERSION);
}

QString ProgramDataFolder(const QString &executableDir)
{
    const auto holdsData = [](const QString &folder) {
        return QFileInfo::exists(folder + QStringLiteral("/schema/main.sql"));
    };
    if (executableDir.isEmpty()) {
        if (!QCoreApplication::instance())
            return {};
        // The running program's: found once, it does not move while the program runs.
        static const QString own = ProgramDataFolder(QCoreApplication::applicationDirPath());
        return own;
    }
    const QString installed = installedDataFolder(executableDir);
    if (holdsData(installed))
        return withSlash(installed);
    // A program of the build folder (the programs, tests and benchmarks) reads the build's copy; an installed
    // program never reads a build folder, even on the machine that built it.
    const QString build = QFileInfo(QStringLiteral(SENDORA_BUILD_DIR)).canonicalFilePath();
    const QString exe = QFileInfo(executableDir).canonicalFilePath();
    if (!build.isEmpty() && (exe == build || exe.startsWith(build + QLatin1Char('/'))) &&
        holdsData(QStringLiteral(SENDORA_BUILD_DATA_DIR)))
        return withSlash(QStringLiteral(SENDORA_BUILD_DATA_DIR));
    return {};
}

QString resolveAppHome(const QStringList &arguments, const QString &executableDir)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--home") && i + 1 < arguments.size())
            return withSlash(arguments.at(i + 1));
        if (a.startsWith(QLatin1String("--home=")) && a.size() > 7)
            return withSlash(a.mid(7));
    }
    const QString env = qEnvironmentVariable("SENDORA_HOME");
    if (!env.isEmpty())
        return withSlash(env);
    QString exeDir = executableDir;
    if (exeDir.isEmpty() && QCoreApplication::instance())
        exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/set")).isDir())
        return withSlash(exeDir);
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/sendora"));
}

void ProtectNewFiles()
{
    // Databases, backups and settings hold the companies' data and the database password: files made from
    // here on are never for other users of the machine (the group keeps access where a home is shared).
    const mode_t old = ::umask(0);
    ::umask(old | S_IRWXO);
}

TAppInfo_vo makeAppInfo(const QString &home)
{
    TAppInfo_vo info;
    info.Name = QStringLiteral("Sendora_单机版");
    info.AppPath = withSlash(home);
    info.DataPath = info.AppPath + QStringLiteral("data/");
    info.SetPath = info.AppPath + QStringLiteral("set/");
    info.LogFile = info.SetPath + QStringLiteral("Log.txt");
    info.IniFile = info.SetPath + QStringLiteral("Set.Ini");
    info.Version = ProgramVersion();
    return info;
}

void SetAppInfo(const QString &home)
{
    ProtectNewFiles();
    AppInfo = makeAppInfo(home);
}

bool createDatabaseFromScript(const QString &file, const QString &scriptName, const InstallSettings &settings,
                              QString *error, const QStringList &afterwards)
{
    const QString script = withIncludedScripts(readSchema(scriptName, error), error);
    if (script.isEmpty())
        return false;
    return buildAtomically(file, error, [&](fb::Attachment &att, const QString &path) {
        att.create(path, settings.dbUser, settings.dbPassword, 16384, settings.dbCharset);
        fb::runScript(att, script);
        for (const QString &sql : afterwards)
            att.execute(sql);
    });
}

namespace {

// The default print templates: "kind<TAB>name<TAB>file" lines of the list in the templates folder
// of the program's data.
struct DefaultTemplate
{
    QString kind, name;
    QByteArray bytes;
};

bool readDefaultTemplates(QList<DefaultTemplate> *templates, QString *error)
{
    QByteArray index;
    if (!readDataFile(QStringLiteral("templates/index.txt"), QStringLiteral("默认打印模板的目录"), &index, error))
        return false;
    for (const QString &line : QString::fromUtf8(index).split(QLatin1Char('\n'))) {
        const QStringList parts = line.trimmed().split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || parts.size() != 3)
            continue;
        // A name from the list stays inside the templates folder.
        const QString name = parts.at(2);
        if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
            if (error)
                *error = QStringLiteral("默认打印模板的目录中有无效的文件名：%1").arg(name);
            return false;
        }
        DefaultTemplate t{parts.at(0), parts.at(1), {}};
        if (!readDataFile(QStringLiteral("templates/") + name, QStringLiteral("打印模板"), &t.bytes, error))
            return false;
        templates->append(t);
    }
    return true;
}

} // namespace

bool createTemplateDatabase(const QString &file, const InstallSettings &settings, QString *error)
{
    const QString script = withIncludedScripts(readSchema(QStringLiteral("dymb.sql"), error), error);
    if (script.isEmpty())
        return false;
    QList<DefaultTemplate> templates;
    if (!readDefaultTemplates(&templates, error))
        return false;
    return buildAtomically(file, error, [&](fb::Attachment &att, const QString &path) {
        att.create(path, settings.dbUser, settings.dbPassword, 16384, settings.dbCharset);
        fb::runScript(att, script);
        for (const DefaultTemplate &t : templates)
            att.execute(QStringLiteral("insert into dymb(mblx, mbm, mb) values (?, ?, ?)"), {t.kind, t.name, t.bytes});
    });
}

// What the defaults compiled in are: a digest of their kinds, names and bytes.
static QString defaultTemplatesDigest()
{
    QList<DefaultTemplate> templates;
    if (!readDefaultTemplates(&templates, nullptr))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const DefaultTemplate &t : templates) {
        h.addData((t.kind + QLatin1Char('\t') + t.name + QLatin1Char('\t')).toUtf8());
        h.addData(t.bytes);
    }
    return QString::fromLatin1(h.result().toHex());
}

bool addMissingDefaultTemplates(const QString &file, const InstallSettings &settings, QStringList *added,
                                QString *error)
{
    QList<DefaultTemplate> templates;
    if (!readDefaultTemplates(&templates, error))
        return false;
    try {
        fb::Attachment att;
        att.open(file, settings.dbUser, settings.dbPassword);
        fb::Transaction tr(att);
        for (const DefaultTemplate &t : templates) {
            // a template of the kind and name is left as it is, whatever it holds
            const DataPacket there =
                tr.query(QStringLiteral("select count(*) from dymb where mblx = ? and mbm = ?"), {t.kind, t.name});
            if (there.value(0, 0).toLongLong() > 0)
                continue;
            tr.execute(QStringLiteral("insert into dymb(mblx, mbm, mb) values (?, ?, ?)"), {t.kind, t.name, t.bytes});
            if (added)
                added->append(t.kind + QLatin1Char('/') + t.name);
        }
        tr.commit();
    } catch (const fb::Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool createCatalogue(const QString &file, const InstallSettings &settings, const QString &managementPassword,
                     QString *error)
{
    const QString script = readSchema(QStringLiteral("main.sql"), error);
    if (script.isEmpty())
        return false;
    const QString hash = hashManagementPassword(managementPassword);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("生成管理密码失败！");
        return false;
    }
    return buildAtomically(file, error, [&](fb::Attachment &att, const QString &path) {
        att.create(path, settings.dbUser, settings.dbPassword, 16384, settings.dbCharset);
        fb::runScript(att, script);
        att.execute(QStringLiteral("insert into ztglmm(mm) values (?)"), {hash});
    });
}

bool ensureAppHome(const QString &home, QString *error)
{
    ProtectNewFiles();
    const TAppInfo_vo info = makeAppInfo(home);
    const QFileInfo homeInfo(QDir::cleanPath(info.AppPath));
    if (homeInfo.exists() && !homeInfo.isDir()) {
        if (error)
            *error = QStringLiteral("%1 是一个文件，不能作为程序文件夹！").arg(QDir::toNativeSeparators(home));
        return false;
    }
    if (!makeDir(info.AppPath, error))
        return false;
    if (!QFileInfo(info.AppPath).isWritable()) {
        if (error)
            *error = QStringLiteral("程序文件夹 %1 没有写入权限！").arg(QDir::toNativeSeparators(home));
        return false;
    }
    const QString defzt = info.AppPath + QStringLiteral("defzt/");
    if (!makeDir(info.SetPath, error) || !makeDir(info.DataPath, error) || !makeDir(defzt, error))
        return false;

    // A settings file of an older version may still be open to everyone; it holds the database password.
    if (QFileInfo::exists(info.IniFile)) {
        const QFileDevice::Permissions p = QFile::permissions(info.IniFile);
        if (p & (QFileDevice::ReadOther | QFileDevice::WriteOther))
            QFile::setPermissions(info.IniFile, p & ~(QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    IniFile ini(info.IniFile);
    if (!InstallSettings().writeMissing(ini)) {
        if (error)
            *error = QStringLiteral("写入文件 %1 失败！").arg(QDir::toNativeSeparators(info.IniFile));
        return false;
    }
    const InstallSettings settings = InstallSettings::load(ini);

    const QString catalogue = info.DataPath + QStringLiteral("main.mdb");
    if (!QFileInfo::exists(catalogue)) {
        // An empty catalogue beside account-set folders would name none of them, and the chooser's clean-up
        // deletes every folder the catalogue does not name: the companies' data would go with it.
        const QStringList folders = QDir(info.DataPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!folders.isEmpty()) {
            if (error)
                *error =
                    QStringLiteral("账套列表数据库 %1 不存在，但 %2 中还有账套文件夹：%3。\r\n"
                                   "请把 main.mdb 放回原处（例如从备份中取回）；若要重新开始，请先把这些文件夹移走。")
                        .arg(QDir::toNativeSeparators(catalogue), QDir::toNativeSeparators(info.DataPath),
                             folders.join(QStringLiteral("、")));
            return false;
        }
        if (!createCatalogue(catalogue, settings, settings.defaultManagementPassword, error))
            return false;
    }
    // The template holds the initial content too (the numbering rule and 默认员工), so that an account set whose
    // folder is recreated from it on entering can still be logged into; creation runs the same list again.
    const QString data = defzt + QStringLiteral("data.mdb");
    if (!QFileInfo::exists(data) &&
        !createDatabaseFromScript(data, QStringLiteral("data.sql"), settings, error, ZangTaoChuShiHuaSql()))
        return false;
    const QString dymb = defzt + QStringLiteral("dymb.mdb");
    if (!QFileInfo::exists(dymb)) {
        if (!createTemplateDatabase(dymb, settings, error))
            return false;
        SetIni::DefaultTemplatesAdded.write(ini, defaultTemplatesDigest());
        return true;
    }
    // A home made before the default templates existed (or before one of them) gives them to the account
    // sets made from now on all the same, once for each set of defaults the program carries (not at every
    // start of every program and sendora-admin: an attachment of its own each time). Failing that is no reason
    // not to start: it is logged, and tried again at the next start.
    const QString digest = defaultTemplatesDigest();
    if (digest.isEmpty() || SetIni::DefaultTemplatesAdded.read(ini) == digest)
        return true;
    QString why;
    if (addMissingDefaultTemplates(dymb, settings, nullptr, &why)) {
        SetIni::DefaultTemplatesAdded.write(ini, digest);
    } else {
        try {
            WriteLog(QStringLiteral("默认打印模板未能加入 %1：%2").arg(QDir::toNativeSeparators(dymb), why),
                     info.LogFile, 202612311240);
        } catch (const std::exception &) {
        }
    }
    return true;
}

QString SchemaText(const QString &name, QString *error)
{
    return readSchema(name, error);
}
