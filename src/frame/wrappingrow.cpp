/*
 * Lays two child widgets in a grid and moves the second between the first and the second row as
 * the width changes; resizeEvent decides and arrange does the moving.
 */
#include "frame/wrappingrow.h"

#include <QGridLayout>
#include <QResizeEvent>

TWrappingRow::TWrappingRow(QWidget *parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_first(new QWidget(this)), m_second(new QWidget(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    arrange(false);
}

void TWrappingRow::arrange(bool wrapped)
{
    m_wrapped = wrapped;
    m_grid->removeWidget(m_first);
    m_grid->removeWidget(m_second);
    m_grid->addWidget(m_first, 0, 0, Qt::AlignLeft);
    if (wrapped)
        m_grid->addWidget(m_second, 1, 0, Qt::AlignRight);
    else
        m_grid->addWidget(m_second, 0, 1, Qt::AlignRight);
    m_grid->setColumnStretch(0, wrapped ? 0 : 1);
}

void TWrappingRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int needed = m_first->sizeHint().width() + m_grid->horizontalSpacing() + m_second->sizeHint().width();
    // Arranging only on a change keeps resizes that cross no threshold from touching the layout.
    if (const bool wrap = event->size().width() < needed; wrap != m_wrapped)
        arrange(wrap);
}
