/*
 * Puts string-grid coordinates on top of a QTableView. Grid row 0 and column 0 are drawn by the
 * view's headers, so data cell (col, row) is model index (row - 1, col - 1), and the methods here
 * convert between the two. The texts live in the model and the in-place editor in the delegate,
 * while the grid decides where the current cell may go. Moves made by code, mouse or keyboard ask
 * OnSelectCell first, through tryMoveTo or moveCursor. When an editor closes, closeEditor drops it
 * and then makes the move that Enter or Tab asked for.
 */
#include "widgets/tmystringgrid2.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "widgets/tmystringgrid2delegate.h"
#include "widgets/tmystringgrid2model.h"

// The corner label is created in the initializer list because updateGeometries uses it and may
// already run from the calls in the body.
TMyStringGrid2::TMyStringGrid2(QWidget *parent)
    : QTableView(parent), m_model(new TMyStringGrid2Model(this)), m_delegate(new TMyStringGrid2Delegate(this)),
      m_corner(new QLabel(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // The view's own corner button would select all cells on a click; m_corner covers that place
    // and shows the sequence column's title.
    setCornerButtonEnabled(false);

    const int rowHeight = fontMetrics().height() + 10;
    QHeaderView *vh = verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(rowHeight);
    vh->setDefaultAlignment(Qt::AlignCenter);
    vh->setFixedWidth(64);
    vh->setHighlightSections(false);
    QHeaderView *hh = horizontalHeader();
    hh->setFixedHeight(rowHeight);
    hh->setDefaultAlignment(Qt::AlignCenter);
    hh->setDefaultSectionSize(64);
    hh->setHighlightSections(false);
    hh->setSectionsClickable(false);
    // The header raises widths below its minimum, so 0 is needed for SetColWidths to make a column
    // as narrow as asked, down to nothing.
    hh->setMinimumSectionSize(0);

    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    m_corner->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TMyStringGrid2::~TMyStringGrid2() = default;

int TMyStringGrid2::ColCount() const
{
    return m_model->gridColCount();
}

void TMyStringGrid2::SetColCount(int count)
{
    // Drops the field names of removed columns, so that a column added later at the same place
    // does not inherit one.
    if (m_fields.size() > count)
        m_fields.resize(count);
    m_model->setGridColCount(count);
}

int TMyStringGrid2::RowCount() const
{
    return m_model->gridRowCount();
}

void TMyStringGrid2::SetRowCount(int count)
{
    m_model->setGridRowCount(count);
}

QString TMyStringGrid2::Cells(int col, int row) const
{
    return m_model->cell(col, row);
}

void TMyStringGrid2::SetCells(int col, int row, const QString &text)
{
    m_model->setCell(col, row, text);
    // An owner that writes the cell being edited (a button's handler) expects the editor to show it.
    if (EditorMode() && col == Col() && row == Row())
        if (QLineEdit *line = m_delegate->currentLine())
            line->setText(text);
}

int TMyStringGrid2::ColWidths(int col) const
{
    // setFixedWidth sets the maximum along with the minimum, so this is the width that was asked
    // for, even before the header has been laid out.
    if (col == 0)
        return verticalHeader()->maximumWidth();
    return columnWidth(col - 1);
}

void TMyStringGrid2::SetColWidths(int col, int width)
{
    if (col == 0)
        verticalHeader()->setFixedWidth(qMax(width, 0));
    else if (col > 0 && col < ColCount())
        setColumnWidth(col - 1, qMax(width, 0));
}

int TMyStringGrid2::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

// The title row gets the same height as the data rows.
void TMyStringGrid2::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

// Without a current cell this answers 1, so SetRow on a fresh grid goes to column 1.
int TMyStringGrid2::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

int TMyStringGrid2::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void TMyStringGrid2::SetCol(int col)
{
    SetCurrentCell(col, Row());
}

void TMyStringGrid2::SetRow(int row)
{
    SetCurrentCell(Col(), row);
}

void TMyStringGrid2::SetCurrentCell(int col, int row)
{
    tryMoveTo(col, row);
}

// The common way to move the current cell. False means the target lies outside the data area or
// OnSelectCell refused it; in both cases the current cell stays. Moving to the cell that is
// already current succeeds without asking the owner.
bool TMyStringGrid2::tryMoveTo(int col, int row)
{
    if (col < 1 || col >= ColCount() || row < 1 || row >= RowCount())
        return false;
    const QModelIndex target = m_model->index(row - 1, col - 1);
    if (target == currentIndex())
        return true;
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(col, row, canSelect);
        if (!canSelect)
            return false;
    }
    m_moving = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    m_moving = false;
    scrollTo(target);
    return true;
}

bool TMyStringGrid2::Editing() const
{
    return m_editing;
}

void TMyStringGrid2::SetEditing(bool on)
{
    // The open editor has to finish before editing is switched off, so its text still reaches the
    // cell.
    if (!on && EditorMode())
        m_delegate->finishEditing(true);
    m_editing = on;
    m_model->setEditable(on);
}

// Both conditions are needed: the view must be in its editing state and the delegate must still
// have an editor, since callers go on to use it.
bool TMyStringGrid2::EditorMode() const
{
    return state() == EditingState && m_delegate->currentEditor();
}

void TMyStringGrid2::SetEditorMode(bool on)
{
    if (on && !EditorMode()) {
        // With nothing current the first data cell is tried. If OnSelectCell refuses it, the index
        // stays invalid and no editor opens.
        if (!currentIndex().isValid())
            tryMoveTo(1, 1);
        edit(currentIndex(), EditKeyPressed, nullptr);
    } else if (!on && EditorMode()) {
        m_delegate->finishEditing(true);
    }
}

// Header positions are relative to the viewport, so the viewport's origin is added to reach the
// grid's own coordinates. With 64-pixel columns and no scrolling, column 2 is section 1 and starts
// at vp.x() + 64. A cell that is partly visible keeps its full rectangle, which can reach under
// the headers. Hidden rows, columns and headers have no size and give an empty rectangle.
QRect TMyStringGrid2::CellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    const QRect vp = viewport()->geometry();
    const QHeaderView *hh = horizontalHeader();
    const QHeaderView *vh = verticalHeader();
    int x, w, y, h;
    if (col == 0) {
        x = vh->isVisible() ? vh->x() : vp.x();
        w = vh->isVisible() ? vh->width() : 0;
    } else {
        x = vp.x() + hh->sectionViewportPosition(col - 1);
        w = hh->sectionSize(col - 1);
        if (x + w <= vp.left() || x > vp.right())
            return {};
    }
    if (row == 0) {
        y = hh->isVisible() ? hh->y() : vp.y();
        h = hh->isVisible() ? hh->height() : 0;
    } else {
        y = vp.y() + vh->sectionViewportPosition(row - 1);
        h = vh->sectionSize(row - 1);
        if (y + h <= vp.top() || y > vp.bottom())
            return {};
    }
    if (w <= 0 || h <= 0)
        return {};
    return QRect(x, y, w, h);
}

