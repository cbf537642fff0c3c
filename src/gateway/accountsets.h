#pragma once

// 账套目录: the account-set catalogue operations that the chooser window and sendora-admin share. Every
// message goes through the message boxes of common/utils (ShowTiShi, ShowErrorAndLog), so a window shows
// it on screen and the command line, with a message handler installed, prints it.

#include "gateway/voclasses.h"

#include <QString>
#include <QStringList>
#include <functional>

class DataPacket;
struct InstallSettings;
namespace fb {
class Attachment;
}

// What the details dialog TFrmZangTaoXinXi hands back: name, folder, remark.
struct TZtXinXi
{
    QString Name;
    QString DirName;
    QString BeiZu;
};

// Longest texts the catalogue columns take (ztlb.ztm, ztdir, bz).
constexpr int ZtmMaxLength = 100;
constexpr int ZtDirMaxLength = 50;
constexpr int ZtBzMaxLength = 200;

// The dialog's confirmation: trims the three texts, lower-cases A–Z in the folder and checks them. Returns
// the message of the first failed check, or an empty text when the details may be used.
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

// Creating an account set once its details are confirmed: the name and folder must be new to `list`
// (the rows of ztlb), the template folder is copied to DataPath + folder, the copy is initialised and the
// catalogue row inserted. True when created ("创建成功！" shown).
bool XinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                    const DataPacket &list, const TZtXinXi &info);

// The whole creation as the chooser runs it: management password, catalogue list, then `askDetails`
// (the details dialog: fills the record and returns true when confirmed, having run checkZtXinXi), then
// XinJianZangTao.
bool dmXinJianZangTao(fb::Attachment &catalogue, const TAppInfo_vo &app, const InstallSettings &settings,
                      const std::function<bool(TZtXinXi &info)> &askDetails);
