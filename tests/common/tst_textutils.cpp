/*
 * Checks the helpers that split, repeat, quote and round text and that spell amounts in Chinese
 * numerals, mostly through tables of input and expected output. Each "_data" slot fills a table,
 * and the slot it is named after runs once per row and makes a single call or a few. Rounding and
 * amounts are tested both for double and for FixedDecimal, and the two forms have to agree
 * wherever the exact type can hold the value. The two roundings differ: FormatXiaoSu() takes a
 * half away from zero, JinEDaXie() takes half a fen to the even fen. No state passes between the
 * tests, so their order does not matter.
 */
#include "common/fixeddecimal.h"
#include "common/utils.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void splitStr_data();
    void splitStr();
    void repeatStr_data();
    void repeatStr();
    void formatXiaoSu_data();
    void formatXiaoSu();
    void formatXiaoSuExact_data();
    void formatXiaoSuExact();
    void jinEDaXie_data();
    void jinEDaXie();
    void jinEDaXieExact();
    void suZiDaXie_data();
    void suZiDaXie();
    void quotedStr_data();
    void quotedStr();
};

// A separator closes the part before it, so one at the end adds no empty part, while one at the
// start or in the middle does. This is why "," gives one empty part and ",," gives two, and why an
// empty text gives no part at all.
void TestTextUtils::splitStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("empty text") << QString() << u","_s << QStringList();
    QTest::newRow("no separator") << u"abc"_s << u","_s << QStringList{u"abc"_s};
    QTest::newRow("two parts") << u"a,b"_s << u","_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty middle") << u"a,,b"_s << u","_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("leading separator") << u",a"_s << u","_s << QStringList{QString(), u"a"_s};
    QTest::newRow("trailing separator") << u"a,b,"_s << u","_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("separator only") << u","_s << u","_s << QStringList{QString()};
    QTest::newRow("two separators only") << u",,"_s << u","_s << QStringList{QString(), QString()};
    QTest::newRow("long separator") << u"1||2||3"_s << u"||"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
    // The search goes from left to right and continues behind each match: "||" is found right
    // after "a", and the third bar belongs to the next part.
    QTest::newRow("overlapping separator") << u"a|||b"_s << u"||"_s << QStringList{u"a"_s, u"|b"_s};
    QTest::newRow("blanks kept") << u" a , b "_s << u","_s << QStringList{u" a "_s, u" b "_s};
    QTest::newRow("Chinese") << u"送货单，退货单"_s << u"，"_s << QStringList{u"送货单"_s, u"退货单"_s};
    // An empty separator does not split; the whole text comes back as one part.
    QTest::newRow("empty separator") << u"a,b"_s << QString() << QStringList{u"a,b"_s};
}

void TestTextUtils::splitStr()
{
    QFETCH(QString, text);
    QFETCH(QString, sep);
    QFETCH(QStringList, parts);
    QCOMPARE(SplitStr(text, sep), parts);
}

// A count of zero or less gives an empty string.
void TestTextUtils::repeatStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("zeros") << u"0"_s << 4 << u"0000"_s;
    QTest::newRow("once") << u"ab"_s << 1 << u"ab"_s;
    QTest::newRow("zero count") << u"ab"_s << 0 << QString();
    QTest::newRow("negative count") << u"ab"_s << -3 << QString();
    QTest::newRow("permission string") << u"1"_s << 300 << QString(300, u'1');
}

void TestTextUtils::repeatStr()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, result);
    QCOMPARE(RepeatStr(text, count), result);
}

