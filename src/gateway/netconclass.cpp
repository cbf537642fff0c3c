/*
 * Lends out read connections under one lock. GetCon marks a free slot as used or opens another,
 * and ReturnCon only clears the mark, so the attachment stays open for the next borrower.
 */
#include "netconclass.h"

#include "gateway/fb/error.h"
#include "gateway/gatewaylog.h"

TNetConClass::TNetConClass(QString database, QString user, QString password, QString charset)
    : m_database(std::move(database)), m_user(std::move(user)), m_password(std::move(password)),
      m_charset(std::move(charset))
{}

TNetConClass::~TNetConClass() = default;

bool TNetConClass::GetCon(TNetCon *&netCon)
{
    QMutexLocker lock(&fLock);
    for (auto &slot : NetCons) {
        if (!slot->OnUse) {
            slot->OnUse = true;
            netCon = slot.get();
            return true;
        }
    }
    auto slot = std::make_unique<TNetCon>();
    try {
        // Opened with the lock held, so other borrowers and returners wait meanwhile. A throw
        // leaves the pool as it was.
        slot->SqlCon.open(m_database, m_user, m_password, m_charset);
    } catch (const std::exception &e) {
        gatewayLog(QString::fromUtf8(e.what()), 201110061024);
        return false;
    }
    slot->OnUse = true;
    // Taken before the move; the slot lives on the heap, so the pointer survives growth of the
    // vector.
    netCon = slot.get();
    NetCons.push_back(std::move(slot));
    return true;
}

void TNetConClass::ReturnCon(TNetCon *netCon)
{
    QMutexLocker lock(&fLock);
    if (netCon) {
        netCon->OnUse = false;
    }
}

int TNetConClass::slotCount() const
{
    QMutexLocker lock(&fLock);
    return int(NetCons.size());
}
