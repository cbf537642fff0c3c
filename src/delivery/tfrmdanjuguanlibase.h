#pragma once

// 单据管理窗体基类: the base of every document list. A left filter panel (customer, handler, business date,
// audit and settlement status), a paged and sortable grid of document headers, the lines of the current
// document under it, the find bar, and the commands on the current document (view, add, modify, delete,
// audit, un-audit, print, receive, discount) or on many (batch settlement). It opens the document's entry
// window and follows every change any window made through the change notifications (1134-1138), without a
// reload where the notification carries the changed row.
//
// The concrete list is its kind (names, tables, permissions, the entry window) and fills the totals row of
// the line grid in SetHeJiRow.

#include "common/tcols_vo.h"
#include "delivery/danjutiaojian.h"
#include "delivery/tfrmdanjuxinxibase.h"
#include "frame/tfrmbase.h"
#include "frame/xianshifangshi.h"
#include "gateway/permissions.h"

#include <QStringList>

class DataGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFindBar;
class TFrmCaKanXuanZeBase;
class TGridLayoutBinding;
class TPagingBar;

// A kind of document list.
struct TDanJuGuanLiKind
{
    const QString Caption;                    // "送货单据管理"
    const QString Name;                       // sName: "ShdGlSname"
    const TLbzdSetProcedure ZbzdSetPro;       // header column set
    const TLbzdSetProcedure CbzdSetPro;       // line column set
    const QString ZTb, ZSt;                   // header table and view
    const QString CTb, CSt;                   // line table and view; empty CSt: no line grid
    const TQuanXian DjTjQx, DjXgQx, DjScQx;   // add, change, delete
    const TQuanXian DjShQx, DjFsQx, DjDyQx;   // audit, un-audit, print
    const TQuanXian DjSkQx, DjYhQx, DjPljzQx; // receive, discount, batch settlement
    const QString QuanXianQianZui;            // before the action word of a refusal (empty for the notes)
    const TDanJuXinXiClass DanJuXinXiClass;   // the entry window
    const QString DanJuXinXiSname;            // the entry window's section (its "IsShowModal")
    const QString DanJuMuBanName;             // template kind of printing
};

class TFrmDanJuGuanLiBase : public TFrmBase, public TDanJuGuanLiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    explicit TFrmDanJuGuanLiBase(const TDanJuGuanLiKind &kind, QWidget *parent = nullptr);
    ~TFrmDanJuGuanLiBase() override;

    // ---- state
    QString fSqlTiaoJian; // empty or " where ..."
    int fCurrentPage() const;
    int fPagesCount() const;
    int fRecordCount() const;
    int fRecordInAPage() const;

    // The header and line layouts (valid from the first show on).
    TCols_vo &Zbzd();
    TCols_vo &Cbzd();

    // ---- operations
    bool DuRuIniZhi();
    bool FillLeft();
    void Cbb1Fill();
    bool SetSqlTiaoJian();
    bool DbGrd1Fill();
    void SetKeHuMianBan();
    void SetJinSouRenMianBan();
    void SetDbGrd1Caption();
    bool KeHuXuanZe();
    bool JinSouRenXuanZe();
    // Loads the lines of the current header row (when there is a line view and the line grid is shown).
    void LoadLines();
    // Fills the totals row of the line grid after its lines were loaded.
    virtual void SetHeJiRow() = 0;
    void ExecuteCmd(const TCommandInfo &cmd) override;
    // The filter panel as a record (what SetSqlTiaoJian builds the condition from).
    TDanJuFilter filterOfPanel() const;
    // The base table's columns (for the faster page queries); read on first show.
    QStringList zTbFields() const { return m_zTbFields; }

    // ---- commands (toolbar, popup menu)
    void ChaKan();
    void TianJia();
    void XiuGai();
    void ShuaXin();
    void ShanChu();
    void ShenHe();
    void FanShen();
    void PiLiangJieZang();
    void ShouKuan();
    void XiuGaiYouHui();
    void DaYin();
    void ZhuBiaoLieSheZhi(); // 主表列显示设置
    void MingXiLieSheZhi();  // 明细列显示设置
    void PaiXuSheZhi();      // btn22
    void Search();           // 查找

    // ---- controls
    QPushButton *btn4 = nullptr, *btn5 = nullptr, *btn6 = nullptr, *btn17 = nullptr, *btn7 = nullptr, *btn28 = nullptr,
                *btn29 = nullptr, *btn15 = nullptr, *btn18 = nullptr, *btn9 = nullptr, *btn13 = nullptr;
    QMenu *pm2 = nullptr;
    QAction *N6 = nullptr, *N1 = nullptr;
    QMenu *pm1 = nullptr;
    QAction *N2 = nullptr, *N19 = nullptr, *N3 = nullptr, *N5 = nullptr, *N11 = nullptr, *N13 = nullptr, *N14 = nullptr,
            *N16 = nullptr, *N17 = nullptr, *N20 = nullptr;
    TFindBar *findBar = nullptr;
    QWidget *pnlLeft = nullptr;
    QPushButton *btn19 = nullptr; // "<" / ">"
    QCheckBox *ChkKeHuMin = nullptr;
    QPushButton *btnKeHu = nullptr;
    QRadioButton *RBtnKeHuMinCen = nullptr, *RBtnKeHuFenLei = nullptr;
    QLineEdit *EdtKeHuMin = nullptr, *EdtKhLbPath = nullptr, *EdtKhLbbh = nullptr, *EdtKeHuFenLeiQuan = nullptr;
    QCheckBox *ChkKhZiFenLei = nullptr;
    QTreeWidget *tvYeWuRiQi = nullptr;
    QCheckBox *ChkSenHeZuangTai = nullptr;
    QRadioButton *RBtnWeiSenHe = nullptr, *RBtnYiSenHe = nullptr;
    QCheckBox *ChkZangKuanZuangTai = nullptr;
    QRadioButton *RBtnWeiJieQin = nullptr, *RBtnYiJieQin = nullptr;
    QCheckBox *ChkJinSouRen = nullptr;
    QPushButton *btnJinSouRen = nullptr;
    QRadioButton *RBtnJinSouRenXm = nullptr, *RBtnJinSourenFl = nullptr;
    QLineEdit *EdtJinSouRenXm = nullptr, *EdtJinsouRenLbpath = nullptr, *EdtJinSouRenLbbh = nullptr,
              *EdtJinSouRenFlq = nullptr;
    QCheckBox *ChkJinSouRenZfl = nullptr;
    DataGrid *DbGrdEhZb = nullptr;
    DataGrid *DbGrdEhCb = nullptr;
    TPagingBar *pagingBar = nullptr;
    QPushButton *btn22 = nullptr; // 多列排序 / 单列排序
    QPushButton *btn20 = nullptr; // "∨" / "∧"
    QSplitter *splitterLeft = nullptr;
    QSplitter *splitterLines = nullptr;
    QTimer *Timer1 = nullptr;

    // Texts of the date tree.
    static const QString AllDatesText;  // "(所有日期)"
    static const QString SearchResText; // "(查找结果)"

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    // Writes the settings and layouts (once).
    void saveSettings();

