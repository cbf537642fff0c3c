#include "reporttestsupport.h"

#include "report/reportengine.h"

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
    void pageLimitIsReported_data();
    void pageLimitIsReported();
};

void TestReportLayout::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("master/detail with blank rows") << QStringLiteral("deliverynote");
    QTest::newRow("group with sums") << QStringLiteral("groups");
    QTest::newRow("text stretching across a page break") << QStringLiteral("stretch");
    QTest::newRow("page x of y") << QStringLiteral("pages");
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

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
