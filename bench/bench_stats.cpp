// The sales statistics and the delivery statements over 100,000 notes and 1,000,000 lines spread over three
// years (2,000 customers, 50 handlers, 20,000 goods). For every grouping, over the whole range and over one month:
//   Run      — the window's run as the operator starts it (clause, statement through the gateway, grid, totals);
//   Floor    — the floor: the statement the window sends, prepared, in one read-only transaction on a raw
//              attachment of the engine, every row fetched;
//   Specified — the statement as the windows define it (over the views), through the gateway, as it stands.
// Beside them: a statement of one customer over one month, opening a window, and the chart of 1,000 groups.
//
// The account set is generated once (about two minutes) and kept in /tmp (PrepareNoteSet); SENDORA_BENCH_NO_CACHE=1
// generates it again.

#include "benchmain.h"
#include "notegenerator.h"
#include "testfixtures.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "stats/tfrmsonhuotonji.h"
#include "stats/tfrmxiaosoutonji.h"
#include "stats/ttonjichart.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TNoteSetShape shape()
{
    TNoteSetShape s;
    s.notes = 100000;
    s.linesPerNote = 10;
    s.customers = 2000;
    s.handlers = 50;
    s.goods = 20000;
    s.notesPerMonth = 2778; // 36 months
    s.firstMonth = QDate(2022, 1, 1);
    return s;
}

const QDate WholeFrom(2022, 1, 1), WholeTo(2024, 12, 31);
const QDate MonthFrom(2024, 3, 1), MonthTo(2024, 3, 31);

struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>(true);
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    fb::Attachment raw;
    bool ok = false;

    Bench()
    {
        if (!set->isValid() || !PrepareNoteSet(*set, shape(), u"stats"_s))
            return;
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set))
            return;
        raw.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
        ok = true;
    }
};

std::unique_ptr<Bench> theBench;

Bench *bench(benchmark::State &state)
{
    if (!theBench)
        theBench = std::make_unique<Bench>();
    if (!theBench->ok) {
        state.SkipWithError("no account set");
        return nullptr;
    }
    return theBench.get();
}

const TXiaoSouTonJiKind *kindOf(int index)
{
    return XiaoSouTonJiKinds[index];
}

QString nameOf(int index)
{
    return kindOf(index)->Name;
}

// The window's clause for a range.
QString clauseOf(const TXiaoSouTonJiKind &kind, const QDate &from, const QDate &to)
{
    TTonJiTiaoJian t;
    t.qiRi = from;
    t.zhiRi = to;
    t.panels = TjpAll & ~(kind.HiddenPanels | kind.Family.HiddenPanels);
    return TonJiSqlTiaoJian(t, TTonJiClauseForm::Sales);
}

void BM_Run(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const TXiaoSouTonJiKind &kind = *kindOf(int(state.range(0)));
    const bool whole = state.range(1) == 1;
    TFrmXiaoSouTonJiBase w(kind);
    w.ChuShiZhi();
    w.resize(1366, 768);
    w.show();
    w.dtpQ->setDate(whole ? WholeFrom : MonthFrom);
    w.dtpZ->setDate(whole ? WholeTo : MonthTo);
    for (auto _ : state) {
        w.btn5Click();
        QApplication::processEvents();
    }
    state.counters["rows"] = w.DbGrdEh1->rowCount();
    state.SetLabel(qPrintable(nameOf(int(state.range(0))) + (whole ? u" whole range"_s : u" one month"_s)));
    if (!b->boxes->messages.isEmpty())
        state.SkipWithError(qPrintable(b->boxes->messages.last().text));
}

