#pragma once

// 单据统计基础窗口: the base of the delivery statements (送货对账). A window is its kind: it lists the notes or
// note lines of its view for the conditions, in the columns of its layout (every column of the default set is
// fetched, hidden ones too, so the note's key lsh is always there), sorted by title clicks or by a multi-column
// sort (each change fetches the rows again), with a total row; any row opens its note.

#include "delivery/tfrmdanjuguanlibase.h"
#include "gateway/permissions.h"
#include "stats/tfrmtonjibase.h"
#include "stats/tonjitiaojian.h"

class QPushButton;

// A kind of delivery statement.
struct TDanJuTonJiKind
{
    const QString Caption;              // "送货单据对账"
    const QString Name;                 // sName: "ShdjTjSname"
    const TLbzdSetProcedure ZbzdSetPro; // default column set
    const TQuanXian TonJiQx;
    const QString DanJuMuBanName;           // template kind
    const QString StName;                   // the view the statement reads
    const unsigned HiddenPanels;            // TTonJiPanel
    const TTonJiClauseForm ClauseForm;      // how the clause opens and spells the handler's category
    const bool GoodsInRecord;               // the condition record has the goods fields
    const QString SumFields;                // the columns of the total row, joined by ","
    const TDanJuXinXiClass DanJuXinXiClass; // the entry window "查看单据" opens
    const QString DanJuXinXiSname;          // its section (its "IsShowModal")
};

class TFrmDanJuTonJiBase : public TFrmTonJiBase, public TDanJuTonJiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    explicit TFrmDanJuTonJiBase(const TDanJuTonJiKind &kind, QWidget *parent = nullptr);
    ~TFrmDanJuTonJiBase() override;

    bool SetSqlTiaoJian() override;
    // Fetches the rows for fSqlTiaoJian in the layout's sort; false (the rows and captions as they were) when
    // the query fails.
    bool DbGrd1Fill();
    bool loadRows() override { return DbGrd1Fill(); }
    bool SetJieGuoCap() override;
    // The sort marks in the titles: "↓" ascending, "↑" descending.
    void SetDbGrd1Caption();
    // The statement DbGrd1Fill sends.
    QString fillSql();

    void btn1Click();  // 查看单据
    void btn2Click();  // 置列显示
    void btn22Click(); // 多列排序 / 单列排序
    void DbGrdEh1TitleClick(const QString &fieldName);

    QPushButton *btn1 = nullptr, *btn2 = nullptr;
    QWidget *pnl3 = nullptr;
    QPushButton *btn22 = nullptr;

protected:
    void FormShow() override;

private:
    void setSortButtonCaption();
};
