// The goods list on 100,000 goods in 500 categories (50 top-level categories with 9 sub-categories each):
// opening the window (tree, first page and count, shown) and moving to the last page, against the floor of the
// same work — the operator check and the window's SELECT texts, each prepared once, run directly through the
// Firebird layer in one read-only transaction — and through the gateway's query batch without a window. The
// ratios against the floor are printed at the end, also against the floors in the engine's exclusive mode
// (exclusivemode.h). The last two floors run without the list's descending name index, to show what it is for.

#include "benchmain.h"
#include "exclusivemode.h"
#include "testfixtures.h"

#include "frame/gridlayoutbinding.h"
#include "frame/pagingbar.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/statement.h"
#include "gateway/fb/transaction.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Goods = 100000;
constexpr int TopCategories = 50;
constexpr int SubCategories = 9;

const QString OperatorSql = u"select ID, ygxm, mm, Qx from ygzl where kdl = 1 and ygxm = ?"_s;

fb::TransactionOptions readOnly()
{
    fb::TransactionOptions o;
    o.readOnly = true;
    return o;
}

bool waitOpened(TFrmSangPinZiLiaoGuanLi &w)
{
    QElapsedTimer t;
    t.start();
    while (!w.isOpened()) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    fb::Attachment raw;
    fb::Attachment floorCon;
    QStringList openSqls; // first page, count, categories: the opening batch of the window
    QStringList lastSqls; // count, last page

    Bench()
    {
        if (!set->isValid()) {
            std::fprintf(stderr, "account set: %s\n", qPrintable(set->error()));
            std::exit(1);
        }
        raw.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
        {
            fb::Transaction tr(raw);
            tr.execute(u"execute block as declare t integer = 0; declare s integer; begin "
                       u"while (t < %1) do begin "
                       u"insert into spfl(lbbh, lbmc, flbh, cc) values ('2017' || lpad(:t * 10, 13, '0'), "
                       u"'类' || :t, null, 1); s = 1; "
                       u"while (s <= %2) do begin "
                       u"insert into spfl(lbbh, lbmc, flbh, cc) values ('2017' || lpad(:t * 10 + :s, 13, '0'), "
                       u"'子类' || :s, '2017' || lpad(:t * 10, 13, '0'), 2); s = s + 1; end "
                       u"t = t + 1; end end"_s.arg(TopCategories)
                           .arg(SubCategories));
            // Names in a scattered order (i * 7919 mod n), each goods item in one of the 500 categories.
            tr.execute(u"execute block as declare i integer = 0; begin "
                       u"while (i < %1) do begin "
                       u"insert into spzl(id, spmc, xhgg, dw, dj, bz, lbbh, jm) values ("
                       u"'2018' || lpad(:i, 13, '0'), '商品' || lpad(mod(:i * 7919, %1), 6, '0'), 'M' || mod(:i, 20), "
                       u"'个', mod(:i, 1000) / 10.0, '备注', '2017' || lpad(mod(:i, %2) * 10 + mod(:i / %2, %3 + 1), "
                       u"13, '0'), "
                       u"'sp' || :i); i = i + 1; end end"_s.arg(Goods)
                           .arg(TopCategories)
                           .arg(SubCategories));
            tr.commit();
        }
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set)) {
            std::fprintf(stderr, "login failed\n");
            std::exit(1);
        }
        raw.execute(u"set statistics index IDX_SPZL_SPMC_DESC"_s);
        // The texts as the window sends them.
        TFrmSangPinZiLiaoGuanLi w;
        w.ChuShiZhi();
        w.show();
        if (!waitOpened(w)) {
            std::fprintf(stderr, "the list did not open\n");
            std::exit(1);
        }
        const QString sort = w.Lbzd->sortClause();
        openSqls = {w.Lbzd->selectList() + u" from spzl order by "_s + sort + u" rows 1 to 50"_s,
                    u"select count(*) jls from spzl"_s, u"select lbbh, lbmc, flbh from spfl order by cc asc"_s};
        w.pagingBar->lastPage();
        lastSqls = {w.fCdsDbGrd1CountSql, w.pageSql()};
        std::fprintf(
            stderr, "goods %d, categories %d, tree nodes %d, last page rows %d\n",
            set->scalar(u"select count(*) from spzl"_s).toInt(), set->scalar(u"select count(*) from spfl"_s).toInt(),
            int(w.tv1->findItems(u"*"_s, Qt::MatchWildcard | Qt::MatchRecursive).size()), w.DbGrdEh1->rowCount());
        std::fprintf(stderr, "open: %s\n      %s\n      %s\nlast: %s\n      %s\n", qPrintable(openSqls[0]),
                     qPrintable(openSqls[1]), qPrintable(openSqls[2]), qPrintable(lastSqls[0]),
                     qPrintable(lastSqls[1]));
        w.close();
    }

    // The floor of a batch: the operator check and `sqls`, prepared on first use, in one read-only transaction.
    void runFloor(const QStringList &sqls)
    {
        if (!floorCon.isOpen())
            floorCon.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
        fb::Transaction tr(floorCon, readOnly());
        benchmark::DoNotOptimize(prepared(tr, OperatorSql).query(tr, {u"默认员工"_s}).rowCount());
        for (const QString &sql : sqls)
            benchmark::DoNotOptimize(prepared(tr, sql).query(tr).rowCount());
        tr.commit();
    }

    fb::Statement &prepared(fb::Transaction &tr, const QString &sql)
    {
        auto it = statements.find(sql);
        if (it == statements.end())
            it = statements.emplace(sql, std::make_unique<fb::Statement>(tr, sql)).first;
        return *it->second;
    }

    void forgetStatements() { statements.clear(); }

    std::map<QString, std::unique_ptr<fb::Statement>> statements;
};

