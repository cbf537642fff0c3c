/*
 * Manages the account sets of an installation: the catalogue database that lists them, the folder
 * or server databases behind each, and their backup and restore. TCatalogue opens the catalogue on
 * demand and hands its connection to the dm functions, which ask for the management password
 * before they create or delete a set or change that password. Creation makes files or databases
 * first and writes the catalogue row last; deletion also takes the row last. Backup and restore
 * work on the databases in one set's folder and share the check file and the templates file that
 * lie beside a backup.
 */
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/gatewaylog.h"
#include "gateway/settingkeys.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/service.h"
#include "gateway/fb/transaction.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"

#include <QDir>
#include <unistd.h>
#include <cstring>
#include <cstdio>
#include <cerrno>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QCryptographicHash>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace {

// DataPath has to end with a slash, because dir is appended directly. The result ends with one
// too, so that callers can append a file name such as Set.Ini.
QString ztDataPath(const TAppInfo_vo &app, const QString &dir)
{
    return app.DataPath + dir + QLatin1Char('/');
}

// The folder of a server set on this machine: the template folder without its databases (they live on the
// server), for the account set's Set.Ini and layouts.
bool makeServerSetFolder(const TAppInfo_vo &app, const QString &path)
{
    // The databases come along with the copy and are removed afterwards. The results of both
    // removals are ignored, so a template without one of them is accepted too.
    if (!CopyFolder(app.AppPath + QStringLiteral("defzt"), path))
        return false;
    QFile::remove(path + QStringLiteral("data.mdb"));
    QFile::remove(path + QStringLiteral("dymb.mdb"));
    return true;
}

// Catalogues made before server sets lack the columns naming the server and its two databases.
void ensureServerColumns(fb::Attachment &catalogue)
{
    // Firebird stores unquoted names in upper case, hence ZTLB and FWQ here although the statement
    // below writes them in lower case. The three columns are added by one statement, so finding
    // FWQ stands for all of them.
    const DataPacket has =
        catalogue.query(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'ZTLB' and "
                                       "rdb$field_name = 'FWQ'"));
    if (has.value(0, 0).toLongLong() > 0)
        return;
    // Each arg() call fills every copy of the lowest marker left: the first sets %1 for fwq, the
    // second both places of %2, so sjk and mbk get the same length.
    catalogue.execute(QStringLiteral("alter table ztlb add fwq varchar(%1) character set utf8, "
                                     "add sjk varchar(%2) character set utf8, add mbk varchar(%2) character set utf8")
                          .arg(FwqMaxLength)
                          .arg(SjkMaxLength));
    // Statements prepared earlier may still describe ztlb without the new columns, so none of them
    // is kept.
    fb::Attachment::forgetAllPreparedStatements();
}

// The installation settings with the server login in place of the local one, for the schema builders.
InstallSettings withLogin(const InstallSettings &settings, const ServerLogin &login)
{
    // A copy is changed, so the caller's settings keep the login for the local databases.
    InstallSettings s = settings;
    s.dbUser = login.user;
    s.dbPassword = login.password;
    return s;
}

// A failure on the way to a server, in the program's words when it is one of the known ones.
void showServerFailure(const QString &caption, const std::exception &e, const TServerSet &set, const QString &onServer,
                       const TAppInfo_vo &app, qint64 errorNo)
{
    // The text is empty for a failure that is not among the known ones, and the caption then goes
    // out without added words. An fb::Error gives its own message; for another exception what() is
    // read as UTF-8.
    const QString words = serverFailureText(e, set, onServer);
    const auto *fbError = dynamic_cast<const fb::Error *>(&e);
    const QString detail = fbError ? fbError->message() : QString::fromUtf8(e.what());
    if (!words.isEmpty())
        ShowErrorAndLog(caption + QStringLiteral("\r\n") + words, detail, app.LogFile, errorNo);
    else
        ShowErrorAndLog(caption, detail, app.LogFile, errorNo);
}

// True when `database` can be opened with `login` (it exists and the login is good); the failure, if any, in
// `failure`.
bool serverDatabaseOpens(const QString &database, const ServerLogin &login, const QString &charset,
                         std::unique_ptr<fb::Error> &failure)
{
    // Only an fb::Error counts as not opening; anything else passes on to the caller. The error is
    // copied to the heap because the caught one ends with the handler. On success failure stays
    // untouched, so null there means opened or not tried.
    try {
        fb::Attachment probe;
        probe.open(database, login.user, login.password, charset);
        return true;
    } catch (const fb::Error &e) {
        failure = std::make_unique<fb::Error>(e);
        return false;
    }
}

constexpr qint64 ErrServerDrop = 202612311902;

void logQuietly(const QString &detail, const TAppInfo_vo &app, qint64 errorNo)
{
    try {
        WriteLog(detail, app.LogFile, errorNo);
    } catch (const std::exception &) {
        // what failed is reported by the caller; an unwritable log must not hide it
    }
}

// Drops database `onServer` of `set` (refused by the server while another program is attached). Throws fb::Error.
void dropServerDatabase(const TServerSet &set, const QString &onServer, const ServerLogin &login,
                        const QString &charset)
{
    // Dropping goes through an attachment, so a missing database or a refused login already fails
    // at open; dmSanCuZangTao tells a missing one by the error code.
    fb::Attachment att;
    att.open(set.database(onServer), login.user, login.password, charset);
    att.drop();
}

// Drops what a creation that then failed made on the server; what cannot be dropped is logged.
void dropMadeDatabases(const TAppInfo_vo &app, const InstallSettings &settings, const TServerSet &set,
                       const ServerLogin &login, const QStringList &made)
{
    for (const QString &db : made) {
        // Each drop has its own handler, so one that fails does not keep the next from being
        // tried, and the creation's own error stays the one the operator sees.
        try {
            dropServerDatabase(set, db, login, settings.dbCharset);
        } catch (const fb::Error &e) {
            logQuietly(e.message(), app, ErrServerDrop);
        }
    }
}

