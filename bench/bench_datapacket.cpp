// Building a large packet and taking it through its XML text form and back.

#include "common/datapacket.h"
#include "common/fixeddecimal.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

namespace {

// Shaped like a note-line list: key, number, name, quantity, price, amount, date, timestamp, remark.
DataPacket buildPacket(int rows)
{
    DataPacket p;
    // This order is also the order in which appendRow takes the values below, so a column added or
    // moved must change in both lists.
    p.setFields({{QStringLiteral("LSH"), FieldType::Text, 17, 0},
                 {QStringLiteral("DJBH"), FieldType::Text, 30, 0},
                 {QStringLiteral("SPMC"), FieldType::Text, 60, 0},
                 {QStringLiteral("SL"), FieldType::Fixed, 8, 4},
                 {QStringLiteral("DJ"), FieldType::Fixed, 8, 4},
                 {QStringLiteral("JE"), FieldType::Fixed, 8, 4},
                 {QStringLiteral("RQ"), FieldType::Date, 4, 0},
                 {QStringLiteral("SJ"), FieldType::Timestamp, 8, 0},
                 {QStringLiteral("XH"), FieldType::Integer, 8, 0},
                 {QStringLiteral("BZ"), FieldType::Text, 0, 0}});
    p.reserve(rows);
    const QDate day(2024, 1, 1);
    const QDateTime stamp(day, QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        // The raw quantity runs from 10000 to 500000 and repeats after 50 rows, while the raw
        // price differs in every row.
        const FixedDecimal sl = FixedDecimal::fromRaw(10000LL * (i % 50 + 1));
        const FixedDecimal dj = FixedDecimal::fromRaw(123456 + i);
        // The key repeats after 1,000 rows: row 1000 ends in 000 just as row 0 does, whereas the
        // number in the second column stays unique. Rows 0, 3, 6 and so on have a null remark, so
        // the XML benchmarks meet both null and filled texts. Timestamps step by 1.234 seconds,
        // and widening i to 64 bits keeps that product from overflowing beyond about 1.7 million
        // rows.
        p.appendRow({QStringLiteral("20240101080000%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                     QStringLiteral("No-%1").arg(i), QStringLiteral("螺丝 M6×%1").arg(i % 40), QVariant::fromValue(sl),
                     QVariant::fromValue(dj), QVariant::fromValue(sl * dj), day.addDays(i % 365),
                     stamp.addMSecs(qint64(i) * 1234), qint64(i),
                     i % 3 ? QVariant(QStringLiteral("备注")) : QVariant()});
    }
    return p;
}

void BM_BuildPacket(benchmark::State &state)
{
    for (auto _ : state) {
        // The packet is destroyed at the end of each pass, so freeing its rows is timed along with
        // building them.
        DataPacket p = buildPacket(int(state.range(0)));
        benchmark::DoNotOptimize(p.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ToXml(benchmark::State &state)
{
    const DataPacket p = buildPacket(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString xml = p.toXml();
        // QString stores UTF-16 units of two bytes, so this is the size in memory, not that of a
        // UTF-8 file.
        bytes = xml.size() * 2;
        benchmark::DoNotOptimize(xml.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["xml_MB"] = double(bytes) / 1e6;
}

void BM_FromXml(benchmark::State &state)
{
    const QString xml = buildPacket(int(state.range(0))).toXml();
    for (auto _ : state) {
        // A new packet for each pass keeps rows and storage of the previous pass out of the
        // measurement.
        DataPacket back;
        if (!DataPacket::fromXml(xml, back))
            state.SkipWithError("XML refused");
        benchmark::DoNotOptimize(back.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_BuildPacket)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToXml)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromXml)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
