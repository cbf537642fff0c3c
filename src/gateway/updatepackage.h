#pragma once

// The online update's files, without any window: the package the update server offers, its signature, and
// the swap of the program file. The dialog (TFrmUpdateForm) downloads; everything it then does to files is
// here, so that sendora-admin can make and sign packages with the same code that checks them.
//
// Package ("app.zip" on the server, despite the name not a ZIP archive):
//   offset 0, 8 bytes  the length of the program file, unsigned little-endian
//   offset 8, rest     the program file as one zlib stream (RFC 1950)
// Signature ("app.zip.sig"): the 64-byte detached Ed25519 signature of the whole package as downloaded.
// Its public key is the installation setting UpdatePublicKey, 64 hexadecimal digits.

#include <QByteArray>
#include <QString>

namespace UpdatePackage {

// The largest program a package may announce; a larger length is refused before anything is written.
inline constexpr qint64 MaxProgramSize = 512LL * 1024 * 1024;
inline constexpr int HeaderSize = 8;
inline constexpr int SignatureSize = 64;
inline constexpr int PublicKeySize = 32;
inline constexpr int SecretKeySize = 64;

// The largest package that a program of MaxProgramSize can need (header and zlib's bound): a download
// growing beyond it is not a package.
qint64 MaxPackageSize();

// The 32 key bytes of 64 hexadecimal digits (blanks around them ignored); empty for anything else.
QByteArray PublicKeyFromHex(const QString &hex);

// True when `signature` is the signature of the file's whole content by the key `publicKeyHex`. False,
// with the reason, for a missing or malformed key, a signature of another length, an unreadable file or a
// signature that does not match.
bool Verify(const QString &packageFile, const QByteArray &signature, const QString &publicKeyHex, QString *why);

// Writes the program inside the package to `programFile` (replacing it only when complete). False, with the
// reason, when the package is shorter than its header, announces 0 bytes or more than MaxProgramSize, is
// not one complete zlib stream, or inflates to any other length than announced; `programFile` is then as
// it was. Inflating stops as soon as the output would pass the announced length, so a package that
// inflates without end cannot fill the disk.
bool Unpack(const QString &packageFile, const QString &programFile, QString *why);

// The maker's side (sendora-admin): the package of a program file, a new key pair, the signature of a
// package by a secret key (libsodium's 64-byte form, seed and public key).
bool Pack(const QString &programFile, const QString &packageFile, QString *why);
bool NewKeyPair(QByteArray *publicKey, QByteArray *secretKey);
QByteArray PublicKeyOf(const QByteArray &secretKey); // empty for a malformed or damaged secret key
QByteArray Sign(const QString &packageFile, const QByteArray &secretKey, QString *why);

// The program file beside the running one: the new file "app.tmp" before the swap, the previous program
// "app.tmp4" after it (removed at the next start).
QString NewProgramFile(const QString &programFile);
QString OldProgramFile(const QString &programFile);

enum class SwapResult
{
    Swapped,        // the new file is the program, the previous one is oldFile
    OldNotMoved,    // the program could not be moved aside; nothing changed
    NewNotMoved,    // the new file could not take the program's name; the program was moved back
    ProgramMissing, // as NewNotMoved, but moving the program back failed too: it is oldFile now
};
// Removes oldFile, renames the program to oldFile and newFile to the program's name. When the second rename
// fails the first is undone, so the program file is never missing.
SwapResult SwapProgramFile(const QString &programFile, const QString &newFile, const QString &oldFile);

// Removes the previous program ("app.tmp4") that an update left in `folder`; nothing when absent.
void RemoveLeftovers(const QString &folder);

// Whether the program file can replace itself: its folder and the file must be writable by this user (by the
// file's mode, also for root), and no package of the system may own it (only the package manager may
// change such a file). `package` gets the owning package's name.
enum class SelfUpdate
{
    Possible,
    NotWritable,
    OwnedByPackage,
};
SelfUpdate CanReplaceItself(const QString &programFile, QString *package = nullptr);

} // namespace UpdatePackage
