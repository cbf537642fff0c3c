#include "app/signalshutdown.h"

#include "common/stopsignals.h"
#include "common/utils.h"
#include "frame/tfrmbase.h"
#include "frame/windowhost.h"
#include "gateway/accountsets.h"
#include "gateway/session.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Rejects every visible modal dialog, the innermost first.
void rejectModalDialogs()
{
    for (int guard = 0; guard < 32; ++guard) {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        // The backup's progress box refuses to close; it goes away when its work has stopped.
        if (dialog->objectName() == QLatin1String("ServiceProgressDialog"))
            break;
        dialog->done(QDialog::Rejected);
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && dialog->isModal() &&
            dialog->objectName() != QLatin1String("ServiceProgressDialog"))
            dialog->done(QDialog::Rejected);
    }
}

bool serviceRunning()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible() && w->objectName() == QLatin1String("ServiceProgressDialog"))
            return true;
    return false;
}

void endStep()
{
    // Ending quietly: no window asks about its unsaved changes on the way out.
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        if (auto *frm = qobject_cast<TFrmBase *>(w))
            frm->forgetChanges();
    rejectModalDialogs();
    IWindowHost *host = WindowHost();
    const auto *main = dynamic_cast<QWidget *>(host);
    if (main && main->isVisible())
        host->forcedClose();
    else if (!serviceRunning())
        QCoreApplication::exit(0);
}

} // namespace

void EndProgramQuietly()
{
    CancelServices();
    AskBeforeClose = false;
    SetMessageHandler([](MessageKind, const QString &, const QString &) { return false; });
    SetInputHandler([](const QString &, QString &) { return false; });
    endStep();
    // Windows that open on the way out (a box after the cancelled backup) are dealt with the same way until
    // the event loop has ended.
    static QPointer<QTimer> again;
    if (!again) {
        again = new QTimer(qApp);
        QObject::connect(again, &QTimer::timeout, qApp, &endStep);
        again->start(50);
    }
}

void EndOnStopSignals()
{
    WatchStopSignals([](int) {
        // At once, from the watcher's thread: the backup's worker stops even while the GUI thread is busy.
        CancelServices();
        QMetaObject::invokeMethod(qApp, &EndProgramQuietly, Qt::QueuedConnection);
    });
}
