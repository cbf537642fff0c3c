#pragma once

// 客户资料管理: the list of the business partners (往来单位) over the master-data list base; as a picker it keeps its
// layout apart.

#include "masterdata/tfrmjibenziliaoguanlibase.h"

// The kind, which its entry form shares.
extern const TJiBenZiLiaoGuanLiKind WangLaiDanWeiZiLiao;

class TFrmWangLaiDanWeiGuanLi : public TFrmJiBenZiLiaoGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmWangLaiDanWeiGuanLi(QWidget *parent = nullptr) : TFrmJiBenZiLiaoGuanLiBase(WangLaiDanWeiZiLiao, parent)
    {}
};
