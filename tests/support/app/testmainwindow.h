#pragma once

// The program's main window for tests that open function windows as the operator does: through the main
// window's DaKaiZiCuangKou (permission tested first, the window initialised and put on a new tab).
//
//     TestMainWindow main;                                   // shown, its start-up switched off
//     auto *w = openWindow<TFrmSangPinZiLiaoGuanLi>(2);      // nullptr when refused (the message was shown)

#include "app/tfrmzucuangkou.h"

#include <QStringList>
#include <QTest>
#include <functional>

class TFrmBase;

class TestMainWindow
{
public:
    TestMainWindow();
    // Destroys the main window with every window on its tabs; the operator's session (CurUser) ends with
    // it, as when the program ends.
    ~TestMainWindow();
    TestMainWindow(const TestMainWindow &) = delete;
    TestMainWindow &operator=(const TestMainWindow &) = delete;

    TFrmZuCuangKou &window() { return *m_window; }
    TFrmZuCuangKou *operator->() { return m_window; }
    // The one that lives, nullptr when none does.
    static TestMainWindow *current();

private:
    TFrmZuCuangKou *m_window;
    TestMainWindow *m_previous;
};

namespace testharness {
// The living TestMainWindow's window; fails the test and returns nullptr when there is none.
TFrmZuCuangKou *mainWindowForOpen();
// Waits until the window opened on its tab is shown (its FormShow has run).
void waitShown(TFrmBase *frm);
} // namespace testharness

// Opens a new T on a tab of the living TestMainWindow, after the permission test of `qx`, and waits until it
// is shown. nullptr when refused (the refusal's message went to the message handler) or without a main window.
template <class T> T *openWindow(int qx)
{
    TFrmZuCuangKou *main = testharness::mainWindowForOpen();
    if (!main)
        return nullptr;
    T *frm = main->DaKaiZiCuangKou<T>(qx);
    if (frm)
        testharness::waitShown(frm);
    return frm;
}

// What `action` shows the operator on `main`, in order: "tab:" + the class of a window it put on a new tab
// (first), "modal:" + the class of each modal window (closed unanswered), "input:" + each prompt
// (cancelled), "file:" + the title of each file dialog (cancelled), "box:" + the text of each message box
// (questions answered no).
QStringList WhatItShows(TFrmZuCuangKou &main, const std::function<void()> &action);
