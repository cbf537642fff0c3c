#include "reporttestsupport.h"

#include "report/reportengine.h"
#include "report/reportimageexporter.h"

#include <QImage>

#include <QTest>

// The pre-renderer against checked-in descriptions of the pages it must produce.
class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void blankRowsFollowLines();
    void stretchedTextIsSplitNotLost();
    void groupSums();
    void pageTotals();
    void moneySumsPrintExactly_data();
    void moneySumsPrintExactly();
    void rowsGrowTogether();
    void groupHeaderOnANewPageCountsTheGroup();
    void keptTogetherTallerThanAPageIsSplit();
    void grownRowSplitsAcrossPages();
    void textIsClippedToItsBox_data();
    void textIsClippedToItsBox();
    void pageLimitIsReported_data();
    void pageLimitIsReported();
    void totalsTakeTheLastRowAlong_data();
    void totalsTakeTheLastRowAlong();
    void thousandsOfNestedGroupsStayLinear_data();
    void thousandsOfNestedGroupsStayLinear();
    void longTextsKeepToTheirCells_data();
    void longTextsKeepToTheirCells();
};

void TestReportLayout::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("master/detail with blank rows") << QStringLiteral("deliverynote");
    QTest::newRow("group with sums") << QStringLiteral("groups");
    QTest::newRow("text stretching across a page break") << QStringLiteral("stretch");
    QTest::newRow("page x of y") << QStringLiteral("pages");
    QTest::newRow("stretching rows, groups across pages, plain numbers") << QStringLiteral("layout");
}

void TestReportLayout::golden()
{
    QFETCH(QString, name);
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, name, &error), qPrintable(error));
    QVERIFY2(engine.prepare(), qPrintable(engine.errors().join(QLatin1Char('\n'))));
    QString difference;
    QVERIFY2(ReportTest::matchesGolden(name, engine.document().describe(), &difference), qPrintable(difference));
}

static QStringList texts(const ReportDocument &doc, int page = -1)
{
    QStringList out;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const auto &p : doc.pages.at(i).items) {
            if (p.kind == ReportPrimitive::Kind::Text)
                out.append(doc.displayText(p));
        }
    }
    return out;
}

void TestReportLayout::blankRowsFollowLines()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QCOMPARE(doc.pageCount(), 1);
    // lines numbered 1..3, blank rows go on with 4..10, each row below the previous one
    double lastY = -1;
    QStringList numbers;
    for (const auto &p : doc.pages.first().items) {
        if (p.objectName == QLatin1String("L1") || p.objectName == QLatin1String("B1")) {
            QVERIFY(p.rect.y() > lastY);
            lastY = p.rect.y();
            numbers.append(p.text);
        }
    }
    QCOMPARE(numbers.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    const QStringList all = texts(doc);
    QVERIFY(all.contains(QStringLiteral("星河五金送货单")));
    QVERIFY(all.contains(QStringLiteral("1,149.50")));
    QVERIFY(all.contains(QStringLiteral("合计：1234.5（共 3 项）")));
    QVERIFY(all.contains(QStringLiteral("大写：大写(1234.50)")));
    QVERIFY(all.contains(QStringLiteral("2024年1月5日")));
    QVERIFY(all.contains(QStringLiteral("第1页 共1页")));
}

void TestReportLayout::stretchedTextIsSplitNotLost()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("stretch"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QVERIFY(doc.pageCount() >= 2);
    const QString full = engine.dataSet(QStringLiteral("备注"))->value(1, 1).toString();
    // concatenating the printed lines of the long note, page after page, gives the note back
    QString printed;
    int pagesWithPart = 0;
    for (const auto &page : doc.pages) {
        bool here = false;
        for (const auto &p : page.items) {
            if (p.objectName == QLatin1String("Body") && p.text == full) {
                here = true;
                for (int i = 0; i < p.lines.size(); ++i)
                    printed += doc.lineText(p, i);
                QVERIFY(p.rect.bottom() <= page.size.height() - 10 - 5 + 0.01);
            }
        }
        pagesWithPart += here;
    }
    QVERIFY(pagesWithPart >= 2);
    QCOMPARE(printed, full);
    QVERIFY(texts(doc, doc.pageCount() - 1).contains(QStringLiteral("最后一条。")));
}

