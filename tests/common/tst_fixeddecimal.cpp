/*
 * Checks a decimal number type that holds its value as a signed 64-bit count of ten-thousandths,
 * so 12 is stored as raw 120000. Qt Test repeats a slot for the rows of the slot with the same
 * name plus "_data", and QFETCH takes the columns of the current row by name. Reading text,
 * reading doubles and multiplying round ties to the even neighbour, while toString rounds ties
 * away from zero. The ordinary operators stop at the limits of the range, the checked functions
 * report leaving it, and Sum remembers that it happened. The tests share no state, so they can run
 * alone or in another order.
 */
#include "common/fixeddecimal.h"

#include <QTest>
#include <QVariant>

using namespace Qt::StringLiterals;

class TestFixedDecimal : public QObject
{
    Q_OBJECT
private slots:
    void fromText_data();
    void fromText();
    void toString_data();
    void toString();
    void toText_data();
    void toText();
    void arithmetic();
    void multiplyRounding_data();
    void multiplyRounding();
    void saturation();
    void fromDouble_data();
    void fromDouble();
    void scaled_data();
    void scaled();
    void variant();
    void parse_data();
    void parse();
    void checked_data();
    void checked();
    void sum();
};

// The raw column is the expected count of ten-thousandths. Rows with ok false also expect raw 0,
// so a rejected text must not leave a half-read value behind.
void TestFixedDecimal::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<bool>("ok");

    QTest::newRow("integer") << u"12"_s << qint64(120000) << true;
    QTest::newRow("decimals") << u"3.1415"_s << qint64(31415) << true;
    QTest::newRow("blanks around") << u"  7.5\t"_s << qint64(75000) << true;
    // U+3000 is the blank typed with East Asian input methods. It counts as surrounding white
    // space, just like the spaces and the tab in the row before.
    QTest::newRow("full-width blank") << u"\u30008"_s << qint64(80000) << true;
    QTest::newRow("plus sign") << u"+2"_s << qint64(20000) << true;
    QTest::newRow("minus sign") << u"-0.25"_s << qint64(-2500) << true;
    QTest::newRow("leading point") << u".5"_s << qint64(5000) << true;
    QTest::newRow("trailing point") << u"5."_s << qint64(50000) << true;
    QTest::newRow("leading zeros") << u"007.0500"_s << qint64(70500) << true;
    QTest::newRow("exponent") << u"1e3"_s << qint64(10000000) << true;
    // 2.5E-2 is 0.025, which is 250 ten-thousandths. The exponent letter is accepted in both
    // cases.
    QTest::newRow("negative exponent") << u"2.5E-2"_s << qint64(250) << true;
    QTest::newRow("explicit positive exponent") << u"1.5e+1"_s << qint64(150000) << true;
    // Ties go to the even neighbour at the fifth decimal; anything past the tie goes up.
    QTest::newRow("tie down to even") << u"0.00005"_s << qint64(0) << true;
    // 0.00015 is 1.5 units and lies halfway between 1 and 2, so the even 2 is taken. In the row
    // before, 0.5 units lies between 0 and 1 and goes to 0.
    QTest::newRow("tie up to even") << u"0.00015"_s << qint64(2) << true;
    QTest::newRow("tie 2.50005") << u"2.50005"_s << qint64(25000) << true;
    // This is 0.50001 units. Digits far beyond the fifth decimal still have to be looked at,
    // because here they turn a tie that would give 0 into a 1.
    QTest::newRow("past the tie") << u"0.000050001"_s << qint64(1) << true;
    QTest::newRow("below the tie") << u"1.00004999"_s << qint64(10000) << true;
    QTest::newRow("negative tie") << u"-0.00015"_s << qint64(-2) << true;
    // 99999.5 units is a tie whose even neighbour is 100000, so the carry runs through all the
    // nines into a new integer digit.
    QTest::newRow("carry into integer") << u"9.99995"_s << qint64(100000) << true;
    QTest::newRow("far below a unit") << u"0.0000000001"_s << qint64(0) << true;
    // The exponent does not fit in 32 bits. The text is still a valid number, merely too small to
    // hold, so the result is 0 with ok true.
    QTest::newRow("huge negative exponent") << u"5e-999999999999"_s << qint64(0) << true;
    // A zero stays zero whatever the exponent, so a huge one must not make it count as out of
    // range.
    QTest::newRow("zero with huge exponent") << u"0e99999999999"_s << qint64(0) << true;
    QTest::newRow("largest") << u"922337203685477.5807"_s << std::numeric_limits<qint64>::max() << true;
    // The negative limit is one unit further from zero than the positive one. Building the
    // positive amount in a qint64 and negating it afterwards would overflow on this text.
    QTest::newRow("smallest") << u"-922337203685477.5808"_s << std::numeric_limits<qint64>::min() << true;

    QTest::newRow("empty") << QString() << qint64(0) << false;
    QTest::newRow("blanks only") << u"   "_s << qint64(0) << false;
    QTest::newRow("letters") << u"abc"_s << qint64(0) << false;
    QTest::newRow("two points") << u"1.2.3"_s << qint64(0) << false;
    QTest::newRow("sign only") << u"-"_s << qint64(0) << false;
    QTest::newRow("point only") << u"."_s << qint64(0) << false;
    QTest::newRow("trailing letters") << u"12abc"_s << qint64(0) << false;
    // Blanks are tolerated around the number but not inside it, and the comma in the next row is
    // not taken as a group separator.
    QTest::newRow("inner blank") << u"1 000"_s << qint64(0) << false;
    QTest::newRow("group separator") << u"1,000"_s << qint64(0) << false;
    QTest::newRow("exponent without digits") << u"1e"_s << qint64(0) << false;
    QTest::newRow("double sign") << u"--1"_s << qint64(0) << false;
    // One unit above the largest value. Text beyond the range is refused with 0 and not moved to
    // the limit, in contrast to what the operators do in saturation().
    QTest::newRow("beyond the range") << u"922337203685477.5808"_s << qint64(0) << false;
    QTest::newRow("far beyond the range") << u"1e30"_s << qint64(0) << false;
    QTest::newRow("huge exponent") << u"1e999999999999"_s << qint64(0) << false;
}

