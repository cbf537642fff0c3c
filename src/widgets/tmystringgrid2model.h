#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The cells of TMyStringGrid2 in string-grid coordinates, row 0 and column 0 included. The views see the
// data cells only (model row r is grid row r + 1, model column c grid column c + 1); row 0 feeds the
// horizontal header and column 0 the vertical one.
class TMyStringGrid2Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TMyStringGrid2Model(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int gridColCount() const { return m_cols; }
    int gridRowCount() const { return int(m_cells.size()); }
    void setGridColCount(int count);
    void setGridRowCount(int count);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    void removeGridRow(int row);
    void clearCells(int fromRow, int toRow); // data cells of the rows, inclusive

    int align(int col) const { return m_aligns.value(col, 0); }
    void setAlign(int col, int alignment);
    void setEditable(bool on) { m_editable = on; }

private:
    void cellChanged(int col, int row);

    QList<QStringList> m_cells;
    QList<int> m_aligns;
    int m_cols = 0;
    bool m_editable = true;
};
