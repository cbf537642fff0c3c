// The gateway against a raw Firebird attachment, in one run on one account set: a one-statement query batch,
// a command batch of three updates, and the save of a new note of 10 and of 50 lines, each next to its floor:
// the same work done directly through the Firebird layer in the engine's fastest way (statements prepared
// once, values as parameters, one transaction). The account set is a real database file with forced writes on
// (as every account set has them), so the commit's synchronous writes are part of every save on both sides.
//
// The engine mode is chosen per process (firebird.conf of the process's root), so the raw query side also runs
// in a child process of this program with a root of its own that says ServerMode = Super (the exclusive
// mode), on an account set of its own; its times are printed with the rest and enter the ratios.
//
// The same query batch and saves run against a Firebird server of the run's own on 127.0.0.1 (BM_Server_*), on
// an account set created on it as the chooser does, each beside its floor over the same wire.
//
// The saves are measured one by one, gateway and floor in turn, so that both see the same disk and the same
// table size: 1,000 pairs on the new account set (10 and 50 lines), then 1,000 pairs of 10 lines after the table
// has been filled to 100,000 notes. Their counters give the median and mean of the first and the last 100 saves
// of each side, in milliseconds, and the ratios gateway / floor.

#include "benchmain.h"
#include "exclusivemode.h"
#include "testfixtures.h"

#include "common/fixeddecimal.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/statement.h"
#include "gateway/fb/transaction.h"
#include "gateway/tdm1.h"
#include "common/inifile.h"
#include "gateway/accountsets.h"
#include "gateway/passwordhash.h"
#include "gateway/session.h"
#include "testfbserver.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString OperatorSql = u"select ID, ygxm, mm, Qx from ygzl where kdl = 1 and ygxm = ?"_s;
const QString QuerySql = u"select * from bhgz where stm = 'SHDZBST'"_s;
const QStringList Updates{u"update xtsz set gsm = '某某公司'"_s,
                          u"update bhgz set bhw = '4206' where stm = 'SHDZBST'"_s,
                          u"update ygzl set bz = '备注' where ygxm = '默认员工'"_s};
// Saves per measurement; SENDORA_BENCH_SAVES (at least 200) shortens a run against slow code.
int saveCount()
{
    const int n = qEnvironmentVariableIntValue("SENDORA_BENCH_SAVES");
    return n >= 200 ? n : 1000;
}
constexpr int Lines = 10;

fb::TransactionOptions readOnly()
{
    fb::TransactionOptions o;
    o.readOnly = true;
    return o;
}

// Milliseconds of one save of a new note through the gateway; the notification queue is emptied after it.
double timedGatewaySave(TDm1 &dm, const QStringList &cmds)
{
    QString lsh, err;
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordAdded;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = dm.dmDjbcA(cmds, QVariant(), lsh, err, u"Shdzbst"_s, cmd, 8);
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(err));
        std::exit(1);
    }
    TCommandInfo c;
    while (dm.commandList().First(c))
        dm.commandList().DelFirstCommand();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// The floor of a save: the same rows inserted by two statements prepared once, every value a parameter
// (numbers as exact scaled integers), in one transaction, and the commit.
struct FloorSaves
{
    std::unique_ptr<fb::Statement> floorHeader, floorLine;
    int rawNotes = 0;

