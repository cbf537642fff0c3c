#pragma once

#include <QStyledItemDelegate>

// Paints the data grid's cells: tick-box columns as a centred tick box without text, the rest as usual.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
