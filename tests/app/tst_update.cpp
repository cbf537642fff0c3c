// The online update against a real HTTP server on 127.0.0.1 (a QTcpServer of the test, on a free port): the
// version check, the download with its progress and cancellation, the signature and package checks, the
// swap of a copy of a program file in a temporary folder and the removal of the old one at the next start.
// No downloaded program is ever run.

#include "app/startup.h"
#include "app/tfrmupdateform.h"
#include "app/tfrmzangtaoxuanze.h"
#include "app/tfrmzucuangkou.h"
#include "common/inifile.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "gateway/updatepackage.h"
#include "testfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A small HTTP/1.1 server: each path answers with a status and a body, optionally only the first bytes of
// the body before it falls silent (the connection stays open).
class TestHttpServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        qint64 sendOnly = -1; // bytes of the body sent before stalling; -1 the whole body
    };

    explicit TestHttpServer(QTcpServer *server = nullptr) : m_server(server ? server : new QTcpServer)
    {
        m_server->setParent(this);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection())
                serve(s);
        });
    }
    bool listen() { return m_server->listen(QHostAddress::LocalHost, 0); }
    QString baseUrl(const QString &scheme = u"http"_s) const
    {
        return scheme + u"://127.0.0.1:"_s + QString::number(m_server->serverPort());
    }
    void set(const QString &path, Answer a) { m_answers.insert(path, std::move(a)); }
    QStringList requests; // the paths asked for, in order

private:
    void serve(QTcpSocket *s)
    {
        s->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
            buffer->append(s->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QString path = first.size() > 1 ? QString::fromLatin1(first.at(1)) : QString();
            requests << path;
            const Answer a = m_answers.value(path, Answer{404, "not here"});
            QByteArray head =
                "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Not Found") +
                "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                "\r\nConnection: close\r\n\r\n";
            s->write(head + (a.sendOnly < 0 ? a.body : a.body.left(a.sendOnly)));
            if (a.sendOnly < 0)
                s->disconnectFromHost();
        });
    }

    QTcpServer *m_server;
    QHash<QString, Answer> m_answers;
};

const QString VersionPath = u"/Soft/uptatedfile/shdgl/pc/vertxt.html"_s;
const QString PackagePath = u"/Soft/uptatedfile/shdgl/pc/app.zip"_s;
const QString SignaturePath = PackagePath + u".sig"_s;

const QByteArray OldProgram = QByteArray("\x7f"
                                         "ELF the program that runs now ") +
                              QByteArray(20000, 'o');
const QByteArray NewProgram = QByteArray("\x7f"
                                         "ELF the next version ") +
                              QByteArray(300000, 'n');

// A maker's package of NewProgram, its signature and the key that checks it.
struct Release
{
    QByteArray package;
    QByteArray signature;
    QString publicKey;
    QByteArray secretKey;
};

Release makeRelease(const QByteArray &program = NewProgram)
{
    Release r;
    QTemporaryDir dir;
    const QString prog = dir.filePath(u"p"_s), pkg = dir.filePath(u"app.zip"_s);
    if (!WriteFileBytes(prog, program) || !UpdatePackage::Pack(prog, pkg, nullptr))
        return r;
    QByteArray pk;
    UpdatePackage::NewKeyPair(&pk, &r.secretKey);
    r.publicKey = QString::fromLatin1(pk.toHex());
    r.package = ReadFileBytes(pkg);
    r.signature = UpdatePackage::Sign(pkg, r.secretKey, nullptr);
    return r;
}

QByteArray signatureOf(const QByteArray &package, const QByteArray &secretKey)
{
    QTemporaryDir dir;
    const QString pkg = dir.filePath(u"app.zip"_s);
    WriteFileBytes(pkg, package);
    return UpdatePackage::Sign(pkg, secretKey, nullptr);
}

QByteArray withLength(QByteArray package, quint64 length)
{
    qToLittleEndian<quint64>(length, package.data());
    return package;
}

} // namespace