TMyStringGrid2::TAlignment TMyStringGrid2::ColAligns(int col) const
{
    if (col < 0 || col >= ColCount())
        col = 0;
    return static_cast<TAlignment>(m_model->align(col));
}

void TMyStringGrid2::SetColAligns(int col, TAlignment alignment)
{
    if (col < 0 || col >= ColCount())
        return;
    m_model->setAlign(col, int(alignment));
}

// Use this to change the title; assigning XuHaoLieBiaoTi alone does not reach the label.
void TMyStringGrid2::SetXuHaoLieBiaoTi(const QString &text)
{
    XuHaoLieBiaoTi = text;
    m_corner->setText(text);
}

// Cells are plain unless the owner's handler changes the style it is handed.
TMyStringGrid2::TEditStyle TMyStringGrid2::GetEditStyle(int col, int row) const
{
    TEditStyle style = esSimple;
    if (OnGetEditStyle)
        OnGetEditStyle(col, row, style);
    return style;
}

// Starts at row 1, so the captions stay.
void TMyStringGrid2::DelContent()
{
    m_model->clearCells(1, RowCount() - 1);
}

void TMyStringGrid2::DelRowContent(int vRow)
{
    if (vRow >= 1 && vRow <= RowCount() - 1)
        m_model->clearCells(vRow, vRow);
}

void TMyStringGrid2::DelRow(int vRow)
{
    if (vRow < 1 || vRow > RowCount() - 1)
        return;
    // The editor belongs to a cell that may be about to vanish, so it is closed first. It is
    // passed false here, unlike in SetEditing and leaveGrid.
    if (EditorMode())
        m_delegate->finishEditing(false);
    // A grid keeps one data row at least: removing the only one empties it instead.
    if (RowCount() <= 2) {
        for (int c = 0; c < ColCount(); ++c)
            m_model->setCell(c, vRow, QString());
        return;
    }
    m_model->removeGridRow(vRow);
}

void TMyStringGrid2::TrimContent()
{
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount(); ++c) {
            const QString t = Cells(c, r);
            const QString trimmed = t.trimmed();
            // Trimming can only shorten a text, so equal lengths mean nothing changed and the cell
            // need not be written.
            if (trimmed.size() != t.size())
                m_model->setCell(c, r, trimmed);
        }
}

