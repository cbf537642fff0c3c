/*
 * Draws a tick-box cell in two style calls, background and selection first and then a bare check
 * indicator on top; cells of other columns, told apart by CheckBoxColumnRole, go to the standard
 * delegate.
 */
#include "widgets/datagriddelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "widgets/datagridmodel.h"

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.data(DataGridModel::CheckBoxColumnRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The background and selection first, then the box alone, centred: the column carries no text.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QStyleOptionViewItem box = option;
    box.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, widget);
    // Only the size of the style's indicator rectangle is used, as its position allows for text
    // beside the box. A 16 by 16 box in a 40 by 24 cell lands at offset 12, 4.
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, r.size(), option.rect);
    box.state = option.state & ~QStyle::State_HasFocus;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}
