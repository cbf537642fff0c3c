/*
 * Describes the statement and statistics print windows as data and gives each window class a
 * constructor that passes its descriptor to TFrmBaoBiaoDaYinBase. The link runs both ways: a
 * descriptor's DaYinClass creates the window class, and that class's constructor names the same
 * descriptor, so the two must be changed together. The windows differ here only in their
 * descriptors; loading, previewing, printing and exporting are the base's work. Other code reaches
 * the descriptors through the BaoBiaoDaYinKinds table, by template kind.
 */
#include "print/tfrmbaobiaodayin.h"

#include "common/lbzdsets.h"
#include "print/dayindata.h"

using namespace DaYin;

using namespace Qt::StringLiterals;

namespace {

// The template kinds of each window, kept in arrays of their own because the descriptors below
// refer to them. A kind must stand in one array only: the lookup by kind stops at the first
// descriptor that lists it, so a repeat further down the table would never be reached.
constexpr QStringView SonHuoDanJuDuiZangMuBan[] = {u"ShdjTjMb"};
constexpr QStringView SonHuoMinXiDuiZangMuBan[] = {u"ShMxTjMb"};
constexpr QStringView XiaoSouZenTiAnRiQiMuBan[] = {u"XstjAnRMb", u"XstjAnYMb", u"XstjAnNMb"};
constexpr QStringView XiaoSouZenTiAnKeHuMuBan[] = {u"XstjAnKhMb"};
constexpr QStringView XiaoSouZenTiAnJinSouRenMuBan[] = {u"XstjAnJsrMb"};
constexpr QStringView XiaoSouMinXiAnRiQiMuBan[] = {u"XsMxtjAnRMb", u"XsMxtjAnYMb", u"XsMxtjAnNMb"};
constexpr QStringView XiaoSouMinXiAnKeHuMuBan[] = {u"XsMxtjAnKhMb"};
constexpr QStringView XiaoSouMinXiAnJinSouRenMuBan[] = {u"XsMxtjAnJsrMb"};
constexpr QStringView XiaoSouMinXiAnSangPinMuBan[] = {u"XsMxtjAnSpMb"};

// Name becomes the window's object name and its sName, Caption its title. MainName is the name
// under which the rows are offered to the report engine, so templates of this kind depend on it.
const TBaoBiaoDaYinKind SonHuoDanJuDuiZang{
    .Name = u"FrmSonHuoDanJuDuiZangDaYin"_s,
    .Caption = u"送货单对账打印"_s,
    .ZbzdSetPro = ShdZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomer | TjHandler,
    .MuBanKinds = SonHuoDanJuDuiZangMuBan,
    .DaYinClass = daYinClass<TFrmSonHuoDanJuDuiZangDaYin, TFrmBaoBiaoDaYinBase>,
};

// The one kind here whose rows are offered as "明细表" instead of "主表"; a template that reads "主表"
// finds no data set of that name from this descriptor.
const TBaoBiaoDaYinKind SonHuoMinXiDuiZang{
    .Name = u"FrmSonHuoMinXiDuiZangDaYin"_s,
    .Caption = u"送货明细打印"_s,
    .ZbzdSetPro = ShdMxZbzdSetPro,
    .MainName = u"明细表"_s,
    .TiaoJianGroups = TjCustomer | TjHandler | TjGoods,
    .MuBanKinds = SonHuoMinXiDuiZangMuBan,
    .DaYinClass = daYinClass<TFrmSonHuoMinXiDuiZangDaYin, TFrmBaoBiaoDaYinBase>,
};

// Three template kinds share this window and its column set: a lookup of "XstjAnRMb", "XstjAnYMb"
// or "XstjAnNMb" ends at this same descriptor.
const TBaoBiaoDaYinKind XiaoSouZenTiAnRiQi{
    .Name = u"FrmxiaoSouZenTitonJiDaYinAnRiQi"_s,
    .Caption = u"销售整体情况报表打印"_s,
    .ZbzdSetPro = XstjZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomerSummary | TjHandler | TjText,
    .MuBanKinds = XiaoSouZenTiAnRiQiMuBan,
    .DaYinClass = daYinClass<TFrmxiaoSouZenTitonJiDaYinAnRiQi, TFrmBaoBiaoDaYinBase>,
};

// The conditions leave out what the rows are grouped by: there is no customer group here, no
// handler group in the two JinSouRen kinds and no goods group in the SangPin kind.
const TBaoBiaoDaYinKind XiaoSouZenTiAnKeHu{
    .Name = u"FrmXiaoSouZenTitonJiDaYinAnKeHu"_s,
    .Caption = u"销售整体情况报表打印"_s,
    .ZbzdSetPro = XstjKhZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjHandler | TjText,
    .MuBanKinds = XiaoSouZenTiAnKeHuMuBan,
    .DaYinClass = daYinClass<TFrmXiaoSouZenTitonJiDaYinAnKeHu, TFrmBaoBiaoDaYinBase>,
};

// The overall statistics use TjCustomerSummary where the detailed ones use TjCustomer; the two are
// separate groups and not interchangeable.
const TBaoBiaoDaYinKind XiaoSouZenTiAnJinSouRen{
    .Name = u"FrmXiaoSouZenTiTonJiDanYinAnJinSouRen"_s,
    .Caption = u"销售整体情况报表打印"_s,
    .ZbzdSetPro = XstjJsrZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomerSummary | TjText,
    .MuBanKinds = XiaoSouZenTiAnJinSouRenMuBan,
    .DaYinClass = daYinClass<TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen, TFrmBaoBiaoDaYinBase>,
};

const TBaoBiaoDaYinKind XiaoSouMinXiAnRiQi{
    .Name = u"FrmxiaoSouMinXitonJiDaYinAnRiQi"_s,
    .Caption = u"销售明细情况报表打印"_s,
    .ZbzdSetPro = XsMxtjZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomer | TjHandler | TjGoods | TjText,
    .MuBanKinds = XiaoSouMinXiAnRiQiMuBan,
    .DaYinClass = daYinClass<TFrmxiaoSouMinXitonJiDaYinAnRiQi, TFrmBaoBiaoDaYinBase>,
};

const TBaoBiaoDaYinKind XiaoSouMinXiAnKeHu{
    .Name = u"FrmXiaoSouMinXiTonJiAnKehuDaYin"_s,
    .Caption = u"销售明细情况客户报表"_s,
    .ZbzdSetPro = XsMxtjKhZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjHandler | TjGoods | TjText,
    .MuBanKinds = XiaoSouMinXiAnKeHuMuBan,
    .DaYinClass = daYinClass<TFrmXiaoSouMinXiTonJiAnKehuDaYin, TFrmBaoBiaoDaYinBase>,
};

const TBaoBiaoDaYinKind XiaoSouMinXiAnJinSouRen{
    .Name = u"FrmXiaoSouMinXiTonJiDaYinAnJinSouRen"_s,
    .Caption = u"销售明细情况报表打印"_s,
    .ZbzdSetPro = XsMxtjJsrZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomer | TjGoods | TjText,
    .MuBanKinds = XiaoSouMinXiAnJinSouRenMuBan,
    .DaYinClass = daYinClass<TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen, TFrmBaoBiaoDaYinBase>,
};

const TBaoBiaoDaYinKind XiaoSouMinXiAnSangPin{
    .Name = u"FrmXiaoSouMinXiTonJiDaYinAnSangPin"_s,
    .Caption = u"销售明细情况报表打印"_s,
    .ZbzdSetPro = XsMxtjSpZbzdSetPro,
    .MainName = u"主表"_s,
    .TiaoJianGroups = TjCustomer | TjHandler | TjText,
    .MuBanKinds = XiaoSouMinXiAnSangPinMuBan,
    .DaYinClass = daYinClass<TFrmXiaoSouMinXiTonJiDaYinAnSangPin, TFrmBaoBiaoDaYinBase>,
};

} // namespace

