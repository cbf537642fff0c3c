/*
 * Feeds broken, extreme and borderline input to the report library at several depths: the template
 * reader alone, the script and format classes alone, and a whole ReportEngine up to the finished
 * document. The engine tests build or load a template, add their own objects, call prepare() and
 * compare its result and errors() with the items on the pages, where both the marker and the sound
 * neighbours must show. Slots ending in _data supply rows, and Qt Test calls the test of the same
 * name once per row. The one process-wide setting that is changed, the image reader's limit, is
 * put back.
 */
#include "reporttestsupport.h"

#include "report/reportengine.h"
#include "report/reportdataloader.h"
#include "report/reportformat.h"
#include "report/reportpagepainter.h"
#include "report/reportscript.h"
#include "report/reporttemplateio.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Templates, expressions and data that are wrong in some way: each gives a clear message or a
// visible marker in the output, never a crash or an empty report.
class TestReportInput : public QObject
{
    Q_OBJECT
private slots:
    void badTemplateFiles_data();
    void badTemplateFiles();
    void damagedTemplatesNeverCrash_data();
    void damagedTemplatesNeverCrash();
    void unknownElementsSurviveASave();
    void defaultsOfANewTemplate();
    void faultyExpressions_data();
    void faultyExpressions();
    void expressionsCannotRunWhileCompiled_data();
    void expressionsCannotRunWhileCompiled();
    void hugeValuesPrintAMarker_data();
    void hugeValuesPrintAMarker();
    void pictureOverTheImageLimitPrintsAMarker();
    void functionsMatchWithoutLetterCase();
    void scriptStandInsForHostFunctions();
    void fieldsByAliasOrName();
    void formats_data();
    void formats();
};

