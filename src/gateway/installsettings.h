#pragma once

#include "gateway/settingkeys.h"

#include <QString>

class IniFile;

// The settings of one installation, kept in the program-wide set/Set.Ini so that no connection detail or
// default secret lives in the code. A missing key takes the default shown here (declared in settingkeys.h).
//
//   [Database]  User=sysdba  Password=plumbcord  Charset=UTF8
//   [Install]   UpdateBaseUrl=  UpdatePublicKey=  DefaultManagementPassword=888
//   [Server]    User=  Password=      (account sets on a Firebird server; only read, never written)
//
// UpdatePublicKey is the update packages' Ed25519 public key in hexadecimal; an empty key or base URL
// leaves online update unconfigured.
struct InstallSettings
{
    QString dbUser = SetIni::DbUser.def.toString();
    QString dbPassword = SetIni::DbPassword.def.toString();
    QString dbCharset = SetIni::DbCharset.def.toString();
    QString updateBaseUrl = SetIni::UpdateBaseUrl.def.toString();
    QString updatePublicKey = SetIni::UpdatePublicKey.def.toString();
    QString defaultManagementPassword = SetIni::DefaultManagementPassword.def.toString();
    // The login of account sets on a server ([Server] User, Password), read but never written.
    QString serverUser = SetIni::ServerUser.def.toString();
    QString serverPassword = SetIni::ServerPassword.def.toString();

    static InstallSettings load(const IniFile &ini);
    // Writes only the keys the file does not have yet, so that an administrator's edits survive.
    // False when the file cannot be written.
    bool writeMissing(IniFile &ini) const;
    bool operator==(const InstallSettings &) const = default;
};
