#include "testfbserver.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QMutex>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The installed engine's root: plugins, character sets and messages are linked from there.
QString installedRoot()
{
    for (const QString &c :
         {u"/usr/lib/x86_64-linux-gnu/firebird/3.0"_s, u"/usr/lib/firebird/3.0"_s, u"/opt/firebird"_s}) {
        if (QFileInfo(c + u"/plugins/libEngine12.so"_s).isReadable())
            return c;
    }
    return {};
}

QString randomSecret()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < 20; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return s;
}

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(500);
}

QString quoted(const QString &text)
{
    QString q = text;
    return u'\'' + q.replace(u'\'', u"''"_s) + u'\'';
}

// The servers of this test program that have folders, for the stop at std::exit; the mutex and the set are
// never destroyed, so both are still there when that stop runs.
QBasicMutex liveMutex;
std::set<TestFbServer *> &liveServers()
{
    static auto *servers = new std::set<TestFbServer *>;
    return *servers;
}

// Folders under `base` that a test program which ended without stopping its server left behind: their owner
// file is no longer locked. A folder whose owner file is not there yet is being made and stays.
void removeAbandonedFolders(const QString &base)
{
    const QStringList names = QDir(base).entryList({u"server-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString folder = base + u'/' + name;
        const int fd = ::open(QFile::encodeName(folder + u"/.owner"_s).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(folder).removeRecursively();
        ::close(fd);
    }
}

} // namespace

TestFbServer::TestFbServer(const QString &wireCrypt) : m_wireCrypt(wireCrypt) {}

TestFbServer::~TestFbServer()
{
    stop();
    forget();
}

void TestFbServer::forget()
{
    {
        QMutexLocker lock(&liveMutex);
        liveServers().erase(this);
    }
    m_dir.reset();
    if (m_ownerFd >= 0) {
        ::close(m_ownerFd);
        m_ownerFd = -1;
    }
}

// At std::exit no test object is destroyed: the servers still there are stopped and their folders removed.
void TestFbServer::stopAll()
{
    std::set<TestFbServer *> servers;
    {
        QMutexLocker lock(&liveMutex);
        servers = liveServers();
    }
    for (TestFbServer *server : servers) {
        server->kill();
        server->forget();
    }
}

QString TestFbServer::serverProgram()
{
    const QString given = qEnvironmentVariable("SENDORA_FB_SERVER");
    return given.isEmpty() ? u"/usr/sbin/firebird"_s : given;
}

bool TestFbServer::available()
{
    const QFileInfo program(serverProgram());
    return program.isFile() && program.isExecutable() && !installedRoot().isEmpty();
}

QString TestFbServer::missingReason()
{
    return u"no Firebird 3 server program at %1 (package firebird3.0-server; scripts/setup.sh installs it)"_s.arg(
        serverProgram());
}

QString TestFbServer::dataFolder() const
{
    return m_dir ? m_dir->path() + u"/data"_s : QString();
}

QString TestFbServer::database(const QString &file) const
{
    return u"%1/%2:%3/%4"_s.arg(host()).arg(m_port).arg(dataFolder(), file);
}

bool TestFbServer::start()
{
    error.clear();
    if (!available()) {
        error = missingReason();
        return false;
    }
    const QString base = QStringLiteral(SENDORA_BUILD_DIR) + u"/fbserver"_s;
    if (!QDir().mkpath(base)) {
        error = u"cannot make %1"_s.arg(base);
        return false;
    }
    removeAbandonedFolders(base);
    forget();
    m_dir = std::make_unique<QTemporaryDir>(base + u"/server-XXXXXX"_s);
    if (m_dir->isValid()) {
        // Locked before it takes its name, so another program's start never finds it unlocked.
        const QByteArray made = QFile::encodeName(m_dir->path() + u"/.owner-new"_s);
        m_ownerFd = ::open(made.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_ownerFd >= 0 && (::flock(m_ownerFd, LOCK_EX) != 0 ||
                               ::rename(made.constData(), QFile::encodeName(m_dir->path() + u"/.owner"_s)) != 0)) {
            ::close(m_ownerFd);
            m_ownerFd = -1;
        }
        static const bool registered = [] { return std::atexit(&TestFbServer::stopAll) == 0; }();
        Q_UNUSED(registered);
        QMutexLocker lock(&liveMutex);
        liveServers().insert(this);
    }
    if (!m_dir->isValid() || m_ownerFd < 0 || !QDir().mkpath(m_dir->path() + u"/root"_s) ||
        !QDir().mkpath(m_dir->path() + u"/lock"_s) || !QDir().mkpath(dataFolder()) ||
        !QDir().mkpath(m_dir->path() + u"/tmp"_s)) {
        error = u"cannot make the server's folders under %1"_s.arg(base);
        return false;
    }
    m_password = randomSecret();
    // A port another program takes between the probe and the server's start is tried again with another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        if (m_port == 0) {
            error = u"no free port on 127.0.0.1"_s;
            return false;
        }
        if (!writeRoot())
            return false;
        if (attempt == 0 && !makeSecurityDatabase())
            return false;
        if (launch())
            return true;
    }
    return false;
}

