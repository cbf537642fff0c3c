/*
 * Is the program's main window: it builds the menu, the status bar and the tab pages, and runs the
 * start-up shortly after the first show. A menu entry passes its permission and availability
 * checks in runMenuEntry() and then opens a tab or runs its function. Tabs are addressed by the
 * name kept in their tab data, since positions shift when others close. A function window removes
 * its tab by its closed signal, which leads to TsFree(). Closing the program asks first, then
 * every window with unsaved changes, and only then saves the window's place and closes the data
 * module.
 */
#include "app/tfrmzucuangkou.h"

#include "app/startup.h"
#include "app/tfrmtuxincandan.h"
#include "frame/tfrmbase.h"
#include "common/datapacket.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/apphome.h"
#include "gateway/backupserver.h"
#include "gateway/gatewaylog.h"
#include "gateway/instancelock.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/schemaupgrade.h"
#include "gateway/tdm1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Builds the window without reading any data; that is left to the start-up, which the timer
// triggers after the first show.
TFrmZuCuangKou::TFrmZuCuangKou(const QString &home, QWidget *parent) : QMainWindow(parent), m_home(home)
{
    setObjectName(u"FrmZuCuangKou"_s);
    setMinimumSize(1024, 500);
    SetWindowHost(this);

    RPgc1 = new QTabWidget(this);
    RPgc1->setObjectName(u"RPgc1"_s);
    RPgc1->setTabsClosable(true);
    RPgc1->setMovable(false);
    RPgc1->setDocumentMode(true);
    RPgc1->tabBar()->setElideMode(Qt::ElideNone);
    RPgc1->tabBar()->setUsesScrollButtons(true);
    RPgc1->setStyleSheet(u"QTabBar::tab:selected { font-weight: bold; }"_s);
    auto *tabList = new QToolButton(RPgc1);
    tabList->setObjectName(u"btnTabList"_s);
    tabList->setArrowType(Qt::DownArrow);
    tabList->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_s);
    tabList->setToolTip(u"已打开的窗口"_s);
    tabList->setAutoRaise(true);
    tabList->setPopupMode(QToolButton::InstantPopup);
    m_tabListMenu = new QMenu(tabList);
    tabList->setMenu(m_tabListMenu);
    // Rebuilt at each opening, so the list always matches the open tabs. clear() deletes the
    // menu's old actions together with their connections.
    connect(m_tabListMenu, &QMenu::aboutToShow, this, [this] {
        m_tabListMenu->clear();
        for (int i = 0; i < RPgc1->count(); ++i) {
            QAction *a = m_tabListMenu->addAction(RPgc1->tabText(i));
            a->setCheckable(true);
            a->setChecked(i == RPgc1->currentIndex());
            // Captures the name rather than i, which another tab's closing could make wrong.
            connect(a, &QAction::triggered, this, [this, name = tabName(i)] { TsActive(name); });
        }
    });
    RPgc1->setCornerWidget(tabList, Qt::TopRightCorner);
    connect(RPgc1, &QTabWidget::currentChanged, this, &TFrmZuCuangKou::RPgc1Change);
    connect(RPgc1, &QTabWidget::tabCloseRequested, this, &TFrmZuCuangKou::RPgc1Close);
    setCentralWidget(RPgc1);

    buildMenu();
    buildStatusBar();

    // Belongs to no layout: placeBanner() positions it over the tabs, and resizeEvent() keeps it
    // there.
    pnl1 = new QLabel(this);
    pnl1->setObjectName(u"pnl1"_s);
    pnl1->setAlignment(Qt::AlignCenter);
    pnl1->setAutoFillBackground(true);
    pnl1->setStyleSheet(u"QLabel { background-color: red; color: white; font-weight: bold; font-size: 16pt; }"_s);
    pnl1->hide();

    tmr1.setSingleShot(true);
    connect(&tmr1, &QTimer::timeout, this, &TFrmZuCuangKou::runStartUp);
}

TFrmZuCuangKou::~TFrmZuCuangKou()
{
    tmr1.stop();
    // Withdraws only its own registration, so a host registered by someone else since then stays.
    if (WindowHost() == this)
        SetWindowHost(nullptr);
    // The operator's session ends with the main window.
    CurUser = TUser();
}

