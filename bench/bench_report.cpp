// The report engine on a 20,000-row table (about 500 A4 pages): layout, time to the first preview
// page, PDF and PNG export, and the process's peak memory.

#include "benchmain.h"
#include "report/reportengine.h"
#include "report/reportpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Used by the table shared by the layout, preview, PDF and PNG benchmarks; BM_NestedGroups builds
// its own data and takes its row count from its arguments.
constexpr int rowCount = 20000;

// Every value is computed from the row index, so each run lays out the same table. The data set's
// name and the captions (the second argument of addField) are what the template's expressions
// refer to, so a change to either must be made in tableTemplate() as well.
ReportDataSet tableData()
{
    ReportDataSet ds(QStringLiteral("明细表"));
    ds.addField(QStringLiteral("djbh"), QStringLiteral("单据编号"));
    ds.addField(QStringLiteral("rq"), QStringLiteral("日期"), ReportDataSet::FieldType::Date);
    ds.addField(QStringLiteral("khmc"), QStringLiteral("客户名称"));
    ds.addField(QStringLiteral("pm"), QStringLiteral("品名"));
    ds.addField(QStringLiteral("sl"), QStringLiteral("数量"), ReportDataSet::FieldType::Number);
    ds.addField(QStringLiteral("je"), QStringLiteral("金额"), ReportDataSet::FieldType::Number);
    const QDate start(2024, 1, 1);
    for (int i = 0; i < rowCount; ++i) {
        // Row 0 is SH00000001, 2024-01-01, 客户0建材商行, M3×10, quantity 1, amount 1.25. The columns
        // repeat at different periods: dates after 365 rows, customers after 97, quantities after
        // 300. Amounts are multiples of 0.25, which a double holds exactly, so page sums carry no
        // rounding error.
        ds.addRow({QStringLiteral("SH%1").arg(i + 1, 8, 10, QLatin1Char('0')), start.addDays(i % 365),
                   QStringLiteral("客户%1建材商行").arg(i % 97),
                   QStringLiteral("不锈钢螺丝 M%1×%2").arg(i % 12 + 3).arg(i % 50 + 10), double(i % 300 + 1),
                   (i % 300 + 1) * 1.25});
    }
    return ds;
}

// Builds one framed text object at the top of its band. The height of 5.5 equals that of the
// column header, row and page sum bands, so frames of consecutive rows meet; change them together.
// Callers adjust the returned object before appending it to a band.
ReportObject cell(const QString &name, double x, double w, const QString &text, bool right = false,
                  const QString &format = QString())
{
    ReportObject o;
    o.name = name;
    o.geometry = QRectF(x, 0, w, 5.5);
    o.text = text;
    o.fontSize = 9;
    o.frame.sides = 15;
    o.format = format;
    if (right)
        o.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return o;
}

