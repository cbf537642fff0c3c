/*
 * Turns values into display text and rewrites number and date patterns for Excel. toText chooses
 * by the value's type: text and booleans ignore the format, dates and times go through the C
 * locale, and numbers go to formatNumber or, without a format, to their shortest exact form.
 * formatNumber rounds decimal digits through roundedDecimal instead of the binary value.
 * excelFormat finds the numeric part of a pattern by the same scan as formatNumber, so the two
 * must be changed together.
 */
#include "reportformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

bool ReportFormat::isNumeric(const QVariant &value)
{
    // Goes by the stored type, so booleans and text made of digits do not count as numbers.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The shortest decimal that reads back as the same double: 999999999999.99 and not
// 999999999999.98999, 0.3 and not 0.299999.
static QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return ReportFormat::nonFiniteText(v);
    if (v == 0)
        return QStringLiteral("0"); // and not "-0"
    // whole numbers a double holds exactly print as integers, without the shortest-form search
    if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v))
        return QString::number(qint64(v));
    return ReportFormat::decimalText(v);
}

bool ReportFormat::isDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().isValid();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().isValid();
    return false;
}

// Walks the pattern by runs of equal characters and translates each run: yyyy年MM月 becomes
// yyyy"年"mm"月". withTime matters just for an empty pattern, where it selects the default.
QString ReportFormat::excelDateFormat(const QString &pattern, bool withTime)
{
    if (pattern.isEmpty())
        return withTime ? QStringLiteral("yyyy-mm-dd hh:mm:ss") : QStringLiteral("yyyy-mm-dd");
    QString out, literal;
    // Literal text is collected over several runs and written in one pair of quotes. This must
    // happen before a token or separator is added, or the text would end up behind it.
    auto flush = [&] {
        if (literal.isEmpty())
            return;
        out += QLatin1Char('"') + QString(literal).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
        literal.clear();
    };
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            // quoted text; '' is a quote
            int j = i + 1;
            // Outside quoted text, two quotes in a row stand for one quote character.
            if (j < pattern.size() && pattern.at(j) == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            // Reads up to the closing quote, taking a doubled quote as one character. If the quote
            // is never closed, the rest of the pattern is literal text and the outer loop ends.
            while (j < pattern.size()) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern.at(j++);
            }
            i = j + 1;
            continue;
        }
        QString token;
        switch (c.unicode()) {
        case 'y':
            token = run >= 4 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            break;
        case 'M':
            // Qt has M for months and m for minutes, while Excel writes both as m and tells them
            // apart by their neighbours. Longer runs are capped at four because five has another
            // meaning in Excel.
            token = QString(qMin(run, 4), QLatin1Char('m'));
            break;
        case 'd':
            token = QString(qMin(run, 4), QLatin1Char('d'));
            break;
        case 'h':
        case 'H':
            token = run >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
            break;
        case 'm':
            token = run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            break;
        case 's':
            token = run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
            break;
        case 'z':
            // Excel writes fractions of a second as zeros after the point, so ss.zzz becomes
            // ss.000.
            token = QString(run >= 3 ? 3 : 1, QLatin1Char('0'));
            break;
        case 'A':
        case 'a':
            token = QStringLiteral("AM/PM");
            // The marker is "AP" or a single "A", in either letter case, so run is reset to the
            // letters it really takes up; the counted run covers equal characters only.
            if (i + 1 < pattern.size() &&
                (pattern.at(i + 1) == QLatin1Char('P') || pattern.at(i + 1) == QLatin1Char('p')))
                run = 2;
            else
                run = 1;
            break;
        default:
            break;
        }
        if (token.isEmpty()) {
            // separators Excel reads as they are; any other text is quoted
            if (QStringLiteral("-/:. ").contains(c)) {
                flush();
                out += QString(run, c);
            } else {
                literal += QString(run, c);
            }
        } else {
            flush();
            out += token;
        }
        i += run;
    }
    flush();
    return out;
}

QString ReportFormat::nonFiniteText(double value)
{
    // Tested first, because a comparison with NaN is false and would give the text for negative
    // infinity.
    if (std::isnan(value))
        return QStringLiteral("#非数字");
    return value > 0 ? QStringLiteral("#无穷大") : QStringLiteral("#负无穷大");
}

