#include "gateway/fb/client.h"

#include "gateway/fb/fbapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace fb {

namespace {
QMutex folderMutex;
QString chosenFolder;
std::atomic<bool> started{false};
std::atomic<bool> stopped{false};

QString defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/sendora-fb");
    return QStringLiteral("/tmp/sendora-fb-%1").arg(::getuid());
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The installed engine's root: the folder with plugins/libEngine12.so, looked for beside the client library
// this process loaded (Debian's <libdir>/firebird/3.0, or /opt/firebird with lib/ under it).
QString systemRoot()
{
    QStringList candidates;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&Firebird::fb_get_master_interface), &info) && info.dli_fname) {
        const QString lib = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
        candidates << lib + QStringLiteral("/firebird/3.0") << lib + QStringLiteral("/..");
    }
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") << QStringLiteral("/usr/lib/firebird/3.0")
               << QStringLiteral("/opt/firebird");
    for (const QString &c : candidates)
        if (QFileInfo(c + QStringLiteral("/plugins/libEngine12.so")).isFile())
            return QDir(c).canonicalPath();
    return {};
}

// Every process of a home must run the engine in the same shared mode, with the same lock folder, to open a
// database together: the program, a nightly sendora-admin backup and the restore's in-use test. The mode is
// read from firebird.conf in the engine's root, so the process gets a root of its own in the lock folder: that
// firebird.conf, and links to the installed root's plugins, character sets and messages.
bool prepareRoot(const QString &root)
{
    const QString system = systemRoot();
    if (system.isEmpty() || !QDir().mkpath(root))
        return false;
    QFile::setPermissions(root, OwnerOnly);
    const QByteArray conf =
        "# Written by Sendora: every process of a home shares its databases through one lock folder.\n"
        "ServerMode = SuperClassic\n"
        "DefaultDbCachePages = 1024\n";
    const QString confFile = root + QStringLiteral("/firebird.conf");
    QFile current(confFile);
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != conf) {
        current.close();
        QSaveFile out(confFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(conf) != conf.size() || !out.commit())
            return false;
    }
    for (const QString &name : {QStringLiteral("plugins"), QStringLiteral("intl"), QStringLiteral("firebird.msg"),
                                QStringLiteral("plugins.conf")}) {
        const QString link = root + u'/' + name;
        const QString target = system + u'/' + name;
        if (QFileInfo(link).symLinkTarget() == QFileInfo(target).absoluteFilePath())
            continue;
        QFile::remove(link);
        // Another process may have made the same link meanwhile.
        if (!QFile::link(target, link) && QFileInfo(link).symLinkTarget() != QFileInfo(target).absoluteFilePath())
            return false;
    }
    return true;
}

// The engine reads these once, when it starts with the first attachment, and keeps lock tables there.
// A folder of the current user avoids /tmp/firebird, which another user (or root) may already own.
void prepareEnvironment()
{
    QString folder;
    {
        QMutexLocker lock(&folderMutex);
        folder = chosenFolder.isEmpty() ? defaultFolder() : chosenFolder;
    }
    const bool lockSet = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    const bool tmpSet = qEnvironmentVariableIsSet("FIREBIRD_TMP");
    const QString lockDir = lockSet ? qEnvironmentVariable("FIREBIRD_LOCK") : folder + QStringLiteral("/fblock");
    if (!lockSet) {
        QDir().mkpath(lockDir);
        QFile::setPermissions(lockDir, OwnerOnly);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir));
    }
    if (!tmpSet) {
        const QString tmpDir = folder + QStringLiteral("/fbtmp");
        QDir().mkpath(tmpDir);
        QFile::setPermissions(tmpDir, OwnerOnly);
        qputenv("FIREBIRD_TMP", QFile::encodeName(tmpDir));
    }
    // A root given by the administrator (FIREBIRD) is used as it is, when this process can use it (one
    // inherited from a process of another user may be closed to it).
    const QString given = qEnvironmentVariable("FIREBIRD");
    if (given.isEmpty() || !QFileInfo(given + QStringLiteral("/plugins/libEngine12.so")).isReadable()) {
        const QString root = lockDir + QStringLiteral("/fbroot");
        if (prepareRoot(root))
            qputenv("FIREBIRD", QFile::encodeName(root));
    }
}
} // namespace

void setLockFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    chosenFolder = folder;
}

QString lockFolder()
{
    QMutexLocker lock(&folderMutex);
    return chosenFolder.isEmpty() ? defaultFolder() : chosenFolder;
}

Client::Client()
{
    prepareEnvironment();
    m_master = Firebird::fb_get_master_interface();
    m_util = m_master->getUtilInterface();
    m_provider = m_master->getDispatcher();
    started = true;
    if (QCoreApplication::instance())
        qAddPostRoutine(&shutdown);
    std::atexit(&shutdown);
}

void shutdown()
{
    if (!started || stopped.exchange(true))
        return;
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

Client &Client::instance()
{
    static Client client; // thread-safe initialisation
    return client;
}

Firebird::IStatus *Client::newStatus() const
{
    return m_master->getStatus();
}

} // namespace fb