void TestFixedDecimal::fromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    QFETCH(bool, ok);
    // Starting from the opposite of the expected flag makes the test fail if fromText does not
    // write to it, both for accepted and for rejected text.
    bool gotOk = !ok;
    QCOMPARE(FixedDecimal::fromText(text, &gotOk).raw(), raw);
    QCOMPARE(gotOk, ok);
}

// Ties go away from zero here, unlike in fromText. The rows start from raw values so that the
// rounding of the text reader cannot influence them.
void TestFixedDecimal::toString_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("2.5 with 2") << qint64(25000) << 2 << u"2.50"_s;
    // 12.5 becomes 13. Rounding ties to even would give 12, so this row tells the two rules apart.
    QTest::newRow("12.5 with 0") << qint64(125000) << 0 << u"13"_s;
    QTest::newRow("-12.5 with 0") << qint64(-125000) << 0 << u"-13"_s;
    // Raw 10050 is 1.005, an exact tie at two places, and gives 1.01. The next row is one unit
    // lower at 1.0049 and gives 1.00.
    QTest::newRow("half away at 2") << qint64(10050) << 2 << u"1.01"_s;
    QTest::newRow("below half at 2") << qint64(10049) << 2 << u"1.00"_s;
    QTest::newRow("negative half away") << qint64(-10050) << 2 << u"-1.01"_s;
    // Raw 99995 is 9.9995. Rounded to three places it carries through to 10.000, one digit longer
    // than the input.
    QTest::newRow("carry") << qint64(99995) << 3 << u"10.000"_s;
    QTest::newRow("small below one") << qint64(5) << 4 << u"0.0005"_s;
    // -0.0040 rounds to zero at two places, and the minus sign must go with it so that no "-0.00"
    // is shown.
    QTest::newRow("negative to zero") << qint64(-40) << 2 << u"0.00"_s;
    QTest::newRow("negative to zero, 0 places") << qint64(-4999) << 0 << u"0"_s;
    // Four decimals are held, so the places beyond them are filled with zeros.
    QTest::newRow("more places than held") << qint64(12345) << 6 << u"1.234500"_s;
    QTest::newRow("negative places as 0") << qint64(15000) << -1 << u"2"_s;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 4 << u"922337203685477.5807"_s;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 4 << u"-922337203685477.5808"_s;
    // Rounding the smallest value away from zero gives a whole number beyond the type's own range.
    // The text is still expected in full, so the rounded amount cannot go back through a
    // FixedDecimal.
    QTest::newRow("smallest rounded") << std::numeric_limits<qint64>::min() << 0 << u"-922337203685478"_s;
}

