// Printing statements of 500 delivery notes into a PDF, as the print windows do it (template loaded, data
// handed to the engine with its aliases, laid out, printed through the printer into a PDF file), once the
// rows have been read from a real account set: the note statement (one row per note) and the detail
// statement (ten lines per note). Also one delivery note on its own, the latency of a single print, and the
// template chooser's opening: the first one of a new process (its fonts, the system's printers, the template
// database's first query) and those after it.

#include "benchmain.h"
#include "testfixtures.h"

#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "print/dayinsupport.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "print/tfrmbaobiaodayin.h"
#include "print/tfrmsonhuodandayin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int Notes = 500;
constexpr int LinesPerNote = 10;

QString templateFile(const QString &name)
{
    // The default templates beside the sources (the build passes this file by its full path).
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + u"/../src/print/templates/"_s + name;
}

struct Fixture
{
    TestAccountSet set;
    TDm1 dm;
    fb::Attachment templates; // the floor's own attachment of the template database
    QTemporaryDir out;
    DataPacket notes, lines, oneHeader, oneNoteLines;

    Fixture()
    {
        if (!set.isValid() || !loginDefaultOperator(dm, set))
            qFatal("account set: %s", qPrintable(set.error()));
        set.addMasterData();
        QStringList sqls;
        for (int n = 1; n <= Notes; ++n) {
            const QString lsh = u"L%1"_s.arg(n, 5, 10, QLatin1Char('0'));
            sqls << u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh) values ("_s +
                        QuotedStr(lsh) + u","_s + QuotedStr(u"No-%1"_s.arg(n, 5, 10, QLatin1Char('0'))) +
                        u", '客户甲', '默认员工', '2017-5-9', 150, 5, 100, 1, 1)"_s;
            for (int i = 1; i <= LinesPerNote; ++i)
                sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(lsh) + u","_s +
                            QString::number(i) + u", '不锈钢螺丝', 'M6×20', '盒', 1.5, 10, 15)"_s;
        }
        set.execute(sqls);
        TCols_vo z, mx, cb;
        ShdZbzdSetPro(z);
        ShdMxZbzdSetPro(mx);
        ShdCbzdSetPro(cb);
        QList<DataPacket> data;
        if (!dm.dmGetSj1({z.GetSql() + u" from shdzbst order by djbh"_s,
                          mx.GetSql() + u" from shdmxst order by djbh, xh"_s,
                          z.GetSql() + u" from shdzbst where lsh = 'L00001'"_s,
                          cb.GetSql() + u" from shdcb where lsh = 'L00001' order by xh"_s},
                         Qx::WuXu, data))
            qFatal("query failed");
        if (!dm.ConToDyMbDb())
            qFatal("template database");
        templates.open(set.path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        for (const QString &name : {u"A4送货单"_s, u"二等分送货单"_s, u"三等分送货单"_s})
            templates.execute(u"insert into dymb(mblx, mbm, mb) values ('ShdMb', ?, ?)"_s,
                              {name, QByteArray("<report version=\"1\"/>")});
        notes = data.at(0);
        lines = data.at(1);
        oneHeader = data.at(2);
        oneNoteLines = data.at(3);
        CurXtszInfo.GonSiMin = u"星河五金有限公司"_s;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
    return int(QString::fromLatin1(f.readAll()).count(page));
}

template <class Window> void printStatement(benchmark::State &state, const QString &templ, const DataPacket &rows)
{
    Fixture &fx = fixture();
    const QString pdf = fx.out.filePath(u"statement.pdf"_s);
    DaYin::SetPrinterSetup({.printers = {}, .defaultPrinter = {}, .outputPdf = pdf});
    int pages = 0;
    for (auto _ : state) {
        Window frm;
        frm.ChuShiZhi();
        frm.MuBanLeiXin = u"bench"_s;
        frm.MuBanFile = templateFile(templ);
        frm.Cds1 = rows;
        if (!frm.ZhiJieDaYin())
            state.SkipWithError("print failed");
        pages = frm.FrxRpt1.document().pageCount();
    }
    if (pdfPages(pdf) != pages)
        state.SkipWithError("the PDF does not hold the pages laid out");
    state.counters["rows"] = rows.rowCount();
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_NoteStatementPdf(benchmark::State &state)
{
    printStatement<TFrmSonHuoDanJuDuiZangDaYin>(state, u"shdjtj.srt"_s, fixture().notes);
}

void BM_DetailStatementPdf(benchmark::State &state)
{
    printStatement<TFrmSonHuoMinXiDuiZangDaYin>(state, u"shmxtj.srt"_s, fixture().lines);
}

void BM_OneDeliveryNotePdf(benchmark::State &state)
{
    Fixture &fx = fixture();
    const QString pdf = fx.out.filePath(u"note.pdf"_s);
    DaYin::SetPrinterSetup({.printers = {}, .defaultPrinter = {}, .outputPdf = pdf});
    for (auto _ : state) {
        TFrmSonHuoDanDaYin frm;
        frm.ChuShiZhi();
        frm.MuBanLeiXin = u"ShdMb"_s;
        frm.MuBanMin = u"A4送货单"_s;
        frm.MuBanFile = templateFile(u"shd_a4.srt"_s);
        frm.CdsZb = fx.oneHeader;
        frm.CdsCb = fx.oneNoteLines;
        if (!frm.ZhiJieDaYin())
            state.SkipWithError("print failed");
    }
    if (pdfPages(pdf) != 1)
        state.SkipWithError("the note is not one page");
}

// Opens the chooser of kind ShdMb on the fixture's account set, with the system's printers, and returns the
// time from the call until its list, printers and copies are filled (the chooser is cancelled then).
qint64 openChooser(Fixture &fx)
{
    TfrmDanJuMuBanXuanZe chooser;
    chooser.ChuShiZhi();
    chooser.MuBanLeiXin = u"ShdMb"_s;
    QElapsedTimer clock;
    qint64 ns = -1;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &chooser, [&] {
        if (!chooser.ListLoaded)
            return;
        ns = clock.nsecsElapsed();
        poll.stop();
        chooser.btn2Click();
    });
    poll.start();
    clock.start();
    chooser.showModalDialog();
    Q_UNUSED(fx);
    return ns;
}

// The floor: the template list's own query, prepared once, in a read-only transaction of its own on an
// attachment of the template database.
qint64 listQuery(Fixture &fx)
{
    QElapsedTimer clock;
    clock.start();
    fb::TransactionOptions readOnly;
    readOnly.readOnly = true;
    fb::Transaction tr(fx.templates, readOnly);
    const DataPacket names =
        tr.query(u"select mbm from dymb where mblx = ? order by mbm asc"_s, {u"ShdMb"_s}, fb::Reuse::Kept);
    tr.commit();
    const qint64 ns = clock.nsecsElapsed();
    return names.rowCount() > 0 ? ns : -1;
}

// The chooser's first opening in a new process: each iteration starts this program again, which opens the
// chooser once and says how long it took (manual time: the process start and the account set are not counted).
void BM_ChooserFirstOpening(benchmark::State &state)
{
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        child.start(self, {u"--chooser-first-opening"_s});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the chooser did not open in the child");
            return;
        }
        const QByteArray out = child.readAllStandardOutput().trimmed();
        state.SetIterationTime(out.toDouble() / 1e9);
    }
}

void BM_ChooserOpening(benchmark::State &state)
{
    Fixture &fx = fixture();
    DaYin::SetPrinterSetup({});
    openChooser(fx); // the process's first
    qint64 floor = 0;
    for (auto _ : state) {
        const qint64 ns = openChooser(fx);
        if (ns < 0) {
            state.SkipWithError("the list was not loaded");
            return;
        }
        state.SetIterationTime(ns / 1e9);
        floor += listQuery(fx);
    }
    state.counters["list query (floor), ms"] = double(floor) / 1e6 / double(qMax<qint64>(1, state.iterations()));
}

} // namespace

BENCHMARK(BM_NoteStatementPdf)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DetailStatementPdf)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OneDeliveryNotePdf)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ChooserFirstOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ChooserOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--chooser-first-opening") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        Fixture &fx = fixture();
        DaYin::SetPrinterSetup({});
        const qint64 ns = openChooser(fx);
        std::printf("%lld\n", static_cast<long long>(ns));
        return ns < 0 ? 1 : 0;
    }
    return RunBenchmarks(argc, argv);
}
