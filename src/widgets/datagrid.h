#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "common/datapacket.h"

class QScrollBar;
class QTableView;
class QHeaderView;
class DataGridModel;
class DataGridView;
class DataGridFooter;

// One column of a data grid as the owner describes it. Alignment uses the layout's numbering:
// 0 left, 1 right, 2 centre.
struct DataGridColumn
{
    QString caption;
    QString fieldName;
    int width = 64;
    int alignment = 0;
    bool visible = true;
    bool checkBox = false; // drawn as a tick box: "1" ticked, "0" empty
};

// The read-only grid every list, statistic and statement shows its data packet in: titles that act as
// buttons, frozen left columns, tick-box columns, a footer row of sums and fixed texts, display formats,
// whole-row selection and export to an .xlsx workbook. The grid never sorts by itself: a title click is
// handed to the owner, which re-queries and marks the sort with setSortIndicator() or its captions.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Columns. Indexes are display positions (after the user dragged columns), hidden columns included.
    // Rebuilding the columns (clearColumns, then addColumn) keeps the current row.
    void clearColumns();
    void addColumn(const DataGridColumn &column);
    int columnCount() const;
    DataGridColumn column(int displayIndex) const; // with the current width and caption
    // Display position of the first column bound to the field (letter case ignored); -1 when none.
    int columnIndex(QStringView fieldName) const;
    void setColumnCaption(int displayIndex, const QString &caption);
    void setColumnVisible(int displayIndex, bool visible);
    void setColumnWidth(int displayIndex, int width);

    // Widths that fit the content: every visible column as wide as the longer of its caption (with room for a
    // sort mark) and its widest value as shown among the first `sampleRows` rows, within minWidth..maxWidth;
    // a tick-box column as its caption. Without rows a column keeps its width unless its caption needs more.
    void fitColumnsToContent(int minWidth, int maxWidth, int sampleRows);
    // The last visible column takes the width the others leave (never less than the width it was given) and
    // follows the grid's width, until a width is set for a column (setColumnWidth, or the operator drags one).
    // Off at first.
    void setLastColumnFills(bool on);
    bool lastColumnFills() const;

    // Number of visible columns, counted from the left in display order, that stay in place while the
    // rest scrolls horizontally. Values beyond the visible columns freeze all of them.
    void setFrozenColumnCount(int n);
    int frozenColumnCount() const;

    // Display formats in the manner of a client data set's fields: numeric "0.00", "0." and "0" (also with
    // "#,##0.00" grouping), date and time "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" (nn: minutes).
    // Field names are compared without regard to case.
    void setDisplayFormat(const QString &fieldName, const QString &format);
    void clearDisplayFormats();
    QString displayFormat(QStringView fieldName) const;
    // The text the grid shows for a cell (display position), as drawn.
    QString displayText(int row, int displayIndex) const;

    // Data. Rows are packet rows; the columns pick packet fields by name.
    void setPacket(const DataPacket &packet);
    const DataPacket &packet() const;
    void clear(); // rows only; fields and columns stay
    int rowCount() const;
    QVariant value(int row, QStringView fieldName) const;
    // Row-level changes for change notifications: no model reset, the current row is kept where possible.
    // `values` are in the packet's field order; the "Record" forms copy the fields of another packet by name.
    void appendRow(const QVariantList &values);
    void insertRow(int row, const QVariantList &values);
    void updateRow(int row, const QVariantList &values);
    void setValue(int row, QStringView fieldName, const QVariant &value);
    void removeRow(int row);
    int appendRecord(const DataPacket &from, int fromRow);
    void updateRecord(int row, const DataPacket &from, int fromRow);
    // First row whose field equals the value (text compared as text, letter case ignored when asked; numbers,
    // fixed decimals and dates by value); -1 when none does.
    int locate(QStringView fieldName, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    int currentRow() const; // -1 without rows
    void setCurrentRow(int row);

    // Footer row below the grid, aligned with the columns. A sum footer follows the rows (exact fixed-decimal
    // addition, shown with the column's display format); text and value footers show what the owner wrote.
    // `alignment` as for columns, -1: the column's own alignment.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void clearFooters();
    void setFooterSum(const QString &fieldName, int alignment = -1);
    void setFooterText(const QString &fieldName, const QString &text, int alignment = -1);
    void setFooterValue(const QString &fieldName, const QString &text); // keeps the footer's alignment
    // While summing is off the sum footers stay blank (owners switch it off while they rearrange footers).
    void setSumsEnabled(bool enabled);
    bool sumsEnabled() const;
    QString footerText(int displayIndex) const;
    // The footer's text for a field: the current sum for sum footers.
    QString footerText(QStringView fieldName) const;

    // Sort mark in the title of one column (single-column sort); an empty name removes it.
    void setSortIndicator(const QString &fieldName, bool ascending);

    // Writes the visible columns in display order with their captions, every row and the footer to an
    // .xlsx workbook: numbers as numbers with the display format's number format, dates as dates, tick-box
    // columns as 1 / 0. False when the file cannot be written, with the user's message ("保存Excel文件失败！"
    // and the reason) in `error` and the writer's detail for the error log in `detail`.
    bool exportToXlsx(const QString &fileName, QString *error = nullptr, QString *detail = nullptr) const;

    // The scrolling view and the overlaid view of the frozen columns, for owners that need more (context
    // menus, focus, row colours) and for tests.
    QTableView *view() const;
    QTableView *frozenView() const;
    QWidget *footerWidget() const;
    QScrollBar *horizontalScrollBar() const;

signals:
    void titleClicked(const QString &fieldName);
    void currentRowChanged(int row);
    void activated(int row); // double click or Enter

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int logicalOf(int displayIndex) const;
    void applyFrozenColumns();
    void syncFrozenSections();
    void restoreSortIndicator();
    void fillLastColumn();
    // The view's width of a column, set by the grid itself (neither the owner's nor the operator's choice).
    void setSectionWidth(int logical, int width);

    DataGridModel *m_model;
    DataGridView *m_view;
    QTableView *m_frozen;
    DataGridFooter *m_footer;
    QScrollBar *m_hbar;
    int m_frozenCount = 0;
    bool m_lastColumnFills = false;
    bool m_gridSetsWidth = false;       // a width set by the grid itself, not by the owner or the operator
    int m_filledColumn = -1;            // the logical column wider than its own width by the fill
    int m_rowBeforeColumnsCleared = -1; // current row to restore once the rebuilt columns arrive
    QString m_sortField;
    bool m_sortAscending = true;
};
