#pragma once

// The column layout of one grid through the life of its window: the default set, the user's layout file
// over it, the grid's columns, the SELECT list and sort clause, the display formats after every load, the
// sort marks and title-click sorting, the export to a workbook, and on close the user's order and widths
// written back. Every list, picker, statistic and the entry grid of a window own one binding per grid instead
// of writing these steps out again.

#include "common/tcols_vo.h"

#include <QObject>
#include <QPointer>
#include <functional>

class DataGrid;
class TMyStringGrid2;

class TGridLayoutBinding : public QObject
{
    Q_OBJECT
public:
    // `defaults` fills a fresh layout (a default column set of lbzdsets.h).
    TGridLayoutBinding(DataGrid *grid, TLbzdSetProcedure defaults, QObject *parent = nullptr);
    TGridLayoutBinding(TMyStringGrid2 *grid, TLbzdSetProcedure defaults, QObject *parent = nullptr);
    ~TGridLayoutBinding() override;

    // The layout file: folder (ending in "/") + the window's sName + the grid's suffix (e.g. "dg1.db").
    void setLayoutFile(const QString &folder, const QString &sName, const QString &suffix);
    QString layoutFile() const { return m_file; }

    // Runs on the fresh default set before the file overlays it (e.g. to widen a column on first use).
    std::function<void(TCols_vo &)> adjustDefaults;

    // Default set, SetFromFile, SetSortByXh, the grid's columns. The layout counts as loaded from here on
    // and is saved by save() (or when the binding is destroyed without having been saved).
    // A data grid whose layout file does not exist yet (its first use) gets widths that fit its content: at
    // every fill until one has rows (the first page), each column as wide as the longer of its caption and its
    // values (within 48..MaxDbGrdWidth; before any rows, the set's width unless the caption needs more), and
    // the last column takes the width the others leave. A stored layout keeps its widths; the fitted ones are
    // stored like any others when the window closes.
    void load();
    // The grid is being fitted to its first content (see load).
    bool fitsToContent() const { return m_fitPending; }
    bool isLoaded() const { return m_loaded; }
    // Applies the default set again over the current layout (settings changed): the user's order, widths
    // and choices stay, decimals and fixed modes follow the set; the grid's columns are rebuilt.
    void reapplyDefaults();

    // Builds the grid's columns again from the layout (after the column dialog changed it), then the display
    // formats and sort marks of the loaded data.
    void rebuildColumns();

    TCols_vo &cols() { return m_cols; }
    const TCols_vo &cols() const { return m_cols; }

    // "select " and the layout's fields (GetSql).
    QString selectList() const;
    // The sort clause without "order by": "field dir" pairs of the current sort mode. Only fields of the
    // layout and the directions asc/desc pass (the file may have been edited by hand); empty when none does.
    QString sortClause() const;

    // After every fill of a data grid: display formats of the packet's fields, and the sort marks in the
    // titles when title-click sorting is on.
    void afterFill();
    // Marks the sort in the titles: "↓" for ascending, "↑" for descending, every other title unmarked.
    void markSort();

    // Title clicks of the data grid sort: in single-column mode a new field sorts ascending and the sort
    // field flips its direction; in multi-column mode a field of the sort list flips, others do nothing.
    // Off until switched on; every change emits sortChanged (the owner reloads).
    void setTitleClickSorting(bool on);
    // Applies one title click as above; true when the sort changed. A sort mode other than the two shows
    // "出现程序错误，请和厂商联系。错误号：201010091033" and returns true (the owner reloads).
    bool titleClicked(const QString &fieldName);

    // Writes the grid to an .xlsx workbook. A failure shows "保存Excel文件失败！" with the reason and logs the
    // writer's detail (error number 202612311040). True on success.
    bool exportXlsx(const QString &fileName) const;

    // The grid's order and widths into the layout, then the file. A failure is shown with
    // "保存列表设置失败：" and the reason. Does nothing when the layout was never loaded or is saved already.
    bool save();

signals:
    void sortChanged();

private:
    void fillColumns();
    void fitToContent();

    QPointer<DataGrid> m_dataGrid;
    QPointer<TMyStringGrid2> m_strGrid;
    TLbzdSetProcedure m_defaults = nullptr;
    TCols_vo m_cols;
    QString m_file;
    bool m_loaded = false;
    bool m_titleSorting = false;
    bool m_fitPending = false;
};
