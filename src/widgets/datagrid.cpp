/*
 * Joins a main table view, a second view for the frozen columns, a footer and a scroll bar of its
 * own into one grid over a shared model. Callers name columns by display position, while the model
 * and the views use logical indexes; logicalOf translates between them. The main header holds the
 * column order and the widths on screen, and the model holds the widths the columns were given,
 * which differ while the last column is stretched. Changes to the set or order of columns end in
 * applyFrozenColumns, which brings the frozen view, the sort arrow and the stretched column back
 * in line.
 */
#include "widgets/datagrid.h"

#include <utility>

#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/datagriddelegate.h"
#include "widgets/datagridfooter.h"
#include "widgets/datagridmodel.h"
#include "widgets/datagridview.h"
#include "common/xlsxexport.h"

using namespace Qt::StringLiterals;

namespace {

// Used for the main and the frozen view alike: rows of the two must have the same height and
// colours to read as one row.
void setUpView(QTableView *v, DataGridDelegate *delegate)
{
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->setItemDelegate(delegate);
    v->setSortingEnabled(false);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(249, 249, 249));
    pal.setColor(QPalette::Text, Qt::black);
    v->setPalette(pal);
    QHeaderView *vh = v->verticalHeader();
    vh->hide();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows the font: a font height of 16 gives rows of 24 pixels. The Fixed mode
    // keeps the operator from changing it.
    vh->setDefaultSectionSize(v->fontMetrics().height() + 8);
    QHeaderView *hh = v->horizontalHeader();
    hh->setSectionsClickable(true);
    hh->setHighlightSections(false);
    hh->setDefaultAlignment(Qt::AlignCenter);
    hh->setMinimumSectionSize(4);
    hh->setTextElideMode(Qt::ElideRight);
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_model(new DataGridModel(this)), m_view(new DataGridView(this)), m_frozen(m_view->frozenView()),
      m_footer(new DataGridFooter(m_view, m_model, this)), m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    auto *delegate = new DataGridDelegate(this);
    setUpView(m_view, delegate);
    setUpView(m_frozen, delegate);
    // The view has a selection model only once it has a model, so this must come before the
    // currentRowChanged connection further down.
    m_view->setModel(m_model);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus given to the grid lands on the main view, where eventFilter watches for Enter.
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);
    m_footer->hide();
    m_hbar->hide();

    // The view's own horizontal bar would sit between the rows and the footer; ours sits below the footer.
    QScrollBar *inner = m_view->horizontalScrollBar();
    // Copies range and steps whenever the inner bar changes, and shows our bar only when there is
    // something to scroll.
    connect(inner, &QAbstractSlider::rangeChanged, this, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
        m_hbar->setVisible(max > min);
    });
    // The two bars drive each other. This doesn't loop, because setValue emits valueChanged only
    // when the value really changes.
    connect(inner, &QAbstractSlider::valueChanged, m_hbar, &QAbstractSlider::setValue);
    connect(m_hbar, &QAbstractSlider::valueChanged, inner, &QAbstractSlider::setValue);

    connect(m_view, &DataGridView::layoutMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &DataGridModel::footerChanged, m_footer, qOverload<>(&QWidget::update));

    QHeaderView *hh = m_view->horizontalHeader();
    QHeaderView *fh = m_frozen->horizontalHeader();
    // Hiding a section reports size 0. Such sizes are ignored, so a hidden column keeps its width
    // in the model for when it is shown again.
    connect(hh, &QHeaderView::sectionResized, this, [this, fh](int logical, int, int size) {
        // The model keeps the width a column was given; the fill of the last column is not one. A width the
        // operator drags ends the filling.
        if (size > 0 && !m_gridSetsWidth)
            m_model->setColumnWidth(logical, size);
        // A pressed mouse button is what tells a drag by the operator from a width set by code.
        if (!m_gridSetsWidth && m_lastColumnFills && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_lastColumnFills = false;
        // The comparison of sizes ends the exchange between the two headers, as each one's resize
        // sets the other. Hidden sections are left out here; applyFrozenColumns gives them their
        // width when it shows them.
        if (size > 0 && fh->sectionSize(logical) != size && !fh->isSectionHidden(logical))
            fh->resizeSection(logical, size);
        if (m_view->isFrozen(logical))
            m_view->setFrozenSections(m_view->frozenSections());
        m_footer->update();
    });
    // An edge dragged in the frozen header resizes the main one, whose handler above then stores
    // the width in the model.
    connect(fh, &QHeaderView::sectionResized, this, [hh](int logical, int, int size) {
        if (size > 0 && hh->sectionSize(logical) != size)
            hh->resizeSection(logical, size);
    });
    // Frozen columns are the first visible ones by position, so a move can change which columns
    // they are.
    connect(hh, &QHeaderView::sectionMoved, this, [this] { applyFrozenColumns(); });
    // A click makes the header turn its own sort arrow. The arrow is therefore put back to the
    // stored order after the signal, so that a setSortIndicator call made by a receiver during the
    // signal is the one that shows.
    auto clicked = [this](int logical) {
        if (logical < 0 || logical >= m_model->columnCount())
            return;
        emit titleClicked(m_model->column(logical).fieldName);
        restoreSortIndicator();
    };
    connect(hh, &QHeaderView::sectionClicked, this, clicked);
    connect(fh, &QHeaderView::sectionClicked, this, clicked);

    // Reports -1 when no row is current.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    auto doubleClicked = [this](const QModelIndex &index) {
        if (index.isValid())
            emit activated(index.row());
    };
    connect(m_view, &QAbstractItemView::doubleClicked, this, doubleClicked);
    connect(m_frozen, &QAbstractItemView::doubleClicked, this, doubleClicked);
    // Two filters are needed: keys arrive at the view, resizes at its viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

