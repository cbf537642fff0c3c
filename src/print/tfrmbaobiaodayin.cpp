#include "print/tfrmbaobiaodayin.h"

#include "common/lbzdsets.h"
#include "print/dayindata.h"

using namespace Qt::StringLiterals;
using namespace DaYin;

TFrmSonHuoDanJuDuiZangDaYin::TFrmSonHuoDanJuDuiZangDaYin(QWidget *owner, int dyfs) : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmSonHuoDanJuDuiZangDaYin"_s);
    setWindowTitle(u"送货单对账打印"_s);
}

void TFrmSonHuoDanJuDuiZangDaYin::FuChuZhi()
{
    sName = u"FrmSonHuoDanJuDuiZangDaYin"_s;
    ZbzdSetPro = ShdZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomer | TjHandler;
}

TFrmSonHuoMinXiDuiZangDaYin::TFrmSonHuoMinXiDuiZangDaYin(QWidget *owner, int dyfs) : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmSonHuoMinXiDuiZangDaYin"_s);
    setWindowTitle(u"送货明细打印"_s);
}

void TFrmSonHuoMinXiDuiZangDaYin::FuChuZhi()
{
    sName = u"FrmSonHuoMinXiDuiZangDaYin"_s;
    ZbzdSetPro = ShdMxZbzdSetPro;
    MainName = u"明细表"_s;
    TiaoJianGroups = TjCustomer | TjHandler | TjGoods;
}

TFrmxiaoSouZenTitonJiDaYinAnRiQi::TFrmxiaoSouZenTitonJiDaYinAnRiQi(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmxiaoSouZenTitonJiDaYinAnRiQi"_s);
    setWindowTitle(u"销售整体情况报表打印"_s);
}

void TFrmxiaoSouZenTitonJiDaYinAnRiQi::FuChuZhi()
{
    sName = u"FrmxiaoSouZenTitonJiDaYinAnRiQi"_s;
    ZbzdSetPro = XstjZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomerSummary | TjHandler | TjText;
}

TFrmXiaoSouZenTitonJiDaYinAnKeHu::TFrmXiaoSouZenTitonJiDaYinAnKeHu(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmXiaoSouZenTitonJiDaYinAnKeHu"_s);
    setWindowTitle(u"销售整体情况报表打印"_s);
}

void TFrmXiaoSouZenTitonJiDaYinAnKeHu::FuChuZhi()
{
    sName = u"FrmXiaoSouZenTitonJiDaYinAnKeHu"_s;
    ZbzdSetPro = XstjKhZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjHandler | TjText;
}

TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen::TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmXiaoSouZenTiTonJiDanYinAnJinSouRen"_s);
    setWindowTitle(u"销售整体情况报表打印"_s);
}

void TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen::FuChuZhi()
{
    sName = u"FrmXiaoSouZenTiTonJiDanYinAnJinSouRen"_s;
    ZbzdSetPro = XstjJsrZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomerSummary | TjText;
}

TFrmxiaoSouMinXitonJiDaYinAnRiQi::TFrmxiaoSouMinXitonJiDaYinAnRiQi(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmxiaoSouMinXitonJiDaYinAnRiQi"_s);
    setWindowTitle(u"销售明细情况报表打印"_s);
}

void TFrmxiaoSouMinXitonJiDaYinAnRiQi::FuChuZhi()
{
    sName = u"FrmxiaoSouMinXitonJiDaYinAnRiQi"_s;
    ZbzdSetPro = XsMxtjZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomer | TjHandler | TjGoods | TjText;
}

TFrmXiaoSouMinXiTonJiAnKehuDaYin::TFrmXiaoSouMinXiTonJiAnKehuDaYin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmXiaoSouMinXiTonJiAnKehuDaYin"_s);
    setWindowTitle(u"销售明细情况客户报表"_s);
}

void TFrmXiaoSouMinXiTonJiAnKehuDaYin::FuChuZhi()
{
    sName = u"FrmXiaoSouMinXiTonJiAnKehuDaYin"_s;
    ZbzdSetPro = XsMxtjKhZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjHandler | TjGoods | TjText;
}

TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen::TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmXiaoSouMinXiTonJiDaYinAnJinSouRen"_s);
    setWindowTitle(u"销售明细情况报表打印"_s);
}

void TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen::FuChuZhi()
{
    sName = u"FrmXiaoSouMinXiTonJiDaYinAnJinSouRen"_s;
    ZbzdSetPro = XsMxtjJsrZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomer | TjGoods | TjText;
}

TFrmXiaoSouMinXiTonJiDaYinAnSangPin::TFrmXiaoSouMinXiTonJiDaYinAnSangPin(QWidget *owner, int dyfs)
    : TFrmBaoBiaoDaYinBase(owner, dyfs)
{
    setObjectName(u"FrmXiaoSouMinXiTonJiDaYinAnSangPin"_s);
    setWindowTitle(u"销售明细情况报表打印"_s);
}

void TFrmXiaoSouMinXiTonJiDaYinAnSangPin::FuChuZhi()
{
    sName = u"FrmXiaoSouMinXiTonJiDaYinAnSangPin"_s;
    ZbzdSetPro = XsMxtjSpZbzdSetPro;
    MainName = u"主表"_s;
    TiaoJianGroups = TjCustomer | TjHandler | TjText;
}
