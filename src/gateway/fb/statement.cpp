/*
 * Prepares one SQL statement against the engine and runs it, turning Qt values into the engine's
 * message buffers and rows back into Qt values. The constructor prepares the text and works out
 * once how each output column lies in the row buffer. A run first binds the parameters into a
 * fresh input message, then either opens a cursor and decodes row after row, or executes once. All
 * rows pass through one buffer owned by the statement, so a row must be decoded before the next
 * fetch overwrites it. Engine failures leave the run calls as Error carrying the SQL text.
 */
#include "gateway/fb/statement.h"

#include "common/fixeddecimal.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/blob.h"
#include "gateway/fb/fbapi.h"
#include "gateway/fb/transaction.h"

#include <QDateTime>
#include <cstring>

namespace fb {

using detail::Status;

namespace {

// The engine's own character set ids, as the message metadata reports and accepts them.
constexpr unsigned CsNone = 0;
constexpr unsigned CsOctets = 1;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;

// Types of newer servers, fetched as text (the engine converts them on the way out).
#ifndef SQL_INT128
#define SQL_INT128 32752
#endif

// How readRow decodes a column. It is finer than FieldType: CHAR and VARCHAR are both Text to the
// caller but lie differently in the buffer, and AsText marks a column the engine was asked to
// convert to text.
enum class Kind
{
    Char,
    Varying,
    Octets,
    VaryingOctets,
    Short,
    Long,
    Int64,
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    TextBlob,
    Blob,
    Boolean,
    AsText
};

// Where one output column lies in the row buffer. Offsets and length are in bytes; scale is the
// engine's power of ten, so -2 means two decimals.
struct Column
{
    Kind kind;
    unsigned offset;
    unsigned nullOffset;
    unsigned length;
    int scale;
};

// Turns the byte lengths of the metadata into characters: a UTF8 column of 40 bytes holds 10
// characters. Sets not named here count as one byte per character.
unsigned bytesPerChar(unsigned cs)
{
    return cs == CsUtf8 ? 4 : cs == CsUnicodeFss ? 3 : 1;
}

ISC_DATE encodeDate(const QDate &d)
{
    // The year check comes before the unsigned casts, so a negative year cannot turn into a huge
    // number. An invalid date is refused here too, not stored as some other day.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw Error(QStringLiteral("Date out of range: %1").arg(d.toString(Qt::ISODate)));
    return Client::instance().util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    if (!t.isValid())
        throw Error(QStringLiteral("Invalid time."));
    // The engine counts fractions in ten-thousandths of a second, hence the factor of ten: 250 ms
    // is passed as 2500.
    return Client::instance().util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                 unsigned(t.msec()) * 10);
}

QDate decodeDate(ISC_DATE v)
{
    unsigned y, m, d;
    Client::instance().util()->decodeDate(v, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime decodeTime(ISC_TIME v)
{
    unsigned h, m, s, f;
    Client::instance().util()->decodeTime(v, &h, &m, &s, &f);
    // QTime holds whole milliseconds, so the last digit of the engine's fraction is cut, not
    // rounded: 2509 becomes 250 ms.
    return QTime(int(h), int(m), int(s), int(f / 10));
}

// Gives 1 for zero or negative n. The result fits a qint64 up to n = 18.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Copies the bytes instead of casting the pointer, so the read does not depend on how the value is
// aligned in the buffer.
template <typename T> T readAs(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Characters (code points) of a text as the engine counts them in UTF8.
qsizetype codePoints(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts once, at its high half. A lone surrogate still counts as one
        // character.
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++n;
    }
    return n;
}

// A text longer than the UTF8 text parameter it goes to. The engine cuts such a value at the parameter's byte
// length before it counts characters, so it reports "Malformed string" when the cut splits a character and
// drops the rest without a word when the cut part happens to fit. The real error is raised here instead, with
// the engine's own codes and message: string right truncation, expected and actual length in characters.
// Blanks beyond the length are not significant (the engine accepts and drops them), so they never count.
void checkTextFits(Firebird::IMessageMetadata *inMeta, Status &st, unsigned index, const QString &text,
                   const QString &sql)
{
    // Other parameter types and character sets are left to the engine's own checks.
    const unsigned type = inMeta->getType(&st, index);
    if ((type != SQL_TEXT && type != SQL_VARYING) || inMeta->getCharSet(&st, index) != CsUtf8)
        return;
    // The metadata length is in bytes: a VARCHAR(10) in UTF8 reports 40, which gives 10
    // characters.
    const qsizetype maxChars = inMeta->getLength(&st, index) / bytesPerChar(CsUtf8);
    if (text.size() <= maxChars)
        return; // code points never outnumber UTF-16 units
    // Counting is needed only now: six emoji are 12 UTF-16 units but 6 characters, so they fit a
    // parameter of 10.
    const qsizetype chars = codePoints(text);
    if (chars <= maxChars)
        return;
    // With room for 3 characters, "abc" plus two blanks passes. "abcd" plus two blanks fails, and
    // the error then reports 3 expected and 6 actual, since the reported length includes the
    // blanks.
    qsizetype significant = text.size();
    while (significant > 0 && text[significant - 1] == u' ')
        --significant;
    if (codePoints(QStringView(text).left(significant)) <= maxChars)
        return;
    const intptr_t vector[] = {isc_arg_gds,    isc_dsql_error,
                               isc_arg_gds,    isc_sqlerr,
                               isc_arg_number, -303,
                               isc_arg_gds,    isc_arith_except,
                               isc_arg_gds,    isc_string_truncation,
                               isc_arg_gds,    isc_trunc_limits,
                               isc_arg_number, intptr_t(maxChars),
                               isc_arg_number, intptr_t(chars),
                               isc_arg_end};
    // The Error is built as a value first, so the status object can be disposed of before the
    // throw.
    Firebird::IStatus *status = Client::instance().newStatus();
    status->setErrors(vector);
    const Error e = Error::fromStatus(status, sql);
    status->dispose();
    throw e;
}

// Applies the engine's scale to a stored integer: 12345 with scale -2 becomes the decimal 123.45,
// and 5 with scale 2 becomes 500. With scale 0 the number stays a plain integer.
QVariant integerValue(qint64 v, int scale)
{
    if (scale < 0)
        return QVariant::fromValue(FixedDecimal::fromScaled(v, -scale));
    if (scale > 0)
        return QVariant(v * pow10(scale));
    return QVariant(v);
}

} // namespace

// Owns one reference to each of the three engine interfaces. columns and fields run in parallel,
// one entry per output column in select order: columns serves the decoding, fields is what callers
// see. Both are filled once, by describeOutput.
struct Statement::Impl
{
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    QString sql;
    unsigned type = 0;
    QList<FieldDef> fields;
    QList<Column> columns;
    unsigned outLength = 0;
    QByteArray outBuffer;

    // A pointer is null when the constructor failed before setting it, hence the checks.
    ~Impl()
    {
        if (inMeta)
            inMeta->release();
        if (outMeta)
            outMeta->release();
        if (stmt) {
            Status st;
            try {
                // A successful free also gives up the interface, so release is called only when
                // free failed. The exception is swallowed because a destructor must not throw.
                stmt->free(&st);
            } catch (const Firebird::FbException &) {
                stmt->release();
            }
        }
    }

    void describeOutput(Status &st);
    // Returns the message buffer and, in meta, its layout with a reference that the caller must
    // release, also when the call throws. Without parameters the buffer is empty and meta stays
    // null.
    QByteArray bindInput(Status &st, Transaction &tra, const QVariantList &params, Firebird::IMessageMetadata **meta);
    QVariantList readRow(Transaction &tra);
};

namespace {

// The column types the reader decodes in their own layout; every other type is asked for as text.
bool decodedAsIs(unsigned type)
{
    // This list and the switch in describeOutput must agree: a type added here without a case
    // there would leave its column without a kind. An INT128 is not listed, so it arrives as text.
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_BLOB:
    case SQL_BOOLEAN:
        return true;
    default:
        return false;
    }
}

} // namespace

// Keeps two views of the output: described is what the engine declares, outMeta is what will
// actually be fetched. They differ only in the columns rewritten to text.
void Statement::Impl::describeOutput(Status &st)
{
    Firebird::IMessageMetadata *described = stmt->getOutputMetadata(&st);
    const unsigned n = described->getCount(&st);
    // Columns of types decoded here keep their own message layout; others are asked for as text.
    bool rewrite = false;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned t = described->getType(&st, i);
        // Checked for every column before any layout is built, so a statement with an array column
        // fails at prepare and not at its first row.
        if (t == SQL_ARRAY) {
            described->release();
            throw Error(QStringLiteral("Array columns are not supported."), {}, sql);
        }
        rewrite = rewrite || !decodedAsIs(t);
    }
    if (rewrite) {
        // The builder starts as a copy of the declared layout, so columns not touched in the loop
        // keep their type and length.
        Firebird::IMetadataBuilder *b = described->getBuilder(&st);
        for (unsigned i = 0; i < n; ++i) {
            if (!decodedAsIs(described->getType(&st, i))) {
                b->setType(&st, i, SQL_VARYING);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                b->setCharSet(&st, i, CsUtf8);
                // Lengths are in bytes: room for 64 characters of up to four bytes each.
                b->setLength(&st, i, 64 * 4);
            }
        }
        outMeta = b->getMetadata(&st);
        b->release();
    } else {
        // Both names now point to the same object. The extra reference keeps outMeta valid after
        // described is released at the end.
        outMeta = described;
        described->addRef();
    }