void TestFixedDecimal::toString()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FixedDecimal::fromRaw(raw).toString(decimals), text);
}

// toText gives the shortest exact form: trailing zeros are dropped, and the point goes with them
// when no decimals remain.
void TestFixedDecimal::toText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("trailing zeros") << u"12.5000"_s << u"12.5"_s;
    QTest::newRow("integer") << u"-3"_s << u"-3"_s;
    QTest::newRow("smallest unit") << u"0.0001"_s << u"0.0001"_s;
    QTest::newRow("zero") << u"0"_s << u"0"_s;
    QTest::newRow("negative below one") << u"-0.05"_s << u"-0.05"_s;
}

void TestFixedDecimal::toText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    const FixedDecimal d = FixedDecimal::fromText(in);
    QCOMPARE(d.toText(), out);
    // Reading the text back must give the same value, so toText may drop zeros but no significant
    // digit.
    QCOMPARE(FixedDecimal::fromText(d.toText()), d);
}

void TestFixedDecimal::arithmetic()
{
    // Sums of values that are inexact in binary stay exact.
    FixedDecimal sum;
    // Ten times raw 1000 is exactly 10000. The same loop with doubles ends at 0.9999999999999999.
    for (int i = 0; i < 10; ++i)
        sum += FixedDecimal::fromText(u"0.1");
    QCOMPARE(sum, FixedDecimal::fromInt(1));
    QCOMPARE((FixedDecimal::fromText(u"10.25") - FixedDecimal::fromText(u"12.5")).toText(), u"-2.25"_s);
    QCOMPARE((-FixedDecimal::fromText(u"3.5")).toText(), u"-3.5"_s);
    // Raw 33300 times 30000 is 999000000. Dividing by 10000 once brings it back to the scale of
    // the type, 99900 or 9.99.
    QCOMPARE((FixedDecimal::fromText(u"3.33") * FixedDecimal::fromText(u"3")).toText(), u"9.99"_s);
    QVERIFY(FixedDecimal::fromText(u"-1") < FixedDecimal());
    QVERIFY(FixedDecimal::fromText(u"2.0001") > FixedDecimal::fromInt(2));
    // 0.4 units rounds to nothing, so isZero looks at the stored value and not at the text it came
    // from.
    QVERIFY(FixedDecimal::fromText(u"0.00004").isZero());
    QCOMPARE(FixedDecimal::fromInt(-7).raw(), qint64(-70000));
    // QCOMPARE compares doubles with a small relative tolerance, so these two lines do not demand
    // equality to the last bit.
    QCOMPARE(FixedDecimal::fromText(u"0.1").toDouble(), 0.1);
    QCOMPARE(FixedDecimal::fromText(u"-123456.7891").toDouble(), -123456.7891);
}

// The exact product of the raw values carries the factor 10000 twice. One factor is divided out,
// and the remainder decides the rounding, with ties going to even.
void TestFixedDecimal::multiplyRounding_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::newRow("exact") << u"1.5"_s << u"2"_s << u"3"_s;
    // Raw 1 times 5000 is 5000, which is half a unit, and goes to the even 0. In the next row 3
    // times 5000 is 15000 or 1.5 units, which goes to 2.
    QTest::newRow("tie to even down") << u"0.0001"_s << u"0.5"_s << u"0"_s;
    QTest::newRow("tie to even up") << u"0.0003"_s << u"0.5"_s << u"0.0002"_s;
    // 1 times 5001 leaves 0.5001 units, just past the tie, so it rounds up to one unit.
    QTest::newRow("past tie") << u"0.0001"_s << u"0.5001"_s << u"0.0001"_s;
    QTest::newRow("negative tie") << u"-0.0003"_s << u"0.5"_s << u"-0.0002"_s;
    // The raw factors 10^15 and 9*10^7 multiply to 9*10^22, far beyond 64 bits, although the
    // result of 9*10^18 fits. The intermediate product therefore needs a wider type.
    QTest::newRow("large exact") << u"100000000000"_s << u"9000"_s << u"900000000000000"_s;
}

void TestFixedDecimal::multiplyRounding()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QCOMPARE((FixedDecimal::fromText(a) * FixedDecimal::fromText(b)).toText(), product);
    // Swapping the factors must not change the rounding.
    QCOMPARE((FixedDecimal::fromText(b) * FixedDecimal::fromText(a)).toText(), product);
}

