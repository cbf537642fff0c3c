/*
 * Serves backup requests over a Unix-domain socket of the home, and holds the client that sends
 * them. The constructor binds the socket and starts one thread; run() accepts connections in turn
 * and serve() handles one to its end, so backups never overlap and later clients wait.
 * homeSocket() is shared by both sides and must give both the same address. A stop travels through
 * the stopping flag and the wake pipe, while a client that closes its connection is noticed by
 * peerGone() or by a failed sendLine().
 */
#include "gateway/backupserver.h"

#include "common/datapacket.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes after which serve() stops waiting for the end of the request line. The last recv may carry
// the buffer a little past it.
constexpr int RequestLimit = 64 * 1024;
// Applies to each recv in serve(), not to the request as a whole.
constexpr int RequestWaitSeconds = 5;

struct SocketAddress
{
    sockaddr_un addr{};
    socklen_t length = 0;
    QByteArray file; // the socket's path; empty for a name in the abstract namespace
};

// set/sendora.sock of the home, by the set folder's canonical path, so that the program and sendora-admin
// reach the same socket whichever way they name the home.
SocketAddress homeSocket(const TAppInfo_vo &app)
{
    SocketAddress a;
    a.addr.sun_family = AF_UNIX;
    // canonicalFilePath resolves symbolic links and gives an empty string when the folder does not
    // exist; the cleaned absolute path then takes its place.
    QString set = QFileInfo(app.SetPath).canonicalFilePath();
    if (set.isEmpty())
        set = QDir::cleanPath(QFileInfo(app.SetPath).absoluteFilePath());
    const QByteArray path = QFile::encodeName(set + QStringLiteral("/sendora.sock"));
    // The strict comparison leaves room for the terminating NUL: with the 108-byte sun_path of
    // Linux, a path of 107 bytes still fits and one of 108 goes to the abstract name.
    if (size_t(path.size()) < sizeof a.addr.sun_path) {
        std::memcpy(a.addr.sun_path, path.constData(), size_t(path.size()));
        // The length counts the bytes before sun_path, the path and its NUL: a path of 24 bytes
        // gives 2 + 24 + 1 = 27.
        a.length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()) + 1);
        a.file = path;
        return a;
    }
    // Hashing keeps the length bounded however long the folder's path is: for user id 1000 it is 8
    // + 4 + 1 + 64 = 77 bytes.
    const QByteArray name = "sendora-" + QByteArray::number(::geteuid()) + '-' +
                            QCryptographicHash::hash(QFile::encodeName(set), QCryptographicHash::Sha256).toHex();
    // The first byte of sun_path stays NUL, which is what marks an abstract name on Linux. Such a
    // name has no file, so a.file stays empty and the unlink, chmod and stat steps are skipped.
    std::memcpy(a.addr.sun_path + 1, name.constData(), size_t(name.size()));
    // No terminating NUL is counted here, because every byte within the length belongs to an
    // abstract name. Client and server would miss each other if they counted differently.
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return a;
}

