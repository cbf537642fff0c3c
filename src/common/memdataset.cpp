/*
 * Keeps a cursor over the rows of a DataPacket together with a buffer for one record being
 * changed. append() and edit() fill the buffer and leave the Browse state; from then on reads and
 * Field::setValue work on the buffer, and postPending() puts it into the packet. Moving the
 * cursor, a search with usable arguments and xmlData() save pending changes first, whereas
 * cancel() and setPacket() drop them. m_row counts from 0 and is -1 in an empty set. A Field holds
 * just the set and a column index, so it follows the cursor.
 */
#include "common/memdataset.h"

namespace {

// NULL is an invalid QVariant; an empty string is a value and does not count as NULL.
bool isNullValue(const QVariant &v)
{
    return !v.isValid();
}

// With PartialKey, `b` is the prefix: a wanted "ab" finds "abc", but a wanted "abc" does not find
// "ab".
bool textEquals(const QString &a, const QString &b, MemDataSet::LocateOptions o)
{
    const Qt::CaseSensitivity cs = o.testFlag(MemDataSet::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (o.testFlag(MemDataSet::PartialKey))
        return a.startsWith(b, cs);
    return a.compare(b, cs) == 0;
}

// A record value against a wanted value: texts as texts, numbers and dates by value, NULL only with NULL.
bool matches(const QVariant &have, const QVariant &want, MemDataSet::LocateOptions o)
{
    if (isNullValue(want) || isNullValue(have))
        return isNullValue(want) && isNullValue(have);
    const int h = have.metaType().id(), w = want.metaType().id();
    if (h == QMetaType::QString || w == QMetaType::QString) {
        QString hs = have.toString();
        if (h == qMetaTypeId<FixedDecimal>())
            hs = have.value<FixedDecimal>().toText();
        if (w == qMetaTypeId<FixedDecimal>())
            return FixedDecimal::fromText(hs) == want.value<FixedDecimal>();
        // A number sought by text is compared by value, so "1.50" finds 1.5, and text that is no
        // number finds nothing. The locate options have no effect here.
        if (h == qMetaTypeId<FixedDecimal>() && w == QMetaType::QString) {
            bool ok = false;
            const FixedDecimal x = FixedDecimal::fromText(want.toString(), &ok);
            return ok && x == have.value<FixedDecimal>();
        }
        return textEquals(hs, want.toString(), o);
    }
    // If either side is a FixedDecimal, both are converted to it, so that an integer or a floating
    // value is compared on the same decimal scale.
    const int fd = qMetaTypeId<FixedDecimal>();
    if (h == fd || w == fd) {
        auto toFixed = [fd](const QVariant &v) {
            if (v.metaType().id() == fd)
                return v.value<FixedDecimal>();
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                return FixedDecimal::fromDouble(v.toDouble());
            return FixedDecimal::fromInt(v.toLongLong());
        };
        return toFixed(have) == toFixed(want);
    }
    return QVariant::compare(have, want) == QPartialOrdering::Equivalent;
}

} // namespace

MemDataSet::MemDataSet(DataPacket packet)
{
    setPacket(std::move(packet));
}

// The state must be Browse before first() runs, because first() posts: otherwise a record pending
// from the old packet would be written into the new one.
void MemDataSet::setPacket(DataPacket packet)
{
    m_packet = std::move(packet);
    m_state = State::Browse;
    m_buffer.clear();
    first();
}

void MemDataSet::clear()
{
    setPacket(DataPacket());
}

QString MemDataSet::xmlData()
{
    postPending();
    return m_packet.toXml();
}

bool MemDataSet::setXmlData(const QString &xml, QString *error)
{
    // Parsed into a local packet, so that bad XML leaves the rows, the cursor and a pending edit
    // as they were.
    DataPacket p;
    if (!DataPacket::fromXml(xml, p, error))
        return false;
    setPacket(std::move(p));
    return true;
}

// A record being inserted counts as the one after the last: with 5 rows it is 6. An empty set
// gives 0.
int MemDataSet::recNo() const
{
    if (m_state == State::Insert)
        return m_packet.rowCount() + 1;
    return m_row < 0 ? 0 : m_row + 1;
}

bool MemDataSet::setRecNo(int recNo)
{
    // Checked before posting, so a refused number leaves a pending edit open. During an insertion
    // the new record's own number is still out of range.
    if (recNo < 1 || recNo > m_packet.rowCount())
        return false;
    postPending();
    m_row = recNo - 1;
    m_eof = m_bof = false;
    return true;
}

void MemDataSet::first()
{
    postPending();
    m_row = m_packet.rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_row < 0;
}

void MemDataSet::last()
{
    postPending();
    m_row = m_packet.rowCount() - 1;
    m_eof = true;
    m_bof = m_row < 0;
}

// m_eof is set by the step beyond the last row, not on reaching it, and the cursor stays there.
// With 3 rows the third call after first() sets it, so a loop until the end handles each row once.
void MemDataSet::next()
{
    postPending();
    m_bof = false;
    if (m_row + 1 < m_packet.rowCount())
        ++m_row;
    else
        m_eof = true;
}

void MemDataSet::prior()
{
    postPending();
    m_eof = false;
    if (m_row > 0)
        --m_row;
    else
        m_bof = true;
    // In an empty set both flags end up set.
    if (m_row < 0)
        m_eof = true;
}

// The result points into the buffer or the packet, so use it before anything moves the cursor or
// changes the rows. It is null when there is no current record.
const QVariantList *MemDataSet::currentRow() const
{
    if (m_state != State::Browse)
        return &m_buffer;
    if (m_row < 0 || m_row >= m_packet.rowCount())
        return nullptr;
    return &m_packet.row(m_row);
}

MemDataSet::Field MemDataSet::fieldByName(QStringView name)
{
    return Field(this, m_packet.fieldIndex(name));
}

MemDataSet::Field MemDataSet::field(int index)
{
    return Field(this, index >= 0 && index < m_packet.fieldCount() ? index : -1);
}

QVariant MemDataSet::value(QStringView name) const
{
    const int i = m_packet.fieldIndex(name);
    const QVariantList *r = currentRow();
    if (i < 0 || !r)
        return {};
    return r->value(i);
}

// Scans from the first row on every call, so repeating a search finds the same row again. Without
// a match the cursor stays, but a pending record has already been posted.
bool MemDataSet::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (fields.isEmpty() || fields.size() != values.size())
        return false;
    QList<int> idx;
    for (const QString &f : fields) {
        const int i = m_packet.fieldIndex(f);
        if (i < 0)
            return false;
        idx.append(i);
    }
    postPending();
    for (int r = 0; r < m_packet.rowCount(); ++r) {
        const QVariantList &row = m_packet.row(r);
        bool all = true;
        for (qsizetype k = 0; k < idx.size() && all; ++k)
            all = matches(row[idx[k]], values[k], options);
        if (all) {
            m_row = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

void MemDataSet::append()
{
    postPending();
    // One NULL per field. The packet gets the row only on posting, and m_row keeps its place, so
    // cancel() returns to the earlier row.
    m_buffer = QVariantList(m_packet.fieldCount());
    m_state = State::Insert;
    m_eof = m_bof = false;
}

void MemDataSet::edit()
{
    // A second call must not reload the buffer, or values already entered would be lost.
    if (m_state != State::Browse)
        return;
    if (m_row < 0 || m_row >= m_packet.rowCount())
        return; // nothing to edit in an empty set
    m_buffer = m_packet.row(m_row);
    m_state = State::Edit;
}

void MemDataSet::post()
{
    postPending();
}

// Does nothing to the rows in Browse state, so callers need not check. An inserted record goes to
// the end and becomes the current one.
void MemDataSet::postPending()
{
    if (m_state == State::Insert) {
        m_packet.appendRow(m_buffer);
        m_row = m_packet.rowCount() - 1;
    } else if (m_state == State::Edit) {
        m_packet.setRow(m_row, m_buffer);
    }
    m_state = State::Browse;
    m_buffer.clear();
}

void MemDataSet::cancel()
{
    m_state = State::Browse;
    m_buffer.clear();
}

// During an insertion this only discards the new record. Otherwise unsaved changes are dropped and
// the row is removed; the following row moves under the cursor. Deleting the last of 3 rows leaves
// m_row at 1, deleting the only row leaves -1.
void MemDataSet::deleteRecord()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_row < 0 || m_row >= m_packet.rowCount())
        return;
    m_packet.removeRow(m_row);
    if (m_row >= m_packet.rowCount())
        m_row = m_packet.rowCount() - 1;
    m_eof = m_row < 0;
    m_bof = m_row <= 0;
}

// ---- Field

QString MemDataSet::Field::name() const
{
    return isValid() ? m_set->m_packet.fields().at(m_index).name : QString();
}

FieldType MemDataSet::Field::type() const
{
    return isValid() ? m_set->m_packet.fields().at(m_index).type : FieldType::Text;
}

QVariant MemDataSet::Field::value() const
{
    if (!isValid())
        return {};
    const QVariantList *r = m_set->currentRow();
    return r ? r->value(m_index) : QVariant();
}

bool MemDataSet::Field::isNull() const
{
    return !value().isValid();
}

QString MemDataSet::Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds appear only when they are not zero.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        // 15 significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
            return v.value<FixedDecimal>().toText();
        return v.toString();
    }
}

