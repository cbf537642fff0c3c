#include "gateway/fb/attachment.h"

#include "gateway/fb/fbapi.h"
#include "gateway/fb/transaction.h"

#include <QFile>

namespace fb {

using detail::Status;

namespace {
// The same DPB serves open and create; create adds the file's own parameters.
QByteArray buildDpb(Status &st, const QString &user, const QString &password, const QString &charset, bool create,
                    int pageSize)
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
    // Names and passwords above are UTF-8, not the system code page.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
    }
    return QByteArray(reinterpret_cast<const char *>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
}
} // namespace

Attachment::~Attachment()
{
    close();
}

Attachment::Attachment(Attachment &&other) noexcept
    : m_att(std::exchange(other.m_att, nullptr)), m_database(std::move(other.m_database))
{}

Attachment &Attachment::operator=(Attachment &&other) noexcept
{
    if (this != &other) {
        close();
        m_att = std::exchange(other.m_att, nullptr);
        m_database = std::move(other.m_database);
    }
    return *this;
}

void Attachment::open(const QString &database, const QString &user, const QString &password, const QString &charset)
{
    close();
    Status st;
    FB_TRY
    const QByteArray dpb = buildDpb(st, user, password, charset, false, 0);
    m_att = Client::instance().provider()->attachDatabase(&st, database.toUtf8().constData(), unsigned(dpb.size()),
                                                          reinterpret_cast<const unsigned char *>(dpb.constData()));
    m_database = database;
    FB_CATCH(QString())
}

void Attachment::create(const QString &database, const QString &user, const QString &password, int pageSize,
                        const QString &charset)
{
    close();
    Status st;
    FB_TRY
    const QByteArray dpb = buildDpb(st, user, password, charset, true, pageSize);
    m_att = Client::instance().provider()->createDatabase(&st, database.toUtf8().constData(), unsigned(dpb.size()),
                                                          reinterpret_cast<const unsigned char *>(dpb.constData()));
    m_database = database;
    FB_CATCH(QString())
}

void Attachment::drop()
{
    if (!m_att)
        throw Error(QStringLiteral("No database is open."));
    Status st;
    FB_TRY
    m_att->dropDatabase(&st); // releases the interface on success
    m_att = nullptr;
    m_database.clear();
    FB_CATCH(QString())
}

void Attachment::close()
{
    if (!m_att)
        return;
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