ReportTemplate tableTemplate()
{
    ReportTemplate t;
    ReportBand title;
    title.kind = ReportBand::Kind::PageHeader;
    title.name = QStringLiteral("Head");
    title.height = 10;
    ReportObject caption = cell(QStringLiteral("Caption"), 0, 190, QStringLiteral("销售明细表"));
    caption.frame.sides = 0;
    caption.fontSize = 14;
    caption.bold = true;
    caption.alignment = Qt::AlignCenter;
    caption.geometry.setHeight(9);
    title.objects.append(caption);
    t.bands.append(title);

    // The captions serve twice: as header text and, inside the row expressions, as the names of
    // the columns. They must therefore match the captions given in tableData() exactly.
    const QStringList captions = {QStringLiteral("单据编号"), QStringLiteral("日期"), QStringLiteral("客户名称"),
                                  QStringLiteral("品名"),     QStringLiteral("数量"), QStringLiteral("金额")};
    // Each column starts where the one before it ends (28 + 22 = 50, 50 + 45 = 95), and the last
    // ends at 165 + 25 = 190, the width of the caption and the page number. The loop below runs
    // over the captions, so both arrays need an entry for each caption.
    const double xs[] = {0, 28, 50, 95, 145, 165};
    const double ws[] = {28, 22, 45, 50, 20, 25};
    ReportBand header;
    header.kind = ReportBand::Kind::ColumnHeader;
    header.name = QStringLiteral("Cols");
    header.height = 5.5;
    ReportBand rows;
    rows.kind = ReportBand::Kind::MasterData;
    rows.name = QStringLiteral("Rows");
    rows.dataSet = QStringLiteral("明细表");
    rows.height = 5.5;
    for (int c = 0; c < captions.size(); ++c) {
        ReportObject h = cell(QStringLiteral("H%1").arg(c), xs[c], ws[c], captions.at(c));
        h.bold = true;
        h.alignment = Qt::AlignCenter;
        header.objects.append(h);
        // Columns 4 and 5, quantity and amount, are right-aligned; only the amount also gets the
        // two-decimal format. For column 0 the text below becomes [明细表."单据编号"].
        const bool number = c >= 4;
        rows.objects.append(cell(QStringLiteral("C%1").arg(c), xs[c], ws[c],
                                 QStringLiteral("[明细表.\"%1\"]").arg(captions.at(c)), number,
                                 c == 5 ? QStringLiteral("#,##0.00") : QString()));
    }
    t.bands.append(header);
    t.bands.append(rows);

    ReportBand pageSum;
    pageSum.kind = ReportBand::Kind::ColumnFooter;
    pageSum.name = QStringLiteral("PageSum");
    pageSum.height = 5.5;
    // Starts at 95 and is 95 wide, so its right edge falls on 190 and the total stands under the
    // amount column.
    pageSum.objects.append(cell(QStringLiteral("PageTotal"), 95, 95,
                                QStringLiteral("本页合计：[SUM([明细表.\"金额\"])]"), true,
                                QStringLiteral("#,##0.00")));
    t.bands.append(pageSum);

    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.name = QStringLiteral("Foot");
    footer.height = 6;
    ReportObject page = cell(QStringLiteral("PageNo"), 0, 190, QStringLiteral("第[Page]页 共[TotalPages]页"));
    page.kind = ReportObject::Kind::PageNumber;
    page.frame.sides = 0;
    page.alignment = Qt::AlignCenter;
    footer.objects.append(page);
    t.bands.append(footer);
    return t;
}

// Built on the first call and then shared, so the table is generated once per process. It is never
// deleted and thus is not destroyed after the QApplication. The document it holds is that of the
// latest prepare(), which is why each benchmark using it calls prepare() itself and can be run
// alone through a filter.
ReportEngine &engine()
{
    static ReportEngine *e = [] {
        auto *engine = new ReportEngine;
        engine->setTemplate(tableTemplate());
        engine->setDataSet(tableData());
        return engine;
    }();
    return *e;
}

// Reports the kernel's high-water mark of resident memory. It covers the whole process since its
// start and does not fall, so a benchmark's figure includes whatever ran before it; run one alone
// to see its own peak. Where /proc does not exist the counter is left out.
void setPeakMemory(benchmark::State &state)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line gives kB: "VmHWM: 204800 kB" becomes 204800 / 1024 = 200.
        if (line.startsWith("VmHWM:"))
            state.counters["peak_MB"] = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
}

void BM_Layout(benchmark::State &state)
{
    for (auto _ : state) {
        engine().prepare();
        benchmark::DoNotOptimize(engine().document().pageCount());
    }
    state.counters["pages"] = engine().document().pageCount();
    // A rate counter is divided by the measured time, so it needs the pages of all iterations: 500
    // pages laid out 3 times count as 1500.
    state.counters["pages/s"] =
        benchmark::Counter(double(engine().document().pageCount()) * state.iterations(), benchmark::Counter::kIsRate);
    setPeakMemory(state);
}

