// One keystroke of the goods type-ahead list on 100,000 goods (and of the partner list on 10,000 partners),
// on a real account set through the gateway: the operator check, the search over name, model and mnemonic
// code, and the list filled with its display formats. A text that matches many goods stops after the rows of
// the setting; a text that matches few or none reads the whole table, which is the slow case.
//
// BM_Search/<case> runs ShiShiTiShi directly (answered from the in-memory index of the searched fields, then
// the records read by key); BM_SearchWithoutIndex the same with the database's own search;
// BM_KeystrokeAfterWrite the delivery of a write's notification and the next keystroke; BM_BuildIndex a
// keystroke that finds no index yet; BM_TypeIntoBox types one character into an attached box and
// takes it back (two searches per iteration, as two keystrokes), including the placement and showing. The
// reference prices and the automatic price read the latest sales of a goods item from 100,000 note lines.
// Times are wall-clock: the embedded engine works in threads of its own.

#include "benchmain.h"
#include "testfixtures.h"

#include "delivery/danjuhang.h"
#include "delivery/shishitishi.h"
#include "delivery/tfrmcankaodanjia.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Goods = 100000;
constexpr int Partners = 10000;

struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    TFrmSangPinShiShiTiShi *goods = nullptr;
    TFrmWangLaiDanWeiShiShiTiShi *partners = nullptr;
    bool ok = false;

    Bench()
    {
        if (!set->isValid()) {
            std::fprintf(stderr, "account set: %s\n", qPrintable(set->error()));
            return;
        }
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set))
            return;
        // Ten kinds of goods with running numbers, models of 97 kinds, mnemonic codes from the number.
        set->execute(u"execute block as declare i integer = 0; declare w varchar(10); begin "
                     u"while (i < %1) do begin "
                     u"w = case mod(i, 10) when 0 then '螺丝' when 1 then '螺母' when 2 then '垫片' when 3 then '扳手' "
                     u"when 4 then '钻头' when 5 then '电线' when 6 then '开关' when 7 then '插座' when 8 then '灯泡' "
                     u"else '胶带' end; "
                     u"insert into spzl(id, spmc, xhgg, dw, dj, jm) values ('G' || :i, :w || :i, 'X' || mod(:i, 97), "
                     u"'个', mod(:i, 50) + 0.5, 'sp' || :i); "
                     u"i = i + 1; end end"_s.arg(Goods));
        set->execute(u"execute block as declare i integer = 0; begin while (i < %1) do begin "
                     u"insert into wldwzl(id, dwmc, jm, lxr) values ('W' || :i, '客户' || :i || '商行', 'kh' || :i, "
                     u"'联系人' || :i); i = i + 1; end end"_s.arg(Partners));
        CurXtszInfo.QiYonShiShiTiShi = true;
        CurXtszInfo.ShiShiTiShiHs = 10;
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        box = new QLineEdit(window.get());
        auto *l = new QVBoxLayout(window.get());
        l->addWidget(box);
        l->addStretch();
        goods = new TFrmSangPinShiShiTiShi(window.get());
        goods->sName = u"ShdSpSsts"_s;
        goods->ChuShiHua();
        goods->SetUi();
        goods->attach(box);
        partners = new TFrmWangLaiDanWeiShiShiTiShi(window.get());
        partners->sName = u"ShdWldwSsts"_s;
        partners->ChuShiHua();
        partners->SetUi();
        window->show();
        QApplication::processEvents();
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

struct Case
{
    const char *label;
    bool goods;
    QString text;
};

const Case Cases[] = {
    {"goods_many_matches_螺", true, u"螺"_s},            // stops after 10 rows
    {"goods_model_X5", true, u"X5"_s},                   // many matches in the model
    {"goods_one_match_螺丝99990", true, u"螺丝99990"_s}, // whole table read
    {"goods_no_match_不存在", true, u"不存在"_s},        // whole table read
    {"goods_no_match_wildcards_5%_", true, u"5%_"_s},    // wildcards: answered by the database
    {"goods_mnemonic_sp4242", true, u"sp4242"_s},        // 11 codes contain it
    {"partners_no_match", false, u"不存在"_s},
    {"partners_many_客户", false, u"客户"_s},
};

