#include "app/passwordcommands.h"

#include "common/utils.h"
#include "gateway/passwordhash.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

using namespace Qt::StringLiterals;

void XiuGaiDangQianYongHuMiMa(QWidget *parent)
{
    Q_UNUSED(parent);
    const QChar star(u'*');
    QString old;
    if (!InputText(u"先输入旧密码!"_s, old, star)) {
        return;
    }
    if (MiMaHash(old) != CurUser.Pass) {
        ShowTiShi(u"旧密码输入错误!"_s);
        return;
    }
    QString pass1;
    QString pass2;
    if (!InputText(u"请输入当前操作员新密码!"_s, pass1, star) || !InputText(u"请确认您的新密码!"_s, pass2, star)) {
        return;
    }
    if (pass1 != pass2) {
        ShowTiShi(u"两次所输入的密码不相同!"_s);
        return;
    }
    const QString hash = MiMaHash(pass1);
    QString err;
    if (!Dm1 ||
        !Dm1->dmExcSql({u"update ygzl set mm = "_s + QuotedStr(hash) + u" where ygxm = "_s + QuotedStr(CurUser.Name)},
                       QVariant(), err, TCommandInfo(), 2)) {
        ShowErrorAndLog(u"修改用户密码错误!错误："_s + err, err, AppInfo.LogFile, 201005120737);
        return;
    }
    CurUser.Pass = hash;
    ShowTiShi(u"密码修改成功！"_s);
}
