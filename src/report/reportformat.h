#pragma once

#include <QString>
#include <QVariant>

// Display formats of text objects: number patterns ("0.00", "#,##0.00", "¥#,##0.00", "0.0%") and
// date patterns in Qt's notation ("yyyy-MM-dd", "yyyy年M月d日").
class ReportFormat
{
public:
    static QString toText(const QVariant &value, const QString &format);
    static QString formatNumber(double value, const QString &pattern);
    // The pattern as an Excel number format, empty when it has none.
    static QString excelFormat(const QString &pattern);
    static bool isNumeric(const QVariant &value);
    // A valid date or date and time (what a spreadsheet keeps as a date).
    static bool isDate(const QVariant &value);
    // A date pattern in Qt's notation ("yyyy年M月d日", "yyyy-MM-dd HH:mm") as an Excel date format
    // (yyyy"年"m"月"d"日"); without a pattern the form toText prints, with or without the time.
    static QString excelDateFormat(const QString &pattern, bool withTime);
    // The decimal a double stands for (its shortest form that reads back to it), in fixed notation.
    static QString decimalText(double value);
    // What a number that is not finite prints: "#非数字", "#无穷大", "#负无穷大".
    static QString nonFiniteText(double value);
    // value (not negative) with exactly `decimals` decimals, rounded half up on its decimal form:
    // 1.005 is 1.01 although the double lies just below 1.005.
    static QString roundedDecimal(double value, int decimals);
};
