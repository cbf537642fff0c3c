// The workbook reader against files from elsewhere (the shared fixtures), workbooks of the program's own
// .xlsx writer, broken files made here, and the cell conversions the import relies on.

#include "common/xlsxexport.h"
#include "excel/excelworkbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks the workbook reader and its cells from opening a file down to single conversions. Qt Test
// fills a table in a slot ending in _data, then runs the slot of the same name once per row,
// fetching the columns by name. The file tests open a workbook, take its sheet names and have
// readSheet fill an ExcelSheet, whose column names and cells are then compared; the conversion
// tests build cells directly and touch no file. ExcelCell is made known to Qt's type system here
// because it is a column type in those tables.
Q_DECLARE_METATYPE(ExcelCell)

namespace {

// The directory macro has to expand to a string literal, since QStringLiteral works on literals
// only. The result ends in a slash, so callers append a bare file name to it.
QString fixtureDir(const QString &kind)
{
    return QStringLiteral(SENDORA_SHARED_DIR) + u"/fixtures/"_s + kind + u"/"_s;
}

// Equality of QDateTime compares instants, so expected values are built in UTC; in local time the
// same clock reading would be another instant on a machine in another zone.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// The sheet `name` of a fixture, read; fails the test when it cannot be.
bool readFixture(const QString &file, const QString &sheetName, ExcelSheet &sheet)
{
    ExcelFailure failure;
    QString detail;
    auto book = ExcelWorkbook::open(file, failure, &detail);
    if (!book) {
        qWarning("%s: %s", qPrintable(file), qPrintable(detail));
        return false;
    }
    // An empty name means the first sheet. A name the workbook does not have gives -1 from
    // indexOf, and that index goes to readSheet as it is.
    const int index = sheetName.isEmpty() ? 0 : int(book->sheetNames().indexOf(sheetName));
    if (!book->readSheet(index, sheet, failure, &detail)) {
        qWarning("%s: %s", qPrintable(file), qPrintable(detail));
        return false;
    }
    return true;
}

QStringList texts(const ExcelSheet &sheet, int col)
{
    // value() returns a default cell when a row has no such column, and a default cell's text is
    // empty. A row that is too short therefore shows up as an empty string in the comparison
    // instead of stopping the program.
    QStringList out;
    for (const ExcelRow &r : sheet.rows)
        out.append(r.cells.value(col).toText());
    return out;
}

} // namespace

class TestExcelReader : public QObject
{
    Q_OBJECT
private slots:
    // Every fixture opens and lists its sheets, each sheet reads, or the file is refused: none crashes.
    void fixtures_data();
    void fixtures();
    void datesOfBothSystems_data();
    void datesOfBothSystems();
    void xlsxParts_data();
    void xlsxParts();
    void chartSheetsAndOrder();
    void mixedColumnsAreText();
    void ownWriter();
    void brokenFiles_data();
    void brokenFiles();
    void cellAsText_data();
    void cellAsText();
    void cellConversions_data();
    void cellConversions();
    void serials_data();
    void serials();

private:
    // Shared by ownWriter and brokenFiles, and removed with the test object. The files stay there
    // between tests, so their names must differ: own.xlsx from one, the row's tag plus .xlsx from
    // the other.
    QTemporaryDir m_dir;
};

void TestExcelReader::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    // Files freexl does not read: the malformed compound files, one whose mini stream it rejects, and one
    // for which freexl 1.0.6 reports success without a workbook.
    const QStringList refused{u"xls2csv_ole_ole2_fread_327.xls"_s, u"xls2csv_ole_read_MSAT_772.xls"_s,
                              u"xls2csv_ole_read_MSAT_body_687.xls"_s, u"utf8-sheet-names.xls"_s,
                              u"no-yes-col-names.xls"_s};
    for (const QString kind : {u"xls"_s, u"xlsx"_s}) {
        const QDir dir(fixtureDir(kind));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // A folder that does not exist lists as empty, so a wrong path would quietly leave the
        // table without rows. Asking for at least 21 files turns that into a failure that names
        // the folder.
        QVERIFY2(files.size() > 20, qPrintable(dir.path()));
        // The refusal list is matched on the whole name with its extension: utf8-sheet-names.xls
        // is expected to be refused, while utf8-sheet-names.xlsx must open.
        for (const QString &f : files)
            QTest::newRow(qPrintable(kind + u"/"_s + f)) << dir.filePath(f) << !refused.contains(f);
    }
}

