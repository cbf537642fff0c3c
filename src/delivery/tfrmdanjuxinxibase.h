#pragma once

// 单据信息窗体基类: the base of every document entry window. It opens a document in one of four modes (1 view,
// 2 add, 3 add from a copy, 4 modify), loads it, shows the preview of a new number, runs the save sequence
// with its checks and messages (保存, 保存/审核, 保存/审核/打印, 取消, save and continue), audits and prints,
// hosts the two type-ahead lists, checks and registers the handler, partners and goods named on the document,
// routes the keys (Up/Down to the visible list or the line grid's rows, Enter to the next control except in
// controls tagged 50; Ctrl+S 保存, Ctrl+Shift+S 保存/审核, Ctrl+P 保存/审核/打印 or 打印) and
// remembers the operator's choices in its section of the account set's Set.Ini.
//
// Opening: OpenDanJuXinXi (below) creates the window, sets DanJuXianShiFangShi, fLSH (modes other than
// XsTianJia), CmdFormHwnd and fIsShowModal, calls ChuShiZhi and shows it as a dialog or a tab; the concrete
// window offers a static open function over it.

#include "common/tcols_vo.h"
#include "frame/tfrmbase.h"
#include "frame/xianshifangshi.h"
#include "gateway/dberror.h"
#include "gateway/permissions.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TFrmSangPinShiShiTiShi;
class TFrmWangLaiDanWeiShiShiTiShi;
class TFraShiShiTiShiBase;
class TGridLayoutBinding;
class TMyStringGrid2;
class TWrappingRow;

// A partner named on a document.
struct TWldwInfo
{
    QString dwmc; // name
    QString id;   // key
    QString lxdz; // address
    QString lxdh; // phone
    QString lxr;  // contact
};

// A kind of document entry window.
struct TDanJuXinXiKind
{
    const QString Caption;                    // "送货单信息"
    const QString Name;                       // sName: "ShdXxSname"
    const TLbzdSetProcedure ZbzdSetPro;       // header column set (the select list of loading and refreshing)
    const TLbzdSetProcedure CbzdSetPro;       // line column set (the entry grid's columns)
    const QString zTbName, zStName;           // header table and view (also the numbering rule)
    const QString cTbName, cStName;           // line table and view
    const QString DanJuMuBanName;             // template kind of printing
    const QString WldwSsTsSName, SpSsTsSname; // sections of the partner and goods suggestion lists
    const TQuanXian DjShQx, DjDyQx;           // audit, print
    const TQuanXian DjTjQx, DjXgQx;           // add, change
};

class TFrmDanJuXinXiBase : public TFrmBase, public TDanJuXinXiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    explicit TFrmDanJuXinXiBase(const TDanJuXinXiKind &kind, QWidget *parent = nullptr);
    ~TFrmDanJuXinXiBase() override;

    // Set by the opener before ChuShiZhi.
    TXianShiFangShi DanJuXianShiFangShi{}; // modes other than XsTianJia take the document fLSH
    QString fLSH;                          // the document's key; after an insert the new key
    quintptr CmdFormHwnd = 0;              // the list that opened the window (carried in the notification)

    // The document number's box, set by the concrete window's constructor (setNumberAndLines).
    QLineEdit *fDjBhEdt = nullptr;

    // Header layout (only its select list is used) and line layout (the entry grid's columns).
    TCols_vo Zbzd;
    TCols_vo &Cbzd();
    const TCols_vo &Cbzd() const;

    // The type-ahead lists (hidden until wanted).
    TFrmWangLaiDanWeiShiShiTiShi *WldwSsTs = nullptr;
    TFrmSangPinShiShiTiShi *SpSsTs = nullptr;

    // The window's parts.
    QWidget *pnl1 = nullptr; // title
    QLabel *lbl1 = nullptr;
    QLabel *lblcap = nullptr;
    QWidget *pnl3 = nullptr;      // client, filled by the concrete window
    TWrappingRow *pnl2 = nullptr; // options (first) and buttons (second)
    QPushButton *btn1 = nullptr;  // 保存
    QPushButton *btn3 = nullptr;  // 保存/审核
    QPushButton *btn4 = nullptr;  // 保存/审核/打印 (打印 in mode 1)
    QPushButton *btn2 = nullptr;  // 取消
    QCheckBox *chkAfterSaveAdd = nullptr;
    QGroupBox *grpQiDon = nullptr;     // 下次启动方式
    QRadioButton *RBtnBqck = nullptr;  // 标签窗口
    QRadioButton *RBtnDhkck = nullptr; // 对话窗口
    QTimer *Timer1 = nullptr;

    // Load the document into the controls.
    virtual bool FillCtrls() = 0;
    virtual bool BeforeSaveCheck() = 0;
    // The command batch of a save.
    virtual QStringList SetSaveSql() = 0;
    // The refresh query of a save.
    virtual QStringList SetCmdSql() = 0;
    // Prepares the controls (the base hands the type-ahead lists their section names).
    virtual void ChuShiUi();
    virtual void SetSelfReadOnly();
    virtual void DelSelfText();
    // Whether a goods / partner suggestion list is wanted now, with its text and where it goes (in this
    // window's coordinates; `width` its width).
    virtual bool GetGrpSangPinNeedTiShi(QString &text, QRect &anchor, int &width) = 0;
    virtual bool GetGrpWangLaiDanWeiNeedTiShi(QString &text, QRect &anchor, int &width) = 0;

    // Settings saved (1138): the layouts take the new decimals, so that what is written keeps what is shown.
    void ExecuteCmd(const TCommandInfo &cmd) override;

    bool SaveToDb();
    bool DanJuSenHe(QString &ErStr);
    bool DanJuDaYin(QString &ErrStr);
    // Master-data checks; each true (a missing name that could not be registered is left to the database), but
    // false when no key could be made for a name to register: the save stops there.
    bool JianCaWangLaiDanWei(TWldwInfo &Wldw, const QString &LeiXin);
    bool JianCaJinSouRen(QLineEdit *EdtJinSouRen, QLineEdit *EdtJinSouRenId = nullptr);
    bool JianCaSangPin(TMyStringGrid2 *grid);
    // Shows this list, hides the other and brings it to the front.
    void SetVisibleTrue(TFraShiShiTiShiBase *frame);

    // The message a refused save shows for the store's error.
    static QString SaveErrorMessage(const TDbError &err);

    // The key code that asks for suggestions after a key (posted, handled once the text has changed).
    static const int SpTiShiEvent;   // goods (1144)
    static const int WldwTiShiEvent; // partners (1145)
    void postTiShi(int eventType);

