#pragma once

#include <QString>
#include <QVariantList>

#include "common/datapacket.h"

namespace Firebird {
class ITransaction;
}

namespace fb {

class Attachment;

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

    // Prepares, runs and frees one statement; see fb::Statement for the parameter types.
    qint64 execute(const QString &sql, const QVariantList &params = {});
    DataPacket query(const QString &sql, const QVariantList &params = {});

private:
    Attachment *m_attachment;
    Firebird::ITransaction *m_tra = nullptr;
};

} // namespace fb