// Creates the menus on demand from the entries' paths. menuActions also receives the separators
// and so corresponds to mainMenuEntries() one for one.
void TFrmZuCuangKou::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"mm1"_s);
    QHash<QString, QMenu *> menus; // by path joined with "/"
    // Walks the path and creates what is missing. For {"A", "B"} the keys are "/A" and "/A/B", so
    // menus of equal name under different parents stay apart. An empty path gives a null menu, so
    // each entry needs at least one menu above it.
    auto menuFor = [&](const QStringList &where) {
        QMenu *parentMenu = nullptr;
        QString key;
        for (const QString &part : where) {
            key += u'/' + part;
            // A reference into the hash, null for a new key, so that assigning m also stores the
            // menu. It may be used only until the next insertion, which comes with the next part.
            QMenu *&m = menus[key];
            if (!m) {
                m = parentMenu ? parentMenu->addMenu(part) : bar->addMenu(part);
                m->setObjectName(u"menu"_s + key);
            }
            parentMenu = m;
        }
        return parentMenu;
    };
    for (const TMenuEntry &e : mainMenuEntries()) {
        if (e.kind == TMenuEntry::Separator) {
            menuActions << menuFor(e.path)->addSeparator();
            continue;
        }
        // The last part of the path stands for the entry itself and is left out; a separator's
        // path consists of menus only.
        QAction *a = menuFor(e.path.mid(0, e.path.size() - 1))->addAction(e.caption());
        a->setObjectName(e.name);
        // Keeps a reference to the entry, so the list behind mainMenuEntries() has to outlive
        // these actions.
        connect(a, &QAction::triggered, this, [this, &e] { runMenuEntry(e); });
        menuActions << a;
    }
}

void TFrmZuCuangKou::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"stat1"_s);
    bar->setSizeGripEnabled(false);
    const int widths[3] = {250, 200, 50};
    for (int i = 0; i < 3; ++i) {
        statPanel[i] = new QLabel(bar);
        statPanel[i]->setObjectName(u"stat1Panel%1"_s.arg(i));
        statPanel[i]->setMinimumWidth(widths[i]);
        statPanel[i]->setFrameShape(QFrame::StyledPanel);
        statPanel[i]->setFrameShadow(QFrame::Sunken);
        statPanel[i]->setContentsMargins(4, 0, 4, 0);
    }
    statPanel[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(statPanel[0]);
    bar->addWidget(statPanel[1]);
    // A permanent widget sits at the right edge and is not covered by temporary messages, unlike
    // the other two.
    bar->addPermanentWidget(statPanel[2]);
}

// Nothing calls this by itself when CurZtInfo or CurUser changes; whoever changes them has to call
// it.
void TFrmZuCuangKou::SetState()
{
    statPanel[0]->setText(u"当前账套： "_s + CurZtInfo.Name);
    statPanel[1]->setText(u"登录操作员： "_s + CurUser.Name);
    statPanel[2]->setText(u"单机版"_s);
}

bool TFrmZuCuangKou::JianCaSuJuKuSenJi()
{
    // The leading :: picks the free function; without it the member would be found instead.
    return Dm1 && ::JianCaSuJuKuSenJi(*Dm1);
}

// At a height of 500 the banner's top lies at 217, slightly above the middle.
void TFrmZuCuangKou::placeBanner()
{
    pnl1->setGeometry(0, int(height() / 2.3), width(), 45);
}

