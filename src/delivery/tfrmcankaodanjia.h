#pragma once

// 参考价格: the reference prices of one goods item for the unit price of a note line. Shows the preset price of
// the goods master, the last price the goods was sold at to anybody and the last price to the note's
// customer, and hands back the one the operator ticks. The row taken is remembered per calling window
// (settings file of the account set, section "LastSelectDanJia", key = the caller's sName) and ticked again
// the next time.

#include "common/fixeddecimal.h"
#include "frame/tfrmbase.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

class TFrmCanKaoDanJia : public TFrmBase
{
    Q_OBJECT
public:
    explicit TFrmCanKaoDanJia(QWidget *parent = nullptr);
    ~TFrmCanKaoDanJia() override;

    // The whole run for a caller: the dialog for `customer` (may be empty) and the goods, modal over
    // `parent`; `callerSName` is the calling window's sName (the key of the remembered row). True with
    // `price` set when the operator took a price; false (price untouched) on 取消 or when loading failed.
    static bool chooseReferencePrice(QWidget *parent, const QString &callerSName, const QString &customer,
                                     const QString &goodsName, const QString &model, const QString &unit,
                                     FixedDecimal &price);

    // Inputs, set before showing.
    struct SpInfo
    {
        QString Spmc; // goods name
        QString Xhgg; // model
        QString Dw;   // unit (replaced by the master's unit when the goods is found)
    };
    QString Wldw;
    SpInfo Spzl;
    // sName (inherited): the calling window's section name, e.g. "ShdXxSname".

    // Outputs.
    bool HadSelect = false;
    FixedDecimal SelDanJia;

    void ChuShiZhi() override;
    void FormShow() override;

    // The loading step (tmr1's tick); public for tests that drive the dialog without its timer.
    void LoadPrices();
    // 确定 and 取消.
    void btn1Click();
    void btn2Click();
    // The remembered row (0..2; anything else reads as 1).
    static int rememberedIndex(const QString &callerSName);

    struct DanJiaInfo
    {
        QLineEdit *DanJiaEdt = nullptr;
        QRadioButton *DanJiaRBtn = nullptr;
    };
    std::array<DanJiaInfo, 3> DanJiaS;

    QLineEdit *EdtDanWei = nullptr;  // 当前单位
    QLineEdit *EdtSangPin = nullptr; // 当前商品
    QLineEdit *EdtYuSeSouJia = nullptr;
    QLineEdit *EdtMoCiSouJia = nullptr;
    QLineEdit *EdtDangQianMoCiSouJia = nullptr;
    QRadioButton *RBtnYuSeSouJia = nullptr;
    QRadioButton *RBtnMociSouJia = nullptr;
    QRadioButton *RBtnDangQianMoCiSouJia = nullptr;
    QPushButton *btn1 = nullptr; // 确定
    QPushButton *btn2 = nullptr; // 取消
    QWidget *pnl14 = nullptr;    // "正在取得相关信息。。。"
    QTimer *tmr1 = nullptr;
    // True once LoadPrices has finished (whatever its outcome).
    bool pricesLoaded() const { return m_loaded; }

private:
    void tick(int index);
    void showGoods();
    bool m_loaded = false;
    QWidget *m_body = nullptr;
};