void TestExcelReader::fixtures()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    // Starts as None so that the check after a refusal proves that open() itself set a reason.
    ExcelFailure failure = ExcelFailure::None;
    QString detail;
    auto book = ExcelWorkbook::open(file, failure, &detail);
    // Works in both directions: a listed file that suddenly opens fails the test just as a good
    // file that is refused does.
    QCOMPARE(bool(book), opens);
    if (!book) {
        QVERIFY(failure != ExcelFailure::None);
        QVERIFY(!detail.isEmpty());
        return;
    }
    QCOMPARE(failure, ExcelFailure::None);
    const QStringList names = book->sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        ExcelSheet sheet;
        QVERIFY2(book->readSheet(i, sheet, failure, &detail), qPrintable(names.at(i) + u": "_s + detail));
        // every row as wide as the names
        for (const ExcelRow &r : std::as_const(sheet.rows)) {
            // Callers index cells by column number with at(), which needs short rows padded to the
            // number of column names.
            QCOMPARE(r.cells.size(), sheet.columns.size());
            // Sheet rows count from 1 and the names take up at least one row, so data cannot start
            // before row 2.
            QVERIFY(r.sheetRow >= 2);
        }
        // A set drops duplicates, so equal sizes mean that no two columns of the sheet share a
        // name.
        QCOMPARE(QSet<QString>(sheet.columns.begin(), sheet.columns.end()).size(), sheet.columns.size());
    }
    ExcelSheet none;
    // Valid indexes run from 0 to size - 1; the first one past the end must be refused, also for a
    // workbook that lists no sheets.
    QVERIFY(!book->readSheet(int(names.size()), none, failure));
}

void TestExcelReader::datesOfBothSystems_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    // Counted from 0, so 2 is the third column of the sheet.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("days");
    // types.* count from 1904, datetime-rounding.* from 1900: each pair gives the same days.
    const QStringList types{u"2017-02-27"_s, u"2017-02-28"_s};
    // These days are midnight values, and the text of such a cell is the date alone; the rounding
    // rows further down carry a time and show it.
    QTest::newRow("xls 1904") << fixtureDir(u"xls"_s) + u"types.xls"_s << u"guess_me"_s << 2 << types;
    QTest::newRow("xlsx 1904") << fixtureDir(u"xlsx"_s) + u"types.xlsx"_s << u"guess_me"_s << 2 << types;
    const QStringList rounding{u"2016-04-28 11:30:00"_s, u"2016-03-23 09:50:00"_s};
    // An empty sheet name makes readFixture take the first sheet.
    QTest::newRow("xls 1900") << fixtureDir(u"xls"_s) + u"datetime-rounding.xls"_s << QString() << 0 << rounding;
    QTest::newRow("xlsx 1900") << fixtureDir(u"xlsx"_s) + u"datetime-rounding.xlsx"_s << QString() << 0 << rounding;
}

void TestExcelReader::datesOfBothSystems()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(int, column);
    QFETCH(QStringList, days);
    ExcelSheet s;
    QVERIFY(readFixture(file, sheet, s));
    // The sheet may have more rows than the table lists, but not fewer: at() below must not be
    // asked for a row that is not there.
    QVERIFY(s.rows.size() >= days.size());
    for (int i = 0; i < days.size(); ++i) {
        const ExcelCell &c = s.rows.at(i).cells.at(column);
        // The kind is checked before the text because a text cell holding the same characters
        // would pass the second comparison alone.
        QCOMPARE(c.kind(), ExcelCell::DateTime);
        QCOMPARE(c.toText(), days.at(i));
    }
    // the one row of dates-1900.xls and dates-1904.xls (and LibreOffice's) is the same day, 2000-01-01
    const QStringList sameDay{fixtureDir(u"xls"_s) + u"dates-1900.xls"_s, fixtureDir(u"xls"_s) + u"dates-1904.xls"_s,
                              fixtureDir(u"xlsx"_s) + u"dates-1900-LibreOffice.xlsx"_s};
    for (const QString &f : sameDay) {
        QVERIFY(readFixture(f, {}, s));
        // The first row supplies the column names, so in a file with a single row the date ends up
        // as a name, already turned into text, and there is no data row to look at.
        QCOMPARE(s.columns.value(0), u"2000-01-01"_s);
    }
}

