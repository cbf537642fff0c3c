/*
 * Keeps a second table view aligned with the left edge of the main one. Changing the frozen
 * columns, resizing and any geometry update all lead to placeFrozen, which derives the overlay's
 * size afresh from the main view's header, and then to layoutMoved. Vertical scrolling passes
 * through two linked scroll bars, while scrollTo corrects the horizontal position so that the
 * overlay does not cover the target.
 */
#include "widgets/datagridview.h"

#include <QHeaderView>
#include <QScrollBar>

DataGridView::DataGridView(QWidget *parent) : QTableView(parent), m_frozen(new QTableView(this))
{
    setHorizontalScrollMode(ScrollPerPixel);
    m_frozen->setHorizontalScrollMode(ScrollPerPixel);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->verticalHeader()->hide();
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->hide();
    viewport()->stackUnder(m_frozen);

    // The two connections form a loop, which ends because a slider emits valueChanged only when
    // its value really changes.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void DataGridView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Must follow both setModel calls, since each gives its view a selection model of its own.
    m_frozen->setSelectionModel(selectionModel());
}

void DataGridView::setFrozenSections(const QList<int> &logicalColumns)
{
    m_frozenSections = logicalColumns;
    placeFrozen();
    emit layoutMoved();
}

int DataGridView::frozenWidth() const
{
    int w = 0;
    for (int l : m_frozenSections)
        if (!horizontalHeader()->isSectionHidden(l))
            w += horizontalHeader()->sectionSize(l);
    return w;
}

void DataGridView::placeFrozen()
{
    const int w = frozenWidth();
    // Hidden columns add no width, so a frozen set that is wholly hidden ends here too.
    if (w <= 0) {
        m_frozen->hide();
        return;
    }
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The overlay starts at the top of the header, not of the viewport, so its height includes
    // both and the rows line up.
    m_frozen->setGeometry(viewport()->x(), frameWidth(), qMin(w, viewport()->width()),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozen->show();
    m_frozen->raise();
}

void DataGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    QScrollBar *h = horizontalScrollBar();
    const int before = h->value();
    QTableView::scrollTo(index, hint);
    if (isFrozen(index.column())) {
        // A frozen cell is always in sight: only the rows may need to move.
        h->setValue(before);
        return;
    }
    // Keep the column clear of the overlay.
    const int left = columnViewportPosition(index.column());
    // With 150 pixels frozen and the column at 100, the bar goes back by 50 and the column starts
    // at 150.
    const int fw = frozenWidth();
    if (left < fw)
        h->setValue(h->value() - (fw - left));
}

void DataGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFrozen();
    emit layoutMoved();
}

void DataGridView::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
    emit layoutMoved();
}

void DataGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx)
        emit layoutMoved();
}
