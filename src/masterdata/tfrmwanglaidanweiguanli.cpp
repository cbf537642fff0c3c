/*
 * Supplies the settings with which the shared list base becomes the partner list, from captions
 * and tables to permissions and the entry form class.
 */
#include "masterdata/tfrmwanglaidanweiguanli.h"

#include "common/lbzdsets.h"
#include "masterdata/tfrmwanglaidanweixinxi.h"

using namespace Qt::StringLiterals;

// The entry form puts this same constant in its own kind, so a table or permission changed here
// concerns both windows.
const TJiBenZiLiaoGuanLiKind WangLaiDanWeiZiLiao{
    .Caption = u"客户资料管理"_s,
    .GlSname = u"WldwGlSname"_s,
    .XzSname = u"WldwXzSname"_s,
    .LbzdSetPro = WldwzlLbzdSetPro,
    .ZlSt = u"wldwzl"_s,
    .ZlTb = u"wldwzl"_s,
    .FlSt = u"wldwfl"_s,
    .FlTb = u"wldwfl"_s,
    .FlTjQx = Qx::KeHuFenLeiTianJia,
    .FlXgQx = Qx::KeHuFenLeiXiuGai,
    .ZlTjQx = Qx::KeHuTianJia,
    .ZlXgQx = Qx::KeHuXiuGai,
    .ZlScQx = Qx::KeHuShanChu,
    .ZlDCQx = Qx::KeHuDaoChu,
    .QuanXianQianZui = u"往来单位"_s,
    .XinXiFrmClass = xinXiFrmClass<TFrmWangLaiDanWeiXinXi>,
};
