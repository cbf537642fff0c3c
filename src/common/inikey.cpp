/*
 * Binds each key declaration to the settings file by two routes. IniKeyStr works on an IniFile, so
 * its string forms can share one that the caller holds; the other key types call the IniRead and
 * IniWrite helpers with a file name. Those helpers take the key before the section, then file and
 * default when reading but value and file when writing. Several of these arguments are plain
 * strings, so a swapped pair still compiles.
 */
#include "common/inikey.h"

#include "common/inifile.h"
#include "common/utils.h"

QString IniKeyStr::read(const QString &file) const
{
    return read(IniFile(file));
}

// The members are views that own no text: what they point at, normally literals, must outlive the
// key.
QString IniKeyStr::read(const IniFile &ini) const
{
    return ini.readString(section.toString(), key.toString(), def.toString());
}

bool IniKeyStr::write(const QString &file, const QString &value) const
{
    IniFile ini(file);
    return write(ini, value);
}

bool IniKeyStr::write(IniFile &ini, const QString &value) const
{
    return ini.writeString(section.toString(), key.toString(), value);
}

// Looks in the key list instead of reading the value, because an empty value, or one equal to
// `def`, would read just like a missing key. Case is ignored, as in the lookups of IniFile.
bool IniKeyStr::exists(const IniFile &ini) const
{
    return ini.keys(section.toString()).contains(key.toString(), Qt::CaseInsensitive);
}

int IniKeyInt::read(const QString &file) const
{
    return IniReadInt(key.toString(), section.toString(), file, def);
}

bool IniKeyInt::write(const QString &file, int value) const
{
    return IniWriteInt(key.toString(), section.toString(), value, file);
}

bool IniKeyBool::read(const QString &file) const
{
    return IniReadBool(key.toString(), section.toString(), file, def);
}

bool IniKeyBool::write(const QString &file, bool value) const
{
    return IniWriteBool(key.toString(), section.toString(), value, file);
}

QStringList IniKeyList::read(const QString &file) const
{
    return IniReadStrList(key.toString(), section.toString(), file, defaultList());
}

// Items must not contain a comma: {"a,b", "c"} is stored as a,b,c and reads back as three items.
bool IniKeyList::write(const QString &file, const QStringList &value) const
{
    return IniWriteStr(key.toString(), section.toString(), value.join(u','), file);
}

QStringList IniKeyList::defaultList() const
{
    return SplitStr(def.toString(), QStringLiteral(","));
}

int IniWindowKeyInt::read(const QString &file, const QString &section, int def) const
{
    return IniReadInt(key.toString(), section, file, def);
}

bool IniWindowKeyInt::write(const QString &file, const QString &section, int value) const
{
    return IniWriteInt(key.toString(), section, value, file);
}

bool IniWindowKeyBool::read(const QString &file, const QString &section, bool def) const
{
    return IniReadBool(key.toString(), section, file, def);
}

bool IniWindowKeyBool::write(const QString &file, const QString &section, bool value) const
{
    return IniWriteBool(key.toString(), section, value, file);
}

QString IniWindowKeyStr::read(const QString &file, const QString &section, const QString &def) const
{
    return IniReadStr(key.toString(), section, file, def);
}

bool IniWindowKeyStr::write(const QString &file, const QString &section, const QString &value) const
{
    return IniWriteStr(key.toString(), section, value, file);
}