// Each row pairs the bytes of a file with a part of the message expected for it, so a change of
// wording in the reader has to be followed here.
void TestReportInput::badTemplateFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray good;
    {
        // The sound template that two of the rows below cut short.
        QFile f(ReportTest::dataPath(QStringLiteral("groups.srt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("模板文件损坏");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("模板文件是空的");
    // the XML reader's own messages come in Chinese
    QTest::newRow("tags out of order") << QByteArray("<report><band kind=\"pageHeader\" name=\"H\"></report>")
                                       << QStringLiteral("第 1 行，第 50 列）：开始标签与结束标签不配对");
    // Cut right before the first band: the tags so far are whole but the root is still open, so
    // the reader meets the end of the data where it expects more elements.
    QTest::newRow("cut in the middle") << good.left(good.indexOf("<band")) << QStringLiteral("文件在中途结束");
    // In UTF-8, 0xCB opens a two-byte sequence and must be followed by a byte from 0x80 to 0xBF;
    // 0xCD is not one.
    QTest::newRow("not UTF-8") << QByteArray("<report title=\"\xcb\xcd\xbb\xf5\"/>")
                               << QStringLiteral("含有编码错误的内容");
    QTest::newRow("attribute twice") << QByteArray("<report title=\"a\" title=\"b\"/>")
                                     << QStringLiteral("属性“title”重复");
    // Well-formed XML, so it has to be refused for its root element and not for a syntax fault.
    QTest::newRow("foreign xml") << QByteArray("<?xml version=\"1.0\"?><svg><rect/></svg>")
                                 << QStringLiteral("这不是报表模板文件");
    QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x01garbage", 15) << QStringLiteral("不是有效的 XML");
    QTest::newRow("unknown band kind") << QByteArray(
                                              "<report version=\"1\"><band kind=\"sideBar\" name=\"X\"/></report>")
                                       << QStringLiteral("未知的数据带类型");
    QTest::newRow("number that is not") << QByteArray(
                                               "<report><band kind=\"pageHeader\" name=\"H\" height=\"abc\"/></report>")
                                        << QStringLiteral("不是数字");
    QTest::newRow("page over five metres")
        << QByteArray("<report><page height=\"99999\"/></report>") << QStringLiteral("页面设置无效");
    QTest::newRow("page under a millimetre")
        << QByteArray("<report><page width=\"0.004\"/></report>") << QStringLiteral("页面设置无效");
    // Qt's own conversion to double accepts "nan", so a parsed number still needs a check that it
    // is finite.
    QTest::newRow("number that is not finite")
        << QByteArray("<report><page width=\"nan\"/></report>") << QStringLiteral("属性 width 不是数字");
    // 1e308 is a finite double and passes as a number; it is the range that refuses it, and the
    // message has to name both the object and the attribute.
    QTest::newRow("number out of range")
        << QByteArray("<report><band kind=\"pageHeader\" name=\"H\"><text name=\"T\" w=\"1e308\"/></band></report>")
        << QStringLiteral("对象 T 的属性 w 超出范围");
    // unknown elements nested 45,000 deep (315 KB) where the reader keeps them: refused, not a stack
    // overflow, wherever they stand
    const QByteArray deep = QByteArray("<x>").repeated(45000) + QByteArray("</x>").repeated(45000);
    // The same depth is tried under the root, in a band and in an object's text, so a limit that
    // covers just one of these places fails a row.
    QTest::newRow("nested deep in the root")
        << QByteArray("<report>" + deep + "</report>") << QStringLiteral("元素嵌套超过 64 层");
    QTest::newRow("nested deep in a band")
        << QByteArray("<report><band kind=\"pageHeader\" name=\"H\">" + deep + "</band></report>")
        << QStringLiteral("元素嵌套超过 64 层");
    QTest::newRow("nested deep in an object")
        << QByteArray("<report><band kind=\"pageHeader\" name=\"H\"><text name=\"T\">a" + deep +
                      "</text></band></report>")
        << QStringLiteral("元素嵌套超过 64 层");
    // With no closing tags at all, the refusal has to come on the way down: the expected message
    // is the one about depth, not the one about a file that ends early.
    QTest::newRow("nested deep, unclosed")
        << QByteArray("<report>" + QByteArray("<x>").repeated(45000)) << QStringLiteral("元素嵌套超过 64 层");
}

void TestReportInput::badTemplateFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    ReportTemplate t;
    QString error;
    QVERIFY(!ReportTemplateIo::fromXml(bytes, &t, &error));
    // A part is enough, because the full message can also hold a position or a name around it.
    QVERIFY2(error.contains(message), qPrintable(error));
}

// Each name stands for a .srt and a .json file of the test data; both have to exist.
void TestReportInput::damagedTemplatesNeverCrash_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"deliverynote", "groups", "pages", "stretch"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Copies of the test templates cut short or damaged at random (bytes changed, spans dropped or
// repeated, numbers replaced by extreme ones). Each copy either fails to load with a message or
// loads, lays out over the template's data and paints its first page.
void TestReportInput::damagedTemplatesNeverCrash()
{
    QFETCH(QString, name);
    QFile file(ReportTest::dataPath(name + QStringLiteral(".srt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // The data stays undamaged, so what goes wrong below comes from the template's damage.
    QList<ReportDataSet> sets;
    QString error;
    QVERIFY2(ReportDataLoader::loadJson(ReportTest::dataPath(name + QStringLiteral(".json")), &sets, &error),
             qPrintable(error));

    static const QByteArray extremes[] = {"0", "-1", "-1e9", "1e9", "1e308", "nan", "inf", "0.0001", "99999"};
    // Captures the number in a quoted attribute value: h="10" gives the span of 10, while
    // format="0.0%" has another character before the closing quote and does not match.
    static const QRegularExpression numberAttribute(QStringLiteral(R"re(="(-?[0-9.]+)")re"));
    QList<QByteArray> copies;
    // About 60 cuts spread over the file: 6,000 bytes give a step of 100 and cuts at 1, 101 and so
    // on up to 5901. For a file under 60 bytes the division gives 0, and without qMax the loop
    // would not end.
    for (int cut = 1; cut < good.size(); cut += qMax(1, int(good.size() / 60)))
        copies.append(good.left(cut));
    // A fixed seed gives the same copies on each run, so a failure can be repeated.
    QRandomGenerator random(20240105);
    QList<QPair<int, int>> numberSpans; // Latin-1 reading: character offsets are byte offsets
    for (auto it = numberAttribute.globalMatch(QString::fromLatin1(good)); it.hasNext();) {
        const auto m = it.next();
        numberSpans.append({int(m.capturedStart(1)), int(m.capturedLength(1))});
    }
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = good;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // A position can be drawn only from a copy that is not empty. The three edits before
            // the last take away at most 3 × 39 = 117 bytes, so a template longer than that cannot
            // run out.
            const int at = int(random.bounded(qsizetype(bytes.size())));
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.remove(at, int(random.bounded(40)));
                break;
            case 2:
                bytes.insert(at, bytes.mid(int(random.bounded(qsizetype(bytes.size()))), int(random.bounded(80))));
                break;
            default: {
                // numbers: an extreme one in place of a real one (spans of the original copy)
                if (numberSpans.isEmpty() || bytes.size() != good.size())
                    break;
                // The spans were measured in the undamaged file and hold only while the size is
                // unchanged. Replacing 210 by nan keeps it, so another number can follow;
                // replacing 10 by 1e308 does not, and number edits are passed over while the size
                // differs.
                const auto span = numberSpans.at(int(random.bounded(qsizetype(numberSpans.size()))));
                bytes.replace(span.first, span.second, extremes[random.bounded(int(std::size(extremes)))]);
                break;
            }
            }
        }
        copies.append(bytes);
    }

    QImage canvas(200, 280, QImage::Format_RGB32);
    int loaded = 0;
    for (const QByteArray &bytes : std::as_const(copies)) {
        ReportTemplate t;
        QString message;
        if (!ReportTemplateIo::fromXml(bytes, &t, &message)) {
            QVERIFY2(!message.isEmpty(), bytes.constData());
            continue;
        }
        ++loaded;
        // A new engine per copy keeps the errors and the document of one damaged template out of
        // the next.
        ReportEngine engine;
        for (const auto &ds : std::as_const(sets))
            engine.setDataSet(ds);
        ReportTest::registerFunctions(engine);
        engine.setTemplate(t);
        // The result is not looked at, since a damaged expression makes it false; what counts is a
        // document with a page that can be painted.
        engine.prepare();
        QVERIFY2(engine.document().pageCount() >= 1, bytes.constData());
        ReportPagePainter painter(engine.document());
        QPainter p(&canvas);
        painter.paint(&p, 0, 1.0);
        p.end();
        // what loaded writes back and reads again
        ReportTemplate again;
        QVERIFY2(ReportTemplateIo::fromXml(ReportTemplateIo::toXml(t), &again, &message), qPrintable(message));
    }
    // If the reader refused all the copies, the loop above would pass without laying anything out.
    QVERIFY(loaded > 0);
}

void TestReportInput::unknownElementsSurviveASave()
{
    // Parts the reader does not know stand at each level: attributes on the report, page, band and
    // text, a child inside the text, a whole chart object beside it and a styles block under the
    // root.
    const QByteArray newer = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="3" watermark="draft">
 <page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10" gutter="5"/>
 <band kind="pageHeader" name="H" height="10" shade="light">
  <text name="T" x="0" y="0" w="20" h="5" glow="2">abc<hint lang="en">x</hint></text>
  <chart name="C" x="1" y="1" w="5" h="5"><series>1,2</series></chart>
 </band>
 <styles><style name="bold"/></styles>
</report>
)";
    ReportTemplate t;
    QString error;
    QVERIFY2(ReportTemplateIo::fromXml(newer, &t, &error), qPrintable(error));
    // The unknown child is kept apart from the text it stands in: its x must not run into the
    // object's own abc.
    QCOMPARE(t.bands.first().objects.first().text, QStringLiteral("abc"));
    const QByteArray saved = ReportTemplateIo::toXml(t);
    // The version is among the kept parts: a save has to leave the 3 as it was read and not put
    // another number there.
    for (const char *kept : {"version=\"3\"", "watermark=\"draft\"", "gutter=\"5\"", "shade=\"light\"", "glow=\"2\"",
                             "<hint lang=\"en\">x</hint>", "<series>1,2</series>", "<style name=\"bold\"/>"})
        QVERIFY2(saved.contains(kept), kept);
    // kept elements nested as deep as the reader allows are written back too
    const QByteArray nested = QByteArray("<n>").repeated(63) + "z" + QByteArray("</n>").repeated(63);
    // The 63 elements and the report around them make 64 levels, the bound named in the refusals
    // of badTemplateFiles(); one level more would be refused.
    ReportTemplate deep;
    QVERIFY2(ReportTemplateIo::fromXml("<report>" + nested + "</report>", &deep, &error), qPrintable(error));
    const QByteArray deepSaved = ReportTemplateIo::toXml(deep);
    QCOMPARE(deepSaved.count("<n>"), 63);
    ReportTemplate deepAgain;
    QVERIFY2(ReportTemplateIo::fromXml(deepSaved, &deepAgain, &error), qPrintable(error));
    QVERIFY(deepAgain == deep);
    // and what this version writes reads back to the same template and the same bytes
    ReportTemplate again;
    // The first save may differ from the source in spacing or order, so the byte comparison is
    // between the first save and the second.
    QVERIFY(ReportTemplateIo::fromXml(saved, &again, &error));
    QVERIFY(again == t);
    QCOMPARE(ReportTemplateIo::toXml(again), saved);
}

// Two sets of defaults must agree: those a new ReportTemplate starts with and those that apply
// when the reader finds an empty report element. Changing one without the other fails the last
// comparison.
void TestReportInput::defaultsOfANewTemplate()
{
    const ReportTemplate t;
    QCOMPARE(t.page.paper, QStringLiteral("A4"));
    QCOMPARE(t.page.size(), QSizeF(210, 297));
    QCOMPARE(t.page.marginLeft, 10.0);
    QCOMPARE(t.page.marginBottom, 10.0);
    ReportTemplate parsed;
    QString error;
    QVERIFY(ReportTemplateIo::fromXml("<report/>", &parsed, &error));
    QVERIFY(parsed == t);
}

// Each text is an object's content with script in square brackets, and each message a part of what
// errors() must hold. A message with 已中止 also tells faultyExpressions() that the row is meant to
// run into the time limit, so a new endless row needs that word.
void TestReportInput::faultyExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown function") << QStringLiteral("[f没有这个函数(1)]")
                                      << QStringLiteral("未知函数 f没有这个函数");
    QTest::newRow("missing field") << QStringLiteral("[主表.\"不存在\"]") << QStringLiteral("中没有字段“不存在”");
    QTest::newRow("missing data set") << QStringLiteral("[库存.\"数量\"]") << QStringLiteral("数据集“库存”不存在");
    QTest::newRow("syntax error") << QStringLiteral("[1 +* 2]") << QStringLiteral("SyntaxError");
    QTest::newRow("runtime error") << QStringLiteral("[null.length]") << QStringLiteral("TypeError");
    // script that never ends or recurses without end: stopped, not a hang or a crash
    QTest::newRow("endless loop") << QStringLiteral("[eval('while (true) {}')]") << QStringLiteral("已中止");
    // Function builds code from a string without going through eval, so the abort has to reach
    // code made this way too.
    QTest::newRow("endless loop through Function")
        << QStringLiteral("[Function('for (;;) {}')()]") << QStringLiteral("已中止");
    // Each call goes one level deeper, so it is the script engine's stack bound that ends this
    // one, with a RangeError, and not the time limit.
    QTest::newRow("endless recursion") << QStringLiteral("[eval('(function f() { return f(); })()')]")
                                       << QStringLiteral("RangeError");
    QTest::newRow("thrown") << QStringLiteral("[eval('throw new Error(\"坏了\")')]") << QStringLiteral("坏了");
    // text that closes the function it is compiled into: refused, never run (it would hang here)
    QTest::newRow("closes its function") << QStringLiteral("[1);}),eval(\"while(true);\"),(()=>{(1]")
                                         << QStringLiteral("SyntaxError");
    // The text closes the function, and its comment would swallow whatever is added behind it; a
    // comment left open is a syntax error in itself.
    QTest::newRow("closes its function, comment") << QStringLiteral("[1)}/*]") << QStringLiteral("SyntaxError");
    // natives that allocate what their argument asks for: refused before they allocate
    QTest::newRow("huge array") << QStringLiteral("[new Array(5e8).fill(1).length]") << QStringLiteral("内存上限");
    // Array without new is a plain call and not a construction, and has to be caught as well.
    QTest::newRow("huge array, called") << QStringLiteral("[Array(5e8).join('x').length]")
                                        << QStringLiteral("内存上限");
    QTest::newRow("huge string") << QStringLiteral("[\"x\".repeat(1e9).length]") << QStringLiteral("内存上限");
    QTest::newRow("huge padding") << QStringLiteral("['x'.padStart(2e9).length]") << QStringLiteral("内存上限");
    // 1e9 elements of 8 bytes each come to 8 GB in a single request.
    QTest::newRow("huge buffer") << QStringLiteral("[new Float64Array(1e9).length]") << QStringLiteral("内存上限");
    // No number in the source is large here. The joined length grows 1, 4, 13, 40, three times
    // itself plus one on each pass, so the bound is met by growth and not by one huge argument.
    QTest::newRow("growing string") << QStringLiteral(
                                           "[eval('var s = [\"x\"]; for (;;) s.push(s.join(\"\").repeat(2) + 1); 0')]")
                                    << QStringLiteral("内存上限");
    // The outer bracket has no partner: the single closing one belongs to the field inside SUM.
    QTest::newRow("unclosed bracket") << QStringLiteral("合计 [SUM([从表.\"金额\"])") << QStringLiteral("缺少");
}

// Adds the row's text as one more object to a sound template and expects three things together:
// prepare() returns false, errors() names the object and the cause, and the page still holds the
// rest.
void TestReportInput::faultyExpressions()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
    // The endless ones run into the templates' own time limit. The others must end by themselves, with their
    // own message, however long a busy machine takes: a limit they cannot reach.
    if (!message.contains(QStringLiteral("已中止")))
        engine.setScriptTimeLimit(120000);
    ReportObject bad;
    bad.name = QStringLiteral("Broken");
    bad.geometry = QRectF(0, 0, 100, 6);
    bad.text = text;
    // The object joins a band of the loaded template, so its marker has to appear among sound
    // objects and not on a page of its own.
    engine.reportTemplate().bands[1].objects.append(bad);
    QVERIFY(!engine.prepare());
    const QString all = engine.errors().join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("Broken")) && all.contains(message), qPrintable(all));
    // the rest of the report is there, the faulty object carries a red marker
    const ReportDocument &doc = engine.document();
    QCOMPARE(doc.pageCount(), 1);
    bool marked = false, rest = false;
    for (const auto &p : doc.pages.first().items) {
        // The marker is a text item found by the object's name. Its wording and colour are checked
        // beside the error flag because they are what someone looking at the printed page would
        // see.
        if (p.objectName == QLatin1String("Broken"))
            marked = p.error && p.text.startsWith(QStringLiteral("#错误")) && p.color == QColor(Qt::red);
        if (p.text == QStringLiteral("膨胀螺栓"))
            rest = true;
    }
    QVERIFY(marked);
    QVERIFY(rest);
}

