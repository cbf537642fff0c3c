#include "reportxlsxexporter.h"

#include "reportband.h"
#include "reportdocument.h"
#include "reportformat.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

constexpr double snap = 1.0; // mm: edges closer than this share a grid line

QList<double> mergeEdges(QList<double> edges)
{
    std::sort(edges.begin(), edges.end());
    QList<double> out;
    for (double e : std::as_const(edges)) {
        if (out.isEmpty() || e - out.last() >= snap)
            out.append(e);
    }
    return out;
}

int edgeIndex(const QList<double> &edges, double v)
{
    int best = 0;
    double bestDist = 1e9;
    for (int i = 0; i < edges.size(); ++i) {
        const double d = qAbs(edges.at(i) - v);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

class Formats
{
public:
    explicit Formats(lxw_workbook *wb) : m_wb(wb) {}

    lxw_format *get(const ReportDocument &doc, const ReportPrimitive &p, bool withFrame)
    {
        const ReportFontSpec f = p.font >= 0 ? doc.fonts.at(p.font) : ReportFontSpec();
        const QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9|%10")
                                .arg(f.family)
                                .arg(f.size)
                                .arg(f.bold)
                                .arg(f.italic)
                                .arg(f.underline)
                                .arg(p.color.rgb())
                                .arg(int(p.alignment))
                                .arg(withFrame ? p.frame.sides : 0)
                                .arg(p.numeric ? p.format : QString())
                                .arg(p.background.isValid() ? p.background.rgb() : 0);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd())
            return it.value();
        lxw_format *fmt = workbook_add_format(m_wb);
        m_strings.append(f.family.toUtf8());
        format_set_font_name(fmt, m_strings.last().constData());
        format_set_font_size(fmt, f.size);
        if (f.bold)
            format_set_bold(fmt);
        if (f.italic)
            format_set_italic(fmt);
        if (f.underline)
            format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
        format_set_font_color(fmt, p.color.rgb() & 0xFFFFFF);
        if (p.background.isValid()) {
            format_set_pattern(fmt, LXW_PATTERN_SOLID);
            format_set_bg_color(fmt, p.background.rgb() & 0xFFFFFF);
        }
        format_set_align(fmt, p.alignment & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                              : p.alignment & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                               : LXW_ALIGN_LEFT);
        format_set_align(fmt, p.alignment & Qt::AlignTop      ? LXW_ALIGN_VERTICAL_TOP
                              : p.alignment & Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                              : LXW_ALIGN_VERTICAL_CENTER);
        if (p.lines.size() > 1)
            format_set_text_wrap(fmt);
        if (withFrame && p.frame.sides) {
            if (p.frame.has(ReportFrameSide::Left))
                format_set_left(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Top))
                format_set_top(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Right))
                format_set_right(fmt, LXW_BORDER_THIN);
            if (p.frame.has(ReportFrameSide::Bottom))
                format_set_bottom(fmt, LXW_BORDER_THIN);
        }
        const QString excel = p.numeric ? ReportFormat::excelFormat(p.format) : QString();
        if (!excel.isEmpty()) {
            m_strings.append(excel.toUtf8());
            format_set_num_format(fmt, m_strings.last().constData());
        }
        m_cache.insert(key, fmt);
        return fmt;
    }

private:
    lxw_workbook *m_wb;
    QHash<QString, lxw_format *> m_cache;
    QList<QByteArray> m_strings; // libxlsxwriter keeps the pointers until the workbook is closed
};

void writeCell(lxw_worksheet *ws, int row, int col, const ReportDocument &doc, const ReportPrimitive &p,
               lxw_format *fmt)
{
    if (p.numeric && p.value.isValid()) {
        worksheet_write_number(ws, row, col, p.value.toDouble(), fmt);
    } else {
        const QByteArray text = doc.displayText(p).toUtf8();
        worksheet_write_string(ws, row, col, text.constData(), fmt);
    }
}

double columnWidth(double mm)
{
    const double px = mm * 96.0 / 25.4;
    return qMax(0.5, (px - 5.0) / 7.0);
}

