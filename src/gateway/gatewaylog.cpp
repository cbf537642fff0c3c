/*
 * Turns failures of the database layer into log entries and texts for the user, and checks names
 * that go into SQL as text. Both log functions write to AppInfo.LogFile and drop a std::exception
 * raised on the way, so they can be called inside a catch block.
 */
#include "gatewaylog.h"

#include "common/utils.h"
#include "gateway/fb/error.h"
#include "gateway/fb/service.h"
#include "gateway/session.h"

#include <exception>

void gatewayLog(const QString &detail, qint64 errorNo)
{
    try {
        WriteLog(detail, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
    }
}

void gatewayShowError(const QString &message, const QString &detail, qint64 errorNo)
{
    try {
        ShowErrorAndLog(message, detail, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
    }
}

QString errorText(const std::exception &e)
{
    if (auto fbe = dynamic_cast<const fb::Error *>(&e)) {
        return fbe->message();
    }
    return QString::fromUtf8(e.what());
}

QString databaseHolderText(const QString &database)
{
    const fb::FileHolder holder = fb::databaseFileHolder(database);
    if (holder.pid <= 0)
        return QStringLiteral("另一个程序");
    // Without a program name the pid still shows, as in "程序（进程 1234）".
    return (holder.program.isEmpty() ? QStringLiteral("程序") : holder.program) +
           QStringLiteral("（进程 %1）").arg(holder.pid);
}

QString heldByAnotherProgram(const std::exception &e, const QString &database, const QString &what)
{
    const auto *fbe = dynamic_cast<const fb::Error *>(&e);
    // The empty result doubles as the answer "some other failure", so the caller can fall back to
    // errorText().
    if (!fbe || !fbe->isDatabaseInUse())
        return {};
    return what + QStringLiteral("正被另一个程序使用：") + databaseHolderText(database) +
           QStringLiteral("，请等它结束或将它关闭后再试。");
}

bool isPlainIdentifier(QStringView name)
{
    // 63 characters pass, 64 do not. With ASCII letters, digits and "_" only, names holding "$",
    // quotes or blanks are refused.
    if (name.isEmpty() || name.size() > 63) {
        return false;
    }
    auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!isLetter(name.front())) {
        return false;
    }
    for (QChar c : name) {
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_') {
            return false;
        }
    }
    return true;
}
