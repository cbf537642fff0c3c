#pragma once

// The print windows of the statements and statistics. Each names its column set (the aliases of its rows),
// its main data set and the groups of condition fields it offers in "统计条件"; the statistics windows hand
// them their rows and condition record.

#include "print/tfrmdayinbase.h"

// 送货单对账打印 (ShdjTjMb)
class TFrmSonHuoDanJuDuiZangDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanJuDuiZangDaYin(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 送货明细打印 (ShMxTjMb)
class TFrmSonHuoMinXiDuiZangDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoMinXiDuiZangDaYin(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售整体情况报表打印 (XstjAnRMb, XstjAnYMb, XstjAnNMb)
class TFrmxiaoSouZenTitonJiDaYinAnRiQi : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmxiaoSouZenTitonJiDaYinAnRiQi(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售整体情况报表打印 (XstjAnKhMb)
class TFrmXiaoSouZenTitonJiDaYinAnKeHu : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTitonJiDaYinAnKeHu(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售整体情况报表打印 (XstjAnJsrMb)
class TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售明细情况报表打印 (XsMxtjAnRMb, XsMxtjAnYMb, XsMxtjAnNMb)
class TFrmxiaoSouMinXitonJiDaYinAnRiQi : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmxiaoSouMinXitonJiDaYinAnRiQi(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售明细情况客户报表 (XsMxtjAnKhMb)
class TFrmXiaoSouMinXiTonJiAnKehuDaYin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiAnKehuDaYin(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售明细情况报表打印 (XsMxtjAnJsrMb)
class TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};

// 销售明细情况报表打印 (XsMxtjAnSpMb)
class TFrmXiaoSouMinXiTonJiDaYinAnSangPin : public TFrmBaoBiaoDaYinBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouMinXiTonJiDaYinAnSangPin(QWidget *owner = nullptr, int dyfs = 1);
    void FuChuZhi() override;
};
