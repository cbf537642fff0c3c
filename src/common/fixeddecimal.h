#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <limits>

class QDebug;

// A four-decimal fixed-point number: a signed 64-bit count of 1/10000. Every amount, unit price and
// quantity of the program travels as this type, from the database through packets and grids into SQL text.
// Arithmetic never wraps: a result beyond the range sticks at the nearest limit (min() or max()). Code that
// stores or sums amounts uses the checked forms (parse, addChecked, Sum), which report such a result instead
// of handing on a wrong amount.
class FixedDecimal
{
public:
    static constexpr qint64 Scale = 10000;
    static constexpr FixedDecimal max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr FixedDecimal min() { return fromRaw(std::numeric_limits<qint64>::min()); }

    constexpr FixedDecimal() = default;
    static constexpr FixedDecimal fromRaw(qint64 raw)
    {
        FixedDecimal d;
        d.m_raw = raw;
        return d;
    }
    static FixedDecimal fromInt(qint64 whole);
    // Rounds to the nearest 1/10000, ties to even. Accepted: blanks around the number, a sign, digits with
    // at most one '.', either side of it may be empty but not both (".5", "5."), and an exponent ("1e3",
    // "2.5E-2"). No group separators. Text that is not a number (empty text too) and numbers beyond the
    // range give 0; `ok` tells these apart from a real 0 for callers that care.
    static FixedDecimal fromText(QStringView text, bool *ok = nullptr);
    // fromText telling the two failures apart: text that is not a number gives 0 (as a typed amount reads),
    // a number beyond ±922337203685477.5807 gives 0 and OutOfRange, which the caller must refuse.
    enum class Parsed
    {
        Number,
        NotANumber,
        OutOfRange
    };
    static Parsed parse(QStringView text, FixedDecimal &value);
    // Takes the double's 15-significant-digit decimal text (what a user sees of it), then rounds like
    // fromText, so 0.1 + 0.2 becomes 0.3. NaN gives 0; infinities and values beyond the range saturate.
    static FixedDecimal fromDouble(double value);
    // A value with `scale` decimals as the database hands it over (NUMERIC(p,s) raw integer, scale >= 0).
    // More than four decimals round ties to even, like fromText.
    static FixedDecimal fromScaled(qint64 value, int scale);
    // Makes QVariant comparison, QVariant::toString/toDouble and QVariant(QString).value<FixedDecimal>()
    // work; runs once on its own when the library is loaded, calling it again is harmless.
    static void registerMetaType();

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    // "0." + N zeros: at least one integer digit, no separators, rounded half away from zero;
    // N = 0 writes no decimal point.
    QString toString(int decimals) const;
    // The shortest exact text (no trailing zeros), e.g. "12.5", "-3", "0.0001".
    QString toText() const;
    // The value scaled to `scale` decimals (>= 0), rounded half away from zero (for writing NUMERIC
    // parameters); saturates when the scaled value does not fit.
    qint64 toScaled(int scale) const;

    constexpr FixedDecimal operator+(FixedDecimal o) const { return fromRaw(addSat(m_raw, o.m_raw)); }
    constexpr FixedDecimal operator-(FixedDecimal o) const { return fromRaw(subSat(m_raw, o.m_raw)); }
    constexpr FixedDecimal operator-() const { return fromRaw(subSat(0, m_raw)); }
    constexpr FixedDecimal &operator+=(FixedDecimal o)
    {
        m_raw = addSat(m_raw, o.m_raw);
        return *this;
    }
    constexpr FixedDecimal &operator-=(FixedDecimal o)
    {
        m_raw = subSat(m_raw, o.m_raw);
        return *this;
    }
    // Product rounded to four places, ties to even.
    FixedDecimal operator*(FixedDecimal o) const;
    FixedDecimal &operator*=(FixedDecimal o) { return *this = *this * o; }
    // Exact sum, difference and product (rounded like operator*), or false when the result is beyond the
    // range; `out` is left unchanged then.
    static bool addChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out);
    static bool subChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out);
    static bool mulChecked(FixedDecimal a, FixedDecimal b, FixedDecimal &out);
    // A double within the range as fromDouble converts it; false for NaN, infinities and values beyond.
    static bool fromDoubleChecked(double value, FixedDecimal &out);

    // A running total that remembers when it left the range (a footer sum, a note total).
    class Sum;

    constexpr auto operator<=>(const FixedDecimal &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    static constexpr qint64 addSat(qint64 a, qint64 b)
    {
        if (b > 0 && a > std::numeric_limits<qint64>::max() - b)
            return std::numeric_limits<qint64>::max();
        if (b < 0 && a < std::numeric_limits<qint64>::min() - b)
            return std::numeric_limits<qint64>::min();
        return a + b;
    }
    static constexpr qint64 subSat(qint64 a, qint64 b)
    {
        if (b < 0 && a > std::numeric_limits<qint64>::max() + b)
            return std::numeric_limits<qint64>::max();
        if (b > 0 && a < std::numeric_limits<qint64>::min() + b)
            return std::numeric_limits<qint64>::min();
        return a - b;
    }

    qint64 m_raw = 0;
};

// Once overflowed it stays so, and value() is then not an amount to show or store.
class FixedDecimal::Sum
{
public:
    Sum &add(FixedDecimal v)
    {
        if (!m_overflow && !addChecked(m_total, v, m_total))
            m_overflow = true;
        return *this;
    }
    Sum &subtract(FixedDecimal v)
    {
        if (!m_overflow && !subChecked(m_total, v, m_total))
            m_overflow = true;
        return *this;
    }
    void markOverflow() { m_overflow = true; }
    bool overflow() const { return m_overflow; }
    FixedDecimal value() const { return m_total; }

private:
    FixedDecimal m_total;
    bool m_overflow = false;
};

QDebug operator<<(QDebug dbg, FixedDecimal value);

Q_DECLARE_METATYPE(FixedDecimal)