// The statement the window sends, prepared once, in one read-only transaction, on a raw attachment.
void BM_Floor(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const TXiaoSouTonJiKind &kind = *kindOf(int(state.range(0)));
    const bool whole = state.range(1) == 1;
    const QString sql = TonJiSql::sent(kind.Family.Family, kind.FenZu,
                                       clauseOf(kind, whole ? WholeFrom : MonthFrom, whole ? WholeTo : MonthTo));
    fb::TransactionOptions ro;
    ro.readOnly = true;
    int rows = 0;
    try {
        for (auto _ : state) {
            fb::Transaction tr(b->raw, ro);
            rows = tr.query(sql, {}, fb::Reuse::Cached).rowCount();
            tr.commit();
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    state.counters["rows"] = rows;
    state.SetLabel(qPrintable(nameOf(int(state.range(0))) + (whole ? u" whole range"_s : u" one month"_s)));
}

// The statement as the windows define it, over the views, through the gateway.
void BM_Specified(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const TXiaoSouTonJiKind &kind = *kindOf(int(state.range(0)));
    const bool whole = state.range(1) == 1;
    const QString sql = TonJiSql::specified(kind.Family.Family, kind.FenZu,
                                            clauseOf(kind, whole ? WholeFrom : MonthFrom, whole ? WholeTo : MonthTo));
    int rows = 0;
    for (auto _ : state) {
        QList<DataPacket> data;
        if (!b->dm->dmGetSj1({sql}, Qx::XiaoSouTonJi, data)) {
            state.SkipWithError("query failed");
            break;
        }
        rows = data.first().rowCount();
    }
    state.counters["rows"] = rows;
    state.SetLabel(qPrintable(nameOf(int(state.range(0))) + (whole ? u" whole range"_s : u" one month"_s)));
}

void salesArgs(benchmark::internal::Benchmark *bm)
{
    bm->ArgNames({"window", "whole"});
    for (int whole : {0, 1})
        for (int k = 0; k < 11; ++k)
            bm->Args({k, whole});
    bm->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_Run)->Apply(salesArgs);
BENCHMARK(BM_Floor)->Apply(salesArgs);
BENCHMARK(BM_Specified)->Apply(salesArgs)->Iterations(3);

// A statement of one customer over one month: the window's load, and its statement on a raw attachment.
void BM_Statement(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const TDanJuTonJiKind &kind = state.range(0) == 0 ? SonHuoDanJuTonJi : SonHuoMinXiTonJi;
    TFrmDanJuTonJiBase w(kind);
    w.ChuShiZhi();
    w.resize(1366, 768);
    w.show();
    w.dtpQ->setDate(MonthFrom);
    w.dtpZ->setDate(MonthTo);
    w.ChkWangLaiDanWei->setChecked(true);
    w.EdtDanWeiMin->setText(u"客户517"_s);
    const bool raw = state.range(1) == 1;
    w.SetSqlTiaoJian();
    const QString sql = w.fillSql();
    fb::TransactionOptions ro;
    ro.readOnly = true;
    int rows = 0;
    for (auto _ : state) {
        if (raw) {
            fb::Transaction tr(b->raw, ro);
            rows = tr.query(sql, {}, fb::Reuse::Cached).rowCount();
            tr.commit();
        } else {
            w.btn5Click();
            rows = w.DbGrdEh1->rowCount();
        }
    }
    state.counters["rows"] = rows;
    state.SetLabel(qPrintable(kind.Caption + (raw ? u" floor"_s : u" run"_s)));
}
BENCHMARK(BM_Statement)
    ->ArgNames({"detail", "floor"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening a statistics window: created, initialised, shown, its layout loaded.
void BM_OpenWindow(benchmark::State &state)
{
    if (!bench(state))
        return;
    for (auto _ : state) {
        TFrmXiaoSouTonJiBase w(XiaoSouMinxiTonJiAnSangPin);
        w.ChuShiZhi();
        w.resize(1366, 768);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.DbGrdEh1->columnCount());
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chart of about 1,000 groups (the days of the whole range): built and painted.
void BM_Chart(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    TFrmXiaoSouTonJiBase w(XiaoSouZenTiTonJiAnRi);
    w.ChuShiZhi();
    w.resize(1366, 768);
    w.show();
    w.dtpQ->setDate(WholeFrom);
    w.dtpZ->setDate(WholeTo);
    w.btn5Click();
    w.pgc2->setCurrentIndex(1);
    QApplication::processEvents();
    for (auto _ : state) {
        w.chart->build();
        benchmark::DoNotOptimize(w.chart->view()->grab());
    }
    state.counters["groups"] = w.DbGrdEh1->rowCount();
}
BENCHMARK(BM_Chart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Each grouping's run against its floor, and the statement as the windows define it against the run.
    std::vector<BenchRatio> ratios;
    for (int whole : {0, 1})
        for (int k = 0; k < 11; ++k) {
            const std::string args = "/window:" + std::to_string(k) + "/whole:" + std::to_string(whole);
            ratios.push_back({"BM_Run" + args + "/real_time", "BM_Floor" + args + "/real_time"});
            ratios.push_back({"BM_Specified" + args + "/iterations:3/real_time", "BM_Run" + args + "/real_time"});
        }
    for (const char *detail : {"0", "1"})
        ratios.push_back({std::string("BM_Statement/detail:") + detail + "/floor:0/real_time",
                          std::string("BM_Statement/detail:") + detail + "/floor:1/real_time"});
    return RunBenchmarks(
        argc, argv, [] { theBench.reset(); }, ratios);
}
