#pragma once

#include "gateway/fb/attachment.h"

#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

// 网络连接: one pooled read connection; the slot owns its attachment.
struct TNetCon
{
    fb::Attachment SqlCon;
    bool OnUse = false;
};

// The pool of read connections of the account set. Each concurrent read gets its own attachment, opened
// like the account-set connection; slots are never removed while the pool lives, so a borrowed slot stays
// valid until the pool is destroyed. Guarded by its own lock.
class TNetConClass
{
public:
    TNetConClass(QString database, QString user, QString password, QString charset);
    ~TNetConClass();

    // Borrows a free slot, opening a new attachment when every slot is lent out. False (logged) when the
    // new attachment cannot be opened.
    bool GetCon(TNetCon *&netCon);
    void ReturnCon(TNetCon *netCon);
    int slotCount() const;

private:
    mutable QMutex fLock;
    std::vector<std::unique_ptr<TNetCon>> NetCons;
    QString m_database, m_user, m_password, m_charset;
};

// Hands a borrowed slot back when it leaves scope.
class NetConLease
{
public:
    NetConLease(TNetConClass &pool, TNetCon *con) : m_pool(pool), m_con(con) {}
    ~NetConLease() { m_pool.ReturnCon(m_con); }
    NetConLease(const NetConLease &) = delete;
    NetConLease &operator=(const NetConLease &) = delete;
    fb::Attachment &attachment() const { return m_con->SqlCon; }

private:
    TNetConClass &m_pool;
    TNetCon *m_con;
};
