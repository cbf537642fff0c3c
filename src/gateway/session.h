#pragma once

// The session records: one instance each for the life of the process.

#include "gateway/voclasses.h"

#include <QString>
#include <array>

extern TAppInfo_vo AppInfo;
extern TZtInfo CurZtInfo;
extern TUser CurUser;
extern TXtszInfo CurXtszInfo;
// Names of the permissions, QxNames[1] .. QxNames[44] (from the table in gateway/permissions.h);
// QxNames[0] is empty. Used in every message about a missing permission.
extern const std::array<QString, 45> QxNames;
// Whether closing the main window asks first; cleared before every forced close.
extern bool AskBeforeClose;

// The permission's name, or an empty text for a number outside 1..44.
QString QxName(int index);

// Hands the decimals of CurXtszInfo to the default column sets; call whenever CurXtszInfo changes.
void CurXtszInfoChanged();
