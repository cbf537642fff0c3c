#pragma once

#include "masterdata/tfrmjibenziliaoxinxibase.h"

class QLineEdit;
class QPushButton;

// 商品资料信息: the entry form of one goods item (spzl). The unit price is kept to the unit-price places of
// the system settings: whatever is typed is read as a number (0 when it is none) and shown again in that
// format when the field loses the focus, and the command stores exactly what is shown.
class TFrmSangPinZiLiaoXinXi : public TFrmJiBenZiLiaoXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmSangPinZiLiaoXinXi(QWidget *parent = nullptr);

    void ChuShiZhi() override;
    void FormShow() override;
    bool FillCtrls() override;
    bool BeforeSaveCheck() override;
    QStringList SetSaveSql() override;
    QStringList SetCmdSql() override;

    // The price text read as a number and formatted with DanJiaXiaoSu places ("0.00" for letters).
    static QString normalisedPrice(const QString &text);
    // Rewrites the price field in that format (on leaving the field, before saving).
    void normalisePrice();

    QLineEdit *edtJm = nullptr;   // 助记码 (focus on open)
    QLineEdit *edtTxm = nullptr;  // 条形码: null when empty
    QLineEdit *edtSpmc = nullptr; // 商品名称 (required)
    QLineEdit *edtXhgg = nullptr; // 型号规格
    QLineEdit *edtDw = nullptr;   // 单位
    QLineEdit *edtDj = nullptr;   // 单价
    QLineEdit *edtBz = nullptr;   // 备注 (Enter saves)
    QPushButton *btnPinYin = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
