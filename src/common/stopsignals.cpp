/*
 * Turns SIGTERM and SIGINT into a callback: both are blocked, a detached thread collects them with
 * sigwait(), and g_signal keeps the first one for StopSignal().
 */
#include "common/stopsignals.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_signal{0};

sigset_t stopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// A program started from here must not inherit the blocked signals (the mask survives exec).
void unblockInChild()
{
    const sigset_t set = stopSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace

void BlockStopSignals()
{
    // The static initialiser runs once per process, so repeated calls do not register the fork
    // handler again.
    static const bool once = [] {
        const sigset_t set = stopSet();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        pthread_atfork(nullptr, nullptr, &unblockInChild);
        return true;
    }();
    (void)once;
}

void WatchStopSignals(std::function<void(int signal)> onStop)
{
    BlockStopSignals();
    std::thread([onStop = std::move(onStop)] {
        const sigset_t set = stopSet();
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0)
                continue;
            int none = 0;
            // The exchange succeeds only while g_signal is 0, so SIGTERM followed by SIGINT (2)
            // ends here with status 130.
            if (!g_signal.compare_exchange_strong(none, sig))
                _exit(128 + sig); // asked twice: no more waiting
            if (onStop)
                onStop(sig);
        }
    }).detach();
}

int StopSignal()
{
    return g_signal;
}
