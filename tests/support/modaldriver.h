#pragma once

// Driving modal windows from a test. A modal window blocks the test in its exec(); the driver looks at
// QApplication::activeModalWidget() from the event loop that exec() runs and acts on the window there.
//
//     ModalDriver modals;
//     modals.whenModal<TFrmDenLu>([](TFrmDenLu *login) { QTest::mouseClick(login->btnCancel, Qt::LeftButton); });
//     startUp.run(); // shows the login, which the action closes
//
// A window the driver waits for that never comes fails the test (after `timeoutMs`, or at the latest when
// the driver is destroyed); a modal window left open with nothing to close it fails the test after
// DefaultTimeoutMs and is closed, so a test that goes wrong never hangs.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <source_location>
#include <type_traits>

class ModalDriver
{
public:
    static constexpr int DefaultTimeoutMs = 30000;

    struct Wait
    {
        QString title;           // the window title the modal window (or the window it hosts) must have; empty: any
        bool optional = false;   // the window may not come at all: no failure then
        bool every = false;      // acts on every such window while the driver lives, not only on the next one
        bool closeAfter = false; // a dialog the action left open is rejected afterwards
        bool *seen = nullptr;    // set to true when the action has run
        int timeoutMs = DefaultTimeoutMs;
    };

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    // Runs `action` on the next modal window of type W: the modal widget itself, or the visible W inside it
    // (the dialog hosting a function window has the window as a child). W defaults to any widget.
    template <class W = QWidget>
    void whenModal(std::function<void(std::type_identity_t<W> *)> action, Wait wait = {},
                   std::source_location where = std::source_location::current())
    {
        add(
            [](QWidget *modal) -> QWidget * {
                if (auto *w = qobject_cast<W *>(modal))
                    return w;
                for (W *w : modal->findChildren<W *>())
                    if (w->isVisible())
                        return w;
                return nullptr;
            },
            [action](QWidget *w) { action(static_cast<W *>(w)); }, std::move(wait), W::staticMetaObject.className(),
            where);
    }

    // Whether a window waited for (not optional, not every) has not come yet.
    bool pending() const;

    // Rejects (dialogs) or closes every modal window that is open.
    static void closeModals();

private:
    struct Entry;
    void add(std::function<QWidget *(QWidget *)> match, std::function<void(QWidget *)> act, Wait wait,
             const char *typeName, std::source_location where);
    void tick();

    QTimer m_timer;
    QList<std::shared_ptr<Entry>> m_entries;
    int m_running = 0;              // actions of this driver in progress (they may spin event loops of their own)
    QPointer<QWidget> m_unattended; // the modal window nothing has acted on, and since when
    QElapsedTimer m_unattendedSince;
};