QString ReportFormat::decimalText(double value)
{
    // The 'f' form has no exponent, so roundedDecimal can split even very large or small values at
    // the point.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Rounds half up on the shortest decimal text, since the binary value can lie just below the half:
// 1.005 to two decimals gives 1.01, though the double is slightly less than 1.005. The value must
// not be negative, because the carry expects nothing but digits; formatNumber passes the absolute
// value and adds the sign itself.
QString ReportFormat::roundedDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const QString text = decimalText(value);
    const int dot = int(text.indexOf(QLatin1Char('.')));
    QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    bool up = false;
    if (fraction.size() > decimals) {
        // The first dropped digit decides alone: 1.005 keeps "00" and drops "5", so "100" is
        // raised to "101".
        up = fraction.at(decimals) >= QLatin1Char('5');
        fraction.truncate(decimals);
    } else {
        // Pads a short fraction, so the last decimals digits are the fraction in both branches:
        // 1.5 to three decimals gives 1.500.
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    }
    QString digits = whole + fraction;
    if (up) {
        int i = int(digits.size()) - 1;
        // Carries through trailing nines. For 9.995 to two decimals, "999" turns into "000", no
        // digit is left to raise, and a 1 goes in front: 10.00.
        while (i >= 0 && digits.at(i) == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    if (decimals == 0)
        return digits;
    // The point is placed from the right, so a digit added by the carry does not shift it.
    return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
}

QString ReportFormat::formatNumber(double value, const QString &pattern)
{
    // Split into prefix, the numeric pattern itself and suffix.
    int start = -1, end = -1;
    // Takes the first unbroken run of 0, #, comma and point as the numeric part: ¥#,##0.00元 splits
    // into ¥, #,##0.00 and 元. Pattern characters after that run belong to the suffix.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (start < 0)
                start = i;
            end = i + 1;
        } else if (start >= 0) {
            break;
        }
    }
    // A pattern without a numeric part is ignored altogether, its text included. NaN and infinity
    // get their marker text without prefix or suffix.
    if (start < 0 || !std::isfinite(value))
        return plainNumber(value);
    const QString prefix = pattern.left(start);
    const QString core = pattern.mid(start, end - start);
    const QString suffix = pattern.mid(end);
    // The percent sign stays in the suffix and is printed from there: 0.5 with "0%" gives "50%".
    if (suffix.contains(QLatin1Char('%')))
        value *= 100.0;
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString decimals = dot < 0 ? QString() : core.mid(dot + 1);
    // Zeros are the decimals that must be shown and the full length is the limit: "0.0#" means at
    // least one and at most two.
    const int minDecimals = int(decimals.count(QLatin1Char('0')));
    const int maxDecimals = int(decimals.size());
    // A comma before the point switches grouping on; where it stands does not matter, as groups
    // have three digits.
    const bool grouping = core.left(dot < 0 ? core.size() : dot).contains(QLatin1Char(','));

    const bool negative = value < 0;
    QString digits = roundedDecimal(std::fabs(value), maxDecimals);
    if (maxDecimals > minDecimals) {
        int trim = 0;
        // Removes just the optional zeros: with "0.0#", 2.5 is rounded to "2.50" and shown as
        // "2.5". With "0.##", 3 leaves "3.", whose point is then dropped.
        while (trim < maxDecimals - minDecimals && digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
            ++trim;
        }
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    if (grouping) {
        int intEnd = digits.indexOf(QLatin1Char('.'));
        if (intEnd < 0)
            intEnd = digits.size();
        // Works from right to left, so an insertion does not move the places still to come:
        // 1234567 becomes 1234,567 and then 1,234,567. Stopping above 0 avoids a leading comma.
        for (int i = intEnd - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    // The sign is decided after rounding, so -0.004 with "0.00" shows 0.00 and not -0.00. It goes
    // in front of the prefix: -5 with "¥0" gives -¥5.
    const bool isZero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative && !isZero ? QStringLiteral("-") : QString()) + prefix + digits + suffix;
}

QString ReportFormat::toText(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        // Text is shown unchanged, which includes values that ReportDataSet::convert could not
        // parse and kept as text.
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
        // The C locale keeps month and day names in English on each system.
        return QLocale::c().toString(value.toDate(), format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Without a format, a time of exactly midnight is left out and the value reads as a plain
        // date.
        if (format.isEmpty())
            return QLocale::c().toString(dt, dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                                      : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return QLocale::c().toString(dt, format);
    }
    case QMetaType::QTime:
        return QLocale::c().toString(value.toTime(), format.isEmpty() ? QStringLiteral("hh:mm:ss") : format);
    default:
        break;
    }
    if (isNumeric(value) && format.isEmpty() && value.typeId() != QMetaType::Double &&
        value.typeId() != QMetaType::Float)
        return value.toString(); // whole numbers as they are, past a double's 2^53
    if (isNumeric(value))
        return format.isEmpty() ? plainNumber(value.toDouble()) : formatNumber(value.toDouble(), format);
    return value.toString();
}

QString ReportFormat::excelFormat(const QString &pattern)
{
    if (pattern.isEmpty())
        return {};
    // Literal prefix and suffix text must be quoted for Excel.
    int start = -1, end = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (start < 0)
                start = i;
            end = i + 1;
        } else if (start >= 0) {
            break;
        }
    }
    // An empty result means that there is no number format, as formatNumber also ignores such a
    // pattern.
    if (start < 0)
        return {};
    auto quote = [](const QString &s) {
        QString t = s;
        // Inside quotes Excel would show a percent sign as mere text without multiplying by 100,
        // so it is taken out here and a suffix's sign is written unquoted below.
        t.remove(QLatin1Char('%'));
        return t.isEmpty() ? QString() : QStringLiteral("\"") + t + QStringLiteral("\"");
    };
    const QString suffix = pattern.mid(end);
    // "#,##0元" gives #,##0"元", and "0.0%" stays 0.0% because its suffix is empty once the sign is
    // removed.
    return quote(pattern.left(start)) + pattern.mid(start, end - start) +
           (suffix.contains(QLatin1Char('%')) ? QStringLiteral("%") : QString()) + quote(suffix);
}
