/*
 * Ties a column layout, m_cols, to a grid and keeps the user's changes to it in a file. load
 * builds the layout from the defaults and the file and fills the grid's columns; afterFill adds
 * display formats, fitted widths and sort arrows; save reads order and widths back from the grid
 * and writes them. Each constructor sets one of the two grid pointers, and the methods test which
 * is there; formats, fitting and arrows exist for the DataGrid only. The sort state lives in
 * m_cols: titleClicked changes it, sortClause turns it into SQL and markSort into arrows.
 */
#include "frame/gridlayoutbinding.h"

#include "common/utils.h"
#include "gateway/session.h"
#include "widgets/datagrid.h"
#include "widgets/tmystringgrid2.h"

#include <QFileInfo>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// A fitted column is never narrower than this; the first page's rows decide.
constexpr int MinFittedWidth = 48;
constexpr int FittedRows = 50;

bool isAscending(const QString &dir)
{
    return dir.compare(u"asc"_s, Qt::CaseInsensitive) == 0;
}

bool isDirection(const QString &dir)
{
    return isAscending(dir) || dir.compare(u"desc"_s, Qt::CaseInsensitive) == 0;
}

QString unmarked(QString caption)
{
    // Old arrows go first, so marking the same caption again does not pile them up.
    caption.remove(u'↑');
    caption.remove(u'↓');
    return caption;
}

} // namespace

TGridLayoutBinding::TGridLayoutBinding(DataGrid *grid, TLbzdSetProcedure defaults, QObject *parent)
    : QObject(parent), m_dataGrid(grid), m_defaults(defaults)
{}

TGridLayoutBinding::TGridLayoutBinding(TMyStringGrid2 *grid, TLbzdSetProcedure defaults, QObject *parent)
    : QObject(parent), m_strGrid(grid), m_defaults(defaults)
{}

TGridLayoutBinding::~TGridLayoutBinding()
{
    // A window freed without its close question still keeps the user's columns.
    save();
}

void TGridLayoutBinding::setLayoutFile(const QString &folder, const QString &sName, const QString &suffix)
{
    // The three parts are joined as they are; no separator or dot is added between them.
    m_file = folder + sName + suffix;
}

void TGridLayoutBinding::load()
{
    // Starting from an empty layout keeps a second load from mixing with the first. The file is
    // read after both default steps, so that what the user saved is applied over them.
    m_cols = TCols_vo();
    if (m_defaults)
        m_defaults(m_cols);
    if (adjustDefaults)
        adjustDefaults(m_cols);
    if (!m_file.isEmpty())
        m_cols.SetFromFile(m_file);
    m_cols.SetSortByXh();
    fillColumns();
    m_loaded = true;
    // Widths are fitted only while no layout file exists; otherwise fitting would overwrite the
    // widths the user saved.
    m_fitPending = m_dataGrid && (m_file.isEmpty() || !QFileInfo::exists(m_file));
    if (m_dataGrid) {
        m_dataGrid->setLastColumnFills(m_fitPending);
        if (m_fitPending)
            fitToContent();
    }
}

void TGridLayoutBinding::fitToContent()
{
    // Needs m_dataGrid, which both callers have checked. A grid without rows is fitted too, but
    // the fit stays pending until rows are there; after that, later pages no longer move the
    // columns.
    m_dataGrid->fitColumnsToContent(MinFittedWidth, TCols_vo::MaxDbGrdWidth, FittedRows);
    if (m_dataGrid->rowCount() > 0)
        m_fitPending = false;
}

void TGridLayoutBinding::reapplyDefaults()
{
    // Unlike load, this keeps m_cols and reads neither the file nor adjustDefaults. The grid's
    // present order and widths are taken over before the defaults run on top of them.
    if (m_dataGrid)
        m_cols.SetColSortandWidthFromDbGrd(m_dataGrid);
    else if (m_strGrid)
        m_cols.SetColSortAndWidthFromStrGrd(m_strGrid);
    if (m_defaults)
        m_defaults(m_cols);
    m_cols.SetSortByXh();
    fillColumns();
}

void TGridLayoutBinding::fillColumns()
{
    if (m_dataGrid)
        m_cols.FillDbgrdCol(m_dataGrid);
    else if (m_strGrid)
        m_cols.FillStrGrdCol(m_strGrid);
}

void TGridLayoutBinding::rebuildColumns()
{
    fillColumns();
    // Formats and arrows belong to the grid's columns, so they are put on again once these are
    // refilled.
    afterFill();
}

QString TGridLayoutBinding::selectList() const
{
    return m_cols.GetSql();
}

QString TGridLayoutBinding::sortClause() const
{
    QStringList pairs;
    auto add = [&](const QString &field, const QString &dir) {
        const int idx = m_cols.IndexOfDbZdm(field);
        // Both parts go into the SQL as plain text, so only a column of the layout with "asc" or
        // "desc" gets through. Fields spbm and dj with values asc and desc give "spbm asc,dj
        // desc"; if no pair passes, the result is empty.
        if (idx < 0 || !isDirection(dir))
            return;
        pairs << m_cols.ColInfos.at(idx).DbZdm + u' ' + dir;
    };
    if (m_cols.SortType == MuiltFieldSort) {
        // value(i) gives empty text where SortValues is shorter than SortFields; add then drops
        // that field.
        for (qsizetype i = 0; i < m_cols.SortFields.size(); ++i)
            add(m_cols.SortFields.at(i), m_cols.SortValues.value(i));
    } else if (!m_cols.SortField.isEmpty()) {
        add(m_cols.SortField, m_cols.SortValue);
    }
    return pairs.join(u',');
}

