/*
 * Rewrites or locks the input controls of a window. Trimming and clearing share one walk, which
 * hands a callback the current text and a setter suited to the control, so neither needs to know
 * the widget type. Locking walks the children itself and goes by property instead. A null window
 * is ignored.
 */
#include "widgets/formtexts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The text-bearing edit controls of a window. The line edits inside spin boxes and combo boxes belong to
// their owner and are reached through it (or not at all).
template <typename F> void forEachTextControl(QWidget *form, F &&f)
{
    if (!form)
        return;
    // The search is recursive, so controls inside group boxes and tabs are found as well.
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
                continue;
            f(e->text(), [e](const QString &t) { e->setText(t); });
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            f(te->toPlainText(), [te](const QString &t) { te->setPlainText(t); });
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
            f(pe->toPlainText(), [pe](const QString &t) { pe->setPlainText(t); });
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            if (cb->isEditable())
                f(cb->currentText(), [cb](const QString &t) { cb->setEditText(t); });
        }
    }
}

} // namespace

void TrimFormTexts(QWidget *form)
{
    forEachTextControl(form, [](const QString &text, auto set) {
        const QString t = text.trimmed();
        // Writing only on a difference spares needless change signals and keeps a text edit's
        // formatting and undo history, which setPlainText discards.
        if (t != text)
            set(t);
    });
}

void ClearFormTexts(QWidget *form)
{
    forEachTextControl(form, [](const QString &text, auto set) {
        if (!text.isEmpty())
            set(QString());
    });
}

void SetFormReadOnly(QWidget *form)
{
    if (!form)
        return;
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
                continue;
        }
        // Looking the property up by name also reaches spin boxes, whose inner line edits were
        // skipped above.
        const int p = w->metaObject()->indexOfProperty("readOnly");
        if (p >= 0 && w->metaObject()->property(p).isWritable())
            w->setProperty("readOnly", true);
    }
}
