/*
 * Checks and formats server addresses, finds the login for a server and words Firebird errors for
 * the operator. A login comes from the settings first, then from the logins typed earlier, then
 * from prompts. Typed logins are shared by the whole process under a mutex and keyed by the
 * lower-cased server() text, which obtainServerLogin and forgetServerLogin must build alike. The
 * error functions go by status codes; as one error can carry several, the order of the tests
 * decides the message.
 */
#include "gateway/serverset.h"

#include "common/utils.h"
#include "gateway/fb/error.h"
#include "gateway/installsettings.h"
#include "gateway/settingkeys.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// isc_* numbers of the client library's status vector.
constexpr qint64 IscIoError = 335544344;
constexpr qint64 IscLogin = 335544472;
constexpr qint64 IscShutdown = 335544528;
constexpr qint64 IscConnLost = 335544648;
constexpr qint64 IscNetworkError = 335544721;
constexpr qint64 IscNetConnectErr = 335544722;
constexpr qint64 IscNetReadErr = 335544726;
constexpr qint64 IscNetWriteErr = 335544727;
constexpr qint64 IscLostDbConnection = 335544741;
constexpr qint64 IscAttShutdown = 335544856;
constexpr qint64 IscWirecryptIncompatible = 335545064;
constexpr qint64 IscMissWirecrypt = 335545065;

QMutex typedMutex;
QHash<QString, ServerLogin> &typedLogins()
{
    static QHash<QString, ServerLogin> logins; // by server, lower case
    return logins;
}

bool hasControlCharacter(const QString &text)
{
    // The category covers tabs, line breaks and NUL.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// Gives the message for the first failed check, or an empty text. Port 0 passes because it stands
// for the default. The pattern accepts db-1.local but not -db, db_1 or an IPv6 address.
QString checkServer(const QString &host, int port)
{
    // The host goes in front of the database's name in the text the client library reads: a ':' or a '/'
    // in it would change which server and which file that text names.
    static const QRegularExpression hostName(u"^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"_s);
    if (host.isEmpty())
        return u"服务器地址不能为空！"_s;
    if (!hostName.match(host).hasMatch() || host.size() > 200)
        return u"服务器地址只能由字母、数字、“.”和“-”组成（主机名或 IPv4 地址）！"_s;
    if (port < 0 || port > 65535)
        return u"服务器端口必须在 1 到 65535 之间（不填为默认端口 3050）！"_s;
    return {};
}

} // namespace

QString TServerSet::server() const
{
    // Host db1 with port 3051 gives db1/3051; with port 0 just db1.
    return Port > 0 ? u"%1/%2"_s.arg(Host).arg(Port) : Host;
}

QString TServerSet::database(const QString &onServer) const
{
    return server() + u':' + onServer;
}

// The reverse of server(): db1 gives port 0 and db1/3051 gives 3051. A slash must be followed by a
// nonzero number, as server() never writes port 0, so db1/ and db1/0 are refused. `set` changes
// only on success, and its database names are never touched.
bool TServerSet::parseServer(const QString &text, TServerSet &set)
{
    const QString t = text.trimmed();
    const qsizetype slash = t.indexOf(u'/');
    const QString host = slash < 0 ? t : t.left(slash);
    int port = 0;
    if (slash >= 0) {
        bool ok = false;
        port = t.mid(slash + 1).toInt(&ok);
        if (!ok || port == 0)
            return false;
    }
    if (!checkServer(host, port).isEmpty())
        return false;
    set.Host = host;
    set.Port = port;
    return true;
}

// Trims the caller's object in place, so the trimmed texts remain even when a check fails.
QString checkServerSet(TServerSet &set)
{
    set.Host = set.Host.trimmed();
    set.DataDb = set.DataDb.trimmed();
    set.DymbDb = set.DymbDb.trimmed();
    if (const QString bad = checkServer(set.Host, set.Port); !bad.isEmpty())
        return bad;
    if (set.DataDb.isEmpty())
        return u"服务器上的账套数据库不能为空！"_s;
    if (set.DymbDb.isEmpty())
        return u"服务器上的模板数据库不能为空！"_s;
    if (set.DataDb == set.DymbDb)
        return u"账套数据库和模板数据库不能是同一个！"_s;
    if (hasControlCharacter(set.DataDb) || hasControlCharacter(set.DymbDb))
        return u"数据库路径中不能有控制字符！"_s;
    // Measures server(), not Host, because the port shares the catalogue column with the host.
    if (set.server().size() > FwqMaxLength || set.DataDb.size() > SjkMaxLength || set.DymbDb.size() > SjkMaxLength)
        return u"服务器地址或数据库路径太长！"_s;
    return {};
}

