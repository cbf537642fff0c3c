/*
 * Makes, signs, checks and unpacks program packages, and swaps the unpacked program for the
 * current one. Pack puts an 8-byte length before a zlib stream and Sign signs the result; on the
 * receiving side Verify checks that signature, Unpack inflates the program and SwapProgramFile
 * renames it into place. Unpack looks at no signature, so a caller has to run Verify first and
 * leave the package unchanged in between. The functions share no state except the one-time start
 * of libsodium. Reasons for failure go through an optional `why` pointer.
 */
#include "gateway/updatepackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <sodium.h>
#include <zlib.h>

#include <array>
#include <memory>

namespace UpdatePackage {

namespace {

bool sodiumReady()
{
    // sodium_init() returns 0 the first time, 1 when already initialised and -1 on failure, so >=
    // 0 accepts both good results. The static runs it once, and a failure stays for the life of
    // the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// The whole content of a file, mapped where possible (a package may be hundreds of megabytes).
class FileBytes
{
public:
    // Use an object for one open() only. The pointer from data() is valid as long as the object
    // lives, because it points into the mapping held by m_file or into m_copy.
    bool open(const QString &name, QString *why)
    {
        m_file.setFileName(name);
        if (!m_file.open(QIODevice::ReadOnly)) {
            setWhy(why,
                   QStringLiteral("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(name), m_file.errorString()));
            return false;
        }
        m_size = m_file.size();
        // Zero bytes cannot be mapped, so m_data stays null and data() hands out a dummy byte
        // instead; with size() 0 nobody reads it.
        if (m_size == 0)
            return true;
        m_data = m_file.map(0, m_size);
        if (!m_data) {
            // Some file systems refuse mapping; then the content is read into memory. A short read
            // is an error, since a signature over part of the file would be meaningless.
            m_copy = m_file.readAll();
            if (m_copy.size() != m_size) {
                setWhy(why,
                       QStringLiteral("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(name), m_file.errorString()));
                return false;
            }
            m_data = reinterpret_cast<uchar *>(m_copy.data());
        }
        return true;
    }
    const unsigned char *data() const
    {
        static const unsigned char empty = 0;
        return m_data ? m_data : &empty;
    }
    qint64 size() const { return m_size; }

private:
    QFile m_file;
    uchar *m_data = nullptr;
    QByteArray m_copy;
    qint64 m_size = 0;
};

// Ties inflateEnd to scope, so the early returns of Unpack release zlib's memory. The zeroed
// z_stream matters: null allocator fields make zlib use its default ones, and null input with
// avail_in 0 is a valid start.
struct Inflater
{
    z_stream zs{};
    bool ready = false;
    Inflater() { ready = inflateInit(&zs) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
};

// The counterpart for Pack. `ready` keeps the destructor from ending a stream that was never set
// up.
struct Deflater
{
    z_stream zs{};
    bool ready = false;
    Deflater() { ready = deflateInit(&zs, Z_BEST_COMPRESSION) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
};

// Size of the input and output buffers; it must fit zlib's uInt counters.
constexpr qint64 ChunkSize = 256 * 1024;

// Whether this process may write the file by its mode: access() alone says yes to root for any file, and
// a program file without any write bit is read-only on purpose.
bool writableByMode(const QFileInfo &file)
{
    if (!file.isWritable())
        return false;
    // One write bit of the three is enough: mode 0755 passes, 0555 does not, even for root.
    return file.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

// The package of the system that holds `path`, empty when none does (or there is no package database).
QString owningPackage(const QString &path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
    if (query.isEmpty())
        return {};
    QProcess p;
    p.setProgram(query);
    p.setArguments({QStringLiteral("-S"), path});
    // An empty standard input keeps the child from waiting for something to read.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // Blocks the calling thread for up to 15 seconds, plus one to collect a killed child. A failed
    // start, a timeout and a non-zero exit all give the same empty result as a path without owner.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // "package[, package…]: /path" — the argument is a pattern, so only a line naming exactly this path counts.
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        // For "foo, bar: /usr/bin/x" colon is 8, mid(10) is "/usr/bin/x" and the result is "foo,
        // bar". Diversion lines may end in the same path but name no owner in this form, hence the
        // prefix test.
        const qsizetype colon = line.lastIndexOf(QStringLiteral(": "));
        if (colon > 0 && line.mid(colon + 2).trimmed() == path && !line.startsWith(QStringLiteral("diversion ")))
            return line.left(colon).trimmed();
    }
    return {};
}

} // namespace

qint64 MaxPackageSize()
{
    // compressBound is zlib's worst case, slightly above the input length, because incompressible
    // data grows a little. MaxProgramSize is 2^29, so it fits uLong even where that has 32 bits.
    return HeaderSize + qint64(compressBound(uLong(MaxProgramSize)));
}

QByteArray PublicKeyFromHex(const QString &hex)
{
    const QString text = hex.trimmed();
    // Two digits a byte: 32 key bytes need exactly 64 characters once the blanks are trimmed.
    if (text.size() != 2 * PublicKeySize)
        return {};
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

bool Verify(const QString &packageFile, const QByteArray &signature, const QString &publicKeyHex, QString *why)
{
    if (!sodiumReady()) {
        setWhy(why, QStringLiteral("签名校验库初始化失败"));
        return false;
    }
    // An empty result stands for both a missing and a malformed key; the message tells them apart
    // by looking at the setting's text again.
    const QByteArray key = PublicKeyFromHex(publicKeyHex);
    if (key.isEmpty()) {
        setWhy(why,
               publicKeyHex.trimmed().isEmpty()
                   ? QStringLiteral("未设置升级文件的公钥（set/Set.Ini 的 [Install] UpdatePublicKey）")
                   : QStringLiteral("升级文件的公钥应为 64 位十六进制数（set/Set.Ini 的 [Install] UpdatePublicKey）"));
        return false;
    }
    // libsodium takes the signature as a bare pointer and reads 64 bytes from it, so the length
    // must be checked before the call.
    if (signature.size() != SignatureSize) {
        setWhy(why, QStringLiteral("签名应为 %1 字节，收到 %2 字节").arg(SignatureSize).arg(signature.size()));
        return false;
    }
    FileBytes bytes;
    if (!bytes.open(packageFile, why))
        return false;
    // Returns 0 for a match and -1 otherwise. The signature covers the 8-byte length as well as
    // the compressed data.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), bytes.data(),
                                    quint64(bytes.size()),
                                    reinterpret_cast<const unsigned char *>(key.constData())) != 0) {
        setWhy(why, QStringLiteral("签名与升级文件不符"));
        return false;
    }
    return true;
}

// Streams the package through two fixed buffers, so memory use does not grow with the program's
// size.
bool Unpack(const QString &packageFile, const QString &programFile, QString *why)
{
    QFile in(packageFile);
    if (!in.open(QIODevice::ReadOnly)) {
        setWhy(why, QStringLiteral("无法读取升级文件：") + in.errorString());
        return false;
    }
    const QByteArray header = in.read(HeaderSize);
    if (header.size() != HeaderSize) {
        setWhy(why, QStringLiteral("升级文件不足 %1 字节").arg(HeaderSize));
        return false;
    }
    // The bytes 00 00 10 00 00 00 00 00 give 1048576. The range is tested while the value is
    // unsigned; cast first, a length with the top bit set would turn negative and pass the upper
    // limit.
    const quint64 announced = qFromLittleEndian<quint64>(header.constData());
    if (announced == 0 || announced > quint64(MaxProgramSize)) {
        setWhy(
            why,
            QStringLiteral("升级文件声明的程序长度 %1 字节不在 1 到 %2 字节之间").arg(announced).arg(MaxProgramSize));
        return false;
    }
    const qint64 length = qint64(announced);

    // QSaveFile writes to a temporary file and replaces programFile only in commit(). Each return
    // before that discards the temporary file and leaves the target alone.
    QSaveFile out(programFile);
    if (!out.open(QIODevice::WriteOnly)) {
        setWhy(why, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(programFile), out.errorString()));
        return false;
    }
    Inflater z;
    if (!z.ready) {
        setWhy(why, QStringLiteral("解压库初始化失败"));
        return false;
    }
    std::unique_ptr<char[]> inBuf(new char[ChunkSize]);
    std::unique_ptr<char[]> outBuf(new char[ChunkSize]);
    qint64 written = 0;
    bool ended = false;
    bool inputDone = false;
    while (!ended) {
        // Refill only when zlib has used up inBuf: next_in points into it, and reading earlier
        // would overwrite bytes not yet inflated.
        if (z.zs.avail_in == 0 && !inputDone) {
            const qint64 n = in.read(inBuf.get(), ChunkSize);
            if (n < 0) {
                setWhy(why, QStringLiteral("无法读取升级文件：") + in.errorString());
                return false;
            }
            // End of file does not end the loop, as zlib may still hold output from earlier input.
            inputDone = n == 0;
            z.zs.next_in = reinterpret_cast<Bytef *>(inBuf.get());
            z.zs.avail_in = uInt(n);
        }
        z.zs.next_out = reinterpret_cast<Bytef *>(outBuf.get());
        z.zs.avail_out = uInt(ChunkSize);
        const int r = inflate(&z.zs, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            // No break here: the last call usually delivers output too, which still has to pass
            // the length check and be written below.
            ended = true;
        } else if (r == Z_BUF_ERROR && z.zs.avail_in == 0) {
            // Z_BUF_ERROR only means that no progress was possible. With file data left the next
            // round refills; at the end of the file it means a truncated stream.
            if (inputDone)
                break; // the stream stops before its end
        } else if (r != Z_OK) {
            setWhy(why, QStringLiteral("升级文件不是有效的 zlib 压缩数据：%1")
                            .arg(QString::fromLatin1(z.zs.msg ? z.zs.msg : "inflate")));
            return false;
        }
        const qint64 produced = ChunkSize - qint64(z.zs.avail_out);
        // Checked before writing. With 300000 announced, the first full buffer brings 262144; a
        // second full one would make 524288 and is refused, while 37856 bytes end exactly on the
        // length.
        if (written + produced > length) {
            setWhy(why, QStringLiteral("解压后的长度超过声明的 %1 字节").arg(length));
            return false;
        }
        if (produced > 0 && out.write(outBuf.get(), produced) != produced) {
            setWhy(why,
                   QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(programFile), out.errorString()));
            return false;
        }
        written += produced;
    }
    if (!ended) {
        setWhy(why,
               QStringLiteral("升级文件的压缩数据不完整（已解出 %1 字节，应为 %2 字节）").arg(written).arg(length));
        return false;
    }
    // Output that is too long was refused in the loop, so this catches a complete stream that is
    // shorter than announced.
    if (written != length) {
        setWhy(why, QStringLiteral("解压后的长度 %1 字节与声明的 %2 字节不符").arg(written).arg(length));
        return false;
    }
    if (!out.commit()) {
        setWhy(why, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(programFile), out.errorString()));
        return false;
    }
    return true;
}

// The length goes into the header before the data is compressed, so the file must keep its size
// meanwhile; the count after the loop checks this.
bool Pack(const QString &programFile, const QString &packageFile, QString *why)
{
    QFile in(programFile);
    if (!in.open(QIODevice::ReadOnly)) {
        setWhy(why, QStringLiteral("无法读取 %1：%2").arg(QDir::toNativeSeparators(programFile), in.errorString()));
        return false;
    }
    const qint64 length = in.size();
    if (length <= 0 || length > MaxProgramSize) {
        setWhy(why, QStringLiteral("程序文件的长度 %1 字节不在 1 到 %2 字节之间").arg(length).arg(MaxProgramSize));
        return false;
    }
    QSaveFile out(packageFile);
    if (!out.open(QIODevice::WriteOnly)) {
        setWhy(why, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(packageFile), out.errorString()));
        return false;
    }
    std::array<char, HeaderSize> header{};
    qToLittleEndian<quint64>(quint64(length), header.data());
    Deflater z;
    if (!z.ready || out.write(header.data(), HeaderSize) != HeaderSize) {
        setWhy(why, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(packageFile), out.errorString()));
        return false;
    }
    std::unique_ptr<char[]> inBuf(new char[ChunkSize]);
    std::unique_ptr<char[]> outBuf(new char[ChunkSize]);
    qint64 read = 0;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = in.read(inBuf.get(), ChunkSize);
        if (n < 0) {
            setWhy(why, QStringLiteral("无法读取 %1：%2").arg(QDir::toNativeSeparators(programFile), in.errorString()));
            return false;
        }
        read += n;
        // The last chunk must carry Z_FINISH. For 600000 bytes the reads are 262144, 262144 and
        // 75712, and the third reaches the length and finishes. n == 0 ends the loop when the file
        // has shrunk.
        flush = n == 0 || read >= length ? Z_FINISH : Z_NO_FLUSH;
        z.zs.next_in = reinterpret_cast<Bytef *>(inBuf.get());
        z.zs.avail_in = uInt(n);
        // A full output buffer may mean that more is pending, so deflate runs again on the same
        // input. Room left over means the chunk is used up and inBuf may be refilled.
        do {
            z.zs.next_out = reinterpret_cast<Bytef *>(outBuf.get());
            z.zs.avail_out = uInt(ChunkSize);
            deflate(&z.zs, flush);
            const qint64 produced = ChunkSize - qint64(z.zs.avail_out);
            if (out.write(outBuf.get(), produced) != produced) {
                setWhy(why,
                       QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(packageFile), out.errorString()));
                return false;
            }
        } while (z.zs.avail_out == 0);
    } while (flush != Z_FINISH);
    if (read != length) {
        setWhy(why, QStringLiteral("读取 %1 时长度发生了变化").arg(QDir::toNativeSeparators(programFile)));
        return false;
    }
    if (!out.commit()) {
        setWhy(why, QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(packageFile), out.errorString()));
        return false;
    }
    return true;
}

