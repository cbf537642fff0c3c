#include "gateway/fb/attachment.h"

#include "gateway/fb/fbapi.h"
#include "gateway/fb/statement.h"
#include "gateway/fb/transaction.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <vector>

namespace fb {

using detail::Status;

namespace {
// What a connection to a server asks of the client library: an encrypted wire or none.
const char *const RemoteConfig = "WireCrypt = Required";

// The same DPB serves open and create; create adds the file's own parameters.
QByteArray buildDpb(Status &st, bool remote, const QString &user, const QString &password, const QString &charset,
                    bool create, int pageSize)
{
    auto *util = Client::instance().util();
    Firebird::IXpbBuilder *dpb = util->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    struct Releaser
    {
        Firebird::IXpbBuilder *b;
        ~Releaser() { b->dispose(); }
    } releaser{dpb};
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.toUtf8().constData());
    // A server that cannot encrypt the connection is refused rather than sent the data in the clear.
    if (remote)
        dpb->insertString(&st, isc_dpb_config, RemoteConfig);
    // Names and passwords above are UTF-8, not the system code page.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
    }
    return QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
}
// Counts metadata changes made through any attachment of the process; a cache filled under an older count
// holds statements prepared on metadata that may be gone.
std::atomic<quint64> metadataGeneration{0};

} // namespace

struct Attachment::StatementCache
{
    quint64 generation = metadataGeneration.load();
    QHash<QString, std::shared_ptr<Statement>> kept;
    std::vector<std::pair<QString, std::shared_ptr<Statement>>> recent; // most recently used first

    void clearIfStale()
    {
        const quint64 now = metadataGeneration.load();
        if (generation != now) {
            kept.clear();
            recent.clear();
            generation = now;
        }
    }
};

bool isRemoteDatabase(const QString &database)
{
    // "host:path", "host/port:path", "inet://host/path": something before a colon that is not a path of this
    // machine's (absolute paths start with '/').
    const qsizetype colon = database.indexOf(u':');
    return colon > 0 && !database.startsWith(u'/');
}

Attachment::Attachment() = default;

Attachment::~Attachment()
{
    close();
}

Attachment::Attachment(Attachment &&other) noexcept
    : m_att(std::exchange(other.m_att, nullptr)), m_database(std::move(other.m_database)),
      m_statements(std::move(other.m_statements))
{}

Attachment &Attachment::operator=(Attachment &&other) noexcept
{
    if (this != &other) {
        close();
        m_att = std::exchange(other.m_att, nullptr);
        m_database = std::move(other.m_database);
        m_statements = std::move(other.m_statements);
    }
    return *this;
}

void Attachment::forgetAllPreparedStatements()
{
    ++metadataGeneration;
}

void Attachment::dropPrepared()
{
    m_statements.reset();
}

std::shared_ptr<Statement> Attachment::prepared(Transaction &tr, const QString &sql, Reuse reuse)
{
    if (!m_statements)
        m_statements = std::make_unique<StatementCache>();
    StatementCache &c = *m_statements;
    c.clearIfStale();
    if (reuse == Reuse::Kept) {
        if (const auto it = c.kept.constFind(sql); it != c.kept.constEnd())
            return it.value();
    } else {
        for (auto it = c.recent.begin(); it != c.recent.end(); ++it) {
            if (it->first == sql) {
                std::rotate(c.recent.begin(), it, it + 1);
                return c.recent.front().second;
            }
        }
    }
    auto stmt = std::make_shared<Statement>(tr, sql);
    if (reuse == Reuse::Once || !stmt->isCacheable())
        return stmt;
    if (reuse == Reuse::Kept) {
        c.kept.insert(sql, stmt);
    } else {
        c.recent.insert(c.recent.begin(), {sql, stmt});
        if (c.recent.size() > size_t(CachedStatements))
            c.recent.pop_back();
    }
    return stmt;
}

void Attachment::forgetPrepared(const QString &sql)
{
    if (!m_statements)
        return;
    m_statements->kept.remove(sql);
    std::erase_if(m_statements->recent, [&](const auto &e) { return e.first == sql; });
}

int Attachment::preparedCount() const
{
    if (!m_statements)
        return 0;
    m_statements->clearIfStale();
    return int(m_statements->kept.size() + m_statements->recent.size());
}

void Attachment::open(const QString &database, const QString &user, const QString &password, const QString &charset)
{
    close();
    dropPrepared();
    const bool remote = isRemoteDatabase(database);
    if (!remote)
        ensureRuntime();
    Status st;
    FB_TRY
    const QByteArray dpb = buildDpb(st, remote, user, password, charset, false, 0);
    m_att = Client::instance().provider()->attachDatabase(&st, database.toUtf8().constData(), unsigned(dpb.size()),
                                                          reinterpret_cast<const unsigned char *>(dpb.constData()));
    m_database = database;
    FB_CATCH(QString())
}

void Attachment::create(const QString &database, const QString &user, const QString &password, int pageSize,
                        const QString &charset)
{
    close();
    dropPrepared();
    const bool remote = isRemoteDatabase(database);
    if (!remote)
        ensureRuntime();
    Status st;
    FB_TRY
    const QByteArray dpb = buildDpb(st, remote, user, password, charset, true, pageSize);
    m_att = Client::instance().provider()->createDatabase(&st, database.toUtf8().constData(), unsigned(dpb.size()),
                                                          reinterpret_cast<const unsigned char *>(dpb.constData()));
    m_database = database;
    FB_CATCH(QString())
}

void Attachment::drop()
{
    if (!m_att)
        throw Error(QStringLiteral("No database is open."));
    dropPrepared();
    if (!isRemoteDatabase(m_database))
        ensureRuntime();
    Status st;
    FB_TRY
    m_att->dropDatabase(&st); // releases the interface on success
    m_att = nullptr;
    m_database.clear();
    FB_CATCH(QString())
}

void Attachment::close()
{
    dropPrepared(); // statements are freed while their attachment is still there
    if (!m_att)
        return;
    // The engine's lock folder matters only to files this process's engine opened; a server keeps its own.
    if (!isRemoteDatabase(m_database))
        ensureRuntime();
    Status st;
    try {
        m_att->detach(&st); // releases the interface on success
    } catch (const Firebird::FbException &) {
        m_att->release();
    }
    m_att = nullptr;
    m_database.clear();
}

qint64 Attachment::execute(const QString &sql, const QVariantList &params)
{
    Transaction tra(*this);
    const qint64 n = tra.execute(sql, params);
    tra.commit();
    return n;
}

DataPacket Attachment::query(const QString &sql, const QVariantList &params)
{
    Transaction tra(*this);
    DataPacket p = tra.query(sql, params);
    tra.commit();
    return p;
}

} // namespace fb
