#pragma once

// The plain records the whole program passes around: application paths, the current account set, the
// logged-in operator, the system settings, a numbering rule, category-tree node data, the template
// chooser's result and the change notification. Records are value types.

#include "gateway/messageids.h"
#include "gateway/serverset.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataPacket;

// Application paths, filled once at start-up. Paths end with "/".
struct TAppInfo_vo
{
    QString Name;     // display name with edition suffix
    QString AppPath;  // program home
    QString DataPath; // AppPath + "data/": catalogue and one folder per account set
    QString SetPath;  // AppPath + "set/": program-wide Set.Ini, Log.txt
    QString LogFile;  // error log
    QString IniFile;  // program-wide settings file
    QString Version;  // shown in the caption
};

// 账套信息: the account set the session works in.
struct TZtInfo
{
    QString Name;      // ztm in the catalogue
    QString Path;      // DataPath + DirName + "/"
    QString DirName;   // ztdir in the catalogue
    QString IniFile;   // Path + "Set.Ini"
    TServerSet Server; // where its databases are when they are on a server (empty Host: in Path)
};

// 用户: an operator. Pass always holds the lower-case hex MD5 of the password, never the password.
class TUser
{
public:
    QString ID;
    QString Name;
    QString Pass;
    QString QuanXian; // permission string: position k (from 1) is "1" when permission k is granted

    // Transfer form: ID, Name, Pass, QuanXian as four strings in this order.
    QVariantList ToOle() const;
    // Reads the transfer form back. A list that does not have exactly four elements leaves the record
    // unchanged and gives false.
    bool FromOle(const QVariantList &v);

    // 权限: permission test. Outside 1..44 refused; 2 ("无需") always granted; otherwise the character at
    // position index must exist and be "1".
    bool GetQuanXian(int index) const;

    bool operator==(const TUser &) const = default;
};

// 系统设置: the account set's settings, with the values used while table xtsz has no row.
struct TXtszInfo
{
    int DanJiaXiaoSu = 2;  // decimals of unit prices
    int SuLiangXiaoSu = 2; // decimals of quantities
    int JinEXiaoSu = 2;    // decimals of amounts
    QString GonSiMin = QStringLiteral("Quillon软件");
    QString GonSiDiZhi;
    QString LianXiRen;
    QString DianHua;
    QString CuanZen;               // fax
    QString YouBian;               // postcode
    QString WangZan;               // web address
    QString YouJian;               // e-mail
    bool ZiDonJiXinSangPin = true; // remember new goods on save
    bool ZiDonJiXinYuanGon = true; // remember new employees
    bool ZiDonJiXinDanWei = true;  // remember new partners
    bool QiYonShiShiTiShi = false; // type-ahead on
    int ShiShiTiShiHs = 10;        // rows of a type-ahead list

    // Copies djxsw, jexsw, slxsw and the eight company texts from row `row` of a packet of xtsz.
    // False (and nothing changed) when the packet has no such row.
    bool readDecimalsAndTexts(const DataPacket &xtsz, int row = 0);
    // Copies the three remembering switches (column value 1 means on) from the same kind of row.
    bool readSwitches(const DataPacket &xtsz, int row = 0);

    bool operator==(const TXtszInfo &) const = default;
};

// 编号规则: one numbering rule as read from bhgz.
struct TBianHaoGuiZeInfo
{
    QString MinCen;  // rule name (bhgz.stm), also the view whose numbers it makes
    QString QianZui; // prefix (bhgz.qz)
    int Nian = 0;    // year digits: 0, 2 or 4
    int Yue = 0;     // month digits: 0 or 2
    int Ri = 0;      // day digits: 0 or 2
    int Sun = 9;     // running-number digits: 1 to 9

    bool operator==(const TBianHaoGuiZeInfo &) const = default;
};

// Data attached to a category-tree node.
struct TTvData_vo
{
    QString ID;
    QString Code;
    QString BeiZu; // remark
};

// 模板选择结果: what the print-template chooser was closed with.
enum TMuBanXuanZeJieGuo
{
    MbXzDy /* print */,
    MbXzYl /* preview */,
    MbXzQx /* cancel */
};

// 命令信息: one change notification. MessageID -1 (and 0) are delivered but ignored by every receiver.
struct TCommandInfo
{
    MessageId MessageID = MsgEmpty;
    QVariant Par1; // as a rule a table name or a key
    QVariant Par2;
    QVariant NeiRon;             // after the commit: QStringList of XML packets, one per follow-up SELECT
    quintptr CtrlFormHandle = 0; // the window that made the change, 0 when none

    QStringList neiRonPackets() const { return NeiRon.toStringList(); }

    // The notifications the program's writes send; `origin` is the sending window's handle.
    static TCommandInfo forNobody(); // -1: the write tells no window
    static TCommandInfo settingsChanged();
    static TCommandInfo operatorAdded(const QString &name, quintptr origin);
    static TCommandInfo operatorRemoved(const QString &name, quintptr origin);
    static TCommandInfo permissionsChanged(const QString &name, const QString &permissions);
    // 1131 / 1132 / 1133 / 1147: a category of `table` was added under `parentCode` (empty: top level), renamed,
    // deleted with everything below it; every category and record of the kind was deleted.
    static TCommandInfo categoryAdded(const QString &parentCode, const QString &table, quintptr origin);
    static TCommandInfo categoryRenamed(const QString &code, const QString &table, quintptr origin);
    static TCommandInfo categoryDeleted(const QString &code, const QString &table, quintptr origin);
    static TCommandInfo rootCategoryDeleted(const QString &table, quintptr origin);
    // 1134 / 1135: a record of `table` (the table the windows read from) was added / changed.
    static TCommandInfo recordAdded(const QString &table, quintptr origin);
    static TCommandInfo recordChanged(const QString &table, quintptr origin);
    // 1136: the record `id` of `table` (the table the windows read from) was deleted.
    static TCommandInfo recordDeleted(const QString &table, const QString &id, quintptr origin);
    // 1146: an Excel import into `table` (the table the windows read from) ended.
    static TCommandInfo excelImported(const QString &table, quintptr origin);

    // Transfer form: MessageID, Par1, Par2, NeiRon, CtrlFormHandle (five elements, in this order).
    static QVariantList CmdInfoToOle(const TCommandInfo &cmd);
    // A list of any other size gives a record with MessageID -1 and nothing else read.
    static TCommandInfo CmdInfoFromOle(const QVariantList &v);
};

Q_DECLARE_METATYPE(TCommandInfo)