void TestReportLayout::groupSums()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("groups"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const QStringList all = texts(engine.document());
    QVERIFY(all.contains(QStringLiteral("销售汇总（6 笔，合计 145.5）")));
    QVERIFY(all.contains(QStringLiteral("客户：东方建材（2 笔）")));
    QVERIFY(all.contains(QStringLiteral("客户：西城装饰（3 笔）")));
    QVERIFY(all.contains(QStringLiteral("东方建材 小计：15.50")));
    QVERIFY(all.contains(QStringLiteral("南山五金 小计：100.00")));
    QVERIFY(all.contains(QStringLiteral("西城装饰 小计：30.00")));
    QVERIFY(all.contains(QStringLiteral("均 10.0")));
    QVERIFY(all.contains(QStringLiteral("总计：145.5，最大 100")));
    // running sum within the data band restarts for nothing: it adds up every row so far
    QVERIFY(all.contains(QStringLiteral("145.50")));
}

void TestReportLayout::pageTotals()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("pages"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QVERIFY(doc.pageCount() >= 3);
    int total = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QStringList t = texts(doc, i);
        QVERIFY(t.contains(QStringLiteral("第%1页 共%2页").arg(i + 1).arg(doc.pageCount())));
        QVERIFY(t.contains(i + 1 == doc.pageCount() ? QStringLiteral("末页") : QStringLiteral("续下页")));
        QVERIFY(t.contains(QStringLiteral("编号")));
        int pageSum = 0;
        for (const QString &s : t) {
            if (s.startsWith(QLatin1String("No. ")))
                pageSum += s.mid(4).toInt();
        }
        QVERIFY(t.contains(QStringLiteral("本页合计 %1").arg(pageSum)));
        total += pageSum;
    }
    QCOMPARE(total, 14 * 15 / 2);
}

void TestReportLayout::moneySumsPrintExactly_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("type"); // ReportDataSet::FieldType of the amount field
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sum");
    const int number = int(ReportDataSet::FieldType::Number);
    const int text = int(ReportDataSet::FieldType::String);
    QTest::newRow("0.1 + 0.2") << QVariantList{0.1, 0.2} << 1 << number << QStringLiteral("0.00")
                               << QStringLiteral("0.30");
    QTest::newRow("0.1 + 0.2, no format")
        << QVariantList{0.1, 0.2} << 1 << number << QString() << QStringLiteral("0.3");
    QTest::newRow("100000 cents") << QVariantList{0.01} << 100000 << number << QStringLiteral("#,##0.00")
                                  << QStringLiteral("1,000.00");
    QTest::newRow("many large amounts") << QVariantList{123456.78} << 100000 << number << QStringLiteral("0.00")
                                        << QStringLiteral("12345678000.00");
    QTest::newRow("many large amounts, no format")
        << QVariantList{99999999.99} << 1000 << number << QString() << QStringLiteral("99999999990");
    QTest::newRow("decimal text") << QVariantList{QStringLiteral("0.10"), QStringLiteral("0.20"),
                                                  QStringLiteral("-0.05")}
                                  << 1 << text << QStringLiteral("0.00") << QStringLiteral("0.25");
    QTest::newRow("thousandths round half up")
        << QVariantList{1.002, 0.003} << 1 << number << QStringLiteral("0.00") << QStringLiteral("1.01");
    QTest::newRow("cancel out") << QVariantList{0.7, -0.1, -0.6} << 1 << number << QStringLiteral("0.00")
                                << QStringLiteral("0.00");
}