void TGridLayoutBinding::afterFill()
{
    if (!m_dataGrid)
        return;
    m_cols.FormatCds(m_dataGrid);
    if (m_fitPending)
        fitToContent(); // with the display formats: the values as shown
    if (m_titleSorting)
        markSort();
}

void TGridLayoutBinding::markSort()
{
    if (!m_dataGrid)
        return;
    for (int i = 0; i < m_dataGrid->columnCount(); ++i) {
        const DataGridColumn c = m_dataGrid->column(i);
        // Each column starts from its plain caption, so one that is no longer sorted loses its
        // arrow.
        QString caption = unmarked(c.caption);
        if (m_cols.SortType == MuiltFieldSort) {
            qsizetype found = -1;
            for (qsizetype k = 0; k < m_cols.SortFields.size() && found < 0; ++k) {
                if (m_cols.SortFields.at(k).compare(c.fieldName, Qt::CaseInsensitive) == 0)
                    found = k;
            }
            // The down arrow stands for ascending here and the up arrow for anything else.
            if (found >= 0)
                caption += isAscending(m_cols.SortValues.value(found)) ? u"↓"_s : u"↑"_s;
        } else if (m_cols.SortType == SingleFieldSort && !m_cols.SortField.isEmpty() &&
                   m_cols.SortField.compare(c.fieldName, Qt::CaseInsensitive) == 0) {
            caption += isAscending(m_cols.SortValue) ? u"↓"_s : u"↑"_s;
        }
        if (caption != c.caption)
            m_dataGrid->setColumnCaption(i, caption);
    }
}

void TGridLayoutBinding::setTitleClickSorting(bool on)
{
    m_titleSorting = on;
    if (!m_dataGrid)
        return;
    // Without UniqueConnection, switching this on twice would run the slot twice per click and
    // turn the direction back at once.
    if (on)
        connect(m_dataGrid, &DataGrid::titleClicked, this, &TGridLayoutBinding::titleClicked, Qt::UniqueConnection);
    else
        disconnect(m_dataGrid, &DataGrid::titleClicked, this, &TGridLayoutBinding::titleClicked);
}

bool TGridLayoutBinding::titleClicked(const QString &fieldName)
{
    if (fieldName.isEmpty())
        return false;
    bool changed = false;
    if (m_cols.SortType == SingleFieldSort) {
        // A click on another column starts with asc; further clicks on the same one alternate
        // between desc and asc.
        if (m_cols.SortField.compare(fieldName, Qt::CaseInsensitive) != 0) {
            m_cols.SortField = fieldName;
            m_cols.SortValue = u"asc"_s;
        } else {
            m_cols.SortValue = isAscending(m_cols.SortValue) ? u"desc"_s : u"asc"_s;
        }
        changed = true;
    } else if (m_cols.SortType == MuiltFieldSort) {
        // With several sort fields a click only turns the direction of a field already listed; any
        // other column leaves the sort alone and returns false.
        for (qsizetype k = 0; k < m_cols.SortFields.size(); ++k) {
            if (m_cols.SortFields.at(k).compare(fieldName, Qt::CaseInsensitive) != 0)
                continue;
            // SortValues may be shorter than SortFields. With one value and a click on the third
            // field (k = 2), it is padded with asc to three entries, and the third then becomes
            // desc.
            while (m_cols.SortValues.size() <= k)
                m_cols.SortValues << u"asc"_s;
            m_cols.SortValues[k] = isAscending(m_cols.SortValues.at(k)) ? u"desc"_s : u"asc"_s;
            changed = true;
            break;
        }
    } else {
        ShowTiShi(u"出现程序错误，请和厂商联系。错误号：201010091033"_s);
        changed = true;
    }
    if (changed)
        emit sortChanged();
    return changed;
}

bool TGridLayoutBinding::exportXlsx(const QString &fileName) const
{
    if (!m_dataGrid)
        return false;
    QString error, detail;
    // error is the text for the operator, detail the one for the log.
    if (m_dataGrid->exportToXlsx(fileName, &error, &detail))
        return true;
    ShowTiShi(error);
    try {
        WriteLog(detail, AppInfo.LogFile, 202612311040);
    } catch (const std::exception &) {
        // the failure was shown; a log that cannot be written does not add another box
    }
    return false;
}

bool TGridLayoutBinding::save()
{
    if (!m_loaded)
        return true;
    // Cleared before anything is written, so the destructor's call does not save again after a
    // close that already did, nor show a failure twice. A binding that was never loaded returns
    // above and cannot overwrite the file with an empty layout.
    m_loaded = false;
    if (m_dataGrid)
        m_cols.SetColSortandWidthFromDbGrd(m_dataGrid);
    else if (m_strGrid)
        m_cols.SetColSortAndWidthFromStrGrd(m_strGrid);
    else
        return true; // the grid went before its window; keep the file as it is
    if (m_file.isEmpty())
        return true;
    QString error;
    if (m_cols.SaveToFile(m_file, &error))
        return true;
    ShowTiShi(u"保存列表设置失败："_s + error);
    return false;
}
