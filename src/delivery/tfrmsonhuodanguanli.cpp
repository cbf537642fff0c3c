#include "delivery/tfrmsonhuodanguanli.h"

#include "common/lbzdsets.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "widgets/datagrid.h"

using namespace Qt::StringLiterals;

TFrmSonHuoDanGuanLi::TFrmSonHuoDanGuanLi(QWidget *parent) : TFrmDanJuGuanLiBase(parent)
{
    setWindowTitle(u"送货单据管理"_s);
}

void TFrmSonHuoDanGuanLi::ChuShiZhi()
{
    sName = u"ShdGlSname"_s;
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
    ZbzdSetPro = ShdZbzdSetPro;
    CbzdSetPro = ShdCbzdSetPro;
    ZTb = u"shdzb"_s;
    ZSt = u"shdzbst"_s;
    CTb = u"shdcb"_s;
    CSt = u"shdcb"_s;
    DjTjQx = Qx::SonHuoDanTianJia;
    DjXgQx = Qx::SonHuoDanXiuGai;
    DjScQx = Qx::SonHuoDanShanChu;
    DjShQx = Qx::SonHuoDanSenHe;
    DjFsQx = Qx::SonHuoDanFanSen;
    DjDyQx = Qx::SonHuoDanDaYin;
    DjSkQx = Qx::SonHuoDanSouKuan;
    DjYhQx = Qx::SonHuoDanYouHui;
    DjPljzQx = Qx::SonHuoDanPiLiangJieZang;
    DanJuMuBanName = u"ShdMb"_s;
    DanJuXinXiClass = &danJuXinXiClass<TFrmSonHuoDanXinXi>;
    DanJuXinXiSname = u"ShdXxSname"_s;
    QuanXianQianZui.clear();
}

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
