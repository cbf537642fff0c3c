#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

// Private to the Firebird layer: the client library's headers and the small helpers every wrapper uses.
// Not included by code outside src/gateway/fb.

#include <ibase.h>
#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include "gateway/fb/client.h"
#include "gateway/fb/error.h"

namespace fb::detail {

// A status object that disposes itself, wrapped so that every failed call throws Firebird::FbException;
// the wrappers catch that and rethrow it as fb::Error through rethrow().
class Status
{
public:
    Status() : m_status(Client::instance().newStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }
    Firebird::IStatus *raw() { return m_status; }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

inline QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

} // namespace fb::detail

// Runs `body`; a Firebird failure inside leaves as fb::Error carrying the database's message and `sqlText`.
#define FB_TRY try {
#define FB_CATCH(sqlText)                                                                                              \
    }                                                                                                                  \
    catch (const Firebird::FbException &e_)                                                                            \
    {                                                                                                                  \
        throw ::fb::Error::fromStatus(e_.getStatus(), sqlText);                                                        \
    }
