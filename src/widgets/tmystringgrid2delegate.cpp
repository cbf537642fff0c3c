/*
 * Paints a grid's cells and runs their in-place editor. createEditor builds the widget for a cell
 * and records it in m_editor and m_fresh, setEditorData fills it, and setModelData writes its text
 * to the model and reports a change to the grid. eventFilter sees the editor's keys; for a move to
 * another cell it calls finishEditing, which forgets m_editor before the view commits and closes
 * the widget, and then moves the grid. The grid is addressed with the model index plus one, as its
 * row 0 and column 0 hold headings.
 */
#include "widgets/tmystringgrid2delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "widgets/tmystringgrid2.h"

using namespace Qt::StringLiterals;

namespace {

// A line with a button at its right end; the button's press goes to the grid.
class EllipsisEditor : public QWidget
{
public:
    EllipsisEditor(QWidget *parent, int buttonWidth)
        : QWidget(parent), line(new QLineEdit(this)), button(new QToolButton(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line->setFrame(false);
        button->setText(u"…"_s);
        // A click on the button leaves the focus and the caret in the line, so typing can go on
        // afterwards.
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(u"EllipsisButton"_s);
        if (buttonWidth > 0)
            button->setFixedWidth(buttonWidth);
        // Expanding lets the button fill the height of the cell instead of keeping its own
        // preferred height.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        setFocusProxy(line);
        // The editor lies over the painted cell; without a background of its own the old text
        // could show through.
        setAutoFillBackground(true);
    }
    QLineEdit *line;
    QToolButton *button;
};

// The line in which an editor's text is typed, or null for no editor or one without a line.
// EllipsisEditor has no Q_OBJECT, so qobject_cast cannot recognise it and dynamic_cast is needed.
QLineEdit *lineOf(QWidget *editor)
{
    if (!editor)
        return nullptr;
    if (auto *e = dynamic_cast<EllipsisEditor *>(editor))
        return e->line;
    if (auto *c = qobject_cast<QComboBox *>(editor))
        return c->lineEdit();
    return qobject_cast<QLineEdit *>(editor);
}

} // namespace

TMyStringGrid2Delegate::TMyStringGrid2Delegate(TMyStringGrid2 *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Null when no editor is open: finishEditing clears m_editor, and the QPointer clears itself when
// the widget is deleted.
QLineEdit *TMyStringGrid2Delegate::currentLine() const
{
    return lineOf(m_editor);
}

void TMyStringGrid2Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style draws the rest of the cell without its text; left in, the text would be drawn
    // twice.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int align = m_grid->ColAligns(index.column() + 1);
    Qt::Alignment flags = Qt::AlignVCenter;
    // A cell at x 100 that is 80 wide gives left-aligned text the range from x 102, 78 wide, and
    // right-aligned text the range from x 100, 78 wide.
    QRect r = option.rect;
    if (align == TMyStringGrid2::taCenter) {
        flags |= Qt::AlignHCenter;
    } else if (align == TMyStringGrid2::taRightJustify) {
        flags |= Qt::AlignRight;
        r.adjust(0, 0, -2, 0);
    } else {
        flags |= Qt::AlignLeft;
        r.adjust(2, 0, 0, 0);
    }
    painter->save();
    // Text wider than its column would otherwise run into the neighbouring cells.
    painter->setClipRect(option.rect);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r, int(flags), text);
    painter->restore();
}

QWidget *TMyStringGrid2Delegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    QWidget *editor = nullptr;
    switch (m_grid->GetEditStyle(col, row)) {
    case TMyStringGrid2::esEllipsis: {
        auto *e = new EllipsisEditor(parent, m_grid->ButtonWidth);
        connect(e->button, &QToolButton::clicked, m_grid, &TMyStringGrid2::editorButtonPressed);
        // The view installs the delegate as event filter on the widget returned from here, which
        // is the outer one; the line inside needs it separately.
        e->line->installEventFilter(const_cast<TMyStringGrid2Delegate *>(this));
        editor = e;
        break;
    }
    case TMyStringGrid2::esPickList: {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        // Otherwise Enter would add a typed text to the list as a new item.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFrame(false);
        QStringList items;
        if (m_grid->OnGetPickListitems)
            m_grid->OnGetPickListitems(col, row, items);
        // Filling an empty combo box makes its first item current and puts it in the line;
        // setEditorData then replaces it with the cell's text.
        c->addItems(items);
        if (m_grid->DropDownRows > 0)
            c->setMaxVisibleItems(m_grid->DropDownRows);
        c->lineEdit()->installEventFilter(const_cast<TMyStringGrid2Delegate *>(this));
        editor = c;
        break;
    }
    default: {
        auto *l = new QLineEdit(parent);
        l->setFrame(false);
        editor = l;
        break;
    }
    }
    editor->setFont(m_grid->font());
    // A limit of 0 or less leaves Qt's default. With a limit of 5, setEditorData's "abcdefg" is
    // cut to "abcde".
    if (QLineEdit *l = lineOf(editor); l && m_grid->ColMaxLength(col) > 0)
        l->setMaxLength(m_grid->ColMaxLength(col));
    if (QLineEdit *l = lineOf(editor))
        l->setAlignment(m_grid->ColAligns(col) == TMyStringGrid2::taRightJustify ? Qt::AlignRight
                        : m_grid->ColAligns(col) == TMyStringGrid2::taCenter     ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft);
    m_editor = editor;
    // Marks the first fill only. The view fills an open editor again when its cell's data changes,
    // and selecting the text then would let the next key wipe it out.
    m_fresh = editor;
    return editor;
}

