#pragma once

#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>

#include "common/fixeddecimal.h"

class TMyStringGrid2Model;
class TMyStringGrid2Delegate;
class QLabel;

// The editable line grid of document entry: a grid of text cells with one title row (row 0, the captions)
// and one fixed sequence column (column 0) that numbers the rows by itself. Cells are addressed by the
// caption of their column; the owner chooses per cell whether the in-place editor is plain, carries an
// ellipsis button or offers a pick list; each column can also name its field (ColField). Coordinates follow the
// string-grid convention: data cells are rows 1 … RowCount()-1 and columns 1 … ColCount()-1.
class TMyStringGrid2 : public QTableView
{
    Q_OBJECT
public:
    enum TEditStyle
    {
        esSimple,
        esEllipsis,
        esPickList
    };
    enum TAlignment
    {
        taLeftJustify,
        taRightJustify,
        taCenter
    }; // numbered as the layout's alignment

    explicit TMyStringGrid2(QWidget *parent = nullptr);
    ~TMyStringGrid2() override;

    // Plain string-grid surface.
    int ColCount() const;
    void SetColCount(int count); // at least 2
    int RowCount() const;
    void SetRowCount(int count); // at least 2
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int Col() const; // current cell; the data area's first cell when nothing is current
    int Row() const;
    void SetCol(int col);
    void SetRow(int row);
    void SetCurrentCell(int col, int row);
    bool Editing() const; // cells may be edited at all
    void SetEditing(bool on);
    bool EditorMode() const; // an in-place editor is open
    void SetEditorMode(bool on);
    // Rectangle of a cell in the grid's own coordinates; empty when the cell is scrolled out of sight.
    QRect CellRect(int col, int row) const;

    // Alignment of a column's data cells. An index outside the columns reads column 0 and is ignored on write.
    TAlignment ColAligns(int col) const;
    void SetColAligns(int col, TAlignment alignment);
    void SetColAligns(int col, int alignment) { SetColAligns(col, static_cast<TAlignment>(alignment)); }

    int ButtonWidth = 0;    // ellipsis button width; the style's width unless greater than 0
    int DropDownRows = 8;   // visible rows of the pick list, used when greater than 0
    QString XuHaoLieBiaoTi; // 序号列标题: title of the sequence column
    void SetXuHaoLieBiaoTi(const QString &text);

    // Events, in the manner of the string grid's: assigned by the owner.
    std::function<void(TMyStringGrid2 *sender, int col, int row)> OnEditButtonClick;
    std::function<void(int col, int row, QStringList &items)> OnGetPickListitems;
    std::function<void(int col, int row, TEditStyle &style)> OnGetEditStyle;
    // Before the current cell moves; clearing canSelect keeps it where it is.
    std::function<void(int col, int row, bool &canSelect)> OnSelectCell;
    // Keys pressed in the grid or its editor, before the grid acts; true when the owner used the key (the grid
    // then does nothing with it). A key event may carry text with the key code 0 (synthetic events, some
    // remote keyboards): such a key is typed like any other.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    // After the editor wrote a cell.
    std::function<void(int col, int row, const QString &text)> OnSetEditText;

    TEditStyle GetEditStyle(int col, int row) const;

    void DelContent();
    void DelRowContent(int vRow);
    void DelRow(int vRow);
    void TrimContent();
    void AppendRows(int appendRowCount);
    // First data row whose cells in the named columns are all blank; a new row when every row holds text.
    int GetCanInputContentRow(const QStringList &EmptyField);
    void SetCellValue(const QString &Field, int Row, const QString &Value);
    void SetCellValue(const QString &Field, int Row, FixedDecimal Value);
    QString GetCellValue(const QString &Field, int Row) const;
    FixedDecimal GetCellValue(const QString &Field, int Row, FixedDecimal Default) const;
    // The cell as an amount for saving and totals: a cell that is no number reads 0, a number beyond the
    // fixed-point range reads 0 and answers OutOfRange, which a save must refuse rather than store.
    FixedDecimal::Parsed ParseCellValue(const QString &Field, int Row, FixedDecimal &Value) const;
    int GetColByCX(int x) const;
    int GetRowByCY(int y) const;
    void GetCellByCoordinate(int x, int y, int &col, int &row) const;
    // Column whose title text equals the caption, letter case ignored; -1 when none.
    int columnOfCaption(QStringView caption) const;
    // The field a column shows (the DbZdm of its layout entry, set with the columns). Code finds its columns
    // by field, so a caption is for display only.
    QString ColField(int col) const;
    void SetColField(int col, const QString &field);
    // Column showing `field`, letter case ignored; -1 when none.
    int columnOfField(QStringView field) const;
    // The most characters a cell of `field` takes in from its editor, typed or pasted (0: no limit). Kept by
    // field, so that it follows the columns when they are rebuilt or moved.
    void SetFieldMaxLength(const QString &field, int length);
    int ColMaxLength(int col) const;

    // Moves the current cell one data cell on (rows wrap), as Enter and Tab do.
    void moveToNextCell(bool backwards = false);
    // Ctrl+Tab (Ctrl+Shift+Tab): the focus goes to the window's next (previous) control, the open editor
    // handing its text to the cell first; Tab alone moves between cells.
    void leaveGrid(bool backwards = false);
    static bool isLeaveKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class TMyStringGrid2Delegate;
    bool tryMoveTo(int col, int row);
    void editorButtonPressed();

    TMyStringGrid2Model *m_model;
    TMyStringGrid2Delegate *m_delegate;
    QStringList m_fields;             // by column
    QHash<QString, int> m_maxLengths; // by upper-case field
    QLabel *m_corner;
    bool m_editing = true;
    bool m_moving = false;
};
