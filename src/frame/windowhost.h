#pragma once

// The window host: what a function window may ask of the main window without knowing it. The main window
// implements it and registers itself for its lifetime; feature folders open, activate and close windows only
// through it, so that they sit below the main window and never include it.

#include <QList>
#include <functional>

class QWidget;
class TFrmBase;

// Creates a function window (not yet shown); the host owns and hosts it.
using TWindowFactory = std::function<TFrmBase *()>;

template <class T> TWindowFactory windowFactory()
{
    return [] { return new T; };
}

class IWindowHost
{
public:
    virtual ~IWindowHost() = default;

    // Opens a new instance of a function window as a tab after testing permission `qx` (0 tests none);
    // nullptr when refused (the refusal has been shown). ChuShiZhi has run when it returns.
    virtual TFrmBase *openTabWindow(const TWindowFactory &create, int qx) = 0;
    // Hosts a window that is already created and initialised as a new, active tab.
    virtual void addTabWindow(TFrmBase *frm) = 0;
    // Brings the window's tab to the front.
    virtual void activateWindow(TFrmBase *frm) = 0;
    // The windows on the tabs, in tab order.
    virtual QList<TFrmBase *> childWindows() const = 0;
    // Ends the program without the closing question (after a restore, clearing all data, a signal).
    virtual void forcedClose() = 0;
};

// The registered host, or nullptr (a window used on its own, e.g. in a test).
IWindowHost *WindowHost();
void SetWindowHost(IWindowHost *host);

// Opens a new instance of T as a tab through the registered host; nullptr without a host or when refused.
template <class T> T *openTabWindow(int qx)
{
    IWindowHost *host = WindowHost();
    return host ? static_cast<T *>(host->openTabWindow(windowFactory<T>(), qx)) : nullptr;
}

// Shows an initialised window either modally (returns the dialog's result; the caller still owns the
// window) or, when `modal` is false and a host exists, as a tab that the host then owns (returns -1).
// Without a host a window is always shown modally.
int showFunctionWindow(TFrmBase *frm, bool modal, QWidget *parent = nullptr);
