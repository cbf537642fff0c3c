// What a window pays for its layout: building a 30-column data grid and its display formats after each load,
// and reading and writing the layout file when it opens and closes.

#include "benchmain.h"
#include "widgets/datagrid.h"
#include "common/fixeddecimal.h"
#include "common/inifile.h"
#include "common/lbzdsets.h"
#include "common/tcols_vo.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The note-header set cut to 30 columns: text, decimal, logical, date and date-time columns mixed.
TCols_vo thirtyColumns()
{
    TCols_vo cols;
    ShdZbzdSetPro(cols);
    cols.ColInfos.resize(30);
    for (int i = 0; i < cols.ColCount(); ++i)
        cols.ColInfos[i].Xh = i;
    return cols;
}

DataPacket packetFor(const TCols_vo &cols, int rows)
{
    DataPacket p;
    QList<FieldDef> fields;
    for (const TColInfo_vo &c : cols.ColInfos) {
        FieldType t = FieldType::Text;
        switch (c.Sjlx) {
        case sjlxXs:
            t = FieldType::Fixed;
            break;
        case sjlxRq:
            t = FieldType::Date;
            break;
        case sjlxRqsj:
            t = FieldType::Timestamp;
            break;
        case sjlxZs:
            t = FieldType::Integer;
            break;
        default:
            break;
        }
        fields.append({c.DbZdm, t, 8, t == FieldType::Fixed ? 4 : 0});
    }
    p.setFields(fields);
    p.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (const FieldDef &f : std::as_const(fields)) {
            switch (f.type) {
            case FieldType::Fixed:
                row << QVariant::fromValue(FixedDecimal::fromRaw(r * 12345));
                break;
            case FieldType::Date:
                row << QDate(2024, 1, 1).addDays(r);
                break;
            case FieldType::Timestamp:
                row << QDateTime(QDate(2024, 1, 1).addDays(r), QTime(9, 30));
                break;
            case FieldType::Integer:
                row << qint64(r);
                break;
            default:
                row << u"文本%1"_s.arg(r);
                break;
            }
        }
        p.appendRow(row);
    }
    return p;
}

void BM_FillDbgrdColAndFormatCds(benchmark::State &state)
{
    TCols_vo cols = thirtyColumns();
    DataGrid grid;
    grid.resize(1200, 600);
    grid.setPacket(packetFor(cols, int(state.range(0))));
    for (auto _ : state) {
        cols.FillDbgrdCol(&grid);
        cols.FormatCds(&grid);
        benchmark::DoNotOptimize(grid.columnCount());
    }
    state.SetLabel("30 columns");
}
BENCHMARK(BM_FillDbgrdColAndFormatCds)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The two halves apart: rebuilding the columns, and setting the formats on columns already there.
void BM_FillDbgrdCol(benchmark::State &state)
{
    TCols_vo cols = thirtyColumns();
    DataGrid grid;
    grid.resize(1200, 600);
    grid.setPacket(packetFor(cols, 1000));
    for (auto _ : state)
        cols.FillDbgrdCol(&grid);
}
BENCHMARK(BM_FillDbgrdCol)->Unit(benchmark::kMicrosecond);

void BM_FormatCdsGrid(benchmark::State &state)
{
    TCols_vo cols = thirtyColumns();
    DataGrid grid;
    grid.resize(1200, 600);
    grid.setPacket(packetFor(cols, 1000));
    cols.FillDbgrdCol(&grid);
    for (auto _ : state)
        cols.FormatCds(&grid);
}
BENCHMARK(BM_FormatCdsGrid)->Unit(benchmark::kMicrosecond);

void BM_FormatCdsFieldList(benchmark::State &state)
{
    const TCols_vo cols = thirtyColumns();
    const DataPacket p = packetFor(cols, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(cols.FormatCds(p.fields()));
}
BENCHMARK(BM_FormatCdsFieldList)->Unit(benchmark::kMicrosecond);

void BM_SetFromFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bench_db1.db"_s);
    TCols_vo saved = thirtyColumns();
    saved.SortFields = {u"YWRQ"_s, u"DJBH"_s};
    saved.SortValues = {u"asc"_s, u"desc"_s};
    if (!saved.SaveToFile(file)) {
        state.SkipWithError("cannot write the layout file");
        return;
    }
    for (auto _ : state) {
        TCols_vo cols;
        ShdZbzdSetPro(cols);
        cols.ColInfos.resize(30);
        cols.SetFromFile(file);
        benchmark::DoNotOptimize(cols.SortFields);
    }
}
BENCHMARK(BM_SetFromFile)->Unit(benchmark::kMicrosecond);

void BM_SaveToFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bench_db1.db"_s);
    TCols_vo cols = thirtyColumns();
    for (auto _ : state) {
        if (!cols.SaveToFile(file)) {
            state.SkipWithError("cannot write the layout file");
            return;
        }
    }
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

// A layout of `count` columns with positions saved in reverse, so that reading it reorders every column.
TCols_vo manyColumns(int count)
{
    TCols_vo cols;
    for (int i = 0; i < count; ++i) {
        TColInfo_vo c;
        c.DbZdm = u"col%1"_s.arg(i);
        c.CxXsm = u"列%1"_s.arg(i);
        c.Xh = i;
        cols.ColInfos.append(c);
    }
    return cols;
}

// Writes `bytes` with a changing last line, so that every read meets a file it has not seen before.
bool writeFresh(const QString &file, const QByteArray &bytes, qint64 round)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() &&
           f.write(";" + QByteArray::number(round) + "\r\n") > 0;
}

// A window opening on a layout of many columns: one cold read of the file per SetFromFile.
void BM_SetFromFileColumns(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"wide_db1.db"_s);
    const int count = int(state.range(0));
    TCols_vo saved = manyColumns(count);
    for (TColInfo_vo &c : saved.ColInfos) {
        c.Xh = count - c.Xh;
        c.Lk = 60 + c.Xh % 50;
    }
    const QByteArray bytes = saved.ToFileBytes();
    qint64 round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeFresh(file, bytes, ++round)) {
            state.SkipWithError("cannot write the layout file");
            return;
        }
        TCols_vo cols = manyColumns(count);
        state.ResumeTiming();
        cols.SetFromFile(file);
        benchmark::DoNotOptimize(cols.ColInfos.first().Lk);
    }
    state.SetLabel(u"%1 columns"_s.arg(count).toStdString());
}
BENCHMARK(BM_SetFromFileColumns)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

// A settings file grown to 15 MB of empty lines (a runaway writer), read for one key that is near its end.
void BM_ReadKeyBlankLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Set.Ini"_s);
    QByteArray bytes = "[sys]\r\n" + QByteArray("\r\n").repeated(15 * 1024 * 1024 / 2);
    bytes += "[TFrmMain]\r\nFormWidth=1024\r\n";
    qint64 round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeFresh(file, bytes, ++round)) {
            state.SkipWithError("cannot write the settings file");
            return;
        }
        state.ResumeTiming();
        const int width = IniFile(file).readInt(u"TFrmMain"_s, u"FormWidth"_s, 0);
        if (width != 1024) {
            state.SkipWithError("key not read");
            return;
        }
    }
    state.SetLabel("15 MB of empty lines");
}
BENCHMARK(BM_ReadKeyBlankLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
