/*
 * Turns the shared document list into the one for delivery notes: a constant description with
 * tables, permissions and detail window goes to the base constructor, and SetHeJiRow lays out the
 * totals of the line grid.
 */
#include "delivery/tfrmsonhuodanguanli.h"

#include "common/lbzdsets.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/permissions.h"
#include "widgets/datagrid.h"

using namespace Qt::StringLiterals;

namespace {

const TDanJuGuanLiKind SonHuoDanGuanLi{
    .Caption = u"送货单据管理"_s,
    .Name = u"ShdGlSname"_s,
    .ZbzdSetPro = ShdZbzdSetPro,
    .CbzdSetPro = ShdCbzdSetPro,
    .ZTb = u"shdzb"_s,
    .ZSt = u"shdzbst"_s,
    .CTb = u"shdcb"_s,
    .CSt = u"shdcb"_s,
    .DjTjQx = Qx::SonHuoDanTianJia,
    .DjXgQx = Qx::SonHuoDanXiuGai,
    .DjScQx = Qx::SonHuoDanShanChu,
    .DjShQx = Qx::SonHuoDanSenHe,
    .DjFsQx = Qx::SonHuoDanFanSen,
    .DjDyQx = Qx::SonHuoDanDaYin,
    .DjSkQx = Qx::SonHuoDanSouKuan,
    .DjYhQx = Qx::SonHuoDanYouHui,
    .DjPljzQx = Qx::SonHuoDanPiLiangJieZang,
    .DanJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>,
    .DanJuXinXiSname = TFrmSonHuoDanXinXi::Section.toString(),
    .DanJuMuBanName = u"ShdMb"_s,
};

} // namespace

TFrmSonHuoDanGuanLi::TFrmSonHuoDanGuanLi(QWidget *parent) : TFrmDanJuGuanLiBase(SonHuoDanGuanLi, parent) {}

// Sums stay off while the footers are rebuilt and come back on once the layout is complete. Sum
// columns are matched without regard to case and get their sum even when hidden, whereas the label
// needs a visible column. With columns sl, spmc, je it lands under spmc, as sl is taken by a sum.
void TFrmSonHuoDanGuanLi::SetHeJiRow()
{
    DataGrid *g = DbGrdEhCb;
    g->setSumsEnabled(false);
    g->clearFooters();
    bool textPlaced = false;
    for (int i = 0; i < g->columnCount(); ++i) {
        const DataGridColumn c = g->column(i);
        const bool sum = c.fieldName.compare(u"sl"_s, Qt::CaseInsensitive) == 0 ||
                         c.fieldName.compare(u"je"_s, Qt::CaseInsensitive) == 0;
        if (sum)
            g->setFooterSum(c.fieldName);
        else if (!textPlaced && c.visible) {
            g->setFooterText(c.fieldName, u"合计"_s, 2);
            textPlaced = true;
        }
    }
    g->setFooterVisible(true);
    g->setSumsEnabled(true);
}
