/*
 * Runs the report engine over randomly damaged copies of real templates and data files and checks
 * that each copy is either refused with a message or carried through to pages and exports.
 * initTestCase() collects the seeds, seeds the one random generator and creates the hang guard.
 * templates() and data() then draw inputs through mutate(), pass them by skip(), time the round
 * with arm() and disarm(), and hand what loads to runOne(). The random sequence runs on from
 * templates() into data(), so a data round repeats only with the same seed number, seed files,
 * round count and choice of test functions.
 */
#include "reporttestsupport.h"

#include "fuzzhangguard.h"

#include "report/reportdataloader.h"
#include "report/reportengine.h"
#include "report/reporthtmlexporter.h"
#include "report/reportpagepainter.h"
#include "report/reportrtfexporter.h"
#include "report/reporttemplateio.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Bounded mutation fuzzing of the two kinds of user file the engine reads: templates and data.
// Each round mutates a seed (the test templates and any other .srt in the source tree, their data
// files), loads it and, when it loads, lays it out, paints the first and last page and writes HTML
// and RTF (every 16th round also PDF, PNG and both xlsx kinds). A round that crashes ends the run
// with its seed in the log; one that takes over 10 s is a hang and aborts it.
//
// SENDORA_FUZZ_ROUNDS (default 400 per target) and SENDORA_FUZZ_SEED (default 1) change the run.
class TestReportFuzz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void templates();
    void data();

private:
    // A template and the JSON it is laid out over. initTestCase() also fills one from a braced
    // list, so the fields must stay in this order. Empty json means there was no data file:
    // templates() then lays out without data sets and data() leaves the seed out.
    struct Seed
    {
        QString name;
        QByteArray templateBytes;
        QByteArray json;
    };
    void runOne(const ReportTemplate &report, const QList<ReportDataSet> &sets, bool exports);
    QByteArray mutate(QByteArray bytes, const QList<QByteArray> &dictionary);
    void arm(const QByteArray &what);
    bool skip(int round, const QByteArray &input, const QString &suffix);
    void disarm();

    // The test templates come first, sorted by name, then the rest of the tree. Template round n
    // takes entry n % size, so a new template changes which seed an old round number stands for.
    QList<Seed> m_seeds;
    int m_rounds = 400;
    quint32 m_seed = 1;
    QRandomGenerator m_random;
    QTemporaryDir m_dir;
    QImage m_canvas{210, 297, QImage::Format_RGB32};
    qint64 m_slowestMs = 0;
    QByteArray m_slowest;

    // the hang guard: aborts when one round runs for more than hangSeconds
    static constexpr int hangSeconds = 10;
    std::unique_ptr<FuzzHangGuard> m_hang;
    QByteArray m_current;
};

