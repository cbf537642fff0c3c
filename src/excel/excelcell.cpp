#include "excel/excelcell.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QDate SerialEpoch(1899, 12, 30);
constexpr double MaxSerial = 2958465.99999999; // 9999-12-31 23:59:59.999
constexpr qint64 MsPerDay = 86400000;

QDateTime utc(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC);
}

// A plain decimal as a sheet may hold it in text: a sign, digits with one point, an exponent, or digits in
// groups of three separated by commas.
bool decimalText(const QString &text, QString &plain)
{
    static const QRegularExpression simple(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    static const QRegularExpression grouped(u"^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"_s);
    const QString t = text.trimmed();
    if (simple.match(t).hasMatch()) {
        plain = t;
        return true;
    }
    if (grouped.match(t).hasMatch()) {
        plain = t;
        plain.remove(u',');
        return true;
    }
    return false;
}

bool dateText(const QString &text, QDateTime &value)
{
    static const QRegularExpression date(
        u"^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
        u"(?:[\\sT]+(\\d{1,2})\\s*[:：时]\\s*(\\d{1,2})(?:\\s*[:：分]\\s*(\\d{1,2})(?:\\.(\\d{1,3}))?)?\\s*秒?)?$"_s);
    const QRegularExpressionMatch m = date.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0);
    if (m.hasCaptured(4)) {
        const QString ms = m.captured(7).leftJustified(3, u'0');
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms.toInt());
    }
    if (!d.isValid() || !t.isValid())
        return false;
    value = utc(d, t);
    return true;
}

} // namespace

ExcelCell ExcelCell::text(const QString &text)
{
    ExcelCell c;
    c.m_kind = Text;
    c.m_text = text;
    return c;
}

ExcelCell ExcelCell::number(double value)
{
    ExcelCell c;
    if (!std::isfinite(value))
        return error(u"#NUM!"_s);
    c.m_kind = Number;
    c.m_number = value;
    return c;
}

ExcelCell ExcelCell::boolean(bool value)
{
    ExcelCell c;
    c.m_kind = Boolean;
    c.m_bool = value;
    return c;
}

ExcelCell ExcelCell::dateTime(const QDateTime &value)
{
    ExcelCell c;
    if (!value.isValid())
        return c;
    c.m_kind = DateTime;
    c.m_number = double(utc(value.date(), value.time()).toMSecsSinceEpoch());
    return c;
}

ExcelCell ExcelCell::error(const QString &code)
{
    ExcelCell c;
    c.m_kind = Error;
    c.m_text = code;
    return c;
}

bool ExcelCell::isBlank() const
{
    return m_kind == Empty || (m_kind == Text && m_text.trimmed().isEmpty());
}

QString ExcelCell::toText() const
{
    switch (m_kind) {
    case Empty:
        return {};
    case Text:
    case Error:
        return m_text;
    case Boolean:
        return m_bool ? u"TRUE"_s : u"FALSE"_s;
    case Number: {
        // Whole numbers as digits (bar codes, phone numbers), others with 15 significant digits.
        if (m_number == std::floor(m_number) && std::fabs(m_number) < 1e15)
            return QString::number(qint64(m_number));
        QString t = QString::number(m_number, 'g', 15);
        if (t.contains(u'e') && std::fabs(m_number) >= 1e-6 && std::fabs(m_number) < 1e15) {
            t = QString::number(m_number, 'f', 15 - int(std::floor(std::log10(std::fabs(m_number)))) - 1);
            while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
                t.chop(1);
        }
        return t;
    }
    case DateTime: {
        const QDateTime dt = QDateTime::fromMSecsSinceEpoch(qint64(m_number), Qt::UTC);
        if (dt.time() == QTime(0, 0))
            return dt.toString(u"yyyy-MM-dd"_s);
        return dt.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    }
    return {};
}

bool ExcelCell::toDecimalText(QString &value) const
{
    switch (m_kind) {
    case Number:
        value = QString::number(m_number, 'g', 15);
        return true;
    case Boolean:
        value = m_bool ? u"1"_s : u"0"_s;
        return true;
    case Text:
        return decimalText(m_text, value);
    default:
        return false;
    }
}

bool ExcelCell::toNumber(double &value) const
{
    QString t;
    if (m_kind == Number) {
        value = m_number;
        return true;
    }
    if (!toDecimalText(t))
        return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

bool ExcelCell::toInteger(qint64 &value) const
{
    double d = 0;
    if (!toNumber(d))
        return false;
    const double r = std::round(d);
    // 2^63 is the first double beyond the range
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return false;
    value = qint64(r);
    return true;
}

bool ExcelCell::toDateTime(QDateTime &value) const
{
    switch (m_kind) {
    case DateTime:
        value = QDateTime::fromMSecsSinceEpoch(qint64(m_number), Qt::UTC);
        return true;
    case Number: {
        const QDateTime dt = fromSerial(m_number, false);
        if (!dt.isValid())
            return false;
        value = dt;
        return true;
    }
    case Text: {
        if (dateText(m_text, value))
            return true;
        // a serial number written as text
        double d = 0;
        if (!toNumber(d))
            return false;
        const QDateTime dt = fromSerial(d, false);
        if (!dt.isValid())
            return false;
        value = dt;
        return true;
    }
    default:
        return false;
    }
}

bool ExcelCell::toBoolean(bool &value) const
{
    switch (m_kind) {
    case Boolean:
        value = m_bool;
        return true;
    case Number:
        value = m_number != 0;
        return true;
    case Text: {
        static const QStringList yes{u"是"_s, u"真"_s, u"对"_s, u"TRUE"_s, u"YES"_s, u"Y"_s, u"T"_s, u"1"_s};
        static const QStringList no{u"否"_s, u"假"_s, u"错"_s, u"FALSE"_s, u"NO"_s, u"N"_s, u"F"_s, u"0"_s};
        const QString t = m_text.trimmed();
        if (yes.contains(t, Qt::CaseInsensitive)) {
            value = true;
            return true;
        }
        if (no.contains(t, Qt::CaseInsensitive)) {
            value = false;
            return true;
        }
        double d = 0;
        if (!toNumber(d))
            return false;
        value = d != 0;
        return true;
    }
    default:
        return false;
    }
}

QDateTime ExcelCell::fromSerial(double days, bool date1904)
{
    if (!std::isfinite(days) || days < 0 || days > MaxSerial)
        return {};
    qint64 ms = qint64(std::llround(days * double(MsPerDay)));
    qint64 whole = ms / MsPerDay;
    const qint64 rest = ms % MsPerDay;
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(whole);
    } else if (whole >= 61 || whole == 0) {
        date = SerialEpoch.addDays(whole);
    } else if (whole == 60) {
        // the 29 February 1900 the 1900 system counts but the calendar never had
        date = QDate(1900, 2, 28);
    } else {
        // 1 is 1900-01-01: before the phantom day the serials are one day behind
        date = SerialEpoch.addDays(whole + 1);
    }
    if (!date.isValid() || date.year() > 9999)
        return {};
    return utc(date, QTime::fromMSecsSinceStartOfDay(int(rest)));
}
