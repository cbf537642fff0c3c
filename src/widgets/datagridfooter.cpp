/*
 * Draws the footer row by asking the view for the column geometry and the model for the texts at
 * paint time, keeping no copy of either. cellRect() turns a column's place in the view into footer
 * coordinates, and paintEvent() draws the cells from it in two clipped passes, scrolling columns
 * first and frozen ones second. A scroll, a changed column or a new footer text therefore shows
 * only after a repaint.
 */
#include "widgets/datagridfooter.h"

#include <QHeaderView>
#include <QPainter>

#include "widgets/datagridmodel.h"
#include "widgets/datagridview.h"

DataGridFooter::DataGridFooter(DataGridView *view, DataGridModel *model, QWidget *parent)
    : QWidget(parent), m_view(view), m_model(model)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(false);
}

QSize DataGridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

QRect DataGridFooter::cellRect(int logical) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    if (logical < 0 || logical >= header->count() || header->isSectionHidden(logical))
        return {};
    const QWidget *vp = m_view->viewport();
    // The footer and the viewport need not share a left edge, so positions go through global
    // coordinates; a section at -30 with the origin at 1 starts at x = -29.
    const QPoint origin = mapFromGlobal(vp->mapToGlobal(QPoint(0, 0)));
    int x;
    if (m_view->isFrozen(logical))
        x = origin.x() + m_view->frozenView()->horizontalHeader()->sectionViewportPosition(logical);
    else
        x = origin.x() + header->sectionViewportPosition(logical);
    return QRect(x, 0, header->sectionSize(logical), height());
}

void DataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    const QHeaderView *header = m_view->horizontalHeader();
    const QWidget *vp = m_view->viewport();
    const QPoint origin = mapFromGlobal(vp->mapToGlobal(QPoint(0, 0)));
    const int frozenRight = origin.x() + m_view->frozenWidth();
    const QRect area(origin.x(), 0, vp->width(), height());
    const QColor line = pal.color(QPalette::Mid);

    auto drawCell = [&](int logical, const QRect &clip) {
        const QRect r = cellRect(logical);
        if (r.isEmpty() || !r.intersects(clip))
            return;
        p.save();
        p.setClipRect(clip);
        p.setPen(line);
        p.drawLine(r.topRight(), r.bottomRight());
        const QString text = m_model->footerText(logical);
        if (!text.isEmpty()) {
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(r.adjusted(3, 0, -4, 0), int(m_model->footerAlignment(logical)), text);
        }
        p.restore();
    };

    const int count = header->count();
    // The two clip areas meet without overlap: with the origin at 0 and a frozen width of 120,
    // scrolling cells are cut off left of x = 120 and frozen ones end at 119.
    const QRect scrolling(QPoint(frozenRight, 0), area.bottomRight());
    for (int v = 0; v < count; ++v) {
        const int l = header->logicalIndex(v);
        if (!m_view->isFrozen(l))
            drawCell(l, scrolling);
    }
    const QRect fixed(area.topLeft(), QPoint(frozenRight - 1, area.bottom()));
    for (int l : m_view->frozenSections())
        drawCell(l, fixed);
    p.setPen(line);
    p.drawLine(rect().topLeft(), rect().topRight());
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}
