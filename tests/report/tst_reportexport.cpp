#include "reporttestsupport.h"

#include "report/reportengine.h"
#include "report/reporthtmlexporter.h"
#include "report/reportpreview.h"
#include "report/reportimageexporter.h"
#include "report/reportprinter.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QTimer>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Every export reads the same prepared pages; these tests open what was written with other tools.
class TestReportExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHasSelectableChineseText();
    void pdfTextCopiesAsDrawn_data();
    void pdfTextCopiesAsDrawn();
    void pdfTextHasNoRadicals_data();
    void pdfTextHasNoRadicals();
    void pdfTextOfSharedGlyphs_data();
    void pdfTextOfSharedGlyphs();
    void pngPagesShowTheText();
    void xlsxLayoutKeepsNumbers();
    void xlsxDataModeHasOneRowPerRecord();
    void xlsxNumbersAndPageAreTheTemplates_data();
    void xlsxNumbersAndPageAreTheTemplates();
    void xlsxDatesAreDates_data();
    void xlsxDatesAreDates();
    void htmlIsWellFormed();
    void htmlPrintsOnTheTemplatesPaper();
    void rtfIsWellFormed();
    void printToFileWithCopies();
    void printDialogKeepsThePaper_data();
    void printDialogKeepsThePaper();
    void hugePagesMakeBoundedPictures();
    void unwritableTargetIsReported();

private:
    static void acceptPrintDialog();
    QByteArray zipEntry(const QString &zip, const QString &entry);
    QString pdfText(const QString &writer);
    QHash<QString, QString> m_pdfTexts;
    ReportEngine m_note;
    ReportEngine m_twoPages;
    QTemporaryDir m_dir;
};

void TestReportExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(ReportTest::load(m_note, QStringLiteral("deliverynote"), &error), qPrintable(error));
    QVERIFY(m_note.prepare());
    // the delivery note on a short page runs over two pages
    QVERIFY2(ReportTest::load(m_twoPages, QStringLiteral("deliverynote"), &error), qPrintable(error));
    m_twoPages.reportTemplate().page.height = 90;
    QVERIFY(m_twoPages.prepare());
    QCOMPARE(m_twoPages.document().pageCount(), 2);
}

static QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestReportExport::pdfHasSelectableChineseText()
{
    const QString pdf = m_dir.filePath(QStringLiteral("note.pdf"));
    QString error;
    QVERIFY2(m_twoPages.exportTo(ReportEngine::ExportFormat::Pdf, pdf, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString raw = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(raw.contains(QStringLiteral("星河五金送货单")), qPrintable(raw));
    QCOMPARE(raw.count(QChar(0x0C)), 2); // one form feed per page
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains(QStringLiteral("Noto")), qPrintable(fonts));
    for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (!line.trimmed().isEmpty())
            QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(QStringLiteral("not embedded: ") + line));
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                                         m_dir.filePath(QStringLiteral("pdfpage"))});
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("pdfpage-1.png"))));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("pdfpage-2.png"))));
    }
}

// The text pdftotext copies out of the two-page note, written by the PDF export ("export") or by
// printing into a file ("print"); empty when the tools are missing.
QString TestReportExport::pdfText(const QString &writer)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    const auto known = m_pdfTexts.constFind(writer);
    if (known != m_pdfTexts.constEnd())
        return known.value();
    const QString pdf = m_dir.filePath(writer + QStringLiteral("-text.pdf"));
    QString error;
    bool written = false;
    if (writer == QLatin1String("export")) {
        written = m_twoPages.exportTo(ReportEngine::ExportFormat::Pdf, pdf, &error);
    } else {
        ReportPrintOptions options;
        options.outputFile = pdf;
        options.showDialog = writer == QLatin1String("dialog");
        if (options.showDialog)
            acceptPrintDialog();
        written = ReportPrinter::print(m_twoPages.document(), options, &error);
    }
    if (!written)
        qWarning("%s", qPrintable(error));
    const QString text = written ? run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}) : QString();
    m_pdfTexts.insert(writer, text);
    return text;
}

