#pragma once

#include "app/menutable.h"
#include "frame/windowhost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

class QLabel;
class QMenu;
class QTabWidget;
class TFrmBase;
class TBackupServer;
class TInstanceLock;
class TStartUp;
struct InstallSettings;

// 主窗口: the main window. A menu, one tab per open function window (the first tab is the graphic menu,
// which stays for the whole run), a status bar with the account set and the operator, and a busy banner
// for the start-up. Its first show starts the start-up sequence (TStartUp) from a one-shot timer.
class TFrmZuCuangKou : public QMainWindow, public IWindowHost
{
    Q_OBJECT
public:
    // `home`: the program home the start-up works in (already resolved from the command line).
    explicit TFrmZuCuangKou(const QString &home = {}, QWidget *parent = nullptr);
    ~TFrmZuCuangKou() override;

    // Status panels: the account set, the operator, a fixed text.
    void SetState();
    // Reads xtsz and the account set's type-ahead keys into CurXtszInfo and opens the template database,
    // behind the busy banner. True on success; a failure has shown its message.
    bool GetXtSz();
    // The schema upgrade of an account set from before barcodes: true when the account set is (now) current.
    bool JianCaSuJuKuSenJi();

    // Tabs are addressed by name; each carries the window shown on it (or an empty page).
    void tsAdd(const QString &vName, const QString &tsCaption, QWidget *page = nullptr);
    void TsActive(const QString &name);
    void TsFree(const QString &tsName);
    // Asks every hosted window to close, in tab order.
    void closeChild();

    // Opens a new instance of a function window as a tab after testing permission `qx`; nullptr when
    // refused. An open window of the same class is not reused.
    TFrmBase *DaKaiZiCuangKou(const TWindowFactory &create, int qx);
    template <class T> T *DaKaiZiCuangKou(int qx) { return static_cast<T *>(DaKaiZiCuangKou(windowFactory<T>(), qx)); }
    // Hosts a created window (fIsShowModal false, ChuShiZhi done) as a new active tab.
    void addTabWindow(TFrmBase *frm) override;

    // The window host of the function windows (IWindowHost).
    TFrmBase *openTabWindow(const TWindowFactory &create, int qx) override { return DaKaiZiCuangKou(create, qx); }
    void activateWindow(TFrmBase *frm) override;

    // Runs a menu entry as the menu does (permission, then window or action, or "not available").
    void runMenuEntry(const TMenuEntry &entry);

    // Closes without the closing question (after a failed start-up step, a restore, clearing all data).
    void forcedClose() override;

    // Shows the window as the program starts: maximised, on the screen and with the size to return to that it
    // had when it closed last (kept in the home's set/Set.Ini); the first time with the screen's size.
    void showAtStart();

    // The start-up's one-shot timer fires on the first show unless switched off (tests drive it).
    void setStartUpOnShow(bool on) { m_startUpOnShow = on; }
    QString home() const { return m_home; }
    TStartUp *startUp() const { return m_startUp.get(); }

    // The windows on the tabs, in tab order.
    QList<TFrmBase *> childWindows() const override;
    QString tabName(int index) const;
    int tabIndex(const QString &name) const;

    // Takes the lock of the program home for the rest of the run; false when another program holds it.
    bool lockHome(qint64 *holderPid);
    // Makes the backups sendora-admin asks for on this home for the rest of the run (after lockHome). A server
    // that cannot listen is logged; the program works on without it.
    void serveBackups(const InstallSettings &settings);

    QTabWidget *RPgc1 = nullptr;
    QLabel *statPanel[3] = {nullptr, nullptr, nullptr};
    QLabel *pnl1 = nullptr;
    QTimer tmr1;
    QList<QAction *> menuActions; // in menu-table order, separators included

signals:
    void startUpFinished(bool working);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void RPgc1Change(int index);
    void RPgc1Close(int index);
    void updateCloseButtons();
    void placeBanner();
    void runStartUp();
    void keepWindowPlace();

    QString m_home;
    bool m_startUpOnShow = true;
    bool m_shown = false;
    std::unique_ptr<TStartUp> m_startUp;
    std::unique_ptr<TInstanceLock> m_lock;
    std::unique_ptr<TBackupServer> m_backupServer; // stops before the lock goes
    QMenu *m_tabListMenu = nullptr;
};