void TestReportInput::expressionsCannotRunWhileCompiled_data()
{
    QTest::addColumn<QString>("source");
    // In a wrapper such as (()=>{return (…);}) this text gives (()=>{return (1);}),(leak =
    // 1),(()=>{(1);}). That is sound script, and it would set leak as soon as the wrapper is
    // evaluated, before anyone calls the function.
    QTest::newRow("closes the function") << QStringLiteral("1);}),(leak = 1),(()=>{(1");
    // The regular expression holds a lone quote. A scan that takes it for the start of a string
    // sees everything up to the second quote as text and misses the closing brackets between them.
    QTest::newRow("closes the function, regex") << QStringLiteral("/\"/,1);}),(leak = 1),(()=>{(\"/");
    // The same with a template literal: a scan that loses track after ${1} takes the middle for
    // text between backticks.
    QTest::newRow("closes the function, template") << QStringLiteral("`${1}`);}),(leak = 1),(()=>{(`");
    // Here the function is closed and called at once with the assignment among the arguments,
    // which script evaluates before the call itself.
    QTest::newRow("calls itself") << QStringLiteral("1)})((leak = 1),(()=>{(1");
}

// Compiling an expression runs none of it: text that would close the function it is wrapped in is a
// syntax error and its code never runs.
void TestReportInput::expressionsCannotRunWhileCompiled()
{
    QFETCH(QString, source);
    ReportScript script;
    script.setTimeLimit(2000);
    // compile() returns an id for a faulty expression as well; whether it can be used is read from
    // expression(id).
    const int id = script.compile(source, QStringLiteral("T"));
    QVERIFY(!script.expression(id).valid);
    QVERIFY2(script.expression(id).error.contains(QStringLiteral("SyntaxError")),
             qPrintable(script.expression(id).error));
    // leak is assigned without a declaration, which outside strict mode creates a global property,
    // so finding none shows that the assignment did not run.
    QVERIFY(!script.engine().globalObject().hasProperty(QStringLiteral("leak")));
    // a sound expression still compiles and runs
    ReportEvalContext ctx;
    // [3][0] is an array literal with an index, not a field in brackets, so the result is 3 × 3 =
    // 9. No data is read, hence the empty context.
    const int good = script.compile(QStringLiteral("(1 + 2) * [3][0]"), QStringLiteral("T"));
    QCOMPARE(script.evaluate(good, ctx).toDouble(), 9.0);
}