// Halves are rounded away from zero, and on the decimal digits as typed, not on the binary value.
// The double nearest to 1.005 lies slightly below it, yet the result with two places is 1.01. The
// digits are always written out, without exponent or thousands separators.
void TestTextUtils::formatXiaoSu_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("2.5 with 2") << 2 << 2.5 << u"2.50"_s;
    QTest::newRow("12.5 with 0") << 0 << 12.5 << u"13"_s;
    QTest::newRow("-12.5 with 0") << 0 << -12.5 << u"-13"_s;
    QTest::newRow("0.5 with 0") << 0 << 0.5 << u"1"_s;
    QTest::newRow("99.5 with 0") << 0 << 99.5 << u"100"_s;
    QTest::newRow("1.005 as typed") << 2 << 1.005 << u"1.01"_s;
    QTest::newRow("2.675 as typed") << 2 << 2.675 << u"2.68"_s;
    QTest::newRow("carry through 9s") << 2 << 9.995 << u"10.00"_s;
    QTest::newRow("below half") << 2 << 1.0049 << u"1.00"_s;
    QTest::newRow("price times quantity") << 2 << 3.33 * 3.0 << u"9.99"_s;
    QTest::newRow("sum noise") << 2 << 0.1 + 0.2 << u"0.30"_s;
    QTest::newRow("three places") << 3 << 1234.5678 << u"1234.568"_s;
    QTest::newRow("more places than digits") << 6 << 0.1 << u"0.100000"_s;
    QTest::newRow("zero") << 2 << 0.0 << u"0.00"_s;
    QTest::newRow("zero with 0") << 0 << 0.0 << u"0"_s;
    QTest::newRow("negative zero") << 2 << -0.0 << u"0.00"_s;
    // The sign goes when only zeros are left after rounding, so "-0.00" does not appear.
    QTest::newRow("negative rounding to zero") << 2 << -0.001 << u"0.00"_s;
    QTest::newRow("negative") << 2 << -3.456 << u"-3.46"_s;
    QTest::newRow("tiny") << 4 << 1e-10 << u"0.0000"_s;
    QTest::newRow("tiny half") << 4 << 0.00005 << u"0.0001"_s;
    // Twelve digits before the point and three behind make exactly 15, so the final 5 still counts
    // and rounds .345 up to .35.
    QTest::newRow("15th digit decides") << 2 << 123456789012.345 << u"123456789012.35"_s;
    QTest::newRow("large, no separators") << 2 << 1e20 << u"100000000000000000000.00"_s;
    QTest::newRow("no exponent form") << 0 << 1.5e16 << u"15000000000000000"_s;
    QTest::newRow("negative places as 0") << -2 << 7.5 << u"8"_s;
    // NaN and infinity are written as zero with the places asked for.
    QTest::newRow("NaN") << 2 << std::numeric_limits<double>::quiet_NaN() << u"0.00"_s;
    QTest::newRow("infinity") << 1 << std::numeric_limits<double>::infinity() << u"0.0"_s;
    // Places beyond the 15 digits: every digit the double holds.
    QTest::newRow("16 digits, 4 places") << 4 << 922337203685.4775 << u"922337203685.4775"_s;
    QTest::newRow("16 digits, 2 places") << 2 << 12345678901234.56 << u"12345678901234.56"_s;
    // Twelve digits and three places are still within the 15, so this value is rounded, while the
    // same number with four places above needs 16 and keeps every digit.
    QTest::newRow("15 digits, 3 places") << 3 << 922337203685.4775 << u"922337203685.478"_s;
    QTest::newRow("negative, 16 digits") << 4 << -922337203685.4775 << u"-922337203685.4775"_s;
}

void TestTextUtils::formatXiaoSu()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatXiaoSu(decimals, value), text);
    // Keeps to rows both forms can share. FixedDecimal holds four places, so 1234.5678 survives
    // the trip there and back, while 0.00005 does not and is left out. The order of the conditions
    // matters: fromDouble() is reached only for finite values below 1e14, well inside the range of
    // the type.
    if (decimals >= 0 && std::isfinite(value) && std::fabs(value) < 1e14 &&
        FixedDecimal::fromDouble(value).toDouble() == value) {
        // The exact type formats the same way values it holds without rounding.
        QCOMPARE(FixedDecimal::fromDouble(value).toString(decimals), text);
    }
}

// The values are given as text so that they never pass through a double, which could not hold all
// 19 digits of the largest one.
void TestTextUtils::formatXiaoSuExact_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("largest, 4 places") << 4 << u"922337203685477.5807"_s << u"922337203685477.5807"_s;
    QTest::newRow("largest, 2 places") << 2 << u"922337203685477.5807"_s << u"922337203685477.58"_s;
    // Rounding goes one step beyond the smallest value the type can hold, so the result exists
    // only as text.
    QTest::newRow("smallest, 0 places") << 0 << u"-922337203685477.5808"_s << u"-922337203685478"_s;
    QTest::newRow("16 digits, 4 places") << 4 << u"922337203685.4775"_s << u"922337203685.4775"_s;
    QTest::newRow("16 digits, 3 places") << 3 << u"922337203685.4775"_s << u"922337203685.478"_s;
    QTest::newRow("half away, 2 places") << 2 << u"1.005"_s << u"1.01"_s;
    QTest::newRow("negative half away") << 1 << u"-0.25"_s << u"-0.3"_s;
    QTest::newRow("0 places, no point") << 0 << u"12.5"_s << u"13"_s;
    QTest::newRow("more places than held") << 6 << u"0.1"_s << u"0.100000"_s;
}

void TestTextUtils::formatXiaoSuExact()
{
    QFETCH(int, decimals);
    QFETCH(QString, value);
    QFETCH(QString, text);
    bool ok = false;
    const FixedDecimal d = FixedDecimal::fromText(value, &ok);
    QVERIFY(ok);
    QCOMPARE(FormatXiaoSu(decimals, d), text);
}