qint64 MemDataSet::Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
        return v.value<FixedDecimal>().raw() / FixedDecimal::Scale;
    // Text goes through FixedDecimal so that "12.7" gives 12; the division drops the fraction.
    if (v.metaType().id() == QMetaType::QString)
        return FixedDecimal::fromText(v.toString()).raw() / FixedDecimal::Scale;
    return v.toLongLong();
}

FixedDecimal MemDataSet::Field::asFixed() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    const int id = v.metaType().id();
    if (id == qMetaTypeId<FixedDecimal>())
        return v.value<FixedDecimal>();
    if (id == QMetaType::Double || id == QMetaType::Float)
        return FixedDecimal::fromDouble(v.toDouble());
    if (id == QMetaType::QString)
        return FixedDecimal::fromText(v.toString());
    if (id == QMetaType::Bool)
        return FixedDecimal::fromInt(v.toBool() ? 1 : 0);
    return FixedDecimal::fromInt(v.toLongLong());
}

double MemDataSet::Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
        return v.value<FixedDecimal>().toDouble();
    return v.toDouble();
}

// For text, QVariant's rule applies: empty, "0" and "false" in any letter case are false, other
// text is true.
bool MemDataSet::Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    if (v.metaType().id() == qMetaTypeId<FixedDecimal>())
        return !v.value<FixedDecimal>().isZero();
    return v.toBool();
}

QDate MemDataSet::Field::asDate() const
{
    const QVariant v = value();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QTime MemDataSet::Field::asTime() const
{
    const QVariant v = value();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}

QDateTime MemDataSet::Field::asDateTime() const
{
    const QVariant v = value();
    // A plain date becomes midnight of that day.
    if (v.metaType().id() == QMetaType::QDate)
        return DbTimestamp(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QByteArray MemDataSet::Field::asBytes() const
{
    const QVariant v = value();
    return v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

// Works only between append() or edit() and the next post. The value is stored as given, without
// conversion to the field's type.
bool MemDataSet::Field::setValue(const QVariant &value) const
{
    if (!isValid() || m_set->m_state == State::Browse)
        return false;
    m_set->m_buffer[m_index] = value;
    return true;
}
