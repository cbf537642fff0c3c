/*
 * Provides the on-screen message and input functions and registers them when the application
 * object is created. Whether widgets can be used is decided at each call, not at registration, so
 * a program without a QApplication gets the fallbacks.
 */
#include "widgets/messageboxes.h"

#include "common/utils.h"
#include "widgets/inputtextdialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool showBox(MessageKind kind, const QString &caption, const QString &text)
{
    if (!haveWidgets()) {
        // Without widgets the message goes to stderr, and a question counts as not answered with
        // yes.
        std::fprintf(stderr, "%s %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return false;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The buttons speak the program's language whatever translations Qt finds on the machine.
    if (kind == MessageKind::Question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::Yes);
        // Escape or closing the window means no, while Enter means yes through the default button.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    // True only for a question answered yes; the OK of the other kinds gives false.
    return box.exec() == QMessageBox::Yes;
}

bool showInput(const QString &prompt, QString &text, QChar passwordChar, int maxLength)
{
    if (!haveWidgets())
        return false;
    InputTextDialog dialog(prompt, text, passwordChar, maxLength, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on acceptance, so cancelling leaves the caller's text as it was.
    text = dialog.text();
    return true;
}

} // namespace

void InstallScreenPresenters()
{
    SetScreenPresenters({showBox, showInput});
}

// Installed with the application object, before main() can show anything.
Q_COREAPP_STARTUP_FUNCTION(InstallScreenPresenters)