// A negative amount starts with 负. Below one yuan the yuan part is left out, so 0.05 is just 伍分整,
// and an amount that rounds to nothing is 零元整 without a sign.
void TestTextUtils::jinEDaXie_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    // The examples every printed document relies on.
    QTest::newRow("0.05") << 0.05 << u"伍分整"_s;
    // A zero in the yuan place is read out before the jiao, so 10.5 has 零 after 元. The 4 in
    // 1234.56 needs none. In 1.01 it is the missing jiao that gives the 零.
    QTest::newRow("10.5") << 10.5 << u"壹拾元零伍角整"_s;
    QTest::newRow("101") << 101.0 << u"壹佰零壹元整"_s;
    QTest::newRow("1010.1") << 1010.1 << u"壹仟零壹拾元零壹角整"_s;
    QTest::newRow("100000") << 100000.0 << u"壹拾万元整"_s;
    QTest::newRow("10010000") << 10010000.0 << u"壹仟零壹万元整"_s;
    QTest::newRow("20000005") << 20000005.0 << u"贰仟万零伍元整"_s;
    QTest::newRow("100000000.5") << 100000000.5 << u"壹亿元零伍角整"_s;
    QTest::newRow("-3.2") << -3.2 << u"负叁元贰角整"_s;
    // Half a fen goes to the even fen.
    QTest::newRow("0.125") << 0.125 << u"壹角贰分整"_s;
    // Together with the row above this shows the even rule: 0.125 goes down to 0.12 and 0.135 goes
    // up to 0.14.
    QTest::newRow("0.135") << 0.135 << u"壹角肆分整"_s;
    QTest::newRow("0") << 0.0 << u"零元整"_s;
    QTest::newRow("-0") << -0.0 << u"零元整"_s;
    QTest::newRow("below half a fen") << 0.004 << u"零元整"_s;
    QTest::newRow("negative below half a fen") << -0.001 << u"零元整"_s;
    QTest::newRow("1.01") << 1.01 << u"壹元零壹分整"_s;
    QTest::newRow("15") << 15.0 << u"壹拾伍元整"_s;
    QTest::newRow("100.5") << 100.5 << u"壹佰元零伍角整"_s;
    QTest::newRow("1100000") << 1100000.0 << u"壹佰壹拾万元整"_s;
    QTest::newRow("10000000") << 10000000.0 << u"壹仟万元整"_s;
    QTest::newRow("100000005") << 100000005.0 << u"壹亿零伍元整"_s;
    QTest::newRow("1234.56") << 1234.56 << u"壹仟贰佰叁拾肆元伍角陆分整"_s;
    // Rounding up to the next yuan still names the yuan.
    QTest::newRow("9.999") << 9.999 << u"壹拾元整"_s;
    // From ten thousand million yuan on the highest digits carry no unit.
    QTest::newRow("10000000000") << 10000000000.0 << u"壹整"_s;
}

void TestTextUtils::jinEDaXie()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(JinEDaXie(amount), text);
    // All amounts in the table have at most four decimal places, so the conversion loses nothing
    // and both forms must give the same text.
    QCOMPARE(JinEDaXie(FixedDecimal::fromDouble(amount)), text);
}

void TestTextUtils::jinEDaXieExact()
{
    // The exact form rounds the decimal value itself, half a fen to the even fen.
    QCOMPARE(JinEDaXie(FixedDecimal::fromText(u"0.145")), u"壹角肆分整"_s);
    QCOMPARE(JinEDaXie(FixedDecimal::fromText(u"0.155")), u"壹角陆分整"_s);
    // Half a fen goes to the even 0, and the minus sign goes with it. The next line goes to the
    // even 2 and keeps its sign.
    QCOMPARE(JinEDaXie(FixedDecimal::fromText(u"-0.005")), u"零元整"_s);
    QCOMPARE(JinEDaXie(FixedDecimal::fromText(u"-0.015")), u"负贰分整"_s);
    // The far end of the range: no wrap-around of the sign.
    const QString min = JinEDaXie(FixedDecimal::min());
    // The smallest value, -922337203685477.5808, rounds to 58 fen behind the point, hence the
    // ending 捌分整. The text is passed along because a bare QVERIFY would not show it on failure.
    QVERIFY2(min.startsWith(u"负玖"_s) && min.endsWith(u"捌分整"_s), qPrintable(min));
}

// The sign is ignored and only one digit is accepted: -7 gives the numeral for 7, and 10 or -10
// gives an empty string. The smallest int has a row of its own because its absolute value does not
// fit into an int.
void TestTextUtils::suZiDaXie_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<QString>("text");
    const QStringList numerals = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s,
                                  u"伍"_s, u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s};
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%d", i) << i << numerals[i];
    QTest::newRow("-7") << -7 << u"柒"_s;
    QTest::newRow("10") << 10 << QString();
    QTest::newRow("-10") << -10 << QString();
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min() << QString();
}

void TestTextUtils::suZiDaXie()
{
    QFETCH(int, digit);
    QFETCH(QString, text);
    QCOMPARE(SuZiDaXie(digit), text);
}

// Every quote inside is doubled and one is put around each end. Two quotes therefore become 2 * 2
// + 2 = 6, and an empty text becomes a pair of quotes.
void TestTextUtils::quotedStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << u"abc"_s << u"'abc'"_s;
    QTest::newRow("empty") << QString() << u"''"_s;
    QTest::newRow("embedded quote") << u"O'Brien"_s << u"'O''Brien'"_s;
    QTest::newRow("injection") << u"x' or '1'='1"_s << u"'x'' or ''1''=''1'"_s;
    QTest::newRow("only quotes") << u"''"_s << u"''''''"_s;
}

void TestTextUtils::quotedStr()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(QuotedStr(text), quoted);
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
