#pragma once

// 销售统计基础窗口: the base of every sales statistics window (整体统计 and 明细统计). A window is its kind: the
// base sets the conditions up, builds the clause, the readable condition text and the condition record, runs the
// window's statement, shows the groups with their total row on page "报表" and draws them on page "图表", prints
// them through the print window of the template kind and saves them as a workbook.

#include "gateway/permissions.h"
#include "stats/tfrmtonjibase.h"
#include "stats/tonjisql.h"
#include "stats/tonjitiaojian.h"

class QTabWidget;
class TTonJiChart;

// 销售整体情况统计 / 销售明细情况统计: what the windows of one family share.
struct TXiaoSouTonJiFamily
{
    const QString Caption;       // 销售整体情况统计基础窗口, 销售明细情况统计基础窗口
    const TXiaoSouFamily Family; // over the headers or over the lines
    const unsigned HiddenPanels; // the panels no window of the family shows (TTonJiPanel)
    const bool UpperCaseNames;   // names are compared, shown and printed with a to z in upper case
    const bool GoodsInRecord;    // the condition record has the goods fields
    const QString SumFields;     // the columns of the total row, joined by ","
    const QString ChartSums;     // the sums the chart draws, joined by ","
};

extern const TXiaoSouTonJiFamily XiaoSouZenTi;
extern const TXiaoSouTonJiFamily XiaoSouMinXi;

// A kind of sales statistics window.
struct TXiaoSouTonJiKind
{
    const QString Caption;              // window caption and report title: "销售整体情况日报表"
    const QString Name;                 // sName: "XstjAnRSName"
    const TLbzdSetProcedure ZbzdSetPro; // default column set of the result
    const TQuanXian TonJiQx;            // the permission of a run
    const QString DanJuMuBanName;       // template kind; its print window prints the result
    const TXiaoSouTonJiFamily &Family;
    const TTonJiFenZu FenZu;         // the grouping, which gives the statement's key and grouping
    const unsigned HiddenPanels = 0; // besides the family's
    const TTonJiPresets Presets = TTonJiPresets::Base;
    const QString DefaultPreset = QStringLiteral("前1月");
    const bool AdjustWhileChanging = false; // the pickers move to month boundaries while they change
};

class TFrmXiaoSouTonJiBase : public TFrmTonJiBase, public TXiaoSouTonJiKind
{
    Q_OBJECT
public:
    // Throws TWindowKindError when the kind lacks a piece.
    explicit TFrmXiaoSouTonJiBase(const TXiaoSouTonJiKind &kind, QWidget *parent = nullptr);
    ~TFrmXiaoSouTonJiBase() override;

    QString fCaXunTiaoJian; // the readable condition text of the last run

    // The clause, the readable text and the condition record. The summary family writes the names it compares
    // in upper case (a to z) back into their boxes first.
    bool SetSqlTiaoJian() override;
    // Runs the window's statement for fSqlTiaoJian; the rows as they were when it fails.
    bool OpenDb();
    bool loadRows() override { return OpenDb(); }
    bool SetJieGuoCap() override;

    QTabWidget *pgc2 = nullptr; // pages "报表" (ts5, the grid) and "图表" (the chart)
    QWidget *ts5 = nullptr;
    TTonJiChart *chart = nullptr;

private:
    void updateChart();
};
