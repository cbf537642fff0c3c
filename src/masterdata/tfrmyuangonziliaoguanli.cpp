/*
 * Supplies the settings with which the shared list base becomes the employee list, from captions
 * and tables to permissions and the entry form class.
 */
#include "masterdata/tfrmyuangonziliaoguanli.h"

#include "common/lbzdsets.h"
#include "masterdata/tfrmyuangonziliaoxinxi.h"

using namespace Qt::StringLiterals;

// XinXiFrmClass names the form by its type, so this file needs the full header of the entry form,
// not a forward declaration.
const TJiBenZiLiaoGuanLiKind YuanGonZiLiao{
    .Caption = u"员工资料管理"_s,
    .GlSname = u"YgzlGlSname"_s,
    .XzSname = u"YgzlXzSname"_s,
    .LbzdSetPro = YgzlLbzdSetPro,
    .ZlSt = u"ygzl"_s,
    .ZlTb = u"ygzl"_s,
    .FlSt = u"ygfl"_s,
    .FlTb = u"ygfl"_s,
    .FlTjQx = Qx::YuanGonFenLeiTianJia,
    .FlXgQx = Qx::YuanGonFenLeiXiuGai,
    .ZlTjQx = Qx::YuanGonTianJia,
    .ZlXgQx = Qx::YuanGonXiuGai,
    .ZlScQx = Qx::YuanGonShanChu,
    .ZlDCQx = Qx::YuanGonDaoChu,
    .QuanXianQianZui = u"员工资料"_s,
    .XinXiFrmClass = xinXiFrmClass<TFrmYuanGonZiLiaoXinXi>,
};
