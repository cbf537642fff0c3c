#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A named in-memory table handed over by the host: fields with an alias each (the name a template
// uses) and rows of values. The engine never learns where the data came from.
class ReportDataSet
{
public:
    enum class FieldType
    {
        String,
        Integer,
        Number,
        Date,
        DateTime,
        Boolean,
        Image
    };
    struct Field
    {
        QString name;
        QString alias; // empty: addressed by name only
        FieldType type = FieldType::String;
    };

    ReportDataSet() = default;
    explicit ReportDataSet(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    void addField(const QString &name, const QString &alias = {}, FieldType type = FieldType::String);
    void setAlias(const QString &fieldName, const QString &alias);
    const QList<Field> &fields() const { return m_fields; }
    // Alias first, then field name; letter case is ignored. -1 when neither exists.
    int fieldIndex(const QString &nameOrAlias) const;

    // Values are converted to the field's type (numbers stay numbers, dates become QDate/QDateTime).
    void addRow(const QVariantList &values);
    void clearRows() { m_rows.clear(); }
    int rowCount() const { return int(m_rows.size()); }
    const QVariant &value(int row, int field) const;
    const QVariantList &row(int row) const { return m_rows.at(row); }

    static QVariant convert(const QVariant &value, FieldType type);
    static QString typeName(FieldType type);
    static FieldType typeFromName(const QString &name);

private:
    QString m_name;
    QList<Field> m_fields;
    QList<QVariantList> m_rows;
};
