/*
 * Describes the sales statistics and delivery statement windows as compile-time constants. The
 * family records hold what several sales kinds share; zenTi and minXi attach the family and the
 * common permission, so a kind gives only what sets it apart. The texts are views of string
 * literals, which last for the whole run, so nothing here owns them. The static_asserts stop the
 * build when TonJiKindMissing reports a piece, and XiaoSouTonJiKinds hands out pointers to the
 * sales kinds.
 */
#include "stats/tonjikind.h"

#include "common/lbzdsets.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/permissions.h"

// Needs static storage, because the kinds store its address as part of a compile-time constant.
constexpr TXiaoSouTonJiFamily XiaoSouZenTiTonJiBase{
    .className = u"TFrmXiaoSouZenTiTonJiBase",
    .caption = u"销售整体情况统计基础窗口",
    .family = TXiaoSouFamily::ZenTi,
    .hiddenPanels = TjpGoods,
    .upperCaseNames = true,
    .goodsInRecord = false,
    .sumFields = u"djze,yhze,yinsze,yisze,yszye,yfze",
    .chartSums = u"yinsze,yisze",
};

// Goods conditions stay visible and go into the record, while the state panel is hidden; the
// header family has it the other way round.
constexpr TXiaoSouTonJiFamily XiaoSouMinXiTonJiBase{
    .className = u"TFrmXiaoSouMinXiTonJiBase",
    .caption = u"销售明细情况统计基础窗口",
    .family = TXiaoSouFamily::MinXi,
    .hiddenPanels = TjpState,
    .upperCaseNames = false,
    .goodsInRecord = true,
    .sumFields = u"zsl,zje",
    .chartSums = u"zje",
};

namespace {

// The four texts have the same type and go by position, so swapping two of them still compiles.
// The order is class name, caption, sName, template kind.
constexpr TXiaoSouTonJiKind zenTi(QStringView className, QStringView caption, QStringView sName, QStringView muBan,
                                  TLbzdSetProcedure columns, TTonJiFenZu fenZu, unsigned hidden = 0,
                                  TTonJiPresets presets = TTonJiPresets::Base, QStringView preset = u"前1月",
                                  bool whileChanging = false)
{
    return {&XiaoSouZenTiTonJiBase, className,       caption, sName, muBan, columns, fenZu, hidden, presets, preset,
            whileChanging,          Qx::XiaoSouTonJi};
}

// Has no whileChanging parameter and passes false, so a line kind cannot turn that setting on
// without a change here.
constexpr TXiaoSouTonJiKind minXi(QStringView className, QStringView caption, QStringView sName, QStringView muBan,
                                  TLbzdSetProcedure columns, TTonJiFenZu fenZu, unsigned hidden = 0,
                                  TTonJiPresets presets = TTonJiPresets::Base, QStringView preset = u"前1月")
{
    return {&XiaoSouMinXiTonJiBase, className, caption, sName, muBan, columns, fenZu, hidden, presets, preset, false,
            Qx::XiaoSouTonJi};
}

} // namespace

constexpr TXiaoSouTonJiKind XiaoSouZenTiTonJiAnRi =
    zenTi(u"TFrmXiaoSouZenTiTonJiAnRi", u"销售整体情况日报表", u"XstjAnRSName", u"XstjAnRMb", XstjZbzdSetPro,
          TTonJiFenZu::AnRi);
// The 0 means no further hidden panel and must be written out to reach the arguments behind it.
// The final true is whileChanging, set for this kind alone.
constexpr TXiaoSouTonJiKind XiaoSouZenTiTonJiAnYue =
    zenTi(u"TFrmXiaoSouZenTiTonJiAnYue", u"销售整体情况月报表", u"XstjAnYSName", u"XstjAnYMb", XstjZbzdSetPro,
          TTonJiFenZu::AnYue, 0, TTonJiPresets::Month, u"近6月", true);
constexpr TXiaoSouTonJiKind XiaoSouZenTiTonJiAnNian =
    zenTi(u"TFrmXiaoSouZenTiTonJiAnNian", u"销售整体情况年报表", u"XstjAnNSName", u"XstjAnNMb", XstjZbzdSetPro,
          TTonJiFenZu::AnNian, 0, TTonJiPresets::Year, u"近3年");
constexpr TXiaoSouTonJiKind XiaoSouZenTiTonJiAnKeHu =
    zenTi(u"TFrmXiaoSouZenTiTonJiAnKeHu", u"销售整体情况客户报表", u"XstjAnKhSName", u"XstjAnKhMb", XstjKhZbzdSetPro,
          TTonJiFenZu::AnKeHu, TjpCustomer);
constexpr TXiaoSouTonJiKind XiaoSouZenTiTonJiAnJinSouRen =
    zenTi(u"TFrmXiaoSouZenTiTonJiAnJinSouRen", u"销售整体情况经手人报表", u"XstjAnJsrSName", u"XstjAnJsrMb",
          XstjJsrZbzdSetPro, TTonJiFenZu::AnJinSouRen, TjpHandler);

constexpr TXiaoSouTonJiKind XiaoSouMinXiTonJiAnRi =
    minXi(u"TFrmXiaoSouMinXiTonJiAnRi", u"销售明细情况日报表", u"XsMxtjAnRSName", u"XsMxtjAnRMb", XsMxtjZbzdSetPro,
          TTonJiFenZu::AnRi);
constexpr TXiaoSouTonJiKind XiaoSouMinXiTonJiAnYue =
    minXi(u"TFrmXiaoSouMinXiTonJiAnYue", u"销售明细情况月报表", u"XsMxtjAnYSName", u"XsMxtjAnYMb", XsMxtjZbzdSetPro,
          TTonJiFenZu::AnYue, 0, TTonJiPresets::Month, u"今年");
