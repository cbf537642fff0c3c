#pragma once

#include "gateway/voclasses.h"

#include <QList>
#include <QMutex>

// 命令列表: the queue of change notifications, oldest first. Every operation is atomic on its own; none
// spans two calls.
class TCommandList
{
public:
    void AddCommand(const TCommandInfo &cmd);
    // A record built from the four values, CtrlFormHandle 0.
    void AddCommand(int messageId, const QVariant &par1, const QVariant &neiRon, const QVariant &par2);
    void DelFirstCommand(); // nothing when empty
    int CmdCount() const;
    // The transfer form of entry `index` (from 0). Throws std::out_of_range("Inx Is Biger than Count")
    // for an index that names no entry (negative, or not below the count).
    QVariantList ToOlle(int index) const;
    // The oldest entry; false when the queue is empty.
    bool First(TCommandInfo &cmd) const;

    static QVariantList CmdInfoToOle(const TCommandInfo &cmd) { return TCommandInfo::CmdInfoToOle(cmd); }
    static TCommandInfo CmdInfoFromOle(const QVariantList &v) { return TCommandInfo::CmdInfoFromOle(v); }

private:
    mutable QMutex fCmdLock;
    QList<TCommandInfo> CommandListInfo;
};
