#pragma once

// 送货单信息: the window in which one delivery note is viewed, added, copied or modified. The base supplies
// modes, buttons, the save sequence, audit and print; this window the controls of a note, the loading query,
// the checks before saving, the command batch of a save (sonhuodan.h), the partner and handler boxes with
// their pickers and suggestions, the amount boxes, and the line entry on the grid (danjuhang.cpp: editable
// cells, cell buttons, goods from suggestion, picker or barcode, automatic prices, row commands).
//
// Opening from a list: TFrmSonHuoDanXinXi::open(mode, lsh, handle()) — as a tab or modally, as the operator
// chose last time ("IsShowModal").

#include "sonhuodan.h"
#include "tfrmdanjuxinxibase.h"

#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QMenu;
class QAction;

class TFrmSonHuoDanXinXi : public TFrmDanJuXinXiBase
{
    Q_OBJECT
public:
    explicit TFrmSonHuoDanXinXi(QWidget *parent = nullptr);
    ~TFrmSonHuoDanXinXi() override;

    // Opens a note: mode 1 view, 2 add, 3 add from a copy of `lsh`, 4 modify `lsh`; `cmdFormHwnd` the opening
    // list's handle. Modal when `modal` says so, otherwise as the operator chose last time ("IsShowModal" of
    // section "ShdXxSname"; without a window host always modal). Returns the window when it went to a tab
    // (the host owns it), nullptr after a modal run (the window is freed then).
    static TFrmSonHuoDanXinXi *open(int mode, const QString &lsh, quintptr cmdFormHwnd, QWidget *parent = nullptr,
                                    std::optional<bool> modal = std::nullopt);
    // Whether the next entry window opens modally (the operator's last choice; a dialog until one was made).
    static bool openModally();

    void ChuShiUi() override;
    bool FillCtrls() override;
    bool BeforeSaveCheck() override;
    QStringList SetSaveSql() override;
    QStringList SetCmdSql() override;
    void SetSelfReadOnly() override;
    void DelSelfText() override;
    bool GetGrpSangPinNeedTiShi(QString &text, QRect &anchor, int &width) override;
    bool GetGrpWangLaiDanWeiNeedTiShi(QString &text, QRect &anchor, int &width) override;

    // The header as the boxes hold it.
    TShdHeader header() const;
    // The layout entries of the grid's columns 1.. (grid order) and the cells of every data row.
    QList<TColInfo_vo> gridColumns() const;
    QList<QStringList> gridRows() const;

    // Line recalculation of row `row` and the totals (sonhuodan.h).
    void ReCalc(int row);
    // The totals of the grid's 金额 cells and the discount box as they stand.
    TShdTotals totals() const;
    // 自动填入单价: the price of a line (GetLastJiaGe).
    FixedDecimal GetLastJiaGe(const QString &spmc, const QString &xhgg, FixedDecimal current);
    // A scanned code (the barcode box's Enter).
    void ScanBarCode();
    // Takes the goods list's current record into the current row.
    void SangPinZiDonSangPin();
    // Fills row `row` from a goods record (keys: field names in lower case), chooses the price.
    void FillRowFromGoods(int row, const QVariantMap &record);
    // Leaving the current 商品名称 cell with suggestions off: a name typed there that names exactly one goods
    // item fills the line's 型号规格, 单位 and 单价 (the automatic price), as a scanned code does; a name of
    // several goods, or of none, stays as typed.
    void FillTypedGoods();