    double save(fb::Attachment &raw, int lines)
    {
        if (!floorHeader) {
            fb::Transaction prep(raw);
            floorHeader = std::make_unique<fb::Statement>(
                prep, u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, lry) values (?, ?, ?, ?, "
                      u"current_date, ?, ?, ?)"_s);
            floorLine = std::make_unique<fb::Statement>(
                prep,
                u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
            prep.commit();
        }
        ++rawNotes;
        const QString key = u"R"_s + QString::number(rawNotes);
        const QString number = u"R-"_s + QString::number(rawNotes).rightJustified(8, u'0');
        const QVariant customer = u"客户甲"_s, handler = u"默认员工"_s, goods = u"螺丝"_s, model = u"M6"_s,
                       unit = u"个"_s;
        const QVariant total = QVariant::fromValue(FixedDecimal::fromInt(30)),
                       price = QVariant::fromValue(FixedDecimal::fromText(u"1.5"_s)),
                       quantity = QVariant::fromValue(FixedDecimal::fromInt(2)),
                       amount = QVariant::fromValue(FixedDecimal::fromInt(3));
        const auto t0 = std::chrono::steady_clock::now();
        fb::Transaction tr(raw);
        floorHeader->execute(tr, {key, number, customer, handler, total, 1, handler});
        for (int i = 1; i <= lines; ++i)
            floorLine->execute(tr, {key, i, goods, model, unit, price, quantity, amount, number});
        tr.commit();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
};

// One account set for the whole run, logged in through the gateway, and a raw attachment beside it.
struct Bench
{
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestAccountSet> set = std::make_unique<TestAccountSet>();
    std::unique_ptr<TDm1> dm;
    fb::Attachment raw;

    Bench()
    {
        if (!set->isValid()) {
            std::fprintf(stderr, "account set: %s\n", qPrintable(set->error()));
            std::exit(1);
        }
        set->addMasterData();
        // Six running digits, so that the 100,000 notes below and the saves after them share one month.
        set->execute(u"update bhgz set bhw = '4206'"_s);
        dm = std::make_unique<TDm1>();
        if (!loginDefaultOperator(*dm, *set)) {
            std::fprintf(stderr, "login failed\n");
            std::exit(1);
        }
        raw.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
        std::fprintf(stderr, "forced writes: %s\n",
                     raw.query(u"select mon$forced_writes from mon$database"_s).value(0, 0).toInt() ? "on" : "off");
        // The engine's mode as the file shows it: in its exclusive mode the engine locks every database file it
        // has open for itself alone, so not even a shared lock can be had beside it.
        const int fd = ::open(QFile::encodeName(set->dataFile()).constData(), O_RDONLY | O_CLOEXEC);
        const bool shareable = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        std::fprintf(stderr, "engine mode: %s\n",
                     shareable ? "shared (the file can be opened beside it)" : "exclusive (ServerMode = Super)");
    }

    // A note's statements as the entry window builds them, with the placeholders.
    static QStringList note(int lines)
    {
        QStringList sqls{u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, lry) values ('||L|S|H||', "
                         u"'||D|J|B|H||', '客户甲', '默认员工', current_date, 30, 1, '默认员工')"_s};
        for (int i = 1; i <= lines; ++i) {
            sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values ('||L|S|H||', "_s +
                        QString::number(i) + u", '螺丝', 'M6', '个', 1.5, 2, 3, '||D|J|B|H||')"_s;
        }
        return sqls;
    }

    void drainQueue()
    {
        TCommandInfo c;
        while (dm->commandList().First(c)) {
            dm->commandList().DelFirstCommand();
        }
    }

    // Milliseconds of one save through the gateway.
    double gatewaySave(const QStringList &cmds) { return timedGatewaySave(*dm, cmds); }

    // The floor of a save (FloorSaves) on the raw attachment.
    double floorSave(int lines) { return floor.save(raw, lines); }
    FloorSaves floor;

    // Notes stored straight into the tables, 10 lines each, numbered on from the last gateway number.
    void fillTo(qint64 notes)
    {
        const qint64 have = set->scalar(u"select count(*) from shdzb"_s).toLongLong();
        const QString prefix = u"No-"_s + QDate::currentDate().toString(u"yyyyMM"_s);
        const qint64 last =
            set->scalar(u"select max(cast(substring(djbh from 10) as integer)) from shdzb where djbh starting with "_s +
                        QuotedStr(prefix))
                .toLongLong();
        constexpr qint64 Chunk = 10000;
        for (qint64 from = 0; from < notes - have; from += Chunk) {
            const qint64 n = std::min(Chunk, notes - have - from);
            fb::Transaction tr(raw);
            tr.execute(u"execute block as declare i integer = 0; declare k varchar(30); begin "
                       u"while (i < %1) do begin "
                       u"k = 'F' || (%2 + i); "
                       u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, lry) values (:k, "
                       u"'%3' || lpad(%4 + :i, 6, '0'), '客户甲', '默认员工', current_date, 30, 1, '默认员工'); "
                       u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) "
                       u"select :k, x.n, '螺丝', 'M6', '个', 1.5, 2, 3 from (select 1 n from rdb$database "
                       u"union all select 2 from rdb$database union all select 3 from rdb$database "
                       u"union all select 4 from rdb$database union all select 5 from rdb$database "
                       u"union all select 6 from rdb$database union all select 7 from rdb$database "
                       u"union all select 8 from rdb$database union all select 9 from rdb$database "
                       u"union all select 10 from rdb$database) x; "
                       u"i = i + 1; end end"_s.arg(n)
                           .arg(have + from)
                           .arg(prefix)
                           .arg(last + 1 + from));
            tr.commit();
        }
    }
};

std::unique_ptr<Bench> theBench;

Bench &bench()
{
    if (!theBench) {
        theBench = std::make_unique<Bench>();
    }
    return *theBench;
}

// ---------------------------------------------------------------- query batch

void BM_QueryBatch_Gateway(benchmark::State &state)
{
    Bench &b = bench();
    QList<DataPacket> data;
    for (auto _ : state) {
        if (!b.dm->dmGetSj1({QuerySql}, 2, data)) {
            state.SkipWithError("query batch failed");
            break;
        }
        benchmark::DoNotOptimize(data.size());
    }
}

// The operator check alone, as every batch runs it first.
void BM_QueryBatch_GatewayOperatorCheck(benchmark::State &state)
{
    Bench &b = bench();
    QString msg;
    for (auto _ : state) {
        if (!b.dm->QuanXianYanZen(msg, 2)) {
            state.SkipWithError(qPrintable(msg));
            break;
        }
    }
}

// The SELECT alone, prepared once, in a read-only transaction of its own.
void BM_QueryBatch_RawSelectPrepared(benchmark::State &state)
{
    Bench &b = bench();
    fb::Transaction prep(b.raw, readOnly());
    fb::Statement select(prep, QuerySql);
    prep.commit();
    for (auto _ : state) {
        fb::Transaction tr(b.raw, readOnly());
        benchmark::DoNotOptimize(select.query(tr).rowCount());
        tr.commit();
    }
}

// The SELECT alone, prepared every time.
void BM_QueryBatch_RawSelectUnprepared(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw, readOnly());
        benchmark::DoNotOptimize(tr.query(QuerySql).rowCount());
        tr.commit();
    }
}