// The operators have no way to report an overflow, so they stop at the nearest limit and do not
// wrap around to the other sign.
void TestFixedDecimal::saturation()
{
    const FixedDecimal one = FixedDecimal::fromInt(1);
    QCOMPARE(FixedDecimal::max() + one, FixedDecimal::max());
    QCOMPARE(FixedDecimal::min() - one, FixedDecimal::min());
    // The smallest value has no positive counterpart in 64 bits, so its negation ends one unit
    // short, at the largest value.
    QCOMPARE(-FixedDecimal::min(), FixedDecimal::max());
    FixedDecimal d = FixedDecimal::max();
    d += FixedDecimal::max();
    QCOMPARE(d, FixedDecimal::max());
    d = FixedDecimal::min();
    d -= FixedDecimal::max();
    QCOMPARE(d, FixedDecimal::min());
    QCOMPARE(FixedDecimal::max() * FixedDecimal::fromInt(2), FixedDecimal::max());
    // The sign of the exact product picks the limit, here negative from a positive and a negative
    // factor.
    QCOMPARE(FixedDecimal::max() * FixedDecimal::fromInt(-2), FixedDecimal::min());
    // Multiplying by 10000 would overflow for this integer, so fromInt has to limit it before or
    // while scaling.
    QCOMPARE(FixedDecimal::fromInt(std::numeric_limits<qint64>::max()), FixedDecimal::max());
    QCOMPARE(FixedDecimal::fromInt(std::numeric_limits<qint64>::min()), FixedDecimal::min());
    // Operations within range next to the limits still work exactly.
    QCOMPARE((FixedDecimal::max() - one) + one, FixedDecimal::max());
}

void TestFixedDecimal::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    // The double sum is 0.30000000000000004, and the excess disappears when it is rounded to four
    // decimals.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << qint64(3000);
    QTest::newRow("1.005") << 1.005 << qint64(10050);
    QTest::newRow("negative") << -2.75 << qint64(-27500);
    // No double equals 0.00005 exactly, yet the expected 0 is the one for the decimal as written,
    // the same as fromText gives. The next row does the same for 1.5 units.
    QTest::newRow("tie to even") << 0.00005 << qint64(0);
    QTest::newRow("tie to even up") << 0.00015 << qint64(2);
    QTest::newRow("negative zero") << -0.0 << qint64(0);
    // NaN has no place in the order of numbers, so it becomes 0, while the infinities below go to
    // the limit on their side.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::min();
    QTest::newRow("beyond range") << 1e300 << std::numeric_limits<qint64>::max();
    QTest::newRow("below range") << -1e300 << std::numeric_limits<qint64>::min();
}

void TestFixedDecimal::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(FixedDecimal::fromDouble(value).raw(), raw);
}

// The value is an integer with "scale" implied decimals, the way NUMERIC columns are described.
// The raw count has four decimals, so a smaller scale multiplies and a larger one divides with
// rounding.
void TestFixedDecimal::scaled_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("back"); // toScaled(scale) of the result

    // 12345 with two decimals is 123.45. Two more decimals are needed, so it is multiplied by 100
    // to give raw 1234500.
    QTest::newRow("NUMERIC(18,2)") << qint64(12345) << 2 << qint64(1234500) << qint64(12345);
    QTest::newRow("NUMERIC(18,4)") << qint64(-12345) << 4 << qint64(-12345) << qint64(-12345);
    QTest::newRow("integer") << qint64(7) << 0 << qint64(70000) << qint64(7);
    // 1.000050 is 10000.5 units and goes to the even 10000. Going back to six places gives
    // 1000000, so the last digits are lost for good.
    QTest::newRow("six places, tie to even") << qint64(1000050) << 6 << qint64(10000) << qint64(1000000);
    QTest::newRow("six places, tie up to even") << qint64(1000150) << 6 << qint64(10002) << qint64(1000200);
    // -1.000151 is -10001.51 units. This is past the tie, so it goes to -10002 by plain nearest
    // rounding.
    QTest::newRow("six places, negative") << qint64(-1000151) << 6 << qint64(-10002) << qint64(-1000200);
    // Multiplying by 100 overflows, so raw stops at the limit. Coming back divides by 100, and the
    // dropped digits 07 are below half, so plain integer division gives the expected value.
    QTest::newRow("too large saturates") << std::numeric_limits<qint64>::max() << 2
                                         << std::numeric_limits<qint64>::max()
                                         << std::numeric_limits<qint64>::max() / 100;
}

