#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class TMyStringGrid2;
class QLineEdit;

// Draws TMyStringGrid2's cells (2-pixel margins, the column's alignment, clipped) and creates its in-place
// editor in the style the grid chooses per cell: a plain line, a line with an ellipsis button, or a line
// with a pick list. Enter, Tab, Shift+Tab, Up, Down and Esc in the editor act as in the grid.
class TMyStringGrid2Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TMyStringGrid2Delegate(TMyStringGrid2 *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    QWidget *currentEditor() const { return m_editor; }
    QLineEdit *currentLine() const;
    // Closes the open editor, writing its text into the cell when `commit`.
    void finishEditing(bool commit);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TMyStringGrid2 *m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable QPointer<QWidget> m_fresh; // created, not yet filled with the cell's text
};