private:
    void buildUi();
    void timer1Tick();
    void reload(); // condition from the panel, page 1
    void pageRequested(int page);
    bool loadPage(const QString &keepLsh = {});
    void headerRowChanged();
    bool haveRecord() const;
    bool allowed(int qx, const QString &action) const;
    QString currentLsh() const;
    QString currentField(QStringView field) const;
    void openEntry(TXianShiFangShi mode, const QString &lsh);
    void changeAmount(bool discount);
    void auditCommand(bool audit);
    void setLineGridVisible(bool visible);
    bool lineGridShown() const;
    void setLeftVisible(bool visible);
    void columnSettings(bool header);
    void setSortButtonCaption();
    void dateTreeChanged();
    void statusTicked(QCheckBox *chk, QRadioButton *a, QRadioButton *b);
    // One of the two party filters of the panel (customer, handler): its captions, where its widgets live, its
    // chooser and the half of the filter record it fills. The two share their shape and their code.
    struct TPartyKind
    {
        const char16_t *check;      // "按客户查看"
        const char16_t *byNameText; // "名称"
        QCheckBox *TFrmDanJuGuanLiBase::*chk;
        QPushButton *TFrmDanJuGuanLiBase::*btn;
        QRadioButton *TFrmDanJuGuanLiBase::*byName;
        QRadioButton *TFrmDanJuGuanLiBase::*byCategory;
        QLineEdit *TFrmDanJuGuanLiBase::*name;
        QLineEdit *TFrmDanJuGuanLiBase::*path;
        QLineEdit *TFrmDanJuGuanLiBase::*code; // hidden
        QLineEdit *TFrmDanJuGuanLiBase::*list; // hidden
        QCheckBox *TFrmDanJuGuanLiBase::*sub;
        TFrmCaKanXuanZeBase *(*chooser)();
        TDanJuFilterParty TDanJuFilter::*filter;
    };
    static const TPartyKind KeHuParty, JinShouRenParty;
    QGroupBox *buildPartyGroup(QWidget *parent, const TPartyKind &k);
    TDanJuFilterParty partyOfPanel(const TPartyKind &k) const;
    void setPartyPanel(const TPartyKind &k);
    void partyTicked(const TPartyKind &k);
    bool partyChoose(const TPartyKind &k);
    // Adds the year nodes (each with twelve months) to reach `year`, keeping the years in descending order.
    void growDateTree(const QDate &date);
    void addYearNode(int year, int index);
    bool dateTreeShowsSearch() const;
    void removeSearchNode();
    void applyHeaderNotification(const TCommandInfo &cmd, bool added);
    void redrawStatus();

    TGridLayoutBinding *m_zb = nullptr;
    TGridLayoutBinding *m_cb = nullptr;
    TCols_vo m_emptyCols;
    TDanJuFilter m_filter;      // what fSqlTiaoJian was built from (the panel may have changed since)
    QString m_countedCondition; // the condition of the last load (whose count the paging bar holds)
    QStringList m_zTbFields;
    bool m_suspendTree = false;
    bool m_settingsSaved = false;
    bool m_loadingRows = false;
    int m_lineHeight = 400;
};
