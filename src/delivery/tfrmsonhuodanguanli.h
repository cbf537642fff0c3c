#pragma once

// 送货单据管理: the document list of delivery notes. The base list with its names, permissions and the totals
// row of the line grid (sums of 数量 and 金额, "合计" in the first other visible column).

#include "delivery/tfrmdanjuguanlibase.h"

class TFrmSonHuoDanGuanLi : public TFrmDanJuGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanGuanLi(QWidget *parent = nullptr);

    void SetHeJiRow() override;
};