// Noto CJK gives an ideograph and its radical one glyph, and shaping swaps the digits after a Latin
// letter for glyphs without a code point: copied text must still be exactly what was drawn.
void TestReportExport::pdfTextCopiesAsDrawn_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("expected");
    const QStringList texts = {QStringLiteral("星河五金送货单"), // bold
                               QStringLiteral("SH20240105001"),  QStringLiteral("不锈钢螺丝 M6"),
                               QStringLiteral("角码 40×40"),     QStringLiteral("金额"),
                               QStringLiteral("单价"),           QStringLiteral("1,149.50"),
                               QStringLiteral("第1页 共2页"),    QStringLiteral("第2页 共2页"),
                               QStringLiteral("2024年1月5日"),   QStringLiteral("经手人：李四")};
    for (const QString &writer : {QStringLiteral("export"), QStringLiteral("print"), QStringLiteral("dialog")}) {
        for (const QString &text : texts)
            QTest::addRow("%s %s", qPrintable(writer), qPrintable(text)) << writer << text;
    }
}

void TestReportExport::pdfTextCopiesAsDrawn()
{
    QFETCH(QString, writer);
    QFETCH(QString, expected);
    const QString text = pdfText(writer);
    if (text.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void TestReportExport::pdfTextHasNoRadicals_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("export") << QStringLiteral("export");
    QTest::newRow("print") << QStringLiteral("print");
    QTest::newRow("print dialog") << QStringLiteral("dialog");
}

void TestReportExport::pdfTextHasNoRadicals()
{
    QFETCH(QString, writer);
    const QString text = pdfText(writer);
    if (text.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(!text.isEmpty());
    for (const QChar c : text) {
        // CJK Radicals Supplement and Kangxi Radicals: the note has none, its ideographs must not become them
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                 qPrintable(QStringLiteral("radical U+%1 in: %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(text)));
    }
}

void TestReportExport::pdfTextOfSharedGlyphs_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("export") << QStringLiteral("export");
    QTest::newRow("print") << QStringLiteral("print");
}

// Noto CJK gives one glyph to several code points (胶 and the Extension A 㬵, 金 and the radical ⾦, the
// four middle dots) and Qt draws the tab the face lacks with the space's glyph: every character copies
// out of the PDF as the one that was drawn, whichever of a glyph's code points the page holds, and a
// space as a space.
void TestReportExport::pdfTextOfSharedGlyphs()
{
    QFETCH(QString, writer);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList lines = {QStringLiteral("胶布 胶水 曶 幐 槩"),
                               QStringLiteral("胶布 胶水 曶 幐 槩"), // regular, bold
                               QStringLiteral("㬵 胶 ⾦金 日⽇ a b c"), QStringLiteral("· • ‧ ・ 1 2 3"),
                               QStringLiteral("送货单 No: SH-0001")};
    ReportTemplate t;
    ReportBand band = ReportTest::bandOf(ReportBand::Kind::ReportTitle, QStringLiteral("Title"), 12.0 * lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        ReportObject o =
            ReportTest::textObject(QStringLiteral("Line%1").arg(i), QRectF(0, 12.0 * i, 180, 10), lines.at(i));
        o.bold = i == 1 || i == 3;
        band.objects.append(o);
    }
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    const QString pdf = m_dir.filePath(writer + QStringLiteral("-shared.pdf"));
    QString error;
    if (writer == QLatin1String("export")) {
        QVERIFY2(engine.exportTo(ReportEngine::ExportFormat::Pdf, pdf, &error), qPrintable(error));
    } else {
        ReportPrintOptions options;
        options.outputFile = pdf;
        QVERIFY2(ReportPrinter::print(engine.document(), options, &error), qPrintable(error));
    }
    // -raw: in the order drawn, as a reader copies it (the layout mode drops a space between two digits)
    QStringList extracted =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).split(QLatin1Char('\n'));
    extracted.removeAll(QString());
    extracted.removeAll(QStringLiteral("\f"));
    QCOMPARE(extracted, lines);
}

void TestReportExport::pngPagesShowTheText()
{
    QStringList written;
    QString error;
    const QString base = m_dir.filePath(QStringLiteral("note.png"));
    QVERIFY(m_twoPages.exportTo(ReportEngine::ExportFormat::Png, base, &error));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("note_1.png"))));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("note_2.png"))));
    QVERIFY(m_note.exportTo(ReportEngine::ExportFormat::Jpeg, m_dir.filePath(QStringLiteral("one.jpg")), &error));
    QImage jpg(m_dir.filePath(QStringLiteral("one.jpg")));
    QVERIFY(!jpg.isNull());
    // the title is drawn: dark pixels in the title band, none in the empty right margin
    const QImage page = ReportImageExporter::render(m_note.document(), 0, 100);
    auto darkIn = [&page](const QRectF &mm) {
        int n = 0;
        const double s = 100 / 25.4;
        for (int y = int(mm.top() * s); y < int(mm.bottom() * s); ++y)
            for (int x = int(mm.left() * s); x < int(mm.right() * s); ++x)
                n += qGray(page.pixel(x, y)) < 128;
        return n;
    };
    QVERIFY(darkIn(QRectF(60, 11, 60, 8)) > 100);
    QCOMPARE(darkIn(QRectF(172, 10, 7, 100)), 0);
    // the files hold exactly the painted pages, grey ones as 8-bit grey, coloured ones in colour
    for (int i = 0; i < 2; ++i) {
        const QImage file(m_dir.filePath(QStringLiteral("note_%1.png").arg(i + 1)));
        QCOMPARE(file.format(), QImage::Format_Grayscale8);
        QCOMPARE(file.convertToFormat(QImage::Format_RGB32),
                 ReportImageExporter::render(m_twoPages.document(), i, 150));
    }
    ReportEngine red;
    QVERIFY2(ReportTest::load(red, QStringLiteral("deliverynote"), &error), qPrintable(error));
    red.reportTemplate().bands[0].objects[0].color = Qt::red;
    QVERIFY(red.prepare());
    const QString redFile = m_dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.exportTo(ReportEngine::ExportFormat::Png, redFile, &error));
    const QImage redImage(redFile);
    QVERIFY(redImage.format() != QImage::Format_Grayscale8);
    QCOMPARE(redImage.convertToFormat(QImage::Format_RGB32), ReportImageExporter::render(red.document(), 0, 150));
}