class TstUpdate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program; // a copy of a program file, as the running program's
    QString m_package; // where the dialog downloads to

    // A dialog on the test's folder and server.
    void prepare(TFrmUpdateForm &dlg, const TestHttpServer &server, const QString &publicKey)
    {
        dlg.UpdateConfig = TFrmUpdateForm::VersionUrl(server.baseUrl());
        dlg.UpdateFile = TFrmUpdateForm::PackageUrl(server.baseUrl());
        dlg.PublicKey = publicKey;
        dlg.ProgramFile = m_program;
        dlg.PackageFile = m_package;
    }
    // The program and the folders as they were before the run.
    void verifyUntouched()
    {
        QCOMPARE(ReadFileBytes(m_program), OldProgram);
        QCOMPARE(FilesIn(QFileInfo(m_program).absolutePath()), QStringList{u"sendora"_s});
        QCOMPARE(FilesIn(QFileInfo(m_package).absolutePath()), QStringList());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(m_dir->filePath(u"prog"_s)) && QDir().mkpath(m_dir->filePath(u"download"_s)) &&
                QDir().mkpath(m_dir->filePath(u"set"_s)));
        m_program = m_dir->filePath(u"prog/sendora"_s);
        m_package = m_dir->filePath(u"download/app.tmp"_s);
        QVERIFY(WriteFileBytes(m_program, OldProgram));
        QVERIFY(QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                     QFileDevice::ExeGroup));
        AppInfo = TAppInfo_vo();
        AppInfo.LogFile = m_dir->filePath(u"set/Log.txt"_s);
    }
    void cleanup()
    {
        AppInfo = TAppInfo_vo();
        m_dir.reset();
    }

    void urls()
    {
        QCOMPARE(TFrmUpdateForm::VersionUrl(u"http://h:8080"_s),
                 u"http://h:8080/Soft/uptatedfile/shdgl/pc/vertxt.html"_s);
        QCOMPARE(TFrmUpdateForm::PackageUrl(u" https://h/base// "_s),
                 u"https://h/base/Soft/uptatedfile/shdgl/pc/app.zip"_s);
        QCOMPARE(TFrmUpdateForm::SignatureUrl(u"https://h/app.zip"_s), u"https://h/app.zip.sig"_s);
    }

    // The version check alone: what the server says decides, and nothing is downloaded unless the operator
    // wants the newer version.
    void versionCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answer"); // to "检测到新版本，是否升级？"
        QTest::addColumn<QStringList>("texts");
        const QString failed = u"检测新版本时失败！请确认您的电脑可以正常访问互联网"_s;
        QTest::newRow("equal") << 200 << QByteArray("201610011236") << true << QStringList{u"当前已是最新版本！"_s};
        QTest::newRow("equal with a line break")
            << 200 << QByteArray("201610011236\r\n") << true << QStringList{u"当前已是最新版本！"_s};
        QTest::newRow("older") << 200 << QByteArray("201501010000") << true << QStringList{u"当前已是最新版本！"_s};
        QTest::newRow("server busy") << 200 << QByteArray("0") << true << QStringList{u"服务器忙，请稍候再试！"_s};
        QTest::newRow("newer, not wanted")
            << 200 << QByteArray("201610011237") << false << QStringList{u"检测到新版本，是否升级？"_s};
        QTest::newRow("not a number") << 200 << QByteArray("<html>login</html>") << true << QStringList{failed};
        QTest::newRow("negative") << 200 << QByteArray("-201710011236") << true << QStringList{failed};
        QTest::newRow("empty") << 200 << QByteArray() << true << QStringList{failed};
        QTest::newRow("not found") << 404 << QByteArray() << true << QStringList{failed};
    }
    void versionCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        TestHttpServer server;
        QVERIFY(server.listen());
        const Release release = makeRelease();
        if (status == 200)
            server.set(VersionPath, {200, body});
        server.set(PackagePath, {200, release.package});
        server.set(SignaturePath, {200, release.signature});
        TFrmUpdateForm dlg;
        prepare(dlg, server, release.publicKey);
        dlg.show();
        ScriptedAnswers capture(answer);
        QTest::mouseClick(dlg.btn1, Qt::LeftButton);
        QCOMPARE(capture.texts(), texts);
        QCOMPARE(server.requests, QStringList{VersionPath});
        QVERIFY(!dlg.HasUpdate);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.CurrState, UsNone);
        QCOMPARE(dlg.btn1->text(), u"检测更新"_s);
        QVERIFY(!dlg.lbl1->isVisible());
        verifyUntouched();
    }

    void unreachableServer()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close(); // nothing listens there any more
        TFrmUpdateForm dlg;
        dlg.UpdateConfig = TFrmUpdateForm::VersionUrl(u"http://127.0.0.1:%1"_s.arg(port));
        dlg.UpdateFile = TFrmUpdateForm::PackageUrl(u"http://127.0.0.1:%1"_s.arg(port));
        dlg.ProgramFile = m_program;
        dlg.PackageFile = m_package;
        dlg.show();
        ScriptedAnswers capture(true);
        QTest::mouseClick(dlg.btn1, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"检测新版本时失败！请确认您的电脑可以正常访问互联网"_s});
        verifyUntouched();
        // Why, for whoever looks after the installation.
        QVERIFY(ReadFileBytes(AppInfo.LogFile).contains(QByteArray::number(port)));
    }

    // An https server whose certificate nobody vouches for is refused, never talked to.
    void untrustedCertificateRefused()
    {
        QFile certFile(QStringLiteral(SENDORA_TEST_DATA "/update-tls.crt"));
        QFile keyFile(QStringLiteral(SENDORA_TEST_DATA "/update-tls.key"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
        tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        QVERIFY(!tls.localCertificate().isNull() && !tls.privateKey().isNull());
        auto *tlsServer = new QSslServer;
        tlsServer->setSslConfiguration(tls);
        int handshakes = 0;
        connect(tlsServer, &QSslServer::startedEncryptionHandshake, this, [&] { ++handshakes; });
        TestHttpServer server(tlsServer);
        QVERIFY(server.listen());
        server.set(VersionPath, {200, "201610011237"});

        TFrmUpdateForm dlg;
        prepare(dlg, server, {});
        dlg.UpdateConfig = TFrmUpdateForm::VersionUrl(server.baseUrl(u"https"_s));
        dlg.show();
        ScriptedAnswers capture(false);
        QTest::mouseClick(dlg.btn1, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"检测新版本时失败！请确认您的电脑可以正常访问互联网"_s});
        QVERIFY(handshakes >= 1);           // it was the TLS server the client met
        QVERIFY(server.requests.isEmpty()); // and it asked it nothing
        verifyUntouched();
    }

    // The whole road through the menu item's function: check, download, signature, unpack, swap; the
    // program would now close, and its next start removes the old file.
    void newerVersionReplacesTheProgram()
    {
        TestHttpServer server;
        QVERIFY(server.listen());
        const Release release = makeRelease();
        server.set(VersionPath, {200, "201610011237\n"});
        server.set(PackagePath, {200, release.package});
        server.set(SignaturePath, {200, release.signature});

        // A portable installation: the program in the home's folder, the installation settings in set/.
        const QString home = m_dir->filePath(u"prog/"_s);
        AppInfo.AppPath = home;
        AppInfo.SetPath = home + u"set/"_s;
        AppInfo.IniFile = AppInfo.SetPath + u"Set.Ini"_s;
        AppInfo.LogFile = AppInfo.SetPath + u"Log.txt"_s;
        QVERIFY(QDir().mkpath(AppInfo.SetPath));
        IniFile ini(AppInfo.IniFile);
        QVERIFY(SetIni::UpdateBaseUrl.write(ini, server.baseUrl() + u"/"_s));
        QVERIFY(SetIni::UpdatePublicKey.write(ini, release.publicKey));

        ModalDriver modals;
        QList<int> progress; // value and maximum of the bar when the run ended
        modals.whenModal<TFrmUpdateForm>([&](TFrmUpdateForm *dlg) {
            QCOMPARE(dlg->windowTitle(), u"软件在线升级"_s);
            QCOMPARE(dlg->lblHeader->text(), u"    软件在线升级"_s);
            QVERIFY(!dlg->lbl1->isVisible());
            QTest::mouseClick(dlg->btn1, Qt::LeftButton);
            progress = {dlg->pb1->value(), dlg->pb1->maximum()};
        });
        ScriptedAnswers capture(true);
        QVERIFY(TFrmUpdateForm::Update(nullptr, m_program));
        QCOMPARE(capture.texts(), (QStringList{u"检测到新版本，是否升级？"_s, u"软件升级成功，软件将自动关闭！"_s}));
        QCOMPARE(server.requests, (QStringList{VersionPath, PackagePath, SignaturePath}));
        QCOMPARE(progress, (QList<int>{int(release.package.size()), int(release.package.size())}));

        QCOMPARE(ReadFileBytes(m_program), NewProgram);
        QVERIFY(QFileInfo(m_program).isExecutable());
        QCOMPARE(QFile::permissions(m_program) &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                     QFileDevice::ExeGroup);
        QCOMPARE(ReadFileBytes(home + u"app.tmp4"_s), OldProgram);
        QVERIFY(!QFileInfo::exists(home + u"app.tmp"_s));
        QVERIFY(!QFileInfo::exists(AppInfo.SetPath + u"app.tmp"_s)); // the download is not kept

        // The next start, up to the chooser, which is closed: the old program is gone.
        TDm1 dm;
        TFrmZuCuangKou w(home);
        w.setStartUpOnShow(false);
        w.show();
        modals.whenModal<TFrmZangTaoXuanZe>([](TFrmZangTaoXuanZe *c) { QTest::mouseClick(c->btn5, Qt::LeftButton); });
        TStartUp startUp(w);
        QCOMPARE(startUp.run(), TStartUp::Result::NoAccountSet);
        QVERIFY(!QFileInfo::exists(home + u"app.tmp4"_s));
        QCOMPARE(ReadFileBytes(m_program), NewProgram);
    }

    // Every package that is not the maker's program exactly is refused before anything is renamed: the
    // program file stays byte for byte, nothing is left behind.
    void refusedPackages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("zlib stream cut short") << u"cut"_s;
        QTest::newRow("announced length too long") << u"longer"_s;
        QTest::newRow("announced length too short") << u"shorter"_s;
        QTest::newRow("announced length beyond the limit") << u"oversized"_s;
        QTest::newRow("signature of another package") << u"bad signature"_s;
        QTest::newRow("signature of another key") << u"other key"_s;
        QTest::newRow("short signature") << u"short signature"_s;
        QTest::newRow("no signature on the server") << u"missing signature"_s;
        QTest::newRow("no public key set") << u"no key"_s;
    }
    void refusedPackages()
    {
        QFETCH(QString, kind);
        TestHttpServer server;
        QVERIFY(server.listen());
        Release release = makeRelease();
        QByteArray package = release.package;
        if (kind == u"cut")
            package.chop(package.size() / 3);
        else if (kind == u"longer")
            package = withLength(package, NewProgram.size() + 1);
        else if (kind == u"shorter")
            package = withLength(package, NewProgram.size() - 1);
        else if (kind == u"oversized")
            package = withLength(package, quint64(UpdatePackage::MaxProgramSize) + 1);
        // The maker signed each of these: the package check alone must refuse them.
        QByteArray signature = signatureOf(package, release.secretKey);
        if (kind == u"bad signature")
            signature = release.signature, package = makeRelease(NewProgram + "!").package;
        else if (kind == u"other key")
            signature = signatureOf(package, makeRelease().secretKey);
        else if (kind == u"short signature")
            signature.chop(1);
        server.set(VersionPath, {200, "201610011237"});
        server.set(PackagePath, {200, package});
        if (kind != u"missing signature")
            server.set(SignaturePath, {200, signature});
        TFrmUpdateForm dlg;
        prepare(dlg, server, kind == u"no key" ? QString() : release.publicKey);
        dlg.show();
        ScriptedAnswers capture(true);
        QTest::mouseClick(dlg.btn1, Qt::LeftButton);
        QCOMPARE(capture.texts(), (QStringList{u"检测到新版本，是否升级？"_s, u"文件较验失败！"_s}));
        QCOMPARE(server.requests, (QStringList{VersionPath, PackagePath, SignaturePath}));
        QVERIFY(!dlg.HasUpdate);
        QVERIFY(dlg.isVisible());
        verifyUntouched();
    }

    // Pressing the button again during the download asks, then breaks the transfer off.
    void cancelDuringTheDownload()
    {
        TestHttpServer server;
        QVERIFY(server.listen());
        const Release release = makeRelease();
        QByteArray big = release.package + QByteArray(4 * 1024 * 1024, 'x');
        server.set(VersionPath, {200, "201610011237"});
        server.set(PackagePath, {200, big, 64 * 1024}); // then silence
        TFrmUpdateForm dlg;
        prepare(dlg, server, release.publicKey);
        dlg.show();
        ScriptedAnswers capture(true); // yes to the new version, yes to cancelling

        QString label;
        QList<int> bar;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            // Wait until the first 64 KB have arrived, then press the button again.
            if (!bar.isEmpty() || dlg.CurrState != UsDownLoadFile || dlg.pb1->value() < 64 * 1024)
                return;
            label = dlg.lbl1->text();
            bar = {dlg.pb1->value(), dlg.pb1->maximum()};
            dlg.grab().save(ScreenshotPath(u"update-downloading.png"_s));
            QCOMPARE(dlg.btn1->text(), u"停止更新"_s);
            QTest::mouseClick(dlg.btn1, Qt::LeftButton);
        });
        watch.start();
        QTest::mouseClick(dlg.btn1, Qt::LeftButton); // returns when the run has ended
        watch.stop();

        QCOMPARE(label, u"已下载65536bytes   / %1bytes。 "_s.arg(big.size()));
        QCOMPARE(bar, (QList<int>{64 * 1024, int(big.size())}));
        QCOMPARE(capture.texts(), (QStringList{u"检测到新版本，是否升级？"_s, u"您真的要取消本操作吗？"_s,
                                               u"出现意外错误，升级停止！操作已取消"_s}));
        QCOMPARE(server.requests, (QStringList{VersionPath, PackagePath}));
        QCOMPARE(dlg.CurrState, UsNone);
        QCOMPARE(dlg.btn1->text(), u"检测更新"_s);
        QVERIFY(!dlg.lbl1->isVisible());
        QVERIFY(dlg.isVisible());
        verifyUntouched();
    }

    // Where the program cannot replace itself or has no update server, the menu item says so and opens
    // nothing.
    void whenNoUpdateCanRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("program file read-only") << u"read-only"_s << u"不能由当前用户修改，无法在线升级"_s;
        QTest::newRow("program of a system package") << u"package"_s << u"是用系统的软件包管理器安装的（软件包 "_s;
        QTest::newRow("no update server") << u"no server"_s << u"尚未设置升级服务器"_s;
        QTest::newRow("not a web address") << u"ftp"_s << u"升级服务器的地址无效：ftp://127.0.0.1/up"_s;
    }
    void whenNoUpdateCanRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        AppInfo.SetPath = m_dir->filePath(u"set/"_s);
        AppInfo.IniFile = AppInfo.SetPath + u"Set.Ini"_s;
        IniFile ini(AppInfo.IniFile);
        QVERIFY(SetIni::UpdateBaseUrl.write(ini, kind == u"no server" ? QString()
                                                 : kind == u"ftp"     ? u"ftp://127.0.0.1/up"_s
                                                                      : u"http://127.0.0.1:9"_s));
        QString program = m_program;
        if (kind == u"read-only") {
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (kind == u"package") {
            program = QFileInfo(QStandardPaths::findExecutable(u"dpkg-query"_s)).canonicalFilePath();
            if (program.isEmpty())
                QSKIP("no package database on this system");
            // An ordinary user may not change the system's folder, which is said first.
            if (!QFileInfo(QFileInfo(program).absolutePath()).isWritable())
                text = u"不能由当前用户修改，无法在线升级"_s;
        }
        ModalDriver modals;
        bool opened = false;
        modals.whenModal<TFrmUpdateForm>([](TFrmUpdateForm *d) { d->reject(); }, {.optional = true, .seen = &opened});
        ScriptedAnswers capture(true);
        QVERIFY(!TFrmUpdateForm::Update(nullptr, program));
        QCOMPARE(capture.texts().size(), 1);
        QVERIFY2(capture.texts().first().contains(text), qPrintable(capture.texts().first()));
        if (kind == u"read-only" || kind == u"package")
            QVERIFY(capture.texts().first().contains(u"sudo apt update && sudo apt upgrade"_s));
        QVERIFY(!opened);
        QCOMPARE(ReadFileBytes(m_program), OldProgram);
    }
};

QTEST_MAIN(TstUpdate)
#include "tst_update.moc"
