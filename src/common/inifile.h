#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct IniDocument;

// A settings file with the semantics of the Windows profile functions: sections and keys compared without
// regard to letter case, the first match wins, blanks around names and values trimmed, and every write
// changes one key in place and keeps the rest of the file (comments, order, unknown keys) as it was.
// Files are read as UTF-8 when they carry a byte-order mark or are valid UTF-8, otherwise as GBK, and are
// written back in the encoding they were read in (GBK for a new file, as the system code page of the
// installations these files come from; UTF-8 with a byte-order mark once a value needs characters GBK lacks).
// Lines starting with ';' are comments; lines that are neither a section, a comment nor key=value are kept but
// mean nothing; a value enclosed in a pair of quotes reads without them. A file that cannot be read (or is
// far too large to be a settings file) reads as empty and refuses writes. A file is read in one pass into an
// index of its sections and keys; every call reads the file again, as the profile functions do, and reuses
// the index while the file's bytes are unchanged.
class IniFile
{
public:
    explicit IniFile(QString path);

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // The whole trimmed value must be a decimal integer in range; anything else ("12abc", "") gives `def`.
    int readInt(const QString &section, const QString &key, int def = 0) const;
    // An integer as readInt reads it, non-zero meaning true.
    bool readBool(const QString &section, const QString &key, bool def = false) const;
    // Writing creates the file and the section when missing (not the folder). Returns false when the file
    // cannot be written or a name cannot stand in the file (empty key, '=' in a key, ']' in a section, line
    // breaks). Line breaks in a value become blanks.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool eraseKey(const QString &section, const QString &key);
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// One reading of a settings file for a caller that asks for many keys at once (a grid layout: six keys per
// column): the file is read and indexed once, and every key is answered from that reading with the same
// semantics as IniFile. A missing or unreadable file answers every key with its default.
class IniSnapshot
{
public:
    explicit IniSnapshot(const QString &path);
    ~IniSnapshot();

    bool isLoaded() const { return m_doc != nullptr; }
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInt(const QString &section, const QString &key, int def = 0) const;
    bool readBool(const QString &section, const QString &key, bool def = false) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    std::shared_ptr<const IniDocument> m_doc;
};