// The server half of creating a server set: its two databases made from the schema scripts (or, when both
// are there already and the operator says so, used as they are). False (message shown) leaves nothing made.
bool makeServerDatabases(const TAppInfo_vo &app, const InstallSettings &settings, const TServerSet &set,
                         const ServerLogin &login, bool &made)
{
    // Set before any return, and true only when this call created both databases. Only then does
    // the caller drop them after a later failure; databases that were there before and are merely
    // joined have to survive.
    made = false;
    const QString data = set.database(set.DataDb);
    const QString dymb = set.database(set.DymbDb);
    std::unique_ptr<fb::Error> dataFailure, dymbFailure;
    const bool dataThere = serverDatabaseOpens(data, login, settings.dbCharset, dataFailure);
    // The template database is probed only when the data database opened, so three cases remain
    // below: both there, data alone, or data not opened.
    const bool dymbThere = dataThere && serverDatabaseOpens(dymb, login, settings.dbCharset, dymbFailure);
    if (dataThere && dymbThere) {
        // The answer is the result: yes joins the existing set with made still false, no ends the
        // creation.
        return AskYesNo(QStringLiteral("服务器 %1 上已有这个账套的数据库（%2 和 %3），是否直接使用？\r\n"
                                       "（在其他电脑上加入同一个账套时选“是”。）")
                            .arg(set.server(), set.DataDb, set.DymbDb));
    }
    // Data without templates is refused before any script runs, so nothing is written into a
    // database that already exists.
    if (dataThere) {
        ShowTiShi(QStringLiteral("服务器 %1 上已有数据库 %2，但没有模板数据库 %3，不能创建账套！")
                      .arg(set.server(), set.DataDb, set.DymbDb));
        return false;
    }
    // The server unreachable or the login refused stop here, in the program's words; a missing database is
    // what a new set expects.
    if (dataFailure && !dataFailure->hasCode(335544344 /* isc_io_error: no such file */)) {
        showServerFailure(QStringLiteral("创建数据库时失败002"), *dataFailure, set, set.DataDb, app, 201102231628);
        return false;
    }
    // The schema builders take user and password from the settings, so the server login travels in
    // a copy of them.
    const InstallSettings onServer = withLogin(settings, login);
    QString error;
    // The statements of ZangTaoChuShiHuaSql are passed along with the script, the same ones that
    // XinJianZangTao runs on a local set.
    if (!createDatabaseFromScript(data, QStringLiteral("data.sql"), onServer, &error, ZangTaoChuShiHuaSql())) {
        ShowErrorAndLog(QStringLiteral("创建数据库时失败002"), error, app.LogFile, 201102231628);
        return false;
    }
    if (!createTemplateDatabase(dymb, onServer, &error)) {
        ShowErrorAndLog(QStringLiteral("创建数据库时失败002"), error, app.LogFile, 201102231628);
        // Only the data database was finished at this point, so it alone is undone. Left behind,
        // it would make the next attempt find data without templates and stop above.
        dropMadeDatabases(app, settings, set, login, {set.DataDb});
        return false;
    }
    made = true;
    return true;
}

} // namespace

QString checkZtXinXi(TZtXinXi &info)
{
    // Changes info in place before testing it. The result is empty when the details are good, else
    // the message for the first test that failed. The trims come first so that a name made of
    // blanks counts as empty.
    info.Name = info.Name.trimmed();
    info.DirName = info.DirName.trimmed();
    info.BeiZu = info.BeiZu.trimmed();
    if (info.Name.isEmpty())
        return QStringLiteral("账套名不能为空！");
    if (info.DirName.isEmpty())
        return QStringLiteral("账套文件夹不能为空！");
    QString dir = info.DirName;
    // Only ASCII capitals are lowered, by the fixed distance of 32: A (65) becomes a (97), so
    // ABC01 becomes abc01. Any other letter is left for the test below to refuse.
    for (QChar &c : dir) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    info.DirName = dir;
    for (const QChar c : std::as_const(info.DirName)) {
        const bool ok =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!ok)
            return QStringLiteral("账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！");
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two towards the
    // limit.
    if (info.Name.size() > ZtmMaxLength)
        return QStringLiteral("账套名不能超过%1个字符！").arg(ZtmMaxLength);
    if (info.DirName.size() > ZtDirMaxLength)
        return QStringLiteral("账套文件夹名不能超过%1个字符！").arg(ZtDirMaxLength);
    if (info.BeiZu.size() > ZtBzMaxLength)
        return QStringLiteral("账套备注不能超过%1个字符！").arg(ZtBzMaxLength);
    // A database name without a server leads here as well, so half-filled server details go to
    // checkServerSet rather than pass as a local set.
    if (info.Server.isServer() || !info.Server.DataDb.trimmed().isEmpty() || !info.Server.DymbDb.trimmed().isEmpty())
        return checkServerSet(info.Server);
    return {};
}

QStringList ZangTaoChuShiHuaSql()
{
    // The order matters: the tables are emptied before the rows for bhgz and ygzl are inserted,
    // otherwise the deletes would take the new rows too.
    QStringList sql{QStringLiteral("update ygzl set kdl = 0")};
    const QStringList tables{QStringLiteral("SHDZB"), QStringLiteral("WLDWFL"), QStringLiteral("WLDWZL"),
                             QStringLiteral("SPFL"),  QStringLiteral("SPZL"),   QStringLiteral("YGFL"),
                             QStringLiteral("YGZL"),  QStringLiteral("xtsz"),   QStringLiteral("bhgz")};
    for (const QString &t : tables)
        sql << QStringLiteral("delete from ") + t;
    sql << QStringLiteral("insert into bhgz(stm, qz, bhw) values (") + QuotedStr(QStringLiteral("SHDZBST")) +
               QLatin1Char(',') + QuotedStr(QStringLiteral("No-")) + QLatin1Char(',') +
               QuotedStr(QStringLiteral("4204")) + QLatin1Char(')');
    // qx gets a text of 300 characters, all of them 1; the literal 001 is the number 1 in SQL.
    sql << QStringLiteral("insert into ygzl(id, ygxm, kdl, qx) values (001, '默认员工', 1,") +
               QuotedStr(QString(300, QLatin1Char('1'))) + QLatin1Char(')');
    return sql;
}

bool DaKaiZangTaoLieBiao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings)
{
    // On success the caller's connection is left open. On failure the engine's message is shown,
    // followed by the text about a program that holds the file when there is one.
    const QString file = app.DataPath + QStringLiteral("main.mdb");
    try {
        catalogue.open(file, settings.dbUser, settings.dbPassword, settings.dbCharset);
        return true;
    } catch (const fb::Error &e) {
        const QString held = heldByAnotherProgram(e, file, QStringLiteral("账套列表"));
        ShowTiShi(QStringLiteral("连接账套数据库失败!错误信息如下:\r\n") + e.message() +
                  (held.isEmpty() ? QString() : QStringLiteral("\r\n") + held));
        return false;
    }
}