void TestExcelReader::xlsxParts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("columns");
    // The column to compare, counted from 0; -1 skips the comparison of values.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values");
    const QString x = fixtureDir(u"xlsx"_s);
    // The third column has no heading and is named after its position counted from 1, hence F3.
    QTest::newRow("inline strings") << x + u"inlineStr.xlsx"_s << QString()
                                    << QStringList{u"NN"_s, u"Hierarchy"_s, u"F3"_s,   u"Outline Number"_s,
                                                   u"ID"_s, u"Name"_s,      u"Type"_s, u"Description"_s}
                                    << 4 << QStringList{u"RQ11610"_s};
    // A formula whose cached value is missing gives an empty cell.
    QTest::newRow("missing <v>") << x + u"missing-v-node-xlsx.xlsx"_s << QString()
                                 << QStringList{u"A"_s, u"B"_s, u"A + B"_s} << 2 << QStringList{QString()};
    QTest::newRow("no styles, no shared strings") << x + u"no-styles-or-sharedStrings-parts.xlsx"_s << QString()
                                                  << QStringList{u"Language"_s, u"Age"_s, u"Churn probability"_s} << 1
                                                  << QStringList{u"73"_s, u"71"_s, u"72"_s, u"71"_s};
    QTest::newRow("x: prefix") << x + u"nonstandard-xml-ns-prefix.xlsx"_s << QString() << QStringList{u"a"_s, u"b"_s}
                               << 1 << QStringList{u"3"_s, u"4"_s};
    // The cell is made of separately formatted runs; their texts must come out joined, with
    // nothing between them.
    QTest::newRow("rich text") << x + u"richtext-coloured.xlsx"_s << QString()
                               << QStringList{u"abcd"_s, u"abcd_2"_s, u"abcd_3"_s, u"abcd_4"_s} << 1
                               << QStringList{u"rval1rval2"_s};
    QTest::newRow("_x000D_") << x + u"new_line_errors.xlsx"_s << QString() << QStringList{u"column_name"_s} << -1
                             << QStringList();
    // The countries prove that the right sheet was read: a name tied to the wrong sheet part would
    // bring another continent's rows.
    QTest::newRow("sheet by relationship")
        << x + u"sheet-xml-lookup.xlsx"_s << u"Oceania"_s
        << QStringList{u"country"_s, u"continent"_s, u"year"_s, u"lifeExp"_s, u"pop"_s, u"gdpPercap"_s} << 0
        << QStringList{u"Australia"_s, u"New Zealand"_s, u"Australia"_s, u"New Zealand"_s, u"Australia"_s};
    QTest::newRow("blank rows skipped") << x + u"skipping.xlsx"_s << u"two_blank_rows"_s
                                        << QStringList{u"var1"_s, u"var2"_s} << 0 << QStringList{u"v2,1"_s, u"v4,1"_s};
    // Headings that are missing become F plus the position, giving F1 and F3. The first var2 keeps
    // its name and the second, in column 4, becomes var2_4, which keeps the names unique.
    QTest::newRow("unnamed and repeated names")
        << x + u"unnamed-duplicated-columns.xlsx"_s << QString()
        << QStringList{u"F1"_s, u"var2"_s, u"F3"_s, u"var2_4"_s} << 3 << QStringList{u"aa"_s, u"bb"_s};
}

void TestExcelReader::xlsxParts()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QStringList, columns);
    QFETCH(int, column);
    QFETCH(QStringList, values);
    ExcelSheet s;
    QVERIFY(readFixture(file, sheet, s));
    QCOMPARE(s.columns, columns);
    // Compares only as many leading rows as the table lists. If the sheet has fewer, mid() returns
    // a shorter list and the comparison fails.
    if (column >= 0)
        QCOMPARE(texts(s, column).mid(0, values.size()), values);
    // The sequence is the workbook format's escape for a carriage return, so it must be decoded
    // and not reach the cell as these seven characters. The tag is compared with a QByteArray to
    // compare contents, not pointers.
    if (QTest::currentDataTag() == QByteArray("_x000D_"))
        QVERIFY(!s.rows.first().cells.first().toText().contains(u"_x000D_"_s));
}

