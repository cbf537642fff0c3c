#include "gateway/fb/client.h"

#include "gateway/fb/fbapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSaveFile>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fb {

namespace {

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QString OwnerFile = QStringLiteral(".owner");
const QString EnginePrefix = QStringLiteral("engine-");
const QByteArray RootMark = "# Written by Sendora:";

QMutex runtimeMutex;
QString runtimeBase; // the user's run-time folder for Sendora
QString ownFolder;   // this process's lock folder
QString sourceRoot;  // the installed engine's root the links point to
int ownerFd = -1;    // open on ownFolder/.owner, locked for the life of the process
std::atomic<bool> started{false};
std::atomic<bool> stopped{false};

// A folder of the current user only: made when missing, refused when it is a link or another user's.
bool usableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && (!info.isDir() || info.ownerId() != ::getuid())))
        return false;
    if (!QDir().mkpath(folder) || QFileInfo(folder).ownerId() != ::getuid())
        return false;
    return QFile::setPermissions(folder, OwnerOnly);
}

// $XDG_RUNTIME_DIR/sendora when the session has a run-time folder of the user's (memory, cleared at the end
// of the last session), else <temporary folder>/sendora-<uid>; a fresh folder of its own in the temporary
// folder when another user took that name.
QString chooseRuntimeBase()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        const QFileInfo info(xdg);
        if (info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() &&
            usableFolder(xdg + QStringLiteral("/sendora")))
            return QDir::cleanPath(xdg + QStringLiteral("/sendora"));
    }
    const QString tmp = QDir::tempPath();
    const QString mine = tmp + QStringLiteral("/sendora-%1").arg(::getuid());
    if (usableFolder(mine))
        return QDir::cleanPath(mine);
    QByteArray pattern = QFile::encodeName(mine + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return QDir::cleanPath(tmp);
}

// The installed engine's root: the folder with plugins/libEngine12.so. A root FIREBIRD names comes first, then
// the one beside the client library this process loaded (Debian's <libdir>/firebird/3.0, or /opt/firebird with
// lib/ under it), then the usual places.
QString findSourceRoot()
{
    QStringList candidates;
    const QString given = qEnvironmentVariable("FIREBIRD");
    if (!given.isEmpty())
        candidates << given;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&Firebird::fb_get_master_interface), &info) && info.dli_fname) {
        const QString lib = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
        candidates << lib + QStringLiteral("/firebird/3.0") << lib + QStringLiteral("/..");
    }
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") << QStringLiteral("/usr/lib/firebird/3.0")
               << QStringLiteral("/opt/firebird");
    for (const QString &c : candidates) {
        if (!QFileInfo(c + QStringLiteral("/plugins/libEngine12.so")).isReadable())
            continue;
        const QString canonical = QDir(c).canonicalPath();
        // A root of ours (inherited from a parent process) links to the installed one.
        QFile conf(canonical + QStringLiteral("/firebird.conf"));
        if (conf.open(QIODevice::ReadOnly) && conf.readLine().startsWith(RootMark)) {
            const QString plugins = QFileInfo(canonical + QStringLiteral("/plugins")).symLinkTarget();
            if (!plugins.isEmpty())
                return QFileInfo(plugins).absolutePath();
            continue;
        }
        return canonical;
    }
    return {};
}

// The root the engine starts from: the firebird.conf that makes its mode, and links to the installed engine's
// files. Shared by the user's processes; each writes only what differs, the file in one step.
bool prepareRoot(const QString &root, const QString &source)
{
    if (source.isEmpty() || !usableFolder(root))
        return false;
    // The remote provider for host:path databases and the embedded engine for local files; no loopback
    // provider, which would hand a local file that the engine could not open to a server on this machine.
    const QByteArray conf = RootMark + " the embedded engine holds each database it opens alone.\n"
                                       "ServerMode = Super\n"
                                       "Providers = Remote, Engine12\n";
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
        const QString target = source + u'/' + name;
        if (QFileInfo(link).symLinkTarget() == QFileInfo(target).absoluteFilePath())
            continue;
        QFile::remove(link);
        // Another process may have made the same link meanwhile.
        if (!QFile::link(target, link) && QFileInfo(link).symLinkTarget() != QFileInfo(target).absoluteFilePath())
            return false;
    }
    return true;
}

void removeTree(const QString &folder)
{
    QDir(folder).removeRecursively();
}