// An empty marker means that no error is expected. It also makes the contains() checks on it pass
// by themselves, since every string contains the empty one.
void TestReportInput::hugeValuesPrintAMarker_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("marker");
    QTest::newRow("font size") << 50000.0 << false << 10 << QStringLiteral("字号 50000 超过上限 200");
    QTest::newRow("long wrapping text") << 10.0 << true << 3 * ReportObject::maxTextLength
                                        << QStringLiteral("超过 100000 字，其余未显示");
    QTest::newRow("long single line") << 10.0 << false << 3 * ReportObject::maxTextLength
                                      << QStringLiteral("超过 100000 字，其余未显示");
    // Both limits are inclusive: a font size of 200 and exactly maxTextLength characters pass
    // without a marker.
    QTest::newRow("at the limits") << 200.0 << true << ReportObject::maxTextLength << QString();
}

// Values far beyond what a page can show (font engines and text shaping failed on them) print a
// marker and leave the rest of the report, and every export of it, as usual.
void TestReportInput::hugeValuesPrintAMarker()
{
    QFETCH(double, fontSize);
    QFETCH(bool, wrap);
    QFETCH(int, length);
    QFETCH(QString, marker);
    ReportDataSet ds(QStringLiteral("t"));
    ds.addField(QStringLiteral("v"));
    // A row of digits without spaces gives the layout one unbroken run, so wrapping cannot rely on
    // gaps between words.
    ds.addRow({QString(length, QLatin1Char('8'))});
    ReportTemplate t;
    ReportBand band;
    band.kind = ReportBand::Kind::MasterData;
    band.name = QStringLiteral("M");
    band.dataSet = QStringLiteral("t");
    band.height = 10;
    band.stretch = true;
    ReportObject o;
    o.name = QStringLiteral("Huge");
    o.geometry = QRectF(0, 0, 120, 8);
    o.fontSize = fontSize;
    o.wordWrap = wrap;
    o.stretch = wrap;
    o.text = QStringLiteral("[t.v]");
    band.objects.append(o);
    // A sound neighbour copied from the huge object and set to its right, from 125 to 145 where
    // the other ends at 120. Only if it prints is the rest of the band known to have survived.
    ReportObject after = o;
    after.name = QStringLiteral("After");
    after.fontSize = 10;
    after.text = QStringLiteral("之后");
    after.geometry.moveLeft(125);
    after.geometry.setWidth(20);
    band.objects.append(after);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    // prepare() has to succeed exactly when no marker is expected; a value that was cut short
    // counts as an error even though the report prints.
    QCOMPARE(engine.prepare(), marker.isEmpty());
    const QString all = engine.errors().join(QLatin1Char('\n'));
    QVERIFY2(all.contains(marker) && (marker.isEmpty() || all.contains(QStringLiteral("Huge"))), qPrintable(all));
    const ReportDocument &doc = engine.document();
    QString shown;
    bool rest = false;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.objectName == QLatin1String("Huge") && p.text.size() > shown.size())
                shown = p.text; // the parts of a text split across pages share it
            rest = rest || p.text == QStringLiteral("之后");
        }
    }
    QVERIFY(rest);
    QVERIFY(shown.contains(marker));
    // The 40 extra characters leave room for the marker that follows the cut text.
    QVERIFY(shown.size() <= ReportObject::maxTextLength + 40);
    QTemporaryDir dir;
    for (auto format : {ReportEngine::ExportFormat::Pdf, ReportEngine::ExportFormat::Png}) {
        QString error;
        const QString file = dir.filePath(QStringLiteral("huge.") + ReportEngine::defaultSuffix(format));
        QVERIFY2(engine.exportTo(format, file, &error), qPrintable(error));
    }
}

