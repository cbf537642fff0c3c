// The online update's files on real files in a temporary folder: packing and unpacking the package, refusing
// every package that is not exactly what its header says (without filling the disk or touching the target),
// Ed25519 signatures, the swap of a program file with its rollback, and whether a program may replace itself.

#include "gateway/updatepackage.h"
#include "testfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

using namespace Qt::StringLiterals;
namespace U = UpdatePackage;

namespace {

// The same seed gives the same bytes on each run, so a failing row can be repeated. Random bytes
// hardly compress, which keeps the packed form about as large as the input.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray b(n, '\0');
    QRandomGenerator g(seed);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(g.generate() & 0xff);
    return b;
}

// A package by hand: any announced length before any zlib stream.
QByteArray package(quint64 announced, const QByteArray &compressed)
{
    QByteArray header(8, '\0');
    qToLittleEndian<quint64>(announced, header.data());
    return header + compressed;
}

QByteArray zlibOf(const QByteArray &data)
{
    // qCompress puts its own 4-byte length before the zlib stream.
    return qCompress(data, 9).mid(4);
}

} // namespace

// Each test works in a QTemporaryDir of its own, so tests share no files and can run in any order.
// Many of them end by listing the folder, which catches a stray temporary file as well as a wrong
// result.
class TstUpdatePackage : public QObject
{
    Q_OBJECT

private slots:
    void packThenUnpack_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("replacesOld"); // an older file stands at the target
        QTest::newRow("one byte") << QByteArray("x") << false;
        // Hardly compressible, so both the program and its package are around 300 KB and reading
        // as well as writing has to go through several chunks.
        QTest::newRow("random 300 KB, more than one chunk either way") << randomBytes(300 * 1024, 7) << true;
        // The opposite case: the stream shrinks to a few KB, so one piece of input has to be
        // inflated again and again until its output is used up.
        QTest::newRow("3 MB of zeros, many output chunks from one input chunk")
            << QByteArray(3 * 1024 * 1024, '\0') << true;
    }
    void packThenUnpack()
    {
        QFETCH(QByteArray, program);
        QFETCH(bool, replacesOld);
        QTemporaryDir dir;
        const QString prog = dir.filePath(u"prog"_s), pkg = dir.filePath(u"app.zip"_s),
                      out = dir.filePath(u"app.tmp"_s);
        QVERIFY(WriteFileBytes(prog, program));
        // Unpacking must replace an existing target, not fail on it or append to it.
        if (replacesOld)
            QVERIFY(WriteFileBytes(out, "an older file"));
        QString why;
        QVERIFY2(U::Pack(prog, pkg, &why), qPrintable(why));
        const QByteArray packed = ReadFileBytes(pkg);
        // The first 8 bytes hold the unpacked length in little-endian order, whatever the byte
        // order of the machine.
        QCOMPARE(qFromLittleEndian<quint64>(packed.constData()), quint64(program.size()));
        // The rest is one plain zlib stream, as any zlib reader sees it.
        QByteArray inflated(program.size(), '\0');
        // On entry this is the room in the buffer. uncompress returns Z_OK only when a complete
        // stream fits into it, so a stream holding more than the program would fail here.
        uLongf size = uLongf(inflated.size());
        QCOMPARE(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size,
                            reinterpret_cast<const Bytef *>(packed.constData() + 8), uLong(packed.size() - 8)),
                 Z_OK);
        QCOMPARE(inflated, program);

        QVERIFY2(U::Unpack(pkg, out, &why), qPrintable(why));
        QCOMPARE(ReadFileBytes(out), program);
        // Exactly these three names: whatever Unpack may write along the way must be gone once it
        // has succeeded.
        QCOMPARE(FilesIn(dir.path()), (QStringList{u"app.tmp"_s, u"app.zip"_s, u"prog"_s}));
    }

    // Anything but exactly the announced program is refused; the target keeps what it had and no partial or
    // temporary file is left behind.
    void refusedPackages_data()
    {
        // Every row but the first few starts from the same 204800-byte program and its stream z,
        // with one thing wrong, so that the reason given can be tied to that one fault.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // a part of the reason given
        const QByteArray program = randomBytes(200 * 1024, 3);
        const QByteArray z = zlibOf(program);
        QTest::newRow("empty") << QByteArray() << u"不足 8 字节"_s;
        QTest::newRow("shorter than the header") << QByteArray("\x05\0\0", 3) << u"不足 8 字节"_s;
        QTest::newRow("header only") << package(program.size(), {}) << u"不完整"_s;
        QTest::newRow("announces 0 bytes") << package(0, zlibOf({})) << u"不在 1 到"_s;
        // The stream itself is good here, so the refusal has to come from the announced length
        // alone.
        QTest::newRow("announces more than the limit") << package(quint64(U::MaxProgramSize) + 1, z) << u"不在 1 到"_s;
        // Announces 4294967296 + 204800 = 4295172096 bytes. A length cut to 32 bits would come out
        // as 204800, the true size, and the package would be accepted.
        QTest::newRow("announced length in the high 32 bits")
            << package((quint64(1) << 32) | quint64(program.size()), z) << u"不在 1 到"_s;
        QTest::newRow("not a zlib stream") << package(program.size(), randomBytes(4096, 5)) << u"zlib"_s;
        QTest::newRow("zlib stream cut short") << package(program.size(), z.left(z.size() / 2)) << u"不完整"_s;
        // The last 4 bytes of a zlib stream are its Adler-32 value. Without them all the program
        // bytes can still be inflated, but the stream never reports its end, so a matching length
        // alone must not be enough.
        QTest::newRow("zlib stream without its check value")
            << package(program.size(), z.left(z.size() - 4)) << u"不完整"_s;
        // Announces 204801 while the stream ends properly after 204800, so the shortfall shows
        // only at the end of the stream.
        QTest::newRow("announces more than the stream holds") << package(program.size() + 1, z) << u"与声明的"_s;
        // Announces 204799, so the last byte of the stream is one too many.
        QTest::newRow("announces less than the stream holds") << package(program.size() - 1, z) << u"超过"_s;
        // Inverts one byte in the middle and keeps the length. The fault may show while decoding
        // or only at the check value; in both cases the reason must name zlib.
        QTest::newRow("damaged stream") << [&] {
            QByteArray damaged = z;
            damaged[damaged.size() / 2] = char(~damaged[damaged.size() / 2]);
            return package(program.size(), damaged);
        }() << u"zlib"_s;
    }
    void refusedPackages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString pkg = dir.filePath(u"app.zip"_s), out = dir.filePath(u"app.tmp"_s);
        QVERIFY(WriteFileBytes(pkg, bytes));
        // Known content at the target makes it visible if a refused package overwrites, empties or
        // removes it.
        QVERIFY(WriteFileBytes(out, "what stood there before"));
        QString why;
        QVERIFY(!U::Unpack(pkg, out, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(ReadFileBytes(out), QByteArray("what stood there before"));
        QCOMPARE(FilesIn(dir.path()), (QStringList{u"app.tmp"_s, u"app.zip"_s}));
    }

    // 256 MB of zeros in a package of a few hundred KB that announces 1 MB: inflating stops just past 1 MB.
    void inflatingWithoutEndStopsAtTheAnnouncedLength()
    {
        QTemporaryDir dir;
        const QString pkg = dir.filePath(u"app.zip"_s), out = dir.filePath(u"app.tmp"_s);
        QByteArray bomb;
        {
            // Built with zlib directly, feeding one 1 MB block 256 times, so the test itself never
            // holds 256 MB in memory.
            z_stream zs{};
            QVERIFY(deflateInit(&zs, 9) == Z_OK);
            const QByteArray zeros(1024 * 1024, '\0');
            QByteArray buf(64 * 1024, '\0');
            for (int i = 0; i < 256; ++i) {
                // zlib declares next_in without const by default, though deflate only reads from
                // it; hence the cast.
                zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
                zs.avail_in = uInt(zeros.size());
                // Z_FINISH goes with the last block only. Given earlier it would end the stream
                // before all 256 blocks were in.
                const int flush = i == 255 ? Z_FINISH : Z_NO_FLUSH;
                // A completely filled buffer means deflate may have more output waiting, so it is
                // called again with the buffer emptied. Space left over means this block is done,
                // or with Z_FINISH that the stream is complete.
                do {
                    zs.next_out = reinterpret_cast<Bytef *>(buf.data());
                    zs.avail_out = uInt(buf.size());
                    deflate(&zs, flush);
                    bomb.append(buf.constData(), buf.size() - zs.avail_out);
                } while (zs.avail_out == 0);
            }
            deflateEnd(&zs);
        }
        // Makes sure the package is really small, smaller than even the 1 MB it announces, so that
        // its file size gives no hint of what it holds.
        QVERIFY(bomb.size() < 1024 * 1024);
        QVERIFY(WriteFileBytes(pkg, package(1024 * 1024, bomb)));
        QString why;
        QVERIFY(!U::Unpack(pkg, out, &why));
        QVERIFY2(why.contains(u"超过"_s), qPrintable(why));
        // No target stood here beforehand, so a refusal must not create one either.
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(FilesIn(dir.path()), QStringList{u"app.zip"_s});
    }

    // An empty program is refused at packing just as Unpack refuses an announced length of 0. A
    // missing source fails too, and in neither case is a package file left behind.
    void packRefusesWhatCannotBeAProgram()
    {
        QTemporaryDir dir;
        QString why;
        QVERIFY(WriteFileBytes(dir.filePath(u"empty"_s), {}));
        QVERIFY(!U::Pack(dir.filePath(u"empty"_s), dir.filePath(u"p"_s), &why));
        QVERIFY(!U::Pack(dir.filePath(u"missing"_s), dir.filePath(u"p"_s), &why));
        QCOMPARE(FilesIn(dir.path()), QStringList{u"empty"_s});
    }

    // The change column names what the test alters after signing. Rows with a wrong length or a
    // malformed key expect a reason of their own, distinct from the one for a signature that does
    // not match.
    void signatures_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the maker's signature") << u"none"_s << true << QString();
        QTest::newRow("key in upper case with blanks") << u"upper key"_s << true << QString();
        QTest::newRow("another key's signature") << u"other key"_s << false << u"不符"_s;
        QTest::newRow("one byte of the package changed") << u"package"_s << false << u"不符"_s;
        QTest::newRow("one byte of the signature changed") << u"signature"_s << false << u"不符"_s;
        QTest::newRow("short signature") << u"short"_s << false << u"64 字节"_s;
        QTest::newRow("long signature") << u"long"_s << false << u"64 字节"_s;
        QTest::newRow("no signature") << u"missing"_s << false << u"64 字节"_s;
        QTest::newRow("no key") << u"no key"_s << false << u"未设置"_s;
        QTest::newRow("key not hexadecimal") << u"bad key"_s << false << u"64 位十六进制"_s;
        QTest::newRow("key too short") << u"short key"_s << false << u"64 位十六进制"_s;
    }
    void signatures()
    {
        QFETCH(QString, change);
        QFETCH(bool, valid);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString pkg = dir.filePath(u"app.zip"_s);
        QByteArray bytes = randomBytes(100 * 1024, 11);
        QVERIFY(WriteFileBytes(pkg, bytes));
        QByteArray pk, sk;
        QVERIFY(U::NewKeyPair(&pk, &sk));
        // The public key can be derived again from the secret key alone, and must be the same one.
        QCOMPARE(U::PublicKeyOf(sk), pk);
        QString why;
        QByteArray sig = U::Sign(pkg, sk, &why);
        QCOMPARE(sig.size(), U::SignatureSize);
        // Verify takes the key as text: 32 bytes become 64 hexadecimal digits. The signature stays
        // in raw bytes.
        QString key = QString::fromLatin1(pk.toHex());

        if (change == u"upper key") {
            key = u"  "_s + key.toUpper() + u"\n"_s;
        } else if (change == u"other key") {
            QByteArray pk2, sk2;
            QVERIFY(U::NewKeyPair(&pk2, &sk2));
            // A well-formed signature over the very same file, so only the key tells it apart from
            // the right one.
            sig = U::Sign(pkg, sk2, &why);
        } else if (change == u"package") {
            // Flips the lowest bit of one byte and writes the file again, because Verify reads the
            // package from disk.
            bytes[5000] = char(bytes[5000] ^ 1);
            QVERIFY(WriteFileBytes(pkg, bytes));
        } else if (change == u"signature") {
            // The length stays right, so this must fail in the signature check and not in the
            // length check.
            sig[10] = char(sig[10] ^ 0x40);
        } else if (change == u"short") {
            sig.chop(1);
        } else if (change == u"long") {
            sig.append('\0');
        } else if (change == u"missing") {
            sig.clear();
        } else if (change == u"no key") {
            key.clear();
        } else if (change == u"bad key") {
            // The right number of characters but no hexadecimal digits, so counting them is not
            // enough.
            key = QString(64, u'z');
        } else if (change == u"short key") {
            // Two digits are one byte: 62 digits give 31 bytes.
            key.chop(2);
        }
        // Drops anything left by signing, so the text checked below comes from Verify.
        why.clear();
        QCOMPARE(U::Verify(pkg, sig, key, &why), valid);
        // Rows that are accepted have an empty reason, which any text contains, so this check has
        // effect only for refusals.
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // Signing and verifying look at the file's bytes and not at whether they form a package, so an
    // empty file passes while a missing one fails. A null pointer for the reason is accepted by
    // both.
    void emptyPackageIsSignedAndCheckedToo()
    {
        QTemporaryDir dir;
        const QString pkg = dir.filePath(u"app.zip"_s);
        QVERIFY(WriteFileBytes(pkg, {}));
        QByteArray pk, sk;
        QVERIFY(U::NewKeyPair(&pk, &sk));
        const QByteArray sig = U::Sign(pkg, sk, nullptr);
        QVERIFY(U::Verify(pkg, sig, QString::fromLatin1(pk.toHex()), nullptr));
        QVERIFY(!U::Verify(dir.filePath(u"missing"_s), sig, QString::fromLatin1(pk.toHex()), nullptr));
    }

    // The swap on a copy of a program file: the new file takes the name and the mode, the old one becomes
    // app.tmp4 (replacing a leftover), and the next start removes it.
    void swapReplacesTheProgram()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath(u"sendora"_s);
        QVERIFY(WriteFileBytes(prog, "old program"));
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        QVERIFY(QFile::setPermissions(prog, mode));
        // Both names lie in the program's own folder, so the swap can be done with renames inside
        // one folder.
        const QString newFile = U::NewProgramFile(prog), oldFile = U::OldProgramFile(prog);
        QCOMPARE(newFile, dir.filePath(u"app.tmp"_s));
        QCOMPARE(oldFile, dir.filePath(u"app.tmp4"_s));
        QVERIFY(WriteFileBytes(newFile, "new program"));
        QVERIFY(WriteFileBytes(oldFile, "left over by an earlier update"));

        QCOMPARE(U::SwapProgramFile(prog, newFile, oldFile), U::SwapResult::Swapped);
        QCOMPARE(ReadFileBytes(prog), QByteArray("new program"));
        // On Unix, Qt also reports what the current user may do in the User flags. They were not
        // part of the mode set above, so they are masked out before comparing.
        QCOMPARE(QFile::permissions(prog) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 mode);
        QCOMPARE(ReadFileBytes(oldFile), QByteArray("old program"));
        QVERIFY(!QFileInfo::exists(newFile));

        U::RemoveLeftovers(dir.path());
        QCOMPARE(FilesIn(dir.path()), QStringList{u"sendora"_s});
        U::RemoveLeftovers(dir.path()); // nothing left: nothing happens
        QCOMPARE(FilesIn(dir.path()), QStringList{u"sendora"_s});
    }

    // When the new file cannot take the program's name, the program is moved back: it is never missing.
    void secondRenameFailingPutsTheProgramBack()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath(u"sendora"_s);
        QVERIFY(WriteFileBytes(prog, "old program"));
        // The new file went away between unpacking and the swap.
        QCOMPARE(U::SwapProgramFile(prog, U::NewProgramFile(prog), U::OldProgramFile(prog)),
                 U::SwapResult::NewNotMoved);
        QCOMPARE(ReadFileBytes(prog), QByteArray("old program"));
        QCOMPARE(FilesIn(dir.path()), QStringList{u"sendora"_s});
    }

    // The program cannot be moved aside (a folder stands where app.tmp4 goes): nothing changes.
    void firstRenameFailingChangesNothing()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath(u"sendora"_s);
        QVERIFY(WriteFileBytes(prog, "old program"));
        const QString newFile = U::NewProgramFile(prog), oldFile = U::OldProgramFile(prog);
        QVERIFY(WriteFileBytes(newFile, "new program"));
        // The folder has something in it, so it can be neither replaced by a rename nor cleared
        // away like a leftover file.
        QVERIFY(QDir().mkpath(oldFile + u"/inside"_s));
        QCOMPARE(U::SwapProgramFile(prog, newFile, oldFile), U::SwapResult::OldNotMoved);
        QCOMPARE(ReadFileBytes(prog), QByteArray("old program"));
        QCOMPARE(ReadFileBytes(newFile), QByteArray("new program"));
    }

    void whetherAProgramMayReplaceItself()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath(u"sendora"_s);
        QVERIFY(WriteFileBytes(prog, "program"));
        QCOMPARE(U::CanReplaceItself(prog), U::SelfUpdate::Possible);
        // No write bit for anyone: read-only on purpose, also for root.
        QVERIFY(QFile::setPermissions(prog, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
        QCOMPARE(U::CanReplaceItself(prog), U::SelfUpdate::NotWritable);
        QCOMPARE(U::CanReplaceItself(dir.filePath(u"missing"_s)), U::SelfUpdate::NotWritable);

        // A file of a system package: only its package manager may replace it.
        const QString query = QStandardPaths::findExecutable(u"dpkg-query"_s);
        // Without dpkg there is no ownership to ask about; the checks above have already run by
        // then.
        if (query.isEmpty())
            QSKIP("no package database on this system");
        // Symbolic links are resolved first, so the question is about the real file.
        const QString owned = QFileInfo(query).canonicalFilePath();
        QString package;
        const U::SelfUpdate result = U::CanReplaceItself(owned, &package);
        // The result depends on who runs the test. An ordinary user usually cannot write to the
        // system folder and gets NotWritable, which is then confirmed on the folder itself. Where
        // writing is possible, as for root, the package database has to decide, and dpkg-query
        // belongs to the package dpkg.
        if (result == U::SelfUpdate::NotWritable)
            QCOMPARE(QFileInfo(QFileInfo(owned).absolutePath()).isWritable(), false);
        else {
            QCOMPARE(result, U::SelfUpdate::OwnedByPackage);
            QCOMPARE(package, u"dpkg"_s);
        }
    }
};

// Starts without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TstUpdatePackage)
#include "tst_updatepackage.moc"
