#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QString>
#include <QVariantList>

#include "common/datapacket.h"

namespace Firebird {
class ITransaction;
}

namespace fb {

class Attachment;

// What becomes of the prepared form of a statement once it ran. `Once`: freed at once. `Cached`: kept in the
// attachment's small cache of recently used texts, so running the same text again skips the prepare. `Kept`:
// kept while the attachment stays open (for the fixed statements a program runs all the time); give such
// statements their values as parameters, not in the text. Statements that change metadata are never kept.
enum class Reuse
{
    Once,
    Cached,
    Kept
};

struct TransactionOptions
{
    enum class Isolation
    {
        ReadCommitted,
        Concurrency,
        Consistency
    };
    Isolation isolation = Isolation::ReadCommitted;
    bool wait = true;
    int lockTimeout = 0; // seconds a waiting transaction waits at most; 0 = as long as it takes
    bool readOnly = false;
};

// A transaction that ends in a rollback unless committed: leaving the scope through an exception or an early
// return undoes its work. Move-only; the attachment must outlive it. Throws fb::Error on failure.
class Transaction
{
public:
    explicit Transaction(Attachment &attachment, const TransactionOptions &options = {});
    ~Transaction();
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&) = delete;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    void commitRetaining();
    bool isActive() const { return m_tra != nullptr; }

    Attachment &attachment() const { return *m_attachment; }
    Firebird::ITransaction *handle() const { return m_tra; }

    // Prepares (or takes from the attachment's cache, see Reuse) and runs one statement; see fb::Statement
    // for the parameter types.
    qint64 execute(const QString &sql, const QVariantList &params = {}, Reuse reuse = Reuse::Once);
    DataPacket query(const QString &sql, const QVariantList &params = {}, Reuse reuse = Reuse::Once);

    // A statement of this transaction changed metadata: every statement prepared before it is forgotten,
    // at once and again when the change is committed.
    void noteMetadataChange();

private:
    Attachment *m_attachment;
    Firebird::ITransaction *m_tra = nullptr;
    bool m_changedMetadata = false;
};

} // namespace fb
