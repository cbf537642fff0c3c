#pragma once

#include <QByteArray>

struct GDS_QUAD_t;

namespace fb {

class Transaction;

// Whole-blob access for callers that hold a blob id themselves; Statement uses these for BLOB columns
// and parameters. Both throw fb::Error.
QByteArray readBlob(Transaction &transaction, const GDS_QUAD_t &id);
// Creates a blob with `data` and returns its id (valid for binding in the same transaction). `text`: the
// bytes are UTF-8 text for a BLOB SUB_TYPE TEXT column, transliterated to the column's character set.
GDS_QUAD_t writeBlob(Transaction &transaction, const QByteArray &data, bool text = false);

} // namespace fb
