#pragma once

// 商品资料管理: the list of the goods (商品) over the master-data list base; as a picker it keeps its layout apart.

#include "masterdata/tfrmjibenziliaoguanlibase.h"

class TFrmSangPinZiLiaoGuanLi : public TFrmJiBenZiLiaoGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmSangPinZiLiaoGuanLi(QWidget *parent = nullptr);
    void ChuShiZhi() override;
};
