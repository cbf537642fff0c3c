#pragma once

// 账套目录: the account-set catalogue operations that the chooser window and sendora-admin share. Every
// message goes through the message boxes of common/utils (ShowTiShi, ShowErrorAndLog), so a window shows
// it on screen and the command line, with a message handler installed, prints it.

#include "gateway/installsettings.h"
#include "gateway/serverset.h"
#include "gateway/voclasses.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DataPacket;
namespace fb {
class Attachment;
}

// What a backup or restore hears of the engine's verbose output, a line at a time.
namespace fb {
class Attachment;
}

// Each progress line of a backup or restore; returning false asks for the work to stop.
using ServiceProgress = std::function<bool(const QString &line)>;

// What the details dialog TFrmZangTaoXinXi hands back: name, folder, remark, and the server when the
// account set's databases are to live on one.
struct TZtXinXi
{
    QString Name;
    QString DirName;
    QString BeiZu;
    TServerSet Server;
};

// Longest texts the catalogue columns take (ztlb.ztm, ztdir, bz).
constexpr int ZtmMaxLength = 100;
constexpr int ZtDirMaxLength = 50;
constexpr int ZtBzMaxLength = 200;

// The dialog's confirmation: trims the three texts, lower-cases A–Z in the folder and checks them (and the
// server's details, checkServerSet, when there is a server). Returns the message of the first failed check,
// or an empty text when the details may be used.
QString checkZtXinXi(TZtXinXi &info);

// The statements that empty an account set and give it its first numbering rule and operator, in order
// (used for a new account set and by "清除所有数据").
QStringList ZangTaoChuShiHuaSql();

// Opens the catalogue DataPath + "main.mdb" of `app`. On failure shows
// "连接账套数据库失败!错误信息如下:\r\n" + the database's message and returns false.
bool DaKaiZangTaoLieBiao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings);

// Asks for the management password (InputText, prompt naming the default password) and checks it against
// the one row of ztglmm.
bool ZangTaoGuanLiMiMaYanZen(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings);

// The catalogue's rows, "select * from ztlb"; failure shows its error box and gives false.
bool DuQuZangTaoLieBiao(fb::Attachment &catalogue, const TAppInfo_vo &app, DataPacket &list);

// Creating an account set once its details are confirmed: the name and folder must be new to the catalogue
// (as its collation compares them), the template folder is copied to DataPath + folder, the copy is
// initialised and the catalogue row inserted. True when created ("创建成功！" shown).
// A server set (info.Server) gets its two databases made on the server from the schema scripts instead,
// logged in as serverLogin says (asked for when the settings lack it); databases already there are used as
// they are when the operator says so (a second machine joining the set). The catalogue row then names the
// server and the databases (columns fwq, sjk, mbk, added to an older catalogue first). A failure leaves
// neither database nor row behind.
bool XinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                    const TZtXinXi &info);

// The whole creation as the chooser runs it: management password, catalogue list, then `askDetails`
// (the details dialog: fills the record and returns true when confirmed, having run checkZtXinXi), then
// XinJianZangTao.
bool dmXinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                      const std::function<bool(TZtXinXi &info)> &askDetails);

// The catalogue as the chooser lists it, "select * from ZTLB order by jlrq asc". A failure is logged
// (201101201346) without a box; the caller says what it means.
bool dmGetZtList(fb::Attachment &catalogue, const TAppInfo_vo &app, DataPacket &list);

// Removes every immediate sub-folder of DataPath that no row of `list` names in ztdir (letter case
// ignored), with its contents: the folders of deleted account sets and of failed creations. Errors are
// ignored. Returns the folders it removed.
QStringList QingLiFeiQiWenJianJia(const TAppInfo_vo &app, const DataPacket &list);

// The name the program-wide Set.Ini remembers as the last entered account set ("" when none).
QString LastZangTao(const TAppInfo_vo &app);

// Entering an account set: fills `zt` (Name, DirName, Path, IniFile), copies the template folder when the
// account set's folder is missing and remembers the name as the last one. False (message shown) when the
// folder cannot be made.
bool JinRuZangTao(const TAppInfo_vo &app, const QString &name, const QString &dirName, TZtInfo &zt,
                  const TServerSet &server = {});
// The server of catalogue row `row` of `list` (empty Host: the account set is in its folder). Catalogues made
// before server sets have no such columns: every row is then in its folder.
TServerSet ZangTaoFuWuQi(const DataPacket &list, int row);
// The same from the three texts of a row (fwq, sjk, mbk).
TServerSet ZangTaoFuWuQi(const QString &fwq, const QString &sjk, const QString &mbk);

// Deleting the catalogue row of account set `ztm` after the management password and the warning question.
// The folder stays until the next clean-up. For a server set a second question decides whether its two
// databases on the server go too (dropped before the row; a drop refused, say while another program works
// in them, keeps everything); without them only this catalogue forgets the set.
bool dmSanCuZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                    const QString &ztm);

// Changing the management password: the current one, then the new one twice; the catalogue then holds
// the new password's hash (also where it held a plain value before).
bool dmXiuGaiGuanLiMiMa(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings);

