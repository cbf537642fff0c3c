/*
 * Encodes sample strings and compares the result with zint's, module by module, as strings of 1
 * and 0. Qt Test feeds the rows of a _data slot one at a time to the slot of the same name, where
 * the barcode type arrives as an int and is cast back. Check digits and refused input are tested
 * without zint.
 */
#include "report/reportbarcode.h"

#include <QTest>

#ifdef SENDORA_HAVE_ZINT
#include <zint.h>
#endif

// The engine draws its own bars; zint, a packaged barcode library, is the reference they must match.
class TestReportBarcode : public QObject
{
    Q_OBJECT
private slots:
    void matchesReference_data();
    void matchesReference();
    void ean13CheckDigit();
    void rejectsWhatCannotBeEncoded_data();
    void rejectsWhatCannotBeEncoded();
};

void TestReportBarcode::matchesReference_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("human");
    QTest::newRow("code128 B") << int(ReportBarcode::Type::Code128) << QStringLiteral("Sendora-7")
                               << QStringLiteral("Sendora-7");
    QTest::newRow("code128 C") << int(ReportBarcode::Type::Code128) << QStringLiteral("20240105")
                               << QStringLiteral("20240105");
    // The 12 digits gain a check digit: 26 from the odd places plus 3 x 34 from the even ones is
    // 128, and 2 more reach 130.
    QTest::newRow("ean13 from 12") << int(ReportBarcode::Type::Ean13) << QStringLiteral("690123456789")
                                   << QStringLiteral("6901234567892");
    QTest::newRow("ean13 from 13") << int(ReportBarcode::Type::Ean13) << QStringLiteral("4006381333931")
                                   << QStringLiteral("4006381333931");
}

void TestReportBarcode::matchesReference()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QString, human);
    QString modules, text, error;
    QVERIFY2(ReportBarcode::encode(ReportBarcode::Type(type), data, &modules, &text, &error), qPrintable(error));
    // The readable text is compared before the zint part, so it is tested even where zint is not
    // installed.
    QCOMPARE(text, human);
#ifdef SENDORA_HAVE_ZINT
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = type == int(ReportBarcode::Type::Ean13) ? BARCODE_EANX : BARCODE_CODE128;
    // zint gets 12 digits and works out the thirteenth itself, which makes its check digit
    // independent of the one in the data.
    const QByteArray bytes = (type == int(ReportBarcode::Type::Ean13) ? data.left(12) : data).toLatin1();
    // zint returns 0 for success, low numbers for warnings and 5 or more for errors, so a warning
    // still passes.
    QVERIFY(ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size())) < 5);
    QString reference;
    // zint packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1. Row 0
    // is enough because both symbologies are linear.
    for (int col = 0; col < symbol->width; ++col)
        reference += ((symbol->encoded_data[0][col / 8] >> (col % 8)) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    ZBarcode_Delete(symbol);
    QCOMPARE(modules, reference);
#else
    QSKIP("zint is not installed");
#endif
}

void TestReportBarcode::ean13CheckDigit()
{
    QCOMPARE(ReportBarcode::ean13CheckDigit(QStringLiteral("400638133393")), 1);
    QCOMPARE(ReportBarcode::ean13CheckDigit(QStringLiteral("690123456789")), 2);
    // A sum that is already a multiple of ten must give 0, not 10.
    QCOMPARE(ReportBarcode::ean13CheckDigit(QStringLiteral("000000000000")), 0);
}

void TestReportBarcode::rejectsWhatCannotBeEncoded_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("empty") << int(ReportBarcode::Type::Code128) << QString();
    QTest::newRow("chinese in code128") << int(ReportBarcode::Type::Code128) << QStringLiteral("送货单");
    // Twelve characters, the right length, so the letter is the sole reason to refuse it.
    QTest::newRow("ean13 letters") << int(ReportBarcode::Type::Ean13) << QStringLiteral("69012345678A");
    QTest::newRow("ean13 length") << int(ReportBarcode::Type::Ean13) << QStringLiteral("12345");
    // Differs from the accepted 4006381333931 in its last digit alone.
    QTest::newRow("ean13 wrong check digit") << int(ReportBarcode::Type::Ean13) << QStringLiteral("4006381333932");
}

void TestReportBarcode::rejectsWhatCannotBeEncoded()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QString modules, text, error;
    QVERIFY(!ReportBarcode::encode(ReportBarcode::Type(type), data, &modules, &text, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestReportBarcode)
#include "tst_reportbarcode.moc"
