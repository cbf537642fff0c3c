#include "gateway/fb/client.h"

#include "gateway/fb/fbapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>
#include <atomic>
#include <cstdlib>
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
    if (lockSet && tmpSet)
        return;
    const QString lockDir = folder + QStringLiteral("/fblock");
    const QString tmpDir = folder + QStringLiteral("/fbtmp");
    QDir().mkpath(lockDir);
    QDir().mkpath(tmpDir);
    QFile::setPermissions(lockDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(tmpDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!lockSet)
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir));
    if (!tmpSet)
        qputenv("FIREBIRD_TMP", QFile::encodeName(tmpDir));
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