// Amounts added up over a band print to the cent, however many rows there are.
void TestReportLayout::moneySumsPrintExactly()
{
    QFETCH(QVariantList, values);
    QFETCH(int, repeat);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(QString, sum);
    ReportDataSet lines(QStringLiteral("从表"));
    lines.addField(QStringLiteral("je"), QStringLiteral("金额"), static_cast<ReportDataSet::FieldType>(type));
    for (int r = 0; r < repeat; ++r) {
        for (const QVariant &v : std::as_const(values))
            lines.addRow({v});
    }
    ReportTemplate t;
    ReportBand rows;
    rows.kind = ReportBand::Kind::MasterData;
    rows.name = QStringLiteral("Rows");
    rows.dataSet = lines.name();
    rows.height = 0; // the rows themselves print nothing: only the sums matter here
    t.bands.append(rows);
    ReportBand summary;
    summary.kind = ReportBand::Kind::ReportSummary;
    summary.name = QStringLiteral("Summary");
    summary.height = 6;
    ReportObject total;
    total.name = QStringLiteral("Total");
    total.geometry = QRectF(0, 0, 100, 6);
    total.text = QStringLiteral("[SUM([从表.\"金额\"])]");
    total.format = format;
    summary.objects.append(total);
    t.bands.append(summary);
    ReportEngine engine;
    engine.setDataSet(lines);
    engine.setTemplate(t);
    QVERIFY2(engine.prepare(), qPrintable(engine.errors().join(QLatin1Char('\n'))));
    QStringList printed;
    for (const auto &p : engine.document().pages.last().items) {
        if (p.objectName == QLatin1String("Total"))
            printed.append(p.text);
    }
    QCOMPARE(printed, QStringList{sum});
}

static const ReportPrimitive *find(const ReportPage &page, const QString &object, int row)
{
    for (const auto &p : page.items) {
        if (p.objectName == object && p.row == row)
            return &p;
    }
    return nullptr;
}

// A wrapped goods name three lines high: the cells of its row grow to its height, the note and the
// rule below it move down by as much, and the next row starts below them.
void TestReportLayout::rowsGrowTogether()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("layout"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const ReportPage &page = engine.document().pages.first();
    const ReportPrimitive *goods = find(page, QStringLiteral("Goods"), 0);
    QVERIFY(goods);
    QCOMPARE(goods->lines.size(), 3);
    QVERIFY(goods->rect.height() > 12);
    for (const char *cell : {"No", "Spec", "Amount"}) {
        const ReportPrimitive *p = find(page, QString::fromLatin1(cell), 0);
        QVERIFY2(p, cell);
        QCOMPARE(p->rect.top(), goods->rect.top());
        QCOMPARE(p->rect.height(), goods->rect.height());
    }
    const ReportPrimitive *note = find(page, QStringLiteral("Note"), 0);
    const ReportPrimitive *rule = find(page, QStringLiteral("Rule"), 0);
    QVERIFY(note && rule);
    QCOMPARE(note->rect.top(), goods->rect.bottom());
    QCOMPARE(rule->rect.top(), note->rect.bottom());
    const ReportPrimitive *next = find(page, QStringLiteral("No"), 1);
    QVERIFY(next);
    QCOMPARE(next->rect.top(), rule->rect.top());
    // a row that did not grow keeps the template's geometry
    const ReportPrimitive *plain = find(page, QStringLiteral("Spec"), 2);
    QVERIFY(plain);
    QCOMPARE(plain->rect.height(), 6.0);
}

// The group header printed again on the next page shows the whole group's count and sum, as its
// first print and the footer do.
void TestReportLayout::groupHeaderOnANewPageCountsTheGroup()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("layout"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QVERIFY(doc.pageCount() >= 2);
    QStringList heads;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            if (p.objectName == QLatin1String("GroupHead") && p.text.contains(QStringLiteral("东方建材")))
                heads.append(p.text);
        }
    }
    QCOMPARE(heads.size(), 2);
    QCOMPARE(heads.at(0), QStringLiteral("客户：东方建材　共6笔　合计 1123456789774"));
    QCOMPARE(heads.at(1), heads.at(0));
    QVERIFY(texts(doc).contains(QStringLiteral("东方建材 共6笔 小计 1123456789774")));
}

