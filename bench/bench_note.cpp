// Saving a 50-line delivery note from the entry window, end to end: the checks before saving (recalculation,
// trimming, the handler, customer and 50 goods looked up in the master data), the command batch, the
// document store's insert with number and key, and the follow-up query of the notification. The account set
// is a real database file with forced writes on, so the commit's synchronous writes are part of every save.
// Beside it: building the batch alone (the model's money rules and statements), and the checks alone.

#include "benchmain.h"
#include "testfixtures.h"

#include "delivery/sonhuodan.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "widgets/tmystringgrid2.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Lines = 50;

struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<TFrmSonHuoDanXinXi> w;

    Bench()
    {
        if (!set->isValid())
            qFatal("account set: %s", qPrintable(set->error()));
        set->addMasterData();
        // 50 different goods, as a real note has them: every line is its own master-data question.
        QStringList goods;
        for (int i = 1; i <= Lines; ++i)
            goods << u"insert into spzl(id, spmc, xhgg, dw, dj) values ('B%1', '商品%1', 'M%1', '个', 1.5)"_s.arg(i);
        set->execute(goods);
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set))
            qFatal("login failed");
        CurXtszInfo.ZiDonJiXinDanWei = true;
        CurXtszInfo.ZiDonJiXinSangPin = true;
        CurXtszInfo.ZiDonJiXinYuanGon = true;
        w = std::make_unique<TFrmSonHuoDanXinXi>();
        w->DanJuXianShiFangShi = XsTianJia;
        w->ChuShiZhi();
        w->show();
        if (!QTest::qWaitFor([&] { return !w->Timer1->isActive(); }, 5000))
            qFatal("window did not load");
        w->EdtWangLaiDanWei->setText(u"客户甲"_s);
        w->chkWangLaiDanWei->setChecked(true);
        w->EdtDuiFangDiZhi->setText(u"东街1号"_s);
        w->EdtBeiZu->setText(u"备注"_s);
        fillLines();
    }

    void fillLines()
    {
        TMyStringGrid2 *g = w->StrGrd1;
        g->SetRowCount(Lines + 1);
        const int spmc = g->columnOfCaption(u"商品名称"), xhgg = g->columnOfCaption(u"型号规格"),
                  dw = g->columnOfCaption(u"单位"), dj = g->columnOfCaption(u"单价"), sl = g->columnOfCaption(u"数量");
        for (int r = 1; r <= Lines; ++r) {
            g->SetCells(spmc, r, u"商品%1"_s.arg(r));
            g->SetCells(xhgg, r, u"M%1"_s.arg(r));
            g->SetCells(dw, r, u"个"_s);
            g->SetCells(dj, r, QString::number(1 + r % 7) + u".333"_s);
            g->SetCells(sl, r, QString::number(r));
            w->ReCalc(r);
        }
    }
};

std::unique_ptr<Bench> theBench;

Bench &bench()
{
    if (!theBench)
        theBench = std::make_unique<Bench>();
    return *theBench;
}

void BM_SaveNote50Lines(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        if (!b.w->BeforeSaveCheck() || !b.w->SaveToDb()) {
            state.SkipWithError(qPrintable(b.boxes->allText()));
            break;
        }
        // The notification goes out as the program's timer would hand it on.
        while (b.dm->deliverOne()) {
        }
    }
    b.boxes->clear();
    state.counters["lines"] = Lines;
}

// The document store's part alone: the same batch and follow-up, built once.
void BM_StoreOnly50Lines(benchmark::State &state)
{
    Bench &b = bench();
    const QStringList batch = b.w->SetSaveSql();
    const QStringList follow = b.w->SetCmdSql();
    for (auto _ : state) {
        QString lsh, err;
        TCommandInfo cmd;
        cmd.MessageID = MsgRecordAdded;
        cmd.Par1 = u"Shdzbst"_s;
        if (!b.dm->dmDjbcA(batch, follow, lsh, err, u"Shdzbst"_s, cmd, 8)) {
            state.SkipWithError(qPrintable(err));
            break;
        }
        while (b.dm->deliverOne()) {
        }
    }
}

void BM_ChecksBeforeSaving50Lines(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        if (!b.w->BeforeSaveCheck()) {
            state.SkipWithError(qPrintable(b.boxes->allText()));
            break;
        }
    }
}

void BM_BuildSaveBatch50Lines(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        const QStringList batch = b.w->SetSaveSql();
        benchmark::DoNotOptimize(batch.size());
    }
}

void BM_RecalcRowAndTotals50Lines(benchmark::State &state)
{
    Bench &b = bench();
    int row = 1;
    for (auto _ : state) {
        b.w->ReCalc(row);
        row = row % Lines + 1;
    }
}

} // namespace

BENCHMARK(BM_SaveNote50Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StoreOnly50Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChecksBeforeSaving50Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSaveBatch50Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcRowAndTotals50Lines)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { theBench.reset(); });
}
