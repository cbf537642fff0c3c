#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A database timestamp: a date and a wall-clock time without a time zone, as the database keeps it. It is
// carried as a QDateTime in UTC, which has every wall-clock value (a local time in a daylight-saving gap does
// not exist and would be lost) and never shifts when it becomes text again.
inline QDateTime DbTimestamp(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC);
}
// The wall clock of a date-time as a database timestamp: a local time as the clock showed it, a database
// timestamp as it is; a time of another zone is first taken to local time.
QDateTime ToDbTimestamp(const QDateTime &dt);

// A data packet: a self-describing table (field definitions, then rows) that the gateway hands to windows
// as the result of a SELECT. Values are QVariant holding, by field type: QString (Text), qint64 (Integer),
// FixedDecimal (Fixed: every NUMERIC/DECIMAL column, kept exact), double (Float), QDate (Date), QTime (Time),
// QDateTime (Timestamp), QByteArray (Blob), bool (Boolean). A SQL NULL is a null QVariant of no type.
// Packets are implicitly shared: copying one is cheap and a write detaches.
enum class FieldType
{
    Text,
    Integer,
    Fixed,
    Float,
    Date,
    Time,
    Timestamp,
    Blob,
    Boolean
};

struct FieldDef
{
    QString name; // as the database reports it (upper case for unquoted names)
    FieldType type = FieldType::Text;
    int size = 0;  // characters for text, bytes otherwise
    int scale = 0; // decimals of the database column for Fixed
    bool operator==(const FieldDef &) const = default;
};

class DataPacket
{
public:
    DataPacket();

    const QList<FieldDef> &fields() const;
    void setFields(QList<FieldDef> fields);
    void addField(const FieldDef &field);
    int fieldCount() const;
    // Index of a field by name, compared without regard to letter case; -1 when absent.
    int fieldIndex(QStringView name) const;

    int rowCount() const;
    const QVariantList &row(int r) const;
    QVariant value(int r, int field) const;
    QVariant value(int r, QStringView fieldName) const;
    void appendRow(QVariantList values); // padded or cut to the field count
    void insertRow(int r, QVariantList values);
    void setRow(int r, QVariantList values);
    void setValue(int r, int field, const QVariant &value);
    void removeRow(int r);
    void clearRows();
    void reserve(int rows);

    // The XML text form: <DATAPACKET Version="1"><METADATA><FIELDS><FIELD .../></FIELDS></METADATA>
    // <ROWDATA><ROW>...</ROW></ROWDATA></DATAPACKET>. Round-trips every type exactly.
    QString toXml() const;
    // False (and an empty packet) for text that is not a packet.
    static bool fromXml(const QString &xml, DataPacket &out, QString *error = nullptr);

    bool operator==(const DataPacket &o) const;

private:
    struct Data;
    std::shared_ptr<Data> d;
    void detach();
};

Q_DECLARE_METATYPE(DataPacket)