// From the data handed over to a painted first page: layout of the whole report (the total page
// count needs it) plus painting what the preview shows.
void BM_FirstPreviewPage(benchmark::State &state)
{
    ReportPreview preview;
    preview.resize(1000, 1300);
    preview.show();
    for (auto _ : state) {
        engine().prepare();
        // The preview receives a pointer to the engine's own document, so it is handed over again
        // after each new layout.
        preview.setDocument(&engine().document());
        // grab() paints the viewport at once, without waiting for the event loop, so the painting
        // falls inside the timed iteration.
        const QPixmap shot = preview.viewport()->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    setPeakMemory(state);
}

void BM_PdfExport(benchmark::State &state)
{
    // Laid out before the loop, so only the export is timed.
    engine().prepare();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.pdf"));
    for (auto _ : state) {
        QString error;
        if (!engine().exportTo(ReportEngine::ExportFormat::Pdf, file, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    const int pages = engine().document().pageCount();
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    // Size of the last export, as each iteration writes to the same path. This is in millions of
    // bytes, whereas peak_MB divides by 1024.
    state.counters["MB"] = QFileInfo(file).size() / 1e6;
    setPeakMemory(state);
}

// Every page as a 150 dpi PNG file, as the export menu writes them.
void BM_PngExport(benchmark::State &state)
{
    engine().prepare();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.png"));
    for (auto _ : state) {
        QString error;
        if (!engine().exportTo(ReportEngine::ExportFormat::Png, file, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    const int pages = engine().document().pageCount();
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    setPeakMemory(state);
}

// A template of G nested groups (each header counting its group, each footer summing it) over R rows: the
// layout grows with bands × rows. ns/band is the time per band printed (header, footer or row), which stays
// flat from 300 to 3,000 groups and from 20 to 200 rows; it ran for minutes at 3,000 groups before.
void BM_NestedGroups(benchmark::State &state)
{
    const int groups = int(state.range(0)), rows = int(state.range(1));
    ReportDataSet ds(QStringLiteral("d"));
    ds.addField(QStringLiteral("v"), QString(), ReportDataSet::FieldType::Integer);
    ds.addField(QStringLiteral("g"), QString(), ReportDataSet::FieldType::Integer);
    // The second field is the same for four rows at a time: rows 0 to 3 give 0, rows 4 to 7 give
    // 1.
    for (int r = 0; r < rows; ++r)
        ds.addRow({r, r / 4});
    ReportTemplate t;
    auto band = [](ReportBand::Kind kind, const QString &name, const QString &text) {
        ReportBand b;
        b.kind = kind;
        b.name = name;
        b.height = 5;
        ReportObject o;
        o.name = name + QStringLiteral("T");
        o.geometry = QRectF(0, 0, 80, 5);
        o.text = text;
        b.objects.append(o);
        return b;
    };
    for (int g = 0; g < groups; ++g) {
        ReportBand head =
            band(ReportBand::Kind::GroupHeader, QStringLiteral("GH%1").arg(g), QStringLiteral("共[COUNT()]行"));
        // Odd levels group by a value that changes every four rows (at 4, 8, 12 and so on), even
        // levels by a condition that changes once, at row 6. Neighbouring levels therefore change
        // on different rows.
        head.groupExpression = g % 2 ? QStringLiteral("[d.g]") : QStringLiteral("[d.v] < 6");
        t.bands.append(head);
    }
    ReportBand data = band(ReportBand::Kind::MasterData, QStringLiteral("D"), QStringLiteral("[d.v]"));
    data.dataSet = ds.name();
    t.bands.append(data);
    for (int g = 0; g < groups; ++g)
        t.bands.append(
            band(ReportBand::Kind::GroupFooter, QStringLiteral("GF%1").arg(g), QStringLiteral("[SUM([d.v])]")));
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    qint64 printed = 0, ns = 0;
    for (auto _ : state) {
        // This clock covers prepare() alone; the benchmark's own time also includes the counting
        // below.
        QElapsedTimer clock;
        clock.start();
        engine.prepare();
        ns += clock.nsecsElapsed();
        // Reset each time, so it ends as the count of one document, while ns adds up over all
        // iterations. Each band of this template holds a single text object, so the page items
        // stand for the bands printed.
        printed = 0;
        for (const ReportPage &page : engine.document().pages)
            printed += page.items.size();
    }
    state.counters["pages"] = engine.document().pageCount();
    state.counters["bands"] = double(printed);
    // With 2 iterations, 30,000 bands and 3 s in total: 3e9 / (30,000 × 2) = 50,000 ns per band.
    state.counters["ns/band"] = double(ns) / double(printed * qMax<qint64>(1, state.iterations()));
    setPeakMemory(state);
}

} // namespace

// Arguments are groups, then rows. The first three vary the groups at 20 rows, the last raises the
// rows at 3,000 groups, where the template has 3,000 headers, one data band and 3,000 footers.
BENCHMARK(BM_NestedGroups)
    ->Args({300, 20})
    ->Args({1000, 20})
    ->Args({3000, 20})
    ->Args({3000, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// Benchmarks run in the order registered by default, so the peak_MB of these four also reflects
// the nested groups unless a filter leaves those out.
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfExport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngExport)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
