/*
 * Serves cells, captions and footers from one data packet, making each text on request from the
 * raw value. Columns are tied to packet fields by name; a new packet, a changed format or an added
 * column triggers that binding. Row edits notify the views and then drop the cached sums, which
 * are added up again at the next request. Formats and footers are stored by field name, apart from
 * the columns, so they outlive a rebuild of the columns.
 */
#include "widgets/datagridmodel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The format and footer maps use this for their keys on insert and on lookup, so "Amount" and
// "AMOUNT" reach the same entry.
QString lowerName(QStringView name)
{
    return name.toString().toLower();
}

// Display-format pictures ("yyyy-mm-dd hh:nn:ss") → QDateTime notation. "m" after an hour means minutes, as it does in
// them.
QString toQtDateFormat(const QString &f, QString *excel)
{
    // Two strings grow side by side, `out` for QDateTime and `xl` for the workbook, so each branch
    // must append to both. "yyyy-mm-dd hh:nn:ss" gives "yyyy-MM-dd HH:mm:ss" and "yyyy-mm-dd
    // hh:mm:ss".
    QString out;
    QString xl;
    bool afterHour = false;
    int i = 0;
    const int n = f.size();
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && f.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = f.at(i).toLower();
        if (c == u'"' || c == u'\'') {
            // An opening quote without its partner takes the rest of the format as literal text.
            // Single quotes inside a literal are doubled for Qt, so "o'clock" in double quotes
            // becomes 'o''clock'.
            const int end = f.indexOf(f.at(i), i + 1);
            const QString lit = f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += u'\'' + QString(lit).replace(u"'"_s, u"''"_s) + u'\'';
            xl += u'"' + lit + u'"';
            i = end < 0 ? n : end + 1;
            continue;
        }
        const int len = run(c);
        if (c == u'y') {
            out += len <= 2 ? u"yy"_s : u"yyyy"_s;
            xl += len <= 2 ? u"yy"_s : u"yyyy"_s;
        } else if (c == u'm' && !afterHour) {
            out += QString(qMin(len, 4), u'M');
            xl += QString(qMin(len, 4), u'm');
        } else if (c == u'm' || c == u'n') {
            out += len >= 2 ? u"mm"_s : u"m"_s;
            xl += len >= 2 ? u"mm"_s : u"m"_s;
        } else if (c == u'd') {
            out += QString(qMin(len, 4), u'd');
            xl += QString(qMin(len, 4), u'd');
        } else if (c == u'h') {
            out += len >= 2 ? u"HH"_s : u"H"_s;
            xl += len >= 2 ? u"hh"_s : u"h"_s;
            // This branch skips the reset at the end of the loop, so the flag reaches the next m:
            // in "hh:mm" the mm means minutes, while in "hh:nn mm" the nn has cleared the flag and
            // mm is a month.
            afterHour = true;
            i += len;
            continue;
        } else if (c == u's') {
            out += len >= 2 ? u"ss"_s : u"s"_s;
            xl += len >= 2 ? u"ss"_s : u"s"_s;
        } else if (c == u'z') {
            out += u"zzz"_s;
            xl += u"000"_s;
        } else if (c.isLetter()) {
            // Letters with no meaning here are quoted in both outputs; left bare, QDateTime could
            // read them as codes of its own, such as t for the time zone.
            out += u'\'' + f.mid(i, len) + u'\'';
            xl += u'"' + f.mid(i, len) + u'"';
        } else {
            out += f.mid(i, len);
            xl += f.mid(i, len);
        }
        // Separators between the hour and its minutes keep the hour in force.
        if (c.isLetter())
            afterHour = false;
        i += len;
    }
    if (excel)
        *excel = xl;
    return out;
}

// Brings integers, floating-point numbers, numeric text and fixed decimals to one type, so callers
// need not care how the packet stores a number. An invalid variant, a date or a boolean sets `ok`
// to false.
FixedDecimal toFixed(const QVariant &v, bool *ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FixedDecimal::fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FixedDecimal::fromDouble(v.toDouble());
    case QMetaType::QString:
        return FixedDecimal::fromText(v.toString().trimmed(), ok);
    default:
        if (v.typeId() == qMetaTypeId<FixedDecimal>())
            return v.value<FixedDecimal>();
        *ok = false;
        return {};
    }
}

// The text of a value when no display format applies. Dates and times use fixed patterns, not the
// locale's, which also gives locate() a stable text to compare.
QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3, not
        // 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QTime:
        return v.toTime().toString(u"HH:mm:ss");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case QMetaType::Bool:
        return v.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        if (v.typeId() == qMetaTypeId<FixedDecimal>())
            return v.value<FixedDecimal>().toText();
        return v.toString();
    }
}

