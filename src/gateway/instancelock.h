#pragma once

// The lock that marks a program home as in use by a running Sendora. The program takes it at start-up,
// before the chooser, and holds it until it ends; sendora-admin takes it for a restore, so a restore never
// replaces a database under a running program and the program cannot start while a restore runs. The lock
// is the file set/sendora.lock of the home (a QLockFile: a lock left by a process that died is taken over).

#include <QString>
#include <memory>

class QLockFile;

class TInstanceLock
{
public:
    // `setPath`: the home's set/ folder (AppInfo.SetPath), with or without the trailing "/".
    explicit TInstanceLock(const QString &setPath);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock &) = delete;
    TInstanceLock &operator=(const TInstanceLock &) = delete;

    // Takes the lock without waiting. False when another live process holds it or the file cannot be
    // written; `holderPid` then names the holder when known (0 otherwise).
    bool tryLock(qint64 *holderPid = nullptr);
    void unlock();
    bool isLocked() const;
    QString fileName() const { return m_fileName; }

    static QString lockFileName(const QString &setPath);

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
};