    // Offsets and lengths must come from outMeta, since rewriting one column can move the ones
    // behind it.
    outLength = outMeta->getMessageLength(&st);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned dt = described->getType(&st, i);
        const unsigned t = outMeta->getType(&st, i);
        Column c;
        c.offset = outMeta->getOffset(&st, i);
        c.nullOffset = outMeta->getNullOffset(&st, i);
        c.length = outMeta->getLength(&st, i);
        c.scale = outMeta->getScale(&st, i);
        const unsigned cs = outMeta->getCharSet(&st, i);
        FieldDef f;
        f.name = QString::fromUtf8(outMeta->getAlias(&st, i));
        // A changed type marks a column rewritten to text. Size and scale are taken from described
        // because the rewrite set the scale to 0: a NUMERIC(38,4) still reports 4 decimals to the
        // caller.
        if (dt != t) {
            c.kind = Kind::AsText;
            f.type = FieldType::Fixed;
            f.size = int(described->getLength(&st, i));
            f.scale = qMax(0, -described->getScale(&st, i));
        } else {
            switch (t) {
            case SQL_TEXT:
            case SQL_VARYING:
                // OCTETS is raw bytes and not text, so it is handed out as binary and its size
                // stays in bytes.
                if (cs == CsOctets) {
                    c.kind = t == SQL_TEXT ? Kind::Octets : Kind::VaryingOctets;
                    f.type = FieldType::Blob;
                    f.size = int(c.length);
                } else {
                    c.kind = t == SQL_TEXT ? Kind::Char : Kind::Varying;
                    f.type = FieldType::Text;
                    f.size = int(c.length / bytesPerChar(cs));
                }
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                c.kind = t == SQL_SHORT ? Kind::Short : t == SQL_LONG ? Kind::Long : Kind::Int64;
                // The engine stores NUMERIC and DECIMAL as scaled integers: a NUMERIC(9,2) comes
                // as SQL_LONG with scale -2 and is reported as Fixed with scale 2. Without
                // decimals it is an Integer.
                f.type = c.scale < 0 ? FieldType::Fixed : FieldType::Integer;
                f.size = int(c.length);
                f.scale = qMax(0, -c.scale);
                break;
            case SQL_FLOAT:
                c.kind = Kind::Float;
                f.type = FieldType::Float;
                f.size = int(c.length);
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.kind = Kind::Double;
                f.type = FieldType::Float;
                f.size = int(c.length);
                break;
            case SQL_TYPE_DATE:
                c.kind = Kind::Date;
                f.type = FieldType::Date;
                f.size = int(c.length);
                break;
            case SQL_TYPE_TIME:
                c.kind = Kind::Time;
                f.type = FieldType::Time;
                f.size = int(c.length);
                break;
            case SQL_TIMESTAMP:
                c.kind = Kind::Timestamp;
                f.type = FieldType::Timestamp;
                f.size = int(c.length);
                break;
            case SQL_BLOB:
                // Blob subtype 1 is text. A blob has no declared length, so its size is reported
                // as 0.
                if (outMeta->getSubType(&st, i) == 1) {
                    c.kind = Kind::TextBlob;
                    f.type = FieldType::Text;
                    f.size = 0;
                } else {
                    c.kind = Kind::Blob;
                    f.type = FieldType::Blob;
                    f.size = 0;
                }
                break;
            case SQL_BOOLEAN:
                c.kind = Kind::Boolean;
                f.type = FieldType::Boolean;
                f.size = int(c.length);
                break;
            }
        }
        columns.append(c);
        fields.append(f);
    }
    described->release();
    // Allocated once and reused for every row and every run of this statement.
    outBuffer.resize(int(outLength));
}

