#include "masterdata/tfrmwanglaidanweiguanli.h"

#include "common/lbzdsets.h"
#include "gateway/permissions.h"
#include "masterdata/tfrmwanglaidanweixinxi.h"

using namespace Qt::StringLiterals;

TFrmWangLaiDanWeiGuanLi::TFrmWangLaiDanWeiGuanLi(QWidget *parent) : TFrmJiBenZiLiaoGuanLiBase(parent)
{
    setWindowTitle(u"客户资料管理"_s);
}

void TFrmWangLaiDanWeiGuanLi::ChuShiZhi()
{
    GlSname = u"WldwGlSname"_s;
    XzSname = u"WldwXzSname"_s;
    LbzdSetPro = WldwzlLbzdSetPro;
    ZlSt = ZlTb = u"wldwzl"_s;
    FlSt = FlTb = u"wldwfl"_s;
    FlTjQx = Qx::KeHuFenLeiTianJia;
    FlXgQx = Qx::KeHuFenLeiXiuGai;
    ZlTjQx = Qx::KeHuTianJia;
    ZlXgQx = Qx::KeHuXiuGai;
    ZlScQx = Qx::KeHuShanChu;
    ZlDCQx = Qx::KeHuDaoChu;
    QuanXianQianZui = u"往来单位"_s;
    XinXiFrmClass = xinXiFrmClass<TFrmWangLaiDanWeiXinXi>;
    applyConfiguration();
}
