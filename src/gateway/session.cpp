/*
 * Holds the process-wide session records, builds the permission-name table once during static
 * initialisation, and passes the current decimals on to the column sets when asked.
 */
#include "session.h"

#include "common/lbzdsets.h"
#include "gateway/permissions.h"

TAppInfo_vo AppInfo;
TZtInfo CurZtInfo;
TUser CurUser;
TXtszInfo CurXtszInfo;
bool AskBeforeClose = true;

const std::array<QString, 45> QxNames = [] {
    std::array<QString, 45> names;
    // Placed by position, not table order; positions must stay within 0..44.
    for (const TQuanXian &q : Qx::All)
        names[q.position] = q.name.toString();
    return names;
}();

QString QxName(int index)
{
    return index >= 1 && index <= Qx::Count ? QxNames[index] : QString();
}

void CurXtszInfoChanged()
{
    TLbzdDecimals d;
    d.DanJiaXiaoSu = CurXtszInfo.DanJiaXiaoSu;
    d.SuLiangXiaoSu = CurXtszInfo.SuLiangXiaoSu;
    d.JinEXiaoSu = CurXtszInfo.JinEXiaoSu;
    SetCurLbzdDecimals(d);
}
