#pragma once

// What the entry-form tests share: an account set with a logged-in operator, a form run modally with an
// action on it, and the notifications the saves queued.

#include "common/datapacket.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "gateway/voclasses.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"
#include "testfixtures.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace masterform {

// The opener's handle every test form is given.
inline constexpr quintptr OpenerHandle = 0x5150;

struct Session : TestSession
{
    // The notifications the saves sent since the last call, oldest first: those the delivery timer handed out
    // meanwhile (it runs while a form's event loop does) and those still queued, which are delivered now.
    QList<TCommandInfo> takeNotifications()
    {
        deliverAll();
        const QList<TCommandInfo> out = delivered.mid(taken);
        taken = delivered.size();
        return out;
    }
    QVariant scalar(const QString &sql) const { return set.scalar(sql); }

private:
    qsizetype taken = 0;
};

// Configures `form` as the list window does before showing it.
template <class T>
void prepare(T &form, int mode, const QString &id = {}, const QString &lbbh = {}, const QString &lbPath = {})
{
    form.DanJuXianShiFangShi = TXianShiFangShi(mode);
    form.IDValue = id;
    form.CmdFormHwnd = OpenerHandle;
    form.CurentLbbh = lbbh;
    form.CurentLbPath = lbPath;
    form.ChuShiZhi();
}

// Whether the one-shot load has run (the title panel shows the caption).
inline bool loaded(const TFrmJiBenZiLiaoXinXiBase *form)
{
    return !form->titleLabel()->text().isEmpty();
}

// Runs `form` modally; `action` runs on it once it is loaded. A dialog the action leaves open is closed
// afterwards. Returns the dialog's result.
template <class T> int runForm(T &form, std::function<void(T *)> action)
{
    ModalDriver modals;
    bool seen = false;
    modals.whenModal<T>(
        [&](T *f) {
            QTRY_VERIFY(loaded(f));
            seen = true;
            action(f);
        },
        {.closeAfter = true});
    const int result = form.showModalDialog();
    if (!seen)
        qWarning("the form closed before its action ran");
    return result;
}

// Runs `form` modally with nothing acting on it: for forms that must close by themselves.
template <class T> int runUntilClosed(T &form)
{
    ModalDriver modals;
    return form.showModalDialog();
}

// Text of `n` characters (Chinese, so the column limits count characters, not bytes).
inline QString longText(int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar(u'汉' + (i % 7));
    return s;
}

// A paste over the whole text of a field through the clipboard, as the operator's Ctrl+V does it.
inline void paste(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    edit->paste();
}

} // namespace masterform
