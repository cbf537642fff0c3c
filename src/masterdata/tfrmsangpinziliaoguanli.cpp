#include "masterdata/tfrmsangpinziliaoguanli.h"

#include "common/lbzdsets.h"
#include "gateway/permissions.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"

using namespace Qt::StringLiterals;

TFrmSangPinZiLiaoGuanLi::TFrmSangPinZiLiaoGuanLi(QWidget *parent) : TFrmJiBenZiLiaoGuanLiBase(parent)
{
    setWindowTitle(u"商品资料管理"_s);
}

void TFrmSangPinZiLiaoGuanLi::ChuShiZhi()
{
    GlSname = u"SpzlGlSname"_s;
    XzSname = u"SpZlXzSname"_s;
    LbzdSetPro = SpzlLbzdSetPro;
    ZlSt = ZlTb = u"spzl"_s;
    FlSt = FlTb = u"spfl"_s;
    FlTjQx = Qx::SangPinFenLeiTianJia;
    FlXgQx = Qx::SangPinFenLeiXiuGai;
    ZlTjQx = Qx::SangPinTianJia;
    ZlXgQx = Qx::SangPinXiuGai;
    ZlScQx = Qx::SangPinShanChu;
    ZlDCQx = Qx::SangPinDaoChu;
    QuanXianQianZui = u"商品资料"_s;
    XinXiFrmClass = xinXiFrmClass<TFrmSangPinZiLiaoXinXi>;
    applyConfiguration();
}
