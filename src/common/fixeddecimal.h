#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

// A four-decimal fixed-point number: a signed 64-bit count of 1/10000. Every amount, unit price and
// quantity of the program travels as this type, from the database through packets and grids into SQL text.
class FixedDecimal
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr FixedDecimal() = default;
    static constexpr FixedDecimal fromRaw(qint64 raw) { FixedDecimal d; d.m_raw = raw; return d; }
    static FixedDecimal fromInt(qint64 whole);
    // Rounds to the nearest 1/10000, ties to even. Text that is not a number (empty text too) gives 0;
    // `ok` tells the two apart for callers that care.
    static FixedDecimal fromText(QStringView text, bool *ok = nullptr);
    static FixedDecimal fromDouble(double value);
    // A value with `scale` decimals as the database hands it over (NUMERIC(p,s) raw integer).
    static FixedDecimal fromScaled(qint64 value, int scale);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    // "0." + N zeros: at least one integer digit, no separators, rounded half away from zero;
    // N = 0 writes no decimal point.
    QString toString(int decimals) const;
    // The shortest exact text (no trailing zeros), e.g. "12.5", "-3", "0.0001".
    QString toText() const;
    // The value scaled to `scale` decimals, rounded half away from zero (for writing NUMERIC parameters).
    qint64 toScaled(int scale) const;

    FixedDecimal operator+(FixedDecimal o) const { return fromRaw(m_raw + o.m_raw); }
    FixedDecimal operator-(FixedDecimal o) const { return fromRaw(m_raw - o.m_raw); }
    FixedDecimal operator-() const { return fromRaw(-m_raw); }
    FixedDecimal &operator+=(FixedDecimal o) { m_raw += o.m_raw; return *this; }
    FixedDecimal &operator-=(FixedDecimal o) { m_raw -= o.m_raw; return *this; }
    // Product rounded to four places, ties to even.
    FixedDecimal operator*(FixedDecimal o) const;
    constexpr auto operator<=>(const FixedDecimal &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(FixedDecimal)