void TMyStringGrid2::AppendRows(int appendRowCount)
{
    if (appendRowCount > 0)
        SetRowCount(RowCount() + appendRowCount);
}

// Joins the trimmed texts of the named columns and takes the first row where nothing is left. If
// row 1 holds "x" and "" and row 2 holds " " and "", the answer is 2. With an empty list of
// columns every row counts as blank, so row 1 is returned.
int TMyStringGrid2::GetCanInputContentRow(const QStringList &EmptyField)
{
    QList<int> cols;
    for (const QString &f : EmptyField)
        cols.append(columnOfCaption(f));
    for (int r = 1; r < RowCount(); ++r) {
        QString joined;
        for (int c : cols)
            joined += Cells(c, r).trimmed();
        if (joined.isEmpty())
            return r;
    }
    AppendRows(1);
    return RowCount() - 1;
}

int TMyStringGrid2::columnOfCaption(QStringView caption) const
{
    for (int c = 0; c < ColCount(); ++c)
        if (Cells(c, 0).compare(caption, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The list may be shorter than the columns; a column beyond its end has no field and reads as
// empty.
QString TMyStringGrid2::ColField(int col) const
{
    return col >= 0 && col < ColCount() ? m_fields.value(col) : QString();
}

void TMyStringGrid2::SetColField(int col, const QString &field)
{
    if (col < 0 || col >= ColCount())
        return;
    // Grows the list only as far as needed: naming column 3 first makes four entries, the first
    // three empty.
    if (m_fields.size() <= col)
        m_fields.resize(col + 1);
    m_fields[col] = field;
}

int TMyStringGrid2::columnOfField(QStringView field) const
{
    // Without this an empty name would match the first column that has no field.
    if (field.isEmpty())
        return -1;
    for (int c = 0; c < ColCount(); ++c)
        if (ColField(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Names are upper-cased here and in ColMaxLength, so letter case does not matter. A length of 0 or
// less removes the limit, and ColMaxLength then reads 0.
void TMyStringGrid2::SetFieldMaxLength(const QString &field, int length)
{
    if (length > 0)
        m_maxLengths.insert(field.toUpper(), length);
    else
        m_maxLengths.remove(field.toUpper());
}

int TMyStringGrid2::ColMaxLength(int col) const
{
    return m_maxLengths.value(ColField(col).toUpper());
}

// A caption that no column has is ignored silently, so the caller is not told that nothing was
// written.
void TMyStringGrid2::SetCellValue(const QString &Field, int Row, const QString &Value)
{
    const int col = columnOfCaption(Field);
    if (col >= 0)
        SetCells(col, Row, Value);
}

void TMyStringGrid2::SetCellValue(const QString &Field, int Row, FixedDecimal Value)
{
    SetCellValue(Field, Row, Value.toText());
}

QString TMyStringGrid2::GetCellValue(const QString &Field, int Row) const
{
    const int col = columnOfCaption(Field);
    return col >= 0 ? Cells(col, Row) : QString();
}

// Default is returned for text that does not convert to a number.
FixedDecimal TMyStringGrid2::GetCellValue(const QString &Field, int Row, FixedDecimal Default) const
{
    bool ok = false;
    const FixedDecimal v = FixedDecimal::fromText(GetCellValue(Field, Row).trimmed(), &ok);
    return ok ? v : Default;
}

FixedDecimal::Parsed TMyStringGrid2::ParseCellValue(const QString &Field, int Row, FixedDecimal &Value) const
{
    return FixedDecimal::parse(GetCellValue(Field, Row), Value);
}

// Column 0 is tested first, so a data column scrolled partly under the sequence column does not
// claim its pixels. The last column is not tested: it is the answer for any x that no earlier
// column holds, including one outside the grid.
int TMyStringGrid2::GetColByCX(int x) const
{
    for (int c = 0; c <= ColCount() - 2; ++c) {
        const QRect r = CellRect(c, 0);
        if (!r.isEmpty() && r.left() <= x && x < r.left() + r.width())
            return c;
    }
    return ColCount() - 1;
}

int TMyStringGrid2::GetRowByCY(int y) const
{
    for (int r = 0; r <= RowCount() - 2; ++r) {
        const QRect rect = CellRect(0, r);
        if (!rect.isEmpty() && rect.top() < y && y < rect.top() + rect.height())
            return r;
    }
    return RowCount() - 1;
}

void TMyStringGrid2::GetCellByCoordinate(int x, int y, int &col, int &row) const
{
    col = GetColByCX(x);
    row = GetRowByCY(y);
}

// In a grid of 4 columns and 5 rows, (3, 2) goes on to (1, 3), and backwards from (1, 3) returns
// to (3, 2). At the first or last data cell it stays put. A cell refused by OnSelectCell is not
// skipped; the current cell remains where it was.
void TMyStringGrid2::moveToNextCell(bool backwards)
{
    int col = Col();
    int row = Row();
    if (!backwards) {
        if (col < ColCount() - 1) {
            ++col;
        } else if (row < RowCount() - 1) {
            col = 1;
            ++row;
        }
    } else {
        if (col > 1) {
            --col;
        } else if (row > 1) {
            col = ColCount() - 1;
            --row;
        }
    }
    tryMoveTo(col, row);
}

bool TMyStringGrid2::isLeaveKey(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier);
}

void TMyStringGrid2::leaveGrid(bool backwards)
{
    if (EditorMode())
        m_delegate->finishEditing(true);
    // The view's own focusNextPrevChild moves between cells (tab navigation); the window's chain is the widget's.
    QWidget::focusNextPrevChild(!backwards);
}

void TMyStringGrid2::editorButtonPressed()
{
    if (OnEditButtonClick)
        OnEditButtonClick(this, Col(), Row());
}

// The order matters: the owner sees the key first, and the leave keys come before the switch
// because its Tab cases do not look at Ctrl.
void TMyStringGrid2::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (OnKeyDown && OnKeyDown(key, event->modifiers())) {
        event->accept();
        return;
    }
    if (isLeaveKey(key, event->modifiers())) {
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; either one means
        // backwards.
        leaveGrid(key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        moveToNextCell(false);
        event->accept();
        return;
    case Qt::Key_Backtab:
        moveToNextCell(true);
        event->accept();
        return;
    default:
        break;
    }
    if (key == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)) {
        moveToNextCell(true);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TMyStringGrid2::inputMethodEvent(QInputMethodEvent *event)
{
    // Text of an input method (Chinese) on a cell without an open editor opens it like a typed key. The view
    // opens the editor but hands it only key and mouse events, so the text that opened it would be lost: it
    // goes to the editor's line here, which replaces the cell's selected text with it.
    if (!EditorMode() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) &&
        currentIndex().isValid() && edit(currentIndex(), AnyKeyPressed, event)) {
        if (QLineEdit *line = m_delegate->currentLine()) {
            QApplication::sendEvent(line, event);
            event->accept();
            return;
        }
    }
    QTableView::inputMethodEvent(event);
}

void TMyStringGrid2::mousePressEvent(QMouseEvent *event)
{
    // A right click selects the cell first, as a left click would, so a popup menu acts on it.
    const QModelIndex at = indexAt(event->position().toPoint());
    // A refused cell swallows the click, otherwise the view would make it current on its own.
    // After a successful move the view still gets the click, for its selection and edit triggers.
    // A click beside the cells goes straight to the view.
    if (at.isValid() && at != currentIndex() && !tryMoveTo(at.column() + 1, at.row() + 1)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// The view's own navigation keys, such as the arrows, pass through here. On a refusal the current
// index is returned, so the view has nowhere to go.
QModelIndex TMyStringGrid2::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target == currentIndex() || !OnSelectCell)
        return target;
    bool canSelect = true;
    OnSelectCell(target.column() + 1, target.row() + 1, canSelect);
    return canSelect ? target : currentIndex();
}

void TMyStringGrid2::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Moving on after Enter and Tab is the grid's own business (rows wrap); the view only drops the editor.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem)
        moveToNextCell(false);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        moveToNextCell(true);
    QWidget *focus = QApplication::focusWidget();
    // Takes the focus back only if nobody has it or it is still within the closing editor. If the
    // user clicked another control, the focus stays there.
    if (isVisible() && (!focus || focus == editor || editor->isAncestorOf(focus)))
        setFocus();
}

bool TMyStringGrid2::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The view's edit triggers come through here, so this check alone keeps a read-only grid from
    // opening an editor.
    if (!m_editing)
        return false;
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && trigger == EditKeyPressed) {
        // F2 keeps the text and puts the caret at its end.
        if (QLineEdit *line = m_delegate->currentLine()) {
            line->deselect();
            line->end(false);
        }
    }
    return opened;
}

// Runs whenever the view lays out its headers, so the corner label follows their size. It is shown
// only while both are visible and raised so that neither header covers it.
void TMyStringGrid2::updateGeometries()
{
    QTableView::updateGeometries();
    const QHeaderView *vh = verticalHeader();
    const QHeaderView *hh = horizontalHeader();
    m_corner->setGeometry(vh->x(), hh->y(), vh->width(), hh->height());
    m_corner->setVisible(vh->isVisible() && hh->isVisible());
    m_corner->raise();
}
