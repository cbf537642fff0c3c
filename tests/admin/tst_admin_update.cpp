// The maker's side of the online update in sendora-admin: a key, a package and its signature that the
// program accepts, and the refusals that keep a maker from publishing what every installation would refuse.

#include "admin/admincommands.h"
#include "gateway/updatepackage.h"
#include "testfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the maker's commands inside the test process and checks their exit codes, captured output
// and the files they write. The main path goes from a new key to a package and then to a signature
// beside it, each step using the files of the one before, and ends with the package verified and
// unpacked through UpdatePackage. The other tests expect exit code 1 when a command refuses its
// files and 2 when the arguments themselves are wrong. Each test that needs files works in its own
// temporary folder.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run admin(const QStringList &args)
{
    Run r;
    QTextStream out(&r.out), err(&r.err);
    AdminCommands commands(out, err);
    r.exitCode = commands.run(args);
    // The streams buffer their text, so it has to be pushed into r before r is returned.
    out.flush();
    err.flush();
    return r;
}

// The public key of a "UpdatePublicKey=..." line.
QString keyOf(const QString &out)
{
    // The prefix is 16 characters long including the equals sign, so mid(16) is the key alone.
    // Output that starts differently gives an empty string, which fails the size check in
    // keyPackageAndSignature.
    const QString line = out.trimmed();
    return line.startsWith(u"UpdatePublicKey="_s) ? line.mid(16) : QString();
}

} // namespace

class TstAdminUpdate : public QObject
{
    Q_OBJECT

private slots:
    // keygen, pack-update and sign-update give what the program checks and unpacks.
    void keyPackageAndSignature()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(u"update.key"_s);
        const Run gen = admin({u"keygen"_s, key});
        QCOMPARE(gen.exitCode, 0);
        const QString publicKey = keyOf(gen.out);
        QCOMPARE(UpdatePackage::PublicKeyFromHex(publicKey).size(), UpdatePackage::PublicKeySize);
        QVERIFY2(gen.err.contains(u"[Install]"_s), qPrintable(gen.err));
        // Qt reports the current user's rights in the User flags as well as the owner's in the
        // Owner flags. With the User flags masked out, exactly owner read and write must remain,
        // which is mode 0600.
        QCOMPARE(QFile::permissions(key) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // The literal is split because a hex escape takes every hex digit that follows: in
        // "\x7fELF" the E would become part of the number.
        const QByteArray program = QByteArray("\x7f"
                                              "ELF a new program ") +
                                   QByteArray(100000, 'p');
        QVERIFY(WriteFileBytes(dir.filePath(u"sendora"_s), program));
        const QString pkg = dir.filePath(u"app.zip"_s);
        const Run pack = admin({u"pack-update"_s, dir.filePath(u"sendora"_s), pkg});
        QCOMPARE(pack.exitCode, 0);

        const Run sign = admin({u"sign-update"_s, key, pkg});
        QVERIFY2(sign.exitCode == 0, qPrintable(sign.err));
        // Signing prints the public key again, and it must be the one keygen gave, since
        // installations check against that key.
        QCOMPARE(keyOf(sign.out), publicKey);
        const QByteArray sig = ReadFileBytes(pkg + u".sig"_s);
        QCOMPARE(sig.size(), UpdatePackage::SignatureSize);

        QString why;
        QVERIFY2(UpdatePackage::Verify(pkg, sig, publicKey, &why), qPrintable(why));
        QVERIFY2(UpdatePackage::Unpack(pkg, dir.filePath(u"app.tmp"_s), &why), qPrintable(why));
        // Packing and unpacking must return the program byte for byte.
        QCOMPARE(ReadFileBytes(dir.filePath(u"app.tmp"_s)), program);
        // Nothing of the check is left beside the package.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"app.tmp"_s, u"app.zip"_s, u"app.zip.sig"_s, u"sendora"_s, u"update.key"_s}));
    }

    void keygenNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(u"update.key"_s);
        QVERIFY(WriteFileBytes(key, "an older key"));
        const Run r = admin({u"keygen"_s, key});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"不会覆盖"_s), qPrintable(r.err));
        // A key printed here would have no stored private half, so nothing could ever be signed
        // for it.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(ReadFileBytes(key), QByteArray("an older key"));
    }

    void refusedSignings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("key file readable by others") << u"open key"_s << u"chmod 600"_s;
        QTest::newRow("key file missing") << u"no key"_s << u"密钥文件不存在"_s;
        QTest::newRow("key file damaged") << u"damaged key"_s << u"密钥文件的内容无效"_s;
        QTest::newRow("a program instead of its package") << u"raw program"_s << u"不是有效的升级文件"_s;
    }
    // Starts from a valid key and package and then spoils one thing per row, so the refusal can
    // only come from that one thing.
    void refusedSignings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString key = dir.filePath(u"update.key"_s);
        QCOMPARE(admin({u"keygen"_s, key}).exitCode, 0);
        const QString prog = dir.filePath(u"sendora"_s), pkg = dir.filePath(u"app.zip"_s);
        QVERIFY(WriteFileBytes(prog, QByteArray(5000, 'p')));
        QCOMPARE(admin({u"pack-update"_s, prog, pkg}).exitCode, 0);
        QString target = pkg;
        if (kind == u"open key") {
            // Adds a single read bit to the owner-only mode keygen set: 0600 becomes 0604, which
            // is enough to be refused.
            QVERIFY(QFile::setPermissions(key, QFile::permissions(key) | QFileDevice::ReadOther));
        } else if (kind == u"no key") {
            QVERIFY(QFile::remove(key));
        } else if (kind == u"damaged key") {
            // The replacement always differs from the old character and is still a hex digit: '0'
            // becomes '1', and 'a' becomes '0'. Length and alphabet stay valid, so only the
            // mismatch between the two halves can reveal the damage.
            QByteArray hex = ReadFileBytes(key);
            hex[3] = hex[3] == '0' ? '1' : '0'; // the seed no longer gives the public key stored after it
            QVERIFY(WriteFileBytes(key, hex));
        } else if (kind == u"raw program") {
            target = prog;
        }
        const Run r = admin({u"sign-update"_s, key, target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Looks beside the file that was actually passed, which in the raw program row is the
        // program and not the package.
        QVERIFY(!QFileInfo::exists(target + u".sig"_s));
    }

    // Each row has a wrong number of file names. The names need not exist, because the count alone
    // must be refused.
    void commandLineMistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("keygen without a file") << QStringList{u"keygen"_s};
        QTest::newRow("pack-update with one file") << QStringList{u"pack-update"_s, u"a"_s};
        QTest::newRow("sign-update with three files") << QStringList{u"sign-update"_s, u"a"_s, u"b"_s, u"c"_s};
    }
    void commandLineMistakes()
    {
        QFETCH(QStringList, args);
        const Run r = admin(args);
        QCOMPARE(r.exitCode, 2);
        // The sign-update line is expected even after a keygen or pack-update mistake, so the
        // usage text has to cover more than the command that was typed.
        QVERIFY2(r.err.contains(u"sendora-admin sign-update"_s), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TstAdminUpdate)
#include "tst_admin_update.moc"