bool TestFbServer::writeRoot()
{
    const QString root = m_dir->path() + u"/root"_s;
    const QString source = installedRoot();
    for (const QString &name : {u"plugins"_s, u"intl"_s, u"firebird.msg"_s, u"plugins.conf"_s}) {
        const QString link = root + u'/' + name;
        if (!QFileInfo(link).isSymLink() && !QFile::link(source + u'/' + name, link)) {
            error = u"cannot link %1 into the server's root"_s.arg(name);
            return false;
        }
    }
    const QByteArray conf = u"# The test server: its own port, security database and folders.\n"
                            "ServerMode = Super\n"
                            "RemoteServicePort = %1\n"
                            "RemoteBindAddress = 127.0.0.1\n"
                            "IpcName = sendora_test_%1\n"
                            "AuthServer = Srp\n"
                            "AuthClient = Srp\n"
                            "UserManager = Srp\n"
                            "WireCrypt = %3\n"
                            "SecurityDatabase = %2/security3.fdb\n"
                            "TempDirectories = %2/tmp\n"_s.arg(m_port)
                                .arg(m_dir->path(), m_wireCrypt)
                                .toUtf8();
    QFile file(root + u"/firebird.conf"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(conf) != conf.size()) {
        error = u"cannot write the server's firebird.conf"_s;
        return false;
    }
    file.close();
    QFile aliases(root + u"/databases.conf"_s);
    if (!aliases.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = u"cannot write the server's databases.conf"_s;
        return false;
    }
    return true;
}

// The engine's root, lock and temporary folders of this server, for the server and for isql working on its files.
QProcessEnvironment TestFbServer::serverEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FIREBIRD"_s, m_dir->path() + u"/root"_s);
    env.insert(u"FIREBIRD_LOCK"_s, m_dir->path() + u"/lock"_s);
    env.insert(u"FIREBIRD_TMP"_s, m_dir->path() + u"/tmp"_s);
    return env;
}

// The security database, made by the installed isql in embedded mode over the server's own root: an empty
// database whose user table the Srp plugin creates with its first user.
bool TestFbServer::makeSecurityDatabase()
{
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(u"isql-fb"_s, {u"-q"_s, u"-user"_s, u"SYSDBA"_s});
    if (!isql.waitForStarted(30000)) {
        error = u"cannot start isql-fb (package firebird3.0-utils)"_s;
        return false;
    }
    // The password goes through standard input, not the command line.
    const QString script = u"create database %1;\n"
                           "create user SYSDBA password %2 using plugin Srp;\n"
                           "commit;\n"
                           "quit;\n"_s.arg(quoted(m_dir->path() + u"/security3.fdb"_s), quoted(m_password));
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 ||
        !QFileInfo(m_dir->path() + u"/security3.fdb"_s).isFile()) {
        error = u"cannot make the server's security database: %1"_s.arg(QString::fromUtf8(isql.readAll()));
        return false;
    }
    return true;
}

bool TestFbServer::launch()
{
    m_process.setProcessEnvironment(serverEnvironment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir->path() + u"/server.out"_s, QIODevice::Append);
    // The kernel kills the server when the thread that starts it ends, however the test program ends; a server
    // whose test program ended before the call ends itself.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
    });
    m_process.start(serverProgram(), {});
    if (!m_process.waitForStarted(30000)) {
        error = u"cannot start %1: %2"_s.arg(serverProgram(), m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            error = u"the server ended at start (port %1): %2"_s.arg(m_port).arg(serverLog());
            return false;
        }
        if (listening(m_port))
            return true;
        m_process.waitForFinished(50);
    }
    error = u"the server does not listen on port %1 after a minute: %2"_s.arg(m_port).arg(serverLog());
    kill();
    return false;
}

QString TestFbServer::serverLog() const
{
    QString text;
    for (const QString &name : {u"/server.out"_s, u"/root/firebird.log"_s}) {
        QFile f(m_dir->path() + name);
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll().right(2000));
    }
    return text;
}

void TestFbServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(30000)) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

void TestFbServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(30000);
}

bool TestFbServer::restart()
{
    error.clear();
    if (!m_dir) {
        error = u"the server was never started"_s;
        return false;
    }
    stop();
    return launch();
}

bool TestFbServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

qint64 TestFbServer::processId() const
{
    return m_process.state() == QProcess::Running ? m_process.processId() : 0;
}

QString TestFbServer::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

bool TestFbServer::addUser(const QString &name, const QString &password)
{
    try {
        fb::Attachment security;
        security.open(u"%1/%2:%3/security3.fdb"_s.arg(host()).arg(m_port).arg(m_dir->path()), user(), m_password);
        QString id = name;
        id = u'"' + id.replace(u'"', u"\"\""_s) + u'"';
        security.execute(u"create user %1 password %2 using plugin Srp"_s.arg(id, quoted(password)));
        // Databases the user makes are then the user's own.
        security.execute(u"grant create database to user %1"_s.arg(id));
        return true;
    } catch (const fb::Error &e) {
        error = e.message();
        return false;
    }
}
