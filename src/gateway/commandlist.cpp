/*
 * A first-in, first-out queue guarded by one mutex, which each method holds while it touches the
 * list.
 */
#include "commandlist.h"

#include <stdexcept>

void TCommandList::AddCommand(const TCommandInfo &cmd)
{
    QMutexLocker lock(&fCmdLock);
    CommandListInfo.append(cmd);
}

// Fills the record before any locking and leaves the lock to the other overload; QMutex is not
// recursive, so taking it here as well would deadlock.
void TCommandList::AddCommand(int messageId, const QVariant &par1, const QVariant &neiRon, const QVariant &par2)
{
    TCommandInfo cmd;
    cmd.MessageID = MessageId(messageId);
    cmd.Par1 = par1;
    cmd.Par2 = par2;
    cmd.NeiRon = neiRon;
    AddCommand(cmd);
}

void TCommandList::DelFirstCommand()
{
    QMutexLocker lock(&fCmdLock);
    if (!CommandListInfo.isEmpty()) {
        CommandListInfo.removeFirst();
    }
}

int TCommandList::CmdCount() const
{
    QMutexLocker lock(&fCmdLock);
    return int(CommandListInfo.size());
}

QVariantList TCommandList::ToOlle(int index) const
{
    QMutexLocker lock(&fCmdLock);
    // An index equal to the count names no entry either; reading it would run past the array.
    if (index < 0 || index >= CommandListInfo.size()) {
        throw std::out_of_range("Inx Is Biger than Count");
    }
    return TCommandInfo::CmdInfoToOle(CommandListInfo.at(index));
}

bool TCommandList::First(TCommandInfo &cmd) const
{
    QMutexLocker lock(&fCmdLock);
    if (CommandListInfo.isEmpty()) {
        return false;
    }
    // Copied under the lock, so the caller's record stays valid after the entry is removed.
    cmd = CommandListInfo.first();
    return true;
}
