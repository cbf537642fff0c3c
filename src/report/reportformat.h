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
    // The decimal a double stands for (its shortest form that reads back to it), in fixed notation.
    static QString decimalText(double value);
    // What a number that is not finite prints: "#非数字", "#无穷大", "#负无穷大".
    static QString nonFiniteText(double value);
    // value (not negative) with exactly `decimals` decimals, rounded half up on its decimal form:
    // 1.005 is 1.01 although the double lies just below 1.005.
    static QString roundedDecimal(double value, int decimals);
};
