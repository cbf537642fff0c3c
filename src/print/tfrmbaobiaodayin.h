#pragma once

// The print windows of the statements and statistics, one kind each: its column set (the aliases of its
// rows), its main data set, the groups of condition fields it offers in "统计条件" and the template kinds it
// prints. The statistics windows hand them their rows and condition record (BaoBiaoDaYin).

#include "print/tfrmdayinbase.h"

// Every kind, in the order of the template chooser's table.
extern const TBaoBiaoDaYinKind *const BaoBiaoDaYinKinds[9];

// 送货单对账打印 (ShdjTjMb)
class TFrmSonHuoDanJuDuiZangDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanJuDuiZangDaYin(QWidget *owner = nullptr, int dyfs = 1);
};

// 送货明细打印 (ShMxTjMb)
class TFrmSonHuoMinXiDuiZangDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoMinXiDuiZangDaYin(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售整体情况报表打印 (XstjAnRMb, XstjAnYMb, XstjAnNMb)
class TFrmxiaoSouZenTitonJiDaYinAnRiQi : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmxiaoSouZenTitonJiDaYinAnRiQi(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售整体情况报表打印 (XstjAnKhMb)
class TFrmXiaoSouZenTitonJiDaYinAnKeHu : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTitonJiDaYinAnKeHu(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售整体情况报表打印 (XstjAnJsrMb)
class TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售明细情况报表打印 (XsMxtjAnRMb, XsMxtjAnYMb, XsMxtjAnNMb)
class TFrmxiaoSouMinXitonJiDaYinAnRiQi : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmxiaoSouMinXitonJiDaYinAnRiQi(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售明细情况客户报表 (XsMxtjAnKhMb)
class TFrmXiaoSouMinXiTonJiAnKehuDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiAnKehuDaYin(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售明细情况报表打印 (XsMxtjAnJsrMb)
class TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen(QWidget *owner = nullptr, int dyfs = 1);
};

// 销售明细情况报表打印 (XsMxtjAnSpMb)
class TFrmXiaoSouMinXiTonJiDaYinAnSangPin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiDaYinAnSangPin(QWidget *owner = nullptr, int dyfs = 1);
};