constexpr TXiaoSouTonJiKind XiaoSouMinXiTonJiAnNian =
    minXi(u"TFrmXiaoSouMinXiTonJiAnNian", u"销售明细情况年报表", u"XsMxtjAnNSName", u"XsMxtjAnNMb", XsMxtjZbzdSetPro,
          TTonJiFenZu::AnNian, 0, TTonJiPresets::Year, u"近3年");
constexpr TXiaoSouTonJiKind XiaoSouMinxiTonJiAnKeHu =
    minXi(u"TFrmXiaoSouMinxiTonJiAnKeHu", u"销售明细情况客户报表", u"XsMxtjAnKhSName", u"XsMxtjAnKhMb",
          XsMxtjKhZbzdSetPro, TTonJiFenZu::AnKeHu, TjpCustomer);
// The handler window keeps its handler panel.
constexpr TXiaoSouTonJiKind XiaoSouMinxiTonJiAnJinSouRen =
    minXi(u"TFrmXiaoSouMinxiTonJiAnJinSouRen", u"销售明细情况经手人报表", u"XsMxtjAnJsrSName", u"XsMxtjAnJsrMb",
          XsMxtjJsrZbzdSetPro, TTonJiFenZu::AnJinSouRen);
// The rows are grouped by goods, and the goods panel that the family leaves visible is hidden.
constexpr TXiaoSouTonJiKind XiaoSouMinxiTonJiAnSangPin =
    minXi(u"TFrmXiaoSouMinxiTonJiAnSangPin", u"销售明细统计商品报表", u"XsMxtjAnSpSName", u"XsMxtjAnSpMb",
          XsMxtjSpZbzdSetPro, TTonJiFenZu::AnSangPin, TjpGoods);

// Clause form, hidden panel and goodsInRecord belong together: with the note form the goods panel
// is hidden and the record leaves the goods fields out.
constexpr TDanJuTonJiKind SonHuoDanJuTonJi{
    .className = u"TFrmSonHuoDanJuTonJi",
    .caption = u"送货单据对账",
    .sName = u"ShdjTjSname",
    .stName = u"shdzbst",
    .danJuMuBanName = u"ShdjTjMb",
    .zbzdSetPro = ShdZbzdSetPro,
    .hiddenPanels = TjpGoods,
    .clauseForm = TTonJiClauseForm::NoteLedger,
    .goodsInRecord = false,
    .sumFields = u"djje,yhje,bdys,yjje,yf,yjye",
    .tonJiQx = Qx::SenChenDuiZangDan,
    .danJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>,
    .danJuXinXiSname = u"ShdXxSname",
};

// Here goods are shown and recorded, and the state panel is hidden. Permission, note window class
// and danJuXinXiSname are the same as in the note statement above.
constexpr TDanJuTonJiKind SonHuoMinXiTonJi{
    .className = u"TFrmSonHuoMinXiTonJi",
    .caption = u"送货明细对账",
    .sName = u"ShMxTjSname",
    .stName = u"shdMxSt",
    .danJuMuBanName = u"ShMxTjMb",
    .zbzdSetPro = ShdMxZbzdSetPro,
    .hiddenPanels = TjpState,
    .clauseForm = TTonJiClauseForm::LineLedger,
    .goodsInRecord = true,
    .sumFields = u"sl,je",
    .tonJiQx = Qx::SenChenDuiZangDan,
    .danJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>,
    .danJuXinXiSname = u"ShdXxSname",
};

// An empty result means no piece is missing; anything else fails the build. Nothing loops over the
// kinds, so a new one needs its own line here.
static_assert(TonJiKindMissing(XiaoSouZenTiTonJiAnRi).isEmpty());
static_assert(TonJiKindMissing(XiaoSouZenTiTonJiAnYue).isEmpty());
static_assert(TonJiKindMissing(XiaoSouZenTiTonJiAnNian).isEmpty());
static_assert(TonJiKindMissing(XiaoSouZenTiTonJiAnKeHu).isEmpty());
static_assert(TonJiKindMissing(XiaoSouZenTiTonJiAnJinSouRen).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinXiTonJiAnRi).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinXiTonJiAnYue).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinXiTonJiAnNian).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinxiTonJiAnKeHu).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinxiTonJiAnJinSouRen).isEmpty());
static_assert(TonJiKindMissing(XiaoSouMinxiTonJiAnSangPin).isEmpty());
static_assert(TonJiKindMissing(SonHuoDanJuTonJi).isEmpty());
static_assert(TonJiKindMissing(SonHuoMinXiTonJi).isEmpty());

QList<const TXiaoSouTonJiKind *> XiaoSouTonJiKinds()
{
    // Each call builds a new list, but the pointers lead to static constants and stay valid after
    // it is gone. A new sales kind must be added by hand; the delivery kinds are of another type
    // and cannot be in it.
    return {&XiaoSouZenTiTonJiAnRi,        &XiaoSouZenTiTonJiAnYue,       &XiaoSouZenTiTonJiAnNian,
            &XiaoSouZenTiTonJiAnKeHu,      &XiaoSouZenTiTonJiAnJinSouRen, &XiaoSouMinXiTonJiAnRi,
            &XiaoSouMinXiTonJiAnYue,       &XiaoSouMinXiTonJiAnNian,      &XiaoSouMinxiTonJiAnKeHu,
            &XiaoSouMinxiTonJiAnJinSouRen, &XiaoSouMinxiTonJiAnSangPin};
}