DataGrid::~DataGrid() = default;

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Goes on to the base class afterwards, so the viewport still handles its own resize.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fillLastColumn();
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on a row counts as a double click and is used up here; without a current row it
        // passes on to the view.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && currentRow() >= 0) {
            emit activated(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTableView *DataGrid::view() const
{
    return m_view;
}

QTableView *DataGrid::frozenView() const
{
    return m_frozen;
}

QWidget *DataGrid::footerWidget() const
{
    return m_footer;
}

QScrollBar *DataGrid::horizontalScrollBar() const
{
    return m_hbar;
}

// Turns a display position, which counts hidden columns too, into the logical index, or -1 when
// out of range. With columns A, B, C and C dragged to the front, position 0 gives 2.
int DataGrid::logicalOf(int displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= m_model->columnCount())
        return -1;
    return m_view->horizontalHeader()->logicalIndex(displayIndex);
}

void DataGrid::clearColumns()
{
    // Without columns there can be no current row, so it is remembered for addColumn to restore.
    // The check keeps a second clearColumns in a row from replacing it with -1.
    if (currentRow() >= 0)
        m_rowBeforeColumnsCleared = currentRow();
    // Done while the columns still exist, so the view isn't left with frozen indexes that are gone
    // from the model.
    m_view->setFrozenSections({});
    m_model->clearColumns();
    applyFrozenColumns();
}

