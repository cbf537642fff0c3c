#pragma once

// One cell of a worksheet as the import reads it: empty, text, number, logical value, date-time or an error
// value ("#N/A"), readable as any of the import's target types. The readers of both workbook formats deliver
// cells of this one kind, so the import does not know which format a sheet came from.

#include <QDateTime>
#include <QString>

class ExcelCell
{
public:
    enum Kind : quint8
    {
        Empty,
        Text,
        Number,
        Boolean,
        DateTime,
        Error
    };

    ExcelCell() = default;
    static ExcelCell text(const QString &text);
    static ExcelCell number(double value);
    static ExcelCell boolean(bool value);
    // A wall-clock date-time, carried in UTC as the program carries timestamps (no zone, no daylight-saving
    // gap); a time of day alone lies on 1899-12-30. An invalid value gives an empty cell.
    static ExcelCell dateTime(const QDateTime &value);
    static ExcelCell error(const QString &code);

    Kind kind() const { return m_kind; }
    // Empty, or text of blanks only.
    bool isBlank() const;

    // Every kind as text: numbers in their shortest form without exponent where one is not needed
    // (12, 12.5, 6901234567890), logical values "TRUE"/"FALSE", date-times "yyyy-MM-dd" and, when the time is
    // not midnight, " HH:mm:ss"; an error value its code. Empty gives an empty text.
    QString toText() const;
    // A number, a logical value (1/0) or text that is a plain decimal number ("12.50", " -3 ", "1,234.5",
    // "1e3"). False for anything else, `value` untouched.
    bool toNumber(double &value) const;
    // The text of the number as the sheet holds it, for exact decimals: text cells keep their digits
    // ("0.1" stays 0.1), number cells give 15 significant digits. False as toNumber.
    bool toDecimalText(QString &value) const;
    // A whole number: a number or numeric text rounded half away from zero; false outside the 64-bit range.
    bool toInteger(qint64 &value) const;
    // A date-time cell, a number read as a date serial of the 1900 system, or text of a date
    // ("2017-1-5", "2017/01/05", "2017.1.5", "2017年1月5日", each with an optional " H:mm[:ss]").
    bool toDateTime(QDateTime &value) const;
    // A logical value, a number (non-zero is true), or text: 是/否, 真/假, 对/错, TRUE/FALSE, YES/NO, Y/N, T/F,
    // 1/0 (letter case ignored).
    bool toBoolean(bool &value) const;

    // Excel's date serial of `days` (fractional days from the epoch) in the 1900 system (with its phantom
    // 29 February 1900) or the 1904 system, rounded to the millisecond; invalid outside 0 … 2958465.
    static QDateTime fromSerial(double days, bool date1904);

    bool operator==(const ExcelCell &other) const = default;

private:
    // A sheet holds up to millions of cells: a date-time is kept as its milliseconds in m_number.
    Kind m_kind = Empty;
    bool m_bool = false;
    double m_number = 0;
    QString m_text;
};