// A band that must be kept together but is taller than a page is split like any other: every
// sentence reaches the pages once, and nothing runs over the page footer.
void TestReportLayout::keptTogetherTallerThanAPageIsSplit()
{
    QStringList sentences;
    for (int i = 1; i <= 180; ++i)
        sentences.append(QStringLiteral("第%1句话说明送货的要求。").arg(i));
    ReportTemplate t;
    t.page.width = 100;
    t.page.height = 80;
    ReportBand lead;
    lead.kind = ReportBand::Kind::ReportTitle;
    lead.name = QStringLiteral("Lead");
    lead.height = 20;
    t.bands.append(lead);
    ReportBand band;
    band.kind = ReportBand::Kind::ReportSummary;
    band.name = QStringLiteral("Terms");
    band.height = 10;
    band.stretch = true;
    band.keepTogether = true;
    ReportObject text;
    text.name = QStringLiteral("Body");
    text.geometry = QRectF(0, 0, 80, 10);
    text.wordWrap = true;
    text.stretch = true;
    text.frame.sides = 15;
    text.text = sentences.join(QString());
    band.objects.append(text);
    ReportObject side = text;
    side.name = QStringLiteral("Side");
    side.wordWrap = side.stretch = false;
    side.geometry = QRectF(0, 0, 1, 10);
    side.text = QStringLiteral("|");
    band.objects.append(side);
    t.bands.append(band);
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.name = QStringLiteral("Foot");
    footer.height = 5;
    ReportObject page;
    page.name = QStringLiteral("PageNo");
    page.geometry = QRectF(0, 0, 80, 5);
    page.text = QStringLiteral("[Page]");
    footer.objects.append(page);
    t.bands.append(footer);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY2(engine.prepare(), qPrintable(engine.errors().join(QLatin1Char('\n'))));
    const ReportDocument &doc = engine.document();
    QVERIFY(doc.pageCount() >= 4);
    QString printed;
    for (const auto &pg : doc.pages) {
        for (const auto &p : pg.items) {
            if (p.objectName == QLatin1String("Body")) {
                for (int i = 0; i < p.lines.size(); ++i)
                    printed += doc.lineText(p, i);
            }
            if (p.objectName != QLatin1String("PageNo"))
                QVERIFY2(p.rect.bottom() <= 80 - 10 - 5 + 0.01, qPrintable(p.objectName));
        }
    }
    QCOMPARE(printed, text.text);
    // the first page keeps the title alone: the band moved to a new page before it was split
    for (const auto &p : doc.pages.first().items)
        QVERIFY(p.objectName != QLatin1String("Body"));
}

// Two wrapped cells of one row, one short and one long, split across pages: the short one (grown to
// the long one's height, all its lines above the cut) keeps its text on the first page and continues
// as a box, the long one goes on with its lines, and nothing is lost or repeated.
void TestReportLayout::grownRowSplitsAcrossPages()
{
    ReportTemplate t;
    t.page.width = 100;
    t.page.height = 60;
    ReportBand band;
    band.kind = ReportBand::Kind::ReportSummary;
    band.name = QStringLiteral("Row");
    band.height = 6;
    band.stretch = true;
    ReportObject shortCell;
    shortCell.name = QStringLiteral("Short");
    shortCell.geometry = QRectF(0, 0, 20, 6);
    shortCell.wordWrap = shortCell.stretch = true;
    shortCell.frame.sides = 15;
    shortCell.text = QStringLiteral("两行的 短文字");
    band.objects.append(shortCell);
    ReportObject longCell = shortCell;
    longCell.name = QStringLiteral("Long");
    longCell.geometry = QRectF(20, 0, 60, 6);
    longCell.text = QStringLiteral("很长的一段说明文字。").repeated(20);
    band.objects.append(longCell);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QVERIFY(doc.pageCount() >= 2);
    QString shortText, longText;
    for (const auto &page : doc.pages) {
        double shortHeight = -1, longHeight = -1;
        for (const auto &p : page.items) {
            QString &into = p.objectName == QLatin1String("Short") ? shortText : longText;
            for (int i = 0; i < p.lines.size(); ++i)
                into += doc.lineText(p, i);
            (p.objectName == QLatin1String("Short") ? shortHeight : longHeight) = p.rect.height();
            QVERIFY(p.rect.bottom() <= 50.01);
        }
        QCOMPARE(shortHeight, longHeight); // the row's boxes stay together on every page
    }
    QCOMPARE(shortText, shortCell.text);
    QCOMPARE(longText, longCell.text);
}

