#pragma once

// The statistics and statement windows as data: each window is one const description of its kind handed to its
// base (TFrmXiaoSouTonJiBase for the sales statistics, TFrmDanJuTonJiBase for the delivery statements), which
// does everything else. A description names the window, its settings and layout name (sName), its permission,
// template kind (the print window is the one of that kind), default column set, hidden panels and date presets,
// and what it reads: the grouping of the sales statistics, the view and clause form of the statements.

#include "common/tcols_vo.h"
#include "delivery/tfrmdanjuxinxibase.h"
#include "stats/tonjisql.h"
#include "stats/tonjitiaojian.h"

#include <QStringView>

// 销售整体情况统计 / 销售明细情况统计: what the windows of one family of the sales statistics share.
struct TXiaoSouTonJiFamily
{
    QStringView className; // TFrmXiaoSouZenTiTonJiBase, TFrmXiaoSouMinXiTonJiBase
    QStringView caption;   // 销售整体情况统计基础窗口, 销售明细情况统计基础窗口
    TXiaoSouFamily family;
    unsigned hiddenPanels; // the panels no window of the family shows
    bool upperCaseNames;   // names are compared, shown and printed with a to z in upper case
    bool goodsInRecord;    // the condition record has the goods fields
    QStringView sumFields; // the columns of the total row, joined by ","
    QStringView chartSums; // the sums the chart draws, joined by ","
};

extern const TXiaoSouTonJiFamily XiaoSouZenTiTonJiBase;
extern const TXiaoSouTonJiFamily XiaoSouMinXiTonJiBase;

// One window of the sales statistics.
struct TXiaoSouTonJiKind
{
    const TXiaoSouTonJiFamily *family;
    QStringView className;      // the window's name, e.g. TFrmXiaoSouZenTiTonJiAnRi (its object name without T)
    QStringView caption;        // window caption and report title
    QStringView sName;          // settings section and layout file stem
    QStringView danJuMuBanName; // template kind; its print window prints the result
    TLbzdSetProcedure zbzdSetPro;
    TTonJiFenZu fenZu;
    unsigned hiddenPanels; // besides the family's
    TTonJiPresets presets;
    QStringView defaultPreset;
    bool adjustWhileChanging; // the pickers move to month boundaries while they change, not only when left
    int tonJiQx;
};

// 送货对账: one delivery statement.
struct TDanJuTonJiKind
{
    QStringView className; // TFrmSonHuoDanJuTonJi, TFrmSonHuoMinXiTonJi
    QStringView caption;
    QStringView sName;
    QStringView stName; // the view the statement reads
    QStringView danJuMuBanName;
    TLbzdSetProcedure zbzdSetPro;
    unsigned hiddenPanels;
    TTonJiClauseForm clauseForm;
    bool goodsInRecord;
    QStringView sumFields;
    int tonJiQx;
    TDanJuXinXiClass danJuXinXiClass; // the entry window "查看单据" opens
    QStringView danJuXinXiSname;      // its settings section (its "IsShowModal")
};

// The first piece a description lacks, by its field name; empty when it is complete. The shipped descriptions
// are checked when the program is compiled; a base refuses a description that is not complete.
constexpr QStringView TonJiKindMissing(const TXiaoSouTonJiKind &k)
{
    if (!k.family)
        return u"family";
    if (k.className.isEmpty())
        return u"className";
    if (k.caption.isEmpty())
        return u"caption";
    if (k.sName.isEmpty())
        return u"sName";
    if (k.danJuMuBanName.isEmpty())
        return u"danJuMuBanName";
    if (!k.zbzdSetPro)
        return u"zbzdSetPro";
    if (k.defaultPreset.isEmpty())
        return u"defaultPreset";
    if (k.tonJiQx < 1 || k.tonJiQx > 44)
        return u"tonJiQx";
    if (k.family->family == TXiaoSouFamily::ZenTi && k.fenZu == TTonJiFenZu::AnSangPin)
        return u"fenZu";
    return {};
}

constexpr QStringView TonJiKindMissing(const TDanJuTonJiKind &k)
{
    if (k.className.isEmpty())
        return u"className";
    if (k.caption.isEmpty())
        return u"caption";
    if (k.sName.isEmpty())
        return u"sName";
    if (k.stName.isEmpty())
        return u"stName";
    if (k.danJuMuBanName.isEmpty())
        return u"danJuMuBanName";
    if (!k.zbzdSetPro)
        return u"zbzdSetPro";
    if (k.tonJiQx < 1 || k.tonJiQx > 44)
        return u"tonJiQx";
    if (!k.danJuXinXiClass)
        return u"danJuXinXiClass";
    if (k.danJuXinXiSname.isEmpty())
        return u"danJuXinXiSname";
    return {};
}

// 整体统计
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnRi;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnYue;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnNian;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnKeHu;
extern const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnJinSouRen;
// 明细统计
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnRi;
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnYue;
extern const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnNian;
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnKeHu;
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnJinSouRen;
extern const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnSangPin;
// 送货对账
extern const TDanJuTonJiKind SonHuoDanJuTonJi;
extern const TDanJuTonJiKind SonHuoMinXiTonJi;

// Every sales statistics window, in menu order (整体 then 明细).
QList<const TXiaoSouTonJiKind *> XiaoSouTonJiKinds();
