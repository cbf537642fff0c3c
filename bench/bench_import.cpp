// The Excel import of 10,000 goods rows from an .xlsx workbook into an account set that holds 100,000 goods:
// reading the workbook alone, and the whole import through the window (open, map, start, every group of rows
// written, the summary). Beside it the same INSERT texts sent straight through the Firebird layer in one
// transaction, and the floor: one prepared, parameterised INSERT run 10,000 times in one transaction.
// Imported rows are deleted between iterations (not timed).

#include "benchmain.h"
#include "testfixtures.h"

#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "common/xlsxexport.h"
#include "excel/excelworkbook.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "masterdata/excelimport.h"
#include "masterdata/tfrmexcelimport.h"
#include "widgets/tmystringgrid2.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The benchmarks share one lazily built Bench, which seeds the goods, logs the gateway in, writes
// the workbook and keeps the INSERT texts made from it. Each benchmark fetches it before its timed
// loop, so the setup is not measured. The three importing benchmarks commit their rows and then
// call clean() with the timer paused, so every iteration starts from the seeded goods alone. That
// works because seeded ids begin with 2018, and clean() deletes whatever does not.
constexpr int Goods = 100000;
constexpr int Rows = 10000;

// Members are destroyed in reverse order, so raw and dm go before the account set whose data file
// they work on.
struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    fb::Attachment raw;
    QTemporaryDir dir;
    QString book;
    QStringList texts; // the INSERTs the window sends

    Bench()
    {
        if (!set->isValid()) {
            std::fprintf(stderr, "account set: %s\n", qPrintable(set->error()));
            std::exit(1);
        }
        raw.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
        {
            fb::Transaction tr(raw);
            // 7919 shares no factor with 100000, so mod(i * 7919, 100000) gives each name number
            // exactly once, in scattered order: i = 1 gives 007919, i = 13 gives 002947.
            tr.execute(u"execute block as declare i integer = 0; begin "
                       u"while (i < %1) do begin "
                       u"insert into spzl(id, spmc, xhgg, dw, dj, bz, txm, jm) values ("
                       u"'2018' || lpad(:i, 13, '0'), '商品' || lpad(mod(:i * 7919, %1), 6, '0'), 'M' || mod(:i, 20), "
                       u"'个', mod(:i, 1000) / 10.0, '备注', 'T' || :i, 'sp' || :i); i = i + 1; end end"_s.arg(Goods));
            // Other connections see the goods only once this is committed, so it comes before the
            // gateway is created and logged in.
            tr.commit();
        }
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set)) {
            std::fprintf(stderr, "login failed\n");
            std::exit(1);
        }
        book = dir.filePath(u"goods.xlsx"_s);
        XlsxExport x(book, u"商品"_s);
        const QStringList names{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"备注"_s, u"助记码"_s, u"条码"_s};
        for (int c = 0; c < names.size(); ++c)
            x.writeText(0, c, names.at(c));
        // Row 0 holds the headings, so data starts at 1. Row 1234 becomes 导入商品01234, 规格34, price
        // 23.4, dr1234 and barcode 6900000001234.
        for (int r = 1; r <= Rows; ++r) {
            x.writeText(r, 0, u"导入商品%1"_s.arg(r, 5, 10, QChar(u'0')));
            x.writeText(r, 1, u"规格%1"_s.arg(r % 50));
            x.writeText(r, 2, u"个"_s);
            x.writeNumber(r, 3, (r % 1000) / 10.0);
            x.writeText(r, 4, u"批量导入"_s);
            x.writeText(r, 5, u"dr%1"_s.arg(r));
            x.writeText(r, 6, u"690%1"_s.arg(r, 10, 10, QChar(u'0')));
        }
        if (!x.close()) {
            std::fprintf(stderr, "workbook not written\n");
            std::exit(1);
        }
        // the texts as the window builds them
        ExcelFailure failure;
        auto wb = ExcelWorkbook::open(book, failure);
        ExcelSheet sheet;
        if (!wb || !wb->readSheet(0, sheet, failure)) {
            std::fprintf(stderr, "workbook not read\n");
            std::exit(1);
        }
        TCols_vo cols;
        SpzlLbzdSetPro(cols);
        QList<YinSe> map;
        QList<int> columns;
        for (const TColInfo_vo &c : ExcelImport::ImportableColumns(cols)) {
            // The workbook heads the barcode column 条码 while the column set calls it 条形码, so the
            // name is swapped before the heading is looked up in the sheet.
            map.append({c.DbZdm, c.CxXsm == u"条形码"_s ? u"条码"_s : c.CxXsm, c.Sjlx, c.XSWS, c.CxXsm});
            columns.append(sheet.columnIndex(map.last().XlsFd));
        }
        const QString head = ExcelImport::InsertHead(u"spzl"_s, map);
        // The ids become part of the stored texts, so each run of BM_Import_RawTexts sends the
        // same ids again and depends on clean() having removed the earlier rows.
        ExcelImport::TImportIds ids(QDateTime::currentDateTime(), 0);
        for (const ExcelRow &row : std::as_const(sheet.rows)) {
            QString sql;
            TImportFailure f;
            ExcelImport::RowInsert(head, ids.next(), row, map, columns, sql, f);
            texts.append(sql);
        }
        std::fprintf(stderr, "goods %d, rows %d\nfirst INSERT: %s\n",
                     set->scalar(u"select count(*) from spzl"_s).toInt(), int(texts.size()), qPrintable(texts.first()));
    }

    // Relies on no imported id beginning with 2018; such a row would survive and add to the next
    // iteration's table.
    void clean()
    {
        fb::Transaction tr(raw);
        tr.execute(u"delete from spzl where id not starting with '2018'"_s);
        tr.commit();
    }
};