void TestReportLayout::textIsClippedToItsBox_data()
{
    QTest::addColumn<bool>("clip");
    QTest::newRow("clipped (default)") << true;
    QTest::newRow("not clipped") << false;
}

// A goods name too long for its cell stops at the cell's edge unless the object says otherwise.
void TestReportLayout::textIsClippedToItsBox()
{
    QFETCH(bool, clip);
    ReportTemplate t;
    t.page.width = 100;
    t.page.height = 30;
    ReportBand band;
    band.kind = ReportBand::Kind::PageHeader;
    band.name = QStringLiteral("Row");
    band.height = 8;
    ReportObject name;
    name.name = QStringLiteral("Name");
    name.geometry = QRectF(0, 0, 20, 8);
    name.text = QStringLiteral("不锈钢内六角圆柱头螺钉全螺纹");
    name.clip = clip;
    band.objects.append(name);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    QCOMPARE(engine.document().pages.first().items.first().clip, clip);
    const QImage image = ReportImageExporter::render(engine.document(), 0, 254); // 10 px per mm
    auto inkBetween = [&image](int x0, int x1) {
        int ink = 0;
        for (int y = 100; y < 180; ++y) {
            for (int x = x0; x < x1; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        }
        return ink;
    };
    QVERIFY(inkBetween(110, 290) > 100); // the text inside its cell (10 mm margin + 0..20 mm)
    if (clip)
        QCOMPARE(inkBetween(301, 500), 0);
    else
        QVERIFY(inkBetween(301, 500) > 100);
}

void TestReportLayout::pageLimitIsReported_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("stopped");
    // 11 rows of 25 mm fill a page of 277 mm: three pages hold 33
    QTest::newRow("fills the last page") << 33 << false;
    QTest::newRow("one row more") << 34 << true;
    QTest::newRow("many more") << 500 << true;
}

// A report that would need more pages than the limit stops there, and says so on the last page, in
// errors() and in the document; every row that fits is printed, none is dropped silently.
void TestReportLayout::pageLimitIsReported()
{
    QFETCH(int, rows);
    QFETCH(bool, stopped);
    ReportDataSet ds(QStringLiteral("t"));
    ds.addField(QStringLiteral("n"), QString(), ReportDataSet::FieldType::Integer);
    for (int r = 1; r <= rows; ++r)
        ds.addRow({r});
    ReportTemplate t;
    ReportBand band;
    band.kind = ReportBand::Kind::MasterData;
    band.name = QStringLiteral("Rows");
    band.dataSet = ds.name();
    band.height = 25;
    ReportObject cell;
    cell.name = QStringLiteral("N");
    cell.geometry = QRectF(0, 0, 50, 6);
    cell.text = QStringLiteral("[t.n]");
    band.objects.append(cell);
    t.bands.append(band);
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.name = QStringLiteral("Foot");
    footer.height = 0;
    ReportObject page = cell;
    page.name = QStringLiteral("PageNo");
    page.text = QStringLiteral("第[Page]页");
    footer.objects.append(page);
    t.bands.append(footer);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    engine.setPageLimit(3);
    QCOMPARE(engine.prepare(), !stopped);
    const ReportDocument &doc = engine.document();
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(doc.truncated, stopped);
    QCOMPARE(engine.errors().join(QLatin1Char('\n')).contains(QStringLiteral("报表超过 3 页，已停止")), stopped);
    int printed = 0, footers = 0, markers = 0;
    for (const auto &p : doc.pages.last().items) {
        footers += p.objectName == QLatin1String("PageNo");
        markers += p.error && p.text.contains(QStringLiteral("报表超过 3 页"));
    }
    for (const auto &pg : doc.pages) {
        for (const auto &p : pg.items)
            printed += p.objectName == QLatin1String("N");
    }
    QCOMPARE(printed, 33);
    QCOMPARE(footers, 1);
    QCOMPARE(markers, stopped ? 1 : 0);
}

