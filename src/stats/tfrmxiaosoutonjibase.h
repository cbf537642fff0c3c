#pragma once

// 销售统计基础窗口: the base of every sales statistics window (整体统计 and 明细统计). A window is its description
// (TXiaoSouTonJiKind); the base sets the conditions up, builds the clause, the readable condition text and the
// condition record, runs the window's statement, shows the groups with their total row on page "报表" and draws
// them on page "图表", prints them through the template kind's print window and saves them as a workbook.

#include "frame/windowhost.h"
#include "stats/tfrmtonjibase.h"
#include "stats/tonjikind.h"

class QTabWidget;
class TTonJiChart;

class TFrmXiaoSouTonJiBase : public TFrmTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmXiaoSouTonJiBase(const TXiaoSouTonJiKind &kind, QWidget *parent = nullptr);
    ~TFrmXiaoSouTonJiBase() override;

    const TXiaoSouTonJiKind &kind() const { return m_kind; }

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

    const TXiaoSouTonJiKind &m_kind;
};

// Opens a window of kind `kind` (for the menus).
TWindowFactory XiaoSouTonJiWindow(const TXiaoSouTonJiKind &kind);
