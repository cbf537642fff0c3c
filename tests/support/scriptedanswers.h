#pragma once

// Scripted answers to the message boxes and input boxes of the program (ShowTiShi, AskYesNo,
// ShowErrorAndLog, InputText): while one lives, nothing reaches the screen, every box is recorded and every
// question and prompt is answered from its script.

#include "common/utils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ScriptedAnswers
{
public:
    struct Message
    {
        MessageKind kind;
        QString caption;
        QString text;
    };
    // Which of the two hooks an instance takes over; the other stays with whoever had it.
    enum Hooks
    {
        MessagesAndInputs,
        MessagesOnly,
        InputsOnly
    };
    using Input = std::optional<QString>; // an answer to a prompt; no value cancels the box

    // Questions are answered `defaultAnswer` once the queued answers are used up; prompts are cancelled
    // once the queued inputs are used up (see setDefaultInput).
    explicit ScriptedAnswers(bool defaultAnswer = true, Hooks hooks = MessagesAndInputs);
    // Inputs only: the prompts answered in this order, then cancelled.
    explicit ScriptedAnswers(QList<Input> inputs, Hooks hooks = InputsOnly);
    // Gives the hooks back to the instance that had them before (or to the screen when there was none).
    ~ScriptedAnswers();
    ScriptedAnswers(const ScriptedAnswers &) = delete;
    ScriptedAnswers &operator=(const ScriptedAnswers &) = delete;

    // The script. Queued answers are used first, in order, then the defaults.
    ScriptedAnswers &answer(QList<bool> answers);          // questions (AskYesNo)
    ScriptedAnswers &input(QList<Input> inputs);           // prompts (InputText)
    ScriptedAnswers &inputTexts(const QStringList &texts); // prompts, each answered with a text
    ScriptedAnswers &setDefaultAnswer(bool answer);
    ScriptedAnswers &setDefaultInput(Input text);
    // A prompt goes to `answerer` instead of the queue when set (for answers that depend on the prompt).
    ScriptedAnswers &answerInputsWith(std::function<Input(const QString &prompt)> answerer);

    // What was shown: every box in order, every prompt in order.
    QList<Message> messages;
    QStringList prompts;
    // The texts of the boxes, in order.
    QStringList texts() const;
    // Caption and text of every box, one line each, for quick contains() checks.
    QString allText() const;
    // Forgets what was shown (the script stays).
    void clear();

private:
    friend struct ScriptedAnswersHooks;
    bool onMessage(MessageKind kind, const QString &caption, const QString &text);
    bool onInput(const QString &prompt, QString &text);

    Hooks m_hooks;
    bool m_defaultAnswer;
    Input m_defaultInput;
    QList<bool> m_answers;
    QList<Input> m_inputs;
    std::function<Input(const QString &)> m_answerer;
};
