#include "admin/admincommands.h"
#include "common/stopsignals.h"
#include "common/utils.h"
#include "gateway/accountsets.h"

#include <QCoreApplication>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <termios.h>
#include <thread>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Before any thread exists, so that the engine's threads inherit the mask too.
    BlockStopSignals();
    static termios terminal{};
    static const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &terminal) == 0;
    WatchStopSignals([](int signal) {
        // A backup or restore stops at once, removes its partial file and returns through main().
        CancelServices();
        // Anything else (a password prompt, opening the catalogue) leaves nothing half-done behind.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (tty)
            tcsetattr(STDIN_FILENO, TCSANOW, &terminal); // the password prompt's echo back on
        std::fflush(stderr);
        _exit(128 + signal);
    });
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    AdminCommands commands(out, err);
    const int code = commands.run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return StopSignal() ? 128 + StopSignal() : code;
}