// Decodes the row now in outBuffer, in column order. The transaction is needed for blobs, whose
// contents are not part of the row.
QVariantList Statement::Impl::readRow(Transaction &tra)
{
    const auto *buf = reinterpret_cast<const unsigned char *>(outBuffer.constData());
    QVariantList row;
    row.reserve(columns.size());
    for (const Column &c : std::as_const(columns)) {
        // The null indicator is a short that is nonzero for NULL. The value bytes mean nothing
        // then and are not looked at.
        if (readAs<short>(buf + c.nullOffset)) {
            row.append(QVariant());
            continue;
        }
        const unsigned char *p = buf + c.offset;
        switch (c.kind) {
        case Kind::Char: {
            // CHAR comes padded with blanks to its byte length; the padding is not part of the value.
            qsizetype n = c.length;
            // Trimming bytes before decoding cannot split a character, as the blank's byte never
            // occurs inside a longer UTF-8 sequence. Blanks that were stored on purpose at the end
            // go as well.
            while (n > 0 && p[n - 1] == ' ')
                --n;
            row.append(QString::fromUtf8(reinterpret_cast<const char *>(p), n));
            break;
        }
        case Kind::Varying:
        case Kind::AsText: {
            // A varying value is a two-byte length followed by that many bytes; what lies behind
            // them is not part of the value.
            const auto n = readAs<quint16>(p);
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(p + 2), n);
            if (c.kind == Kind::AsText)
                row.append(QVariant::fromValue(FixedDecimal::fromText(text.trimmed())));
            else
                row.append(text);
            break;
        }
        case Kind::Octets:
            // No trimming here: in binary data a trailing blank or zero byte is part of the value.
            row.append(QByteArray(reinterpret_cast<const char *>(p), c.length));
            break;
        case Kind::VaryingOctets:
            row.append(QByteArray(reinterpret_cast<const char *>(p + 2), readAs<quint16>(p)));
            break;
        case Kind::Short:
            row.append(integerValue(readAs<qint16>(p), c.scale));
            break;
        case Kind::Long:
            row.append(integerValue(readAs<qint32>(p), c.scale));
            break;
        case Kind::Int64:
            row.append(integerValue(readAs<qint64>(p), c.scale));
            break;
        case Kind::Float:
            // Widened to double so that both floating types reach the caller as the same Qt type.
            row.append(double(readAs<float>(p)));
            break;
        case Kind::Double:
            row.append(readAs<double>(p));
            break;
        case Kind::Date:
            row.append(decodeDate(readAs<ISC_DATE>(p)));
            break;
        case Kind::Time:
            row.append(decodeTime(readAs<ISC_TIME>(p)));
            break;
        case Kind::Timestamp: {
            const auto ts = readAs<ISC_TIMESTAMP>(p);
            row.append(DbTimestamp(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)));
            break;
        }
        case Kind::TextBlob:
            // The row holds only the blob's id. The content is read at once, in the same
            // transaction, so the finished row no longer depends on the cursor.
            row.append(QString::fromUtf8(readBlob(tra, readAs<ISC_QUAD>(p))));
            break;
        case Kind::Blob:
            row.append(readBlob(tra, readAs<ISC_QUAD>(p)));
            break;
        case Kind::Boolean:
            row.append(bool(readAs<FB_BOOLEAN>(p)));
            break;
        }
    }
    return row;
}

