/*
 * Runs one engine transaction from start to end, with the engine handle in m_tra doubling as the
 * active flag: the constructor sets it, a successful commit or rollback clears it, and null means
 * there is nothing left to end. Statements run through it are either prepared on the spot or
 * borrowed from the attachment's cache. A metadata change is remembered in a flag so that commit
 * can empty that cache once more.
 */
#include "gateway/fb/transaction.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/fbapi.h"
#include "gateway/fb/statement.h"

namespace fb {

using detail::Status;

Transaction::Transaction(Attachment &attachment, const TransactionOptions &options) : m_attachment(&attachment)
{
    if (!attachment.isOpen())
        throw Error(QStringLiteral("No database is open."));
    Status st;
    FB_TRY
    auto *tpb = Client::instance().util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
    // insertTag and startTransaction can throw, so dispose sits in a destructor that runs on that
    // path too.
    struct Releaser
    {
        Firebird::IXpbBuilder *b;
        ~Releaser() { b->dispose(); }
    } releaser{tpb};
    tpb->insertTag(&st, options.readOnly ? isc_tpb_read : isc_tpb_write);
    switch (options.isolation) {
    case TransactionOptions::Isolation::ReadCommitted:
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        break;
    case TransactionOptions::Isolation::Concurrency:
        tpb->insertTag(&st, isc_tpb_concurrency);
        break;
    case TransactionOptions::Isolation::Consistency:
        tpb->insertTag(&st, isc_tpb_consistency);
        break;
    }
    tpb->insertTag(&st, options.wait ? isc_tpb_wait : isc_tpb_nowait);
    // With nowait, lockTimeout is ignored: the engine takes a timeout only together with wait.
    if (options.wait && options.lockTimeout > 0)
        tpb->insertInt(&st, isc_tpb_lock_timeout, options.lockTimeout);
    m_tra = attachment.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    FB_CATCH(QString())
}

Transaction::~Transaction()
{
    if (!m_tra)
        return;
    Status st;
    try {
        m_tra->rollback(&st);
    } catch (const Firebird::FbException &) {
        // A failed rollback leaves the interface with us, so its reference is given back here; no
        // exception may leave a destructor.
        m_tra->release();
    }
    m_tra = nullptr;
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_attachment(other.m_attachment), m_tra(std::exchange(other.m_tra, nullptr)),
      m_changedMetadata(std::exchange(other.m_changedMetadata, false))
{}

void Transaction::commit()
{
    if (!m_tra)
        throw Error(QStringLiteral("The transaction is not active."));
    Status st;
    FB_TRY
    m_tra->commit(&st); // releases the interface on success; on failure it stays active for a rollback
    // Reached only when the engine call did not throw, so after a failed commit isActive() stays
    // true and the destructor still rolls back.
    m_tra = nullptr;
    FB_CATCH(QString())
    if (std::exchange(m_changedMetadata, false))
        Attachment::forgetAllPreparedStatements();
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    Status st;
    FB_TRY
    m_tra->rollback(&st);
    m_tra = nullptr;
    FB_CATCH(QString())
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        throw Error(QStringLiteral("The transaction is not active."));
    Status st;
    FB_TRY
    m_tra->commitRetaining(&st);
    FB_CATCH(QString())
}

void Transaction::noteMetadataChange()
{
    // Statements may be prepared again between this call and the commit, hence the flag for a
    // second clearing in commit().
    m_changedMetadata = true;
    Attachment::forgetAllPreparedStatements();
}

qint64 Transaction::execute(const QString &sql, const QVariantList &params, Reuse reuse)
{
    if (reuse == Reuse::Once) {
        Statement stmt(*this, sql);
        return stmt.execute(*this, params);
    }
    // This shared pointer keeps the statement alive through the run, even if the attachment
    // forgets it meanwhile.
    const std::shared_ptr<Statement> stmt = m_attachment->prepared(*this, sql, reuse);
    try {
        return stmt->execute(*this, params);
    } catch (const Error &) {
        m_attachment->forgetPrepared(sql);
        throw;
    }
}

DataPacket Transaction::query(const QString &sql, const QVariantList &params, Reuse reuse)
{
    if (reuse == Reuse::Once) {
        Statement stmt(*this, sql);
        return stmt.query(*this, params);
    }
    const std::shared_ptr<Statement> stmt = m_attachment->prepared(*this, sql, reuse);
    try {
        return stmt->query(*this, params);
    } catch (const Error &) {
        m_attachment->forgetPrepared(sql);
        throw;
    }
}

} // namespace fb