// Loads the account set's settings under a banner. CurXtszInfo is assigned only at the end, so a
// failure at any step returns false with the previous settings in force.
bool TFrmZuCuangKou::GetXtSz()
{
    pnl1->setText(u"正在载入用户配置。。。"_s);
    placeBanner();
    pnl1->raise();
    pnl1->show();
    // processEvents() below would also deliver clicks and keys; the disabled window keeps the
    // operator from starting something in the middle of loading.
    setEnabled(false);
    // Lets the banner be painted before the queries block the event loop.
    QCoreApplication::processEvents();
    // Its destructor hides the banner and enables the window on every way out, the early returns
    // included.
    struct Restore
    {
        TFrmZuCuangKou *w;
        ~Restore()
        {
            w->pnl1->hide();
            w->setEnabled(true);
        }
    } restore{this};

    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({u"select * from xtsz"_s}, Qx::WuXu, data) || data.isEmpty())
        return false;
    // Starts from the current record, so that fields neither reader fills keep their values.
    TXtszInfo info = CurXtszInfo;
    if (data.first().rowCount() > 0) {
        info.readDecimalsAndTexts(data.first(), 0);
        info.readSwitches(data.first(), 0);
    } else {
        // No row in xtsz is not an error: the account set then works with the default settings.
        const TXtszInfo defaults;
        info = defaults;
    }
    if (!Dm1->ConToDyMbDb())
        return false;
    // These two come from the account set's ini file, not from xtsz, and are therefore read in
    // both cases.
    info.QiYonShiShiTiShi = SetIni::QiYonShiShiTiShi.read(CurZtInfo.IniFile);
    info.ShiShiTiShiHs = SetIni::ShiShiTiShiHangSu.read(CurZtInfo.IniFile);
    // Assigned before the notification, so that whoever reacts to it reads the new record.
    CurXtszInfo = info;
    CurXtszInfoChanged();
    return true;
}

// ---------------------------------------------------------------- tabs

QString TFrmZuCuangKou::tabName(int index) const
{
    // For an index without a tab the data is invalid and the name comes out empty.
    return RPgc1->tabBar()->tabData(index).toString();
}

int TFrmZuCuangKou::tabIndex(const QString &name) const
{
    for (int i = 0; i < RPgc1->count(); ++i) {
        if (tabName(i) == name)
            return i;
    }
    return -1;
}

// Adding the first tab makes it current and emits currentChanged before its name is set. Later
// tabs emit nothing here, so the close buttons are updated explicitly. Without a page an empty one
// is put in, which gets no close button.
void TFrmZuCuangKou::tsAdd(const QString &vName, const QString &tsCaption, QWidget *page)
{
    if (!page)
        page = new QWidget;
    const int i = RPgc1->addTab(page, tsCaption);
    RPgc1->tabBar()->setTabData(i, vName);
    updateCloseButtons();
}

void TFrmZuCuangKou::TsActive(const QString &name)
{
    const int i = tabIndex(name);
    if (i >= 0)
        RPgc1->setCurrentIndex(i);
}

void TFrmZuCuangKou::activateWindow(TFrmBase *frm)
{
    if (frm && !frm->TabSheetName.isEmpty())
        TsActive(frm->TabSheetName);
}

// An unknown name is ignored, so a repeated closed signal does no harm.
void TFrmZuCuangKou::TsFree(const QString &tsName)
{
    const int i = tabIndex(tsName);
    if (i < 0)
        return;
    QWidget *page = RPgc1->widget(i);
    RPgc1->removeTab(i);
    // removeTab() does not delete the page. As this usually runs inside the page's own closed
    // signal, the deletion has to wait for the event loop.
    if (page)
        page->deleteLater();
    updateCloseButtons();
}

QList<TFrmBase *> TFrmZuCuangKou::childWindows() const
{
    QList<TFrmBase *> list;
    for (int i = 0; i < RPgc1->count(); ++i) {
        if (auto *frm = qobject_cast<TFrmBase *>(RPgc1->widget(i)))
            list << frm;
    }
    return list;
}

void TFrmZuCuangKou::closeChild()
{
    // Works on a copy of the list, because each closed window takes its tab out of RPgc1 during
    // the loop.
    const QList<TFrmBase *> children = childWindows();
    for (TFrmBase *frm : children) {
        QPointer<TFrmBase> guard(frm);
        if (guard)
            guard->close();
    }
}

// Takes over a window that ChuShiZhi() has prepared. The connections hold the name by value:
// TabSheetName must not change afterwards, or RPgc1Close() would no longer find the window by its
// tab.
void TFrmZuCuangKou::addTabWindow(TFrmBase *frm)
{
    frm->fIsShowModal = false;
    frm->TabSheetName = frm->makeTabSheetName();
    const QString name = frm->TabSheetName;
    connect(frm, &TFrmBase::closed, this, [this, name] { TsFree(name); });
    connect(frm, &TFrmBase::captionChanged, this, [this, name](const QString &caption) {
        const int i = tabIndex(name);
        if (i >= 0)
            RPgc1->setTabText(i, caption);
    });
    tsAdd(name, frm->windowTitle(), frm);
    TsActive(name);
}