// Compares the effective user id the kernel recorded for the other end with this process's own. A
// failed query counts as another user.
bool peerIsThisUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// One answer line; false when the peer is gone.
bool sendLine(int fd, const QJsonObject &object)
{
    // Compact JSON escapes line breaks inside strings, so the one raw newline is the end of the
    // message and the reader can split on it.
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    qsizetype sent = 0;
    while (sent < line.size()) {
        // send may take part of the line, hence the loop. MSG_NOSIGNAL turns a closed peer into an
        // error return; without it SIGPIPE would by default end the whole program.
        const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// The peer closed its end (or the connection broke).
bool peerGone(int fd)
{
    // The zero timeout makes this a glance that never blocks. POLLRDHUP also reports a peer that
    // has shut down just its sending side, so a client must keep its connection fully open until
    // it has its result.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLHUP | POLLRDHUP | POLLERR))
        return true;
    char c;
    // End of stream shows as readable with a recv of 0 bytes. MSG_PEEK leaves any real data in the
    // socket.
    return (p.revents & POLLIN) && ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Accepts ASCII letters and digits alone, so a request cannot name a path: "a/b" and ".." are both
// refused.
bool plainFolderName(const QString &dir)
{
    if (dir.isEmpty() || dir.size() > ZtDirMaxLength)
        return false;
    for (const QChar c : dir)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

} // namespace

// The constructor fills everything before it starts the thread; from then on stopping is the one
// field written while run() may be reading, which is why it is atomic.
struct TBackupServer::Impl
{
    TAppInfo_vo app;
    InstallSettings settings;
    SocketAddress address;
    // Device and inode of the socket file as bound, by which the destructor recognises it.
    struct stat socketFile
    {
    };
    int listenFd = -1;
    // A pipe: the destructor writes to [1] and run() polls [0], which ends a poll that has no
    // timeout.
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::thread thread;
    QString error;

    void run();
    void serve(int fd);
    // The catalogue's spelling of folder `dir` (letter case ignored); false with the reason otherwise.
    bool findFolder(const QString &dir, QString &stored, QString &why) const;
};

// Each failing step leaves its reason in error and returns before the thread exists, so
// isListening() stays false and the object can still be destroyed normally.
TBackupServer::TBackupServer(const TAppInfo_vo &app, const InstallSettings &settings) : d(std::make_unique<Impl>())
{
    d->app = app;
    d->settings = settings;
    d->address = homeSocket(app);
    const auto fail = [this](const QString &what) {
        // The message is composed before close, which could change errno.
        d->error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        if (d->listenFd >= 0)
            ::close(d->listenFd);
        d->listenFd = -1;
    };
    d->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d->listenFd < 0) {
        fail(QStringLiteral("socket"));
        return;
    }
    // Only the holder of the home's lock runs a server, so a socket file there is one a dead program left.
    if (!d->address.file.isEmpty())
        ::unlink(d->address.file.constData());
    // bind fails when the file already exists, so the unlink has to come first.
    if (::bind(d->listenFd, reinterpret_cast<const sockaddr *>(&d->address.addr), d->address.length) != 0) {
        fail(QStringLiteral("bind ") + QFile::decodeName(d->address.file));
        return;
    }
    if (!d->address.file.isEmpty()) {
        ::chmod(d->address.file.constData(), 0600);
        ::stat(d->address.file.constData(), &d->socketFile);
    }
    if (::listen(d->listenFd, 8) != 0) {
        fail(QStringLiteral("listen"));
        return;
    }
    if (::pipe2(d->wake, O_CLOEXEC) != 0) {
        fail(QStringLiteral("pipe"));
        return;
    }
    // Last step, since run() uses the listening socket and the pipe at once.
    d->thread = std::thread([impl = d.get()] { impl->run(); });
}

// The order matters: set the flag, wake the thread, join it, and close the descriptors last,
// because run() polls them until it returns. If a backup is running, the join waits until it has
// ended.
TBackupServer::~TBackupServer()
{
    d->stopping = true;
    if (d->wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(d->wake[1], &c, 1);
    }
    if (d->thread.joinable())
        d->thread.join();
    for (int fd : {d->wake[0], d->wake[1], d->listenFd})
        if (fd >= 0)
            ::close(fd);
    // Removed only while it is still the socket this server made.
    struct stat now
    {
    };
    // A file with another inode or device at this path belongs to someone else, for example a
    // server started later, and is left in place.
    if (!d->address.file.isEmpty() && ::stat(d->address.file.constData(), &now) == 0 &&
        now.st_ino == d->socketFile.st_ino && now.st_dev == d->socketFile.st_dev)
        ::unlink(d->address.file.constData());
}

bool TBackupServer::isListening() const
{
    // Starting the thread is the constructor's last step, so a joinable thread means that socket,
    // bind, listen and pipe all succeeded.
    return d->thread.joinable();
}

QString TBackupServer::error() const
{
    return d->error;
}

void TBackupServer::Impl::run()
{
    while (!stopping) {
        // Waits without limit for a client or for the wake byte. The byte is never read, so the
        // pipe stays readable.
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents || stopping)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // A connection from another user is closed without any answer.
        if (peerIsThisUser(fd))
            serve(fd);
        ::close(fd);
    }
}

// Compares in code over all rows of ztlb and hands back the stored spelling: "ABC1" finds "abc1",
// and the backup then uses "abc1", which matters where file names are case-sensitive.
bool TBackupServer::Impl::findFolder(const QString &dir, QString &stored, QString &why) const
{
    // An fb::Error leaving this function would escape the server thread and end the program, so it
    // becomes the text of the refusal.
    try {
        fb::Attachment catalogue;
        catalogue.open(app.DataPath + QStringLiteral("main.mdb"), settings.dbUser, settings.dbPassword,
                       settings.dbCharset);
        const DataPacket rows = catalogue.query(QStringLiteral("select ztdir from ztlb"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString folder = rows.value(r, 0).toString();
            if (folder.compare(dir, Qt::CaseInsensitive) == 0) {
                stored = folder;
                return true;
            }
        }
    } catch (const fb::Error &e) {
        why = QStringLiteral("取得账套列表失败!") + e.message();
        return false;
    }
    why = QStringLiteral("没有文件夹为 %1 的账套。").arg(dir);
    return false;
}

// Greets with the process id, reads one request, checks it, then runs the backup on this same
// thread. The caller closes fd.
void TBackupServer::Impl::serve(int fd)
{
    // Sent before anything is read: the client takes this line as proof that a program has
    // answered, and without it falls back to NoProgram.
    if (!sendLine(fd, {{QStringLiteral("program"), qint64(::getpid())}}))
        return;
    // One line, soon: a client that says nothing does not keep the next one waiting.
    timeval wait{RequestWaitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray request;
    char buffer[4096];
    while (!request.contains('\n') && request.size() < RequestLimit) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    // Without a newline indexOf gives -1 and left(-1) is empty, so an overlong request parses to
    // an empty object and is refused below as invalid.
    const QJsonObject r = QJsonDocument::fromJson(request.left(request.indexOf('\n'))).object();
    const auto refuse = [fd](const QString &why) { sendLine(fd, {{QStringLiteral("error"), why}}); };
    const QString dir = r.value(QStringLiteral("dir")).toString();
    const QString file = r.value(QStringLiteral("file")).toString();
    if (r.value(QStringLiteral("command")).toString() != QLatin1String("backup") || !plainFolderName(dir) ||
        !QDir::isAbsolutePath(file) || file.contains(QChar(0)))
        return refuse(QStringLiteral("无效的备份请求。"));
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    if (const QFileInfo target(file); target.exists() || target.isSymLink())
        return refuse(QStringLiteral("备份文件已存在，不会覆盖：") + QDir::toNativeSeparators(file));
    QString dirName, why;
    if (!findFolder(dir, dirName, why))
        return refuse(why);

    bool gone = false;
    // The condition turns false when the server stops, a line could not be sent, or the client has
    // closed its end. This covers stretches in which the backup reports no progress. gone is
    // declared first so that it outlives the watch that refers to it.
    const fb::ServiceWatch watch([&] { return !stopping && !gone && !peerGone(fd); });
    QString error;
    const bool done = ZangTaoBeiFen(
        app, settings, dirName, file,
        [&](const QString &line) {
            // Once a send has failed, the short circuit keeps later lines from being sent;
            // returning false asks the backup to stop.
            gone = gone || !sendLine(fd, {{QStringLiteral("line"), line}});
            return !gone && !stopping;
        },
        &error);
    if (done)
        sendLine(fd, {{QStringLiteral("done"), true}});
    else
        refuse(error);
}

// Returns NoProgram as long as no program has shown itself, so the caller may make the backup
// itself; after the greeting, a lost connection is reported as Failed.
TRemoteBackup AskRunningProgramToBackUp(const TAppInfo_vo &app, const QString &dirName, const QString &file,
                                        const ServiceProgress &progress, QString *error, qint64 *programPid)
{
    const SocketAddress address = homeSocket(app);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return TRemoteBackup::NoProgram;
    // Closes the socket on every return path. For a running backup that close is also the cancel
    // signal, as serve() watches for it.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Also the outcome when a dead program left its socket file behind: nobody listens on it, so
    // the connection is refused.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address.addr), address.length) != 0)
        return TRemoteBackup::NoProgram;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return TRemoteBackup::Failed;
    };
    if (!peerIsThisUser(fd))
        return fail(QStringLiteral("程序文件夹的备份端口属于另一个用户，已拒绝使用。"));
    if (!sendLine(fd, {{QStringLiteral("command"), QStringLiteral("backup")},
                       {QStringLiteral("dir"), dirName},
                       {QStringLiteral("file"), file}}))
        return TRemoteBackup::NoProgram;

    // Stays 0 until the greeting arrives, and so tells the two endings after the loop apart.
    qint64 pid = 0;
    QByteArray pending;
    char buffer[16384];
    for (;;) {
        if (fb::servicesCancelled())
            return fail(QStringLiteral("Cancelled."));
        pollfd p{fd, POLLIN, 0};
        // Waking every 200 ms lets a cancel be noticed while the program is silent.
        const int ready = ::poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, n);
        // One recv may bring several lines or part of one: after {"program":7}, a newline and
        // {"li, the first is handled and {"li stays in pending for the next read.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QJsonObject answer = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            if (answer.contains(QStringLiteral("program"))) {
                pid = answer.value(QStringLiteral("program")).toInteger();
                if (programPid)
                    *programPid = pid;
            } else if (answer.contains(QStringLiteral("line"))) {
                // A progress callback that returns false cancels; without a callback the lines are
                // dropped.
                if (progress && !progress(answer.value(QStringLiteral("line")).toString()))
                    return fail(QStringLiteral("Cancelled."));
            } else if (answer.value(QStringLiteral("done")).toBool()) {
                return TRemoteBackup::Done;
            } else if (answer.contains(QStringLiteral("error"))) {
                return fail(answer.value(QStringLiteral("error")).toString());
            }
        }
    }
    if (pid == 0)
        return TRemoteBackup::NoProgram; // went away before it answered
    return fail(QStringLiteral("备份未完成：程序（进程 %1）在备份结束前退出了。").arg(pid));
}