bool ZangTaoGuanLiMiMaYanZen(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings)
{
    // The password is typed before the stored value is read, so a cancel ends without a query and
    // without a message. Each other false has been explained to the operator.
    QString typed;
    if (!InputText(QStringLiteral("请输入管理密码(默认密码为“") + settings.defaultManagementPassword +
                       QStringLiteral("”)："),
                   typed, QLatin1Char('*')))
        return false;
    DataPacket rows;
    try {
        rows = catalogue.query(QStringLiteral("select * from ZTGLMM"));
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("验证管理密码时出错！"), e.message(), app.LogFile, 201011111719);
        return false;
    }
    // With no row there is nothing to compare, and with several it would be unclear which one
    // counts. dmXiuGaiGuanLiMiMa relies on this test when it updates the table without a
    // condition.
    if (rows.rowCount() != 1) {
        ShowTiShi(QStringLiteral("管理密码记录已损坏（应有且只有一条），请修复账套列表数据库！"));
        return false;
    }
    const QVariant stored = rows.value(0, 0);
    // A null in the record is compared as an empty text.
    if (managementPasswordMatches(typed, stored.isNull() ? QString() : stored.toString()))
        return true;
    ShowTiShi(QStringLiteral("输入密码错误！"));
    return false;
}

bool DuQuZangTaoLieBiao(fb::Attachment &catalogue, const TAppInfo_vo &app, DataPacket &list)
{
    // Shows its failure itself, unlike dmGetZtList, which only logs it; list is assigned only when
    // the query succeeds.
    try {
        list = catalogue.query(QStringLiteral("select * from ztlb"));
        return true;
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("取得账套列表时失败！"), e.message(), app.LogFile, 201105100812);
        return false;
    }
}

bool XinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                    const TZtXinXi &info)
{
    // Expects details that checkZtXinXi has already brought into shape; this loop adds the test
    // for unprintable characters before anything is written.
    for (const QString &text : {info.Name, info.DirName, info.BeiZu}) {
        if (!IsPrintableText(text)) {
            ShowTiShi(QStringLiteral("账套名称、文件夹和备注不能含有控制字符或无效字符！"));
            return false;
        }
    }
    // The catalogue decides what counts as the same name or folder (its collation ignores case and the width
    // of letters), so the test asks it rather than comparing here.
    try {
        // The column is one of the two fixed names below and goes into the statement text, since a
        // column name cannot be a parameter; the value is bound as one.
        const auto taken = [&](const char *column, const QString &value) {
            return catalogue
                       .query(QStringLiteral("select count(*) from ztlb where %1 = ?").arg(QLatin1String(column)),
                              {value})
                       .value(0, 0)
                       .toLongLong() > 0;
        };
        if (taken("ztm", info.Name)) {
            ShowTiShi(QStringLiteral("已存在名为：") + info.Name + QStringLiteral(" 的账套！"));
            return false;
        }
        if (taken("ztdir", info.DirName)) {
            ShowTiShi(QStringLiteral("文件夹：") + info.DirName + QStringLiteral(" 已被其他账套占用！"));
            return false;
        }
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("取得账套列表时失败！"), e.message(), app.LogFile, 201105100812);
        return false;
    }

    const TServerSet &server = info.Server;
    ServerLogin login;
    if (server.isServer()) {
        try {
            // Comes before the login and the folder, so a failure here leaves no half-made set to
            // undo.
            ensureServerColumns(catalogue);
        } catch (const fb::Error &e) {
            ShowErrorAndLog(QStringLiteral("创建失败！"), e.message(), app.LogFile, 201105100812);
            return false;
        }
        // No Set.Ini is named, because a new set has no folder yet; dmSanCuZangTao passes the one
        // of its set.
        if (!obtainServerLogin(server, settings, {}, login))
            return false;
    }

    const QString path = ztDataPath(app, info.DirName);
    // Noted before rmdir, so that the clean-up below knows whether the path was free at the start.
    const bool existedBefore = QFileInfo::exists(path);
    // rmdir takes away only an empty folder. One with files in it stays, the operator is told, and
    // the creation goes on into it.
    if (existedBefore && !QDir().rmdir(path))
        ShowTiShi(QStringLiteral("账套文件夹被占用！"));
    // A create that fails on the way leaves no folder behind (only one this attempt made).
    bool created = false;
    // Runs on each return from here on. created turns true only once the catalogue row is written,
    // so an earlier failure removes the new folder with all it holds.
    const auto cleanUp = qScopeGuard([&] {
        if (!created && !existedBefore)
            QDir(path).removeRecursively();
    });

    if (server.isServer()) {
        if (!makeServerSetFolder(app, path)) {
            ShowTiShi(QStringLiteral("创建账套数据库失败！"));
            return false;
        }
        bool made = false;
        if (!makeServerDatabases(app, settings, server, login, made)) {
            // The login kept for this server is given up with the failed attempt, so that the next
            // one does not start from it.
            forgetServerLogin(server);
            return false;
        }
        // The row comes after the folder and the databases, so a failure before this point leaves
        // no entry in the list. The database's own clock gives jlrq, by which dmGetZtList sorts.
        const QString insert = QStringLiteral("insert into ztlb(ztm, ztdir, bz, jlrq, fwq, sjk, mbk) values (") +
                               QuotedStr(info.Name) + QLatin1Char(',') + QuotedStr(info.DirName) + QLatin1Char(',') +
                               QuotedStr(info.BeiZu) + QStringLiteral(",current_timestamp,") +
                               QuotedStr(server.server()) + QLatin1Char(',') + QuotedStr(server.DataDb) +
                               QLatin1Char(',') + QuotedStr(server.DymbDb) + QLatin1Char(')');
        try {
            catalogue.execute(insert);
        } catch (const fb::Error &) {
            if (made)
                dropMadeDatabases(app, settings, server, login, {server.DataDb, server.DymbDb});
            ShowTiShi(QStringLiteral("创建失败！"));
            return false;
        }
        created = true;
        ShowTiShi(QStringLiteral("创建成功！"));
        return true;
    }

    // CopyFolder replaces files of the same name, so the template lands over what an earlier attempt left.
    if (!CopyFolder(app.AppPath + QStringLiteral("defzt"), path)) {
        ShowTiShi(QStringLiteral("创建账套数据库失败！"));
        return false;
    }

    {
        // The block ends this connection object before the catalogue row is written. On an early
        // return it also goes before the scope guard runs, so it no longer holds data.mdb when the
        // folder is removed.
        fb::Attachment data;
        try {
            data.open(path + QStringLiteral("data.mdb"), settings.dbUser, settings.dbPassword, settings.dbCharset);
        } catch (const fb::Error &e) {
            ShowErrorAndLog(QStringLiteral("创建数据库时失败002"), e.message(), app.LogFile, 201102231628);
            return false;
        }
        for (const QString &sql : ZangTaoChuShiHuaSql()) {
            try {
                // Each statement commits on its own before the next starts. A failure leaves the
                // earlier ones in effect, which does not matter in a new folder because the guard
                // removes it.
                fb::Transaction tr(data);
                tr.execute(sql);
                tr.commit();
            } catch (const fb::Error &e) {
                ShowErrorAndLog(QStringLiteral("初始数据库时失败002"), e.message() + QStringLiteral(" sql:") + sql,
                                app.LogFile, 201102231629);
                return false;
            }
        }
    }

    // The server columns are not named, so this works on a catalogue that has never had them;
    // ensureServerColumns runs only for a server set.
    const QString insert = QStringLiteral("insert into ztlb(ztm, ztdir, bz, jlrq) values (") + QuotedStr(info.Name) +
                           QLatin1Char(',') + QuotedStr(info.DirName) + QLatin1Char(',') + QuotedStr(info.BeiZu) +
                           QLatin1Char(',') + QStringLiteral("current_timestamp)");
    try {
        catalogue.execute(insert);
    } catch (const fb::Error &) {
        ShowTiShi(QStringLiteral("创建失败！"));
        return false;
    }
    created = true;
    ShowTiShi(QStringLiteral("创建成功！"));
    return true;
}

