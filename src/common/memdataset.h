#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include "common/datapacket.h"
#include "common/fixeddecimal.h"

// The in-memory data set the windows read: a data packet plus a cursor and an edit buffer, in the manner of
// a client data set. Record numbers count from 1; recNo() is 0 when the set is empty. Field names are
// looked up without regard to letter case.
//
// Editing: append() or edit() opens a buffer for the new or current record, Field::setValue() changes the
// buffer, post() writes it into the packet and cancel() drops it. Moving the cursor or reading xmlData()
// posts a pending buffer first, as a client data set does.
class MemDataSet
{
public:
    enum class State
    {
        Browse,
        Edit,
        Insert
    };
    enum LocateOption
    {
        NoOptions = 0,
        CaseInsensitive = 1,
        PartialKey = 2
    };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    // One field of the current record (of the edit buffer while editing). Cheap to copy; stays bound to
    // its data set. A field that does not exist reads as null and ignores writes (isValid() is false).
    class Field
    {
    public:
        bool isValid() const { return m_index >= 0; }
        QString name() const;
        FieldType type() const;
        bool isNull() const;
        QVariant value() const;
        // Conversions in the manner of a client data set's fields: null gives "", 0, false or an invalid
        // date. asString writes FixedDecimal as its shortest exact text, dates as yyyy-MM-dd, times as
        // HH:mm:ss, timestamps as "yyyy-MM-dd HH:mm:ss" (with ".zzz" when the milliseconds are not zero),
        // Booleans as "True"/"False" and blobs as their bytes read as UTF-8.
        QString asString() const;
        qint64 asInteger() const;
        FixedDecimal asFixed() const;
        double asFloat() const;
        bool asBoolean() const;
        QDate asDate() const;
        QTime asTime() const;
        QDateTime asDateTime() const;
        QByteArray asBytes() const;
        // Only while the data set is in Edit or Insert state; returns false otherwise.
        bool setValue(const QVariant &value) const;

    private:
        friend class MemDataSet;
        Field(MemDataSet *set, int index) : m_set(set), m_index(index) {}
        MemDataSet *m_set;
        int m_index;
    };

    MemDataSet() = default;
    explicit MemDataSet(DataPacket packet);

    const DataPacket &packet() const { return m_packet; }
    void setPacket(DataPacket packet); // cursor to the first record, pending edits dropped
    void clear();                      // fields and rows

    // The packet's XML text form. setXmlData returns false (and leaves the set as it was) for text that is
    // not a packet.
    QString xmlData();
    bool setXmlData(const QString &xml, QString *error = nullptr);

    int recordCount() const { return m_packet.rowCount(); }
    bool isEmpty() const { return m_packet.rowCount() == 0; }
    int fieldCount() const { return m_packet.fieldCount(); }
    int recNo() const;
    bool setRecNo(int recNo);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();

    Field fieldByName(QStringView name);
    Field field(int index);
    QVariant value(QStringView name) const; // of the current record (edit buffer while editing)

    // Moves to the first record whose `fields` equal `values` (texts compared as text, with the options;
    // numbers and dates by value). Returns false and leaves the cursor when none matches.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = NoOptions);
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoOptions)
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    State state() const { return m_state; }
    void append(); // new record at the end, all fields null
    void edit();
    void post();
    void cancel();
    void deleteRecord(); // the current record; the cursor stays on the record that follows (or the last)

private:
    void postPending();
    const QVariantList *currentRow() const;

    DataPacket m_packet;
    int m_row = -1; // 0-based, -1 when empty
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Browse;
    QVariantList m_buffer;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MemDataSet::LocateOptions)
