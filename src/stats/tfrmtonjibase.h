#pragma once

// What the two statistics bases share — the sales statistics (TFrmXiaoSouTonJiBase) and the delivery statements
// (TFrmDanJuTonJiBase) are twins: the condition pane on the left (page "查询条件": dates with their presets,
// settlement and audit state, customer, handler and goods, each panel with its enabling rules and pickers), the
// splitter with its collapse button, the toolbar, the bold title, the result grid with its layout, and the run,
// print and export sequences. A twin supplies the clause, the loading of its rows and its total row.

#include "common/datapacket.h"
#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "stats/tonjitiaojian.h"

#include <QString>
#include <QStringList>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class TGridLayoutBinding;

// What a twin hands to the shared base, taken from its kind (and checked there first).
struct TTonJiSetup
{
    QString caption;
    QString sName;
    QString danJuMuBanName;
    TLbzdSetProcedure zbzdSetPro = nullptr;
    int tonJiQx = 0;
    unsigned hiddenPanels = 0;
    TTonJiPresets presets = TTonJiPresets::Base;
    QString defaultPreset;
    bool adjustWhileChanging = false;
};

// The pieces both twins' kinds name alike.
template <class Kind> TTonJiSetup TonJiSetupOf(const Kind &k, unsigned hiddenPanels)
{
    TTonJiSetup s;
    s.caption = k.Caption;
    s.sName = k.Name;
    s.danJuMuBanName = k.DanJuMuBanName;
    s.zbzdSetPro = k.ZbzdSetPro;
    s.tonJiQx = k.TonJiQx;
    s.hiddenPanels = hiddenPanels;
    return s;
}

// The pieces both twins' kinds need: caption, sName, column set, permission, a template kind that a report
// print window prints. Throws TWindowKindError naming the kind (`sName`) and the piece.
void RequireTonJiKind(const TTonJiSetup &setup);

class TFrmTonJiBase : public TFrmBase
{
    Q_OBJECT
public:
    ~TFrmTonJiBase() override;

    // The session's paths (the account set's settings file and folder); the rest comes from the kind.
    void ChuShiZhi() override;

    // ---- state
    QString fSqlTiaoJian;        // the WHERE clause of the last run
    DataPacket CdsTonJiTiaoJian; // the condition record of the last run
    TCols_vo &Zbzd();
    // The rows of the last successful run (empty before the first one).
    const DataPacket &ClientDataSetZb() const;
    bool hasRows() const;

    // ---- operations
    // Trims the texts, then the checks in their order; shows the first warning. False stops the run.
    bool BeforetonJiCheck();
    // The condition pane as a record.
    TTonJiTiaoJian tiaoJian() const;
    void SetWangLaiDanWeiCtrlState();
    void SetJinSouRenCtrlState();
    void SetSangPinZiLiaoCtrlState();
    // Applies the date preset of the combo's current item (the window's own presets).
    void Cbb3Change();
    void btn5Click();  // 生成报表
    void btn3Click();  // 打印报表
    void btn4Click();  // 保存Excel
    void btn12Click(); // the condition pages shown or hidden

    // Builds fSqlTiaoJian (and what else the twin builds) and the condition record.
    virtual bool SetSqlTiaoJian() = 0;
    // Loads the rows for fSqlTiaoJian; false (the rows as they were) when the query failed.
    virtual bool loadRows() = 0;
    virtual bool SetJieGuoCap() = 0;