// A picture the image reader refuses for its size (it was left out without a word) prints the engine's marker
// in its place and is listed in errors(); a picture within the limit prints as before.
void TestReportInput::pictureOverTheImageLimitPrintsAMarker()
{
    // The limit is static in QImageReader and so holds for the whole process. The scope guard
    // below puts the old value back even when a failed check returns early; without it later tests
    // would read their pictures under 1 MB.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // MB: 800 × 800 pixels of four bytes are more
    const auto restore = qScopeGuard([before] { QImageReader::setAllocationLimit(before); });
    // Encodes a square of one colour. Such a picture packs into a small file, so it is the decoded
    // size that meets the limit: 800 × 800 × 4 = 2,560,000 bytes, against 40,000 for a side of
    // 100.
    auto png = [](int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    ReportTemplate t;
    ReportBand band = ReportTest::bandOf(ReportBand::Kind::ReportTitle, QStringLiteral("Pictures"), 60);
    ReportObject big;
    big.kind = ReportObject::Kind::Image;
    big.name = QStringLiteral("Big");
    big.geometry = QRectF(0, 0, 80, 50);
    big.imageData = png(800);
    band.objects.append(big);
    // A copy with the same kind and frame size at another place, so the picture data decides why
    // one is refused and the other printed.
    ReportObject small = big;
    small.name = QStringLiteral("Small");
    small.geometry.moveLeft(100);
    small.imageData = png(100);
    band.objects.append(small);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(!engine.prepare());
    const QString errors = engine.errors().join(QLatin1Char('\n'));
    QVERIFY2(errors.contains(QStringLiteral("对象 Big 的图片 800×800 像素，超过 1 MB 的上限")), qPrintable(errors));
    QVERIFY(!errors.contains(QStringLiteral("Small")));
    const ReportDocument &doc = engine.document();
    const auto &items = doc.pages.first().items;
    // The refused picture leaves exactly one item, a text at the index where the picture would
    // have been, so the order of the items is unchanged.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).kind, ReportPrimitive::Kind::Text);
    QVERIFY(items.at(0).error);
    QVERIFY(doc.displayText(items.at(0)).startsWith(QStringLiteral("#错误：图片 800×800 像素")));
    QCOMPARE(items.at(1).kind, ReportPrimitive::Kind::Image);
    QVERIFY(items.at(1).image >= 0);
}

void TestReportInput::functionsMatchWithoutLetterCase()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
    QStringList calls;
    engine.registerFunction(QStringLiteral("fUpper"), [&calls](const QVariantList &args) {
        calls.append(args.value(0).toString());
        return QVariant(args.value(0).toString().toUpper());
    });
    // Three spellings of one registered name, each in an object of its own. The argument joins a
    // field in inner brackets with a script string, so the whole object text is one expression.
    for (const QString &spelling : {QStringLiteral("fUpper"), QStringLiteral("FUPPER"), QStringLiteral("fupper")}) {
        ReportObject o;
        o.name = QStringLiteral("Call") + spelling;
        o.geometry = QRectF(0, 0, 50, 6);
        o.text = QStringLiteral("[%1([主表.\"单据编号\"] + 'x')]").arg(spelling);
        engine.reportTemplate().bands[1].objects.append(o);
    }
    QVERIFY2(engine.prepare(), qPrintable(engine.errors().join(QLatin1Char('\n'))));
    // One call for each object: an engine that evaluated an expression once to measure and again
    // to print would give six.
    QCOMPARE(calls.size(), 3);
    int found = 0;
    // Adding a bool counts the matches: the number SH20240105001 with x appended comes back in
    // capitals from each of the three.
    for (const auto &p : engine.document().pages.first().items)
        found += p.text == QLatin1String("SH20240105001X");
    QCOMPARE(found, 3);
}