Qt::Alignment horizontal(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

// The characters alone decide the kind: nothing but 0, #, point and comma makes a number format,
// any other non-blank text is taken as date and time, and a blank one returns an untouched
// Formatter.
DataGridModel::Formatter DataGridModel::Formatter::parse(const QString &format)
{
    Formatter f;
    const QString t = format.trimmed();
    if (t.isEmpty())
        return f;
    const bool numeric =
        std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; });
    if (numeric) {
        f.kind = Number;
        f.grouping = t.contains(u',');
        // Only zeros after the point count as decimals: "0.00" gives 2, "0." gives 0 and "0.0#"
        // gives 1.
        const int dot = t.indexOf(u'.');
        if (dot >= 0)
            f.decimals = int(std::count(t.begin() + dot + 1, t.end(), u'0'));
        // The workbook's format is rebuilt from grouping and decimals, not copied, so "#.00" is
        // written as "0.00".
        f.excelFormat = (f.grouping ? u"#,##0"_s : u"0"_s);
        if (f.decimals > 0)
            f.excelFormat += u'.' + QString(f.decimals, u'0');
        return f;
    }
    f.kind = DateTime;
    f.dateFormat = toQtDateFormat(t, &f.excelFormat);
    return f;
}

QString DataGridModel::Formatter::number(FixedDecimal value) const
{
    // At most four places are shown, even for a format such as "0.000000".
    QString s = value.toString(qBound(0, decimals, 4));
    if (!grouping)
        return s;
    const int start = s.startsWith(u'-') ? 1 : 0;
    int end = s.indexOf(u'.');
    if (end < 0)
        end = s.size();
    // Commas go in from the right, so earlier positions stay valid. In "-1234567.50" the point is
    // at 8; p = 5 and p = 2 give "-1,234,567.50". Stopping at `start` keeps "-123.00" from
    // becoming "-,123.00".
    for (int p = end - 3; p > start; p -= 3)
        s.insert(p, u',');
    return s;
}

// Null gives blank text, not zero. A value that does not suit the format falls through to
// plainText(): text under "0.00" is shown as stored, and so is a number under a date format.
QString DataGridModel::Formatter::text(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    if (kind == Number) {
        bool ok = false;
        if (value.typeId() != QMetaType::QString) {
            const FixedDecimal d = toFixed(value, &ok);
            if (ok)
                return number(d);
        }
    } else if (kind == DateTime) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            // A bare date counts from the start of its day so that hour and minute codes are
            // filled too; a bare time borrows a fixed date, since QDateTime needs both parts.
            return value.toDate().startOfDay().toString(dateFormat);
        case QMetaType::QDateTime:
            return value.toDateTime().toString(dateFormat);
        case QMetaType::QTime:
            return QDateTime(QDate(1899, 12, 30), value.toTime()).toString(dateFormat);
        default:
            break;
        }
    }
    return plainText(value);
}

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_packet.rowCount();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Ticked means exactly one: true, the text "1" with or without blanks around it, or a number equal
// to 1. The number 2 or the text "true" leaves the box empty.
bool DataGridModel::isTicked(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString().trimmed() == u"1";
    case QMetaType::UnknownType:
        return false;
    default: {
        bool ok = false;
        const FixedDecimal d = toFixed(value, &ok);
        return ok && d == FixedDecimal::fromInt(1);
    }
    }
}

FixedDecimal DataGridModel::fixedOf(const QVariant &value, bool *ok)
{
    return toFixed(value, ok);
}

// Text on either side makes it a text comparison using `cs`, so the text "5" finds an integer 5.
// Otherwise numbers are compared as fixed decimals whatever their storage, and the rest by
// QVariant equality. A null value finds only nulls.
int DataGridModel::locate(int field, const QVariant &value, Qt::CaseSensitivity cs) const
{
    if (field < 0 || field >= m_packet.fieldCount())
        return -1;
    const bool valueIsText = value.typeId() == QMetaType::QString;
    bool numeric = false;
    const FixedDecimal wanted = valueIsText ? FixedDecimal() : toFixed(value, &numeric);
    const QString wantedText = plainText(value);
    const int rows = m_packet.rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant &v = m_packet.row(r).at(field);
        if (v.isNull() != value.isNull())
            continue;
        if (v.typeId() == QMetaType::QString || valueIsText) {
            if (plainText(v).compare(wantedText, cs) == 0)
                return r;
            continue;
        }
        if (numeric) {
            bool ok = false;
            const FixedDecimal d = toFixed(v, &ok);
            if (ok && d == wanted)
                return r;
            continue;
        }
        if (v == value)
            return r;
    }
    return -1;
}

