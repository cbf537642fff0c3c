#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

#include "common/datapacket.h"

namespace fb {

class Attachment;
class Transaction;

// A prepared statement (dialect 3), reusable with new parameters in any transaction of its attachment.
//
// Positional parameters ("?") are given as QVariant: QString, qint64/int, FixedDecimal, double, QDate,
// QTime, QDateTime, QByteArray, bool, or a null QVariant for NULL. The engine converts each value to the
// parameter's declared type (text "12.5" into a NUMERIC works, a FixedDecimal goes as an exact scaled
// integer). A QString or QByteArray given to a BLOB parameter is written as a blob first.
//
// Results: NUMERIC/DECIMAL into FixedDecimal from the scaled integer (no floating point), integers into
// qint64, DATE/TIME/TIMESTAMP into QDate/QTime/QDateTime (local time, milliseconds kept), CHAR/VARCHAR
// into QString (CHAR loses its right-hand padding blanks, VARCHAR is kept as stored), BLOB SUB_TYPE TEXT
// into QString (field type Text, size 0), other blobs and OCTETS text into QByteArray, BOOLEAN into bool.
// Field names are the aliases the database reports. Types the layer does not decode itself (the decimal
// floats and 128-bit integers of newer servers) are fetched as text and turned into FixedDecimal.
class Statement
{
public:
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QString &sql() const;
    int parameterCount() const;
    // The result columns as they will appear in a packet (empty for statements without output).
    QList<FieldDef> columns() const;
    bool isSelect() const;
    // A plain query or data change (SELECT, INSERT, UPDATE, DELETE, EXECUTE PROCEDURE, EXECUTE BLOCK) that an
    // attachment may keep prepared; not a metadata change or a transaction or savepoint statement.
    bool isCacheable() const;
    // The engine's access plan ("PLAN (SHDZB ORDER ...)"), empty when it has none.
    QString plan() const;

    // Runs the statement and returns the rows inserted, updated or deleted (for a SELECT: the rows fetched,
    // which are dropped). The output row of EXECUTE PROCEDURE and DML ... RETURNING is dropped too; use
    // query() to read it.
    qint64 execute(Transaction &transaction, const QVariantList &params = {});
    // Runs the statement and fetches every row. A statement without a cursor but with output
    // (EXECUTE PROCEDURE, RETURNING) gives a packet of one row.
    DataPacket query(Transaction &transaction, const QVariantList &params = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