bool writeLayout(const ReportDocument &doc, lxw_workbook *wb, lxw_worksheet *ws)
{
    Formats formats(wb);
    QList<double> xs;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.kind == ReportPrimitive::Kind::Text) {
                xs.append(p.rect.left());
                xs.append(p.rect.right());
            }
        }
    }
    const QList<double> cols = mergeEdges(xs);
    for (int c = 0; c + 1 < cols.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(cols.at(c + 1) - cols.at(c)), nullptr);

    int rowBase = 0;
    QList<lxw_row_t> breaks;
    for (const auto &page : doc.pages) {
        QList<double> ys;
        for (const auto &p : page.items) {
            if (p.kind == ReportPrimitive::Kind::Text) {
                ys.append(p.rect.top());
                ys.append(p.rect.bottom());
            }
        }
        const QList<double> rows = mergeEdges(ys);
        for (int r = 0; r + 1 < rows.size(); ++r)
            worksheet_set_row(ws, lxw_row_t(rowBase + r), (rows.at(r + 1) - rows.at(r)) * 72.0 / 25.4, nullptr);
        QSet<qint64> used;
        for (const auto &p : page.items) {
            if (p.kind != ReportPrimitive::Kind::Text || rows.size() < 2 || cols.size() < 2)
                continue;
            const int r0 = edgeIndex(rows, p.rect.top());
            const int r1 = qMax(r0, edgeIndex(rows, p.rect.bottom()) - 1);
            const int c0 = edgeIndex(cols, p.rect.left());
            const int c1 = qMax(c0, edgeIndex(cols, p.rect.right()) - 1);
            // cells already taken by an earlier object keep it; overlapping merges break workbooks
            bool free = true;
            for (int r = r0; r <= r1 && free; ++r) {
                for (int c = c0; c <= c1 && free; ++c)
                    free = !used.contains((qint64(r) << 20) | c);
            }
            if (!free) {
                if (used.contains((qint64(r0) << 20) | c0))
                    continue;
                lxw_format *fmt = formats.get(doc, p, true);
                writeCell(ws, rowBase + r0, c0, doc, p, fmt);
                used.insert((qint64(r0) << 20) | c0);
                continue;
            }
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c)
                    used.insert((qint64(r) << 20) | c);
            }
            lxw_format *fmt = formats.get(doc, p, true);
            if (r1 > r0 || c1 > c0)
                worksheet_merge_range(ws, lxw_row_t(rowBase + r0), lxw_col_t(c0), lxw_row_t(rowBase + r1),
                                      lxw_col_t(c1), "", fmt);
            writeCell(ws, rowBase + r0, c0, doc, p, fmt);
        }
        rowBase += qMax(1, int(rows.size()) - 1);
        breaks.append(lxw_row_t(rowBase));
    }
    if (breaks.size() > 1) {
        breaks.removeLast();
        breaks.append(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    return true;
}

bool writeData(const ReportDocument &doc, lxw_workbook *wb, lxw_worksheet *ws, QString *error)
{
    // the detail band: the data band with the most printed rows
    QMap<int, QSet<int>> rowsPerBand;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.band >= 0 && p.band < doc.bands.size()) {
                const int kind = doc.bands.at(p.band).kind;
                if (kind == int(ReportBand::Kind::MasterData) || kind == int(ReportBand::Kind::DetailData))
                    rowsPerBand[p.band].insert(p.row);
            }
        }
    }
    int band = -1;
    for (auto it = rowsPerBand.cbegin(); it != rowsPerBand.cend(); ++it) {
        if (band < 0 || it.value().size() > rowsPerBand.value(band).size())
            band = it.key();
    }
    if (band < 0) {
        *error = QStringLiteral("报表没有数据行可以导出");
        return false;
    }
    struct Column
    {
        QString object;
        double left, right;
    };
    QList<Column> columns;
    const ReportPrimitive *firstRowItem = nullptr;
    int firstPage = -1;
    for (int pg = 0; pg < doc.pages.size() && columns.isEmpty(); ++pg) {
        for (const auto &p : doc.pages.at(pg).items) {
            if (p.band != band || p.kind != ReportPrimitive::Kind::Text)
                continue;
            if (!firstRowItem) {
                firstRowItem = &p;
                firstPage = pg;
            }
            if (p.row != firstRowItem->row || p.rect.top() > firstRowItem->rect.bottom())
                continue;
            columns.append({p.objectName, p.rect.left(), p.rect.right()});
        }
    }
    std::sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) { return a.left < b.left; });
    Formats formats(wb);
    lxw_format *header = workbook_add_format(wb);
    format_set_bold(header);
    // captions: the nearest text above the first record that covers the column
    for (int c = 0; c < columns.size(); ++c) {
        QString caption = columns.at(c).object;
        double best = -1;
        for (const auto &p : doc.pages.at(firstPage).items) {
            if (p.kind != ReportPrimitive::Kind::Text || p.band == band ||
                p.rect.bottom() > firstRowItem->rect.top() + 0.5)
                continue;
            const double overlap = qMin(p.rect.right(), columns.at(c).right) - qMax(p.rect.left(), columns.at(c).left);
            if (overlap < 0.5 * (columns.at(c).right - columns.at(c).left))
                continue;
            if (p.rect.bottom() > best) {
                best = p.rect.bottom();
                caption = doc.displayText(p);
            }
        }
        const QByteArray text = caption.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), text.constData(), header);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(columns.at(c).right - columns.at(c).left),
                             nullptr);
    }
    int row = 0;
    int lastRow = -1;
    QHash<QString, int> columnOf;
    for (int c = 0; c < columns.size(); ++c)
        columnOf.insert(columns.at(c).object, c);
    QSet<QString> seen;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.band != band || p.kind != ReportPrimitive::Kind::Text)
                continue;
            if (p.row != lastRow || seen.contains(p.objectName)) {
                ++row;
                lastRow = p.row;
                seen.clear();
            }
            seen.insert(p.objectName);
            const int c = columnOf.value(p.objectName, -1);
            if (c < 0)
                continue;
            ReportPrimitive plain = p;
            plain.frame.sides = 0;
            writeCell(ws, row, c, doc, plain, formats.get(doc, plain, false));
        }
    }
    return true;
}

} // namespace

bool ReportXlsxExporter::write(const ReportDocument &document, const QString &fileName, Mode mode, QString *error)
{
    if (document.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面");
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        *error = QStringLiteral("无法创建 %1").arg(fileName);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    bool ok = mode == Mode::Layout ? writeLayout(document, wb, ws) : writeData(document, wb, ws, error);
    const lxw_error result = workbook_close(wb);
    if (ok && result != LXW_NO_ERROR) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, QString::fromUtf8(lxw_strerror(result)));
        ok = false;
    }
    return ok;
}