void TestFixedDecimal::scaled()
{
    QFETCH(qint64, value);
    QFETCH(int, scale);
    QFETCH(qint64, raw);
    QFETCH(qint64, back);
    const FixedDecimal d = FixedDecimal::fromScaled(value, scale);
    QCOMPARE(d.raw(), raw);
    QCOMPARE(d.toScaled(scale), back);
}

void TestFixedDecimal::variant()
{
    const QVariant a = QVariant::fromValue(FixedDecimal::fromText(u"1.25"));
    const QVariant b = QVariant::fromValue(FixedDecimal::fromText(u"1.2500"));
    const QVariant c = QVariant::fromValue(FixedDecimal::fromText(u"-4"));
    QCOMPARE(a.metaType(), QMetaType::fromType<FixedDecimal>());
    // Both texts give raw 12500. Equality inside a QVariant has to follow the value and not the
    // text it was read from.
    QVERIFY(a == b);
    QVERIFY(a != c);
    QCOMPARE(QVariant::compare(c, a), QPartialOrdering::Less);
    QCOMPARE(QVariant::compare(a, c), QPartialOrdering::Greater);
    // QVariant can turn a custom type into a string or a double only through registered
    // converters, so this line and the next fail if the registration is dropped. The line after
    // them needs the opposite direction, from QString.
    QCOMPARE(a.toString(), u"1.25"_s);
    QCOMPARE(a.toDouble(), 1.25);
    QCOMPARE(QVariant(u"3.5"_s).value<FixedDecimal>(), FixedDecimal::fromText(u"3.5"));
    // FixedDecimal(-0.5) rounds half away from zero at 0 places, through the variant too.
    QCOMPARE(QVariant::fromValue(FixedDecimal::fromText(u"-0.5")).value<FixedDecimal>().toString(0), u"-1"_s);
}

// Unlike the single flag of fromText, parse tells text that is no number from a number too large
// to hold.
void TestFixedDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result"); // FixedDecimal::Parsed
    QTest::addColumn<qint64>("raw");
    const int number = int(FixedDecimal::Parsed::Number), nan = int(FixedDecimal::Parsed::NotANumber),
              out = int(FixedDecimal::Parsed::OutOfRange);
    QTest::newRow("amount") << u"12.5"_s << number << qint64(125000);
    QTest::newRow("largest") << u"922337203685477.5807"_s << number << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << u"-922337203685477.5808"_s << number << std::numeric_limits<qint64>::min();
    // The fifth decimal is a 4 and rounds down to the largest value. The range is checked after
    // rounding, not on the text as typed.
    QTest::newRow("rounds into range") << u"922337203685477.58074"_s << number << std::numeric_limits<qint64>::max();
    QTest::newRow("one unit beyond") << u"922337203685477.5808"_s << out << qint64(0);
    QTest::newRow("one unit below") << u"-922337203685477.5809"_s << out << qint64(0);
    // This tie lies between units ending in 5807 and 5808. The even one is 5808, which is just
    // beyond the largest value.
    QTest::newRow("rounds out of range") << u"922337203685477.58075"_s << out << qint64(0);
    QTest::newRow("a thousand trillion") << u"1000000000000000"_s << out << qint64(0);
    QTest::newRow("exponent beyond") << u"1e30"_s << out << qint64(0);
    QTest::newRow("empty") << QString() << nan << qint64(0);
    QTest::newRow("letters") << u"abc"_s << nan << qint64(0);
    // The digits alone would be out of range, but the letter at the end makes the text no number.
    // The whole text must be examined before a range error is reported.
    QTest::newRow("digits then letters") << u"99999999999999999999x"_s << nan << qint64(0);
}

void TestFixedDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(qint64, raw);
    // The 7 is a leftover that no row expects. On failure parse has to overwrite it with 0,
    // whereas the checked arithmetic leaves its result variable alone.
    FixedDecimal v = FixedDecimal::fromInt(7);
    QCOMPARE(int(FixedDecimal::parse(text, v)), result);
    QCOMPARE(v.raw(), raw);
    bool ok = false;
    QCOMPARE(FixedDecimal::fromText(text, &ok).raw(), raw);
    QCOMPARE(ok, result == int(FixedDecimal::Parsed::Number));
}