// Functions written in script stand in for the host's when a template is tried by hand
// (sendora-report --function NAME=@file.js): called by any letter case, under the templates' limits.
void TestReportInput::scriptStandInsForHostFunctions()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
    QVERIFY2(engine.registerScriptFunction(QStringLiteral("fRate"), QStringLiteral("function (a, b) { return a * b; }"),
                                           &error),
             qPrintable(error));
    QVERIFY(
        engine.registerScriptFunction(QStringLiteral("fSpin"), QStringLiteral("function () { for (;;) {} }"), &error));
    // A value that is no function, a syntax error, and text that would close the brackets around
    // it and run leak = 1: registration has to refuse all three, each with a message.
    for (const QString &source :
         {QStringLiteral("42"), QStringLiteral("function ( {"), QStringLiteral("1); leak = 1; (function () {}")}) {
        // Cleared so that a message left by the source before cannot pass for this one's.
        error.clear();
        QVERIFY2(!engine.registerScriptFunction(QStringLiteral("fBad"), source, &error), qPrintable(source));
        QVERIFY(!error.isEmpty());
    }
    QCOMPARE(engine.functions().size(), 3); // the test's own function and the two above
    ReportObject call;
    call.name = QStringLiteral("Rate");
    call.geometry = QRectF(0, 0, 50, 6);
    // Registered as fRate and called as FRATE; 3 × 0.5 prints as 1.5.
    call.text = QStringLiteral("[FRATE(3, 0.5)]");
    engine.reportTemplate().bands[1].objects.append(call);
    ReportObject spin = call;
    spin.name = QStringLiteral("Spin");
    spin.text = QStringLiteral("[fspin()]");
    engine.reportTemplate().bands[1].objects.append(spin);
    // Spin is aborted and makes the result false, yet Rate in the same band must still print its
    // value.
    QVERIFY(!engine.prepare());
    // Lists and not flags, so that an object printed twice fails as well as one that is absent.
    QStringList rate, spun;
    for (const auto &p : engine.document().pages.first().items) {
        if (p.objectName == QLatin1String("Rate"))
            rate.append(p.text);
        if (p.objectName == QLatin1String("Spin"))
            spun.append(p.text);
    }
    QCOMPARE(rate, QStringList{QStringLiteral("1.5")});
    QCOMPARE(spun.size(), 1);
    QVERIFY2(spun.first().contains(QStringLiteral("已中止")), qPrintable(spun.first()));
}

