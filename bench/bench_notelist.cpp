// The delivery-note list over 100,000 notes with 1,000,000 lines: opening the list, the last page, a customer,
// a customer category and a month filter, the lines of the current note, and a batch settlement of 1,000 notes;
// beside them the page queries in their plain form (count and page over the header view) for comparison.
//
// The account set is generated once (one execute block) and kept in /tmp under a name that follows the schema,
// so later runs start in seconds. SENDORA_BENCH_NO_CACHE=1 builds it afresh.

#include "benchmain.h"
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
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Notes = 100000;
constexpr int LinesPerNote = 10;
constexpr int Customers = 1000;
constexpr int Handlers = 50;

QString cacheFile()
{
    QFile schema(u":/schema/data.sql"_s); // the schema the program builds account sets from
    QByteArray text;
    if (schema.open(QIODevice::ReadOnly))
        text = schema.readAll();
    text += QByteArray::number(Notes) + '/' + QByteArray::number(LinesPerNote) + "/v1";
    return u"/tmp/sendora-bench-notelist-"_s +
           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12)) + u".mdb"_s;
}

void generate(const TestAccountSet &set)
{
    // Ten customer categories with two sub-categories each; customers spread over all thirty.
    set.execute(u"execute block as declare i integer = 0; begin while (i < 10) do begin "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i, '类' || :i, null, 1); "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i || 'a', '甲' || :i, 'K' || :i, 2); "
                u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('K' || :i || 'b', '乙' || :i, 'K' || :i, 2); "
                u"i = i + 1; end end"_s);
    set.execute(
        u"execute block as declare i integer = 0; begin while (i < %1) do begin "
        u"insert into wldwzl(id, dwmc, lbbh) values ('C' || :i, '客户' || :i, 'K' || mod(:i, 10) || "
        u"case mod(:i / 10, 3) when 0 then '' when 1 then 'a' else 'b' end); i = i + 1; end end"_s.arg(Customers));
    set.execute(
        u"execute block as declare i integer = 0; begin while (i < %1) do begin "
        u"insert into ygzl(id, ygxm, kdl) values ('Y' || :i, '员工' || :i, 0); i = i + 1; end end"_s.arg(Handlers));
    // 1,000 notes a month from January 2015; every third paid, every second audited, every 97th void.
    set.execute(u"execute block as declare i integer = 0; declare j integer; declare k varchar(17); declare d date; "
                u"declare a numeric(18,4); begin while (i < %1) do begin "
                u"k = '2015' || lpad(:i, 13, '0'); d = dateadd(mod(:i, 28) day to dateadd(:i / 1000 month to date "
                u"'2015-01-01')); "
                u"a = mod(:i, 500) + 0.5; "
                u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh) values (:k, 'No-' || "
                u"lpad(:i, 7, '0'), "
                u"'客户' || mod(:i, %2), '员工' || mod(:i, %3), :d, :a, 0, case mod(:i, 3) when 0 then :a else 0 end, "
                u"case mod(:i, 97) when 0 then 0 else 1 end, mod(:i, 2)); "
                u"j = 1; while (j <= %4) do begin "
                u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values (:k, :j, '商品' || mod(:i + :j, 300), "
                u"'M' || :j, "
                u"'个', 1.25, :j, 1.25 * :j); j = j + 1; end "
                u"i = i + 1; end end"_s.arg(Notes)
                    .arg(Customers)
                    .arg(Handlers)
                    .arg(LinesPerNote));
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
        const QString cache = cacheFile();
        const bool useCache = qEnvironmentVariableIsEmpty("SENDORA_BENCH_NO_CACHE") && QFile::exists(cache);
        if (useCache) {
            QFile::remove(set->dataFile());
            if (!QFile::copy(cache, set->dataFile()))
                return;
            QFile(set->dataFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            QElapsedTimer t;
            t.start();
            try {
                generate(*set);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "generating: %s\n", e.what());
                return;
            }
            std::fprintf(stderr, "generated %d notes, %d lines in %lld ms\n", Notes, Notes * LinesPerNote, t.elapsed());
            QFile::remove(cache);
            QFile::copy(set->dataFile(), cache);
        }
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
