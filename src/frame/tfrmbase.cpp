#include "frame/tfrmbase.h"

#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "gateway/voclasses.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

quintptr nextHandle()
{
    // Handles only have to tell live windows apart and never repeat within a run, so that a notification
    // sent by a closed window is not mistaken for one of a newer window at the same address.
    static quintptr counter = 0x1000;
    return ++counter;
}

// The modal host. Every way of ending the dialog (a button, Escape, the title bar's close box) goes
// through the window's FormCloseQuery first, as a tab's close button does.
class TFrmBaseDialog : public QDialog
{
public:
    TFrmBaseDialog(TFrmBase *frm, QWidget *parent) : QDialog(parent), m_frm(frm) {}

    void done(int r) override
    {
        if (!m_frm->confirmDiscard() || !m_frm->FormCloseQuery())
            return;
        QDialog::done(r);
    }

private:
    TFrmBase *m_frm;
};

// The frame a window manager puts around a window, before the window is shown and its frame known: a title bar
// and thin borders. Taken rather too large than too small, so that a window's frame stays on the screen.
constexpr QMargins AssumedFrame(4, 32, 4, 4);

} // namespace

QSize FitToScreen(const QWidget *top, QSize wanted, const QScreen *screen)
{
    if (!screen)
        screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    QMargins frame = AssumedFrame;
    if (const QWindow *handle = top->windowHandle(); handle && !handle->frameMargins().isNull())
        frame = handle->frameMargins();
    const QSize room = screen->availableGeometry().marginsRemoved(frame).size();
    // What the layout needs stays: below it the window could not be laid out at all. A window that is meant
    // for small screens keeps its minimum within them (its middle scrolls).
    return wanted.boundedTo(room).expandedTo(top->minimumSizeHint().boundedTo(room)).expandedTo(top->minimumSize());
}

TFrmBase::TFrmBase(QWidget *parent) : QWidget(parent), m_handle(nextHandle())
{
    if (Dm1)
        Dm1->registerReceiver(this);
}

TFrmBase::~TFrmBase()
{
    // A window freed without its close question still keeps the user's columns (the grids still exist here).
    saveLayouts();
    if (Dm1)
        Dm1->unregisterReceiver(this);
}

void TFrmBase::ExecuteCmd(const TCommandInfo &) {}

void TFrmBase::nameAccountSetWindow(QStringView caption, QStringView name)
{
    setWindowTitle(caption.toString());
    sName = name.toString();
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

QString TFrmBase::makeTabSheetName() const
{
    return u'_' + sName + QString::number(m_handle);
}

int TFrmBase::showModalDialog(QWidget *parent)
{
    TFrmBaseDialog dialog(this, parent);
    m_dialog = &dialog;
    fIsShowModal = true;
    dialog.setWindowTitle(windowTitle());
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    QSize size = designedSize;
    if (!fIniFile.isEmpty() && !sName.isEmpty()) {
        size.setWidth(SetIni::FormWidth.read(fIniFile, sName, size.width()));
        size.setHeight(SetIni::FormHeight.read(fIniFile, sName, size.height()));
    }
    dialog.resize(FitToScreen(&dialog, size, parent ? parent->screen() : nullptr));
    show();
    const int result = dialog.exec();
    rememberSize();
    saveLayouts();
    // The window outlives its dialog: its owner frees it (and may read its fields after the run).
    layout->removeWidget(this);
    hide();
    setParent(nullptr);
    m_dialog = nullptr;
    fIsShowModal = false;
    return result;
}

void TFrmBase::closeWindow(int result)
{
    if (m_dialog) {
        m_dialog->done(result);
        return;
    }
    close();
}

void TFrmBase::markUnchanged()
{
    m_savedState = EditedState();
    m_tracking = true;
}

bool TFrmBase::hasUnsavedChanges()
{
    return m_tracking && EditedState() != m_savedState;
}

QString TFrmBase::DiscardQuestion() const
{
    return u"当前窗口的修改尚未保存，确定放弃修改吗？"_s;
}

bool TFrmBase::confirmDiscard()
{
    if (!hasUnsavedChanges())
        return true;
    if (!AskYesNo(DiscardQuestion()))
        return false;
    m_tracking = false;
    return true;
}

void TFrmBase::saveLayouts()
{
    const QList<TGridLayoutBinding *> bindings = findChildren<TGridLayoutBinding *>();
    for (TGridLayoutBinding *b : bindings)
        b->save();
}

void TFrmBase::rememberSize()
{
    if (fIniFile.isEmpty() || sName.isEmpty())
        return;
    const QWidget *top = m_dialog ? static_cast<const QWidget *>(m_dialog) : this;
    // A tab page always fills its host and so has no size of its own to keep.
    if (!m_dialog && !isWindow())
        return;
    if (top->isMaximized())
        return;
    SetIni::FormWidth.write(fIniFile, sName, top->width());
    SetIni::FormHeight.write(fIniFile, sName, top->height());
}

void TFrmBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (isWindow() && !m_dialog && !fIniFile.isEmpty() && !sName.isEmpty()) {
        resize(FitToScreen(this, QSize(SetIni::FormWidth.read(fIniFile, sName, designedSize.width()),
                                       SetIni::FormHeight.read(fIniFile, sName, designedSize.height()))));
    }
    FormShow();
}

void TFrmBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange) {
        if (m_dialog)
            m_dialog->setWindowTitle(windowTitle());
        emit captionChanged(windowTitle());
    }
    QWidget::changeEvent(event);
}

bool TFrmBase::event(QEvent *event)
{
    if (event->type() == QEvent::Close) {
        if (m_dialog) {
            // The dialog decides (and asks FormCloseQuery) for a modal window.
            m_dialog->reject();
            event->ignore();
            return true;
        }
        if (!confirmDiscard() || !FormCloseQuery()) {
            event->ignore();
            return true;
        }
        if (isWindow())
            rememberSize();
        saveLayouts();
        event->accept();
        emit closed(this);
        return true;
    }
    return QWidget::event(event);
}