// Lock folders of processes that ended without removing theirs: nobody holds their owner file's lock.
void removeStaleLockFolders(const QString &base)
{
    const QDir dir(base);
    for (const QString &name : dir.entryList({EnginePrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString folder = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(folder + u'/' + OwnerFile).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue; // still being made, or not ours to judge
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeTree(folder);
        ::close(fd);
    }
}

// A new lock folder of this process: made, its owner file created and locked, and still the same file once
// locked (a clean-up by another process may have removed it in between; then another name is taken).
QString makeOwnFolder(const QString &base)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString folder = base + u'/' + EnginePrefix +
                               QStringLiteral("%1-%2")
                                   .arg(::getpid())
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QDir().mkdir(folder))
            continue;
        QFile::setPermissions(folder, OwnerOnly);
        const QByteArray owner = QFile::encodeName(folder + u'/' + OwnerFile);
        const int fd = ::open(owner.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        struct stat held
        {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(owner.constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            if (ownerFd >= 0)
                ::close(ownerFd);
            ownerFd = fd;
            return folder;
        }
        ::close(fd);
    }
    return {};
}

// True while the owner file the process holds is still the one in its lock folder.
bool ownFolderIntact()
{
    if (ownFolder.isEmpty() || ownerFd < 0)
        return false;
    struct stat held
    {
    }, named{};
    return ::fstat(ownerFd, &held) == 0 &&
           ::stat(QFile::encodeName(ownFolder + u'/' + OwnerFile).constData(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// Under runtimeMutex. The engine takes the lock folder's name from FIREBIRD_LOCK whenever it opens a database
// for the first time, so a lost folder is made again under the same name.
void prepareRuntime(bool first)
{
    if (first) {
        runtimeBase = chooseRuntimeBase();
        sourceRoot = findSourceRoot();
        removeStaleLockFolders(runtimeBase);
        ownFolder = makeOwnFolder(runtimeBase);
        if (ownFolder.isEmpty())
            ownFolder = runtimeBase; // the engine still runs; its files are then the folder's only
        qputenv("FIREBIRD_LOCK", QFile::encodeName(ownFolder));
        if (qEnvironmentVariableIsEmpty("FIREBIRD_TMP"))
            qputenv("FIREBIRD_TMP", QFile::encodeName(QDir::tempPath()));
    } else if (!ownFolderIntact()) {
        usableFolder(runtimeBase);
        if (QDir().mkpath(ownFolder)) {
            QFile::setPermissions(ownFolder, OwnerOnly);
            // The same name again: a fresh owner file, locked, so that no clean-up takes the folder.
            const int fd =
                ::open(QFile::encodeName(ownFolder + u'/' + OwnerFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (ownerFd >= 0)
                    ::close(ownerFd);
                ownerFd = fd;
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    const QString root = runtimeBase + QStringLiteral("/fbroot");
    if (prepareRoot(root, sourceRoot))
        qputenv("FIREBIRD", QFile::encodeName(root));
    else if (first && !sourceRoot.isEmpty())
        qputenv("FIREBIRD", QFile::encodeName(sourceRoot));
}

// Under runtimeMutex: prepareRuntime again when the lock folder or the root is gone.
void ensureRuntimeLocked()
{
    const QString root = runtimeBase + QStringLiteral("/fbroot");
    const bool rootThere = QFileInfo(root + QStringLiteral("/firebird.conf")).isFile() &&
                           QFileInfo(root + QStringLiteral("/plugins/libEngine12.so")).isReadable();
    if (rootThere && ownFolderIntact())
        return;
    prepareRuntime(false);
}

} // namespace

QString lockFolder()
{
    QMutexLocker lock(&runtimeMutex);
    return ownFolder;
}

void ensureRuntime()
{
    Client::instance();
    QMutexLocker lock(&runtimeMutex);
    if (stopped)
        return;
    ensureRuntimeLocked();
}

Client::Client()
{
    {
        QMutexLocker lock(&runtimeMutex);
        prepareRuntime(true);
    }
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
    if (!started)
        return;
    QMutexLocker lock(&runtimeMutex);
    if (stopped.exchange(true))
        return;
    // Closing the last attachment of a database makes the engine create a file in the lock folder.
    ensureRuntimeLocked();
    lock.unlock();
    fb_shutdown(0, fb_shutrsn_app_stopped);
    lock.relock();
    if (!ownFolder.isEmpty() && ownFolder != runtimeBase && ownFolderIntact())
        removeTree(ownFolder);
    if (ownerFd >= 0) {
        ::close(ownerFd);
        ownerFd = -1;
    }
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
