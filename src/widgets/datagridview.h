#pragma once

#include <QList>
#include <QTableView>

// The scrolling part of the data grid with a second view laid over its left edge that shows the frozen
// columns. Both share the model and the selection; the overlay follows the vertical scroll and never
// scrolls horizontally, so the frozen columns stay in place while the rest moves under them.
class DataGridView : public QTableView
{
    Q_OBJECT
public:
    explicit DataGridView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QTableView *frozenView() const { return m_frozen; }
    // Logical columns shown in the overlay; they must be the first visible columns in display order.
    void setFrozenSections(const QList<int> &logicalColumns);
    const QList<int> &frozenSections() const { return m_frozenSections; }
    bool isFrozen(int logicalColumn) const { return m_frozenSections.contains(logicalColumn); }
    int frozenWidth() const;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void layoutMoved(); // scrolled, resized or columns changed: the footer repaints

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeFrozen();

    QTableView *m_frozen;
    QList<int> m_frozenSections;
};