void TestExcelReader::chartSheetsAndOrder()
{
    ExcelFailure failure;
    auto book = ExcelWorkbook::open(fixtureDir(u"xlsx"_s) + u"embedded-chartsheet.xlsx"_s, failure);
    QVERIFY(book);
    // Comparing whole lists fixes the order as well as the names, and an extra entry for a chart
    // sheet would fail here too.
    QCOMPARE(book->sheetNames(), (QStringList{u"iris"_s, u"mtcars"_s, u"chickwts"_s, u"quakes"_s}));
    book = ExcelWorkbook::open(fixtureDir(u"xlsx"_s) + u"utf8-sheet-names.xlsx"_s, failure);
    QVERIFY(book);
    QCOMPARE(book->sheetNames(), (QStringList{u"µ"_s, u"∂"_s}));
}

// Numbers and text in one column arrive as text, as the sheet shows them; a column of one kind keeps it.
void TestExcelReader::mixedColumnsAreText()
{
    ExcelSheet s;
    QVERIFY(readFixture(fixtureDir(u"xls"_s) + u"types.xls"_s, u"guess_max"_s, s));
    // The numbers must become "1" and "2", not "1.0" or an exponent form, once "ab" has made the
    // column a text column.
    QCOMPARE(texts(s, 0), (QStringList{u"1"_s, u"2"_s, u"ab"_s}));
    for (const ExcelRow &r : std::as_const(s.rows))
        QCOMPARE(r.cells.at(0).kind(), ExcelCell::Text);
    double n = 0;
    // Becoming text loses nothing for the import: "1" still converts back to the number 1.
    QVERIFY(s.rows.at(0).cells.at(0).toNumber(n));
    QCOMPARE(n, 1.0);
    // The same sheet object is filled again, so readSheet has to replace what it held. Rows left
    // over from guess_max would put a text cell first and fail the next check.
    QVERIFY(readFixture(fixtureDir(u"xls"_s) + u"iris-excel-xls.xls"_s, {}, s));
    QCOMPARE(s.rows.at(0).cells.at(0).kind(), ExcelCell::Number);
    QCOMPARE(s.rows.at(0).cells.at(4).kind(), ExcelCell::Text);
}

// A workbook of the program's own writer: Chinese names, numbers as text, dates, long numbers.
void TestExcelReader::ownWriter()
{
    const QString file = m_dir.filePath(u"own.xlsx"_s);
    {
        // The inner scope ends the writer's life before the file is opened for reading; close() is
        // checked inside it, so a failed write is reported as such and not as a reading error.
        XlsxExport x(file, u"商品"_s);
        const QStringList names{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"条码"_s, u"日期"_s};
        for (int c = 0; c < names.size(); ++c)
            x.writeText(0, c, names.at(c));
        // The surrounding spaces are deliberate: reading must hand them back unchanged.
        x.writeText(1, 0, u"  螺丝 "_s);
        x.writeText(1, 1, u"M6"_s);
        x.writeText(1, 2, u"个"_s);
        x.writeText(1, 3, u"12.50"_s);
        x.writeNumber(1, 4, 6901234567890.0);
        // The value is built in local time but compared in UTC below. A workbook stores only the
        // clock reading, without a zone, and the reader returns that reading as UTC.
        x.writeDateTime(1, 5, QDateTime(QDate(2017, 1, 5), QTime(9, 5, 3)), u"yyyy-mm-dd hh:mm:ss"_s);
        x.writeText(2, 0, u"螺母"_s);
        // The display format would show 0.10, yet the value is expected back as 0.1. Columns 1, 2
        // and 5 of this row are left unwritten, which gives the empty date cell checked at the
        // end.
        x.writeNumber(2, 3, 0.1, u"0.00"_s);
        // Text below the bar code makes the column mixed, so the 13-digit number has to pass
        // through the conversion to text.
        x.writeText(2, 4, u"A-1"_s);
        QString error;
        QVERIFY2(x.close(&error), qPrintable(error));
    }
    ExcelFailure failure;
    auto book = ExcelWorkbook::open(file, failure);
    QVERIFY(book);
    QCOMPARE(book->sheetNames(), QStringList{u"商品"_s});
    ExcelSheet s;
    QVERIFY(book->readSheet(0, s, failure));
    QCOMPARE(s.columns, (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"条码"_s, u"日期"_s}));
    QCOMPARE(s.rows.size(), 2);
    QCOMPARE(s.rows.at(0).cells.at(0).toText(), u"  螺丝 "_s);
    // the price column holds text and a number: text, and "12.50" still reads as a number
    QCOMPARE(s.rows.at(0).cells.at(3).kind(), ExcelCell::Text);
    QString decimal;
    QVERIFY(s.rows.at(0).cells.at(3).toDecimalText(decimal));
    QCOMPARE(decimal, u"12.50"_s);
    QVERIFY(s.rows.at(1).cells.at(3).toDecimalText(decimal));
    QCOMPARE(decimal, u"0.1"_s);
    // All 13 digits must survive; an exponent form or a shortened number would no longer match a
    // bar code.
    QCOMPARE(s.rows.at(0).cells.at(4).toText(), u"6901234567890"_s);
    QDateTime dt;
    QVERIFY(s.rows.at(0).cells.at(5).toDateTime(dt));
    QCOMPARE(dt, utc(2017, 1, 5, 9, 5, 3));
    QCOMPARE(s.rows.at(1).cells.at(5).kind(), ExcelCell::Empty);
}

