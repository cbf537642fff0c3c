#pragma once

#include <QWidget>

class DataGridModel;
class DataGridView;

// The footer row of the data grid: one cell under every visible column, following the columns' widths,
// order and horizontal scroll; the frozen columns' cells stay in place as the columns above them do.
class DataGridFooter : public QWidget
{
    Q_OBJECT
public:
    DataGridFooter(DataGridView *view, DataGridModel *model, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Rectangle of a column's footer cell in the footer's coordinates; empty when the column is not shown.
    QRect cellRect(int logicalColumn) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGridView *m_view;
    DataGridModel *m_model;
};
