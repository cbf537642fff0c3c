/*
 * Measures how a DataGrid copes with 100,000 rows: loading them, painting, jumping to distant rows
 * and updating a row under footer sums. The benchmarks share one constant packet from bigPacket,
 * and each configures a grid of its own through setUpGrid; the two functions must agree on the
 * field names F0 to F29. Packet and grid are ready before the timed loop starts. Painting goes
 * into an off-screen image that takes its size from the grid, so setUpGrid has to run before the
 * image is created.
 */
#include "benchmain.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include "widgets/datagrid.h"
#include "common/fixeddecimal.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kColumns = 30;

// 100,000 rows of 30 columns as a statistics result: texts, dates, integers and money.
const DataPacket &bigPacket()
{
    // Built on the first call and kept for the later benchmarks. Each of them first calls this
    // ahead of its loop, so the build is in no timing.
    static const DataPacket packet = [] {
        DataPacket p;
        for (int c = 0; c < kColumns; ++c) {
            // Remainders 3 and 4 both give Fixed, so 12 of the 30 columns hold money, starting
            // with F3, F4, F8 and F9. The switch that fills the rows and the formats in setUpGrid
            // rely on the same remainders and must change together with this.
            const FieldType t = c % 5 == 0   ? FieldType::Text
                                : c % 5 == 1 ? FieldType::Date
                                : c % 5 == 2 ? FieldType::Integer
                                             : FieldType::Fixed;
            p.addField({u"F%1"_s.arg(c), t, 8, 4});
        }
        p.reserve(100000);
        for (int r = 0; r < 100000; ++r) {
            QVariantList row;
            row.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                switch (c % 5) {
                case 0:
                    row.append(u"客户%1"_s.arg(r));
                    break;
                case 1:
                    row.append(QDate(2024, 1, 1).addDays(r % 365));
                    break;
                case 2:
                    row.append(qint64(r));
                    break;
                default:
                    row.append(QVariant::fromValue(FixedDecimal::fromRaw(qint64(r) * 12345 + c)));
                    break;
                }
            }
            p.appendRow(std::move(row));
        }
        return p;
    }();
    return packet;
}

void setUpGrid(DataGrid &g)
{
    for (int c = 0; c < kColumns; ++c) {
        g.addColumn({u"列%1"_s.arg(c), u"F%1"_s.arg(c), 90, c % 5 >= 2 ? 1 : 0, true, false});
        if (c % 5 >= 3)
            g.setDisplayFormat(u"F%1"_s.arg(c), u"0.00"_s);
        else if (c % 5 == 1)
            g.setDisplayFormat(u"F%1"_s.arg(c), u"yyyy-mm-dd"_s);
    }
    g.setFrozenColumnCount(2);
    g.setFooterVisible(true);
    g.setFooterText(u"F0"_s, u"合计"_s, 2);
    g.setFooterSum(u"F3"_s);
    g.setFooterSum(u"F4"_s);
    g.resize(1280, 800);
    g.show();
}

// Loading the packet into a shown grid and painting the first screen (viewport, frozen columns and footer).
void BM_LoadAndPaintFirstScreen(benchmark::State &state)
{
    const DataPacket &p = bigPacket();
    DataGrid g;
    setUpGrid(g);
    QImage target(g.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.setPacket(p);
        QPainter painter(&target);
        g.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.bits());
        // Clearing is part of the timed pass: each load starts from an empty grid, and the result
        // includes the cost of emptying it.
        g.clear();
    }
    state.counters["rows"] = p.rowCount();
}
BENCHMARK(BM_LoadAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

// Loading alone (model reset, row heights, footer sums invalidated).
void BM_LoadOnly(benchmark::State &state)
{
    const DataPacket &p = bigPacket();
    DataGrid g;
    setUpGrid(g);
    for (auto _ : state) {
        g.setPacket(p);
        benchmark::DoNotOptimize(g.rowCount());
        g.clear();
    }
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);

// Painting a screen further down after scrolling, the packet already loaded.
void BM_ScrollAndPaint(benchmark::State &state)
{
    DataGrid g;
    setUpGrid(g);
    g.setPacket(bigPacket());
    QImage target(g.size(), QImage::Format_ARGB32_Premultiplied);
    int row = 0;
    for (auto _ : state) {
        // A jump of 997 rows cannot stay within a grid 800 pixels high, so each pass paints
        // different rows. The remainder wraps row 98703 to 700 and leaves at least 1,000 rows
        // below the target, room for it to be placed at the top.
        row = (row + 997) % 99000;
        g.view()->scrollTo(g.view()->model()->index(row, 5), QAbstractItemView::PositionAtTop);
        QPainter painter(&target);
        g.render(&painter);
    }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);

// The footer sums over 100,000 rows after one row changed (two sum columns, exact addition).
void BM_UpdateRowWithSums(benchmark::State &state)
{
    DataGrid g;
    setUpGrid(g);
    g.setPacket(bigPacket());
    // The row is written back with the values it already has, so the totals stay the same from
    // pass to pass.
    const QVariantList row = bigPacket().row(5);
    for (auto _ : state) {
        g.updateRow(5, row);
        benchmark::DoNotOptimize(g.footerText(u"F3"));
    }
}
BENCHMARK(BM_UpdateRowWithSums)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
