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

// The main window's place: "x,y,width,height" it returns to from maximised, and the name of the screen it was
// on; written when it closes, read when the program starts.
inline constexpr IniKeyStr MainWindowGeometry{u"Geometry", u"FrmZuCuangKou", u""};
inline constexpr IniKeyStr MainWindowScreen{u"Screen", u"FrmZuCuangKou", u""};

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
// The digest of the default print templates last added to defzt/dymb.mdb: the next start leaves the template
// database alone while the program's defaults are the same.
inline constexpr IniKeyStr DefaultTemplatesAdded{u"Added", u"DefaultTemplates", u""};

// The login of account sets on a Firebird server (serverset.h): in the installation's set/Set.Ini and, for one
// account set, in its own Set.Ini (which comes first). Read only: an administrator writes them; the program
// never writes a password into a file. Empty by default: no login is built in.
inline constexpr QStringView ServerSection = u"Server";
inline constexpr IniKeyStr ServerUser{u"User", ServerSection, u""};
inline constexpr IniKeyStr ServerPassword{u"Password", ServerSection, u""};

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

// --- printing (account set's Set.Ini, except ShdExpfdName)

// The template chooser's section: kind + "LastTemp" (the template used last for a kind), kind + "SEdt1" (the
// copies used last for a kind, 1 when missing or outside 1 to 10) and "Cbb1Text" (the printer used last).
inline constexpr QStringView MuBanXuanZeSection = u"frmDanJuMuBanXuanZe";
inline constexpr QStringView MuBanLastTempSuffix = u"LastTemp";
inline constexpr QStringView MuBanCopiesSuffix = u"SEdt1";
inline constexpr IniKeyStr MuBanPrinter{u"Cbb1Text", MuBanXuanZeSection, u""};
// A document print window's minimum line rows, in its own section: kind + template name + "MinNum".
inline constexpr QStringView DaYinMinNumSuffix = u"MinNum";
inline constexpr int DaYinMinNumDefault = 10;
// Program-wide set/Set.Ini: the header field whose value a delivery note's export proposes as file name.
inline constexpr IniKeyStr ShdExpfdName{u"ShdExpfdName", u"ShdExpfdName", u""};

// The master-data lists, in each list's own section (its sName): the left panel's width (written only while
// it is shown), "包含子分类", the page size (below 1 reads as 50) and the column chosen in the find bar.
inline constexpr IniWindowKeyInt PnlLeftWidth{u"PnlLeftWidth"};
inline constexpr IniWindowKeyInt ChkZiFenLei{u"ChkZiFenLei"};
inline constexpr IniWindowKeyInt RecordInAPage{u"fRecordInAPage"};
inline constexpr IniWindowKeyStr Cbb1Text{u"Cbb1Text"};

// Delivery notes. The entry window, in its own section: how it opens next time ("IsShowModal", a dialog while
// missing; the list reads it from the entry window's section), the lines it starts with, the automatic-price
// choice (1 "预设单价" while missing), and its tick boxes (all off while missing). Its "chkAfterSaveAdd" is
// ChkAfterSaveAdd above.
inline constexpr IniWindowKeyBool IsShowModal{u"IsShowModal"};
inline constexpr IniWindowKeyInt StrGrd1RowCount{u"StrGrd1RowCount"};
inline constexpr IniWindowKeyInt CbbZiDonDanJia{u"CbbZiDonDanJia"};
inline constexpr IniWindowKeyBool ChkWldwChecked{u"ChkWldwChecked"};
inline constexpr IniWindowKeyBool ChkWuLiuXinxiChecked{u"ChkWuLiuXinxiChecked"};
inline constexpr IniWindowKeyBool ChkScan{u"chkScan"};
// The note list, in its own section (besides the list keys above): the line grid shown (default yes) and its
// height (default 400, written only while it is shown).
inline constexpr IniWindowKeyBool DbGrdCbVisible{u"DbGrdCbVisible"};
inline constexpr IniWindowKeyInt DbGrdCbHeight{u"DbGrdCbHeight"};

} // namespace SetIni
