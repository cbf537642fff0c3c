// The maker's commands of sendora-admin for the online update: a signing key, the package of a program file
// and its signature.

#include "admin/admincommands.h"
#include "admin/secretfile.h"
#include "gateway/updatepackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The line an installation puts into set/Set.Ini, [Install].
QString publicKeyLine(const QByteArray &publicKey)
{
    // Each byte becomes two hex digits, so the key fits on one line of the settings file.
    return QStringLiteral("UpdatePublicKey=") + QString::fromLatin1(publicKey.toHex());
}

} // namespace

int AdminCommands::keygen(const QStringList &args)
{
    // A single argument starting with "--" is refused, so that a mistyped option does not become
    // the name of a key file.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        m_err << usage();
        return Usage;
    }
    const QString file = args.first();
    if (const QFileInfo target(file); target.exists() || target.isSymLink()) {
        m_err << QStringLiteral("密钥文件已存在，不会覆盖：") << native(file) << Qt::endl;
        return Failed;
    }
    QByteArray publicKey, secretKey;
    if (!UpdatePackage::NewKeyPair(&publicKey, &secretKey)) {
        m_err << QStringLiteral("无法生成密钥。") << Qt::endl;
        return Failed;
    }
    // NewOnly makes the open fail if the name has been taken since the test above. The key is
    // stored as hex digits and a line break, which is what the length check expects: a key of 32
    // bytes would need 64 + 1 = 65 bytes. flush() brings out write errors while they can still be
    // reported.
    QFile f(file);
    // Owner only from before the first byte is written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(secretKey.toHex() + '\n') != 2 * secretKey.size() + 1 || !f.flush()) {
        m_err << QStringLiteral("无法写入密钥文件 %1：%2").arg(native(file), f.errorString()) << Qt::endl;
        f.close();
        f.remove();
        return Failed;
    }
    f.close();
    m_err << QStringLiteral("已生成签名密钥：%1（请妥善保管，不要放在升级服务器上）。\n"
                            "请把下面一行写入各安装的 set/Set.Ini 的 [Install] 节：")
                 .arg(native(file))
          << Qt::endl;
    // The public key line goes to the output stream and the advice to the error stream, so
    // redirecting standard output captures just the line for the settings file.
    m_out << publicKeyLine(publicKey) << Qt::endl;
    return Ok;
}

int AdminCommands::packUpdate(const QStringList &args)
{
    if (args.size() != 2) {
        m_err << usage();
        return Usage;
    }
    QString why;
    if (!UpdatePackage::Pack(args.at(0), args.at(1), &why)) {
        m_err << why << Qt::endl;
        return Failed;
    }
    m_err << QStringLiteral("已生成升级文件：%1（程序 %2 字节）")
                 .arg(native(args.at(1)))
                 .arg(QFileInfo(args.at(0)).size())
          << Qt::endl;
    return Ok;
}

int AdminCommands::signUpdate(const QStringList &args)
{
    if (args.size() != 2) {
        m_err << usage();
        return Usage;
    }
    const QString keyFile = args.at(0);
    const QString package = args.at(1);
    QByteArray hex;
    if (!ReadSecretFile(keyFile, QStringLiteral("密钥文件"), m_err, hex))
        return Failed;
    hex = hex.trimmed();
    const QByteArray secretKey = QByteArray::fromHex(hex);
    const QByteArray publicKey = UpdatePackage::PublicKeyOf(secretKey);
    // fromHex() skips characters that are not hex digits, so the length is tested on the text
    // itself and not on the decoded bytes. An empty public key means that none could be derived
    // from the secret one.
    if (hex.size() != 2 * UpdatePackage::SecretKeySize || publicKey.isEmpty()) {
        m_err << QStringLiteral("密钥文件的内容无效：") << native(keyFile) << Qt::endl;
        return Failed;
    }
    // What every installation will do with it: a file that is not a package would be refused by all of them.
    QTemporaryDir scratch(QFileInfo(package).absolutePath() + QStringLiteral("/.sign-update-XXXXXX"));
    QString why;
    if (!scratch.isValid()) {
        m_err << QStringLiteral("无法在 %1 建立临时文件夹。").arg(native(QFileInfo(package).absolutePath()))
              << Qt::endl;
        return Failed;
    }
    // Unpacking serves only as a test and comes before signing, so a file that fails it gets no
    // signature. The unpacked program lands in the scratch folder, which QTemporaryDir deletes
    // with its contents when the function returns.
    if (!UpdatePackage::Unpack(package, scratch.filePath(QStringLiteral("program")), &why)) {
        m_err << QStringLiteral("不是有效的升级文件：") << native(package) << QStringLiteral("（") << why
              << QStringLiteral("）") << Qt::endl;
        return Failed;
    }
    const QByteArray signature = UpdatePackage::Sign(package, secretKey, &why);
    if (signature.isEmpty()) {
        m_err << why << Qt::endl;
        return Failed;
    }
    const QString sigFile = package + QStringLiteral(".sig");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an earlier signature file as it was.
    QSaveFile out(sigFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size() || !out.commit()) {
        m_err << QStringLiteral("无法写入 %1：%2").arg(native(sigFile), out.errorString()) << Qt::endl;
        return Failed;
    }
    m_err << QStringLiteral("已签名：%1").arg(native(sigFile)) << Qt::endl;
    // The matching public key is printed again, so it can be compared with the line in an
    // installation's settings.
    m_out << publicKeyLine(publicKey) << Qt::endl;
    return Ok;
}
