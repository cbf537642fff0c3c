#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

class QLineEdit;

// 客户资料信息: the entry form of one business partner (wldwzl).
class TFrmWangLaiDanWeiXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmWangLaiDanWeiXinXi(QWidget *parent = nullptr);

    QLineEdit *const edtDwmc; // 客户名称 (required)
    QLineEdit *const edtJm;   // 助记码
    QLineEdit *const edtLxr;  // 联系人
    QLineEdit *const edtLxdh; // 联系电话
    QLineEdit *const edtCz;   // 传真
    QLineEdit *const edtLxdz; // 联系地址
    QLineEdit *const edtKhh;  // 开户行
    QLineEdit *const edtDzyx; // 电子邮箱
    QLineEdit *const edtZh;   // 账号
    QLineEdit *const edtSh;   // 税号
    QLineEdit *const edtBz;   // 备注 (Enter saves)
};