std::unique_ptr<Bench> theBench;

Bench &bench()
{
    if (!theBench)
        theBench = std::make_unique<Bench>();
    return *theBench;
}

// The window as the menu opens it: created, ChuShiZhi, shown, opening batch, tree and first page shown.
void BM_OpenGoodsList_Window(benchmark::State &state)
{
    bench(); // the data
    for (auto _ : state) {
        TFrmSangPinZiLiaoGuanLi w;
        w.ChuShiZhi();
        w.resize(1100, 620);
        w.show();
        if (!waitOpened(w)) {
            state.SkipWithError("not opened");
            break;
        }
        benchmark::DoNotOptimize(w.DbGrdEh1->rowCount());
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
}

void BM_OpenGoodsList_Gateway(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        QList<DataPacket> data;
        if (!b.dm->dmGetSj1(b.openSqls, Qx::WuXu, data)) {
            state.SkipWithError("batch failed");
            break;
        }
        benchmark::DoNotOptimize(data.size());
    }
}

void BM_OpenGoodsList_Floor(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state)
        b.runFloor(b.openSqls);
}

// "到尾页" on the open window: count and page 2,000 of 2,000 loaded and shown.
void BM_LastPage_Window(benchmark::State &state)
{
    bench(); // the data
    TFrmSangPinZiLiaoGuanLi w;
    w.ChuShiZhi();
    w.resize(1100, 620);
    w.show();
    if (!waitOpened(w)) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.pagingBar->setCurrentPage(1);
        state.ResumeTiming();
        w.pagingBar->lastPage();
        benchmark::DoNotOptimize(w.DbGrdEh1->rowCount());
    }
    state.counters["page"] = w.pagingBar->currentPage();
    state.counters["rows"] = w.DbGrdEh1->rowCount();
    w.close();
}

void BM_LastPage_Gateway(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        QList<DataPacket> data;
        if (!b.dm->dmGetSj1(b.lastSqls, Qx::WuXu, data)) {
            state.SkipWithError("batch failed");
            break;
        }
        benchmark::DoNotOptimize(data.size());
    }
}

void BM_LastPage_Floor(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state)
        b.runFloor(b.lastSqls);
}

// Showing a loaded last page in the open window: grid, display formats, sort marks, status line.
void BM_LastPage_WindowShowOnly(benchmark::State &state)
{
    Bench &b = bench();
    TFrmSangPinZiLiaoGuanLi w;
    w.ChuShiZhi();
    w.resize(1100, 620);
    w.show();
    if (!waitOpened(w)) {
        state.SkipWithError("not opened");
        return;
    }
    QList<DataPacket> data;
    if (!b.dm->dmGetSj1(b.lastSqls, Qx::WuXu, data)) {
        state.SkipWithError("batch failed");
        return;
    }
    for (auto _ : state)
        w.DbGrd1Fill2(data.at(0), data.at(1));
    w.close();
}

// Without the descending name index: the gateway is closed first (its connection holds the table), the index
// dropped; the last benchmarks of the run, so nothing after them needs the gateway.
void dropNameIndex()
{
    static bool dropped = false;
    if (dropped)
        return;
    Bench &b = bench();
    b.dm->CloseDm();
    b.forgetStatements(); // prepared with the index
    b.raw.execute(u"drop index IDX_SPZL_SPMC_DESC"_s);
    dropped = true;
}

void BM_FirstPage_Floor_WithoutNameIndex(benchmark::State &state)
{
    dropNameIndex();
    Bench &b = bench();
    for (auto _ : state)
        b.runFloor({b.openSqls.at(0)});
}

void BM_LastPage_Floor_WithoutNameIndex(benchmark::State &state)
{
    dropNameIndex();
    Bench &b = bench();
    for (auto _ : state)
        b.runFloor(b.lastSqls);
}

void BM_FirstPage_Floor(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state)
        b.runFloor({b.openSqls.at(0)});
}

} // namespace

BENCHMARK(BM_OpenGoodsList_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGoodsList_Gateway)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGoodsList_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPage_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPage_Gateway)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPage_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPage_WindowShowOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPage_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPage_Floor_WithoutNameIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPage_Floor_WithoutNameIndex)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (ExclusiveMode::isChild())
        return RunBenchmarks(argc, argv, [] { theBench.reset(); });
    const std::string ex = ExclusiveMode::Prefix;
    const std::vector<BenchRatio> ratios{
        {"BM_OpenGoodsList_Window", "BM_OpenGoodsList_Floor"},
        {"BM_OpenGoodsList_Window", ex + "BM_OpenGoodsList_Floor"},
        {"BM_OpenGoodsList_Gateway", "BM_OpenGoodsList_Floor"},
        {"BM_OpenGoodsList_Gateway", ex + "BM_OpenGoodsList_Floor"},
        {"BM_LastPage_Window", "BM_LastPage_Floor"},
        {"BM_LastPage_Window", ex + "BM_LastPage_Floor"},
        {"BM_LastPage_Gateway", "BM_LastPage_Floor"},
        {"BM_LastPage_Gateway", ex + "BM_LastPage_Floor"},
        {"BM_FirstPage_Floor_WithoutNameIndex", "BM_FirstPage_Floor"},
        {"BM_LastPage_Floor_WithoutNameIndex", "BM_LastPage_Floor"},
    };
    return RunBenchmarks(
        argc, argv, [] { theBench.reset(); }, ratios,
        [&] {
            // The floors once more in the exclusive mode.
            return ExclusiveMode::times(u"^BM_(OpenGoodsList|LastPage)_Floor$"_s, argc, argv);
        });
}
