/*
 * Stores a table whose cells are converted once, as addRow takes them in, and are then read by row
 * and field index. Fields have to be complete before the first row: addRow makes a row as wide as
 * the field list, and value() checks the field index against that list, not against the row.
 * convert keeps text that it cannot parse as a number or date, so such input is not lost.
 */
#include "reportdataset.h"

#include <QDate>
#include <QDateTime>
#include <QImage>

void ReportDataSet::addField(const QString &name, const QString &alias, FieldType type)
{
    m_fields.append({name, alias, type});
}

void ReportDataSet::setAlias(const QString &fieldName, const QString &alias)
{
    // Changes each field of that name; an unknown name changes nothing.
    for (auto &f : m_fields) {
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            f.alias = alias;
    }
}

int ReportDataSet::fieldIndex(const QString &nameOrAlias) const
{
    // A full pass over the aliases comes first, so an alias beats the name of an earlier field.
    // The isEmpty test keeps an empty argument from matching a field without an alias.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_fields.at(i).alias.isEmpty() && m_fields.at(i).alias.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportDataSet::addRow(const QVariantList &values)
{
    QVariantList row;
    row.reserve(m_fields.size());
    // A short row is filled up with invalid values and surplus values are dropped: three fields
    // and [1, 2] store [1, 2, invalid].
    for (int i = 0; i < m_fields.size(); ++i)
        row.append(i < values.size() ? convert(values.at(i), m_fields.at(i).type) : QVariant());
    m_rows.append(row);
}

const QVariant &ReportDataSet::value(int row, int field) const
{
    // The function returns a reference, so the empty value must outlive the call.
    static const QVariant null;
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return null;
    return m_rows.at(row).at(field);
}

QVariant ReportDataSet::convert(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    // Empty text means "no value" except in a string field, where it stays an empty string.
    if (isText && value.toString().isEmpty() && type != FieldType::String)
        return {};
    switch (type) {
    case FieldType::String:
        return value.toString();
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // Text such as "abc" in an integer field is stored as text.
        return ok ? QVariant(v) : QVariant(value.toString());
    }
    case FieldType::Number: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(value.toString());
    }
    case FieldType::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Ten characters are the date part of an ISO date-time: "2024-05-01T08:30:00" gives
        // 2024-05-01.
        const QDate d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(value.toString());
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        const QDateTime d = QDateTime::fromString(value.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(value.toString());
    }
    case FieldType::Boolean:
        if (isText) {
            const QString t = value.toString().toLower();
            // Other text gives false.
            return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("y");
        }
        return value.toBool();
    case FieldType::Image:
        if (value.typeId() == QMetaType::QImage)
            return value;
        return QImage::fromData(value.toByteArray());
    }
    return value;
}

// The order must match FieldType, because typeName and typeFromName use the position as the enum
// value. A new type needs an entry here and a higher bound in typeFromName's loop.
static const char *const typeNames[] = {"string", "integer", "number", "date", "datetime", "boolean", "image"};

QString ReportDataSet::typeName(FieldType type)
{
    return QString::fromLatin1(typeNames[static_cast<int>(type)]);
}

ReportDataSet::FieldType ReportDataSet::typeFromName(const QString &name)
{
    for (int i = 0; i < 7; ++i) {
        if (name.compare(QLatin1String(typeNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<FieldType>(i);
    }
    // These spellings are accepted on reading but not given back: "money" becomes Number, whose
    // typeName is "number".
    if (name.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0)
        return FieldType::Integer;
    if (name.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("float"), Qt::CaseInsensitive) == 0)
        return FieldType::Number;
    // An empty or unknown name ends here, so a CSV header without a type makes a text field.
    return FieldType::String;
}