bool dmXinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                      const std::function<bool(TZtXinXi &info)> &askDetails)
{
    // The steps are the password, a readable list, the details and then the creation. A cancel in
    // askDetails, or an empty askDetails, ends without a message from here.
    if (!ZangTaoGuanLiMiMaYanZen(catalogue, app, settings))
        return false;
    // A catalogue that cannot be read is told before the operator types the details.
    DataPacket list;
    if (!DuQuZangTaoLieBiao(catalogue, app, list))
        return false;
    TZtXinXi info;
    if (!askDetails || !askDetails(info))
        return false;
    return XinJianZangTao(catalogue, app, settings, info);
}

bool dmGetZtList(fb::Attachment &catalogue, const TAppInfo_vo &app, DataPacket &list)
{
    // Sorted by creation time, oldest first. A failure goes to the log only, so the caller has to
    // tell the operator.
    const QString sql = QStringLiteral("select * from ZTLB order by jlrq asc");
    try {
        list = catalogue.query(sql);
        return true;
    } catch (const fb::Error &e) {
        try {
            WriteLog(e.message() + QStringLiteral(" Sql:") + sql, app.LogFile, 201101201346);
        } catch (const std::exception &) {
            // the list failing is what the caller reports; an unwritable log must not hide it
        }
        return false;
    }
}

QStringList QingLiFeiQiWenJianJia(const TAppInfo_vo &app, const DataPacket &list)
{
    // Removes the folders found under DataPath whose name no row has in ztdir. The list has to be
    // read successfully and whole: with an empty one every folder counts as abandoned.
    const int dirField = list.fieldIndex(u"ztdir");
    QStringList known;
    for (int r = 0; r < list.rowCount(); ++r)
        known << list.value(r, dirField).toString();
    QStringList folders;
    GetSubFolders(QDir(app.DataPath).absolutePath(), folders);
    QStringList removed;
    for (const QString &folder : std::as_const(folders)) {
        // The comparison ignores case, so a folder ABC is kept for an entry abc.
        const QString name = QFileInfo(folder).fileName();
        if (known.contains(name, Qt::CaseInsensitive))
            continue;
        try {
            DelFolder(nullptr, folder);
            // Reached only after DelFolder returned without throwing, so a folder whose removal
            // failed is not reported as removed.
            removed << folder;
        } catch (const std::exception &) {
            // a folder in use stays until a later clean-up
        }
    }
    return removed;
}

QString LastZangTao(const TAppInfo_vo &app)
{
    // Gives the name that JinRuZangTao stored when a set was last entered.
    return SetIni::LastZangTao.read(app.IniFile);
}

TServerSet ZangTaoFuWuQi(const QString &fwq, const QString &sjk, const QString &mbk)
{
    // A blank server means a local set, and the two database names are then ignored even when they
    // are filled.
    TServerSet set;
    const QString server = fwq.trimmed();
    if (server.isEmpty())
        return set;
    set.DataDb = sjk.trimmed();
    set.DymbDb = mbk.trimmed();
    if (!TServerSet::parseServer(server, set))
        set.Host = server; // kept as it stands; the connection then fails with its message
    return set;
}

TServerSet ZangTaoFuWuQi(const DataPacket &list, int row)
{
    // A catalogue that has never held a server set has no fwq column. fieldIndex is then negative
    // and the set counts as local, as it does for a row outside the list.
    const int fwq = list.fieldIndex(u"fwq");
    if (fwq < 0 || row < 0 || row >= list.rowCount())
        return {};
    return ZangTaoFuWuQi(list.value(row, fwq).toString(), list.value(row, list.fieldIndex(u"sjk")).toString(),
                         list.value(row, list.fieldIndex(u"mbk")).toString());
}

