// The message boxes and the input box: the handlers that take their place in tests and on the console, else
// the screen presenters the widgets library installs.

#include "utils.h"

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

ScreenPresenters &presenters()
{
    static ScreenPresenters p;
    return p;
}

// Without a handler and without a screen (a console program) a box cannot be shown: the text goes to
// standard error so that it is not lost, and questions are answered no.
bool showBox(MessageKind kind, const QString &caption, const QString &text)
{
    if (const MessageHandler &h = messageHandler())
        return h(kind, caption, text);
    if (presenters().box)
        return presenters().box(kind, caption, text);
    std::fprintf(stderr, "%s %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    return false;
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

void ShowMessageBox(MessageKind kind, const QString &caption, const QString &text)
{
    showBox(kind, caption, text);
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
    if (presenters().input)
        return presenters().input(prompt, text, passwordChar, maxLength);
    return false;
}

void SetScreenPresenters(ScreenPresenters presenters_)
{
    presenters() = presenters_;
}
