#pragma once

// 单据统计基础窗口: the base of the delivery statements (送货对账). A window is its description (TDanJuTonJiKind):
// it lists the notes or note lines of its view for the conditions, in the columns of its layout (every column of
// the default set is fetched, hidden ones too, so the note's key lsh is always there), sorted by title clicks or
// by a multi-column sort (each change fetches the rows again), with a total row; any row opens its note.

#include "frame/windowhost.h"
#include "stats/tfrmtonjibase.h"
#include "stats/tonjikind.h"

class TFrmDanJuTonJiBase : public TFrmTonJiBase
{
    Q_OBJECT
public:
    explicit TFrmDanJuTonJiBase(const TDanJuTonJiKind &kind, QWidget *parent = nullptr);
    ~TFrmDanJuTonJiBase() override;

    const TDanJuTonJiKind &kind() const { return m_kind; }
    QString StName;
    QString DanJuXinXiSname;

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

    const TDanJuTonJiKind &m_kind;
};

// Opens a statement of kind `kind` (for the menus).
TWindowFactory DanJuTonJiWindow(const TDanJuTonJiKind &kind);
