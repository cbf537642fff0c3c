#pragma once

#include "gateway/commandreceiver.h"

#include <QSize>
#include <QString>
#include <QWidget>

class QDialog;
class QScreen;
struct TCommandInfo;

// The first size of a top-level window `top` that wants `wanted`: no larger than the available area of `screen`
// (the window's own, or the primary one, when null) less the window's frame, and no smaller than its layout
// needs. A window whose minimum is larger than the screen keeps that minimum.
QSize FitToScreen(const QWidget *top, QSize wanted, const QScreen *screen = nullptr);

// 窗体基类: the base of every function window. A function window is hosted either as a tab page of the main
// window or, for pickers and dialogs, wrapped in a modal QDialog (`showModalDialog`). It remembers its size
// in `fIniFile` under section `sName`, keeps the column layouts of its grids (TGridLayoutBinding children) and
// receives change notifications from the data module while it lives.
class TFrmBase : public QWidget, public ICommandReceiver
{
    Q_OBJECT
public:
    explicit TFrmBase(QWidget *parent = nullptr);
    ~TFrmBase() override;

    // Initial values: concrete windows set sName, captions, tables, permissions, column sets here.
    virtual void ChuShiZhi() {}
    // Reaction to a change notification; empty in the base.
    void ExecuteCmd(const TCommandInfo &cmd) override;
    // Runs after the window is first shown (tab or dialog), once; loads data in concrete windows.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Returning false keeps the window open (e.g. unsaved changes the operator wants to keep).
    virtual bool FormCloseQuery() { return true; }

    // Unsaved changes: a window that edits a record says what a save would write (EditedState) and marks the
    // state it loaded or saved (markUnchanged). Closing it otherwise — 取消, Escape, the title bar, a tab's
    // close button, quitting — asks first (confirmDiscard); a window without changes closes without a word.
    bool hasUnsavedChanges();
    // Asks before unsaved changes are thrown away; true when the window may close. After a yes, or for a
    // window without changes, nothing is asked again until the next markUnchanged.
    bool confirmDiscard();
    // The changes are given up without a question (a forced shut-down).
    void forgetChanges() { m_tracking = false; }

    // Runs the window modally inside a dialog; returns the dialog's result. fIsShowModal is true meanwhile.
    int showModalDialog(QWidget *parent = nullptr);
    // Closes the window: the tab (and the window) when hosted as a tab, the dialog when modal.
    void closeWindow(int result = 0);
    // The dialog hosting a modal window, or nullptr.
    QDialog *hostDialog() const { return m_dialog; }
    // The window's handle: unique among all windows of the run (never reused), for tab names and for
    // TCommandInfo::CtrlFormHandle.
    quintptr handle() const { return m_handle; }
    // "_" + sName + the handle: the name of this window's tab.
    QString makeTabSheetName() const;
    // Writes the layout of every grid bound to the window (its TGridLayoutBinding children). The window
    // does it itself when it closes (tab or dialog) and when it is freed; a layout is written once.
    void saveLayouts();

    QString sName;
    QString TabSheetName;
    bool fIsShowModal = false;
    QString fIniFile;
    QString fConfigPath;
    // The size a window has before any saved size applies (the "designed" size).
    QSize designedSize{800, 600};

signals:
    // The tab host listens to rename its tab when the caption changes.
    void captionChanged(const QString &caption);
    void closed(TFrmBase *window);

protected:
    // What a save would write, as one comparable text (empty for a window that edits nothing). A window may
    // first hand an open cell editor's text to its cell.
    virtual QString EditedState() { return {}; }
    // The question before unsaved changes are thrown away.
    virtual QString DiscardQuestion() const;
    // The present state is the saved one: after loading, after each save.
    void markUnchanged();

    // A window of the account set: its caption, its fixed name (sName) and the current account set's Set.Ini
    // and folder for its settings and layouts. Base windows call it with their kind's names.
    void nameAccountSetWindow(QStringView caption, QStringView name);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rememberSize();
    QDialog *m_dialog = nullptr;
    bool m_shownOnce = false;
    bool m_tracking = false;
    QString m_savedState;
    quintptr m_handle = 0;
};