// Works in two passes. The first sets each parameter's type and length from the value given and
// converts texts; only then are the offsets known, and the second pass writes the values into the
// buffer.
QByteArray Statement::Impl::bindInput(Status &st, Transaction &tra, const QVariantList &params,
                                      Firebird::IMessageMetadata **meta)
{
    *meta = nullptr;
    const unsigned n = inMeta->getCount(&st);
    if (unsigned(params.size()) != n)
        throw Error(QStringLiteral("The statement takes %1 parameter(s), %2 given.").arg(n).arg(params.size()), {},
                    sql);
    if (n == 0)
        return {};

    // The message is laid out for the values as given; the engine converts each to the parameter's own type.
    Firebird::IMetadataBuilder *b = inMeta->getBuilder(&st);
    // Releases the builder on every way out, including the errors thrown in both passes.
    struct Releaser
    {
        Firebird::IMetadataBuilder *b;
        ~Releaser() { b->release(); }
    } releaser{b};
    // Both lists are indexed by parameter and carry results of the first pass into the second.
    // Entries of parameters of other types stay unused.
    QList<QByteArray> texts(n);
    QList<ISC_QUAD> blobIds(n);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = params[i];
        const unsigned declared = inMeta->getType(&st, i);
        if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr)
            continue; // NULL: the declared type serves
        auto setType = [&](unsigned type, unsigned length, int scale = 0, unsigned cs = 0, int subType = 0) {
            b->setType(&st, i, type);
            b->setSubType(&st, i, subType);
            b->setLength(&st, i, length);
            b->setScale(&st, i, scale);
            b->setCharSet(&st, i, cs);
        };
        const int id = v.metaType().id();
        // Blob content is written to the database here and the message carries only its id. A
        // string goes in as UTF-8 and is marked as text, a byte array goes in unchanged.
        if (declared == SQL_BLOB && (id == QMetaType::QString || id == QMetaType::QByteArray)) {
            const bool text = id == QMetaType::QString;
            blobIds[i] = writeBlob(tra, text ? v.toString().toUtf8() : v.toByteArray(), text);
            b->setType(&st, i, SQL_BLOB);
            b->setLength(&st, i, sizeof(ISC_QUAD));
            continue;
        }
        switch (id) {
        case QMetaType::QByteArray:
            texts[i] = v.toByteArray();
            // The layout length is at least 1, so an empty value still gets a valid field; its
            // real length of 0 is written in the second pass. Values above 32765 bytes are capped
            // here and refused there.
            setType(SQL_VARYING, unsigned(qBound(qsizetype(1), texts[i].size(), qsizetype(32765))), 0,
                    inMeta->getCharSet(&st, i) == CsOctets ? CsOctets : CsNone);
            break;
        case QMetaType::Bool:
            setType(SQL_BOOLEAN, 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Every integer is sent as 64 bits, even to a SMALLINT, so the second pass needs a
            // single integer branch.
            setType(SQL_INT64, 8);
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            // A larger value would turn negative when read as a signed 64-bit number.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw Error(QStringLiteral("Parameter %1 is out of range.").arg(i + 1), {}, sql);
            setType(SQL_INT64, 8);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            setType(SQL_DOUBLE, 8);
            break;
        case QMetaType::QDate:
            setType(SQL_TYPE_DATE, sizeof(ISC_DATE));
            break;
        case QMetaType::QTime:
            setType(SQL_TYPE_TIME, sizeof(ISC_TIME));
            break;
        case QMetaType::QDateTime:
            setType(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
            break;
        default:
            // The raw value counts ten-thousandths, matching scale -4: 12.5 is sent as 125000.
            // Subtype 1 marks the integer as NUMERIC.
            if (id == qMetaTypeId<FixedDecimal>()) {
                setType(SQL_INT64, 8, -4, 0, 1);
                break;
            }
            // Must run before the value reaches the engine, whose own handling of an overlong text
            // is what this check replaces.
            if (id == QMetaType::QString)
                checkTextFits(inMeta, st, i, v.toString(), sql);
            texts[i] = v.toString().toUtf8();
            setType(SQL_VARYING, unsigned(qBound(qsizetype(1), texts[i].size(), qsizetype(32765))), 0, CsUtf8);
            break;
        }
    }
    // The layout is handed to the caller before the buffer is filled, so an error thrown below,
    // such as a date out of range, still leaves the caller a pointer to release.
    Firebird::IMessageMetadata *m = b->getMetadata(&st);
    *meta = m;
    QByteArray buffer(int(m->getMessageLength(&st)), '\0');
    auto *buf = reinterpret_cast<unsigned char *>(buffer.data());
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = params[i];
        // Indicator -1 means NULL and 0 means a value follows. The bytes of a NULL parameter stay
        // zero.
        auto *nul = reinterpret_cast<short *>(buf + m->getNullOffset(&st, i));
        if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr) {
            *nul = -1;
            continue;
        }
        *nul = 0;
        unsigned char *p = buf + m->getOffset(&st, i);
        const int id = v.metaType().id();
        switch (m->getType(&st, i)) {
        case SQL_BLOB:
            std::memcpy(p, &blobIds[i], sizeof(ISC_QUAD));
            break;
        case SQL_VARYING: {
            const QByteArray &t = texts[i];
            const auto len = quint16(qMin<qsizetype>(t.size(), 65535));
            // Thrown before the copy, because the field was laid out for 32765 bytes at most.
            if (t.size() > 32765)
                throw Error(QStringLiteral("Parameter %1 is too long for a text parameter.").arg(i + 1), {}, sql);
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, t.constData(), len);
            break;
        }
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            break;
        case SQL_INT64: {
            // One branch serves both: a FixedDecimal gives its scaled integer, to be read with the
            // scale set in the first pass, and all others their plain value.
            const qint64 x = id == qMetaTypeId<FixedDecimal>() ? v.value<FixedDecimal>().raw() : v.toLongLong();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE x = encodeDate(v.toDate());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME x = encodeTime(v.toTime());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            // The database keeps the wall clock, without a zone.
            const QDateTime dt = ToDbTimestamp(v.toDateTime());
            ISC_TIMESTAMP x;
            x.timestamp_date = encodeDate(dt.date());
            x.timestamp_time = encodeTime(dt.time());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        default:
            // Released and cleared here, so the caller finds null and does not release it a second
            // time.
            m->release();
            *meta = nullptr;
            throw Error(QStringLiteral("Parameter %1 has a type that cannot be bound.").arg(i + 1), {}, sql);
        }
    }
    return buffer;
}