// The outputs are assigned only on success, so a failure leaves the caller's keys as they were.
// Both pointers must be valid.
bool NewKeyPair(QByteArray *publicKey, QByteArray *secretKey)
{
    if (!sodiumReady())
        return false;
    QByteArray pk(PublicKeySize, '\0'), sk(SecretKeySize, '\0');
    if (crypto_sign_keypair(reinterpret_cast<unsigned char *>(pk.data()),
                            reinterpret_cast<unsigned char *>(sk.data())) != 0)
        return false;
    *publicKey = pk;
    *secretKey = sk;
    return true;
}

QByteArray PublicKeyOf(const QByteArray &secretKey)
{
    if (!sodiumReady() || secretKey.size() != SecretKeySize)
        return {};
    // The secret key is the seed followed by the public key; the seed must give that very key again.
    QByteArray pk(PublicKeySize, '\0'), sk(SecretKeySize, '\0');
    // Only the first 32 bytes are read as the seed. Comparing the whole result with secretKey
    // finds damage in either half, since a changed seed yields another public key.
    if (crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(pk.data()),
                                 reinterpret_cast<unsigned char *>(sk.data()),
                                 reinterpret_cast<const unsigned char *>(secretKey.constData())) != 0 ||
        sk != secretKey)
        return {};
    return pk;
}