    // Controls.
    QLineEdit *EdtDjbh = nullptr;
    QDateEdit *dtpYeWuRiQi = nullptr;
    QLineEdit *EdtJinSouRen = nullptr;
    QPushButton *btn5 = nullptr;
    QCheckBox *ChkWuLiuXinXi = nullptr;
    QCheckBox *chkScan = nullptr;
    QGroupBox *grp2 = nullptr;
    QWidget *grp2Line2 = nullptr;
    QLineEdit *EdtWangLaiDanWei = nullptr;
    QPushButton *btn6 = nullptr;
    QLineEdit *EdtDinDanHao = nullptr;
    QCheckBox *chkWangLaiDanWei = nullptr;
    QLineEdit *EdtDuiFangDiZhi = nullptr;
    QLineEdit *EdtDuiFangLianXiRen = nullptr;
    QLineEdit *EdtDuiFangDianHua = nullptr;
    QGroupBox *grp3 = nullptr;
    QLineEdit *EdtCenYunDanWei = nullptr;
    QPushButton *btn7 = nullptr;
    QLineEdit *EdtCenYunRen = nullptr;
    QLineEdit *EdtCenYunDianHua = nullptr;
    QLineEdit *EdtYunDanHao = nullptr;
    QLineEdit *EdtYuSuFeiYon = nullptr;
    QGroupBox *grp4 = nullptr;
    QLineEdit *EdtFaPiaoHaoMa = nullptr;
    QLineEdit *EdtBeiZu = nullptr;
    QGroupBox *grpScan = nullptr;
    QLineEdit *EdtBarCode = nullptr;
    QLabel *scanHint = nullptr;
    TMyStringGrid2 *StrGrd1 = nullptr;
    QPushButton *btn10 = nullptr; // ">" line columns
    QPushButton *btn9 = nullptr;  // "+"
    QPushButton *btn8 = nullptr;  // "-"
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr; // 删除当前行
    QAction *N2 = nullptr; // 追加一行
    QGroupBox *grp5 = nullptr;
    QLineEdit *EdtDanJuJinE = nullptr;
    QLineEdit *EdtYouHuiJinE = nullptr;
    QLineEdit *EdtYinSouJinE = nullptr;
    QLineEdit *EdtYiSouJinE = nullptr;
    QComboBox *CbbZiDonDanJia = nullptr;

    static constexpr QStringView Section = u"ShdXxSname";
    // 自动填入单价: the entries of CbbZiDonDanJia, in their order.
    enum TZiDonDanJia
    {
        DanJiaWeiLing = 0,     // 单价为0
        YuSheDanJia = 1,       // 预设单价
        ZuiHouXiaoShouJia = 2, // 最后销售价
        DanWeiZuiHouJia = 3,   // 当前单位最后销售价
    };
    static const QString ScanHintText;

protected:
    bool FormCloseQuery() override;
    bool KeyPreview(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void applyWangLaiDanWei();
    void applyWuLiuXinXi();
    void applyScan();
    // Enter in 客户名称 (tag 1) or 承运单位 (tag 2).
    void partnerEnter(int tag);
    void takePartner(int tag, const QVariantMap &record);
    void chooseHandler();
    void choosePartner(int tag);
    void normaliseAmountBox(QLineEdit *box);
    void writeSettings();

    // Line entry (danjuhang.cpp).
    void setUpLineEntry();
    void gridSelectCell(int col, int row, bool &canSelect);
    // A key in the grid or its editor; true when it was used here.
    bool gridKeyDown(int key, Qt::KeyboardModifiers mods);
    void gridEditButton(int col, int row);
    void chooseGoods(int row);
    void choosePrice(int row);
    void lineColumnSettings();
    void rebuildGridColumns();
    QString currentCellText() const;
    // The grid column of a line field ("SPMC", "DJ", ...) and its cell in `row` (empty without the column).
    int colOf(QStringView field) const;
    QString cellOf(QStringView field, int row) const;
    // The 商品名称 text of a cell when it became current (empty for other columns).
    void rememberGoodsCell(int col, int row);

    QMetaObject::Connection m_focusWatch; // the application's focus changes, cut before the children go
    struct GoodsCell
    {
        int row = -1;
        QString text;
    } m_goodsCell;        // the current 商品名称 cell as it was entered
    int m_partnerTag = 0; // which box the partner list serves: 1 客户名称, 2 承运单位
    bool m_settingsWritten = false;
    bool m_selectSuspended = false;
};
