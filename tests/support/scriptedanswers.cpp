/*
 * Routes the program's message and input boxes to the newest living ScriptedAnswers that took the
 * hook. Each hook has its own list of instances; constructor and destructor change the list and
 * then install a handler for whichever instance is last. The handler records the box and answers
 * it from the script. The lists have no lock, so instances belong on one thread.
 */
#include "scriptedanswers.h"

using namespace Qt::StringLiterals;

namespace {

// The instances holding each hook, oldest first; the last one is installed.
QList<ScriptedAnswers *> &messageOwners()
{
    static QList<ScriptedAnswers *> owners;
    return owners;
}

QList<ScriptedAnswers *> &inputOwners()
{
    static QList<ScriptedAnswers *> owners;
    return owners;
}

} // namespace

// The hooks are installed through these two, which know the private callbacks.
struct ScriptedAnswersHooks
{
    static void installMessages()
    {
        if (messageOwners().isEmpty()) {
            SetMessageHandler({});
            return;
        }
        // The handler keeps a bare pointer, so it must be replaced before its owner is gone; the
        // destructor does that.
        ScriptedAnswers *owner = messageOwners().last();
        SetMessageHandler([owner](MessageKind kind, const QString &caption, const QString &text) {
            return owner->onMessage(kind, caption, text);
        });
    }
    static void installInputs()
    {
        if (inputOwners().isEmpty()) {
            SetInputHandler({});
            return;
        }
        ScriptedAnswers *owner = inputOwners().last();
        SetInputHandler([owner](const QString &prompt, QString &text) { return owner->onInput(prompt, text); });
    }
};

ScriptedAnswers::ScriptedAnswers(bool defaultAnswer, Hooks hooks) : m_hooks(hooks), m_defaultAnswer(defaultAnswer)
{
    if (m_hooks != InputsOnly) {
        messageOwners().append(this);
        ScriptedAnswersHooks::installMessages();
    }
    if (m_hooks != MessagesOnly) {
        inputOwners().append(this);
        ScriptedAnswersHooks::installInputs();
    }
}

ScriptedAnswers::ScriptedAnswers(QList<Input> inputs, Hooks hooks) : ScriptedAnswers(true, hooks)
{
    m_inputs = std::move(inputs);
}

ScriptedAnswers::~ScriptedAnswers()
{
    // Instances may go in any order: with A, B and C alive, destroying B leaves C installed, and
    // destroying C then brings back A. removeOne is false for a hook this instance never took,
    // which is then left alone.
    if (messageOwners().removeOne(this))
        ScriptedAnswersHooks::installMessages();
    if (inputOwners().removeOne(this))
        ScriptedAnswersHooks::installInputs();
}

ScriptedAnswers &ScriptedAnswers::answer(QList<bool> answers)
{
    m_answers += answers;
    return *this;
}

ScriptedAnswers &ScriptedAnswers::input(QList<Input> inputs)
{
    m_inputs += inputs;
    return *this;
}

ScriptedAnswers &ScriptedAnswers::inputTexts(const QStringList &texts)
{
    // Each text becomes an answer with a value, so an empty string confirms the box with empty
    // text and does not cancel it.
    for (const QString &t : texts)
        m_inputs << t;
    return *this;
}

ScriptedAnswers &ScriptedAnswers::setDefaultAnswer(bool answer)
{
    m_defaultAnswer = answer;
    return *this;
}

ScriptedAnswers &ScriptedAnswers::setDefaultInput(Input text)
{
    m_defaultInput = std::move(text);
    return *this;
}

ScriptedAnswers &ScriptedAnswers::answerInputsWith(std::function<Input(const QString &)> answerer)
{
    // While this is set, queued inputs stay untouched; an empty function puts the queue back in
    // use.
    m_answerer = std::move(answerer);
    return *this;
}

QStringList ScriptedAnswers::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}

QString ScriptedAnswers::allText() const
{
    QStringList all;
    for (const Message &m : messages)
        all << m.caption + u' ' + m.text;
    return all.join(u'\n');
}

void ScriptedAnswers::clear()
{
    messages.clear();
    prompts.clear();
}

bool ScriptedAnswers::onMessage(MessageKind kind, const QString &caption, const QString &text)
{
    messages.append({kind, caption, text});
    // Only questions use up the queue, so a notice between two questions does not shift their
    // answers: after answer({false, true}), question, notice, question give false, then true.
    if (kind != MessageKind::Question)
        return m_defaultAnswer; // what the box returns is not looked at
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}

bool ScriptedAnswers::onInput(const QString &prompt, QString &text)
{
    prompts << prompt;
    Input answer;
    if (m_answerer)
        answer = m_answerer(prompt);
    else
        answer = m_inputs.isEmpty() ? m_defaultInput : m_inputs.takeFirst();
    // A queued entry without a value cancels just this one prompt. The caller's text is left as it
    // was on cancel.
    if (!answer)
        return false;
    text = *answer;
    return true;
}
