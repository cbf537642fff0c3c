/*
 * Changes the logged-in operator's password by comparing and storing hashes, not the typed text;
 * each cancelled or failed step returns before CurUser is touched.
 */
#include "app/passwordcommands.h"

#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

using namespace Qt::StringLiterals;

bool XiuGaiZiJiMiMa(const QString &oldPrompt, int qx, const QString &failure)
{
    const QChar star(u'*');
    QString old;
    if (!InputText(oldPrompt, old, star)) {
        return false;
    }
    if (MiMaHash(old) != CurUser.Pass) {
        ShowTiShi(u"旧密码输入错误!"_s);
        return false;
    }
    QString pass1;
    QString pass2;
    if (!InputText(u"请输入当前操作员新密码!"_s, pass1, star) || !InputText(u"请确认您的新密码!"_s, pass2, star)) {
        return false;
    }
    if (pass1 != pass2) {
        ShowTiShi(u"两次所输入的密码不相同!"_s);
        return false;
    }
    const QString hash = MiMaHash(pass1);
    QString err;
    if (!Dm1 || !Dm1->dmXiuGaiMiMa(CurUser.Name, hash, err, qx)) {
        ShowErrorAndLog(failure + err, err, AppInfo.LogFile, 201005120737);
        return false;
    }
    // Done only after the update succeeded, so that the next change in this session checks the old
    // password against the new hash, while a failed update keeps the former one valid.
    CurUser.Pass = hash;
    return true;
}

void XiuGaiDangQianYongHuMiMa(QWidget *parent)
{
    Q_UNUSED(parent);
    if (XiuGaiZiJiMiMa(u"先输入旧密码!"_s, Qx::WuXu, u"修改用户密码错误!错误："_s)) {
        ShowTiShi(u"密码修改成功！"_s);
    }
}
