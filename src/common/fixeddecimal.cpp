/*
 * Converts 64-bit counts of 1/10000 to and from text, doubles and database integers, and
 * multiplies them. Text and doubles share one path: parseDecimal splits the characters into sign,
 * digits and exponent, and roundToInteger turns these into a raw count, so a double is first
 * written out as decimal text. Integer work runs in 128 bits and comes back to 64 through saturate
 * or an explicit range check. Input rounds ties to even, while output to fewer decimals rounds
 * ties away from zero. A load-time hook registers the QVariant conversions.
 */
#include "fixeddecimal.h"

#include <QDebug>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

using Wide = __int128;

// Clamps instead of casting, because a plain narrowing to 64 bits would wrap a large amount into
// an unrelated one.
qint64 saturate(Wide v)
{
    if (v > Wide(kMax))
        return kMax;
    if (v < Wide(kMin))
        return kMin;
    return qint64(v);
}

// Exact decimal value: sign, significant digits and a power of ten, value = digits * 10^exponent.
struct DecimalText
{
    bool negative = false;
    QByteArray digits; // no leading zeros; empty for zero
    // "12.50" is held as digits 1250 with exponent -2.
    qint64 exponent = 0;
};

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x3000); // the full-width blank of Chinese input methods too
}

// Expects a fresh `out`: digits are appended and the sign is set only when one is written.
// "-0.050e1" leaves digits 50, three fraction digits and a written exponent of 1, so exponent 1 -
// 3 = -2 and the value is -0.50. On false, `out` may be partly filled.
bool parseDecimal(QStringView text, DecimalText &out)
{
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        out.negative = text[i] == u'-';
        ++i;
    }
    qint64 fractionDigits = 0;
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (point)
                ++fractionDigits;
            // A leading zero adds nothing; after the point it only shifts the exponent, counted above.
            if (!out.digits.isEmpty() || c != u'0')
                out.digits.append(char(c.unicode()));
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // A second point or a foreign character ends the digits; unless an exponent starts
            // here, the final i != n test rejects the text.
            break;
        }
    }
    if (!anyDigit)
        return false;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negExp = text[i] == u'-';
            ++i;
        }
        // "1e" and "1e+" are not numbers.
        if (i >= n)
            return false;
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return false;
            // Far beyond any representable value either way; keep counting without overflowing.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (c.unicode() - u'0');
        }
        if (negExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    out.exponent = exponent - fractionDigits;
    return true;
}

// Rounds digits * 10^shift to an integer, ties to even. False when it does not fit into 64 bits.
bool roundToInteger(const DecimalText &d, qint64 shift, qint64 &result)
{
    // Must come before the length test, so that zero with a huge exponent ("0e99") still fits.
    if (d.digits.isEmpty()) {
        result = 0;
        return true;
    }
    const qint64 len = d.digits.size();
    qint64 keep = len + shift; // digits that stay in front of the decimal point
    // The digits have no leading zero, so 20 or more integer places exceed 64 bits. Leaving here
    // also bounds the loops below and keeps the magnitude within 128 bits.
    if (keep > 19)
        return false;
    Wide magnitude = 0;
    for (qint64 k = 0; k < std::min(keep, len); ++k)
        magnitude = magnitude * 10 + (d.digits[k] - '0');
    for (qint64 k = len; k < keep; ++k)
        magnitude *= 10;
    // With shift -1, digits 123455 keep 12345 and drop a lone 5: a tie on an odd number, giving
    // 12346. Digits 123445 would stay at 12344.
    if (keep < len) {
        // Digits dropped: the first decides, the others break a tie.
        const int first = keep >= 0 ? d.digits[keep] - '0' : 0;
        bool restNonZero = false;
        for (qint64 k = std::max<qint64>(keep + 1, 0); k < len && !restNonZero; ++k)
            restNonZero = d.digits[k] != '0';
        if (keep < 0)
            restNonZero = true; // the whole number lies below the first dropped place and is not zero
        const bool up = first > 5 || (first == 5 && (restNonZero || (magnitude % 2) == 1));
        if (up)
            ++magnitude;
    }
    // The sign goes on before the range check because the lowest value has a magnitude one above
    // the highest. Checking last also catches a round-up that carries past the limit.
    const Wide value = d.negative ? -magnitude : magnitude;
    if (value > Wide(kMax) || value < Wide(kMin))
        return false;
    result = qint64(value);
    return true;
}