// libxlsxwriter carries its own copy of minizip, so the workbook is read back with unzip rather
// than a zip library linked into the same program.
QByteArray TestReportExport::zipEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

void TestReportExport::xlsxLayoutKeepsNumbers()
{
    const QString xlsx = m_dir.filePath(QStringLiteral("layout.xlsx"));
    QString error;
    QVERIFY2(m_note.exportTo(ReportEngine::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    const QString sheet = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    QVERIFY(!sheet.isEmpty());
    QVERIFY(strings.contains(QStringLiteral("星河五金送货单")));
    QVERIFY(strings.contains(QStringLiteral("不锈钢螺丝 M6")));
    // amounts are numbers, not the formatted text
    QVERIFY(sheet.contains(QStringLiteral("<v>1149.5</v>")));
    QVERIFY(sheet.contains(QStringLiteral("<v>0.35</v>")));
    QVERIFY(!strings.contains(QStringLiteral("1,149.50")));
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell ")));
}

void TestReportExport::xlsxDataModeHasOneRowPerRecord()
{
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("groups"), &error), qPrintable(error));
    QVERIFY(engine.prepare());
    const QString xlsx = m_dir.filePath(QStringLiteral("data.xlsx"));
    QVERIFY2(engine.exportTo(ReportEngine::ExportFormat::XlsxData, xlsx, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    const QString sheet = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QCOMPARE(sheet.count(QStringLiteral("<row ")), 1 + 6); // caption row + six records
    QVERIFY(sheet.contains(QStringLiteral("<v>100</v>")));
    QVERIFY(!sheet.contains(QStringLiteral("<mergeCell ")));
}

void TestReportExport::xlsxNumbersAndPageAreTheTemplates_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("paper"); // what <pageSetup> must say of the paper
    QTest::newRow("241 x 140 note") << 241.0 << 140.0
                                    << QStringLiteral(
                                           "paperWidth=\"140mm\" paperHeight=\"241mm\".*orientation=\"landscape\"");
    QTest::newRow("A4 upright") << 210.0 << 297.0 << QStringLiteral("paperSize=\"9\".*orientation=\"portrait\"");
    QTest::newRow("A5 across") << 210.0 << 148.0 << QStringLiteral("paperSize=\"11\".*orientation=\"landscape\"");
}

// Amounts are written as the decimal the double stands for (libxlsxwriter alone wrote 746.07 as
// 746.0700000000001), the sheet prints on the template's paper, turned and with its margins, and the
// data kind takes its captions from the columns, not from a group header across them.
void TestReportExport::xlsxNumbersAndPageAreTheTemplates()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, paper);
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("layout"), &error), qPrintable(error));
    ReportPageSettings &page = engine.reportTemplate().page;
    page.width = width;
    page.height = height;
    page.marginLeft = 12.7; // half an inch
    QVERIFY(engine.prepare());
    const QString xlsx = m_dir.filePath(QStringLiteral("exact.xlsx"));
    QVERIFY2(engine.exportTo(ReportEngine::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
    const QString sheet = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    for (const char *amount : {"999999999999.99", "123456789012.34", "746.07", "1.005", "0.1"})
        QVERIFY2(sheet.contains(QStringLiteral("<v>%1</v>").arg(QLatin1String(amount))), amount);
    QVERIFY2(!sheet.contains(QRegularExpression(QStringLiteral("<v>-?[0-9.]{17,}</v>"))), qPrintable(sheet));
    QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<pageSetup [^>]*") + paper)), qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("<pageMargins left=\"0.5\" right=\"0.393700787")), qPrintable(sheet));
    // the rest of the workbook came through the rewrite intact
    QVERIFY(zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")).contains("不锈钢内六角圆柱头螺钉"));
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), xlsx});
    QVERIFY(test.waitForFinished(60000));
    QCOMPARE(test.exitCode(), 0);

    const QString data = m_dir.filePath(QStringLiteral("exact-data.xlsx"));
    QVERIFY2(engine.exportTo(ReportEngine::ExportFormat::XlsxData, data, &error), qPrintable(error));
    const QString strings = QString::fromUtf8(zipEntry(data, QStringLiteral("xl/sharedStrings.xml")));
    const QString dataSheet = QString::fromUtf8(zipEntry(data, QStringLiteral("xl/worksheets/sheet1.xml")));
    QVERIFY(dataSheet.contains(QStringLiteral("<v>999999999999.99</v>")));
    for (const char *caption : {"品名", "规格", "金额"})
        QVERIFY2(strings.contains(QStringLiteral("<t>%1</t>").arg(QString::fromUtf8(caption))), caption);
    QVERIFY(!strings.contains(QStringLiteral("共6笔")));
}

