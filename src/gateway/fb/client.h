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

// The embedded engine runs in its exclusive mode (ServerMode = Super): a process that opens a database file
// holds it alone (the engine takes an exclusive lock on the file), and another process trying to open it is
// refused at once. No table, lock or memory is shared between processes, so a process that dies can neither
// leave another one waiting nor work on a database beside another engine.
//
// The engine's lock tables are the process's own: a folder engine-<pid>-<random> in the user's run-time
// folder ($XDG_RUNTIME_DIR/sendora when it is the user's, else <temporary folder>/sendora-<uid>), removed at
// the end of the process and, after a process was killed, by the next one. Sort files go to FIREBIRD_TMP when
// it is set, else to the temporary folder. The mode comes from a root of the user's, <run-time folder>/fbroot:
// its firebird.conf and links to the installed engine's plugins, character sets and messages (the installed
// root found beside the loaded client library, or the one FIREBIRD names). The engine is given that root and
// the lock folder through FIREBIRD and FIREBIRD_LOCK, whatever they held before.
//
// A "host:path" database string still reaches a Firebird server through the client library's remote provider.

// The folder the engine of this process keeps its lock tables in (empty before the engine started).
QString lockFolder();
// Makes the lock folder and the root again when something removed them (a clean-up of the user's run-time or
// temporary files while the program runs). The engine makes files there when it opens a database the process
// does not have open yet and when it closes the last attachment of one; it ends the process (an error it
// cannot report) when the folder is missing at that close. Called before every attachment, detach and
// service, and while a service runs; cheap when nothing is missing.
void ensureRuntime();

// Stops the embedded engine: its worker threads end and every attachment still open is closed. Runs by itself
// when the application object goes away (or at exit without one), because engine threads still running while
// the process tears down its libraries crash it; the process's lock folder goes with it. Idempotent; nothing
// happens when the engine never started.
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