bool JinRuZangTao(const TAppInfo_vo &app, const QString &name, const QString &dirName, TZtInfo &zt,
                  const TServerSet &server)
{
    // zt is filled before the folder is tested, so after a false it already holds the new name,
    // path and server; IniFile is set only once the folder is there.
    zt.Name = name;
    zt.DirName = dirName;
    zt.Path = ztDataPath(app, dirName);
    zt.Server = server;
    // Asked once, before either copy, because both conditions below have to see the state before a
    // folder is made. A missing folder comes from the template: without databases for a server
    // set, with them for a local one.
    const bool folderThere = QFileInfo(zt.Path).isDir();
    if (!folderThere && server.isServer() && !makeServerSetFolder(app, zt.Path)) {
        ShowTiShi(QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！"));
        return false;
    }
    if (!folderThere && !server.isServer() && !CopyFolder(app.AppPath + QStringLiteral("defzt"), zt.Path)) {
        ShowTiShi(QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！"));
        return false;
    }
    zt.IniFile = zt.Path + QStringLiteral("Set.Ini");
    // Stored last, so a set that could not be entered does not become the one LastZangTao returns.
    SetIni::LastZangTao.write(app.IniFile, name);
    return true;
}

bool dmSanCuZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                    const QString &ztm)
{
    if (!ZangTaoGuanLiMiMaYanZen(catalogue, app, settings))
        return false;
    if (!AskYesNo(QStringLiteral("此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！")))
        return false;
    // Stays a local set when the query finds no row or more than one; the server part is then
    // skipped.
    TServerSet server;
    QString dirName;
    try {
        const DataPacket row = catalogue.query(QStringLiteral("select * from ztlb where ztm = ?"), {ztm});
        if (row.rowCount() == 1) {
            server = ZangTaoFuWuQi(row, 0);
            dirName = row.value(0, row.fieldIndex(u"ztdir")).toString();
        }
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("删除账套失败！"), e.message(), app.LogFile, 201011111812);
        return false;
    }
    // With a no, only the catalogue row goes. The set's folder is not touched here in either case;
    // QingLiFeiQiWenJianJia removes folders that no row names.
    if (server.isServer() &&
        AskYesNo(QStringLiteral("是否同时删除服务器 %1 上的账套数据库 %2 和 %3？\r\n"
                                "选“否”只从本机的账套列表中去掉这个账套，服务器上的数据留给其他电脑继续使用。")
                     .arg(server.server(), server.DataDb, server.DymbDb))) {
        ServerLogin login;
        // The login is looked for with the set's own Set.Ini. Without a login nothing is deleted
        // and the entry stays in the list.
        if (!obtainServerLogin(server, settings, ztDataPath(app, dirName) + QStringLiteral("Set.Ini"), login))
            return false;
        // The account set's database first: while another program works in it the drop is refused, and the
        // set stays whole.
        for (const QString &db : {server.DataDb, server.DymbDb}) {
            try {
                dropServerDatabase(server, db, login, settings.dbCharset);
            } catch (const fb::Error &e) {
                // A template database that is already gone counts as dropped. A missing data
                // database is an error like any other and ends the deletion with the entry still
                // in the list.
                if (e.hasCode(335544344 /* isc_io_error: already gone */) && db == server.DymbDb)
                    continue;
                const QString words = serverFailureText(e, server, db);
                ShowErrorAndLog(QStringLiteral("删除服务器上的数据库失败！") +
                                    (words.isEmpty() ? QStringLiteral("\r\n可能有其他程序正在使用这个账套。")
                                                     : QStringLiteral("\r\n") + words),
                                e.message(), app.LogFile, ErrServerDrop);
                return false;
            }
        }
    }
    try {
        // Comes after the server databases: a refused drop has returned above, so the operator
        // still finds the set in the list and can try again.
        catalogue.execute(QStringLiteral("delete from ztlb where ztm = ") + QuotedStr(ztm));
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("删除账套失败！"), e.message(), app.LogFile, 201011111812);
        return false;
    }
    ShowTiShi(QStringLiteral("删除账套成功！"));
    return true;
}

bool dmXiuGaiGuanLiMiMa(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings)
{
    if (!ZangTaoGuanLiMiMaYanZen(catalogue, app, settings))
        return false;
    QString first;
    if (!InputText(QStringLiteral("请输入新的密码："), first, QLatin1Char('*')))
        return false;
    QString second;
    if (!InputText(QStringLiteral("请再次确认您的新密码："), second, QLatin1Char('*')))
        return false;
    // Both are trimmed before the comparison, so blanks at the ends neither count as a difference
    // nor get into the hash.
    first = first.trimmed();
    second = second.trimmed();
    if (first != second) {
        ShowTiShi(QStringLiteral("您两次输入的密码不一致!"));
        return false;
    }
    const QString hash = hashManagementPassword(first);
    try {
        // An empty hash means that hashing failed. Thrown as fb::Error it takes the same way out
        // as a failed update, and the empty value does not reach the table.
        if (hash.isEmpty())
            throw fb::Error(QStringLiteral("password hashing failed (out of memory)"));
        catalogue.execute(QStringLiteral("update ZTGLMM set mm = ?"), {hash});
    } catch (const fb::Error &e) {
        ShowErrorAndLog(QStringLiteral("密码修改失败！"), e.message(), app.LogFile, 201011120109);
        return false;
    }
    ShowTiShi(QStringLiteral("密码修改成功！"));
    return true;
}

// Owns its connection. m_con is taken from m_own and therefore has to be declared after it in the
// class. The connection lies on the heap, so m_con stays right when the object is moved.
TCatalogue::TCatalogue(const TAppInfo_vo &app, const InstallSettings &settings)
    : m_app(app), m_settings(settings), m_own(std::make_unique<fb::Attachment>()), m_con(m_own.get())
{}

// Borrows the caller's connection: m_own stays empty, and the connection must outlive this object.
// close() closes it for the caller too.
TCatalogue::TCatalogue(const TAppInfo_vo &app, const InstallSettings &settings, fb::Attachment &connection)
    : m_app(app), m_settings(settings), m_con(&connection)
{}

// Defaulted here, where fb::Attachment is a complete type, as destroying m_own requires. A
// moved-from object no longer owns the connection its m_con may still point to, so it must not be
// used again.
TCatalogue::TCatalogue(TCatalogue &&) noexcept = default;
TCatalogue &TCatalogue::operator=(TCatalogue &&) noexcept = default;
TCatalogue::~TCatalogue() = default;

void CancelServices()
{
    fb::cancelServices();
}

bool TCatalogue::open()
{
    // Does nothing on an open connection, so the methods below can begin with it. A failed open
    // has been shown by DaKaiZangTaoLieBiao and ends the calling method through its &&.
    return m_con->isOpen() || DaKaiZangTaoLieBiao(*m_con, m_app, m_settings);
}

void TCatalogue::close()
{
    // Not final: the next method that calls open() connects again.
    m_con->close();
}

bool TCatalogue::GetZtList(DataPacket &list)
{
    return open() && dmGetZtList(*m_con, m_app, list);
}

bool TCatalogue::GuanLiMiMaYanZen()
{
    return open() && ZangTaoGuanLiMiMaYanZen(*m_con, m_app, m_settings);
}

bool TCatalogue::XinJianZangTao(const std::function<bool(TZtXinXi &info)> &askDetails)
{
    return open() && dmXinJianZangTao(*m_con, m_app, m_settings, askDetails);
}

bool TCatalogue::SanCuZangTao(const QString &ztm)
{
    return open() && dmSanCuZangTao(*m_con, m_app, m_settings, ztm);
}

bool TCatalogue::XiuGaiGuanLiMiMa()
{
    return open() && dmXiuGaiGuanLiMiMa(*m_con, m_app, m_settings);
}

QString ZtbfMoRenWenJianMing(const QString &dirName, const QDate &date)
{
    // The blanks around the date come from the format: dirName abc gives abc, a blank,
    // year-month-day, a blank and then 备份.VoBak.
    return dirName + date.toString(QStringLiteral(" yyyy-MM-dd ")) + QStringLiteral("备份.VoBak");
}

