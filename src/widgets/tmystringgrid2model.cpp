/*
 * Stores a grid of texts, headings included, and shows it to Qt's views as a smaller table without
 * row 0 and column 0. Edits arrive through setData, pass through setCell, and cellChanged turns
 * them into a data or a header signal. Each row in m_cells and the list m_aligns stay m_cols long,
 * which lets cell() index a row after one range check. Changes of size take place between Qt's
 * begin and end calls, with the counts updated before the end call, as views ask for them then.
 */
#include "widgets/tmystringgrid2model.h"

TMyStringGrid2Model::TMyStringGrid2Model(QObject *parent) : QAbstractTableModel(parent)
{
    // Five by five with the headings, so views start with 4 rows and 4 columns.
    m_cols = 5;
    m_aligns = QList<int>(m_cols, 0);
    for (int r = 0; r < 5; ++r)
        m_cells.append(QStringList(m_cols, QString()));
}

int TMyStringGrid2Model::rowCount(const QModelIndex &parent) const
{
    // A table has no child items, so a valid parent has no rows.
    return parent.isValid() ? 0 : gridRowCount() - 1;
}

int TMyStringGrid2Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols - 1;
}

QVariant TMyStringGrid2Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.column() + 1, index.row() + 1);
    case Qt::TextAlignmentRole:
        // The codes are those setAlign keeps: 0 left, 1 right, 2 centred.
        switch (align(index.column() + 1)) {
        case 1:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case 2:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

bool TMyStringGrid2Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.column() + 1, index.row() + 1, value.toString());
    // True also for an unchanged text, for which setCell sends no signal.
    return true;
}

QVariant TMyStringGrid2Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return cell(section + 1, 0);
    // Rows number themselves unless something was written into the sequence column.
    const QString own = cell(0, section + 1);
    // A text of blanks alone counts as unwritten: section 0 then shows "1".
    return own.trimmed().isEmpty() ? QString::number(section + 1) : own;
}

Qt::ItemFlags TMyStringGrid2Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void TMyStringGrid2Model::setGridColCount(int count)
{
    // The heading column and one data column remain at least.
    count = qMax(count, 2);
    if (count == m_cols)
        return;
    if (count > m_cols) {
        // Growing from 5 to 8 adds model columns 4 to 6, which are grid columns 5 to 7.
        beginInsertColumns({}, m_cols - 1, count - 2);
        for (QStringList &row : m_cells)
            row.resize(count);
        m_aligns.resize(count, 0);
        m_cols = count;
        endInsertColumns();
    } else {
        // Shrinking from 5 to 3 removes model columns 2 and 3; their texts are gone, and growing
        // again brings empty cells.
        beginRemoveColumns({}, count - 1, m_cols - 2);
        for (QStringList &row : m_cells)
            row.resize(count);
        m_aligns.resize(count);
        m_cols = count;
        endRemoveColumns();
    }
}

void TMyStringGrid2Model::setGridRowCount(int count)
{
    count = qMax(count, 2);
    const int rows = gridRowCount();
    if (count == rows)
        return;
    if (count > rows) {
        // Growing from 5 to 7 adds model rows 4 and 5.
        beginInsertRows({}, rows - 1, count - 2);
        while (m_cells.size() < count)
            m_cells.append(QStringList(m_cols, QString()));
        endInsertRows();
    } else {
        beginRemoveRows({}, count - 1, rows - 2);
        m_cells.resize(count);
        endRemoveRows();
    }
}

QString TMyStringGrid2Model::cell(int col, int row) const
{
    if (row < 0 || row >= m_cells.size() || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(row).at(col);
}

// The corner cell (0, 0) belongs to neither header, so its change sends no signal.
void TMyStringGrid2Model::cellChanged(int col, int row)
{
    if (row == 0) {
        if (col >= 1)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        return;
    }
    if (col == 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        return;
    }
    const QModelIndex i = index(row - 1, col - 1);
    emit dataChanged(i, i);
}

// A position outside the grid is ignored; the grid does not grow to take it in.
void TMyStringGrid2Model::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= m_cells.size() || col < 0 || col >= m_cols)
        return;
    QString &c = m_cells[row][col];
    if (c == text)
        return;
    c = text;
    cellChanged(col, row);
}

// The heading row and the last remaining data row cannot be removed. Removing grid row 2 of 5
// takes out model row 1 and renumbers model rows 1 and 2; removing grid row 4 leaves nothing below
// to renumber.
void TMyStringGrid2Model::removeGridRow(int row)
{
    if (row < 1 || row >= m_cells.size() || m_cells.size() <= 2)
        return;
    beginRemoveRows({}, row - 1, row - 1);
    m_cells.removeAt(row);
    endRemoveRows();
    // Rows below took the place of the removed one; their numbers follow.
    if (row - 1 < rowCount())
        emit headerDataChanged(Qt::Vertical, row - 1, rowCount() - 1);
}

// The range is cut to the data rows, and the sequence column keeps its texts. One signal covers
// the whole block.
void TMyStringGrid2Model::clearCells(int fromRow, int toRow)
{
    fromRow = qMax(fromRow, 1);
    toRow = qMin(toRow, gridRowCount() - 1);
    if (fromRow > toRow || m_cols < 2)
        return;
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = 1; c < m_cols; ++c)
            m_cells[r][c].clear();
    emit dataChanged(index(fromRow - 1, 0), index(toRow - 1, m_cols - 2));
}

void TMyStringGrid2Model::setAlign(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    // Values outside the codes are pulled in, so 7 becomes 2.
    m_aligns[col] = qBound(0, alignment, 2);
    if (col >= 1 && rowCount() > 0)
        emit dataChanged(index(0, col - 1), index(rowCount() - 1, col - 1), {Qt::TextAlignmentRole});
}