using ReportTest::bandOf;
using ReportTest::textObject;

void TestReportLayout::totalsTakeTheLastRowAlong_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QList<int>>("rowsPerPage");
    // a page of 277 mm less a 7 mm footer: 27 rows of 10 mm, and no room left for the 10 mm totals
    QTest::newRow("room for the totals") << 20 << 10.0 << true << QList<int>{20};
    QTest::newRow("the totals would stand alone") << 27 << 10.0 << true << QList<int>{26, 1};
    QTest::newRow("over two pages") << 40 << 10.0 << true << QList<int>{27, 13};
    QTest::newRow("not asked for") << 27 << 10.0 << false << QList<int>{27, 0};
    // one row fills a page: carrying it would leave its page without data
    QTest::newRow("a row a page") << 2 << 265.0 << true << QList<int>{1, 1, 0};
}

// Totals kept with the data never open a page by themselves: when they do not fit below the last row,
// that row goes to the new page with them, and the page sums follow the row to its page.
void TestReportLayout::totalsTakeTheLastRowAlong()
{
    QFETCH(int, rows);
    QFETCH(double, rowHeight);
    QFETCH(bool, keep);
    QFETCH(QList<int>, rowsPerPage);
    ReportDataSet ds(QStringLiteral("t"));
    ds.addField(QStringLiteral("n"), QString(), ReportDataSet::FieldType::Integer);
    for (int r = 1; r <= rows; ++r)
        ds.addRow({r});
    ReportTemplate t;
    ReportBand data = bandOf(ReportBand::Kind::MasterData, QStringLiteral("Rows"), rowHeight, ds.name());
    data.objects.append(textObject(QStringLiteral("N"), QRectF(0, 0, 50, 6), QStringLiteral("[t.n]")));
    t.bands.append(data);
    ReportBand summary = bandOf(ReportBand::Kind::ReportSummary, QStringLiteral("Totals"), 10);
    summary.keepWithData = keep;
    summary.objects.append(
        textObject(QStringLiteral("Total"), QRectF(0, 0, 80, 6), QStringLiteral("合计 [SUM([t.n])]")));
    t.bands.append(summary);
    ReportBand footer = bandOf(ReportBand::Kind::PageFooter, QStringLiteral("Foot"), 7);
    footer.objects.append(
        textObject(QStringLiteral("PageSum"), QRectF(0, 0, 80, 6), QStringLiteral("本页 [SUM([t.n])]")));
    t.bands.append(footer);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    QList<int> counted;
    int total = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        int n = 0, sum = 0;
        QString pageSum;
        bool totals = false;
        for (const auto &p : doc.pages.at(i).items) {
            if (p.objectName == QLatin1String("N")) {
                ++n;
                sum += p.text.toInt();
            }
            if (p.objectName == QLatin1String("PageSum"))
                pageSum = p.text;
            totals = totals || p.objectName == QLatin1String("Total");
        }
        counted.append(n);
        total += sum;
        QCOMPARE(pageSum, QStringLiteral("本页 %1").arg(sum)); // a carried row is counted on its own page
        QCOMPARE(totals, i == doc.pageCount() - 1);
    }
    QCOMPARE(counted, rowsPerPage);
    QCOMPARE(total, rows * (rows + 1) / 2); // every row once
    QVERIFY(texts(doc, doc.pageCount() - 1).contains(QStringLiteral("合计 %1").arg(total)));
}

void TestReportLayout::thousandsOfNestedGroupsStayLinear_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("rows");
    QTest::newRow("3000 nested groups") << 3000 << 12;
    QTest::newRow("1000 nested groups, more rows") << 1000 << 60;
}

