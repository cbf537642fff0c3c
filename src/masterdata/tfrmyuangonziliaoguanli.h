#pragma once

// 员工资料管理: the list of the employees (员工) over the master-data list base; as a picker it keeps its layout apart.

#include "masterdata/tfrmjibenziliaoguanlibase.h"

// The kind, which its entry form shares.
extern const TJiBenZiLiaoGuanLiKind YuanGonZiLiao;

class TFrmYuanGonZiLiaoGuanLi : public TFrmJiBenZiLiaoGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmYuanGonZiLiaoGuanLi(QWidget *parent = nullptr) : TFrmJiBenZiLiaoGuanLiBase(YuanGonZiLiao, parent) {}
};