void TestReportInput::fieldsByAliasOrName()
{
    ReportDataSet ds(QStringLiteral("主表"));
    // A field has a name and may have an alias. The lookup accepts either, the name in any letter
    // case, and gives -1 when neither fits.
    ds.addField(QStringLiteral("djbh"), QStringLiteral("单据编号"));
    ds.addField(QStringLiteral("bz"));
    ds.addRow({QStringLiteral("A1"), QStringLiteral("note")});
    QCOMPARE(ds.fieldIndex(QStringLiteral("单据编号")), 0);
    QCOMPARE(ds.fieldIndex(QStringLiteral("DJBH")), 0);
    QCOMPARE(ds.fieldIndex(QStringLiteral("bz")), 1);
    QCOMPARE(ds.fieldIndex(QStringLiteral("没有")), -1);
    ReportScript script;
    script.setDataSets({&ds});
    ReportEvalContext ctx;
    // Data sets and cursor run in parallel: the 0 is the current row of the set at the same place.
    // The script and the context are given the address of ds, so it has to outlive their use.
    ctx.dataSets = {&ds};
    ctx.cursor = {0};
    // compile() takes what stands between an object's brackets, so a plain field comes without
    // them here; inside a longer expression, as in the last one below, each field has its own
    // pair.
    for (const QString &expr :
         {QStringLiteral("主表.\"单据编号\""), QStringLiteral("主表.djbh"), QStringLiteral("\"主表\".\"DJBH\"")}) {
        const int id = script.compile(expr, QStringLiteral("T"));
        QVERIFY2(script.expression(id).direct, qPrintable(expr)); // no script call for a plain field
        QCOMPARE(script.evaluate(id, ctx).toString(), QStringLiteral("A1"));
    }
    // Two fields inside real script: note in capitals joined with A1 gives NOTEA1.
    const int js = script.compile(QStringLiteral("[主表.bz].toUpperCase() + [主表.\"单据编号\"]"), QStringLiteral("T"));
    QCOMPARE(script.evaluate(js, ctx).toString(), QStringLiteral("NOTEA1"));
}

