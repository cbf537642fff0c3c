#pragma once

// SIGTERM and SIGINT (a service manager, a logout, Ctrl+C) end the programs in an orderly way. The embedded
// engine installs handlers of its own for both that only stop the engine, so the signals are never
// delivered to a handler at all: main() blocks them before any thread exists (every thread, the engine's
// included, inherits the mask), and one thread takes them with sigwait() and asks the program to end.

#include <functional>

// Blocks SIGTERM and SIGINT in the calling thread; call first in main(), before any thread is started.
// Child processes get the signals unblocked again.
void BlockStopSignals();

// Starts the thread that waits for SIGTERM and SIGINT. For the first signal `onStop(signal)` runs on that
// thread (post the work to the program's own threads from there); a second one ends the process at once
// with exit status 128 + signal.
void WatchStopSignals(std::function<void(int signal)> onStop);

// The first signal taken, 0 before any.
int StopSignal();