// Checks only the key's length; whether its two halves belong together is tested by PublicKeyOf.
// An empty result means failure.
QByteArray Sign(const QString &packageFile, const QByteArray &secretKey, QString *why)
{
    if (!sodiumReady() || secretKey.size() != SecretKeySize) {
        setWhy(why, QStringLiteral("私钥应为 %1 字节").arg(SecretKeySize));
        return {};
    }
    FileBytes bytes;
    if (!bytes.open(packageFile, why))
        return {};
    QByteArray sig(SignatureSize, '\0');
    if (crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr, bytes.data(),
                             quint64(bytes.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData())) != 0) {
        setWhy(why, QStringLiteral("签名失败"));
        return {};
    }
    return sig;
}

QString NewProgramFile(const QString &programFile)
{
    // The same folder as the program, so that the swap is a rename within one directory.
    return QFileInfo(programFile).absoluteDir().filePath(QStringLiteral("app.tmp"));
}

QString OldProgramFile(const QString &programFile)
{
    // RemoveLeftovers spells out this name again; change both together.
    return QFileInfo(programFile).absoluteDir().filePath(QStringLiteral("app.tmp4"));
}

SwapResult SwapProgramFile(const QString &programFile, const QString &newFile, const QString &oldFile)
{
    // The new program starts as the old one did (executable, same group access).
    if (QFileInfo::exists(newFile) && !QFile::setPermissions(newFile, QFile::permissions(programFile)))
        return SwapResult::OldNotMoved;
    // QFile::rename does not overwrite an existing file, so an old one has to go first. exists()
    // follows links and is false for a dangling one, hence the isSymLink() test.
    if (QFileInfo(oldFile).exists() || QFileInfo(oldFile).isSymLink())
        QFile::remove(oldFile); // a failure shows in the rename below
    if (!QFile::rename(programFile, oldFile))
        return SwapResult::OldNotMoved;
    // From the rename above until this one succeeds, no file has the program's name. A missing
    // newFile also fails here, and the old program is moved back.
    if (!QFile::rename(newFile, programFile))
        return QFile::rename(oldFile, programFile) ? SwapResult::NewNotMoved : SwapResult::ProgramMissing;
    return SwapResult::Swapped;
}

void RemoveLeftovers(const QString &folder)
{
    QFile::remove(QDir(folder).filePath(QStringLiteral("app.tmp4")));
}

SelfUpdate CanReplaceItself(const QString &programFile, QString *package)
{
    const QFileInfo file(programFile);
    // The folder counts because renaming changes its entries, not just the file. These cheap tests
    // come before the package lookup, which starts a process.
    const QFileInfo folder(file.absolutePath());
    if (!file.exists() || !folder.isWritable() || !writableByMode(file))
        return SelfUpdate::NotWritable;
    QString owner = owningPackage(file.absoluteFilePath());
    const QString canonical = file.canonicalFilePath();
    // When the path goes through a symbolic link, the package database may know only the real
    // file, so that path is looked up too.
    if (owner.isEmpty() && !canonical.isEmpty() && canonical != file.absoluteFilePath())
        owner = owningPackage(canonical);
    if (!owner.isEmpty()) {
        // Written only for this result; otherwise the caller's string stays untouched.
        if (package)
            *package = owner;
        return SelfUpdate::OwnedByPackage;
    }
    return SelfUpdate::Possible;
}

} // namespace UpdatePackage
