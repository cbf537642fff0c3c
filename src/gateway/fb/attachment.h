#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QString>
#include <QVariantList>
#include <memory>

#include "common/datapacket.h"

namespace Firebird {
class IAttachment;
}

namespace fb {

class Statement;
class Transaction;
enum class Reuse;

// True for a database string that names a server ("host:path", "host/port:path"): the client library's
// remote provider reaches it over the network, with the wire encrypted (WireCrypt = Required: a server that
// does not offer encryption is refused).
bool isRemoteDatabase(const QString &database);

// One connection to a database. A plain local path opens the file in-process through the embedded engine;
// "host:path" reaches a server. Move-only; the destructor detaches (errors on the way out are swallowed,
// open transactions are rolled back by the engine). Every method throws fb::Error on failure.
class Attachment
{
public:
    Attachment();
    ~Attachment();
    Attachment(Attachment &&other) noexcept;
    Attachment &operator=(Attachment &&other) noexcept;
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void open(const QString &database, const QString &user, const QString &password,
              const QString &charset = QStringLiteral("UTF8"));
    // A new database file, SQL dialect 3, default character set `charset`; fails when the file exists.
    // The attachment stays open on the new database.
    void create(const QString &database, const QString &user, const QString &password, int pageSize = 16384,
                const QString &charset = QStringLiteral("UTF8"));
    // Deletes the database file this attachment is open on and closes the attachment.
    void drop();
    void close();
    bool isOpen() const { return m_att != nullptr; }
    const QString &database() const { return m_database; }
    Firebird::IAttachment *handle() const { return m_att; }

    // Shortcuts that run one statement in a transaction of their own (read-committed, wait) and commit it.
    qint64 execute(const QString &sql, const QVariantList &params = {});
    DataPacket query(const QString &sql, const QVariantList &params = {});

    // The prepared form of `sql` kept by this attachment as `reuse` says (Transaction::execute and query
    // use it), prepared in `tr` when it is not there yet. Statements that change metadata are handed out
    // but never kept. Closing or reopening the attachment forgets every statement it kept.
    std::shared_ptr<Statement> prepared(Transaction &tr, const QString &sql, Reuse reuse);
    void forgetPrepared(const QString &sql);
    // How many statements this attachment keeps prepared (kept ones and the cache).
    int preparedCount() const;
    // Texts the cache of recently used statements holds at most (kept ones not counted).
    static constexpr int CachedStatements = 24;
    // Forgets the prepared statements of every attachment of this process (metadata changed).
    static void forgetAllPreparedStatements();

private:
    struct StatementCache;
    void dropPrepared();

    Firebird::IAttachment *m_att = nullptr;
    QString m_database;
    std::unique_ptr<StatementCache> m_statements;
};

} // namespace fb
