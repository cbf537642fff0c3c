#pragma once

// A Firebird 3 server of the test's own on 127.0.0.1: its own root (firebird.conf, links to the installed
// engine's plugins), security database, lock and data folders under the build folder, a port found free, no
// system service. The server requires wire encryption (unless told otherwise) and knows one user, SYSDBA, with a random
// password. Started by start(), stopped by stop() or the destructor; kill() ends it with SIGKILL and restart() brings
// it back on the same port over the same files.
//
// The server dies with the test program: it gets SIGKILL from the kernel when the thread that started it ends
// (PR_SET_PDEATHSIG: start servers on the test's main thread), so an aborted or crashed test leaves no server
// running. A program that ends through std::exit stops its servers and removes their folders on the way out;
// the folders a crashed test program left are removed by the next server's start.
//
// Tests that need it skip when the server program is missing:
//     if (!TestFbServer::available())
//         QSKIP(qPrintable(TestFbServer::missingReason()));

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestFbServer
{
public:
    // `wireCrypt`: the server's WireCrypt setting ("Required", "Enabled", "Disabled").
    explicit TestFbServer(const QString &wireCrypt = QStringLiteral("Required"));
    ~TestFbServer();
    TestFbServer(const TestFbServer &) = delete;
    TestFbServer &operator=(const TestFbServer &) = delete;

    // The server program: $SENDORA_FB_SERVER when set, else the installed /usr/sbin/firebird.
    static QString serverProgram();
    static bool available();
    static QString missingReason();

    // Builds the folders and the security database, then starts the server and waits until it listens.
    // False (with `error` set) when it could not.
    bool start();
    void stop();
    // SIGKILL: the server ends at once, with whatever it was doing.
    void kill();
    // Starts the server again on the same port, folders and security database.
    bool restart();
    bool isRunning() const;
    // The server's process id (0 when it is not running).
    qint64 processId() const;
    // The folder of this server's files (root, security database, data, lock and temporary folders).
    QString folder() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The folder the server keeps its databases in (on this machine: the server is local).
    QString dataFolder() const;
    // The database string of `file` in the data folder, as a client names it: "127.0.0.1/<port>:<path>".
    QString database(const QString &file) const;
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return m_password; }
    // Adds a user of the server who may create databases (SQL through the server itself, as SYSDBA).
    bool addUser(const QString &name, const QString &password);

    QString error;

private:
    QProcessEnvironment serverEnvironment() const;
    bool writeRoot();
    bool makeSecurityDatabase();
    bool launch();
    QString serverLog() const;
    void forget();
    static void stopAll();

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_ownerFd = -1; // <folder>/.owner, locked while this server's folder is in use
    QProcess m_process;
    QString m_wireCrypt;
    int m_port = 0;
    QString m_password;
};