QString ZtbfKuoZhanMing(const QString &file)
{
    const QFileInfo info(file);
    const QString name = info.fileName();
    // Only the last dot of the file name counts, not one in the folder: in /a/b.c/x.tar.gz it is
    // at 5 of the name, the stem is x.tar, and the result is /a/b.c/x.tar.VoBak. A dot at 0 starts
    // a hidden name, so .abc becomes .abc.VoBak.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    // Cutting the name off the end keeps the folder part as it was given, be it relative or empty.
    const QString folder = file.left(file.size() - name.size());
    return folder + stem + QStringLiteral(".VoBak");
}

bool ZtbfZhunBeiMuBiao(const QString &file)
{
    // A true result means that nothing stands at the target any more. exists() follows a link, so
    // a link to a missing file is found only by isSymLink().
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!AskYesNo(QStringLiteral("文件已存在，确认覆盖目标文件吗？")))
        return false;
    if (!QFile::remove(file)) {
        ShowTiShi(QStringLiteral("目标文件被其他程序访问，不能被覆盖！"));
        return false;
    }
    // These two files belong to the backup just removed; left behind, they would be taken for
    // companions of the next one.
    QFile::remove(ZtbfJiaoYanWenJian(file));
    QFile::remove(ZtbfMuBanWenJian(file));
    return true;
}

QString ZangTaoShuJuKu(const TAppInfo_vo &app, const QString &dirName)
{
    // Made absolute and cleaned, so a relative DataPath or a doubled slash does not show in the
    // result.
    return QDir::cleanPath(QDir(app.DataPath).absoluteFilePath(dirName + QStringLiteral("/data.mdb")));
}

