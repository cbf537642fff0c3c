#include "masterdata/tfrmyuangonziliaoguanli.h"

#include "common/lbzdsets.h"
#include "gateway/permissions.h"
#include "masterdata/tfrmyuangonziliaoxinxi.h"

using namespace Qt::StringLiterals;

TFrmYuanGonZiLiaoGuanLi::TFrmYuanGonZiLiaoGuanLi(QWidget *parent) : TFrmJiBenZiLiaoGuanLiBase(parent)
{
    setWindowTitle(u"员工资料管理"_s);
}

void TFrmYuanGonZiLiaoGuanLi::ChuShiZhi()
{
    GlSname = u"YgzlGlSname"_s;
    XzSname = u"YgzlXzSname"_s;
    LbzdSetPro = YgzlLbzdSetPro;
    ZlSt = ZlTb = u"ygzl"_s;
    FlSt = FlTb = u"ygfl"_s;
    FlTjQx = Qx::YuanGonFenLeiTianJia;
    FlXgQx = Qx::YuanGonFenLeiXiuGai;
    ZlTjQx = Qx::YuanGonTianJia;
    ZlXgQx = Qx::YuanGonXiuGai;
    ZlScQx = Qx::YuanGonShanChu;
    ZlDCQx = Qx::YuanGonDaoChu;
    QuanXianQianZui = u"员工资料"_s;
    XinXiFrmClass = xinXiFrmClass<TFrmYuanGonZiLiaoXinXi>;
    applyConfiguration();
}