// Callers keep n at 26 or less; 10^38 is the largest power that 128 bits hold. A count of zero or
// below gives 1.
Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a / b rounded half away from zero (b > 0).
Wide divRoundHalfAway(Wide a, Wide b)
{
    // The remainder takes the sign of a, so -15 / 10 gives q = -1, r = -5 and rounds to -2.
    const Wide q = a / b, r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

// a / b rounded half to even (b > 0).
Wide divRoundHalfEven(Wide a, Wide b)
{
    Wide q = a / b, r = a % b;
    const Wide twice = 2 * (r < 0 ? -r : r);
    // 25 / 10 stays 2 and 35 / 10 becomes 4. The direction comes from a, since q may be 0 and
    // carry no sign, as in -7 / 10.
    if (twice > b || (twice == b && q % 2 != 0))
        q += a < 0 ? -1 : 1;
    return q;
}

QString digitsWithPoint(Wide magnitude, bool negative, int decimals)
{
    QString s = QString::number(qulonglong(magnitude)); // |raw| < 2^64 always holds here
    if (decimals > 0) {
        // Pads so that a digit stands before the point: 5 with four decimals becomes "00005", then
        // "0.0005".
        if (s.size() <= decimals)
            s.prepend(QString(decimals - s.size() + 1, u'0'));
        s.insert(s.size() - decimals, u'.');
    }
    // Tests the rounded magnitude, so -0.0001 shown with two decimals is "0.00" without a minus.
    if (negative && magnitude != 0)
        s.prepend(u'-');
    return s;
}

} // namespace

FixedDecimal FixedDecimal::fromInt(qint64 whole)
{
    return fromRaw(saturate(Wide(whole) * Scale));
}

FixedDecimal FixedDecimal::fromText(QStringView text, bool *ok)
{
    DecimalText d;
    qint64 raw = 0;
    // Adding 4 to the exponent counts in 1/10000: "12.5" is 125 with exponent -1, so shift 3 gives
    // raw 125000.
    const bool good = parseDecimal(text, d) && roundToInteger(d, d.exponent + 4, raw);
    if (ok)
        *ok = good;
    return fromRaw(good ? raw : 0);
}

FixedDecimal::Parsed FixedDecimal::parse(QStringView text, FixedDecimal &value)
{
    DecimalText d;
    qint64 raw = 0;
    // Cleared first, so both failures return with 0 in `value`.
    value = FixedDecimal();
    if (!parseDecimal(text, d))
        return Parsed::NotANumber;
    if (!roundToInteger(d, d.exponent + 4, raw))
        return Parsed::OutOfRange;
    value = fromRaw(raw);
    return Parsed::Number;
}

bool FixedDecimal::addChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out)
{
    // The result goes through a local, so `out` may be one of the operands' own variables, as in
    // Sum, and keeps its old total on overflow.
    qint64 r = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &r))
        return false;
    out = fromRaw(r);
    return true;
}

bool FixedDecimal::subChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &r))
        return false;
    out = fromRaw(r);
    return true;
}

bool FixedDecimal::mulChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out)
{
    // Range is judged after rounding. 0.0003 * 0.5 is 15000 / 10000, a tie on odd 1, so raw 2.
    const Wide r = divRoundHalfEven(Wide(a.m_raw) * Wide(b.m_raw), Scale);
    if (r > Wide(kMax) || r < Wide(kMin))
        return false;
    out = fromRaw(qint64(r));
    return true;
}

