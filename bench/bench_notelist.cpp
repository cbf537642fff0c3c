// The delivery-note list over 100,000 notes with 1,000,000 lines: opening the list, the last page, a customer,
// a customer category and a month filter, the lines of the current note, and a batch settlement of 1,000 notes;
// beside them the page queries in their plain form (count and page over the header view) for comparison.
//
// The account set is generated once (PrepareNoteSet) and kept in /tmp under a name that follows the schema and
// the shape, so later runs start in seconds. SENDORA_BENCH_NO_CACHE=1 builds it afresh.

#include "benchmain.h"
#include "notegenerator.h"
#include "testfixtures.h"

#include "common/datapacket.h"
#include "delivery/danjutiaojian.h"
#include "delivery/tfrmsonhuodanguanli.h"
#include "frame/pagingbar.h"
#include "gateway/permissions.h"
#include "gateway/tdm1.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Notes = 100000;

// 1,000 notes a month from January 2015 over 1,000 customers in thirty categories and 50 handlers.
TNoteSetShape shape()
{
    TNoteSetShape s;
    s.notes = Notes;
    s.linesPerNote = 10;
    s.customers = 1000;
    s.handlers = 50;
    s.goods = 3000;
    s.notesPerMonth = 1000;
    s.firstMonth = QDate(2015, 1, 1);
    return s;
}

struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>(true);
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<TFrmSonHuoDanGuanLi> list;
    bool ok = false;

    Bench()
    {
        if (!set->isValid()) {
            std::fprintf(stderr, "account set: %s\n", qPrintable(set->error()));
            return;
        }
        if (!PrepareNoteSet(*set, shape(), u"notelist"_s))
            return;
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set)) // also creates the indexes an older file lacks
            return;
        list = open();
        ok = list != nullptr;
    }

    static std::unique_ptr<TFrmSonHuoDanGuanLi> open()
    {
        auto w = std::make_unique<TFrmSonHuoDanGuanLi>();
        w->ChuShiZhi();
        w->resize(1366, 768);
        w->show();
        while (w->Timer1->isActive() || w->DbGrdEhZb->rowCount() == 0)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return w;
    }

    // The panel with nothing chosen, page 1.
    void resetPanel()
    {
        list->ChkKeHuMin->setChecked(false);
        list->ChkJinSouRen->setChecked(false);
        list->ChkSenHeZuangTai->setChecked(false);
        list->ChkZangKuanZuangTai->setChecked(false);
        list->tvYeWuRiQi->blockSignals(true);
        list->tvYeWuRiQi->setCurrentItem(list->tvYeWuRiQi->topLevelItem(0));
        list->tvYeWuRiQi->blockSignals(false);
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

void load(benchmark::State &state, Bench *b)
{
    b->list->SetSqlTiaoJian();
    if (!b->list->DbGrd1Fill())
        state.SkipWithError("load failed");
}

// Opening the window: date tree, count and first page, lines of the first note.
void BM_OpenList(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    for (auto _ : state) {
        auto w = Bench::open();
        benchmark::DoNotOptimize(w->DbGrdEhZb->rowCount());
    }
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FirstPage(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    for (auto _ : state)
        load(state, b);
    state.counters["rows"] = b->list->fRecordCount();
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LastPage(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    load(state, b);
    for (auto _ : state) {
        b->list->pagingBar->setCurrentPage(b->list->fPagesCount());
        if (!b->list->DbGrd1Fill())
            state.SkipWithError("load failed");
    }
    state.counters["page"] = b->list->fCurrentPage();
}
BENCHMARK(BM_LastPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CustomerFilter(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    b->list->RBtnKeHuMinCen->setChecked(true);
    b->list->EdtKeHuMin->setText(u"客户517"_s);
    b->list->ChkKeHuMin->setChecked(true);
    for (auto _ : state)
        load(state, b);
    state.counters["rows"] = b->list->fRecordCount();
}
BENCHMARK(BM_CustomerFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CustomerCategoryFilter(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    b->list->RBtnKeHuFenLei->setChecked(true);
    b->list->EdtKhLbbh->setText(u"K3"_s);
    b->list->EdtKeHuFenLeiQuan->setText(u"'K3','K3a','K3b'"_s);
    b->list->ChkKhZiFenLei->setChecked(true);
    b->list->ChkKeHuMin->setChecked(true);
    for (auto _ : state)
        load(state, b);
    state.counters["rows"] = b->list->fRecordCount();
    b->list->RBtnKeHuMinCen->setChecked(true);
}
BENCHMARK(BM_CustomerCategoryFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MonthFilter(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    QTreeWidgetItem *root = b->list->tvYeWuRiQi->topLevelItem(0);
    QTreeWidgetItem *month = nullptr;
    for (int i = 0; i < root->childCount() && !month; ++i)
        if (root->child(i)->text(0) == u"2019年")
            month = root->child(i)->child(2); // 3月
    if (!month) {
        state.SkipWithError("no 2019");
        return;
    }
    b->list->tvYeWuRiQi->blockSignals(true);
    b->list->tvYeWuRiQi->setCurrentItem(month);
    b->list->tvYeWuRiQi->blockSignals(false);
    for (auto _ : state)
        load(state, b);
    state.counters["rows"] = b->list->fRecordCount();
}
BENCHMARK(BM_MonthFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LinesOfCurrentNote(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->resetPanel();
    load(state, b);
    for (auto _ : state)
        b->list->LoadLines();
    state.counters["lines"] = b->list->DbGrdEhCb->rowCount();
}
BENCHMARK(BM_LinesOfCurrentNote)->Unit(benchmark::kMillisecond)->UseRealTime();

// One month of every customer (1,000 notes, about two thirds open), settled; put back untimed.
void BM_BatchSettle1000(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    TPiLiangJieZangArgs a;
    a.qiRi = QDate(2019, 3, 1);
    a.zhiRi = QDate(2019, 3, 31);
    const QString sql = PiLiangJieZangSql(u"shdzb"_s, a);
    for (auto _ : state) {
        state.PauseTiming();
        b->set->execute(
            u"update shdzb set yjje = 0 where ywrq between '2019-3-1' and '2019-3-31' and mod(cast(substring(lsh "
            u"from 5) as integer), 3) <> 0"_s);
        state.ResumeTiming();
        TCommandInfo cmd;
        cmd.MessageID = MsgBatchSettled;
        cmd.Par1 = u"shdzbst"_s;
        QString err;
        if (!b->dm->dmExcSql({sql}, QVariant(), err, cmd, Qx::SonHuoDanPiLiangJieZang))
            state.SkipWithError(qPrintable(err));
        // The list's reaction: its page reloaded.
        while (b->dm->deliverOne()) {
        }
    }
}
BENCHMARK(BM_BatchSettle1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The plain queries (count and page over the header view) against the ones the list sends.
void BM_PageQueries(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const bool fast = state.range(0) == 1;
    const int page = state.range(1) == 1 ? (Notes + 49) / 50 : 1;
    const QString select = b->list->Zbzd().GetSql();
    // As the list sends them: on the table, the last page read from the end with the count of the last load.
    const QStringList sqls = fast ? DanJuBasePageSqls(select, u"shdzbst"_s, DanJuTiaoJianOnTable({}, u"shdzb"_s),
                                                      b->list->zTbFields(), {}, u"LSH desc"_s, page, 50, Notes)
                                  : DanJuPageSqls(select, u"shdzbst"_s, {}, u"LSH desc"_s, page, 50);
    for (auto _ : state) {
        QList<DataPacket> data;
        if (!b->dm->dmGetSj1(sqls, Qx::WuXu, data))
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(data.size());
    }
}
BENCHMARK(BM_PageQueries)
    ->ArgNames({"fast", "last"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { theBench.reset(); });
}