void TMyStringGrid2Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QLineEdit *line = lineOf(editor);
    if (!line)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    // setText moves the caret to the end and drops the selection, so an equal text is left alone.
    if (line->text() != text)
        line->setText(text);
    // A new editor starts with its text selected, so that the key that opened it replaces the text. The view
    // does this itself only for an editor that is a line or leads to one through focus proxies; a pick list's
    // line hands the focus to its combo box instead.
    if (editor == m_fresh) {
        m_fresh = nullptr;
        line->selectAll();
    }
}

void TMyStringGrid2Delegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QLineEdit *line = lineOf(editor);
    if (!line)
        return;
    const QString text = line->text();
    // Read before setData replaces it; afterwards the comparison would find no difference and
    // OnSetEditText would not be called.
    const QString before = index.data(Qt::EditRole).toString();
    model->setData(index, text, Qt::EditRole);
    if (m_grid->OnSetEditText && before != text)
        m_grid->OnSetEditText(index.column() + 1, index.row() + 1, text);
}

void TMyStringGrid2Delegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    // The whole cell is covered, where the base class would use just the style's text area.
    editor->setGeometry(option.rect);
}

void TMyStringGrid2Delegate::finishEditing(bool commit)
{
    QWidget *editor = m_editor;
    if (!editor)
        return;
    // Cleared before the signals, so that a FocusOut caused by the closing, or a second call,
    // finds no editor and does not commit again.
    m_editor = nullptr;
    // The commit comes first because the view reads the text out of the editor, through
    // setModelData.
    if (commit)
        emit commitData(editor);
    emit closeEditor(editor, commit ? SubmitModelCache : RevertModelCache);
}

bool TMyStringGrid2Delegate::eventFilter(QObject *object, QEvent *event)
{
    QWidget *editor = m_editor;
    if (event->type() == QEvent::KeyPress && editor) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        const Qt::KeyboardModifiers mods = ke->modifiers();
        // The grid's hook sees each key first; when it returns true, nothing below happens.
        if (m_grid->OnKeyDown && m_grid->OnKeyDown(key, mods))
            return true;
        if (TMyStringGrid2::isLeaveKey(key, mods)) {
            m_grid->leaveGrid(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return true;
        }
        // While the list is dropped down, Enter, Esc and the arrows belong to it, so the cases
        // below leave the switch without acting.
        const bool popupOpen = [&] {
            auto *c = qobject_cast<QComboBox *>(editor);
            return c && c->view() && c->view()->isVisible();
        }();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (popupOpen)
                break;
            // Ctrl+Enter stands for a click on the button and does not finish the edit here.
            if ((mods & Qt::ControlModifier) && dynamic_cast<EllipsisEditor *>(editor)) {
                m_grid->editorButtonPressed();
                return true;
            }
            finishEditing(true);
            m_grid->moveToNextCell(false);
            return true;
        case Qt::Key_Tab:
            finishEditing(true);
            m_grid->moveToNextCell(false);
            return true;
        case Qt::Key_Backtab:
            finishEditing(true);
            m_grid->moveToNextCell(true);
            return true;
        case Qt::Key_Escape:
            if (popupOpen)
                break;
            finishEditing(false);
            m_grid->setFocus();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Alt+Down is the combo box's own key for opening its list.
            if (popupOpen || (mods & Qt::AltModifier))
                break;
            // The target is worked out before the commit, since that may run the grid's
            // OnSetEditText hook.
            const int col = m_grid->Col();
            const int row = m_grid->Row() + (key == Qt::Key_Up ? -1 : 1);
            finishEditing(true);
            m_grid->setFocus();
            // Up in row 1 gives row 0, the heading: the edit is still committed and closed, but
            // the current cell stays.
            if (row >= 1 && row < m_grid->RowCount())
                m_grid->SetCurrentCell(col, row);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // At the edge of its text the caret has nowhere to go: the key moves on to the neighbouring cell,
            // as in a string grid, so that a typist can walk along a line without leaving the keys.
            QLineEdit *line = lineOf(editor);
            if (!line || popupOpen || (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                break;
            const bool left = key == Qt::Key_Left;
            // A newly opened editor has its whole text selected, so an arrow leaves it at once. In
            // "abc" without a selection, Right leaves from caret position 3 but not from 2; an
            // empty text is at both edges.
            const bool allSelected = line->hasSelectedText() && line->selectedText().size() == line->text().size();
            const bool atEdge =
                allSelected || (!line->hasSelectedText() && line->cursorPosition() == (left ? 0 : line->text().size()));
            const int col = m_grid->Col() + (left ? -1 : 1);
            const int row = m_grid->Row();
            // Unlike Up and Down, an arrow with no cell to go to keeps the editor open. With a
            // ColCount of 5, Right in column 4 gives 5 and stays.
            if (!atEdge || col < 1 || col >= m_grid->ColCount())
                break;
            finishEditing(true);
            m_grid->setFocus();
            m_grid->SetCurrentCell(col, row);
            return true;
        }
        default:
            break;
        }
    }
    if (object == editor)
        return QStyledItemDelegate::eventFilter(object, event);
    // The line inside a compound editor holds the focus: leaving it is leaving the editor. The line keeps this
    // filter after the view has dropped its editor, and then its focus changes concern nobody.
    if (editor && event->type() == QEvent::FocusOut && m_grid->state() == QAbstractItemView::EditingState)
        return QStyledItemDelegate::eventFilter(editor, event);
    return false;
}