void DataGrid::addColumn(const DataGridColumn &column)
{
    m_model->addColumn(column);
    // The new column is the last one logically, whatever the order on screen.
    const int logical = m_model->columnCount() - 1;
    const int width = qMax(column.width, 0);
    // Set through the guard, so this isn't taken for a width dragged by the operator.
    setSectionWidth(logical, width);
    m_frozen->setColumnWidth(logical, width);
    m_view->setColumnHidden(logical, !column.visible);
    applyFrozenColumns();
    // The first visible column brings back the row that was current before clearColumns. The
    // exchange makes this happen once, and setCurrentRow ignores the row if it no longer exists.
    if (column.visible && currentRow() < 0 && m_rowBeforeColumnsCleared >= 0) {
        const int row = std::exchange(m_rowBeforeColumnsCleared, -1);
        setCurrentRow(row);
    }
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

// Returns a copy with the visibility and width as they are on screen. A hidden column has a
// section size of 0, so it keeps the model's width instead. An invalid position gives a default
// column.
DataGridColumn DataGrid::column(int displayIndex) const
{
    const int logical = logicalOf(displayIndex);
    if (logical < 0)
        return {};
    DataGridColumn c = m_model->column(logical);
    const QHeaderView *hh = m_view->horizontalHeader();
    c.visible = !hh->isSectionHidden(logical);
    if (c.visible)
        c.width = hh->sectionSize(logical);
    return c;
}

// Searches in display order without regard to case and returns a display position, not a logical
// index; -1 when no column has the field.
int DataGrid::columnIndex(QStringView fieldName) const
{
    const QHeaderView *hh = m_view->horizontalHeader();
    for (int v = 0; v < m_model->columnCount(); ++v)
        if (m_model->column(hh->logicalIndex(v)).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return v;
    return -1;
}

void DataGrid::setColumnCaption(int displayIndex, const QString &caption)
{
    const int logical = logicalOf(displayIndex);
    if (logical >= 0)
        m_model->setCaption(logical, caption);
}

void DataGrid::setColumnVisible(int displayIndex, bool visible)
{
    const int logical = logicalOf(displayIndex);
    if (logical < 0)
        return;
    m_model->setColumnVisible(logical, visible);
    m_view->setColumnHidden(logical, !visible);
    // The width comes from the model, which also holds one set by setColumnWidth while the column
    // was hidden.
    if (visible)
        setSectionWidth(logical, m_model->column(logical).width);
    applyFrozenColumns();
}

void DataGrid::setColumnWidth(int displayIndex, int width)
{
    const int logical = logicalOf(displayIndex);
    if (logical < 0)
        return;
    m_lastColumnFills = false; // a width chosen for a column is kept
    m_model->setColumnWidth(logical, width);
    // For a hidden column only the model learns the width; setColumnVisible applies it later.
    if (!m_view->isColumnHidden(logical))
        m_view->setColumnWidth(logical, width);
}

// Sizes each visible column to the wider of its caption and the texts of the first sampleRows
// rows, within the limits given. A longer text further down doesn't count, which keeps the cost
// independent of the number of rows.
void DataGrid::fitColumnsToContent(int minWidth, int maxWidth, int sampleRows)
{
    const QHeaderView *hh = m_view->horizontalHeader();
    const QFontMetrics titles = hh->fontMetrics();
    const QFontMetrics cells = m_view->fontMetrics();
    // Room for the sort arrow is included, so a caption still fits once its column is sorted.
    const int titleMargin = 2 * hh->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, hh) +
                            titles.horizontalAdvance(QStringLiteral("↓")) + 8;
    const int cellMargin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 8;
    const int rows = qMin(sampleRows, m_model->rowCount());
    for (int logical = 0; logical < m_model->columnCount(); ++logical) {
        if (hh->isSectionHidden(logical))
            continue;
        const DataGridColumn &c = m_model->column(logical);
        int width = titles.horizontalAdvance(c.caption) + titleMargin;
        // Tick columns show no text, so their caption alone decides.
        if (!c.checkBox) {
            for (int r = 0; r < rows; ++r)
                width = qMax(width, cells.horizontalAdvance(m_model->cellText(r, logical)) + cellMargin);
        }
        // Without rows to measure, a column only widens to its caption.
        const int least = rows > 0 ? minWidth : qMax(minWidth, c.width);
        // With limits 40 and 300, a text needing 350 gives 300. Without rows, a column of 80 whose
        // caption needs 60 stays at 80. The inner qMax keeps the upper bound from falling below
        // the lower one, as qBound requires.
        width = qBound(least, width, qMax(least, maxWidth));
        m_model->setColumnWidth(logical, width);
        setSectionWidth(logical, width);
    }
    // Comes last, because the room left for the last column depends on the widths just set.
    fillLastColumn();
}

// Changes a width on the grid's own account: while the flag is set, the resize handler neither
// stores the width in the model nor ends the filling. The former flag is put back rather than
// cleared, so a nested call doesn't end the guard of the outer one.
void DataGrid::setSectionWidth(int logical, int width)
{
    const bool own = std::exchange(m_gridSetsWidth, true);
    m_view->setColumnWidth(logical, width);
    m_gridSetsWidth = own;
}

void DataGrid::setLastColumnFills(bool on)
{
    m_lastColumnFills = on;
    fillLastColumn();
}

bool DataGrid::lastColumnFills() const
{
    return m_lastColumnFills;
}

// Stretches the last visible column over the room the others leave. The model keeps the column's
// own width throughout, which is how the stretch can be undone when another column becomes last or
// the filling is switched off.
void DataGrid::fillLastColumn()
{
    const QHeaderView *hh = m_view->horizontalHeader();
    // The column filled before goes back to its own width (another one is last now, or the filling ended).
    if (m_filledColumn >= 0 && m_filledColumn < m_model->columnCount() && !hh->isSectionHidden(m_filledColumn) &&
        hh->sectionSize(m_filledColumn) != m_model->column(m_filledColumn).width)
        setSectionWidth(m_filledColumn, m_model->column(m_filledColumn).width);
    m_filledColumn = -1;
    if (!m_lastColumnFills)
        return;
    // Each visible column is added to others only when a later one turns up, so in the end others
    // lacks just the last one.
    int last = -1, others = 0;
    for (int v = 0; v < m_model->columnCount(); ++v) {
        const int logical = hh->logicalIndex(v);
        if (hh->isSectionHidden(logical))
            continue;
        if (last >= 0)
            others += hh->sectionSize(last);
        last = logical;
    }
    if (last < 0)
        return;
    // Never narrower than its own content (the width it was given), wider when the others leave room.
    const int width = qMax(m_model->column(last).width, m_view->viewport()->width() - others);
    // With a viewport of 800 and an own width of 120, others of 500 give 300, while others of 750
    // leave only 50 and the column stays at 120. The column is noted even when its size doesn't
    // change, so the next call knows which one to put back.
    m_filledColumn = last;
    if (width != hh->sectionSize(last))
        setSectionWidth(last, width);
}

void DataGrid::setFrozenColumnCount(int n)
{
    m_frozenCount = qMax(0, n);
    applyFrozenColumns();
}

int DataGrid::frozenColumnCount() const
{
    return m_frozenCount;
}

// Gives the frozen header the order of the main one. Working from the left, the positions before v
// are already right and a section is only moved forward to v: for the order C, A, B against A, B,
// C, the first step moves C to the front and the rest fits.
void DataGrid::syncFrozenSections()
{
    QHeaderView *hh = m_view->horizontalHeader();
    QHeaderView *fh = m_frozen->horizontalHeader();
    const int count = m_model->columnCount();
    for (int v = 0; v < count; ++v) {
        const int logical = hh->logicalIndex(v);
        const int at = fh->visualIndex(logical);
        if (at != v)
            fh->moveSection(at, v);
    }
}

// Works out afresh which columns are frozen and brings everything that depends on it up to date.
// Called after columns are added, cleared, moved, shown or hidden, and when the frozen count
// changes.
void DataGrid::applyFrozenColumns()
{
    QHeaderView *hh = m_view->horizontalHeader();
    const int count = m_model->columnCount();
    QList<int> frozen;
    // Hidden columns don't use up the count: with a count of 2 and the first column hidden, the
    // second and third are frozen.
    for (int v = 0; v < count && frozen.size() < m_frozenCount; ++v) {
        const int logical = hh->logicalIndex(v);
        if (!hh->isSectionHidden(logical))
            frozen.append(logical);
    }
    syncFrozenSections();
    for (int l = 0; l < count; ++l) {
        const bool show = frozen.contains(l);
        m_frozen->setColumnHidden(l, !show);
        // Needed because the resize handler passes over sections hidden in the frozen header, so
        // their widths there may be old.
        if (show)
            m_frozen->setColumnWidth(l, hh->sectionSize(l));
    }
    m_view->setFrozenSections(frozen);
    restoreSortIndicator();
    // Hiding or moving a column can make another one the last.
    fillLastColumn();
}

void DataGrid::setDisplayFormat(const QString &fieldName, const QString &format)
{
    m_model->setDisplayFormat(fieldName, format);
}

void DataGrid::clearDisplayFormats()
{
    m_model->clearDisplayFormats();
}

QString DataGrid::displayFormat(QStringView fieldName) const
{
    return m_model->displayFormat(fieldName);
}

QString DataGrid::displayText(int row, int displayIndex) const
{
    const int logical = logicalOf(displayIndex);
    if (logical < 0)
        return {};
    return m_model->cellText(row, logical);
}

void DataGrid::setPacket(const DataPacket &packet)
{
    // A row remembered from the previous rows means nothing in the new packet.
    m_rowBeforeColumnsCleared = -1;
    m_model->setPacket(packet);
    // setCurrentRow does nothing without rows, so for an empty packet the signal is sent by hand
    // and listeners still learn that no row is current.
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    else
        emit currentRowChanged(-1);
}

const DataPacket &DataGrid::packet() const
{
    return m_model->packet();
}

void DataGrid::clear()
{
    // Otherwise the next addColumn could select a row remembered from before the clearing.
    m_rowBeforeColumnsCleared = -1;
    m_model->clearRows();
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

QVariant DataGrid::value(int row, QStringView fieldName) const
{
    const DataPacket &p = m_model->packet();
    const int field = p.fieldIndex(fieldName);
    // An unknown field or a row out of range gives an invalid QVariant, which callers can't tell
    // from an empty cell by isNull alone.
    if (row < 0 || row >= p.rowCount() || field < 0)
        return {};
    return p.row(row).at(field);
}

void DataGrid::appendRow(const QVariantList &values)
{
    m_model->insertPacketRow(m_model->rowCount(), values);
}

void DataGrid::insertRow(int row, const QVariantList &values)
{
    m_model->insertPacketRow(row, values);
}

void DataGrid::updateRow(int row, const QVariantList &values)
{
    m_model->setPacketRow(row, values);
}

void DataGrid::setValue(int row, QStringView fieldName, const QVariant &value)
{
    m_model->setPacketValue(row, m_model->packet().fieldIndex(fieldName), value);
}

void DataGrid::removeRow(int row)
{
    m_model->removePacketRow(row);
}

namespace {

// Builds a row for one packet from a row of another by matching field names, so the two may differ
// in order and number of fields. Fields that from lacks keep the value in base, or stay null
// without one. With fields id, name, qty, a base of 1, "A", 5 and a source holding only qty 7, the
// result is 1, "A", 7.
QVariantList recordValues(const DataPacket &to, const DataPacket &from, int fromRow, const QVariantList *base)
{
    QVariantList values = base ? *base : QVariantList();
    const int n = to.fieldCount();
    while (values.size() < n)
        values.append(QVariant());
    for (int f = 0; f < n; ++f) {
        const int src = from.fieldIndex(to.fields().at(f).name);
        if (src >= 0)
            values[f] = from.value(fromRow, src);
    }
    return values;
}

} // namespace

// Returns the index of the new row, or -1 when fromRow doesn't exist and nothing was added.
int DataGrid::appendRecord(const DataPacket &from, int fromRow)
{
    if (fromRow < 0 || fromRow >= from.rowCount())
        return -1;
    const int row = m_model->rowCount();
    m_model->insertPacketRow(row, recordValues(m_model->packet(), from, fromRow, nullptr));
    return row;
}

void DataGrid::updateRecord(int row, const DataPacket &from, int fromRow)
{
    if (row < 0 || row >= m_model->rowCount() || fromRow < 0 || fromRow >= from.rowCount())
        return;
    // The present values serve as the base, so a record with only some of the fields changes only
    // those.
    const QVariantList current = m_model->packet().row(row);
    m_model->setPacketRow(row, recordValues(m_model->packet(), from, fromRow, &current));
}

int DataGrid::locate(QStringView fieldName, const QVariant &value, Qt::CaseSensitivity cs) const
{
    return m_model->locate(m_model->packet().fieldIndex(fieldName), value, cs);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    int column = m_view->currentIndex().column();
    const QHeaderView *hh = m_view->horizontalHeader();
    // The current column is kept where possible, so that changing rows doesn't scroll sideways. If
    // there is none or it is hidden, the first visible one in display order is used.
    if (column < 0 || hh->isSectionHidden(column)) {
        column = 0;
        for (int v = 0; v < m_model->columnCount(); ++v) {
            if (!hh->isSectionHidden(hh->logicalIndex(v))) {
                column = hh->logicalIndex(v);
                break;
            }
        }
    }
    const QModelIndex index = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool DataGrid::isFooterVisible() const
{
    // Asks for hidden rather than visible, so the answer is right even while the grid itself isn't
    // on screen.
    return !m_footer->isHidden();
}

void DataGrid::clearFooters()
{
    m_model->clearFooters();
}

void DataGrid::setFooterSum(const QString &fieldName, int alignment)
{
    m_model->setFooter(fieldName, {DataGridModel::Footer::Sum, {}, alignment});
}

void DataGrid::setFooterText(const QString &fieldName, const QString &text, int alignment)
{
    m_model->setFooter(fieldName, {DataGridModel::Footer::Text, text, alignment});
}

void DataGrid::setFooterValue(const QString &fieldName, const QString &text)
{
    // Starts from the existing footer, so its alignment survives the change of kind and text.
    DataGridModel::Footer f = m_model->footer(fieldName);
    f.kind = DataGridModel::Footer::Text;
    f.text = text;
    m_model->setFooter(fieldName, f);
}

void DataGrid::setSumsEnabled(bool enabled)
{
    m_model->setSumsEnabled(enabled);
}

bool DataGrid::sumsEnabled() const
{
    return m_model->sumsEnabled();
}

QString DataGrid::footerText(int displayIndex) const
{
    return m_model->footerText(logicalOf(displayIndex));
}

QString DataGrid::footerText(QStringView fieldName) const
{
    return footerText(columnIndex(fieldName));
}

// The field name is stored instead of an index, so the arrow finds its column again after moves or
// a rebuild of the columns.
void DataGrid::setSortIndicator(const QString &fieldName, bool ascending)
{
    m_sortField = fieldName;
    m_sortAscending = ascending;
    restoreSortIndicator();
}

// Sets the arrow in both headers, since a frozen column shows its title in the second one. An
// empty or unknown field gives -1, which hides it.
void DataGrid::restoreSortIndicator()
{
    const int display = m_sortField.isEmpty() ? -1 : columnIndex(m_sortField);
    const int logical = logicalOf(display);
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    for (QHeaderView *h : {m_view->horizontalHeader(), m_frozen->horizontalHeader()}) {
        h->setSortIndicatorShown(logical >= 0);
        h->setSortIndicator(logical, order);
    }
}

// Writes the grid as it looks: visible columns in display order, with captions in sheet row 0,
// packet row r in row r + 1 and, if shown, the footer below. Ten rows thus fill sheet rows 1 to 10
// and the footer goes to row 11. Amounts and dates are written as real values with a format, so
// they can be calculated with in the sheet.
bool DataGrid::exportToXlsx(const QString &fileName, QString *error, QString *detail) const
{
    XlsxExport out(fileName);
    // Closing is also the way to fetch the error of a file that couldn't be opened.
    if (!out.isOpen())
        return out.close(error, detail);
    const DataPacket &p = m_model->packet();
    const QHeaderView *hh = m_view->horizontalHeader();
    QList<int> columns; // logical, in display order, visible only
    for (int v = 0; v < m_model->columnCount(); ++v) {
        const int l = hh->logicalIndex(v);
        if (!hh->isSectionHidden(l))
            columns.append(l);
    }
    for (int c = 0; c < columns.size(); ++c) {
        out.writeText(0, c, m_model->column(columns.at(c)).caption, true);
        out.setColumnWidthPixels(c, hh->sectionSize(columns.at(c)));
    }
    const int rows = p.rowCount();
    for (int c = 0; c < columns.size(); ++c) {
        const int l = columns.at(c);
        const DataGridColumn &def = m_model->column(l);
        const int field = m_model->fieldOf(l);
        // A column without a packet field still gets its caption and width, but no cells.
        if (field < 0)
            continue;
        const DataGridModel::Formatter &fmt = m_model->formatter(l);
        const FieldType type = p.fields().at(field).type;
        const QString numberFormat = fmt.kind == DataGridModel::Formatter::Number ? fmt.excelFormat : QString();
        for (int r = 0; r < rows; ++r) {
            const QVariant &v = p.row(r).at(field);
            const int at = r + 1;
            // An empty value leaves the cell empty instead of writing 0.
            if (v.isNull())
                continue;
            if (def.checkBox) {
                out.writeNumber(at, c, DataGridModel::isTicked(v) ? 1 : 0);
                continue;
            }
            switch (type) {
            case FieldType::Integer:
            case FieldType::Fixed:
            case FieldType::Float: {
                bool ok = false;
                const FixedDecimal d = DataGridModel::fixedOf(v, &ok);
                // Floats are taken directly as a double; integers and fixed amounts go through
                // FixedDecimal. If that conversion fails, the text shown in the grid is written
                // instead.
                const double number = type == FieldType::Float ? v.toDouble() : d.toDouble();
                if (ok || type == FieldType::Float)
                    out.writeNumber(at, c, number, numberFormat);
                else
                    out.writeText(at, c, m_model->cellText(r, l));
                break;
            }
            case FieldType::Date:
                // A date alone becomes the start of its day. The column's own format is used only
                // if it is one for dates.
                out.writeDateTime(at, c, v.toDate().startOfDay(),
                                  fmt.kind == DataGridModel::Formatter::DateTime ? fmt.excelFormat : u"yyyy-mm-dd"_s);
                break;
            case FieldType::Timestamp:
                out.writeDateTime(at, c, v.toDateTime(),
                                  fmt.kind == DataGridModel::Formatter::DateTime ? fmt.excelFormat
                                                                                 : u"yyyy-mm-dd hh:mm:ss"_s);
                break;
            default:
                out.writeText(at, c, m_model->cellText(r, l));
                break;
            }
        }
    }
    if (!m_footer->isHidden()) {
        const int at = rows + 1;
        for (int c = 0; c < columns.size(); ++c) {
            const int l = columns.at(c);
            const DataGridModel::Footer f = m_model->footer(m_model->column(l).fieldName);
            bool overflow = false;
            // The total is worked out only for sum footers while sums are enabled.
            const FixedDecimal total = f.kind == DataGridModel::Footer::Sum && m_model->sumsEnabled()
                                           ? m_model->sum(m_model->fieldOf(l), &overflow)
                                           : FixedDecimal();
            // A total that overflowed isn't written as a number; the cell then gets the text the
            // footer shows, as text footers do.
            if (f.kind == DataGridModel::Footer::Sum && m_model->sumsEnabled() && !overflow) {
                const DataGridModel::Formatter &fmt = m_model->formatter(l);
                out.writeNumber(at, c, total.toDouble(),
                                fmt.kind == DataGridModel::Formatter::Number ? fmt.excelFormat : QString(), true);
            } else {
                out.writeText(at, c, m_model->footerText(l), true);
            }
        }
    }
    // Frozen columns are the first visible ones, so their count matches the leftmost sheet
    // columns; the 1 keeps the caption row in place.
    out.freezePanes(1, int(m_view->frozenSections().size()));
    return out.close(error, detail);
}
