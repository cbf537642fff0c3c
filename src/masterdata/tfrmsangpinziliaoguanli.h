#pragma once

// 商品资料管理: the list of the goods (商品) over the master-data list base; as a picker it keeps its layout apart.

#include "masterdata/tfrmjibenziliaoguanlibase.h"

// The kind, which its entry form shares.
extern const TJiBenZiLiaoGuanLiKind SangPinZiLiao;

class TFrmSangPinZiLiaoGuanLi : public TFrmJiBenZiLiaoGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmSangPinZiLiaoGuanLi(QWidget *parent = nullptr) : TFrmJiBenZiLiaoGuanLiBase(SangPinZiLiao, parent) {}
};
