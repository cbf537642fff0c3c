/*
 * Prompts on standard error, switches the terminal's echo off while one line is read, then
 * restores the saved settings.
 */
#include "admin/terminalpassword.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

bool readPasswordFromTerminal(const QString &prompt, QString &password)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);

    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still shows the Enter key's line break, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // Distinguishes an empty line, which returns true, from immediate end of input.
    bool got = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        got = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (tty)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    return got;
}
