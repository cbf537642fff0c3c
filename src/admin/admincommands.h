#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// sendora-admin, the command-line companion: parses a command line, runs the command and returns the
// process's exit status. The system's messages go to `err` (standard error in the program).
//
//   sendora-admin init HOME
//   sendora-admin create HOME --name NAME --dir FOLDER [--remark TEXT] [--password PASSWORD]
//
// Without --password the management password is asked on the terminal without echo (or read as one line
// from standard input when that is not a terminal).
class AdminCommands
{
public:
    enum ExitCode
    {
        Ok = 0,
        Failed = 1,
        Usage = 2
    };

    explicit AdminCommands(QTextStream &err);
    int run(const QStringList &arguments); // without the program name

    static QString usage();

private:
    int init(const QStringList &args);
    int create(const QStringList &args);

    QTextStream &m_err;
};