std::unique_ptr<Bench> theBench;

Bench &bench()
{
    if (!theBench)
        theBench = std::make_unique<Bench>();
    return *theBench;
}

void BM_ReadWorkbook(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        ExcelFailure failure;
        auto wb = ExcelWorkbook::open(b.book, failure);
        ExcelSheet sheet;
        if (!wb || !wb->readSheet(0, sheet, failure)) {
            state.SkipWithError("not read");
            break;
        }
        benchmark::DoNotOptimize(sheet.rows.size());
    }
}

// Opening the file, the mapping as the operator sets it, "开始导入" to the summary.
void BM_Import_Window(benchmark::State &state)
{
    Bench &b = bench();
    int failed = 0;
    for (auto _ : state) {
        TFrmExcelImport w;
        // The column set, table name and permission are filled in before ChuShiZhi() and
        // openFile(), as the caller of the window has to do.
        SpzlLbzdSetPro(w.Lbzd);
        w.TbName = w.StName = u"spzl"_s;
        w.ZlTjQx = Qx::SangPinTianJia;
        w.ChuShiZhi();
        if (!w.openFile(b.book)) {
            state.SkipWithError("not opened");
            break;
        }
        // Same renaming as in Bench(): the barcode field is pointed at the workbook's 条码 heading
        // by hand.
        w.StrGrd1->SetCells(2, 7, u"条码"_s);
        w.startImport();
        QElapsedTimer t;
        t.start();
        // The import advances through the event loop, so events are pumped here until it ends, for
        // ten minutes at most.
        while (w.isImporting() && t.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        failed = int(w.failures().size());
        state.PauseTiming();
        // Drains what the gateway still has to deliver, outside the measured time, before the rows
        // are deleted.
        while (b.dm->deliverOne()) {
        }
        b.clean();
        // The window is destroyed at the end of the loop body, after this line, so its destruction
        // is timed.
        state.ResumeTiming();
    }
    // Overwritten in each round, so this reports the failures of the last iteration, not a sum.
    state.counters["failed"] = failed;
}

void BM_Import_RawTexts(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw);
        for (const QString &sql : std::as_const(b.texts))
            tr.execute(sql);
        // The commit belongs to the measured time, and must precede clean(), whose own transaction
        // can delete only committed rows.
        tr.commit();
        state.PauseTiming();
        b.clean();
        state.ResumeTiming();
    }
}

// The floor: the engine's fastest way to insert the same rows.
void BM_Import_RawPrepared(benchmark::State &state)
{
    Bench &b = bench();
    const QString sql = u"insert into spzl(id,SPMC,XHGG,DW,DJ,BZ,JM,TXM) values (?,?,?,?,?,?,?,?)"_s;
    for (auto _ : state) {
        fb::Transaction tr(b.raw);
        const QString date = QDate::currentDate().toString(u"yyyyMMdd"_s);
        // Builds the workbook's values without reading it. For r = 1234 the id is today's date
        // followed by 90001234, and the raw price 234000 is 23.4 in ten-thousandths.
        for (int r = 1; r <= Rows; ++r)
            tr.execute(sql,
                       QVariantList{QString(date + QString::number(90000000 + r)),
                                    u"导入商品%1"_s.arg(r, 5, 10, QChar(u'0')), u"规格%1"_s.arg(r % 50), u"个"_s,
                                    QVariant::fromValue(FixedDecimal::fromRaw(qint64(r % 1000) * 1000)), u"批量导入"_s,
                                    u"dr%1"_s.arg(r), u"690%1"_s.arg(r, 10, 10, QChar(u'0'))},
                       fb::Reuse::Kept);
        tr.commit();
        state.PauseTiming();
        b.clean();
        state.ResumeTiming();
    }
}

// Fixed iteration counts keep the library from calling a function again and again to find a count;
// the paused deletes would not be counted but would still take real time.
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import_Window)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import_RawTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import_RawPrepared)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Resetting through the callback releases the database and gateway without leaving it to
    // static destruction after main.
    return RunBenchmarks(argc, argv, [] { theBench.reset(); });
}