void TestExcelReader::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Carried as an int, so the table needs no type registration for the enum.
    QTest::addColumn<int>("failure");
    QFile good(fixtureDir(u"xlsx"_s) + u"iris-excel-xlsx.xlsx"_s);
    QVERIFY(good.open(QIODevice::ReadOnly));
    // The damaged samples are cut from files that are read whole, so the cut is the only thing
    // wrong with them.
    const QByteArray xlsx = good.readAll();
    QFile goodXls(fixtureDir(u"xls"_s) + u"iris-excel-xls.xls"_s);
    QVERIFY(goodXls.open(QIODevice::ReadOnly));
    const QByteArray xls = goodXls.readAll();
    QTest::newRow("empty file") << QByteArray() << int(ExcelFailure::NotWorkbook);
    QTest::newRow("text file") << QByteArray("商品名称,单价\n螺丝,1\n") << int(ExcelFailure::NotWorkbook);
    // A zip archive keeps its directory at the end, so the first half still starts like a package
    // but has lost the list of its parts.
    QTest::newRow("xlsx cut in half") << xlsx.left(xlsx.size() / 2) << int(ExcelFailure::Damaged);
    // 30 bytes is the fixed part of a zip entry's header: enough to recognise the format, with no
    // content behind it.
    QTest::newRow("zip header only") << xlsx.left(30) << int(ExcelFailure::Damaged);
    QTest::newRow("xls cut in half") << xls.left(xls.size() / 2) << int(ExcelFailure::Damaged);
    // A compound file's header takes 512 bytes, so the signature is there but none of the sectors
    // it points to.
    QTest::newRow("compound header only") << xls.left(512) << int(ExcelFailure::Damaged);
    // The single dash is a marker, not content: brokenFiles then writes no file at all.
    QTest::newRow("missing") << QByteArray("-") << int(ExcelFailure::Missing);
}

void TestExcelReader::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, failure);
    // Every sample gets the .xlsx ending, the cut .xls files and the plain text included.
    // Expecting Damaged for the former and NotWorkbook for the latter means the format has to be
    // told from the bytes, not from the name.
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".xlsx"_s);
    // An empty array differs from the dash, so the "empty file" row does create a file, of zero
    // bytes.
    if (bytes != "-") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    ExcelFailure got = ExcelFailure::None;
    QString detail;
    auto book = ExcelWorkbook::open(file, got, &detail);
    if (book) {
        // A cut package may still have its directory: its sheet is what is refused then.
        ExcelSheet s;
        QVERIFY(!book->readSheet(0, s, got, &detail));
    }
    // The reason comes from whichever step refused the file, open() or readSheet(); both report
    // through the same two variables.
    QCOMPARE(int(got), failure);
    QVERIFY(!detail.isEmpty());
}