    // ---- controls, named as the windows name them
    QTabWidget *pgcTiaoJian = nullptr; // the condition pages ("查询条件")
    QScrollArea *scrollTiaoJian = nullptr;
    QWidget *pnl1 = nullptr;
    QComboBox *Cbb3 = nullptr;
    QDateEdit *dtpQ = nullptr, *dtpZ = nullptr;
    QWidget *pnl2 = nullptr;
    QCheckBox *ChkZangKuanZuangTai = nullptr, *chkSenHeZuangTai = nullptr;
    QComboBox *CbbZangKuanZuangTai = nullptr, *cbbSenHe = nullptr;
    QGroupBox *pnlWangLaiDanWei = nullptr;
    QCheckBox *ChkWangLaiDanWei = nullptr;
    QRadioButton *RBtnDanWeiMin = nullptr, *RBtnDanWeiFenLei = nullptr;
    QComboBox *CbbDanWeiMinGx = nullptr, *CbbDanWeiFenLeigx = nullptr;
    QLineEdit *EdtDanWeiMin = nullptr, *EdtDanWeiFenLei = nullptr, *EdtDanWeiLbbh = nullptr,
              *EdtDanWeiFenLeiQuan = nullptr;
    QPushButton *BtnDanWeiMin = nullptr, *btnDanWeiFenLei = nullptr;
    QCheckBox *ChkDanWeiHanZiLei = nullptr;
    QGroupBox *pnlJinSouRen = nullptr;
    QCheckBox *ChkJinSouRen = nullptr;
    QRadioButton *RBtnYuanGonXinMin = nullptr, *RBtnYuanGonFenLei = nullptr;
    QComboBox *CbbYuanGonXinMinGx = nullptr, *CbbYuanGonFenLeiGx = nullptr;
    QLineEdit *EdtYuanGonXinMin = nullptr, *EdtYuanGonFenLei = nullptr, *EdtYuanGonLbbh = nullptr,
              *EdtYuanGonFenLeiQuan = nullptr;
    QPushButton *BtnYuanGonXinMin = nullptr, *BtnYuanGonFenLei = nullptr;
    QCheckBox *ChkYuanGonHanZiLei = nullptr;
    QGroupBox *pnlSangPinZiLiao = nullptr;
    QCheckBox *ChkSangPinZiLiao = nullptr;
    QPushButton *btnSangPinZiLiao = nullptr;
    QRadioButton *RBtnSangPinMin = nullptr, *RBtnSangPinFenLei = nullptr;
    QWidget *grp1 = nullptr;
    QCheckBox *ChkPinMin = nullptr, *ChkXinHao = nullptr;
    QComboBox *CbbSangPinMinGx = nullptr, *CbbSangPinXinHaoGx = nullptr, *CbbSangPinFenLeiGx = nullptr;
    QLineEdit *EdtSangPinMin = nullptr, *EdtSangPinXinHao = nullptr, *EdtSangPinFenLei = nullptr,
              *EdtSangPinLbbh = nullptr, *EdtSangPinFenLeiQuan = nullptr;
    QPushButton *BtnSangPinFenLei = nullptr;
    QCheckBox *ChkSangPinHanZiLei = nullptr;
    QPushButton *btn5 = nullptr; // 生成报表
    QWidget *tlb1 = nullptr;
    QPushButton *btn3 = nullptr, *btn4 = nullptr;
    QSplitter *spl4 = nullptr;
    QPushButton *btn12 = nullptr;
    QLabel *pnlTitle = nullptr; // pnl4 (sales) or pnl5 (statements): the report title
    DataGrid *DbGrdEh1 = nullptr;

protected:
    TFrmTonJiBase(const TTonJiSetup &setup, QWidget *parent);

    void FormShow() override;
    TGridLayoutBinding *binding() const { return m_zb; }
    const TTonJiSetup &setup() const { return m_setup; }
    // Where a twin puts its result widgets and its toolbar buttons.
    QVBoxLayout *resultLayout() const { return m_resultLayout; }
    QHBoxLayout *toolbarLayout() const { return m_toolbarLayout; }
    // The total row: sum footers for `sumFields` (names compared without regard to case), "合计" centred in the
    // first visible column that is none of them.
    void setTotals(const QStringList &sumFields);
    // Copies the pane into the condition record (SetTonJiTiaoJianCds).
    void SetTonJiTiaoJianCds(const TTonJiCdsForm &form, const QString &text = {});
    // Shows rows loaded by a twin.
    void showRows(const DataPacket &rows);

private:
    void buildUi();
    QWidget *buildDatePanel();
    QWidget *buildStatePanel();
    QGroupBox *buildPartyPanel(bool customer);
    QGroupBox *buildGoodsPanel();
    void chooseName(bool customer);
    void chooseGoods();
    void chooseCategory(const QString &table, QLineEdit *path, QLineEdit *code, QLineEdit *list);
    void dateEdited(QDateEdit *picker, bool start);

    TTonJiSetup m_setup;
    TGridLayoutBinding *m_zb = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
    QHBoxLayout *m_toolbarLayout = nullptr;
};
