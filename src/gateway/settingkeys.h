#pragma once

// Every key the program keeps in a Set.Ini: the program-wide one in set/ (AppInfo.IniFile) and each account
// set's own (CurZtInfo.IniFile). Windows keep their remembered choices in their own section, named after
// their sName.

#include "common/inikey.h"

namespace SetIni {

// --- program-wide set/Set.Ini

// The account set chosen last; the chooser selects it again.
inline constexpr IniKeyStr LastZangTao{u"LastZangTao", u"LastZangTao", u""};

// The folder of the file chosen last in a save or open dialog; the next dialog starts there.
inline constexpr IniKeyStr LastFileFolder{u"LastFileFolder", u"FileDialog", u""};

// Installation settings (InstallSettings): the database login and online update. Written once with these
// defaults when missing, so that an administrator can change them in the file.
inline constexpr QStringView DatabaseSection = u"Database";
inline constexpr QStringView InstallSection = u"Install";
inline constexpr IniKeyStr DbUser{u"User", DatabaseSection, u"sysdba"};
inline constexpr IniKeyStr DbPassword{u"Password", DatabaseSection, u"plumbcord"};
inline constexpr IniKeyStr DbCharset{u"Charset", DatabaseSection, u"UTF8"};
inline constexpr IniKeyStr UpdateBaseUrl{u"UpdateBaseUrl", InstallSection, u""};
inline constexpr IniKeyStr UpdatePublicKey{u"UpdatePublicKey", InstallSection, u""}; // Ed25519, hexadecimal
inline constexpr IniKeyStr DefaultManagementPassword{u"DefaultManagementPassword", InstallSection, u"888"};

// --- the account set's Set.Ini

// The operator who logged in last, in the login dialog's section.
inline constexpr IniKeyStr LastUser{u"LastUser", u"FrmDenLu", u""};

// Type-ahead suggestions (杂项设置).
inline constexpr IniKeyBool QiYonShiShiTiShi{u"QiYonShiShiTiShi", u"sys", false};
inline constexpr IniKeyInt ShiShiTiShiHangSu{u"ShiShiTiShiHangSu", u"sys", 10};

// The entry forms of master data: stay open for the next record after a save (modes 2 and 3), in the form's
// own section (its sName): 1 ticked (the default), 0 not.
inline constexpr IniWindowKeyInt ChkAfterSaveAdd{u"chkAfterSaveAdd"};
inline constexpr int ChkAfterSaveAddDefault = 1;

// A window's size, in its own section; the default is its designed size.
inline constexpr IniWindowKeyInt FormWidth{u"FormWidth"};
inline constexpr IniWindowKeyInt FormHeight{u"FormHeight"};

} // namespace SetIni