// The order is visible to the operator, since MuBanKinds() walks this table to list the kinds. The
// size is part of the declaration in the header: a tenth kind needs the 9 changed in both places,
// and its descriptor entered here, or no lookup finds it.
const TBaoBiaoDaYinKind *const BaoBiaoDaYinKinds[9] = {
    &SonHuoDanJuDuiZang, &SonHuoMinXiDuiZang,      &XiaoSouZenTiAnRiQi,
    &XiaoSouZenTiAnKeHu, &XiaoSouZenTiAnJinSouRen, &XiaoSouMinXiAnRiQi,
    &XiaoSouMinXiAnKeHu, &XiaoSouMinXiAnJinSouRen, &XiaoSouMinXiAnSangPin,
};

// The descriptor is a namespace-level object, so it exists before a window is created from it; the
// base checks it and keeps a copy. The constructors below follow the same pattern, each with its
// own descriptor.
TFrmSonHuoDanJuDuiZangDaYin::TFrmSonHuoDanJuDuiZangDaYin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(SonHuoDanJuDuiZang, owner, dyfs)
{}

TFrmSonHuoMinXiDuiZangDaYin::TFrmSonHuoMinXiDuiZangDaYin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(SonHuoMinXiDuiZang, owner, dyfs)
{}

TFrmxiaoSouZenTitonJiDaYinAnRiQi::TFrmxiaoSouZenTitonJiDaYinAnRiQi(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouZenTiAnRiQi, owner, dyfs)
{}

TFrmXiaoSouZenTitonJiDaYinAnKeHu::TFrmXiaoSouZenTitonJiDaYinAnKeHu(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouZenTiAnKeHu, owner, dyfs)
{}

TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen::TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouZenTiAnJinSouRen, owner, dyfs)
{}

TFrmxiaoSouMinXitonJiDaYinAnRiQi::TFrmxiaoSouMinXitonJiDaYinAnRiQi(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouMinXiAnRiQi, owner, dyfs)
{}

TFrmXiaoSouMinXiTonJiAnKehuDaYin::TFrmXiaoSouMinXiTonJiAnKehuDaYin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouMinXiAnKeHu, owner, dyfs)
{}

TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen::TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouMinXiAnJinSouRen, owner, dyfs)
{}

TFrmXiaoSouMinXiTonJiDaYinAnSangPin::TFrmXiaoSouMinXiTonJiDaYinAnSangPin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(XiaoSouMinXiAnSangPin, owner, dyfs)
{}