// The rows lie on and just beyond the limits, and some have one operation that fits next to one
// that does not, so the three results are judged separately.
void TestFixedDecimal::checked_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");        // "" = beyond the range
    QTest::addColumn<QString>("difference"); // a - b
    QTest::addColumn<QString>("product");
    // An empty expectation cannot be mistaken for a result, since a value of zero is written as
    // "0".
    const QString beyond;
    QTest::newRow("ordinary") << u"10.25"_s << u"2"_s << u"12.25"_s << u"8.25"_s << u"20.5"_s;
    QTest::newRow("largest plus zero") << u"922337203685477.5807"_s << u"0"_s << u"922337203685477.5807"_s
                                       << u"922337203685477.5807"_s << u"0"_s;
    QTest::newRow("largest plus a unit") << u"922337203685477.5807"_s << u"0.0001"_s << beyond
                                         << u"922337203685477.5806"_s << u"92233720368.5478"_s;
    // Adding -0.0001 goes below the range, while subtracting it moves back inside. The product
    // 92233720368.54775808 fits and rounds to .5478.
    QTest::newRow("smallest minus a unit")
        << u"-922337203685477.5808"_s << u"-0.0001"_s << beyond << u"-922337203685477.5807"_s << u"92233720368.5478"_s;
    QTest::newRow("half the range twice") << u"500000000000000"_s << u"500000000000000"_s << beyond << u"0"_s << beyond;
    // 10^8 times 10^7 is 10^15, above the limit of about 9.22*10^14, while the sum and the
    // difference are ordinary.
    QTest::newRow("product beyond") << u"100000000"_s << u"10000000"_s << u"110000000"_s << u"90000000"_s << beyond;
}

void TestFixedDecimal::checked()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    QFETCH(QString, product);
    const FixedDecimal x = FixedDecimal::fromText(a), y = FixedDecimal::fromText(b);
    // No row expects -1 as a result, so finding it afterwards means that nothing was written.
    const FixedDecimal marker = FixedDecimal::fromInt(-1);
    const auto check = [&](bool ok, FixedDecimal got, const QString &want) {
        QCOMPARE(ok, !want.isEmpty());
        QCOMPARE(ok ? got.toText() : QString(), want);
        if (!ok)
            QCOMPARE(got, marker); // left unchanged
    };
    FixedDecimal r = marker;
    check(FixedDecimal::addChecked(x, y, r), r, sum);
    // A successful addition has overwritten r, so the marker is put back before the next
    // operation.
    r = marker;
    check(FixedDecimal::subChecked(x, y, r), r, difference);
    r = marker;
    check(FixedDecimal::mulChecked(x, y, r), r, product);
}

void TestFixedDecimal::sum()
{
    // A footer total of amounts that together leave the range is marked, never shown as the limit.
    FixedDecimal::Sum total;
    total.add(FixedDecimal::fromText(u"900000000000000"));
    QVERIFY(!total.overflow());
    // The total would be 10^15, just above the limit of about 9.22*10^14. Each amount fits by
    // itself, and only their sum does not.
    total.add(FixedDecimal::fromText(u"100000000000000"));
    QVERIFY(total.overflow());
    total.add(FixedDecimal::fromText(u"-100000000000000")); // coming back does not make it right
    QVERIFY(total.overflow());
    FixedDecimal::Sum exact;
    // add and subtract can be chained. In raw units this is 1000 + 2000 - 3000, exactly 0, where
    // doubles would leave a tiny remainder.
    exact.add(FixedDecimal::fromText(u"0.1"))
        .add(FixedDecimal::fromText(u"0.2"))
        .subtract(FixedDecimal::fromText(u"0.3"));
    QVERIFY(!exact.overflow());
    QVERIFY(exact.value().isZero());
    FixedDecimal d;
    QVERIFY(FixedDecimal::fromDoubleChecked(1.005, d));
    QCOMPARE(d.raw(), qint64(10050));
    // These two failures must leave d at the 1.005 read before, which the last comparison
    // confirms.
    QVERIFY(!FixedDecimal::fromDoubleChecked(1e300, d));
    QVERIFY(!FixedDecimal::fromDoubleChecked(std::numeric_limits<double>::quiet_NaN(), d));
    QCOMPARE(d.raw(), qint64(10050));
}

// Runs without a GUI, so no display is needed. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFixedDecimal)
#include "tst_fixeddecimal.moc"