// The floor of a query batch: the operator check and the SELECT, both prepared, in one read-only transaction.
void BM_QueryBatch_RawFloor(benchmark::State &state)
{
    Bench &b = bench();
    fb::Transaction prep(b.raw, readOnly());
    fb::Statement check(prep, OperatorSql);
    fb::Statement select(prep, QuerySql);
    prep.commit();
    for (auto _ : state) {
        fb::Transaction tr(b.raw, readOnly());
        benchmark::DoNotOptimize(check.query(tr, {u"默认员工"_s}).rowCount());
        benchmark::DoNotOptimize(select.query(tr).rowCount());
        tr.commit();
    }
}

// The same, each statement prepared every time.
void BM_QueryBatch_RawFloorUnprepared(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw, readOnly());
        benchmark::DoNotOptimize(tr.query(OperatorSql, {u"默认员工"_s}).rowCount());
        benchmark::DoNotOptimize(tr.query(QuerySql).rowCount());
        tr.commit();
    }
}

// An empty transaction: what starting and committing one costs on its own.
void BM_Transaction_ReadOnly(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw, readOnly());
        tr.commit();
    }
}

void BM_Transaction_ReadWrite(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw);
        tr.commit();
    }
}

// ---------------------------------------------------------------- command batch

void BM_CommandBatch_Gateway(benchmark::State &state)
{
    Bench &b = bench();
    QString err;
    for (auto _ : state) {
        if (!b.dm->dmExcSql(Updates, QVariant(), err, TCommandInfo(), 2)) {
            state.SkipWithError(qPrintable(err));
            break;
        }
        b.drainQueue();
    }
}

void BM_CommandBatch_RawUnprepared(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        fb::Transaction tr(b.raw);
        for (const QString &u : Updates) {
            tr.execute(u);
        }
        tr.commit();
    }
}