namespace {

// Temporary names of this program's own, beside the file they become: a backup being written and a database
// being restored. Whatever a killed run left under them is removed by the next run (and at start-up).
const QString kBackupPart = QStringLiteral(".part-");
// QingLiLinShiWenJian deletes whatever matches, so the pattern is anchored at both ends:
// data.mdb.restore-0a1b2c3d.tmp matches, data.mdb itself does not.
const QRegularExpression kRestoreTemp(QStringLiteral("^(data|dymb)\\.mdb\\.restore-[0-9a-f]{8}\\.tmp$"));

QString randomSuffix()
{
    // A 32-bit number has at most eight hexadecimal digits and is padded with zeros to that width:
    // 255 gives 000000ff.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// SHA-256 of a whole file, in hexadecimal; empty when it cannot be read.
QByteArray fileSha256(const QString &path)
{
    // An empty file has a digest too, so an empty result means only a failure to open or read.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

// The templates' database of an account set.
QString templatesDatabase(const TAppInfo_vo &app, const QString &dirName)
{
    return QDir::cleanPath(QDir(app.DataPath).absoluteFilePath(dirName + QStringLiteral("/dymb.mdb")));
}

// A line "<hex>  <name>" for each file, as sha256sum writes and checks them ("sha256sum -c" verifies a
// backup by hand): the file names, each with its digest.
bool writeChecksum(const QString &backup, const QList<QPair<QString, QByteArray>> &digests)
{
    // The names in digests are the final ones, while the digests come from the parts that get
    // these names later. The check file is itself written beside its target and renamed, so no
    // half-written one appears under the final name.
    const QString target = ZtbfJiaoYanWenJian(backup);
    const QString temp = target + kBackupPart + randomSuffix();
    {
        QFile f(temp);
        // NewOnly fails when the name exists, so a file that is already there is not written over.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        QByteArray line;
        for (const auto &[file, hex] : digests)
            line += hex + "  " + QFileInfo(file).fileName().toUtf8() + "\n";
        // A full disk may show only when the buffer is flushed, so both results count.
        if (f.write(line) != line.size() || !f.flush()) {
            f.close();
            QFile::remove(temp);
            return false;
        }
        ::fsync(f.handle());
    }
    // std::rename replaces an existing target in one step, which QFile::rename refuses to do. The
    // fsync above asks for the content to be on disk before the final name points to it.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void removeBackupLeftovers(const QString &backup)
{
    // The three patterns cover the parts of the backup, of its check file and of its templates.
    // This has to run before a new backup picks its own part names; a second backup to the same
    // target at the same time would lose its parts here.
    const QFileInfo info(backup);
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList({info.fileName() + kBackupPart + QLatin1Char('*'),
                                                ZtbfJiaoYanWenJian(info.fileName()) + kBackupPart + QLatin1Char('*'),
                                                ZtbfMuBanWenJian(info.fileName()) + kBackupPart + QLatin1Char('*')},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        QFile::remove(folder.filePath(n));
}

// The tables and row counts the engine's restore reports ("restoring data for table X", then "N records
// restored" every 10,000 rows and once more with the table's count), checked against the restored file.
bool rowCountsAgree(const QStringList &log, const QString &restored, const InstallSettings &settings, QString *why)
{
    // First the log is turned into a list of tables with their final counts, then these tables are
    // counted in the restored file. A log without counts gives an empty list, and only the opening
    // is tested. why must not be null; it is written on failure.
    static const QRegularExpression table(QStringLiteral("restoring data for table (\\S+)"));
    static const QRegularExpression records(QStringLiteral("(\\d+) records? restored"));
    QList<QPair<QString, qint64>> expected;
    QString current;
    for (const QString &line : log) {
        // For example, table A is followed by 10000 records restored and 12345 records restored:
        // the first count appends A with 10000, the second finds A last in the list and raises it
        // to 12345.
        if (const auto m = table.match(line); m.hasMatch()) {
            current = m.captured(1);
        } else if (const auto r = records.match(line); r.hasMatch() && !current.isEmpty()) {
            // The counts of one table grow; its last is the table's.
            if (!expected.isEmpty() && expected.last().first == current)
                expected.last().second = r.captured(1).toLongLong();
            else
                expected.append({current, r.captured(1).toLongLong()});
        } else {
            // Any other line ends the current table, so a count that follows it is not credited to
            // the wrong one.
            current.clear();
        }
    }
    try {
        fb::Attachment db;
        db.open(restored, settings.dbUser, settings.dbPassword, settings.dbCharset);
        for (const auto &[name, count] : expected) {
            // The name is put into the statement text, so one that is not a plain identifier is
            // left out of the comparison.
            if (!isPlainIdentifier(name))
                continue;
            const qint64 rows =
                db.query(QStringLiteral("select count(*) from \"%1\"").arg(name)).value(0, 0).toLongLong();
            if (rows != count) {
                *why = QStringLiteral(
                           "恢复出的数据与备份文件不符（表 %1：备份中 %2 行，恢复后 %3 行），账套未作任何改动。")
                           .arg(name)
                           .arg(count)
                           .arg(rows);
                return false;
            }
        }
    } catch (const fb::Error &e) {
        *why = QStringLiteral("检查恢复出的数据库时出错，账套未作任何改动：") + e.message();
        return false;
    }
    return true;
}

// The engine's full validation of a restored file that is not in its place yet.
bool validated(const QString &restored, const fb::ServiceLogin &login, QString *why)
{
    QString error;
    if (fb::validateDatabase(restored, login, &error))
        return true;
    *why = QStringLiteral("恢复出的数据库未通过完整性检查（备份文件可能已损坏），账套未作任何改动：") + error;
    return false;
}

// Line `index` of the check file of `backup` against the digest of `file`. A check file that cannot be read,
// or a line that does not match, is Damaged; no check file, or no such line, Unchecked.
TBackupCheck checkLine(const QString &backup, int index, const QString &file)
{
    // Index 0 is the backup and 1 its templates, the order in which ZangTaoBeiFen hands them to
    // writeChecksum.
    QFile f(ZtbfJiaoYanWenJian(backup));
    if (!f.exists())
        return TBackupCheck::Unchecked;
    if (!f.open(QIODevice::ReadOnly))
        return TBackupCheck::Damaged;
    QByteArray line;
    // Reads up to and including the wanted line. An empty read means the end of the file, since an
    // empty line still brings its line break.
    for (int i = 0; i <= index; ++i) {
        line = f.readLine(1000);
        if (line.isEmpty())
            return TBackupCheck::Unchecked;
    }
    // Only the digest in front of the first blank is compared, not the name behind it, so a backup
    // renamed together with its companion files still verifies. It is lowered because toHex gives
    // small letters.
    const QByteArray expected = line.trimmed().split(' ').value(0).toLower();
    const QByteArray actual = fileSha256(file);
    // An unreadable file has an empty digest; without the first test it would match a line whose
    // digest is empty.
    return !actual.isEmpty() && actual == expected ? TBackupCheck::Verified : TBackupCheck::Damaged;
}

} // namespace

QString RestoredTemplatesText(bool templatesRestored)
{
    return templatesRestored ? QStringLiteral("打印模板也已从备份中一并恢复。")
                             : QStringLiteral("此备份中没有打印模板，账套的打印模板保持不变。");
}

QString ZtbfJiaoYanWenJian(const QString &backup)
{
    return backup + QStringLiteral(".sha256");
}

QString ZtbfMuBanWenJian(const QString &backup)
{
    return backup + QStringLiteral(".templates");
}

TBackupCheck ZtbfJiaoYan(const QString &backup)
{
    const TBackupCheck check = checkLine(backup, 0, backup);
    // A check file is there: a first line missing is no check of the backup.
    return check == TBackupCheck::Unchecked && QFileInfo::exists(ZtbfJiaoYanWenJian(backup)) ? TBackupCheck::Damaged
                                                                                             : check;
}

TBackupCheck ZtbfMuBanJiaoYan(const QString &backup)
{
    // Stays Unchecked when the check file has no second line; ZangTaoHuiFu then has the restored
    // templates validated instead.
    return checkLine(backup, 1, ZtbfMuBanWenJian(backup));
}

void QingLiLinShiWenJian(const TAppInfo_vo &app)
{
    // Looks one level down, in the folders of the sets. A restore running at the same time would
    // lose its temporary file, so none may be under way in any set.
    const QDir data(app.DataPath);
    for (const QString &folder : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir set(data.filePath(folder));
        for (const QString &n : set.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (kRestoreTemp.match(n).hasMatch())
                QFile::remove(set.filePath(n));
        }
    }
}

bool ZangTaoBeiFen(const TAppInfo_vo &app, const InstallSettings &settings, const QString &dirName, const QString &file,
                   const ServiceProgress &progress, QString *error)
{
    // Both databases are written under part names, then the digests are taken and the check file,
    // the templates and the backup are put in place in that order. A failure on the way removes
    // the parts; error may be null.
    const fb::ServiceLogin login{settings.dbUser, settings.dbPassword};
    const QString target = QFileInfo(file).absoluteFilePath();
    removeBackupLeftovers(target);
    // Written under a name of its own and renamed when complete, so that a backup under the final name is
    // always whole; the rename replaces a link at the target instead of writing where it points.
    const QString part = target + kBackupPart + randomSuffix();
    const QString templates = ZtbfMuBanWenJian(target);
    const QString templatesPart = templates + kBackupPart + randomSuffix();
    // `what` names the database in the engine's message of a failure.
    const auto backUp = [&](const QString &database, const QString &into, const QString &what) {
        // A failure is explained by the first that fits: another process holding the file, which
        // is then named; a cancel, whose text stays exactly as it is so that it can be recognised;
        // else the engine's message with what in front. This program's own hold does not count as
        // another's.
        if (fb::backupDatabase(database, into, login, progress, error))
            return true;
        // The engine of another process holds the account set alone: say which one.
        if (const fb::FileHolder holder = fb::databaseFileHolder(database);
            error && holder.pid > 0 && holder.pid != ::getpid())
            *error = QStringLiteral("此账套正被另一个程序使用：") + databaseHolderText(database) +
                     QStringLiteral("，现在不能备份，请等它结束后再试。");
        else if (error && *error != QStringLiteral("Cancelled."))
            *error = what + *error;
        return false;
    };
    // Removing a part that was not written yet does no harm, so one clean-up serves all the
    // failures below.
    const auto removeParts = [&] {
        QFile::remove(part);
        QFile::remove(templatesPart);
    };
    if (!backUp(ZangTaoShuJuKu(app, dirName), part, {})) {
        removeParts();
        return false;
    }
    // The templates the operator designed go with the data (an account set from before them has none).
    const QString templatesDb = templatesDatabase(app, dirName);
    // A set without dymb.mdb is backed up without templates, and its check file then has one line
    // instead of two.
    const bool withTemplates = QFileInfo::exists(templatesDb);
    if (withTemplates && !backUp(templatesDb, templatesPart, QStringLiteral("备份打印模板失败："))) {
        removeParts();
        return false;
    }
    // The digest is read from the part but filed under the final name. The backup has to come
    // first and the templates second, because checkLine finds them by position.
    QList<QPair<QString, QByteArray>> digests{{target, fileSha256(part)}};
    if (withTemplates)
        digests.append({templates, fileSha256(templatesPart)});
    // An empty digest means that a part could not be read back; such a backup is given up rather
    // than stored without a check.
    const bool digested =
        std::all_of(digests.cbegin(), digests.cend(), [](const auto &d) { return !d.second.isEmpty(); });
    if (!digested || !writeChecksum(target, digests)) {
        removeParts();
        if (error)
            *error =
                QStringLiteral("写入备份文件的校验信息失败：") + QDir::toNativeSeparators(ZtbfJiaoYanWenJian(target));
        return false;
    }
    // The templates first: a backup under its final name always has its templates beside it. A templates'
    // backup left from an earlier backup of the same name goes.
    const auto place = [](const QString &from, const QString &to) {
        // A part lies in its target's own folder, so the rename stays on one file system and
        // replaces an older file in one step.
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    // Without templates, a file left under that name has to go, or a restore would take it for
    // part of this backup. remove() also fails when there is none, which the second test accepts.
    const bool placed =
        withTemplates ? place(templatesPart, templates) : (QFile::remove(templates) || !QFileInfo::exists(templates));
    if (!placed || !place(part, target)) {
        // Read first, because the removals below may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        removeParts();
        // The check file describes a backup that did not arrive, so it goes, and so do templates
        // that were already put in place for it.
        QFile::remove(ZtbfJiaoYanWenJian(target));
        if (placed)
            QFile::remove(templates);
        if (error)
            *error = QStringLiteral("备份文件无法写入 %1：%2")
                         .arg(QDir::toNativeSeparators(placed ? target : templates), why);
        return false;
    }
    return true;
}

bool ZangTaoHuiFu(const TAppInfo_vo &app, const InstallSettings &settings, const QString &dirName, const QString &file,
                  const ServiceProgress &progress, QString *error, const std::function<bool()> &confirmUnchecked,
                  bool *templatesRestored)
{
    // Set at once, so that each early return reports no templates.
    if (templatesRestored)
        *templatesRestored = false;
    QingLiLinShiWenJian(app);
    const QString backup = QFileInfo(file).absoluteFilePath();
    // Reads the whole backup file. Damaged ends the restore here; Unchecked goes on, but needs the
    // operator's consent and stricter tests of the result.
    const TBackupCheck check = ZtbfJiaoYan(backup);
    if (check == TBackupCheck::Damaged) {
        if (error)
            *error = QStringLiteral("备份文件已损坏（与备份时记下的校验值不符），不能用于恢复，账套未作任何改动。");
        return false;
    }
    const QString templates = ZtbfMuBanWenJian(backup);
    const bool withTemplates = QFileInfo(templates).isFile();
    // Without a templates file there is nothing to doubt, so Verified lets the test below pass;
    // withTemplates then keeps the set's own templates as they are.
    const TBackupCheck templatesCheck = withTemplates ? ZtbfMuBanJiaoYan(backup) : TBackupCheck::Verified;
    if (templatesCheck == TBackupCheck::Damaged) {
        if (error)
            *error = QStringLiteral(
                "备份中的打印模板文件已损坏（与备份时记下的校验值不符），不能用于恢复，账套未作任何改动。");
        return false;
    }
    const QString database = ZangTaoShuJuKu(app, dirName);
    const QString templatesDb = templatesDatabase(app, dirName);
    const auto inUseText = [](const QString &held) -> QString {
        return QStringLiteral("账套正在被其他程序使用，请先关闭后再恢复！（") + databaseHolderText(held) +
               QStringLiteral("）");
    };
    // Asked before the data is restored, so that a templates database in use refuses at once
    // instead of after the whole run.
    if (withTemplates && fb::databaseFileInUse(templatesDb)) {
        if (error)
            *error = inUseText(templatesDb);
        return false;
    }

    // An empty confirmUnchecked counts as a no, so an unchecked backup is not restored without an
    // explicit yes.
    if (check == TBackupCheck::Unchecked && !(confirmUnchecked && confirmUnchecked())) {
        if (error)
            *error = QStringLiteral("备份文件没有校验信息，无法确认它是完整的，已取消恢复，账套未作任何改动。");
        return false;
    }
    // Without a check of the whole file, the restored database itself is checked before it takes the place
    // of the current one: every table must hold the rows the backup had.
    QStringList log;
    // The lines are kept for rowCountsAgree even when the caller gave no progress function; the
    // true returned in that case lets the restore go on.
    const ServiceProgress recording = [&](const QString &line) {
        log.append(line);
        return progress ? progress(line) : true;
    };
    const fb::ServiceLogin login{settings.dbUser, settings.dbPassword};
    // The templates take their place once the restored data has passed its checks, just before the data
    // takes its own; a failure of the templates leaves the data as it was too.
    const fb::RestoreCheck accept = [&](const QString &restored, QString *why) {
        // The row counts come first, and the validation runs only if they agree. Both are skipped
        // for a verified backup, whose content matches the digest taken when it was written.
        if (check != TBackupCheck::Verified &&
            !(rowCountsAgree(log, restored, settings, why) && validated(restored, login, why)))
            return false;
        if (!withTemplates)
            return true;
        const fb::RestoreCheck acceptTemplates = [&](const QString &restoredTemplates, QString *whyNot) {
            // Templates get no row count test; either their digest or the engine's validation has
            // to vouch for them.
            return templatesCheck == TBackupCheck::Verified || validated(restoredTemplates, login, whyNot);
        };
        fb::RestoreRefusal refusal = fb::RestoreRefusal::None;
        QString failed;
        // Gets progress rather than recording, so the lines about the templates stay out of the
        // log of the data's tables.
        if (fb::restoreDatabase(templates, templatesDb, true, login, progress, &failed, 0, &refusal, acceptTemplates))
            return true;
        // Puts the refusal into words for why. validated has already worded a NotAccepted, and a
        // cancel keeps its bare text so that it can still be recognised as one.
        switch (refusal) {
        case fb::RestoreRefusal::InUse:
            *why = inUseText(templatesDb);
            break;
        case fb::RestoreRefusal::Incomplete:
            *why = QStringLiteral("备份中的打印模板文件不完整，不能用于恢复，账套未作任何改动。");
            break;
        case fb::RestoreRefusal::NotAccepted:
            *why = failed;
            break;
        default:
            *why = failed == QStringLiteral("Cancelled.")
                       ? failed
                       : QStringLiteral("恢复打印模板失败，账套未作任何改动：") + failed;
        }
        return false;
    };
    fb::RestoreRefusal refusal = fb::RestoreRefusal::None;
    const bool ok = fb::restoreDatabase(backup, database, true, login, recording, error, 16384, &refusal, accept);
    // These two refusals replace the text already in error; otherwise the text from the engine or
    // from accept stays.
    if (error && refusal == fb::RestoreRefusal::InUse)
        *error = inUseText(database);
    else if (error && refusal == fb::RestoreRefusal::Incomplete)
        *error = QStringLiteral("备份文件不完整（可能在复制或传输时被截断），不能用于恢复，账套未作任何改动。");
    // Reported only for a restore that succeeded as a whole and had a templates file.
    if (templatesRestored)
        *templatesRestored = ok && withTemplates;
    return ok;
}
