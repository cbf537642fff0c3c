// The test Firebird server ends with the test program that started it, however that program ends.

#include "testfbserver.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Set in the environment of the copy of this program that starts a server and then ends as it says.
const char *const ChildVariable = "SENDORA_TEST_SERVER_CHILD";

// A server process still there: not gone, not a zombie nobody reaped, and still the server (not a reused id).
// A process ending is still there until it has closed its files (its command line goes before that).
bool serverAlive(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= text.size())
        return false;
    const char state = text.at(close + 2);
    return state != 'Z' && state != 'X' && text.mid(open + 1, close - open - 1).startsWith("firebird");
}

bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(2000);
}

// The child: starts a server, says its process id, port and folder, waits for a line and ends as `how` says,
// without stopping the server itself (the server object is never destroyed, as a test object on the stack
// is not at std::exit).
int runChild(int argc, char **argv, const QByteArray &how)
{
    QCoreApplication app(argc, argv);
    auto *server = new TestFbServer;
    if (!server->start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server->error));
        return 2;
    }
    std::printf("%lld\n%d\n%s\n", server->processId(), server->port(), qPrintable(server->folder()));
    std::fflush(stdout);
    std::getchar();
    if (how == "abort")
        std::abort();
    if (how == "exit")
        std::exit(3);
    if (how == "sigkill")
        ::raise(SIGKILL);
    if (how == "segv")
        ::raise(SIGSEGV);
    return 4;
}

} // namespace

class TstTestFbServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endsWithItsProgram_data();
    void endsWithItsProgram();
};

void TstTestFbServer::initTestCase()
{
    if (!TestFbServer::available())
        QSKIP(qPrintable(TestFbServer::missingReason()));
}

void TstTestFbServer::endsWithItsProgram_data()
{
    QTest::addColumn<QString>("how");
    // std::exit stops the server and removes its folder; a program killed or crashed cannot, so the kernel
    // ends its server and the next server's start removes the folder.
    QTest::addColumn<bool>("folderRemovedAtExit");
    QTest::newRow("std::exit") << u"exit"_s << true;
    QTest::newRow("abort") << u"abort"_s << false;
    QTest::newRow("SIGSEGV") << u"segv"_s << false;
    QTest::newRow("SIGKILL") << u"sigkill"_s << false;
}

void TstTestFbServer::endsWithItsProgram()
{
    QFETCH(QString, how);
    QFETCH(bool, folderRemovedAtExit);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), how);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForStarted(30000), qPrintable(child.errorString()));
    QStringList said;
    QDeadlineTimer deadline(120000);
    while (said.size() < 3 && !deadline.hasExpired()) {
        if (child.canReadLine())
            said << QString::fromUtf8(child.readLine()).trimmed();
        else if (child.state() != QProcess::Running)
            break;
        else
            child.waitForReadyRead(1000);
    }
    QVERIFY2(said.size() >= 3, qPrintable(QString::fromUtf8(child.readAllStandardError())));
    const qint64 pid = said.at(0).toLongLong();
    const int port = said.at(1).toInt();
    const QString folder = said.at(2);
    QVERIFY(pid > 0);
    QVERIFY(serverAlive(pid));
    QVERIFY(listening(port));
    QVERIFY(QFileInfo(folder).isDir());

    child.write("\n");
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(60000));
    // The kernel closes a dead process's sockets shortly after it has become a zombie.
    QTRY_VERIFY_WITH_TIMEOUT(!serverAlive(pid) && !listening(port), 60000);
    if (folderRemovedAtExit) {
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    } else {
        QVERIFY(QFileInfo(folder).isDir());
        TestFbServer next;
        QVERIFY2(next.start(), qPrintable(next.error));
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        QVERIFY(QFileInfo(next.folder()).isDir());
    }
}

int main(int argc, char **argv)
{
    const QByteArray how = qgetenv(ChildVariable);
    if (!how.isEmpty())
        return runChild(argc, argv, how);
    QCoreApplication app(argc, argv);
    TstTestFbServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testfbserver.moc"