// Checks the permission before creating anything and returns null when it is missing, so callers
// have to expect null. create() itself must deliver a window.
TFrmBase *TFrmZuCuangKou::DaKaiZiCuangKou(const TWindowFactory &create, int qx)
{
    if (!CurUser.GetQuanXian(qx)) {
        ShowTiShi(u"该操作需要“"_s + QxName(qx) + u"”权限"_s);
        return nullptr;
    }
    TFrmBase *frm = create();
    frm->fIsShowModal = false;
    // Must precede addTabWindow(): showing the tab can already call FormActivate() through
    // RPgc1Change().
    frm->ChuShiZhi();
    addTabWindow(frm);
    return frm;
}

// Commands are not subject to the permission check here. For a tab window DaKaiZiCuangKou() checks
// again, as it can also be called without a menu entry.
void TFrmZuCuangKou::runMenuEntry(const TMenuEntry &entry)
{
    // The permission comes first, also for functions that are not there yet.
    if (entry.kind != TMenuEntry::Separator && entry.kind != TMenuEntry::Command && entry.qx != TMenuEntry::NoQx &&
        !CurUser.GetQuanXian(entry.qx)) {
        ShowTiShi(permissionRefusedText(entry));
        return;
    }
    if (!entry.available()) {
        ShowTiShi(notAvailableText(entry));
        return;
    }
    switch (entry.kind) {
    case TMenuEntry::TabWindow:
        DaKaiZiCuangKou(entry.window, entry.qx);
        break;
    case TMenuEntry::Modal:
        entry.run(*this);
        break;
    case TMenuEntry::Command:
        entry.run(*this);
        break;
    case TMenuEntry::Separator:
        break;
    }
}

void TFrmZuCuangKou::RPgc1Change(int index)
{
    updateCloseButtons();
    // When the last tab goes the index is -1; widget() then gives null and nothing is activated.
    if (auto *frm = qobject_cast<TFrmBase *>(RPgc1->widget(index)))
        frm->FormActivate();
}

// Only asks the window to close. The tab itself goes with the closed signal, so a window that
// refuses keeps its tab.
void TFrmZuCuangKou::RPgc1Close(int index)
{
    const QString name = tabName(index);
    for (TFrmBase *frm : childWindows()) {
        if (frm->TabSheetName == name) {
            // Turns a std::exception thrown while closing into a message instead of letting it
            // escape into Qt's event handling.
            try {
                frm->close();
            } catch (const std::exception &) {
                ShowTiShi(u"关闭子窗体时出错，但不影响程序使用，错误号：201010141743"_s);
            }
            return;
        }
    }
}

// Shows the close button on the current tab only. Has to run after each change of the current tab
// and after each adding or removing.
void TFrmZuCuangKou::updateCloseButtons()
{
    QTabBar *bar = RPgc1->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // The style decides on which side the button sits, so both are tried.
        QWidget *button = bar->tabButton(i, QTabBar::RightSide);
        if (!button)
            button = bar->tabButton(i, QTabBar::LeftSide);
        if (!button)
            continue;
        // The graphic menu stays for the whole run, and pages without a function window cannot be closed.
        QWidget *page = RPgc1->widget(i);
        const bool closable = qobject_cast<TFrmBase *>(page) && !qobject_cast<TFrmTuXinCanDan *>(page);
        button->setVisible(closable && i == bar->currentIndex());
    }
}

// ---------------------------------------------------------------- life cycle

bool TFrmZuCuangKou::lockHome(qint64 *holderPid)
{
    // The lock object is made once and kept with the window; a further call tries the same one
    // again.
    if (!m_lock)
        m_lock = std::make_unique<TInstanceLock>(AppInfo.SetPath);
    return m_lock->tryLock(holderPid);
}

void TFrmZuCuangKou::serveBackups(const InstallSettings &settings)
{
    m_backupServer = std::make_unique<TBackupServer>(AppInfo, settings);
    // A server that cannot listen is only logged; the program goes on without it.
    if (!m_backupServer->isListening())
        gatewayLog(u"备份服务无法启动："_s + m_backupServer->error(), 202612311032);
}