// Thousands of nested groups, each header counting its group and printed again on every page: the layout
// grows with bands × rows (it ran for minutes, to 8 GB, when every new page repeated every open header
// and each header counted its group level by level), and the headers printed again leave half of every
// page to the data.
void TestReportLayout::thousandsOfNestedGroupsStayLinear()
{
    QFETCH(int, groups);
    QFETCH(int, rows);
    ReportDataSet ds(QStringLiteral("d"));
    ds.addField(QStringLiteral("v"), QString(), ReportDataSet::FieldType::Integer);
    ds.addField(QStringLiteral("g"), QString(), ReportDataSet::FieldType::Integer);
    for (int r = 0; r < rows; ++r)
        ds.addRow({r, r / 4});
    ReportTemplate t;
    for (int g = 0; g < groups; ++g) {
        ReportBand head = bandOf(ReportBand::Kind::GroupHeader, QStringLiteral("GH%1").arg(g), 5);
        head.groupExpression = g % 2 ? QStringLiteral("[d.g]") : QStringLiteral("[d.v] < 6");
        head.objects.append(
            textObject(QStringLiteral("H%1").arg(g), QRectF(0, 0, 80, 5), QStringLiteral("组%1 共[COUNT()]行").arg(g)));
        t.bands.append(head);
    }
    ReportBand data = bandOf(ReportBand::Kind::MasterData, QStringLiteral("D"), 5, ds.name());
    data.objects.append(textObject(QStringLiteral("Row"), QRectF(0, 0, 80, 5), QStringLiteral("[d.v]")));
    t.bands.append(data);
    for (int g = 0; g < groups; ++g) {
        ReportBand foot = bandOf(ReportBand::Kind::GroupFooter, QStringLiteral("GF%1").arg(g), 5);
        foot.objects.append(
            textObject(QStringLiteral("F%1").arg(g), QRectF(0, 0, 80, 5), QStringLiteral("小计 [SUM([d.v])]")));
        t.bands.append(foot);
    }
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    engine.setPageLimit(5000); // a runaway stops here instead of taking the machine
    QVERIFY2(engine.prepare(), qPrintable(engine.errors().join(QLatin1Char('\n'))));
    const ReportDocument &doc = engine.document();
    QVERIFY(!doc.truncated);
    int printedRows = 0, heads = 0, footers = 0;
    for (const auto &page : doc.pages) {
        for (const auto &p : page.items) {
            printedRows += p.objectName == QLatin1String("Row");
            heads += p.objectName.startsWith(QLatin1Char('H'));
            footers += p.objectName.startsWith(QLatin1Char('F'));
        }
    }
    QCOMPARE(printedRows, rows);
    // A footer closes each group once: as many headers opened them. Printed again on a new page, headers take
    // at most half of it, so every page but the last carries half a page of the rest.
    QVERIFY2(
        heads >= footers && heads <= footers + doc.pageCount() * (277 / 2 / 5),
        qPrintable(QStringLiteral("%1 headers, %2 footers, %3 pages").arg(heads).arg(footers).arg(doc.pageCount())));
    const double rest = 5.0 * (2 * footers + rows);
    QVERIFY2(doc.pageCount() <= rest / (277.0 / 2 - 5) + 1, qPrintable(QString::number(doc.pageCount())));
    // each header counted the rows of its own group: the innermost groups hold four rows, or two
    const QStringList all = texts(doc);
    QVERIFY(all.contains(QStringLiteral("组%1 共4行").arg(groups - 1)));
    QVERIFY(all.contains(QStringLiteral("组%1 共2行").arg(groups - 1)));
}