void TestReportFuzz::initTestCase()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("SENDORA_FUZZ_ROUNDS", &ok);
    // Only a whole number above zero replaces the default; unset, unreadable or 0 leaves 400
    // rounds.
    if (ok && rounds > 0)
        m_rounds = rounds;
    const int seed = qEnvironmentVariableIntValue("SENDORA_FUZZ_SEED", &ok);
    // 0 is a valid seed too, and a negative number wraps: -1 becomes 4294967295.
    if (ok)
        m_seed = quint32(seed);
    // The generator is seeded here and nowhere else; the same number gives the same draws, which
    // is what makes a failed round repeatable.
    m_random.seed(m_seed);
    QVERIFY(m_dir.isValid());

    // the test templates with their data, then any other template in the tree with the data of the
    // test template whose bands it resembles least: the first one
    QStringList seen;
    QDirIterator own(ReportTest::dataPath(QString()), {QStringLiteral("*.srt")}, QDir::Files);
    while (own.hasNext()) {
        const QString path = own.next();
        // chopped(4) takes off ".srt", so groups.srt is paired with groups.json. The template must
        // open, while a missing data file just leaves json empty.
        QFile t(path), j(path.chopped(4) + QStringLiteral(".json"));
        QVERIFY(t.open(QIODevice::ReadOnly));
        Seed s;
        s.name = QFileInfo(path).fileName();
        s.templateBytes = t.readAll();
        if (j.open(QIODevice::ReadOnly))
            s.json = j.readAll();
        m_seeds.append(s);
        // Canonical paths, with links and ".." resolved, let the walk over the whole tree below
        // recognise these files and not add them twice.
        seen.append(QFileInfo(path).canonicalFilePath());
    }
    QVERIFY(!m_seeds.isEmpty());
    // QDirIterator promises no order. Sorting fixes which test template is first(), the one that
    // lends its data to the templates added below.
    std::sort(m_seeds.begin(), m_seeds.end(), [](const Seed &a, const Seed &b) { return a.name < b.name; });
    QDirIterator tree(QStringLiteral(SENDORA_SOURCE_ROOT), {QStringLiteral("*.srt")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (tree.hasNext()) {
        const QString path = tree.next();
        // The text "/build" anywhere in the path rules a file out, so copies under folders such as
        // build or build-debug give no seeds.
        if (seen.contains(QFileInfo(path).canonicalFilePath()) || path.contains(QLatin1String("/build")))
            continue;
        QFile t(path);
        if (!t.open(QIODevice::ReadOnly))
            continue;
        m_seeds.append({QFileInfo(path).fileName(), t.readAll(), m_seeds.first().json});
    }
    qInfo("fuzz: %d seeds, %d rounds per target, seed %u", int(m_seeds.size()), m_rounds, m_seed);

    // arm() and disarm() use the guard without a null check, so it has to exist before the first
    // round.
    m_hang = std::make_unique<FuzzHangGuard>(hangSeconds);
}

void TestReportFuzz::cleanupTestCase()
{
    m_hang.reset();
    qInfo("fuzz: slowest round %lld ms (%s)", m_slowestMs, m_slowest.constData());
}

void TestReportFuzz::arm(const QByteArray &what)
{
    m_current = what;
    m_hang->arm(what);
}

// SENDORA_FUZZ_FROM=n runs only rounds n and later (the earlier ones are still drawn, so round n is
// the same); SENDORA_FUZZ_SAVE=dir writes each round's input there before it runs, so the input of a
// round that crashes can be replayed with sendora-report.
bool TestReportFuzz::skip(int round, const QByteArray &input, const QString &suffix)
{
    // Read once, on the first call, and shared by templates() and data(), so the same lower bound
    // applies to both. Unset gives 0 and no round is skipped.
    static const int from = qEnvironmentVariableIntValue("SENDORA_FUZZ_FROM");
    if (round < from)
        return true;
    static const QString save = qEnvironmentVariable("SENDORA_FUZZ_SAVE");
    if (!save.isEmpty()) {
        // One fixed name per kind of input, overwritten by each round of that kind, so the newest
        // file after a crash is the one to replay. If it cannot be opened the round runs all the
        // same.
        QFile file(save + QStringLiteral("/current.") + suffix);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(input);
    }
    return false;
}

// Takes the elapsed milliseconds from the guard and keeps the longest time with its label; on a
// tie the earlier round stays.
void TestReportFuzz::disarm()
{
    const qint64 ms = m_hang->disarm();
    if (ms > m_slowestMs) {
        m_slowestMs = ms;
        m_slowest = m_current;
    }
}

// Returns a copy with one to three random edits, the kind drawn from 16 numbers: 0, 1 and 2 change
// a byte, drop a span or copy one, 3 to 10 (half of the draws) insert a token, 11 to 13 put in an
// extreme number, 14 and 15 repeat a line. The draws all come from m_random, so one draw more or
// less here shifts the inputs of later rounds.
QByteArray TestReportFuzz::mutate(QByteArray bytes, const QList<QByteArray> &dictionary)
{
    const int edits = 1 + int(m_random.bounded(3));
    // positions at the start of a UTF-8 sequence, so that most copies stay readable text
    auto boundary = [&bytes](int i) {
        // Bytes of the form 10xxxxxx continue a character: in 年 (E5 B9 B4) a position on B9 or B4
        // moves on to the byte after B4.
        while (i < bytes.size() && (uchar(bytes.at(i)) & 0xC0) == 0x80)
            ++i;
        return i;
    };
    // An edit can empty the array; there is then no position left to draw, so the loop ends.
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const int at = boundary(int(m_random.bounded(qsizetype(bytes.size()))));
        const int kind = int(m_random.bounded(16));
        if (kind == 0) {
            bytes[at] = char(m_random.bounded(256));
        } else if (kind == 1) {
            // Up to 59 bytes, lengthened to the end of a character. A span that reaches past the
            // end just cuts off the tail.
            bytes.remove(at, boundary(at + int(m_random.bounded(60))) - at);
        } else if (kind == 2) { // a span of the file again somewhere
            const int from = boundary(int(m_random.bounded(qsizetype(bytes.size()))));
            bytes.insert(at, bytes.mid(from, boundary(from + int(m_random.bounded(200))) - from));
        } else if (kind <= 10) {
            // a token of the format where it keeps the file readable more often than not: an
            // attribute after the name of an element, anything else after the end of a tag
            const QByteArray token = dictionary.at(int(m_random.bounded(qsizetype(dictionary.size()))));
            int where = at;
            if (token.startsWith(' ')) {
                // A leading space marks an attribute. The next '<' and the space after it give the
                // end of an element's name, so wrap="true" lands between "text" and its first
                // attribute. Without such a place the token goes in at the drawn position.
                const int open = int(bytes.indexOf('<', at));
                const int space = open < 0 ? -1 : int(bytes.indexOf(' ', open));
                where = space < 0 ? at : space;
            } else if (m_random.bounded(3) > 0) {
                // Two times in three the token goes behind the next '>'; otherwise, or when no '>'
                // follows, the drawn position is used as it is.
                const int close = int(bytes.indexOf('>', at));
                where = close < 0 ? at : close + 1;
            }
            bytes.insert(where, token);
        } else if (kind <= 13) { // a number replaced by an extreme one
            static const QByteArray numbers[] = {"0",     "-1",  "-0",     "1e9", "99999", "1e308",
                                                 "nan",   "inf", "0.0001", "200", "4e5",   "123456789012.339996",
                                                 "-99999"};
            // The run starts at the first digit at or after the drawn position. A minus sign is
            // not part of it, and a start inside a number replaces only the tail: 297 entered at
            // the 9 can become 21e9.
            int start = at;
            while (start < bytes.size() && !(bytes.at(start) >= '0' && bytes.at(start) <= '9'))
                ++start;
            int end = start;
            while (end < bytes.size() && ((bytes.at(end) >= '0' && bytes.at(end) <= '9') || bytes.at(end) == '.'))
                ++end;
            if (end > start)
                bytes.replace(start, end - start, numbers[m_random.bounded(int(std::size(numbers)))]);
        } else { // a line repeated many times (long texts, many rows or bands)
            // In the first line lastIndexOf() gives -1, which + 1 turns into the start, 0. A
            // position on a newline itself yields an empty line and so no change.
            const int lineStart = int(bytes.lastIndexOf('\n', at)) + 1;
            int lineEnd = int(bytes.indexOf('\n', at));
            if (lineEnd < 0)
                lineEnd = int(bytes.size());
            // The + 1 takes the newline along, so that the copies stay lines of their own.
            const QByteArray line = bytes.mid(lineStart, lineEnd - lineStart + 1);
            // Lines under 400 bytes are repeated 1 to 40 times, so one edit adds at most 40 × 399
            // = 15,960 bytes.
            if (line.size() < 400)
                bytes.insert(lineStart, line.repeated(1 + int(m_random.bounded(40))));
        }
    }
    return bytes;
}

