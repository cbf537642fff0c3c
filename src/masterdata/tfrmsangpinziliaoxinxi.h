#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

class QLineEdit;

// 商品资料信息: the entry form of one goods item (spzl). The unit price is kept to the unit-price places of
// the system settings: whatever is typed is read as a number (0 when it is none) and shown again in that
// format when the field loses the focus, and the command stores exactly what is shown.
class TFrmSangPinZiLiaoXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmSangPinZiLiaoXinXi(QWidget *parent = nullptr);

    QLineEdit *const edtJm;   // 助记码 (focus on open)
    QLineEdit *const edtTxm;  // 条形码: null when empty
    QLineEdit *const edtSpmc; // 商品名称 (required)
    QLineEdit *const edtXhgg; // 型号规格
    QLineEdit *const edtDw;   // 单位
    QLineEdit *const edtDj;   // 单价
    QLineEdit *const edtBz;   // 备注 (Enter saves)
};