void BM_Search(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const Case &c = Cases[state.range(0)];
    TFraShiShiTiShiBase *f = c.goods ? static_cast<TFraShiShiTiShiBase *>(b->goods) : b->partners;
    int rows = 0;
    f->ShiShiTiShi(c.text); // the first search of a table builds its index (BM_BuildIndex)
    for (auto _ : state) {
        if (!f->ShiShiTiShi(c.text)) {
            state.SkipWithError("search failed");
            return;
        }
        rows = f->rowCount();
    }
    state.SetLabel(c.label);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Search)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same searches as the database alone answers them (the form used when the index cannot be): the
// whole-table scans that the index avoids.
void BM_SearchWithoutIndex(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    const Case &c = Cases[state.range(0)];
    TFraShiShiTiShiBase *f = c.goods ? static_cast<TFraShiShiTiShiBase *>(b->goods) : b->partners;
    f->setIndexedSearch(false);
    int rows = 0;
    for (auto _ : state) {
        if (!f->ShiShiTiShi(c.text)) {
            state.SkipWithError("search failed");
            break;
        }
        rows = f->rowCount();
    }
    f->setIndexedSearch(true);
    state.SetLabel(c.label);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SearchWithoutIndex)
    ->DenseRange(0, int(std::size(Cases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A goods item written through the gateway as the goods form writes it (range(0): 0 changed, 1 added; its row
// as the notification's content), the notification delivered (the item's index entry updated), then the next
// keystroke, the slow one that reads the whole index: the two together per iteration.
void BM_KeystrokeAfterWrite(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->goods->ShiShiTiShi(u"螺丝99990"_s); // index built
    const bool adding = state.range(0) == 1;
    static int n = 0; // the benchmark runs this more than once: new keys each time
    for (auto _ : state) {
        state.PauseTiming();
        const QString id = adding ? u"A"_s + QString::number(n) : u"G5"_s;
        const QString sql =
            adding ? QString(u"insert into spzl(id, spmc, xhgg, jm) values ('"_s + id + u"', '新品"_s +
                             QString::number(n) + u"', 'X', 'xp')"_s)
                   : QString(u"update spzl set jm = 'sp5-"_s + QString::number(n) + u"' where id = 'G5'"_s);
        QString err;
        if (!b->dm->dmExcSql(
                {sql}, QStringList{u"select * from spzl where id = '"_s + id + u"'"_s}, err,
                adding ? TCommandInfo::recordAdded(u"spzl"_s, 0) : TCommandInfo::recordChanged(u"spzl"_s, 0), 2)) {
            state.SkipWithError(qPrintable(err));
            return;
        }
        ++n;
        state.ResumeTiming();
        while (b->dm->deliverOne()) {
        }
        if (!b->goods->ShiShiTiShi(u"螺丝99990"_s)) {
            state.SkipWithError("search failed");
            return;
        }
    }
    state.SetLabel(adding ? "added" : "changed");
}
BENCHMARK(BM_KeystrokeAfterWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first keystroke when the list has no index yet (its window was just opened and not yet painted): the
// index read (100,000 goods), then the search.
void BM_BuildIndex(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    for (auto _ : state) {
        TFraShiShiTiShiBase::dropSearchIndexes();
        if (!b->goods->ShiShiTiShi(u"不存在"_s)) {
            state.SkipWithError("search failed");
            return;
        }
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void sendKey(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// "螺丝9999" → "螺丝99990" → "螺丝9999": the two slow keystrokes (few matches, whole table read), each
// through the box's key handling, the placement under the box and the search.
void BM_TypeIntoBox(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    b->box->setFocus();
    b->box->setText(u"螺丝9999"_s);
    b->box->end(false);
    b->goods->ShiShiTiShi(u"螺丝9999"_s); // index built
    for (auto _ : state) {
        sendKey(b->box, Qt::Key_0, u"0"_s);
        sendKey(b->box, Qt::Key_Backspace, QString());
    }
    if (!b->goods->isVisible() || b->box->text() != u"螺丝9999"_s)
        state.SkipWithError("the list did not follow the box");
    state.SetItemsProcessed(state.iterations() * 2);
    // Seconds per keystroke ("m" = milliseconds in the output).
    state.counters["per_keystroke"] =
        benchmark::Counter(double(state.iterations() * 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeIntoBox)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 note lines (20,000 notes of 5 lines, 100 customers), a goods item sold in 10,000 of them, stored
// straight into the tables as an import would; range(0) = 1: the index statistics refreshed afterwards (as the
// next login or the import does), 0: the statistics of the new account set's empty tables.
void addNoteLines(Bench &b, bool refreshed)
{
    static bool notes = false;
    if (!notes) {
        notes = true;
        b.set->execute(
            u"execute block as declare i integer = 0; declare k integer; begin while (i < 20000) do begin "
            u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx, ysh) values ('N' || :i, 'No-' || lpad(:i, 6, '0'), "
            u"'客户' || mod(:i, 100) || '商行', '默认员工', dateadd(day, mod(:i, 700), date '2015-01-01'), 1, 0); "
            u"k = 1; while (k <= 5) do begin "
            u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('N' || :i, :k, "
            u"case mod(:i * 5 + :k, 10) when 0 then '螺丝0' else '垫片' || mod(:i * 5 + :k, 10) end, "
            u"'X0', '个', mod(:i, 37) + 1, 1, mod(:i, 37) + 1); k = k + 1; end "
            u"i = i + 1; end end"_s);
    }
    static bool statistics = false;
    if (refreshed && !statistics) {
        statistics = true;
        b.dm->refreshIndexStatistics();
    }
}

// 参考价格: the master's price, the latest sale to anybody and to the customer, as the dialog loads them.
void BM_ReferencePrices(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    addNoteLines(*b, state.range(0) == 1);
    TFrmCanKaoDanJia dlg;
    dlg.ChuShiZhi();
    dlg.sName = u"ShdXxSname"_s;
    dlg.Wldw = u"客户7商行"_s;
    dlg.Spzl = {u"螺丝0"_s, u"X0"_s, u"个"_s};
    for (auto _ : state) {
        dlg.LoadPrices();
    }
    if (dlg.EdtMoCiSouJia->text() == u"无"_s || dlg.EdtDangQianMoCiSouJia->text() == u"无"_s)
        state.SkipWithError("no sale found");
    const QString shown =
        dlg.EdtYuSeSouJia->text() + u' ' + dlg.EdtMoCiSouJia->text() + u' ' + dlg.EdtDangQianMoCiSouJia->text();
    state.SetLabel(shown.toStdString());
}
BENCHMARK(BM_ReferencePrices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The automatic price of a goods line (最后销售价 and 当前单位最后销售价): the latest sale's price, to anybody
// and to the customer, one query each, on the same lines.
void BM_AutomaticPrice(benchmark::State &state)
{
    Bench *b = bench(state);
    if (!b)
        return;
    addNoteLines(*b, state.range(0) == 1);
    const QStringList sqls{DanJuHang::lastPriceSql(u"螺丝0"_s, u"X0"_s),
                           DanJuHang::lastPriceSql(u"螺丝0"_s, u"X0"_s, u"客户7商行"_s)};
    QList<DataPacket> data;
    for (auto _ : state) {
        for (const QString &sql : sqls) {
            if (!b->dm->dmGetSj1({sql}, 2, data) || data.value(0).rowCount() != 1) {
                state.SkipWithError("no sale found");
                return;
            }
        }
    }
}
BENCHMARK(BM_AutomaticPrice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { theBench.reset(); });
}
