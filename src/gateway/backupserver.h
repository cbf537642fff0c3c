#pragma once

// Backups asked for while the program runs. The engine holds every database it opens alone, so while the
// program has an account set open no other process can read it; a backup that sendora-admin is asked for
// (a crontab line, a script) is therefore made by the running program, in its own process and on a thread of
// its own, and the engine's progress and the result go back to sendora-admin over a local socket of the home.
// Without a running program sendora-admin makes the backup itself.
//
// The socket is set/sendora.sock of the home (a name in the abstract namespace, made from the home's path
// and the user, when that path is too long for a socket). Both sides accept only a peer of the same user.
// A request is one line of JSON: {"command":"backup","dir":FOLDER,"file":ABSOLUTE PATH}; the answers are
// lines of JSON: {"program":PID} first, then {"line":TEXT} for each progress line, then {"done":true} or
// {"error":TEXT}. A client that goes away stops its backup (its partial file removed).

#include "gateway/accountsets.h"
#include "gateway/installsettings.h"
#include "gateway/voclasses.h"

#include <QString>
#include <memory>

class TBackupServer
{
public:
    // Starts listening for the home of `app`. Only the program that holds the home's instance lock may run
    // one: a socket left behind by a program that died is replaced.
    TBackupServer(const TAppInfo_vo &app, const InstallSettings &settings);
    // Stops listening; a backup that runs is stopped (its partial file removed) and its thread ended.
    ~TBackupServer();
    TBackupServer(const TBackupServer &) = delete;
    TBackupServer &operator=(const TBackupServer &) = delete;

    bool isListening() const;
    // Why it does not listen (empty while it does).
    QString error() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

enum class TRemoteBackup
{
    NoProgram, // no program answers on the home's socket: the caller makes the backup itself
    Done,      // the running program made the backup
    Failed     // the running program was asked and the backup failed (`error` says why)
};

// Asks the program running on the home of `app` to back up the account set in folder `dirName` into `file`
// (an absolute path). The engine's progress lines go to `progress`. `programPid` (when given) gets the
// program's process id once it answered. A stop signal (fb::servicesCancelled) ends the wait and the
// program's backup with it.
TRemoteBackup AskRunningProgramToBackUp(const TAppInfo_vo &app, const QString &dirName, const QString &file,
                                        const ServiceProgress &progress, QString *error, qint64 *programPid = nullptr);
