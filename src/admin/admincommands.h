#pragma once

#include "gateway/voclasses.h"

#include <QString>
#include <QStringList>

class QTextStream;

// sendora-admin, the command-line companion: parses a command line, runs the command and returns the
// process's exit status. The system's messages go to `err` (standard error in the program).
//
//   sendora-admin init HOME
//   sendora-admin create HOME --name NAME --dir FOLDER [--remark TEXT] [--password PASSWORD]
//   sendora-admin list HOME
//   sendora-admin backup HOME --dir FOLDER --to FILE
//   sendora-admin restore HOME --dir FOLDER --from FILE [--password PASSWORD]
//   sendora-admin keygen KEYFILE
//   sendora-admin pack-update PROGRAM PACKAGE
//   sendora-admin sign-update KEYFILE PACKAGE
//
// Without --password the management password is asked on the terminal without echo (or read as one line
// from standard input when that is not a terminal). `list` writes one line per account set to `out`:
// name, folder, remark and creation time separated by tabs. A restore is refused while the program runs
// on the home (it holds the home's instance lock), and holds that lock itself while it runs.
//
// The last three are for the maker of an update: `keygen` writes a new signing key to KEYFILE (readable by
// its owner only, never over an existing file) and prints the line of the public key for set/Set.Ini;
// `pack-update` packs a program file into the update package; `sign-update` checks that PACKAGE is a package
// and writes its signature to PACKAGE + ".sig".
class AdminCommands
{
public:
    enum ExitCode
    {
        Ok = 0,
        Failed = 1,
        Usage = 2
    };

    explicit AdminCommands(QTextStream &err); // listings go to `err` too
    AdminCommands(QTextStream &out, QTextStream &err);
    int run(const QStringList &arguments); // without the program name

    static QString usage();
    // `--help`: what each command does, the usage, the exit codes (the man page carries the same text).
    static QString help();

private:
    int init(const QStringList &args);
    int create(const QStringList &args);
    int list(const QStringList &args);
    int backup(const QStringList &args);
    int restore(const QStringList &args);
    int keygen(const QStringList &args);
    int packUpdate(const QStringList &args);
    int signUpdate(const QStringList &args);
    // The home's paths when HOME holds a catalogue; otherwise prints why and returns false.
    bool openHome(const QString &home, TAppInfo_vo &app);

    QTextStream &m_out;
    QTextStream &m_err;
};
