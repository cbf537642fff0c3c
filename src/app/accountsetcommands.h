#pragma once

// The account-set commands of the main menu ("系统维护"): backup, restore and clearing all data of the
// current account set. Each asks its own questions and shows its own messages.

#include "frame/filedialogs.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// 账套数据备份.
void Ztbf(QWidget *parent);
// 账套数据恢复. True when the account set was restored: the main window then closes without asking.
bool ZtHf(QWidget *parent);
// 清除所有数据. True when done: the main window then closes without asking.
bool QingChuSuoYouSuJu(QWidget *parent);

// Today's date for the proposed backup name; replaced in tests.
void SetBackupDateHook(std::function<QDate()> hook);
