#pragma once

// 员工资料管理: the list of the employees (员工) over the master-data list base; as a picker it keeps its layout apart.

#include "masterdata/tfrmjibenziliaoguanlibase.h"

class TFrmYuanGonZiLiaoGuanLi : public TFrmJiBenZiLiaoGuanLiBase
{
    Q_OBJECT
public:
    explicit TFrmYuanGonZiLiaoGuanLi(QWidget *parent = nullptr);
    void ChuShiZhi() override;
};
