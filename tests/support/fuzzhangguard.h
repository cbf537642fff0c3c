#pragma once

// The hang guard of the fuzz tests: a thread that aborts the process when one round has been armed for more
// than the given seconds, after writing the round's name to standard error. Header-only, so that tests which
// do not link the harness (the report engine's) can use it too.

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class FuzzHangGuard
{
public:
    explicit FuzzHangGuard(int seconds) : m_seconds(seconds)
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                m_wake.wait_for(lock, std::chrono::milliseconds(200));
                if (m_armed && std::chrono::steady_clock::now() - m_since > std::chrono::seconds(m_seconds)) {
                    std::fprintf(stderr, "fuzz: HANG over %d s in round %s\n", m_seconds, m_current.constData());
                    std::fflush(stderr);
                    std::abort();
                }
            }
        });
    }
    ~FuzzHangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FuzzHangGuard(const FuzzHangGuard &) = delete;
    FuzzHangGuard &operator=(const FuzzHangGuard &) = delete;

    // A round named `what` starts.
    void arm(const QByteArray &what)
    {
        std::lock_guard lock(m_mutex);
        m_current = what;
        m_since = std::chrono::steady_clock::now();
        m_armed = true;
    }
    // The round ended; its milliseconds.
    qint64 disarm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_since)
            .count();
    }

private:
    const int m_seconds;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_armed = false;
    std::chrono::steady_clock::time_point m_since;
    QByteArray m_current;
};
