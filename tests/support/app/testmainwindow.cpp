#include "testmainwindow.h"

#include "frame/tfrmbase.h"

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
    if (!QTest::qWaitFor([frm] { return frm->isVisible(); }) || !QTest::qWaitForWindowExposed(frm))
        QTest::qFail("The opened window was not shown", __FILE__, __LINE__);
}

} // namespace testharness