void TestReportInput::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouping") << QVariant(1234567.891) << QStringLiteral("#,##0.00") << QStringLiteral("1,234,567.89");
    // The minus sign goes before the literal prefix and not between it and the digits.
    QTest::newRow("currency prefix") << QVariant(-12.5) << QStringLiteral("¥#,##0.00") << QStringLiteral("-¥12.50");
    // A # prints a decimal only where there is one; for 3.0 in the next row the point goes too.
    QTest::newRow("optional decimals") << QVariant(2.5) << QStringLiteral("0.##") << QStringLiteral("2.5");
    QTest::newRow("optional decimals, whole") << QVariant(3.0) << QStringLiteral("0.##") << QStringLiteral("3");
    // The % multiplies by 100 before the rounding: 0.256 becomes 25.6, where rounding first would
    // lose the last digit.
    QTest::newRow("percent") << QVariant(0.256) << QStringLiteral("0.0%") << QStringLiteral("25.6%");
    // rounded on the decimal the double stands for, half up, as on paper
    QTest::newRow("half up below the double") << QVariant(1.005) << QStringLiteral("0.00") << QStringLiteral("1.01");
    // The double nearest to 1002.675 lies just under it, at about 1002.67499999999995, so rounding
    // the binary value would give 1,002.67.
    QTest::newRow("half up, grouped") << QVariant(1002.675) << QStringLiteral("#,##0.00") << QStringLiteral("1,002.68");
    // Half up goes by the size of the number, away from zero, so -0.125 becomes -0.13 and not
    // -0.12.
    QTest::newRow("half up, negative") << QVariant(-0.125) << QStringLiteral("0.00") << QStringLiteral("-0.13");
    // The other side of the rule: this value really is under the half, so a rounding that adds a
    // generous tolerance fails here.
    QTest::newRow("just below half") << QVariant(1.0049999) << QStringLiteral("0.00") << QStringLiteral("1.00");
    // Rounding up carries through every digit and makes the integer part one place longer.
    QTest::newRow("carry into the integer") << QVariant(9.995) << QStringLiteral("0.00") << QStringLiteral("10.00");
    QTest::newRow("product of a price") << QVariant(3 * 0.335) << QStringLiteral("0.00") << QStringLiteral("1.01");
    // Once all the printed digits are zero, the minus sign goes as well.
    QTest::newRow("negative zero") << QVariant(-0.001) << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("no format") << QVariant(12.3456) << QString() << QStringLiteral("12.3456");
    // without a format: the shortest decimal that is the double, never binary noise
    QTest::newRow("no format, large amount")
        << QVariant(999999999999.99) << QString() << QStringLiteral("999999999999.99");
    QTest::newRow("no format, twelve digits")
        << QVariant(123456789012.34) << QString() << QStringLiteral("123456789012.34");
    // The sum is another double than 0.3, so its shortest exact form has 17 digits and is printed
    // in full.
    QTest::newRow("no format, sum of tenths")
        << QVariant(0.1 + 0.2) << QString() << QStringLiteral("0.30000000000000004");
    // Small and huge values are written out without an exponent, here and in the next row.
    QTest::newRow("no format, small") << QVariant(0.000001) << QString() << QStringLiteral("0.000001");
    QTest::newRow("no format, huge") << QVariant(1e21) << QString() << QStringLiteral("1000000000000000000000");
    QTest::newRow("no format, negative zero") << QVariant(-0.0) << QString() << QStringLiteral("0");
    // This is 2^53 + 1, the first whole number a double cannot hold, so an integer must not pass
    // through one on its way to text.
    QTest::newRow("no format, integer") << QVariant(qint64(9007199254740993)) << QString()
                                        << QStringLiteral("9007199254740993");
    // results that are no number at all print a marker, with or without a format
    QTest::newRow("infinite") << QVariant(qInf()) << QString() << QStringLiteral("#无穷大");
    // The marker takes the place of the number as a whole; the grouping format has no effect on
    // it.
    QTest::newRow("negative infinite") << QVariant(-qInf()) << QStringLiteral("#,##0.00")
                                       << QStringLiteral("#负无穷大");
    QTest::newRow("not a number") << QVariant(qQNaN()) << QStringLiteral("0.00") << QStringLiteral("#非数字");
    QTest::newRow("date") << QVariant(QDate(2024, 1, 5)) << QStringLiteral("yyyy年M月d日")
                          << QStringLiteral("2024年1月5日");
    // A missing value prints as nothing and not as 0.00, so an empty field does not look like an
    // amount.
    QTest::newRow("null") << QVariant() << QStringLiteral("0.00") << QString();
    // The type of the value decides, not its look: a string of digits is passed through and not
    // given decimals.
    QTest::newRow("text untouched") << QVariant(QStringLiteral("12")) << QStringLiteral("0.00") << QStringLiteral("12");
}

void TestReportInput::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(ReportFormat::toText(value, format), text);
}

QTEST_MAIN(TestReportInput)
#include "tst_reportinput.moc"