QString DataGridModel::cellText(int row, int logical) const
{
    const Column &c = m_columns.at(logical);
    if (c.field < 0 || row < 0 || row >= m_packet.rowCount())
        return {};
    return c.fmt.text(m_packet.row(row).at(c.field));
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Column &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The box stands alone in its cell, but the tooltip role still gives the text of the
        // stored value.
        if (c.def.checkBox)
            return QString();
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        return cellText(index.row(), index.column());
    case Qt::EditRole:
    case RawValueRole:
        return c.field < 0 ? QVariant() : m_packet.row(index.row()).at(c.field);
    case Qt::CheckStateRole:
        // Ordinary columns must return no check state at all, since a valid one makes the standard
        // delegate draw a box beside the text.
        if (!c.def.checkBox)
            return {};
        return (c.field >= 0 && isTicked(m_packet.row(index.row()).at(c.field))) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(horizontal(c.def.alignment) | Qt::AlignVCenter);
    case CheckBoxColumnRole:
        return c.def.checkBox;
    case FooterRole:
        return footerText(index.column());
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).def.caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case FooterRole:
        return footerText(section);
    default:
        return {};
    }
}

// Keeps the field position and the parsed format in the column, so painting needs no lookup by
// name. It must run again whenever the packet or the format map changes, or the column would read
// by an outdated position.
void DataGridModel::bindColumn(Column &c) const
{
    c.field = m_packet.fieldIndex(c.def.fieldName);
    c.fmt = Formatter::parse(m_formats.value(lowerName(c.def.fieldName)));
}

void DataGridModel::clearColumns()
{
    // Qt's removal notice needs a real range; without columns the last index would be -1.
    if (m_columns.isEmpty())
        return;
    beginRemoveColumns({}, 0, int(m_columns.size()) - 1);
    m_columns.clear();
    endRemoveColumns();
}

void DataGridModel::addColumn(const DataGridColumn &column)
{
    const int at = int(m_columns.size());
    beginInsertColumns({}, at, at);
    Column c;
    c.def = column;
    // Bound before endInsertColumns(), because views may read the new column as soon as that call
    // signals them.
    bindColumn(c);
    m_columns.append(c);
    endInsertColumns();
    emit footerChanged();
}

void DataGridModel::setCaption(int logical, const QString &caption)
{
    m_columns[logical].def.caption = caption;
    emit headerDataChanged(Qt::Horizontal, logical, logical);
}

void DataGridModel::setDisplayFormat(const QString &fieldName, const QString &format)
{
    // Stored even if no column shows the field yet; addColumn() finds it when it binds the column.
    m_formats.insert(lowerName(fieldName), format);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).def.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            bindColumn(m_columns[i]);
            // The column is already bound; without rows there is just no valid index range to
            // report.
            if (!m_packet.rowCount())
                continue;
            emit dataChanged(index(0, int(i)), index(m_packet.rowCount() - 1, int(i)), {Qt::DisplayRole});
        }
    }
    m_sums.clear();
    emit footerChanged();
}

void DataGridModel::clearDisplayFormats()
{
    m_formats.clear();
    for (Column &c : m_columns)
        bindColumn(c);
    if (m_packet.rowCount() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_packet.rowCount() - 1, int(m_columns.size()) - 1), {Qt::DisplayRole});
    emit footerChanged();
}

QString DataGridModel::displayFormat(QStringView fieldName) const
{
    return m_formats.value(lowerName(fieldName));
}

void DataGridModel::setPacket(const DataPacket &packet)
{
    beginResetModel();
    m_packet = packet;
    // Both the bindings and the sums rest on field positions, and a field at 3 may stand at 5 in
    // the new packet. They are renewed before endResetModel(), when views start reading again.
    for (Column &c : m_columns)
        bindColumn(c);
    m_sums.clear();
    endResetModel();
    emit footerChanged();
}

// Closing step of the row edits, called once the packet holds the new data; a sum cached before
// the edit would otherwise stay in the footer.
void DataGridModel::rowsChanged()
{
    m_sums.clear();
    emit footerChanged();
}

void DataGridModel::clearRows()
{
    if (!m_packet.rowCount())
        return;
    beginRemoveRows({}, 0, m_packet.rowCount() - 1);
    m_packet.clearRows();
    endRemoveRows();
    rowsChanged();
}

void DataGridModel::insertPacketRow(int row, const QVariantList &values)
{
    // Positions are clamped, not refused: with 3 rows, 10 appends at 3 and -2 inserts at 0. The
    // views must be told the clamped position.
    row = qBound(0, row, m_packet.rowCount());
    beginInsertRows({}, row, row);
    if (row == m_packet.rowCount())
        m_packet.appendRow(values);
    else
        m_packet.insertRow(row, values);
    endInsertRows();
    rowsChanged();
}