void BM_CommandBatch_RawPrepared(benchmark::State &state)
{
    Bench &b = bench();
    fb::Transaction prep(b.raw);
    std::vector<fb::Statement> stmts;
    for (const QString &u : Updates) {
        stmts.emplace_back(prep, u);
    }
    prep.commit();
    for (auto _ : state) {
        fb::Transaction tr(b.raw);
        for (fb::Statement &s : stmts) {
            s.execute(tr);
        }
        tr.commit();
    }
}

// ---------------------------------------------------------------- note save

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double mean(const std::vector<double> &v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Save medians by name, for the ratios printed at the end.
std::map<std::string, double> saveMedians;

std::string saveName(int lines, qint64 notesBefore)
{
    return "save of " + std::to_string(lines) + " lines, " +
           (notesBefore == 0 ? std::string("new account set") : "at " + std::to_string(notesBefore) + " notes") +
           ", median";
}

// range(0): lines of the note; range(1): notes stored before the 1,000 saves (at least; the earlier saves of
// the run stay).
void BM_SaveNote(benchmark::State &state)
{
    Bench &b = bench();
    const int lines = int(state.range(0));
    b.fillTo(state.range(1));
    const QStringList cmds = Bench::note(lines);
    state.counters["notes_before"] = double(b.set->scalar(u"select count(*) from shdzb"_s).toLongLong());
    for (auto _ : state) {
        std::vector<double> gw, rw;
        const int count = saveCount();
        gw.reserve(count);
        rw.reserve(count);
        double total = 0;
        for (int i = 0; i < count; ++i) {
            gw.push_back(b.gatewaySave(cmds));
            rw.push_back(b.floorSave(lines));
            total += gw.back() + rw.back();
        }
        state.SetIterationTime(total / 1000.0);
        const std::vector<double> gFirst(gw.begin(), gw.begin() + 100), gLast(gw.end() - 100, gw.end());
        const std::vector<double> rFirst(rw.begin(), rw.begin() + 100), rLast(rw.end() - 100, rw.end());
        state.counters["gw_first100_median_ms"] = median(gFirst);
        state.counters["gw_last100_median_ms"] = median(gLast);
        state.counters["floor_first100_median_ms"] = median(rFirst);
        state.counters["floor_last100_median_ms"] = median(rLast);
        state.counters["gw_first100_mean_ms"] = mean(gFirst);
        state.counters["gw_last100_mean_ms"] = mean(gLast);
        state.counters["floor_first100_mean_ms"] = mean(rFirst);
        state.counters["floor_last100_mean_ms"] = mean(rLast);
        state.counters["ratio_first100"] = median(gFirst) / median(rFirst);
        state.counters["ratio_last100"] = median(gLast) / median(rLast);
        state.counters["ratio_all"] = median(gw) / median(rw);
        const std::string name = saveName(lines, state.range(1));
        saveMedians[name + " (gateway)"] = median(gw);
        saveMedians[name + " (floor)"] = median(rw);
        std::fprintf(stderr,
                     "%d-line saves after %lld notes (median / mean ms): gateway first 100 %.2f / %.2f, last 100 "
                     "%.2f / %.2f; floor first 100 %.2f / %.2f, last 100 %.2f / %.2f; ratio first %.2f, last %.2f, "
                     "all %.2f\n",
                     lines, (long long)state.counters["notes_before"].value, median(gFirst), mean(gFirst),
                     median(gLast), mean(gLast), median(rFirst), mean(rFirst), median(rLast), mean(rLast),
                     median(gFirst) / median(rFirst), median(gLast) / median(rLast), median(gw) / median(rw));
    }
}

// ---------------------------------------------------------------- the same against a local Firebird server

// A server of the run's own on 127.0.0.1 (TestFbServer: Super mode, wire encryption required, loopback TCP), an
// account set created on it through the catalogue as the chooser creates one, the gateway logged in on it, and a
// raw attachment to the same database over the same wire beside it. The floors are the embedded ones' work,
// prepared once, with values as parameters, in one transaction: the fastest way the server does it.
struct ServerBench
{
    TestFbServer server;
    std::unique_ptr<ScriptedAnswers> boxes = std::make_unique<ScriptedAnswers>();
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDm1> dm;
    fb::Attachment raw;
    FloorSaves floor;

    ServerBench()
    {
        if (!server.start()) {
            std::fprintf(stderr, "server: %s\n", qPrintable(server.error));
            std::exit(1);
        }
        home = std::make_unique<TestHome>(TestHome::Options{
            u"[Server]\nUser=%1\nPassword=%2\n"_s.arg(server.user(), server.password()).toUtf8(), true});
        InstallSettings settings = InstallSettings::load(IniFile(home->app.IniFile));
        const TServerSet set{server.host(), server.port(), server.dataFolder() + u"/bench-data.fdb"_s,
                             server.dataFolder() + u"/bench-dymb.fdb"_s};
        boxes->setDefaultInput(u"888"_s);
        const TZtInfo saved = CurZtInfo;
        const TAppInfo_vo savedApp = AppInfo;
        home->makeCurrent();
        TZtInfo zt;
        QString msg;
        const bool ok = dmXinJianZangTao(home->catalogue, home->app, settings,
                                         [&](TZtXinXi &info) {
                                             info = {u"服务器"_s, u"fwq"_s, {}, set};
                                             return checkZtXinXi(info).isEmpty();
                                         }) &&
                        JinRuZangTao(home->app, u"服务器"_s, u"fwq"_s, zt, set);
        CurZtInfo = zt;
        dm = std::make_unique<TDm1>();
        dm->applySettings(settings);
        const bool in = ok && dm->dmConToZtDb() && dm->dmDenLuYanZen(u"默认员工"_s, passwordHash({}), msg);
        // The embedded benchmarks go on with their own account set; this module keeps its open connections.
        CurZtInfo = saved;
        AppInfo = savedApp;
        if (!in) {
            QFile log(home->app.LogFile);
            const QString detail = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            std::fprintf(stderr, "server account set: %s %s %s\n", qPrintable(boxes->allText()), qPrintable(msg),
                         qPrintable(detail));
            std::exit(1);
        }
        raw.open(set.database(set.DataDb), server.user(), server.password());
        raw.execute(u"update bhgz set bhw = '4206'"_s);
        // The customer and goods the notes name, as the embedded account set has them.
        raw.execute(u"insert into wldwzl(id, dwmc) values ('20170501000000001', '客户甲')"_s);
        raw.execute(
            u"insert into spzl(id, spmc, xhgg, dw, dj) values ('20170501000000003', '螺丝', 'M6', '个', 1.5)"_s);
    }

    double gatewaySave(const QStringList &cmds) { return timedGatewaySave(*dm, cmds); }
    double floorSave(int lines) { return floor.save(raw, lines); }
};

std::unique_ptr<ServerBench> theServerBench;

ServerBench *serverBench(benchmark::State &state)
{
    if (!TestFbServer::available()) {
        state.SkipWithError(qPrintable(TestFbServer::missingReason()));
        return nullptr;
    }
    if (!theServerBench)
        theServerBench = std::make_unique<ServerBench>();
    return theServerBench.get();
}

void BM_Server_QueryBatch_Gateway(benchmark::State &state)
{
    ServerBench *b = serverBench(state);
    if (!b)
        return;
    QList<DataPacket> data;
    for (auto _ : state) {
        if (!b->dm->dmGetSj1({QuerySql}, 2, data)) {
            state.SkipWithError("query batch failed");
            break;
        }
        benchmark::DoNotOptimize(data.size());
    }
}

// The floor over the wire: the operator check and the SELECT, both prepared, in one read-only transaction.
void BM_Server_QueryBatch_RawFloor(benchmark::State &state)
{
    ServerBench *b = serverBench(state);
    if (!b)
        return;
    fb::Transaction prep(b->raw, readOnly());
    fb::Statement check(prep, OperatorSql);
    fb::Statement select(prep, QuerySql);
    prep.commit();
    for (auto _ : state) {
        fb::Transaction tr(b->raw, readOnly());
        benchmark::DoNotOptimize(check.query(tr, {u"默认员工"_s}).rowCount());
        benchmark::DoNotOptimize(select.query(tr).rowCount());
        tr.commit();
    }
}

// range(0): lines of the note. Saves through the gateway and floor saves in turn, as BM_SaveNote does.
void BM_Server_SaveNote(benchmark::State &state)
{
    ServerBench *b = serverBench(state);
    if (!b)
        return;
    const int lines = int(state.range(0));
    const QStringList cmds = Bench::note(lines);
    for (auto _ : state) {
        std::vector<double> gw, rw;
        const int count = std::max(200, saveCount() / 5);
        double total = 0;
        for (int i = 0; i < count; ++i) {
            gw.push_back(b->gatewaySave(cmds));
            rw.push_back(b->floorSave(lines));
            total += gw.back() + rw.back();
        }
        state.SetIterationTime(total / 1000.0);
        state.counters["gw_median_ms"] = median(gw);
        state.counters["floor_median_ms"] = median(rw);
        state.counters["ratio"] = median(gw) / median(rw);
        const std::string name = "server: " + saveName(lines, 0);
        saveMedians[name + " (gateway)"] = median(gw);
        saveMedians[name + " (floor)"] = median(rw);
        std::fprintf(stderr, "server: %d-line saves (median ms): gateway %.2f, floor %.2f, ratio %.2f\n", lines,
                     median(gw), median(rw), median(gw) / median(rw));
    }
}

} // namespace

