#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

class QLineEdit;
class QPushButton;

// 客户资料信息: the entry form of one business partner (wldwzl).
class TFrmWangLaiDanWeiXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmWangLaiDanWeiXinXi(QWidget *parent = nullptr);

    void ChuShiZhi() override;
    bool FillCtrls() override;
    bool BeforeSaveCheck() override;
    QStringList SetSaveSql() override;
    QStringList SetCmdSql() override;

    QLineEdit *edtDwmc = nullptr; // 客户名称 (required)
    QLineEdit *edtJm = nullptr;   // 助记码
    QLineEdit *edtLxr = nullptr;  // 联系人
    QLineEdit *edtLxdh = nullptr; // 联系电话
    QLineEdit *edtCz = nullptr;   // 传真
    QLineEdit *edtLxdz = nullptr; // 联系地址
    QLineEdit *edtKhh = nullptr;  // 开户行
    QLineEdit *edtDzyx = nullptr; // 电子邮箱
    QLineEdit *edtZh = nullptr;   // 账号
    QLineEdit *edtSh = nullptr;   // 税号
    QLineEdit *edtBz = nullptr;   // 备注 (Enter saves)
    QPushButton *btnPinYin = nullptr;
};