// An index outside the rows is ignored here, in setPacketValue() and in removePacketRow(), whereas
// insertPacketRow() clamps it.
void DataGridModel::setPacketRow(int row, const QVariantList &values)
{
    if (row < 0 || row >= m_packet.rowCount())
        return;
    m_packet.setRow(row, values);
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    rowsChanged();
}

void DataGridModel::setPacketValue(int row, int field, const QVariant &value)
{
    if (row < 0 || row >= m_packet.rowCount() || field < 0 || field >= m_packet.fieldCount())
        return;
    m_packet.setValue(row, field, value);
    // Several columns may show the same field, so the loop does not stop at the first match.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field == field)
            emit dataChanged(index(row, int(i)), index(row, int(i)));
    rowsChanged();
}

void DataGridModel::removePacketRow(int row)
{
    if (row < 0 || row >= m_packet.rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_packet.removeRow(row);
    endRemoveRows();
    rowsChanged();
}

void DataGridModel::clearFooters()
{
    m_footers.clear();
    emit footerChanged();
}

void DataGridModel::setFooter(const QString &fieldName, const Footer &footer)
{
    // There is one footer per field: a new one replaces the old, and columns on the same field
    // share it.
    m_footers.insert(lowerName(fieldName), footer);
    emit footerChanged();
}

DataGridModel::Footer DataGridModel::footer(QStringView fieldName) const
{
    return m_footers.value(lowerName(fieldName));
}

void DataGridModel::setSumsEnabled(bool enabled)
{
    m_sumsEnabled = enabled;
    m_sums.clear();
    emit footerChanged();
}

// Total of one packet field, computed on the first request and then served from the cache. A field
// outside the packet gives an empty total without overflow.
FixedDecimal DataGridModel::sum(int field, bool *overflow) const
{
    if (overflow)
        *overflow = false;
    if (field < 0 || field >= m_packet.fieldCount())
        return {};
    auto cached = m_sums.constFind(field);
    if (cached == m_sums.constEnd()) {
        FixedDecimal::Sum total;
        const int rows = m_packet.rowCount();
        for (int r = 0; r < rows && !total.overflow(); ++r) {
            const QVariant &v = m_packet.row(r).at(field);
            // A text or a double beyond the range makes the total no amount; other non-numbers count 0.
            FixedDecimal d;
            if (v.typeId() == QMetaType::QString) {
                // parse() tells text beyond the range from text that is no number, a difference
                // toFixed() does not report.
                if (FixedDecimal::parse(v.toString(), d) == FixedDecimal::Parsed::OutOfRange)
                    total.markOverflow();
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                // NaN is kept from marking an overflow, so one undefined value does not void the
                // whole total.
                if (!FixedDecimal::fromDoubleChecked(v.toDouble(), d) && !std::isnan(v.toDouble()))
                    total.markOverflow();
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                const qint64 whole = v.toLongLong();
                // Tested in whole units before the conversion: max().raw() / Scale is the largest
                // integer that still fits.
                if (whole > FixedDecimal::max().raw() / FixedDecimal::Scale ||
                    whole < FixedDecimal::min().raw() / FixedDecimal::Scale)
                    total.markOverflow();
                else
                    d = FixedDecimal::fromInt(whole);
            } else {
                bool ok = false;
                d = toFixed(v, &ok);
                if (!ok)
                    d = FixedDecimal();
            }
            total.add(d);
        }
        // The cache key is the packet field, not the column, and the entry keeps the overflow mark
        // along with the total.
        cached = m_sums.insert(field, total);
    }
    if (overflow)
        *overflow = cached->overflow();
    return cached->value();
}

QString DataGridModel::footerText(int logical) const
{
    if (logical < 0 || logical >= m_columns.size())
        return {};
    const Column &c = m_columns.at(logical);
    const Footer f = m_footers.value(lowerName(c.def.fieldName));
    switch (f.kind) {
    case Footer::Text:
        return f.text;
    case Footer::Sum: {
        if (!m_sumsEnabled)
            return {};
        bool overflow = false;
        const FixedDecimal total = sum(c.field, &overflow);
        if (overflow)
            return kSumOverflowText;
        // Only a number format shapes the total; under a date format or none it appears in its own
        // plain text.
        return c.fmt.kind == Formatter::Number ? c.fmt.number(total) : total.toText();
    }
    default:
        return {};
    }
}

Qt::Alignment DataGridModel::footerAlignment(int logical) const
{
    const Column &c = m_columns.at(logical);
    const Footer f = m_footers.value(lowerName(c.def.fieldName));
    // A negative footer alignment defers to the column: -1 over a column with 1 gives right.
    const int a = f.alignment >= 0 ? f.alignment : c.def.alignment;
    return horizontal(a) | Qt::AlignVCenter;
}