// Uses a new engine for each call, so no engine state passes between rounds. A failed QVERIFY
// returns from here only; the callers find it through QTest::currentTestFailed().
void TestReportFuzz::runOne(const ReportTemplate &report, const QList<ReportDataSet> &sets, bool exports)
{
    ReportEngine engine;
    for (const auto &ds : sets)
        engine.setDataSet(ds);
    ReportTest::registerFunctions(engine);
    engine.setTemplate(report);
    engine.setScriptTimeLimit(300);
    engine.setPageLimit(300);
    // The result is not checked: a damaged expression makes prepare() return false while a
    // document still comes out, and that document is what the checks below look at.
    engine.prepare();
    const ReportDocument &doc = engine.document();
    // The last page is painted by the index pageCount() - 1, so an empty document has to stop
    // here.
    QVERIFY(doc.pageCount() >= 1);
    ReportPagePainter painter(doc);
    {
        QPainter p(&m_canvas);
        painter.paint(&p, 0, 1.0);
        painter.paint(&p, doc.pageCount() - 1, 1.0);
    }
    QVERIFY(ReportHtmlExporter::toHtml(doc).startsWith("<!DOCTYPE html>"));
    QVERIFY(ReportRtfExporter::toRtf(doc).startsWith("{\\rtf1"));
    if (!exports)
        return;
    for (auto format : {ReportEngine::ExportFormat::Pdf, ReportEngine::ExportFormat::Png,
                        ReportEngine::ExportFormat::Xlsx, ReportEngine::ExportFormat::XlsxData}) {
        QString error;
        // The format's number keeps the two xlsx kinds apart even if they share a suffix. Later
        // rounds overwrite the same files, so the directory does not fill up with exports.
        const QString file =
            m_dir.filePath(QStringLiteral("out%1.").arg(int(format)) + ReportEngine::defaultSuffix(format));
        // a failure is fine (no data rows for the data kind of xlsx) as long as it says why
        if (!engine.exportTo(format, file, &error))
            QVERIFY(!error.isEmpty());
    }
}

