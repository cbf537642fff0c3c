#pragma once

class QString;
class QWidget;

// The logged-in operator's own password: the old one (asked with `oldPrompt`) must match CurUser's, then the
// new one twice, then the update under permission `qx`. A failed update shows `failure` + the error (and logs
// it); a wrong or mistyped password shows why. True when changed: CurUser then holds the new hash.
bool XiuGaiZiJiMiMa(const QString &oldPrompt, int qx, const QString &failure);

// 修改当前用户密码: the logged-in operator changes his own password (old one first, new one twice).
void XiuGaiDangQianYongHuMiMa(QWidget *parent);
