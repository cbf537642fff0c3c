#pragma once

// Typed keys of a settings file: a key's name, its section and the value it reads as while missing, declared
// once and used for every access, so that readers and writers cannot disagree on any of them. Every access
// opens and closes the file, as IniReadStr and IniWriteStr do; the string forms taking an IniFile serve callers
// that already hold one. Integers are stored in decimal, booleans as 1 or 0, lists joined by ",".

#include <QString>
#include <QStringList>
#include <QStringView>

class IniFile;

struct IniKeyStr
{
    QStringView key;
    QStringView section;
    QStringView def;

    QString read(const QString &file) const;
    QString read(const IniFile &ini) const;
    bool write(const QString &file, const QString &value) const;
    bool write(IniFile &ini, const QString &value) const;
    // Whether the file has the key at all (whatever its value).
    bool exists(const IniFile &ini) const;
};

struct IniKeyInt
{
    QStringView key;
    QStringView section;
    int def = 0;

    // A value that is not a whole decimal number reads as `def`.
    int read(const QString &file) const;
    bool write(const QString &file, int value) const;
};

struct IniKeyBool
{
    QStringView key;
    QStringView section;
    bool def = false;

    // Any integer other than 0 reads as true; a value that is not an integer reads as `def`.
    bool read(const QString &file) const;
    bool write(const QString &file, bool value) const;
};

struct IniKeyList
{
    QStringView key;
    QStringView section;
    QStringView def; // the default list as stored: joined by ","

    // The stored value is trimmed and split at "," as IniReadStrList reads it (a trailing "," adds no item).
    QStringList read(const QString &file) const;
    bool write(const QString &file, const QStringList &value) const;
    QStringList defaultList() const;
};

// A key kept in each window's own section (the window's sName); the section, and the default where it is
// the window's own (its designed size), come with each access.
struct IniWindowKeyInt
{
    QStringView key;

    int read(const QString &file, const QString &section, int def) const;
    bool write(const QString &file, const QString &section, int value) const;
};

// A yes/no kept in each window's own section, like IniWindowKeyInt (stored as 1 or 0).
struct IniWindowKeyBool
{
    QStringView key;

    bool read(const QString &file, const QString &section, bool def) const;
    bool write(const QString &file, const QString &section, bool value) const;
};

// A text kept in each window's own section, like IniWindowKeyInt.
struct IniWindowKeyStr
{
    QStringView key;

    QString read(const QString &file, const QString &section, const QString &def) const;
    bool write(const QString &file, const QString &section, const QString &value) const;
};