void TestReportFuzz::templates()
{
    // mutate() takes a token with a leading space for an attribute and any other for content, so a
    // new attribute must be added with its space.
    const QList<QByteArray> dictionary = {
        "<x>",
        "</x>",
        "<x><x a=\"1\">t</x></x>",
        "[",
        "]",
        "\"",
        "&quot;",
        "<![CDATA[[Row]]]>",
        "&#0;",
        "&lt;",
        " stretch=\"true\"",
        " keepTogether=\"true\"",
        " wrap=\"true\"",
        " shrink=\"true\"",
        " size=\"150\"",
        " clip=\"false\"",
        " everyPage=\"false\"",
        " align=\"right|bottom\"",
        " format=\"#,##0.00\"",
        " format=\"yyyy年M月d日\"",
        " format=\"0.0%\"",
        " h=\"1000\"",
        " height=\"0\"",
        " y=\"-5\"",
        "[Page]",
        "[TotalPages]",
        "[Row]",
        "[COUNT()]",
        "[SUM([销售.\"金额\"])]",
        "[SUM([从表.\"金额\"])]",
        "[eval('1')]",
        "[1/0]",
        "[0/0]",
        "[0.1+0.2]",
        "[\"x\".repeat(9)]",
        "\n",
        "长长的货品名称",
        "<band kind=\"groupHeader\" name=\"G\" height=\"5\" group=\"[Row]\"><text name=\"GT\">[COUNT()]</text></band>",
        "<band kind=\"groupFooter\" name=\"F\" height=\"5\"><text name=\"FT\">[SUM([Row])]</text></band>",
        "<band kind=\"reportSummary\" name=\"S\" height=\"300\" stretch=\"true\" keepTogether=\"true\"/>",
        "<band kind=\"masterData\" name=\"M2\" height=\"4\" dataSet=\"销售\"/>",
        "<text name=\"Z\" x=\"0\" y=\"0\" w=\"30\" h=\"5\" wrap=\"true\" stretch=\"true\">[Row] 长长的文字 "
        "长长的文字</text>",
        "<text name=\"Y\" x=\"20\" y=\"6\" w=\"30\" h=\"5\">below</text>",
        "<barcode name=\"B\" w=\"40\" h=\"10\">[Row]</barcode>",
        "<image name=\"I\" w=\"10\" h=\"10\">iVBORw0KGgo=</image>",
        "<pageNumber name=\"P\"/>",
        "<line name=\"L\" w=\"0\" h=\"50\"/>",
        "<rect name=\"R\" w=\"500\" h=\"500\"/>"};
    int loaded = 0, refused = 0;
    for (int round = 0; round < m_rounds; ++round) {
        const Seed &seed = m_seeds.at(round % m_seeds.size());
        // mutate() has to come before skip(): a round left out before its draws were made would
        // shift the input of the later ones.
        const QByteArray bytes = mutate(seed.templateBytes, dictionary);
        if (skip(round, bytes, QStringLiteral("srt")))
            continue;
        arm(QByteArray("template ") + QByteArray::number(m_seed) + '/' + QByteArray::number(round));
        ReportTemplate t;
        QString message;
        if (ReportTemplateIo::fromXml(bytes, &t, &message)) {
            ++loaded;
            QList<ReportDataSet> sets;
            QString error;
            if (!seed.json.isEmpty())
                QVERIFY2(ReportDataLoader::fromJson(seed.json, &sets, &error), qPrintable(error));
            // Exports fall on rounds 0, 16, 32 and so on, at most 25 of the default 400.
            runOne(t, sets, round % 16 == 0);
            // what loaded is written back to a file that loads again
            ReportTemplate again;
            QVERIFY2(ReportTemplateIo::fromXml(ReportTemplateIo::toXml(t), &again, &message), qPrintable(message));
        } else {
            ++refused;
            QVERIFY2(!message.isEmpty(), bytes.left(200).constData());
            if (qEnvironmentVariableIsSet("SENDORA_FUZZ_VERBOSE"))
                qInfo("refused: %s", qPrintable(message.left(80)));
        }
        disarm();
        // runOne() returns normally after a failed check, so the round asks Qt Test here and stops
        // with the numbers needed to repeat it.
        if (QTest::currentTestFailed()) {
            qWarning("fuzz: failed in template round %d (seed %u, from %s)", round, m_seed, qPrintable(seed.name));
            return;
        }
    }
    qInfo("fuzz templates: %d executions, %d laid out, %d refused with a message", m_rounds, loaded, refused);
}

