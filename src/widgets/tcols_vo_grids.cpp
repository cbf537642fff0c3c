// The parts of a column layout that talk to the grids: building a grid's columns from the layout and reading
// the user's order and widths back. They belong to the widgets library, so that the widget-free core (and the
// gateway and the command-line companion on it) never links Qt Widgets.

#include "common/tcols_vo.h"

#include "widgets/datagrid.h"
#include "widgets/tmystringgrid2.h"

void TCols_vo::FillDbgrdCol(DataGrid *grid)
{
    grid->clearColumns();
    for (TColInfo_vo &col : ColInfos) {
        if (col.Lk > MaxDbGrdWidth)
            col.Lk = MaxDbGrdWidth;
        DataGridColumn c;
        c.caption = col.CxXsm;
        c.fieldName = col.DbZdm;
        c.width = col.Lk;
        c.alignment = col.Dqfs;
        c.visible = col.XSFS == lxsXianShi || col.XSFS == lxsBiXian;
        c.checkBox = col.Sjlx == sjlxLj;
        grid->addColumn(c);
    }
    grid->setFrozenColumnCount(m_suoDinLieSu);
}

void TCols_vo::FillStrGrdCol(TMyStringGrid2 *grid)
{
    // Hidden while rebuilt so that the intermediate column counts never paint; the guard restores the
    // visibility also when a column cannot be set up.
    struct VisibilityGuard
    {
        QWidget *w;
        bool wasVisible;
        ~VisibilityGuard() { w->setVisible(wasVisible); }
    } guard{grid, grid->isVisible()};
    grid->setVisible(false);

    grid->SetColCount(2);
    grid->SetColWidths(0, XuHaoColWidth);
    int next = 1;
    for (TColInfo_vo &col : ColInfos) {
        if (col.TXfs != ltxTianXie && col.TXfs != ltxBiTian)
            continue;
        if (next >= grid->ColCount())
            grid->SetColCount(next + 1);
        if (col.Lk > MaxStrGrdWidth)
            col.Lk = MaxStrGrdWidth;
        grid->SetCells(next, 0, col.CxXsm);
        grid->SetColField(next, col.DbZdm);
        grid->SetColWidths(next, col.Lk);
        grid->SetColAligns(next, int(col.Dqfs));
        ++next;
    }
}

void TCols_vo::FormatCds(DataGrid *grid) const
{
    const QHash<QString, QString> formats = FormatCds(grid->packet().fields());
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        grid->setDisplayFormat(it.key(), it.value());
}

void TCols_vo::SetColSortandWidthFromDbGrd(const DataGrid *grid)
{
    const int n = grid->columnCount();
    for (int i = 0; i < n; ++i) {
        const DataGridColumn c = grid->column(i);
        const int idx = IndexOfDbZdm(c.fieldName);
        if (idx < 0)
            continue;
        ColInfos[idx].Lk = c.width;
        ColInfos[idx].Xh = i;
    }
}

void TCols_vo::SetColSortAndWidthFromStrGrd(const TMyStringGrid2 *grid)
{
    const int n = grid->ColCount();
    for (int i = 0; i < n; ++i) {
        const int idx = IndexOfCxXsm(grid->Cells(i, 0));
        if (idx < 0)
            continue;
        ColInfos[idx].Lk = grid->ColWidths(i);
        ColInfos[idx].Xh = i;
    }
}
