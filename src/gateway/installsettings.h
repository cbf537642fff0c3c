#pragma once

#include <QString>

class IniFile;

// The settings of one installation, kept in the program-wide set/Set.Ini so that no connection detail or
// default secret lives in the code. A missing key takes the default shown here.
//
//   [Database]  User=sysdba  Password=plumbcord  Charset=UTF8
//   [Install]   UpdateBaseUrl=  UpdatePublicKey=  DefaultManagementPassword=888
//
// UpdatePublicKey is the update packages' Ed25519 public key in hexadecimal; an empty key or base URL
// leaves online update unconfigured.
struct InstallSettings
{
    QString dbUser = QStringLiteral("sysdba");
    QString dbPassword = QStringLiteral("plumbcord");
    QString dbCharset = QStringLiteral("UTF8");
    QString updateBaseUrl;
    QString updatePublicKey;
    QString defaultManagementPassword = QStringLiteral("888");

    static InstallSettings load(const IniFile &ini);
    // Writes only the keys the file does not have yet, so that an administrator's edits survive.
    // False when the file cannot be written.
    bool writeMissing(IniFile &ini) const;
    bool operator==(const InstallSettings &) const = default;

    static const QString DatabaseSection;
    static const QString InstallSection;
};
