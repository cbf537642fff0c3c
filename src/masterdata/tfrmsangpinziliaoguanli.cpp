/*
 * Supplies the settings with which the shared list base becomes the goods list: captions, goods
 * and category tables, permissions and the entry form class.
 */
#include "masterdata/tfrmsangpinziliaoguanli.h"

#include "common/lbzdsets.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"

using namespace Qt::StringLiterals;

// A namespace-scope const is internal by default; the extern declaration in the included header
// lets the entry form link to it.
const TJiBenZiLiaoGuanLiKind SangPinZiLiao{
    .Caption = u"商品资料管理"_s,
    .GlSname = u"SpzlGlSname"_s,
    .XzSname = u"SpZlXzSname"_s,
    .LbzdSetPro = SpzlLbzdSetPro,
    .ZlSt = u"spzl"_s,
    .ZlTb = u"spzl"_s,
    .FlSt = u"spfl"_s,
    .FlTb = u"spfl"_s,
    .FlTjQx = Qx::SangPinFenLeiTianJia,
    .FlXgQx = Qx::SangPinFenLeiXiuGai,
    .ZlTjQx = Qx::SangPinTianJia,
    .ZlXgQx = Qx::SangPinXiuGai,
    .ZlScQx = Qx::SangPinShanChu,
    .ZlDCQx = Qx::SangPinDaoChu,
    .QuanXianQianZui = u"商品资料"_s,
    .XinXiFrmClass = xinXiFrmClass<TFrmSangPinZiLiaoXinXi>,
};