void TestReportLayout::longTextsKeepToTheirCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<double>("shrinkMin");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("shown"); // whole, cut (with its sign) or wrapped (in lines)
    QTest::addColumn<double>("size");   // the size it is printed in; 0: smaller than 10, no smaller than the floor
    const QString name = QStringLiteral("PVC电工胶布黑色加厚耐高温阻燃型");
    QTest::newRow("fits") << QStringLiteral("胶布") << false << 0.0 << false << QStringLiteral("whole") << 10.0;
    QTest::newRow("cut where a character ends, with its sign")
        << name << false << 0.0 << false << QStringLiteral("cut") << 10.0;
    QTest::newRow("smaller until it fits")
        << QStringLiteral("PVC电工胶布黑色加厚") << true << 6.0 << false << QStringLiteral("whole") << 0.0;
    QTest::newRow("no smaller than the floor, then cut")
        << name << true << 7.0 << false << QStringLiteral("cut") << 7.0;
    QTest::newRow("no smaller than the floor, then wrapped")
        << name << true << 7.0 << true << QStringLiteral("wrapped") << 7.0;
    QTest::newRow("wrapped without a floor keeps its size")
        << name << true << 0.0 << true << QStringLiteral("wrapped") << 10.0;
}

// A text longer than its cell: made smaller down to the object's smallest size, then wrapped in the row or
// cut where a character ends with "…" (it was cut in the middle of a character, without a sign). What
// the cell holds stays whole for the workbook.
void TestReportLayout::longTextsKeepToTheirCells()
{
    QFETCH(QString, text);
    QFETCH(bool, shrink);
    QFETCH(double, shrinkMin);
    QFETCH(bool, wrap);
    QFETCH(QString, shown);
    QFETCH(double, size);
    ReportTemplate t;
    ReportBand band = bandOf(ReportBand::Kind::ReportTitle, QStringLiteral("Row"), 6);
    band.stretch = true;
    ReportObject cell = textObject(QStringLiteral("Name"), QRectF(0, 0, 30, 6), text);
    cell.autoShrink = shrink;
    cell.shrinkMin = shrinkMin;
    cell.wordWrap = wrap;
    cell.stretch = wrap;
    cell.padding = 1;
    cell.frame.sides = static_cast<unsigned char>(ReportFrameSide::All);
    band.objects.append(cell);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    const ReportDocument &doc = engine.document();
    const ReportPrimitive &p = doc.pages.first().items.first();
    const double printed = doc.fonts.at(p.font).size;
    if (size > 0)
        QVERIFY2(qAbs(printed - size) < 0.01, qPrintable(QString::number(printed)));
    else
        QVERIFY2(printed < 10 && printed >= shrinkMin, qPrintable(QString::number(printed)));
    QCOMPARE(doc.displayText(p), text); // the workbook gets it whole
    const QFontMetricsF metrics(doc.fonts.at(p.font).font());
    const double room = (30 - 2 * 1) / 25.4 * 72; // points: the cell less its padding, font sizes are points too
    QStringList lines;
    for (int i = 0; i < qMax(1, int(p.lines.size())); ++i)
        lines.append(doc.shownText(p, p.lines.isEmpty() ? -1 : i));
    if (shown == QLatin1String("whole")) {
        QCOMPARE(lines, QStringList{text});
    } else if (shown == QLatin1String("cut")) {
        QCOMPARE(lines.size(), 1);
        const QString kept = lines.first().chopped(1);
        QVERIFY2(lines.first().endsWith(QChar(0x2026)) && text.startsWith(kept) && !kept.isEmpty(),
                 qPrintable(lines.first()));
        // as much as fits: the sign where the next character would not
        QVERIFY(metrics.horizontalAdvance(lines.first()) <= room * metrics.fontDpi() / 72.0 + 0.5);
        QVERIFY(metrics.horizontalAdvance(text.left(kept.size() + 1) + QChar(0x2026)) >
                0.98 * room * metrics.fontDpi() / 72.0);
    } else {
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.join(QString()), text);
    }
    // what is drawn stays inside the frame, a millimetre off its sides
    const QImage image = ReportImageExporter::render(doc, 0, 254); // 10 px per mm; the cell from x = 100 px
    int inkOutside = 0;
    for (int y = 100 + 5; y < 100 + int(p.rect.height() * 10) - 5; ++y) {
        for (int x = 100 + 3; x < 100 + 9; ++x)
            inkOutside += qGray(image.pixel(x, y)) < 160;
        for (int x = 400 - 9; x < 400 - 3; ++x)
            inkOutside += qGray(image.pixel(x, y)) < 160;
    }
    QCOMPARE(inkOutside, 0);
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
