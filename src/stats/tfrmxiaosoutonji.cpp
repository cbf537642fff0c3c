/*
 * Holds the constant descriptions the sales statistics windows are built from: two families, then
 * the kinds that refer to them, then a table of pointers to the kinds. A window passes its kind to
 * TFrmXiaoSouTonJiBase, which joins the family's hidden panels with the kind's own, checks the
 * pieces and keeps a copy of the kind. That copy still holds Family as a reference, so the
 * families must outlive the windows.
 */
#include "stats/tfrmxiaosoutonji.h"

#include "common/lbzdsets.h"

using namespace Qt::StringLiterals;

// The goods panel is hidden for the whole family, which matches a record without goods fields.
// ChartSums picks two of the six total columns.
const TXiaoSouTonJiFamily XiaoSouZenTi{
    .Caption = u"销售整体情况统计基础窗口"_s,
    .Family = TXiaoSouFamily::ZenTi,
    .HiddenPanels = TjpGoods,
    .UpperCaseNames = true,
    .GoodsInRecord = false,
    .SumFields = u"djze,yhze,yinsze,yisze,yszye,yfze"_s,
    .ChartSums = u"yinsze,yisze"_s,
};

// The reverse of the family above: the goods panel shows unless a kind hides it, and the state
// panel stays hidden.
const TXiaoSouTonJiFamily XiaoSouMinXi{
    .Caption = u"销售明细情况统计基础窗口"_s,
    .Family = TXiaoSouFamily::MinXi,
    .HiddenPanels = TjpState,
    .UpperCaseNames = false,
    .GoodsInRecord = true,
    .SumFields = u"zsl,zje"_s,
    .ChartSums = u"zje"_s,
};

// HiddenPanels, Presets, DefaultPreset and AdjustWhileChanging are left out and take the struct's
// defaults: 0, Base, 前1月 and false.
const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnRi{
    .Caption = u"销售整体情况日报表"_s,
    .Name = u"XstjAnRSName"_s,
    .ZbzdSetPro = XstjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XstjAnRMb"_s,
    .Family = XiaoSouZenTi,
    .FenZu = TTonJiFenZu::AnRi,
};

// AdjustWhileChanging is set here alone; the month window over the note lines leaves it false and
// starts from 今年 instead of 近6月.
const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnYue{
    .Caption = u"销售整体情况月报表"_s,
    .Name = u"XstjAnYSName"_s,
    .ZbzdSetPro = XstjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XstjAnYMb"_s,
    .Family = XiaoSouZenTi,
    .FenZu = TTonJiFenZu::AnYue,
    .Presets = TTonJiPresets::Month,
    .DefaultPreset = u"近6月"_s,
    .AdjustWhileChanging = true,
};

const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnNian{
    .Caption = u"销售整体情况年报表"_s,
    .Name = u"XstjAnNSName"_s,
    .ZbzdSetPro = XstjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XstjAnNMb"_s,
    .Family = XiaoSouZenTi,
    .FenZu = TTonJiFenZu::AnNian,
    .Presets = TTonJiPresets::Year,
    .DefaultPreset = u"近3年"_s,
};

// setupOf joins TjpCustomer with the family's TjpGoods, so this window hides both panels.
const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnKeHu{
    .Caption = u"销售整体情况客户报表"_s,
    .Name = u"XstjAnKhSName"_s,
    .ZbzdSetPro = XstjKhZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XstjAnKhMb"_s,
    .Family = XiaoSouZenTi,
    .FenZu = TTonJiFenZu::AnKeHu,
    .HiddenPanels = TjpCustomer,
};

const TXiaoSouTonJiKind XiaoSouZenTiTonJiAnJinSouRen{
    .Caption = u"销售整体情况经手人报表"_s,
    .Name = u"XstjAnJsrSName"_s,
    .ZbzdSetPro = XstjJsrZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XstjAnJsrMb"_s,
    .Family = XiaoSouZenTi,
    .FenZu = TTonJiFenZu::AnJinSouRen,
    .HiddenPanels = TjpHandler,
};

const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnRi{
    .Caption = u"销售明细情况日报表"_s,
    .Name = u"XsMxtjAnRSName"_s,
    .ZbzdSetPro = XsMxtjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnRMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnRi,
};

const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnYue{
    .Caption = u"销售明细情况月报表"_s,
    .Name = u"XsMxtjAnYSName"_s,
    .ZbzdSetPro = XsMxtjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnYMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnYue,
    .Presets = TTonJiPresets::Month,
    .DefaultPreset = u"今年"_s,
};

const TXiaoSouTonJiKind XiaoSouMinXiTonJiAnNian{
    .Caption = u"销售明细情况年报表"_s,
    .Name = u"XsMxtjAnNSName"_s,
    .ZbzdSetPro = XsMxtjZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnNMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnNian,
    .Presets = TTonJiPresets::Year,
    .DefaultPreset = u"近3年"_s,
};

const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnKeHu{
    .Caption = u"销售明细情况客户报表"_s,
    .Name = u"XsMxtjAnKhSName"_s,
    .ZbzdSetPro = XsMxtjKhZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnKhMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnKeHu,
    .HiddenPanels = TjpCustomer,
};

// The handler window keeps its handler panel.
const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnJinSouRen{
    .Caption = u"销售明细情况经手人报表"_s,
    .Name = u"XsMxtjAnJsrSName"_s,
    .ZbzdSetPro = XsMxtjJsrZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnJsrMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnJinSouRen,
};

// Grouping by goods works in this family only: setupOf rejects AnSangPin for ZenTi. TjpGoods joins
// the family's TjpState, so both panels are hidden.
const TXiaoSouTonJiKind XiaoSouMinxiTonJiAnSangPin{
    .Caption = u"销售明细统计商品报表"_s,
    .Name = u"XsMxtjAnSpSName"_s,
    .ZbzdSetPro = XsMxtjSpZbzdSetPro,
    .TonJiQx = Qx::XiaoSouTonJi,
    .DanJuMuBanName = u"XsMxtjAnSpMb"_s,
    .Family = XiaoSouMinXi,
    .FenZu = TTonJiFenZu::AnSangPin,
    .HiddenPanels = TjpGoods,
};

// The bound must match the extern declaration in the header, so a new kind changes the 11 in both
// places as well as this list. The entries point at the constants above and must not be deleted.
const TXiaoSouTonJiKind *const XiaoSouTonJiKinds[11] = {
    &XiaoSouZenTiTonJiAnRi,        &XiaoSouZenTiTonJiAnYue,       &XiaoSouZenTiTonJiAnNian,    &XiaoSouZenTiTonJiAnKeHu,
    &XiaoSouZenTiTonJiAnJinSouRen, &XiaoSouMinXiTonJiAnRi,        &XiaoSouMinXiTonJiAnYue,     &XiaoSouMinXiTonJiAnNian,
    &XiaoSouMinxiTonJiAnKeHu,      &XiaoSouMinxiTonJiAnJinSouRen, &XiaoSouMinxiTonJiAnSangPin,
};