BENCHMARK(BM_QueryBatch_Gateway);
BENCHMARK(BM_QueryBatch_GatewayOperatorCheck);
BENCHMARK(BM_QueryBatch_RawSelectPrepared);
BENCHMARK(BM_QueryBatch_RawSelectUnprepared);
BENCHMARK(BM_QueryBatch_RawFloor);
BENCHMARK(BM_QueryBatch_RawFloorUnprepared);
BENCHMARK(BM_Transaction_ReadOnly);
BENCHMARK(BM_Transaction_ReadWrite);
BENCHMARK(BM_CommandBatch_Gateway)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandBatch_RawUnprepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandBatch_RawPrepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNote)
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({10, 100000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Server_QueryBatch_Gateway);
BENCHMARK(BM_Server_QueryBatch_RawFloor);
BENCHMARK(BM_Server_SaveNote)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (ExclusiveMode::isChild())
        return RunBenchmarks(argc, argv, [] {
            theBench.reset();
            theServerBench.reset();
        });
    const std::string ex = ExclusiveMode::Prefix;
    std::vector<BenchRatio> ratios{
        {"BM_QueryBatch_Gateway", "BM_QueryBatch_RawFloor"},
        {"BM_QueryBatch_Gateway", ex + "BM_QueryBatch_RawFloor"},
        {"BM_QueryBatch_Gateway", "BM_QueryBatch_RawSelectPrepared"},
        {"BM_QueryBatch_Gateway", ex + "BM_QueryBatch_RawSelectPrepared"},
        {ex + "BM_QueryBatch_Gateway", ex + "BM_QueryBatch_RawFloor"},
        {"BM_QueryBatch_RawFloor", ex + "BM_QueryBatch_RawFloor"},
        {"BM_Transaction_ReadOnly", ex + "BM_Transaction_ReadOnly"},
        {"BM_CommandBatch_Gateway", "BM_CommandBatch_RawPrepared"},
        {"BM_Server_QueryBatch_Gateway", "BM_Server_QueryBatch_RawFloor"},
        {"BM_Server_QueryBatch_Gateway", "BM_QueryBatch_Gateway"},
    };
    for (const int lines : {10, 50})
        ratios.push_back(
            {"server: " + saveName(lines, 0) + " (gateway)", "server: " + saveName(lines, 0) + " (floor)"});
    for (const auto &[lines, notes] : {std::pair{10, 0}, std::pair{50, 0}, std::pair{10, 100000}})
        ratios.push_back({saveName(lines, notes) + " (gateway)", saveName(lines, notes) + " (floor)"});
    return RunBenchmarks(
        argc, argv,
        [] {
            theBench.reset();
            theServerBench.reset();
        },
        ratios,
        [&] {
            // The raw query side (and the gateway's query batch) once more in the exclusive mode.
            std::map<std::string, double> times =
                ExclusiveMode::times(u"^BM_(QueryBatch_(Gateway|Raw.*)|Transaction_.*)$"_s, argc, argv);
            times.merge(saveMedians);
            return times;
        });
}
