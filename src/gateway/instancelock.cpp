#include "gateway/instancelock.h"

#include <QDir>
#include <QLockFile>

TInstanceLock::TInstanceLock(const QString &setPath)
    : m_fileName(lockFileName(setPath)), m_lock(std::make_unique<QLockFile>(m_fileName))
{
    // A running program may hold the lock for weeks: only a dead holder makes it stale, never its age.
    m_lock->setStaleLockTime(0);
}

TInstanceLock::~TInstanceLock() = default;

QString TInstanceLock::lockFileName(const QString &setPath)
{
    return QDir(setPath).filePath(QStringLiteral("sendora.lock"));
}

bool TInstanceLock::tryLock(qint64 *holderPid)
{
    if (holderPid)
        *holderPid = 0;
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    if (holderPid) {
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app))
            *holderPid = pid;
    }
    return false;
}

void TInstanceLock::unlock()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool TInstanceLock::isLocked() const
{
    return m_lock->isLocked();
}