bool FixedDecimal::fromDoubleChecked(double value, FixedDecimal &out)
{
    if (!std::isfinite(value))
        return false;
    char buf[64];
    // Precision 14 counts the digits after the point, so 15 are written in all. to_chars adds no
    // terminator; the length comes from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    DecimalText d;
    qint64 raw = 0;
    if (!parseDecimal(QString::fromLatin1(buf, res.ptr - buf), d) || !roundToInteger(d, d.exponent + 4, raw))
        return false;
    out = fromRaw(raw);
    return true;
}

FixedDecimal FixedDecimal::fromDouble(double value)
{
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return value > 0 ? max() : min();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    DecimalText d;
    qint64 raw = 0;
    if (!parseDecimal(QString::fromLatin1(buf, res.ptr - buf), d))
        return {};
    // The value is finite here, so failure means it is out of range and its sign picks the limit.
    if (!roundToInteger(d, d.exponent + 4, raw))
        return value > 0 ? max() : min();
    return fromRaw(raw);
}

FixedDecimal FixedDecimal::fromScaled(qint64 value, int scale)
{
    if (scale <= 4)
        return fromRaw(saturate(Wide(value) * pow10(4 - std::max(scale, 0))));
    // A 64-bit integer with this many decimals is far below half of 1/10000 and rounds to zero
    // anyway; returning early keeps pow10 within 128 bits.
    if (scale > 30)
        return {};
    return fromRaw(saturate(divRoundHalfEven(value, pow10(scale - 4))));
}

void FixedDecimal::registerMetaType()
{
    // The static initializer runs once even with several threads calling, so no converter is
    // registered twice.
    static const bool done = [] {
        qRegisterMetaType<FixedDecimal>();
        QMetaType::registerConverter<FixedDecimal, QString>(&FixedDecimal::toText);
        QMetaType::registerConverter<FixedDecimal, double>(&FixedDecimal::toDouble);
        // Drops the ok flag: a string that does not parse converts to 0.
        QMetaType::registerConverter<QString, FixedDecimal>([](const QString &s) { return FixedDecimal::fromText(s); });
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
void registerAtLoad()
{
    FixedDecimal::registerMetaType();
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(registerAtLoad)

double FixedDecimal::toDouble() const
{
    // One correctly rounded division gives the double nearest to the exact value for every |raw| < 2^53.
    return double(m_raw) / double(Scale);
}

QString FixedDecimal::toString(int decimals) const
{
    decimals = std::max(decimals, 0);
    const bool negative = m_raw < 0;
    // Widened before negating, because min() has no positive counterpart in 64 bits.
    const Wide magnitude = negative ? -Wide(m_raw) : Wide(m_raw);
    if (decimals >= 4) {
        QString s = digitsWithPoint(magnitude, negative, 4);
        return decimals > 4 ? s + QString(decimals - 4, u'0') : s;
    }
    return digitsWithPoint(divRoundHalfAway(magnitude, pow10(4 - decimals)), negative, decimals);
}

QString FixedDecimal::toText() const
{
    QString s = toString(4);
    if (s.contains(u'.')) {
        // Stops at the point, so "100.0000" becomes "100." and then "100", keeping its integer
        // zeros.
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

qint64 FixedDecimal::toScaled(int scale) const
{
    scale = std::max(scale, 0);
    // Capping the power at 19 changes no result, as any nonzero raw times 10^19 already saturates,
    // and it keeps the product within 128 bits.
    if (scale >= 4)
        return saturate(Wide(m_raw) * pow10(std::min(scale - 4, 19)));
    return qint64(divRoundHalfAway(m_raw, pow10(4 - scale)));
}

FixedDecimal FixedDecimal::operator*(FixedDecimal o) const
{
    // The product of two raws fits into 128 bits; the rounding happens once, on the exact product.
    return fromRaw(saturate(divRoundHalfEven(Wide(m_raw) * Wide(o.m_raw), Scale)));
}

QDebug operator<<(QDebug dbg, FixedDecimal value)
{
    // Restores the stream's spacing on return, so nospace() does not affect what the caller prints
    // next.
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "FixedDecimal(" << value.toText() << ')';
    return dbg;
}