// User and password fall back separately: a Set.Ini that gives only the user is completed with the
// installation settings' password. The password is not trimmed, so spaces in it count.
ServerLogin serverLogin(const InstallSettings &settings, const QString &setIniFile)
{
    ServerLogin login;
    if (!setIniFile.isEmpty() && QFileInfo(setIniFile).isFile()) {
        login.user = SetIni::ServerUser.read(setIniFile).trimmed();
        login.password = SetIni::ServerPassword.read(setIniFile);
    }
    if (login.user.isEmpty())
        login.user = settings.serverUser.trimmed();
    if (login.password.isEmpty())
        login.password = settings.serverPassword;
    return login;
}

bool obtainServerLogin(const TServerSet &set, const InstallSettings &settings, const QString &setIniFile,
                       ServerLogin &login)
{
    login = serverLogin(settings, setIniFile);
    if (login.isComplete())
        return true;
    // DB1/3051 and db1/3051 share one entry, whereas db1 and db1/3050 are two, though both mean
    // the default port.
    const QString key = set.server().toLower();
    {
        // The lock ends with this block, so it is not held while the operator types.
        QMutexLocker lock(&typedMutex);
        if (const auto it = typedLogins().constFind(key); it != typedLogins().constEnd()) {
            // Replaces the login as a whole, including a user or password that the settings
            // supplied.
            login = it.value();
            return true;
        }
    }
    // Asks only for the half the settings left open.
    if (login.user.isEmpty()) {
        QString user;
        if (!InputText(u"请输入登录服务器 %1 的用户名："_s.arg(set.server()), user) || user.trimmed().isEmpty())
            return false;
        login.user = user.trimmed();
    }
    if (login.password.isEmpty()) {
        QString password;
        if (!InputText(u"请输入服务器用户 %1 的密码："_s.arg(login.user), password, u'*') || password.isEmpty())
            return false;
        login.password = password;
    }
    QMutexLocker lock(&typedMutex);
    // Remembered before any server has accepted it, which is why a refused login has to be dropped
    // with forgetServerLogin before the operator is asked again. An entry already under this key
    // is replaced.
    typedLogins().insert(key, login);
    return true;
}

void forgetServerLogin(const TServerSet &set)
{
    QMutexLocker lock(&typedMutex);
    // Affects typed logins only; one that comes complete from the settings is found again on the
    // next call.
    typedLogins().remove(set.server().toLower());
}

bool isConnectionLost(const std::exception &e)
{
    const auto *error = dynamic_cast<const fb::Error *>(&e);
    if (!error)
        return false;
    // Any one of these codes is enough, wherever it stands among the error's codes.
    for (const qint64 code :
         {IscNetReadErr, IscNetWriteErr, IscConnLost, IscLostDbConnection, IscAttShutdown, IscShutdown}) {
        if (error->hasCode(code))
            return true;
    }
    // A network error on a connection that was open (not at connect time): the server went away.
    return error->hasCode(IscNetworkError) && !error->hasCode(IscNetConnectErr);
}

QString serverFailureText(const std::exception &e, const TServerSet &set, const QString &onServer)
{
    const auto *error = dynamic_cast<const fb::Error *>(&e);
    if (!error || !set.isServer())
        return {};
    const QString server = set.server();
    if (error->hasCode(IscWirecryptIncompatible) || error->hasCode(IscMissWirecrypt))
        return u"服务器 %1 不提供加密连接，为保护数据已拒绝连接。请在服务器上设置 WireCrypt。"_s.arg(server);
    if (error->hasCode(IscLogin))
        return u"服务器 %1 拒绝登录：用户名或密码不对。请检查 Set.Ini 中 [Server] 的 User 和 Password。"_s.arg(server);
    // Tested before the lost connection: an error with both IscNetConnectErr and IscNetReadErr is
    // reported as an unreachable server, although isConnectionLost is true for it.
    if (error->hasCode(IscNetConnectErr) ||
        (error->hasCode(IscNetworkError) && !isConnectionLost(e) && error->codes().size() <= 3))
        return u"无法连接到服务器 %1：请检查服务器是否已开启、地址和端口是否正确、网络是否通畅。"_s.arg(server);
    if (isConnectionLost(e))
        return u"与服务器 %1 的连接已断开：请检查服务器和网络，恢复后重新操作。"_s.arg(server);
    // Comes last, so an I/O error that also carries a login or network code gets that more
    // specific message. Without `onServer` the text names the account set's database.
    if (error->hasCode(IscIoError))
        return u"服务器 %1 上没有数据库 %2。"_s.arg(server, onServer.isEmpty() ? set.DataDb : onServer);
    return {};
}
