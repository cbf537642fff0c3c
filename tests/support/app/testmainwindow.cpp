/*
 * Keeps the main window that tests work on and records what an action brings up on it. Each
 * TestMainWindow puts itself on top of a chain that starts at one static pointer, and openWindow
 * reaches the window through that pointer. Nested instances must therefore be destroyed in reverse
 * order of creation. WhatItShows needs no such instance, as it takes its window as an argument.
 */
#include "testmainwindow.h"

#include "frame/filedialogs.h"
#include "frame/tfrmbase.h"
#include "modaldriver.h"
#include "scriptedanswers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTabWidget>

namespace {

TestMainWindow *&living()
{
    static TestMainWindow *w = nullptr;
    return w;
}

} // namespace

TestMainWindow::TestMainWindow() : m_window(new TFrmZuCuangKou), m_previous(living())
{
    living() = this;
    m_window->setStartUpOnShow(false);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        QTest::qFail("The main window was not shown", __FILE__, __LINE__);
}

TestMainWindow::~TestMainWindow()
{
    // Unlinked before the delete, so that code run by the window's destruction no longer gets this
    // instance from current().
    living() = m_previous;
    delete m_window;
}

TestMainWindow *TestMainWindow::current()
{
    return living();
}

namespace testharness {

TFrmZuCuangKou *mainWindowForOpen()
{
    if (TestMainWindow *main = TestMainWindow::current())
        return &main->window();
    QTest::qFail("openWindow needs a living TestMainWindow", __FILE__, __LINE__);
    return nullptr;
}

void waitShown(TFrmBase *frm)
{
    // Exposure is awaited only once the widget is visible. Each wait has its own default limit of
    // five seconds, so a failure can take about ten.
    if (!QTest::qWaitFor([frm] { return frm->isVisible(); }) || !QTest::qWaitForWindowExposed(frm))
        QTest::qFail("The opened window was not shown", __FILE__, __LINE__);
}

} // namespace testharness

// Hooks and drivers append to one list while the action runs. Tab and box entries are added
// afterwards, so their places don't tell when they appeared: a box shown before a modal window is
// still listed after it.
QStringList WhatItShows(TFrmZuCuangKou &main, const std::function<void()> &action)
{
    QStringList seen;
    ScriptedAnswers capture(false);
    capture.answerInputsWith([&](const QString &prompt) -> ScriptedAnswers::Input {
        seen << QStringLiteral("input:") + prompt;
        return std::nullopt;
    });
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
        seen << QStringLiteral("file:") + r.Title;
        return QString();
    });
    {
        ModalDriver modals;
        // With `every` the entry stays in use after a match and has no time limit, so an action
        // that opens no modal window passes.
        modals.whenModal(
            [&](QWidget *m) {
                auto *frm = m->findChild<TFrmBase *>();
                seen << QStringLiteral("modal:") +
                            QString::fromLatin1((frm ? static_cast<QWidget *>(frm) : m)->metaObject()->className());
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->reject();
            },
            {.every = true});
        const int tabsBefore = main.RPgc1->count();
        action();
        QCoreApplication::processEvents();
        // Compares counts only: 2 tabs before and 3 after give one entry, for the current tab,
        // while a tab opened and closed again within the action gives none.
        if (main.RPgc1->count() > tabsBefore)
            seen.prepend(QStringLiteral("tab:") +
                         QString::fromLatin1(main.RPgc1->currentWidget()->metaObject()->className()));
    }
    SetFileDialogHook({});
    for (const ScriptedAnswers::Message &m : capture.messages)
        seen << QStringLiteral("box:") + m.text;
    return seen;
}