void TestExcelReader::cellAsText_data()
{
    QTest::addColumn<ExcelCell>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ExcelCell() << QString();
    QTest::newRow("whole number") << ExcelCell::number(12) << u"12"_s;
    // Needs more digits than the usual six of a general number format, which would give
    // 6.90123e+12.
    QTest::newRow("bar code") << ExcelCell::number(6901234567890.0) << u"6901234567890"_s;
    QTest::newRow("fraction") << ExcelCell::number(12.5) << u"12.5"_s;
    // The sum is 0.30000000000000004 as a double; the text must hide that last-digit noise.
    QTest::newRow("0.1 + 0.2") << ExcelCell::number(0.1 + 0.2) << u"0.3"_s;
    QTest::newRow("negative") << ExcelCell::number(-0.25) << u"-0.25"_s;
    // Whole numbers are not written out without limit: the 13-digit bar code stays plain, 1e20
    // takes the exponent form.
    QTest::newRow("huge") << ExcelCell::number(1e20) << u"1e+20"_s;
    QTest::newRow("true") << ExcelCell::boolean(true) << u"TRUE"_s;
    QTest::newRow("date") << ExcelCell::dateTime(utc(2017, 1, 5)) << u"2017-01-05"_s;
    QTest::newRow("date-time") << ExcelCell::dateTime(utc(2017, 1, 5, 9, 5, 3)) << u"2017-01-05 09:05:03"_s;
    QTest::newRow("error") << ExcelCell::error(u"#N/A"_s) << u"#N/A"_s;
    QTest::newRow("text kept") << ExcelCell::text(u" 螺丝 "_s) << u" 螺丝 "_s;
}

void TestExcelReader::cellAsText()
{
    QFETCH(ExcelCell, cell);
    QFETCH(QString, text);
    QCOMPARE(cell.toText(), text);
}

void TestExcelReader::cellConversions_data()
{
    QTest::addColumn<ExcelCell>("cell");
    QTest::addColumn<QString>("number"); // decimal text, or "-" when it is none
    QTest::addColumn<QString>("integer");
    QTest::addColumn<QString>("date"); // yyyy-MM-dd HH:mm:ss
    QTest::addColumn<QString>("boolean");
    // The integer rounds halves away from zero: 2.5 gives 3, where rounding to even would give 2.
    // As a date, serial 2 is 2 January 1900 and the half is noon. Any number other than zero is
    // true.
    QTest::newRow("number") << ExcelCell::number(2.5) << u"2.5"_s << u"3"_s << u"1900-01-02 12:00:00"_s << u"1"_s;
    QTest::newRow("zero") << ExcelCell::number(0) << u"0"_s << u"0"_s << u"1899-12-30 00:00:00"_s << u"0"_s;
    QTest::newRow("serial") << ExcelCell::number(42740) << u"42740"_s << u"42740"_s << u"2017-01-05 00:00:00"_s
                            << u"1"_s;
    // Spaces around the number are dropped but its spelling is kept, so the trailing zero of 12.50
    // survives in the decimal text.
    QTest::newRow("text number") << ExcelCell::text(u" 12.50 "_s) << u"12.50"_s << u"13"_s << u"1900-01-12 12:00:00"_s
                                 << u"1"_s;
    // Commas are removed only where they separate groups of three digits; "1,23" further down is
    // therefore no number at all, rather than 123.
    QTest::newRow("grouped") << ExcelCell::text(u"1,234.5"_s) << u"1234.5"_s << u"1235"_s << u"1903-05-18 12:00:00"_s
                             << u"1"_s;
    QTest::newRow("exponent") << ExcelCell::text(u"1e3"_s) << u"1e3"_s << u"1000"_s << u"1902-09-26 00:00:00"_s
                              << u"1"_s;
    QTest::newRow("letters") << ExcelCell::text(u"abc"_s) << u"-"_s << u"-"_s << u"-"_s << u"-"_s;
    QTest::newRow("bad grouping") << ExcelCell::text(u"1,23"_s) << u"-"_s << u"-"_s << u"-"_s << u"-"_s;
    QTest::newRow("date text") << ExcelCell::text(u"2017-1-5"_s) << u"-"_s << u"-"_s << u"2017-01-05 00:00:00"_s
                               << u"-"_s;
    QTest::newRow("slashes and time") << ExcelCell::text(u"2017/01/05 9:05"_s) << u"-"_s << u"-"_s
                                      << u"2017-01-05 09:05:00"_s << u"-"_s;
    QTest::newRow("Chinese date") << ExcelCell::text(u"2017年1月5日"_s) << u"-"_s << u"-"_s << u"2017-01-05 00:00:00"_s
                                  << u"-"_s;
    // A day that does not exist is refused, not carried over into March.
    QTest::newRow("no such day") << ExcelCell::text(u"2017-2-30"_s) << u"-"_s << u"-"_s << u"-"_s << u"-"_s;
    QTest::newRow("date cell") << ExcelCell::dateTime(utc(2017, 1, 5, 9, 5, 3)) << u"-"_s << u"-"_s
                               << u"2017-01-05 09:05:03"_s << u"-"_s;
    // A boolean counts as the number 1 but never as serial 1, so it gives no date.
    QTest::newRow("true") << ExcelCell::boolean(true) << u"1"_s << u"1"_s << u"-"_s << u"1"_s;
    QTest::newRow("是") << ExcelCell::text(u"是"_s) << u"-"_s << u"-"_s << u"-"_s << u"1"_s;
    QTest::newRow("false text") << ExcelCell::text(u"False"_s) << u"-"_s << u"-"_s << u"-"_s << u"0"_s;
    QTest::newRow("error") << ExcelCell::error(u"#DIV/0!"_s) << u"-"_s << u"-"_s << u"-"_s << u"-"_s;
    // 1e19 exceeds the largest qint64, about 9.22e18, so the integer is refused instead of
    // overflowing. It also lies far past the last date, yet is still a number and true.
    QTest::newRow("beyond 64 bits") << ExcelCell::number(1e19) << u"1e+19"_s << u"-"_s << u"-"_s << u"1"_s;
}

