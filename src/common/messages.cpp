// The message boxes and the input box, and the handlers that take their place in tests and on the console.

#include "utils.h"

#include "inputtextdialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

MessageHandler &messageHandler()
{
    static MessageHandler h;
    return h;
}

InputHandler &inputHandler()
{
    static InputHandler h;
    return h;
}

bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Without a handler and without a widget application (a console program) a box cannot be shown: the text
// goes to standard error so that it is not lost, and questions are answered no.
bool showBox(MessageKind kind, const QString &caption, const QString &text)
{
    if (const MessageHandler &h = messageHandler())
        return h(kind, caption, text);
    if (!haveWidgets()) {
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
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void SetMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void ShowTiShi(const QString &text)
{
    showBox(MessageKind::Info, QStringLiteral("友情提示："), text);
}

bool AskYesNo(const QString &text)
{
    return showBox(MessageKind::Question, QStringLiteral("友情提示："), text);
}

void ShowErrorAndLog(const QString &message, const QString &detail, const QString &logFile, qint64 errorNo)
{
    showBox(MessageKind::Error, QStringLiteral("软件出错："),
            message + QStringLiteral("错误号为：") + QString::number(errorNo));
    WriteLog(detail, logFile, errorNo);
}

void SetInputHandler(InputHandler handler)
{
    inputHandler() = std::move(handler);
}

bool InputText(const QString &prompt, QString &text, QChar passwordChar, int maxLength)
{
    if (const InputHandler &h = inputHandler()) {
        QString answer = text;
        if (!h(prompt, answer))
            return false;
        text = maxLength > 0 ? answer.left(maxLength) : answer;
        return true;
    }
    if (!haveWidgets())
        return false;
    InputTextDialog dialog(prompt, text, passwordChar, maxLength, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}
