#pragma once

// 权限: the positions of the permission string (ygzl.qx), each with the name messages about a missing
// permission show and the tick box of the permission dialog that sets it. A position converts to its number,
// so it goes wherever a permission number is expected (dmGetSj1, dmExcSql, DaKaiZiCuangKou, GetQuanXian).

#include <QList>
#include <QStringView>

struct TQuanXian
{
    int position;      // 1..44, counted from the start of the string
    QStringView name;  // its entry in QxNames
    QStringView group; // group of its tick box in the permission dialog; empty: the dialog has no box for it
    QStringView box;   // caption of that tick box

    constexpr operator int() const { return position; }
};

namespace Qx {

inline constexpr int Count = 44; // positions beyond are always refused

inline constexpr QStringView SonHuoDanGroup = u"送货单管理";
inline constexpr QStringView QiTaGroup = u"其它项目";
inline constexpr QStringView KeHuGroup = u"客户资料管理";
inline constexpr QStringView YuanGonGroup = u"员工资料管理";
inline constexpr QStringView SangPinGroup = u"商品资料管理";

inline constexpr TQuanXian Qi{1, u"起", {}, {}};
inline constexpr TQuanXian WuXu{2, u"无需", {}, {}}; // granted to everyone whatever the string says
inline constexpr TQuanXian XiTonSeZhi{3, u"系统设置", QiTaGroup, u"系统设置"};
inline constexpr TQuanXian CaoZuoYuanGuanLi{4, u"操作员管理", QiTaGroup, u"操作员管理"};
inline constexpr TQuanXian BianHaoGuiZe{5, u"编号规则设置", QiTaGroup, u"单据编号规则设置"};
inline constexpr TQuanXian SuJuBeiFen{6, u"数据备份", QiTaGroup, u"数据备份"};
inline constexpr TQuanXian SuJuHuiFu{7, u"数据恢复", QiTaGroup, u"数据恢复"};
inline constexpr TQuanXian SonHuoDanTianJia{8, u"送货单添加", SonHuoDanGroup, u"添加"};
inline constexpr TQuanXian SonHuoDanXiuGai{9, u"送货单修改", SonHuoDanGroup, u"修改"};
inline constexpr TQuanXian SonHuoDanShanChu{10, u"送货单删除", SonHuoDanGroup, u"删除"};
inline constexpr TQuanXian SonHuoDanSenHe{11, u"送货单审核", SonHuoDanGroup, u"审核"};
inline constexpr TQuanXian SonHuoDanFanSen{12, u"送货单反审", SonHuoDanGroup, u"反审"};
inline constexpr TQuanXian SonHuoDanDaYin{13, u"送货单打印", SonHuoDanGroup, u"打印"};
inline constexpr TQuanXian SonHuoDanZuoFei{14, u"送货单作废", {}, {}};
inline constexpr TQuanXian SonHuoDanHuiFu{15, u"送货单恢复", {}, {}};
inline constexpr TQuanXian SonHuoDanSouKuan{16, u"送货单收款", SonHuoDanGroup, u"收款"};
inline constexpr TQuanXian SonHuoDanYouHui{17, u"送货单优惠", SonHuoDanGroup, u"优惠"};
inline constexpr TQuanXian SonHuoDanPiLiangJieZang{18, u"送货单批量结账", SonHuoDanGroup, u"批量结账"};
inline constexpr TQuanXian SangPinFenLeiTianJia{19, u"商品分类添加", SangPinGroup, u"分类添加"};
inline constexpr TQuanXian SangPinFenLeiXiuGai{20, u"商品分类修改", SangPinGroup, u"分类修改"};
inline constexpr TQuanXian SangPinTianJia{21, u"商品添加", SangPinGroup, u"资料添加"};
inline constexpr TQuanXian SangPinXiuGai{22, u"商品修改", SangPinGroup, u"资料修改"};
inline constexpr TQuanXian SangPinShanChu{23, u"商品删除", SangPinGroup, u"分类/资料删除"}; // records and categories
inline constexpr TQuanXian SangPinDaoChu{24, u"商品资料导出", SangPinGroup, u"资料导出"};
inline constexpr TQuanXian KeHuFenLeiTianJia{25, u"客户分类添加", KeHuGroup, u"分类添加"};
inline constexpr TQuanXian KeHuFenLeiXiuGai{26, u"客户分类修改", KeHuGroup, u"分类修改"};
inline constexpr TQuanXian KeHuTianJia{27, u"客户添加", KeHuGroup, u"资料添加"};
inline constexpr TQuanXian KeHuXiuGai{28, u"客户修改", KeHuGroup, u"资料修改"};
inline constexpr TQuanXian KeHuShanChu{29, u"客户删除", KeHuGroup, u"分类/资料删除"};
inline constexpr TQuanXian KeHuDaoChu{30, u"客户资料导出", KeHuGroup, u"资料导出"};
inline constexpr TQuanXian YuanGonFenLeiTianJia{31, u"员工分类添加", YuanGonGroup, u"分类添加"};
inline constexpr TQuanXian YuanGonFenLeiXiuGai{32, u"员工分类修改", YuanGonGroup, u"分类修改"};
inline constexpr TQuanXian YuanGonTianJia{33, u"员工添加", YuanGonGroup, u"资料添加"};
inline constexpr TQuanXian YuanGonXiuGai{34, u"员工修改", YuanGonGroup, u"资料修改"};
inline constexpr TQuanXian YuanGonShanChu{35, u"员工删除", YuanGonGroup, u"分类/资料删除"};
inline constexpr TQuanXian YuanGonDaoChu{36, u"员工资料导出", YuanGonGroup, u"资料导出"};
inline constexpr TQuanXian SenChenDuiZangDan{37, u"生成对账单", SonHuoDanGroup, u"生成对账单"};
inline constexpr TQuanXian XiaoSouTonJi{38, u"销售情况统计", SonHuoDanGroup,
                                        u"销售情况统计"}; // every statistics window
inline constexpr TQuanXian DaYinMuBanGuanLi{39, u"打印模板管理", QiTaGroup, u"打印模板管理"};
inline constexpr TQuanXian QingChuSuoYouSuJu{40, u"清除所有数据", QiTaGroup, u"清除所有数据"};
inline constexpr TQuanXian LunTanFaTie{41, u"论坛发贴", {}, {}};
inline constexpr TQuanXian LunTanHuiTie{42, u"论坛回贴", {}, {}};
inline constexpr TQuanXian LunTanShanTie{43, u"论坛删贴", {}, {}};
inline constexpr TQuanXian Zhi{44, u"止", {}, {}};

// Every position in order: All[k - 1] is position k.
inline constexpr TQuanXian All[Count] = {
    Qi,
    WuXu,
    XiTonSeZhi,
    CaoZuoYuanGuanLi,
    BianHaoGuiZe,
    SuJuBeiFen,
    SuJuHuiFu,
    SonHuoDanTianJia,
    SonHuoDanXiuGai,
    SonHuoDanShanChu,
    SonHuoDanSenHe,
    SonHuoDanFanSen,
    SonHuoDanDaYin,
    SonHuoDanZuoFei,
    SonHuoDanHuiFu,
    SonHuoDanSouKuan,
    SonHuoDanYouHui,
    SonHuoDanPiLiangJieZang,
    SangPinFenLeiTianJia,
    SangPinFenLeiXiuGai,
    SangPinTianJia,
    SangPinXiuGai,
    SangPinShanChu,
    SangPinDaoChu,
    KeHuFenLeiTianJia,
    KeHuFenLeiXiuGai,
    KeHuTianJia,
    KeHuXiuGai,
    KeHuShanChu,
    KeHuDaoChu,
    YuanGonFenLeiTianJia,
    YuanGonFenLeiXiuGai,
    YuanGonTianJia,
    YuanGonXiuGai,
    YuanGonShanChu,
    YuanGonDaoChu,
    SenChenDuiZangDan,
    XiaoSouTonJi,
    DaYinMuBanGuanLi,
    QingChuSuoYouSuJu,
    LunTanFaTie,
    LunTanHuiTie,
    LunTanShanTie,
    Zhi,
};

constexpr bool allInOrder()
{
    for (int k = 1; k <= Count; ++k) {
        if (All[k - 1].position != k)
            return false;
    }
    return true;
}
static_assert(allInOrder(), "Qx::All must list position k at index k - 1");

// The positions whose tick box stands in `group` of the permission dialog, in position order (the order
// the dialog shows them in).
QList<TQuanXian> inGroup(QStringView group);

} // namespace Qx