void TestExcelReader::cellConversions()
{
    QFETCH(ExcelCell, cell);
    QFETCH(QString, number);
    QFETCH(QString, integer);
    QFETCH(QString, date);
    QFETCH(QString, boolean);
    QString d;
    // A failed conversion is replaced by the dash, so the value left in the output variable is not
    // looked at. The same pattern serves the three conversions below.
    QCOMPARE(cell.toDecimalText(d) ? d : u"-"_s, number);
    qint64 i = 0;
    QCOMPARE(cell.toInteger(i) ? QString::number(i) : u"-"_s, integer);
    QDateTime dt;
    QCOMPARE(cell.toDateTime(dt) ? dt.toString(u"yyyy-MM-dd HH:mm:ss"_s) : u"-"_s, date);
    bool b = false;
    QCOMPARE(cell.toBoolean(b) ? QString::number(int(b)) : u"-"_s, boolean);
}

void TestExcelReader::serials_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1900 day 1") << 1.0 << false << u"1900-01-01 00:00:00.000"_s;
    QTest::newRow("1900 day 59") << 59.0 << false << u"1900-02-28 00:00:00.000"_s;
    // The 1900 system counts a 29 February 1900 that never existed. Serial 60 falls back to the
    // 28th, the same day as 59, and from 61 on serials and calendar agree again.
    QTest::newRow("1900 phantom 29 Feb") << 60.0 << false << u"1900-02-28 00:00:00.000"_s;
    QTest::newRow("1900 day 61") << 61.0 << false << u"1900-03-01 00:00:00.000"_s;
    // The fraction times 86400 is 32703.11997 seconds, so the time must be rounded to the
    // millisecond; cutting it off would give .119.
    QTest::newRow("1900 2017-01-05 09:05:03.120") << 42740.378508333 << false << u"2017-01-05 09:05:03.120"_s;
    QTest::newRow("1904 day 0") << 0.0 << true << u"1904-01-01 00:00:00.000"_s;
    // The two systems lie 1462 days apart: 42740 in one and 41278 in the other are the same day.
    QTest::newRow("1904 same day") << 42740.0 - 1462.0 << true << u"2017-01-05 00:00:00.000"_s;
    // Below 1 there is only a time of day, placed on 30 December 1899, although serial 1 is 1
    // January 1900.
    QTest::newRow("time only") << 0.5 << false << u"1899-12-30 12:00:00.000"_s;
    QTest::newRow("last day") << 2958465.0 << false << u"9999-12-31 00:00:00.000"_s;
    QTest::newRow("negative") << -1.0 << false << QString();
    // One day more would be in the year 10000, which the date range does not include; the result
    // is an invalid QDateTime.
    QTest::newRow("beyond") << 2958466.0 << false << QString();
    // NaN makes every ordering comparison false, so a range check that only asks "too small or too
    // large" would let it through.
    QTest::newRow("nan") << qQNaN() << false << QString();
}

void TestExcelReader::serials()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QString, expected);
    const QDateTime dt = ExcelCell::fromSerial(serial, date1904);
    QCOMPARE(dt.isValid() ? dt.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) : QString(), expected);
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestExcelReader)
#include "tst_excelreader.moc"