// Clearing AskBeforeClose makes closeEvent() skip all questions and drop unsaved changes. The
// close is queued, so the caller finishes before the window starts closing.
void TFrmZuCuangKou::forcedClose()
{
    AskBeforeClose = false;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TFrmZuCuangKou::runStartUp()
{
    tmr1.stop();
    m_startUp = std::make_unique<TStartUp>(*this);
    const bool working = m_startUp->run() == TStartUp::Result::Working;
    emit startUpFinished(working);
}

void TFrmZuCuangKou::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window is restored, but the start-up may run only once.
    if (m_shown)
        return;
    m_shown = true;
    // Lets this event finish before the start-up begins from the event loop.
    if (m_startUpOnShow)
        tmr1.start(1);
}

void TFrmZuCuangKou::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (pnl1->isVisible())
        placeBanner();
}

// Everything that can still refuse comes first. Once the loop has passed, the place is saved, the
// data module closed and the child windows closed without a further chance to stay.
void TFrmZuCuangKou::closeEvent(QCloseEvent *event)
{
    if (AskBeforeClose && !AskYesNo(u"确认要关闭软件吗？"_s)) {
        event->ignore();
        return;
    }
    // A window with unsaved changes asks first, shown; a no keeps the program open. A forced close gives
    // them up without a word.
    for (TFrmBase *frm : childWindows()) {
        if (!AskBeforeClose) {
            frm->forgetChanges();
        } else if (frm->hasUnsavedChanges()) {
            // Brings the window to the front so the operator sees which changes the question is
            // about.
            TsActive(frm->TabSheetName);
            if (!frm->confirmDiscard()) {
                event->ignore();
                return;
            }
        }
    }
    keepWindowPlace();
    if (Dm1)
        Dm1->CloseDm();
    closeChild();
    event->accept();
}

void TFrmZuCuangKou::showAtStart()
{
    // The place kept: "x,y,width,height" of the window (not maximised) and the name of its screen. Qt's own
    // saveGeometry is not used: restoring it where no window manager draws a title bar moves the window down
    // by a title bar's height at every start.
    QRect kept;
    QScreen *target = QGuiApplication::primaryScreen();
    if (!m_home.isEmpty()) {
        const IniFile ini(makeAppInfo(m_home).IniFile);
        const QStringList n = SetIni::MainWindowGeometry.read(ini).split(QLatin1Char(','));
        // "100,80,1200,700" gives a window of 1200 by 700 at 100,80. With three parts, a part that
        // is no number, or a width or height of 0, kept stays invalid and is not used.
        bool ok = n.size() == 4;
        int v[4] = {0, 0, 0, 0};
        for (int i = 0; ok && i < 4; ++i)
            v[i] = n.at(i).trimmed().toInt(&ok);
        if (ok && v[2] > 0 && v[3] > 0)
            kept = QRect(v[0], v[1], v[2], v[3]);
        const QString screenName = SetIni::MainWindowScreen.read(ini);
        // If the kept screen is no longer connected, none matches and the primary screen remains
        // the target.
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == screenName)
                target = s;
    }
    // A place outside the target's usable area, for instance after the screens were rearranged, is
    // dropped so the window cannot open out of sight.
    if (target && kept.isValid() && target->availableGeometry().intersects(kept))
        setGeometry(kept);
    else if (target)
        // Without a window manager (a bare X server) maximising does nothing; the screen's size stands in.
        setGeometry(target->availableGeometry());
    // The window always starts maximised; the geometry set before decides the screen and the size
    // it returns to afterwards.
    showMaximized();
}

void TFrmZuCuangKou::keepWindowPlace()
{
    // Only into a home that exists: closing after a failed start-up makes none.
    if (m_home.isEmpty() || !QFileInfo(makeAppInfo(m_home).SetPath).isDir())
        return;
    IniFile ini(makeAppInfo(m_home).IniFile);
    // geometry() would give the maximised size; this is the place the window returns to.
    const QRect place = normalGeometry();
    // The order and the commas must stay as showAtStart() reads them.
    SetIni::MainWindowGeometry.write(
        ini, QStringLiteral("%1,%2,%3,%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()));
    if (const QScreen *s = screen())
        SetIni::MainWindowScreen.write(ini, s->name());
}
