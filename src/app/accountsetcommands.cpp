#include "app/accountsetcommands.h"

#include <utility>

namespace {
TFileDialogHook g_fileDialogHook;
std::function<QDate()> g_dateHook;
}

void SetFileDialogHook(TFileDialogHook hook) { g_fileDialogHook = std::move(hook); }
void SetBackupDateHook(std::function<QDate()> hook) { g_dateHook = std::move(hook); }
void Ztbf(QWidget *) {}
bool ZtHf(QWidget *) { return false; }
bool QingChuSuoYouSuJu(QWidget *) { return false; }
