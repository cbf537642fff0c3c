#pragma once

#include <QString>
#include <QVariantList>

#include "common/datapacket.h"

namespace Firebird {
class IAttachment;
}

namespace fb {

// One connection to a database. A plain local path opens the file in-process through the embedded engine;
// "host:path" reaches a server. Move-only; the destructor detaches (errors on the way out are swallowed,
// open transactions are rolled back by the engine). Every method throws fb::Error on failure.
class Attachment
{
public:
    Attachment() = default;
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

private:
    Firebird::IAttachment *m_att = nullptr;
    QString m_database;
};

} // namespace fb