void TestReportFuzz::data()
{
    // None of these tokens starts with a space, so mutate() never looks for the end of an
    // element's name here; without a '>' in the data they go in at the drawn position.
    const QList<QByteArray> dictionary = {"[",
                                          "]",
                                          "{",
                                          "}",
                                          ",",
                                          ":",
                                          "\"",
                                          "null",
                                          "true",
                                          "1e308",
                                          "-1e308",
                                          "1e-320",
                                          "123456789012.339996",
                                          "\"type\": \"date\"",
                                          "\"type\": \"number\"",
                                          "\"type\": \"integer\"",
                                          "\"type\": \"image\"",
                                          "\"type\": \"boolean\"",
                                          "\"type\": \"datetime\"",
                                          "\"2024-02-30\"",
                                          "\"\\u0000\"",
                                          "\"\\ud800\"",
                                          "[[[[[[[[",
                                          "]]]]]]]]",
                                          "\"rows\": [[]]",
                                          "\"fields\": []",
                                          "{\"name\": \"x\"}"};
    int loaded = 0, refused = 0;
    QList<Seed> withData;
    for (const Seed &s : std::as_const(m_seeds)) {
        if (!s.json.isEmpty())
            withData.append(s);
    }
    QVERIFY(!withData.isEmpty());
    for (int round = 0; round < m_rounds; ++round) {
        const Seed &seed = withData.at(round % withData.size());
        QList<ReportDataSet> original;
        QString message;
        // Read again from the undamaged JSON each round: it gives the CSV its fields and rows, and
        // supplies the data sets around the damaged one.
        QVERIFY(ReportDataLoader::fromJson(seed.json, &original, &message));
        // every third round: the first data set of the seed written as CSV, then damaged
        const bool csv = round % 3 == 2;
        QByteArray input = seed.json;
        if (csv) {
            const ReportDataSet &ds = original.first();
            input.clear();
            const auto &fields = ds.fields();
            // The header carries name:alias:type for each field, because the quoted values below
            // hold no types.
            for (int f = 0; f < fields.size(); ++f)
                input += QByteArray(f ? "," : "") + fields.at(f).name.toUtf8() + ':' + fields.at(f).alias.toUtf8() +
                         ':' + ReportDataSet::typeName(fields.at(f).type).toUtf8();
            input += '\n';
            for (int r = 0; r < ds.rowCount(); ++r) {
                for (int f = 0; f < fields.size(); ++f)
                    input += QByteArray(f ? ",\"" : "\"") + ds.value(r, f).toString().toUtf8() + '"';
                input += '\n';
            }
        }
        input = mutate(input, dictionary);
        if (skip(round, input, csv ? QStringLiteral("csv") : QStringLiteral("json")))
            continue;
        arm(QByteArray("data ") + QByteArray::number(m_seed) + '/' + QByteArray::number(round));
        ReportTemplate t;
        // The template is the undamaged seed and must load, also when it was found elsewhere in
        // the source tree.
        QVERIFY2(ReportTemplateIo::fromXml(seed.templateBytes, &t, &message), qPrintable(message));
        QList<ReportDataSet> sets;
        bool ok = false;
        if (csv) {
            const QString file = m_dir.filePath(original.first().name() + QStringLiteral(".csv"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(input);
            // loadCsv() reads from a path, so the text goes through a file; closing it first puts
            // the buffered bytes on disk.
            out.close();
            ReportDataSet read;
            ok = ReportDataLoader::loadCsv(file, &read, &message);
            if (ok) {
                // Only the first data set was written as CSV. The others come back from the
                // undamaged copy, so bands bound to them still have their data.
                sets = original;
                sets.first() = read;
            }
        } else {
            ok = ReportDataLoader::fromJson(input, &sets, &message);
        }
        if (ok) {
            ++loaded;
            // Round 32 is the first to be both CSV (32 % 3 = 2) and exported (32 % 16 = 0).
            runOne(t, sets, round % 16 == 0);
        } else {
            ++refused;
            QVERIFY(!message.isEmpty());
        }
        disarm();
        if (QTest::currentTestFailed()) {
            qWarning("fuzz: failed in data round %d (seed %u, from %s)", round, m_seed, qPrintable(seed.name));
            return;
        }
    }
    qInfo("fuzz data: %d executions, %d laid out, %d refused with a message", m_rounds, loaded, refused);
}

QTEST_MAIN(TestReportFuzz)
#include "tst_reportfuzz.moc"
