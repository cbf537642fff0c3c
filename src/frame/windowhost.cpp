/*
 * Holds one window host and opens function windows through it.
 */
#include "frame/windowhost.h"

#include "frame/tfrmbase.h"

namespace {

IWindowHost *g_host = nullptr;

} // namespace

IWindowHost *WindowHost()
{
    return g_host;
}

void SetWindowHost(IWindowHost *host)
{
    g_host = host;
}

int showFunctionWindow(TFrmBase *frm, bool modal, QWidget *parent)
{
    // Without a host, even a non-modal window runs modally.
    if (modal || !g_host)
        return frm->showModalDialog(parent);
    g_host->addTabWindow(frm);
    return -1;
}