protected:
    // The concrete window's number box and line grid (the grid bound to CbzdSetPro and the layout file sName +
    // "db2.db"), given by its constructor; a window shown without them stops with a TWindowKindError.
    void setNumberAndLines(QLineEdit *number, TMyStringGrid2 *grid);
    TGridLayoutBinding *lineLayout() const { return m_lineLayout; }

    void FormShow() override;
    bool FormCloseQuery() override;
    // The command batch a save would run now (the grid's open editor first hands its text to its cell).
    QString EditedState() override;
    QString DiscardQuestion() const override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    // Keys before the controls see them; true when used. The base routes Up/Down and Enter.
    virtual bool KeyPreview(QKeyEvent *e);
    // Whether the control (or one of its parents inside the window) has the tag 50.
    bool hasTag50(QWidget *w) const;
    // Posts a close request.
    void postClose();
    // The current operator's name.
    static QString operatorName();

    void btn1Click();
    void btn3Click();
    void btn4Click();

private:
    void firstTick();
    // Save, optionally audit and print, then continue (new number) or close. `audit`, `print` as the buttons.
    void saveAndContinue(bool audit, bool print);
    bool newNumber();
    void writeChoices();
    void CuLiStrGrdSangPinShiShiTiShi();
    void CuLiStrGrdWangLaiDanWeiShiShiTiShi();
    // Shows `list` when the window wants suggestions for it (`wanted`), hiding the other list.
    using TiShiWanted = bool (TFrmDanJuXinXiBase::*)(QString &text, QRect &anchor, int &width);
    void showSuggestions(TFraShiShiTiShiBase *list, TiShiWanted wanted);
    TFraShiShiTiShiBase *otherList(const TFraShiShiTiShiBase *list) const;

    TGridLayoutBinding *m_lineLayout = nullptr;
    TMyStringGrid2 *m_lines = nullptr;
    TCols_vo m_noLines;
    bool m_closing = false;
    bool m_choicesWritten = false;
};

// Creates the entry window of a kind of document, owned by `owner` (may be null).
using TDanJuXinXiClass = TFrmDanJuXinXiBase *(*)(QWidget *owner);
template <class T> TFrmDanJuXinXiBase *danJuXinXiClass(QWidget *owner)
{
    return new T(owner);
}

// Opens an entry window of `cls` in `mode` on document `lsh`, for the window whose handle is `cmdFormHwnd`: as
// a dialog over `parent` when `modal` is true or there is no window host (the window is freed afterwards and
// nullptr returned), else as a tab (returned; the host owns it).
TFrmDanJuXinXiBase *OpenDanJuXinXi(TDanJuXinXiClass cls, TXianShiFangShi mode, const QString &lsh, quintptr cmdFormHwnd,
                                   bool modal, QWidget *parent);
