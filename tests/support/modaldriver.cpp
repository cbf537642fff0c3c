#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;

struct ModalDriver::Entry
{
    std::function<QWidget *(QWidget *)> match;
    std::function<void(QWidget *)> act;
    Wait wait;
    QString typeName;
    std::source_location where;
    QElapsedTimer since;
    bool running = false;
    bool done = false;

    QString describe() const
    {
        QString s = typeName;
        if (!wait.title.isEmpty())
            s += u" \""_s + wait.title + u'"';
        return s;
    }
    void fail(const QString &message) const
    {
        // Reported at the test's line that asked for the window.
        QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
    }
};

ModalDriver::ModalDriver()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
}

ModalDriver::~ModalDriver()
{
    m_timer.stop();
    for (const auto &e : std::as_const(m_entries)) {
        if (!e->done && !e->wait.optional && !e->wait.every && !QTest::currentTestFailed()) {
            e->fail(u"The modal window "_s + e->describe() + u" never came up"_s);
            break;
        }
    }
}

void ModalDriver::add(std::function<QWidget *(QWidget *)> match, std::function<void(QWidget *)> act, Wait wait,
                      const char *typeName, std::source_location where)
{
    auto e = std::make_shared<Entry>();
    e->match = std::move(match);
    e->act = std::move(act);
    e->wait = std::move(wait);
    e->typeName = QString::fromLatin1(typeName);
    e->where = where;
    e->since.start();
    m_entries << e;
}

bool ModalDriver::pending() const
{
    for (const auto &e : m_entries)
        if (!e->done && !e->wait.optional && !e->wait.every)
            return true;
    return false;
}

void ModalDriver::closeModals()
{
    for (int guard = 0; guard < 100; ++guard) {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
        QCoreApplication::processEvents();
    }
}

void ModalDriver::tick()
{
    // A window waited for in vain fails the test; whatever modal window is open instead is closed, so that
    // the test goes on to its end.
    for (const auto &e : std::as_const(m_entries)) {
        if (e->done || e->running || e->wait.optional || e->wait.every || e->since.elapsed() < e->wait.timeoutMs)
            continue;
        e->done = true;
        QWidget *m = QApplication::activeModalWidget();
        e->fail(u"No modal window "_s + e->describe() + u" within "_s + QString::number(e->wait.timeoutMs) + u" ms"_s +
                (m ? u" (open instead: "_s + QString::fromLatin1(m->metaObject()->className()) + u" \""_s +
                         m->windowTitle() + u"\")"_s
                   : QString()));
        closeModals();
        return;
    }

    QWidget *m = QApplication::activeModalWidget();
    if (!m || !m->isVisible()) {
        m_unattended = nullptr;
        return;
    }
    for (const auto &e : std::as_const(m_entries)) {
        if (e->done || e->running)
            continue;
        QWidget *target = e->match(m);
        if (!target)
            continue;
        if (!e->wait.title.isEmpty() && m->windowTitle() != e->wait.title && target->windowTitle() != e->wait.title)
            continue;
        if (!m->isActiveWindow()) {
            // Focus and keys reach a window only once it is active, which a loaded machine may deliver well
            // after the window is shown; a window that never becomes active is acted on all the same.
            QPointer<QWidget> shown(m);
            e->running = true;
            ++m_running;
            QTest::qWaitForWindowActive(m, 10000);
            --m_running;
            e->running = false;
            if (!shown || !shown->isVisible() || !(target = e->match(m)))
                return; // gone meanwhile: looked at again on the next tick
        }
        if (!e->wait.every)
            e->done = true;
        if (e->wait.seen)
            *e->wait.seen = true;
        std::shared_ptr<Entry> keep = e; // the action may add waits
        QPointer<QWidget> alive(m);
        keep->running = true;
        ++m_running;
        keep->act(target);
        --m_running;
        keep->running = false;
        if (keep->wait.closeAfter && alive && alive->isVisible()) {
            if (auto *d = qobject_cast<QDialog *>(alive.data()))
                d->reject();
        }
        m_unattended = nullptr;
        return;
    }

    // A modal window nothing acts on: after a while the test has gone wrong.
    if (m_running > 0)
        return;
    if (m_unattended != m) {
        m_unattended = m;
        m_unattendedSince.start();
        return;
    }
    if (m_unattendedSince.elapsed() >= DefaultTimeoutMs) {
        m_unattended = nullptr;
        QTest::qFail(qPrintable(u"The modal window "_s + QString::fromLatin1(m->metaObject()->className()) + u" \""_s +
                                m->windowTitle() + u"\" stayed open with nothing to close it"_s),
                     __FILE__, __LINE__);
        closeModals();
    }
}