void TestReportExport::xlsxDatesAreDates_data()
{
    QTest::addColumn<int>("mode"); // ReportEngine::ExportFormat
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("serial"); // Excel's day number of the value
    QTest::addColumn<QString>("excel");  // the cell's number format
    const int layout = int(ReportEngine::ExportFormat::Xlsx), data = int(ReportEngine::ExportFormat::XlsxData);
    const QDate day(2024, 5, 18); // day 45430 of Excel's calendar
    QTest::newRow("date") << layout << QVariant(day) << QStringLiteral("yyyy-MM-dd") << QStringLiteral("45430")
                          << QStringLiteral("yyyy-mm-dd");
    QTest::newRow("Chinese date") << layout << QVariant(day) << QStringLiteral("yyyy年M月d日")
                                  << QStringLiteral("45430") << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    QTest::newRow("date without a format")
        << layout << QVariant(day) << QString() << QStringLiteral("45430") << QStringLiteral("yyyy-mm-dd");
    QTest::newRow("timestamp") << layout << QVariant(QDateTime(day, QTime(12, 0))) << QStringLiteral("yyyy-MM-dd HH:mm")
                               << QStringLiteral("45430.5") << QStringLiteral("yyyy-mm-dd hh:mm");
    QTest::newRow("timestamp without a format") << layout << QVariant(QDateTime(day, QTime(18, 0))) << QString()
                                                << QStringLiteral("45430.75") << QStringLiteral("yyyy-mm-dd hh:mm:ss");
    QTest::newRow("data kind") << data << QVariant(day) << QStringLiteral("yyyy/MM/dd") << QStringLiteral("45430")
                               << QStringLiteral("yyyy/mm/dd");
}

