// The category tree and the picker on 500 and 5,000 categories: building the tree from a packet and
// painting it, the lookups the list window makes on every notification and selection, and opening the
// picker on a real account set (query, tree, preselection).

#include "benchmain.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "testfixtures.h"

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// `n` categories: n / 50 top-level ones, each with the rest spread below it in two levels.
struct Category
{
    QString code, name, parent;
    int level;
};
QList<Category> categories(int n)
{
    QList<Category> list;
    const int tops = qMax(1, n / 50);
    for (int t = 0; t < tops; ++t)
        list.append({u"t%1"_s.arg(t), u"大类%1"_s.arg(t), {}, 1});
    for (int i = 0; list.size() < n; ++i) {
        const int t = i % tops;
        if (i % 5 == 0 || list.last().level == 3)
            list.append({u"c%1"_s.arg(i), u"小类%1"_s.arg(i), u"t%1"_s.arg(t), 2});
        else
            list.append({u"c%1"_s.arg(i), u"细类%1"_s.arg(i), list.last().code, 3});
    }
    return list;
}

DataPacket packet(int n)
{
    DataPacket p;
    p.addField({u"LBBH"_s, FieldType::Text, 30});
    p.addField({u"LBMC"_s, FieldType::Text, 10});
    p.addField({u"FLBH"_s, FieldType::Text, 30});
    for (const Category &c : categories(n))
        p.appendRow({c.code, c.name, c.parent.isEmpty() ? QVariant() : QVariant(c.parent)});
    return p;
}

void BM_FillAndPaint(benchmark::State &state)
{
    const DataPacket p = packet(int(state.range(0)));
    TFenLeiTree tree;
    tree.resize(300, 600);
    tree.show();
    for (auto _ : state) {
        tree.fillFromPacket(p);
        tree.expandAll(); // worst case: every branch open
        tree.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillAndPaint)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FindLastCode(benchmark::State &state)
{
    const DataPacket p = packet(int(state.range(0)));
    TFenLeiTree tree;
    tree.fillFromPacket(p);
    const QString last = p.value(p.rowCount() - 1, 0).toString();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.findByCode(last));
}
BENCHMARK(BM_FindLastCode)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ChildCodesOfRoot(benchmark::State &state)
{
    TFenLeiTree tree;
    tree.fillFromPacket(packet(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(TFenLeiTree::childCodes(tree.rootItem()));
}
BENCHMARK(BM_ChildCodesOfRoot)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One account set per size, kept for the whole run.
struct AccountSet
{
    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
};
AccountSet &accountSet(int n)
{
    static std::map<int, AccountSet> sets;
    AccountSet &a = sets[n];
    if (!a.set) {
        a.set = std::make_unique<TestAccountSet>();
        QStringList sqls;
        for (const Category &c : categories(n))
            sqls << u"insert into spfl(lbbh, lbmc, flbh, cc) values ("_s + QuotedStr(c.code) + u","_s +
                        QuotedStr(c.name) + u","_s + (c.parent.isEmpty() ? u"null"_s : QuotedStr(c.parent)) + u","_s +
                        QString::number(c.level) + u")"_s;
        a.set->execute(sqls);
    }
    // The session records point at one account set at a time.
    a.dm.reset();
    a.dm = std::make_unique<TDm1>();
    if (!loginDefaultOperator(*a.dm, *a.set))
        qFatal("login failed");
    return a;
}

void BM_OpenPicker(benchmark::State &state)
{
    const int n = int(state.range(0));
    AccountSet &a = accountSet(n);
    TfrmFenLeiXuanZe dlg;
    dlg.FlTb = u"spfl"_s;
    dlg.SelectedFenLei = categories(n).last().code;
    dlg.ChuShiZhi();
    dlg.resize(420, 480);
    dlg.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!dlg.loadTree())
            state.SkipWithError("query failed");
        dlg.repaint();
        QApplication::processEvents();
    }
    a.dm.reset();
}
BENCHMARK(BM_OpenPicker)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    SetMessageHandler([](MessageKind, const QString &, const QString &text) {
        qWarning("%s", qPrintable(text));
        return false;
    });
    return RunBenchmarks(argc, argv);
}