// The catalogue as the chooser and sendora-admin use it, with no database object of their own: the
// connection opens with the first operation that needs it (DaKaiZangTaoLieBiao: a failure shows its
// message and the operation gives false) and stays open until close() or the object's end. Either its own
// connection or one the caller keeps for longer (the data module's, open for the session).
class TCatalogue
{
public:
    TCatalogue(const TAppInfo_vo &app, const InstallSettings &settings);
    TCatalogue(const TAppInfo_vo &app, const InstallSettings &settings, fb::Attachment &connection);
    TCatalogue(TCatalogue &&) noexcept;
    TCatalogue &operator=(TCatalogue &&) noexcept;
    ~TCatalogue();

    // Opens the connection unless it is open; false (message shown) when it cannot be opened.
    bool open();
    void close();

    // dmGetZtList, ZangTaoGuanLiMiMaYanZen, dmXinJianZangTao, dmSanCuZangTao and dmXiuGaiGuanLiMiMa on
    // this catalogue.
    bool GetZtList(DataPacket &list);
    bool GuanLiMiMaYanZen();
    bool XinJianZangTao(const std::function<bool(TZtXinXi &info)> &askDetails);
    bool SanCuZangTao(const QString &ztm);
    bool XiuGaiGuanLiMiMa();

private:
    TAppInfo_vo m_app;
    InstallSettings m_settings;
    std::unique_ptr<fb::Attachment> m_own;
    fb::Attachment *m_con = nullptr;
};

// --- backup and restore of an account set's data.mdb through the engine's services

// The name a backup is proposed under: folder + " yyyy-MM-dd " + "备份.VoBak".
QString ZtbfMoRenWenJianMing(const QString &dirName, const QDate &date);
// The file with its extension made ".VoBak" (a different extension is replaced, as the save dialog would).
QString ZtbfKuoZhanMing(const QString &file);
// Makes room for a backup file: when it exists (a link counts, whatever it points to), asks
// "文件已存在，确认覆盖目标文件吗？" and deletes it with its check file and its templates' backup.
// False when the answer is no (nothing shown) or the file cannot be deleted (message shown).
bool ZtbfZhunBeiMuBiao(const QString &file);

// The database file of the account set in folder `dirName`.
QString ZangTaoShuJuKu(const TAppInfo_vo &app, const QString &dirName);

// The backup of an account set's templates (its dymb.mdb) beside the backup of its data: "<backup>.templates",
// a backup of the engine's format like the .VoBak itself, which stays exactly what it was.
QString ZtbfMuBanWenJian(const QString &backup);

// Backup of the account set in folder `dirName` into `file`, verbose output to `progress`, with its templates
// in ZtbfMuBanWenJian(file) and one check file for both beside it. Each backup is written under a temporary
// name beside its final one and renamed when both are complete, so neither name ever holds a partial backup.
// On failure `error` holds the reason. Shows nothing and writes no log; callers do both.
bool ZangTaoBeiFen(const TAppInfo_vo &app, const InstallSettings &settings, const QString &dirName, const QString &file,
                   const ServiceProgress &progress, QString *error);
// Restore of `file` over the account set in folder `dirName` (page size 16384). A failed restore leaves
// the database as it was. Refused with "账套正在被其他程序使用，请先关闭后再恢复！" while any process (this
// one included) has the account set's database open.
// A backup made by this program carries a check of its whole content: the SHA-256 of the file in a file
// beside it (ZtbfJiaoYanWenJian, "<hex>  <name>" as sha256sum writes it; the backup itself stays a plain
// backup of the engine's). A damaged backup is refused before anything is touched. One without the check
// (an older version, another machine) is restored only when `confirmUnchecked` says yes, and the restored
// database must then hold the row count of every table the backup had and pass the engine's full validation
// before it replaces the current one (values the backup holds cannot be checked without the check file).
// The templates' backup beside `file`, when there, is restored over the account set's templates in the same
// way (checked by its line of the check file, else validated) before the data takes its place; a failure of
// either leaves both as they were. `templatesRestored` (when given) says whether the templates were restored.
bool ZangTaoHuiFu(const TAppInfo_vo &app, const InstallSettings &settings, const QString &dirName, const QString &file,
                  const ServiceProgress &progress, QString *error, const std::function<bool()> &confirmUnchecked = {},
                  bool *templatesRestored = nullptr);

// What a completed restore says of the templates: restored from the backup, or left as they were.
QString RestoredTemplatesText(bool templatesRestored);

// Stops every backup and restore of this process, running or still to come: they end as if their progress
// had returned false (partial files removed), within about a second. Safe from any thread (a stop signal).
void CancelServices();

enum class TBackupCheck
{
    Verified,  // the check file is there and the content matches it
    Unchecked, // no check file
    Damaged    // the content does not match its check (or the check cannot be read)
};
// The check file holds a line for the backup and, when the templates were backed up, a second for them.
QString ZtbfJiaoYanWenJian(const QString &backup);
TBackupCheck ZtbfJiaoYan(const QString &backup);
// The same for the templates' backup beside `backup` (Unchecked when the check file has no line for them).
TBackupCheck ZtbfMuBanJiaoYan(const QString &backup);
// Removes what killed restores left in the account-set folders (this program's temporary database names).
void QingLiLinShiWenJian(const TAppInfo_vo &app);