// A date or timestamp field of its own in a cell is a date in the workbook, shown in the template's
// format (the program's grid export writes real dates too); it used to arrive as text.
void TestReportExport::xlsxDatesAreDates()
{
    QFETCH(int, mode);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, serial);
    QFETCH(QString, excel);
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    const bool timestamp = value.typeId() == QMetaType::QDateTime;
    ReportDataSet ds(QStringLiteral("t"));
    ds.addField(QStringLiteral("d"), QStringLiteral("日期"),
                timestamp ? ReportDataSet::FieldType::DateTime : ReportDataSet::FieldType::Date);
    ds.addRow({value});
    ds.addRow({value});
    ReportTemplate t;
    ReportBand band = ReportTest::bandOf(ReportBand::Kind::MasterData, QStringLiteral("Rows"), 6, ds.name());
    ReportObject cell = ReportTest::textObject(QStringLiteral("Day"), QRectF(0, 0, 50, 6), QStringLiteral("[t.d]"));
    cell.format = format;
    band.objects.append(cell);
    ReportObject label = cell;
    label.name = QStringLiteral("Label");
    label.geometry.moveLeft(60);
    label.text = QStringLiteral("日期：[t.d]"); // with other text around it: text, as on the page
    band.objects.append(label);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSet(ds);
    QVERIFY(engine.prepare());
    const QString xlsx = m_dir.filePath(QStringLiteral("dates.xlsx"));
    QString error;
    QVERIFY2(engine.exportTo(ReportEngine::ExportFormat(mode), xlsx, &error), qPrintable(error));
    const QString sheet = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString styles = QString::fromUtf8(zipEntry(xlsx, QStringLiteral("xl/styles.xml")));
    // <c r="A2" s="3"><v>45430</v></c>: a number cell whose style's number format is the date's
    static const QRegularExpression dateCell(
        QStringLiteral("<c r=\"[A-Z]+[0-9]+\" s=\"([0-9]+)\"><v>([0-9.]+)</v></c>"));
    QRegularExpressionMatchIterator cells = dateCell.globalMatch(sheet);
    QVERIFY2(cells.hasNext(), qPrintable(sheet));
    int dates = 0;
    while (cells.hasNext()) {
        const QRegularExpressionMatch m = cells.next();
        QCOMPARE(m.captured(2), serial);
        // the style's xf names the number format; the format's code is Excel's form of the template's
        static const QRegularExpression xfs(QStringLiteral("<cellXfs[^>]*>(.*)</cellXfs>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        const QString xfList = xfs.match(styles).captured(1);
        static const QRegularExpression xf(QStringLiteral("<xf [^>]*numFmtId=\"([0-9]+)\""));
        QRegularExpressionMatchIterator all = xf.globalMatch(xfList);
        QString numFmt;
        for (int i = 0; all.hasNext(); ++i) {
            const QRegularExpressionMatch x = all.next();
            if (i == m.captured(1).toInt())
                numFmt = x.captured(1);
        }
        QVERIFY2(!numFmt.isEmpty(), qPrintable(styles));
        QString code = excel;
        code.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        QVERIFY2(styles.contains(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(numFmt, code)),
                 qPrintable(styles));
        ++dates;
    }
    QCOMPARE(dates, 2);
    if (mode == int(ReportEngine::ExportFormat::Xlsx))
        QVERIFY(zipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")).contains("日期："));
}

void TestReportExport::htmlIsWellFormed()
{
    const QString html = m_dir.filePath(QStringLiteral("note.html"));
    QString error;
    QVERIFY(m_twoPages.exportTo(ReportEngine::ExportFormat::Html, html, &error));
    QFile file(html);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // a browser lays the pages out only in standards mode, from these first bytes on
    QVERIFY2(bytes.startsWith("<!DOCTYPE html>\n<html"), bytes.left(40).constData());
    QXmlStreamReader xml(bytes);
    int pages = 0;
    QString text, style;
    bool inStyle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.attributes().value(QStringLiteral("class")) == QLatin1String("p"))
            ++pages;
        if (xml.isStartElement() || xml.isEndElement())
            inStyle = xml.isStartElement() && xml.name() == QLatin1String("style");
        if (xml.isCharacters())
            (inStyle ? style : text) += xml.text();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(pages, 2);
    QVERIFY(text.contains(QStringLiteral("膨胀螺栓")));
    QVERIFY(bytes.contains("width:180.00mm"));
    // the rule that places the objects, as the browser reads the style element's raw text
    const int styleStart = int(bytes.indexOf("<style>")) + 7;
    const QByteArray rawStyle = bytes.mid(styleStart, bytes.indexOf("</style>") - styleStart);
    QCOMPARE(QString::fromUtf8(rawStyle), style);
    QVERIFY2(rawStyle.contains(".o{position:absolute;"), rawStyle.constData());
    QVERIFY2(!rawStyle.contains('&'), rawStyle.constData());
    // no <div/>: HTML reads it as an opening tag and nests every later object inside it
    QVERIFY(!QString::fromUtf8(bytes).contains(QRegularExpression(QStringLiteral("<div[^>]*/>"))));
    QVERIFY(bytes.count("<div class=\"o") >= 10);
}

// Printed from a browser, the HTML is on the template's paper with its margins (it came out on Letter), and two
// framed cells side by side draw one rule where they meet, not two.
void TestReportExport::htmlPrintsOnTheTemplatesPaper()
{
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.width = 241;
    t.page.height = 93.1;
    t.page.marginLeft = t.page.marginRight = 13.5;
    t.page.marginTop = 4;
    t.page.marginBottom = 3;
    ReportBand band = ReportTest::bandOf(ReportBand::Kind::ReportTitle, QStringLiteral("Cells"), 10);
    for (int i = 0; i < 2; ++i) {
        ReportObject o = ReportTest::textObject(QStringLiteral("Cell%1").arg(i), QRectF(20.0 * i, 0, 20, 6),
                                                QStringLiteral("格%1").arg(i));
        o.frame.sides = static_cast<unsigned char>(ReportFrameSide::All);
        o.frame.width = 0.4;
        band.objects.append(o);
    }
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    const QString html = QString::fromUtf8(ReportHtmlExporter::toHtml(engine.document()));
    QVERIFY2(html.contains(QStringLiteral("@page{size:241.00mm 93.10mm;margin:4.00mm 13.50mm 3.00mm 13.50mm}")),
             qPrintable(html.left(1500)));
    // in print, a page is the paper within the margins, and its box is moved over them
    QVERIFY2(html.contains(QStringLiteral("@media print{body{background:none;padding:0}.p{width:214.00mm!important;"
                                          "height:86.10mm!important;margin:0;left:-13.50mm;top:-4.00mm;")),
             qPrintable(html.left(1500)));
    // the boxes of the two cells: the right border of the first lies where the left border of the second does
    static const QRegularExpression box(
        QStringLiteral("left:([0-9.]+)mm;top:[0-9.]+mm;width:([0-9.]+)mm;height:[0-9.]+mm;border-left"));
    QList<QPair<double, double>> boxes;
    for (const QRegularExpressionMatch &m : box.globalMatch(html))
        boxes.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    QCOMPARE(boxes.size(), 2);
    const double firstRightBorder = boxes.at(0).first + boxes.at(0).second - 0.4;
    const double secondLeftBorder = boxes.at(1).first;
    QVERIFY2(qAbs(firstRightBorder - secondLeftBorder) < 0.005,
             qPrintable(QStringLiteral("%1 / %2").arg(firstRightBorder).arg(secondLeftBorder)));
    // centred on the cells' edge (13.5 + 20 mm), as the page draws it
    QVERIFY(qAbs(secondLeftBorder - (33.5 - 0.2)) < 0.005);
}

void TestReportExport::rtfIsWellFormed()
{
    const QString rtf = m_dir.filePath(QStringLiteral("note.rtf"));
    QString error;
    QVERIFY(m_twoPages.exportTo(ReportEngine::ExportFormat::Rtf, rtf, &error));
    QFile file(rtf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("{\\rtf1"));
    int depth = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '{')
            ++depth;
        if (c == '}')
            QVERIFY2(--depth >= 0, "closing brace without opening one");
        QVERIFY2(uchar(c) < 0x80, "RTF must be 7-bit");
    }
    QCOMPARE(depth, 0);
    QCOMPARE(bytes.count("\\page"), 1);
    // 送 is U+9001, written as a signed 16-bit number
    QVERIFY(bytes.contains("\\u-28671?"));
    // the fonts are named, with the Chinese character set, and every text run sets its East Asian
    // font to the same one (a reader takes Chinese characters' face from it)
    QVERIFY(bytes.contains("\\deflangfe2052"));
    QVERIFY2(bytes.contains("{\\f0\\fnil\\fcharset134\\fprq2 Noto Sans CJK SC;}"), bytes.left(300).constData());
    int runs = 0;
    const QString text = QString::fromLatin1(bytes);
    for (auto it = QRegularExpression(
                       QStringLiteral(
                           "\\\\pard\\\\plain[^ "
                           "]*?\\\\loch\\\\f(\\d+)\\\\hich\\\\af(\\d+)\\\\dbch\\\\af(\\d+)\\\\lang2052\\\\langfe2052"))
                       .globalMatch(text);
         it.hasNext();) {
        const auto m = it.next();
        QCOMPARE(m.captured(2), m.captured(1));
        QCOMPARE(m.captured(3), m.captured(1));
        ++runs;
    }
    int texts = 0;
    for (const auto &page : m_twoPages.document().pages) {
        for (const auto &p : page.items)
            texts += p.kind == ReportPrimitive::Kind::Text;
    }
    QCOMPARE(runs, texts);
    QVERIFY(bytes.contains("\\paperw10205"));
}

