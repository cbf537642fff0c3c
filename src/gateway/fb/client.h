#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IStatus;
} // namespace Firebird

namespace fb {

// The folder embedded Firebird keeps its lock and temporary files in. The program calls this with its home's
// set/ folder before the first attachment; without the call a per-user folder is used
// (QStandardPaths::RuntimeLocation + "/sendora-fb", else /tmp/sendora-fb-<uid>). FIREBIRD_LOCK and
// FIREBIRD_TMP already set in the environment win over both, so an administrator can still point them
// elsewhere. Calls after the first attachment have no effect on the running process.
//
// The engine runs in its shared mode (SuperClassic): several processes using the same lock folder open a
// database together, so sendora-admin backs up an account set the running program has open. The mode comes
// from a root of the process's own, <lock folder>/fbroot (firebird.conf plus links to the installed root's
// plugins, intl, firebird.msg and plugins.conf), given to the engine as FIREBIRD unless that is already set.
void setLockFolder(const QString &folder);
QString lockFolder();

// Stops the embedded engine: its worker threads end and every attachment still open is closed. Runs by itself
// when the application object goes away (or at exit without one), because engine threads still running while
// the process tears down its libraries crash it. Idempotent; nothing happens when the engine never started.
void shutdown();

// The client library, loaded once per process. Thread-safe to obtain; the Firebird interfaces it hands out
// are the library's own singletons and are never released.
class Client
{
public:
    static Client &instance();

    Firebird::IMaster *master() const { return m_master; }
    Firebird::IUtil *util() const { return m_util; }
    Firebird::IProvider *provider() const { return m_provider; }
    // A fresh status object; the caller disposes it (use fb::StatusHolder in .cpp files).
    Firebird::IStatus *newStatus() const;

    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

private:
    Client();
    Firebird::IMaster *m_master = nullptr;
    Firebird::IUtil *m_util = nullptr;
    Firebird::IProvider *m_provider = nullptr;
};

} // namespace fb
