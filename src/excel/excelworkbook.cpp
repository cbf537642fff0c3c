/*
 * Picks a reader by the first bytes of a file and turns the raw cells that reader delivers into a
 * table with named columns. ExcelWorkbook::open() hands the path to the .xls or the .xlsx
 * subclass. readSheet() later gets one sheet from that subclass through readGrid(), finds the
 * header row and the used columns, checks the size, names the columns and copies the rows at equal
 * width. The failure kind and an optional detail text come back through the parameters.
 */
#include "excel/excelworkbook.h"

#include "excel/xlsworkbook.h"
#include "excel/xlsxworkbook.h"

#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

ExcelWorkbook::~ExcelWorkbook() = default;

bool IsCompoundFile(const QByteArray &head)
{
    return head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"));
}

bool IsZipPackage(const QByteArray &head)
{
    return head.startsWith(QByteArray("PK\x03\x04", 4));
}

std::unique_ptr<ExcelWorkbook> ExcelWorkbook::open(const QString &path, ExcelFailure &failure, QString *detail)
{
    QString why;
    std::unique_ptr<ExcelWorkbook> book;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = ExcelFailure::Missing;
        why = file.errorString();
    } else {
        // A file too short for either signature matches neither and ends as NotWorkbook. The file
        // is closed first because the readers open it again by its path.
        const QByteArray head = file.read(8);
        file.close();
        if (IsCompoundFile(head))
            book = XlsWorkbook::open(path, failure, why);
        else if (IsZipPackage(head))
            book = XlsxWorkbook::open(path, failure, why);
        else {
            failure = ExcelFailure::NotWorkbook;
            why = u"neither a compound file nor a zip package"_s;
        }
    }
    if (book)
        failure = ExcelFailure::None;
    if (detail)
        *detail = why;
    return book;
}

bool ExcelWorkbook::readSheet(int index, ExcelSheet &sheet, ExcelFailure &failure, QString *detail)
{
    sheet = {};
    QString why;
    Grid grid;
    if (index < 0 || index >= sheetNames().size()) {
        failure = ExcelFailure::Damaged;
        why = u"no sheet %1"_s.arg(index);
    } else if (!readGrid(index, grid, failure, why)) {
        grid.clear();
    } else {
        failure = ExcelFailure::None;
    }
    if (detail)
        *detail = why;
    if (failure != ExcelFailure::None)
        return false;

    // The columns that hold anything, the header row and the rows below it that hold anything.
    int first = -1, last = -1, header = -1;
    for (int r = 0; r < grid.size(); ++r) {
        const QList<ExcelCell> &row = grid.at(r);
        for (int c = 0; c < row.size(); ++c) {
            if (row.at(c).isBlank())
                continue;
            if (header < 0)
                header = r;
            if (first < 0 || c < first)
                first = c;
            if (c > last)
                last = c;
        }
    }
    // A sheet without a single non-blank cell is a success with no columns and no rows.
    if (header < 0)
        return true;
    const int width = last - first + 1;
    // the sheet as the import holds it: every row as wide as the widest
    qint64 used = 0;
    // One far-out cell widens the whole table: 600 stored rows at a width of 10,000 make 6,000,000
    // cells and are refused, however few were filled. Missing rows cost nothing.
    for (int r = header; r < grid.size(); ++r)
        used += grid.at(r).isEmpty() ? 0 : width;
    if (used > MaxCells) {
        failure = ExcelFailure::TooLarge;
        if (detail)
            *detail = u"%1 columns in %2 cells"_s.arg(width).arg(used);
        return false;
    }
    auto cellsOf = [&](const QList<ExcelCell> &row) {
        QList<ExcelCell> cells(width);
        for (int c = first; c <= last && c < row.size(); ++c)
            cells[c - first] = row.at(c);
        return cells;
    };

    QSet<QString> seen;
    const QList<ExcelCell> names = cellsOf(grid.at(header));
    // Numbers count from the first kept column, not from sheet column A. Headers "Name", blank,
    // "Name" become "Name", "F2", "Name_3".
    for (int c = 0; c < width; ++c) {
        QString name = names.at(c).toText().trimmed();
        if (name.isEmpty())
            name = u"F"_s + QString::number(c + 1);
        if (seen.contains(name))
            name += u"_"_s + QString::number(c + 1);
        seen.insert(name);
        sheet.columns.append(name);
    }

    QList<QSet<ExcelCell::Kind>> kinds(width);
    for (int r = header + 1; r < grid.size(); ++r) {
        const QList<ExcelCell> &row = grid.at(r);
        bool any = false;
        for (const ExcelCell &cell : row)
            any = any || !cell.isBlank();
        if (!any)
            continue;
        ExcelRow out{r + 1, cellsOf(row)};
        for (int c = 0; c < width; ++c) {
            // Gaps are not recorded as a kind, so a column of numbers with holes stays numeric.
            if (out.cells.at(c).kind() != ExcelCell::Empty)
                kinds[c].insert(out.cells.at(c).kind());
        }
        sheet.rows.append(std::move(out));
    }
    // Columns of mixed content are text, as the sheet shows them.
    for (int c = 0; c < width; ++c) {
        if (kinds.at(c).size() < 2)
            continue;
        for (ExcelRow &row : sheet.rows) {
            ExcelCell &cell = row.cells[c];
            if (cell.kind() != ExcelCell::Empty && cell.kind() != ExcelCell::Text)
                cell = ExcelCell::text(cell.toText());
        }
    }
    return true;
}