void TestReportExport::printToFileWithCopies()
{
    ReportPrintOptions options;
    options.outputFile = m_dir.filePath(QStringLiteral("printed.pdf"));
    options.copies = 2;
    QString error;
    QVERIFY2(ReportPrinter::print(m_twoPages.document(), options, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    const QString info = run(QStringLiteral("pdfinfo"), {options.outputFile});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4"))), qPrintable(info));
}

// The largest page a template may have, with a rule that reaches far below it: pictures of it stay
// within their pixel budget (a 100 m page took 1.4 GB and 14 s as PNG), the HTML draws only the part
// of the rule on the page, and the preview paints it at 500 %.
// Presses 打印 in the print dialog as soon as it is open.
void TestReportExport::acceptPrintDialog()
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            dialog->accept();
            poll->deleteLater();
        }
    });
    poll->start();
}

void TestReportExport::printDialogKeepsThePaper_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("241 x 140 note") << 241.0 << 140.0;
    QTest::newRow("A5 upright") << 148.0 << 210.0;
    QTest::newRow("A4 across") << 297.0 << 210.0;
}

// Printing through the dialog prints on the template's paper, a custom size too (it came out on
// Letter), as printing without the dialog does.
void TestReportExport::printDialogKeepsThePaper()
{
    QFETCH(double, width);
    QFETCH(double, height);
    ReportEngine engine;
    QString error;
    QVERIFY2(ReportTest::load(engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
    engine.reportTemplate().page.width = width;
    engine.reportTemplate().page.height = height;
    QVERIFY(engine.prepare());
    ReportPrintOptions options;
    options.showDialog = true;
    options.outputFile = m_dir.filePath(QStringLiteral("dialog.pdf"));
    acceptPrintDialog();
    QVERIFY2(ReportPrinter::print(engine.document(), options, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    const QString info = run(QStringLiteral("pdfinfo"), {options.outputFile});
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // the printer keeps sizes in whole points
    QVERIFY2(qAbs(size.captured(1).toDouble() - width * 72 / 25.4) < 1, qPrintable(info));
    QVERIFY2(qAbs(size.captured(2).toDouble() - height * 72 / 25.4) < 1, qPrintable(info));
}

void TestReportExport::hugePagesMakeBoundedPictures()
{
    ReportTemplate t;
    t.page.width = 1000;
    t.page.height = 5000;
    ReportBand band;
    band.kind = ReportBand::Kind::PageHeader;
    band.name = QStringLiteral("Head");
    band.height = 10;
    ReportObject rule;
    rule.kind = ReportObject::Kind::Line;
    rule.name = QStringLiteral("Slant");
    rule.geometry = QRectF(0, 0, 500, 99999);
    rule.lineWidth = 2;
    band.objects.append(rule);
    t.bands.append(band);
    ReportEngine engine;
    engine.setTemplate(t);
    QVERIFY(engine.prepare());
    QString error;
    const QString png = m_dir.filePath(QStringLiteral("huge.png"));
    QVERIFY2(engine.exportTo(ReportEngine::ExportFormat::Png, png, &error), qPrintable(error));
    QImageReader reader(png);
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(double(image.width()) * image.height() <= ReportImageExporter::maxPixels);
    QVERIFY(image.height() > 5 * image.width() - 10); // the page's proportions
    const QByteArray html = ReportHtmlExporter::toHtml(engine.document());
    QVERIFY2(html.size() < 8'000'000, QByteArray::number(html.size()).constData());
    QVERIFY(html.contains("height:4990.00mm;object-fit"));
    ReportPreview preview;
    preview.resize(400, 300);
    preview.setDocument(&engine.document());
    preview.setZoom(5);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QImage shot = preview.viewport()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += qGray(shot.pixel(x, y)) < 100;
    QVERIFY(ink > 100);
}

void TestReportExport::unwritableTargetIsReported()
{
    QString error;
    const QString target = QStringLiteral("/nonexistent-folder/x.");
    const QList<ReportEngine::ExportFormat> formats = {
        ReportEngine::ExportFormat::Pdf, ReportEngine::ExportFormat::Png, ReportEngine::ExportFormat::Html,
        ReportEngine::ExportFormat::Xlsx, ReportEngine::ExportFormat::Rtf};
    for (auto format : formats) {
        error.clear();
        QVERIFY(!m_note.exportTo(format, target + ReportEngine::defaultSuffix(format), &error));
        QVERIFY(!error.isEmpty());
    }
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