// The order matters: describeOutput asks the prepared statement for its columns. If a step throws,
// Impl already exists and its destructor releases whatever was obtained so far.
Statement::Statement(Transaction &transaction, const QString &sql) : d(std::make_unique<Impl>())
{
    d->sql = sql;
    Status st;
    FB_TRY
    const QByteArray text = sql.toUtf8();
    // The length passed is in UTF-8 bytes, not characters, and 3 is the SQL dialect. Prefetching
    // brings the metadata along with the prepare, which saves further round trips when it is read
    // below.
    d->stmt =
        transaction.attachment().handle()->prepare(&st, transaction.handle(), unsigned(text.size()), text.constData(),
                                                   3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    d->type = d->stmt->getType(&st);
    d->inMeta = d->stmt->getInputMetadata(&st);
    d->describeOutput(st);
    FB_CATCH(sql)
}

Statement::~Statement() = default;
// Moving hands over the Impl with its engine handles. The source is left without one and may then
// only be destroyed or assigned to.
Statement::Statement(Statement &&other) noexcept = default;
Statement &Statement::operator=(Statement &&other) noexcept = default;

const QString &Statement::sql() const
{
    return d->sql;
}

int Statement::parameterCount() const
{
    Status st;
    FB_TRY
    return int(d->inMeta->getCount(&st));
    FB_CATCH(d->sql)
}

QList<FieldDef> Statement::columns() const
{
    return d->fields;
}

bool Statement::isSelect() const
{
    // Decides between a cursor and a single execute in both run calls. SELECT ... FOR UPDATE has a
    // statement type of its own and also needs a cursor.
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

// True for queries, data changes and procedure calls. Anything else, such as DDL or transaction
// control, gives false.
bool Statement::isCacheable() const
{
    switch (d->type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
        return true;
    default:
        return false;
    }
}

QString Statement::plan() const
{
    Status st;
    FB_TRY
    const char *p = d->stmt->getPlan(&st, false);
    return p ? QString::fromUtf8(p).trimmed() : QString();
    FB_CATCH(d->sql)
}

// Returns the number of records affected, or for a select the number of rows, which are all
// fetched and decoded to be counted.
qint64 Statement::execute(Transaction &transaction, const QVariantList &params)
{
    if (isSelect())
        return query(transaction, params).rowCount();
    Status st;
    Firebird::IMessageMetadata *meta = nullptr;
    try {
        const QByteArray in = d->bindInput(st, transaction, params, &meta);
        // A RETURNING clause or a procedure with output values yields one row, and the engine
        // needs a buffer to put it in. That row is not decoded here; query hands it out.
        const bool hasOut = !d->columns.isEmpty();
        d->stmt->execute(&st, transaction.handle(), meta ? meta : d->inMeta,
                         in.isEmpty() ? nullptr : const_cast<char *>(in.constData()), hasOut ? d->outMeta : nullptr,
                         hasOut ? d->outBuffer.data() : nullptr);
        if (meta)
            meta->release();
        // Cleared so that a later exception in this block does not release it twice.
        meta = nullptr;
        if (d->type == isc_info_sql_stmt_ddl)
            transaction.noteMetadataChange();
        return qint64(d->stmt->getAffectedRecords(&st));
    } catch (const Firebird::FbException &e) {
        if (meta)
            meta->release();
        throw Error::fromStatus(e.getStatus(), d->sql);
    } catch (const Error &e) {
        if (meta)
            meta->release();
        // Errors raised by helpers such as encodeDate do not know the statement, so its text is
        // added here. An error that already names its SQL goes on unchanged.
        throw e.sql().isEmpty() ? e.withSql(d->sql) : e;
    }
}

// Returns all rows at once, decoded and held in memory. A statement without output gives a packet
// that has no rows.
DataPacket Statement::query(Transaction &transaction, const QVariantList &params)
{
    DataPacket packet;
    packet.setFields(d->fields);
    Status st;
    Firebird::IMessageMetadata *meta = nullptr;
    Firebird::IResultSet *rs = nullptr;
    try {
        const QByteArray in = d->bindInput(st, transaction, params, &meta);
        void *inBuf = in.isEmpty() ? nullptr : const_cast<char *>(in.constData());
        if (isSelect()) {
            rs = d->stmt->openCursor(&st, transaction.handle(), meta ? meta : d->inMeta, inBuf, d->outMeta, 0);
            // Each fetch overwrites outBuffer, so the row is decoded before the loop asks for the
            // next. Anything but RESULT_OK ends the loop, while engine errors arrive as
            // exceptions.
            while (rs->fetchNext(&st, d->outBuffer.data()) == Firebird::IStatus::RESULT_OK)
                packet.appendRow(d->readRow(transaction));
            // A successful close also gives up the cursor interface, so the pointer is cleared. If
            // close throws, it is still set and gets released below.
            rs->close(&st);
            rs = nullptr;
        } else {
            const bool hasOut = !d->columns.isEmpty();
            d->stmt->execute(&st, transaction.handle(), meta ? meta : d->inMeta, inBuf, hasOut ? d->outMeta : nullptr,
                             hasOut ? d->outBuffer.data() : nullptr);
            // Without a cursor there is at most this one row, for example from INSERT ...
            // RETURNING.
            if (hasOut)
                packet.appendRow(d->readRow(transaction));
            if (d->type == isc_info_sql_stmt_ddl)
                transaction.noteMetadataChange();
        }
        if (meta)
            meta->release();
    } catch (const Firebird::FbException &e) {
        // Set only when the failure came while the cursor was open, for example while reading a
        // blob of a row.
        if (rs)
            rs->release();
        if (meta)
            meta->release();
        throw Error::fromStatus(e.getStatus(), d->sql);
    } catch (const Error &e) {
        if (rs)
            rs->release();
        if (meta)
            meta->release();
        throw e.sql().isEmpty() ? e.withSql(d->sql) : e;
    }
    return packet;
}

} // namespace fb
