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
};
