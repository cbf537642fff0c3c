/*
 * Defines the two delivery statements purely as data: both use the same permission and entry
 * window and differ in view, column set, hidden panel, clause form and summed columns.
 */
#include "stats/tfrmsonhuotonji.h"

#include "common/lbzdsets.h"
#include "delivery/tfrmsonhuodanxinxi.h"

using namespace Qt::StringLiterals;

// Lists whole notes, so the goods panel is hidden and the condition record goes without goods
// fields.
const TDanJuTonJiKind SonHuoDanJuTonJi{
    .Caption = u"送货单据对账"_s,
    .Name = u"ShdjTjSname"_s,
    .ZbzdSetPro = ShdZbzdSetPro,
    .TonJiQx = Qx::SenChenDuiZangDan,
    .DanJuMuBanName = u"ShdjTjMb"_s,
    .StName = u"shdzbst"_s,
    .HiddenPanels = TjpGoods,
    .ClauseForm = TTonJiClauseForm::NoteLedger,
    .GoodsInRecord = false,
    .SumFields = u"djje,yhje,bdys,yjje,yf,yjye"_s,
    .DanJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>,
    .DanJuXinXiSname = u"ShdXxSname"_s,
};

// Goods conditions apply to lines, so here the goods panel stays and the state panel is hidden.
const TDanJuTonJiKind SonHuoMinXiTonJi{
    .Caption = u"送货明细对账"_s,
    .Name = u"ShMxTjSname"_s,
    .ZbzdSetPro = ShdMxZbzdSetPro,
    .TonJiQx = Qx::SenChenDuiZangDan,
    .DanJuMuBanName = u"ShMxTjMb"_s,
    .StName = u"shdMxSt"_s,
    .HiddenPanels = TjpState,
    .ClauseForm = TTonJiClauseForm::LineLedger,
    .GoodsInRecord = true,
    .SumFields = u"sl,je"_s,
    .DanJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>,
    .DanJuXinXiSname = u"ShdXxSname"_s,
};
