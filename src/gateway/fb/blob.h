#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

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
