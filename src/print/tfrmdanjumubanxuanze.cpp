/*
 * Lets the operator pick a template, a printer and a number of copies, and leaves the chosen
 * template in the working file for the print window to load. XuanZeMuBan drives it: it sets the
 * kind, runs the window modally and copies the result out. Showing the window only starts tmr1;
 * its tick fills the list, the printers and the remembered choices. "打印" and "预览" both go through
 * choose(), which writes the file and sets the result fields, while the management buttons change
 * the template store first and the visible list after it.
 */
#include "print/tfrmdanjumubanxuanze.h"

#include "common/utils.h"
#include "frame/filedialogs.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "print/dayinsupport.h"
#include "report/reportengine.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmDanJuMuBanXuanZe::TfrmDanJuMuBanXuanZe(QWidget *parent) : TFrmBase(parent)
{
    setObjectName(u"frmDanJuMuBanXuanZe"_s);
    setWindowTitle(u"请选择打印模板"_s);
    designedSize = {420, 360};

    Cbb1 = new QComboBox(this);
    Cbb1->setObjectName(u"Cbb1"_s);
    Cbb1->setEditable(false);
    SEdt1 = new QSpinBox(this);
    SEdt1->setObjectName(u"SEdt1"_s);
    // The same limits are checked in tmr1Timer when the remembered number is read.
    SEdt1->setRange(1, 10);
    SEdt1->setValue(1);
    lst1 = new QListWidget(this);
    lst1->setObjectName(u"lst1"_s);
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter from pressing whichever button happens to be the dialog's automatic default.
        b->setAutoDefault(false);
        return b;
    };
    btn1 = button("btn1", u"打印"_s);
    btn3 = button("btn3", u"预览"_s);
    btn2 = button("btn2", u"取消"_s);
    btn6 = button("btn6", u"修改名称"_s);
    btn4 = button("btn4", u"删除模板"_s);
    btn5 = button("btn5", u"加入模板"_s);
    // Not part of any layout: it lies over the other controls, and tmr1Timer places it by the
    // window's current size.
    pnl1 = new QLabel(u"正在取得模板列表"_s, this);
    pnl1->setObjectName(u"pnl1"_s);
    pnl1->setAlignment(Qt::AlignCenter);
    pnl1->setFrameShape(QFrame::Panel);
    pnl1->setAutoFillBackground(true);
    pnl1->hide();
    lblTiShi = new QLabel(this);
    lblTiShi->setObjectName(u"lblTiShi"_s);
    lblTiShi->setWordWrap(true);
    lblTiShi->hide();
    tmr1 = new QTimer(this);
    tmr1->setObjectName(u"tmr1"_s);
    // One tick for each showing; FormShow starts it again.
    tmr1->setSingleShot(true);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(u"当前打印机"_s, this), 0, 0);
    top->addWidget(Cbb1, 0, 1);
    top->addWidget(new QLabel(u"打印份数"_s, this), 1, 0);
    top->addWidget(SEdt1, 1, 1, Qt::AlignLeft);
    top->setColumnStretch(1, 1);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {btn1, btn3, btn2})
        side->addWidget(b);
    side->addSpacing(16);
    for (QPushButton *b : {btn6, btn4, btn5})
        side->addWidget(b);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(lst1, 1);
    middle->addLayout(side);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(lblTiShi);
    all->addLayout(middle, 1);

    connect(tmr1, &QTimer::timeout, this, &TfrmDanJuMuBanXuanZe::tmr1Timer);
    connect(btn1, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &TfrmDanJuMuBanXuanZe::btn6Click);
    // Closing the window in any other way than "打印" or "预览" is a cancel.
    XuanZeJieGuo = MbXzQx;
}

void TfrmDanJuMuBanXuanZe::ChuShiZhi()
{
    // The settings come from the current account set, so each account set remembers its own
    // printer, copies and last template.
    sName = u"frmDanJuMuBanXuanZe"_s;
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

QString TfrmDanJuMuBanXuanZe::section() const
{
    return SetIni::MuBanXuanZeSection.toString();
}

int TfrmDanJuMuBanXuanZe::copies() const
{
    return SEdt1->value();
}

void TfrmDanJuMuBanXuanZe::FormShow()
{
    // The load waits for a timer tick so that FormShow returns at once; asking for templates and
    // printers here would hold up the window's appearance.
    tmr1->start(1);
}

void TfrmDanJuMuBanXuanZe::tmr1Timer()
{
    tmr1->stop();
    // A sixth of the width is left free on both sides and a third of the height above and below:
    // at 420 x 360 the panel starts at (70, 120) and measures 280 x 120.
    pnl1->setGeometry(rect().adjusted(width() / 6, height() / 3, -width() / 6, -height() / 3));
    pnl1->raise();
    pnl1->show();
    // Painted at once, without an event loop of its own: one here ran whatever else was due (other windows'
    // notifications and timers) in the middle of the load, and what waited there for the list waited on
    // the load it had interrupted.
    pnl1->repaint();
    const QString ini = CurZtInfo.IniFile;

    // The result is not needed: after a failure the list is simply empty, and the printers and
    // copies are still filled in.
    GetMuBanList();
    // Remembered per template kind. If that template has since been renamed or deleted, the first
    // row is chosen instead.
    const QString last = IniReadStr(MuBanLeiXin + SetIni::MuBanLastTempSuffix, section(), ini, QString());
    const QList<QListWidgetItem *> found = lst1->findItems(last, Qt::MatchExactly);
    if (!last.isEmpty() && !found.isEmpty())
        lst1->setCurrentItem(found.first());
    else if (lst1->count() > 0)
        lst1->setCurrentRow(0);

    // Asked once and kept for the whole method. With the system's printers this call can block for
    // up to SystemPrintersWaitMs, and a second call could wait that long again.
    const DaYin::TPrinters system = DaYin::Printers();
    const QStringList &printers = system.names;
    m_printersInstalled = !printers.isEmpty();
    m_printersAnswered = system.answered;
    Cbb1->clear();
    Cbb1->addItems(printers);
    // addItems has already selected the first printer. A remembered printer that is gone gives
    // index -1, which clears that selection and lets the fallback to the default printer below
    // take effect.
    Cbb1->setCurrentIndex(printers.indexOf(SetIni::MuBanPrinter.read(ini)));

    int n = IniReadInt(MuBanLeiXin + SetIni::MuBanCopiesSuffix, section(), ini, 1);
    // A number outside the range falls back to 1. Left to the spin box, a stored 25 would become
    // 10 copies.
    if (n < 1 || n > 10)
        n = 1;
    SEdt1->setValue(n);

    if (Cbb1->currentIndex() < 0 && m_printersInstalled) {
        // An empty or unlisted default name gives -1, and the first printer is taken.
        const int def = printers.indexOf(system.defaultName);
        Cbb1->setCurrentIndex(def >= 0 ? def : 0);
    }
    pnl1->hide();
    // Without a printer the chooser still previews and exports; it says so in place instead of a box.
    lblTiShi->setText(m_printersAnswered ? u"本电脑没有安装打印机：可以预览和导出，打印需先安装打印机。"_s
                                         : u"打印服务没有应答：可以预览和导出，打印请稍后重新打开本窗口。"_s);
    // The text set above is seen only when the printer list is empty, whether none is installed or
    // the print system gave no answer in time.
    lblTiShi->setVisible(!m_printersInstalled);
    Cbb1->setEnabled(m_printersInstalled);
    ListLoaded = true;
}

// False means that the store could not be read. An empty list is a success with a notice of its
// own.
bool TfrmDanJuMuBanXuanZe::GetMuBanList()
{
    lst1->clear();
    QStringList names;
    QString err;
    if (!Dm1->MuBanNames(MuBanLeiXin, names, err)) {
        ShowErrorAndLog(u"取得模板列表失败！"_s, u"取得模板列表失败！"_s + err, AppInfo.LogFile, 201104140956);
        return false;
    }
    if (names.isEmpty()) {
        ShowTiShi(u"没有可用打印模板！"_s);
        return true;
    }
    lst1->addItems(names);
    return true;
}

QString TfrmDanJuMuBanXuanZe::selectedName() const
{
    const QListWidgetItem *item = lst1->currentItem();
    // The current item can be unselected, and then it does not count as a choice. Empty therefore
    // means "nothing chosen" to every caller.
    return item && item->isSelected() ? item->text() : QString();
}

// Copies the selected template from the store into the working file, overwriting the previous
// choice. False means that the operator has already been told why.
bool TfrmDanJuMuBanXuanZe::GetDyMb()
{
    const QString name = selectedName();
    DataPacket row;
    QString err;
    if (!Dm1->MuBanRead(MuBanLeiXin, name, row, err)) {
        ShowErrorAndLog(u"在取得打印模板时出错！"_s, u"在取得打印模板时出错！"_s + err, AppInfo.LogFile, 201104141011);
        return false;
    }
    if (row.rowCount() != 1) {
        ShowTiShi(u"打印模板不存在！"_s);
        return false;
    }
    QFile f(DaYin::WorkingFileName());
    const QByteArray bytes = row.value(0, u"mb").toByteArray();
    // The flush brings out errors of the buffered write here; without it they would surface only
    // when the file closes, after success had been reported.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        ShowErrorAndLog(u"在取得打印模板时出错！"_s, u"在取得打印模板时出错！"_s + f.errorString(), AppInfo.LogFile,
                        201104141016);
        return false;
    }
    return true;
}

// Checks first, then the working file, then the settings and result fields. A refusal at any check
// or a failed GetDyMb leaves the window open, the remembered values untouched and XuanZeJieGuo at
// cancel.
bool TfrmDanJuMuBanXuanZe::choose(bool print)
{
    if (print && !m_printersInstalled) {
        ShowTiShi(m_printersAnswered ? u"本电脑没有安装打印机！"_s : u"打印服务没有应答，请稍后再试！"_s);
        return false;
    }
    if (selectedName().isEmpty()) {
        ShowMessageBox(MessageKind::Info, u"提示"_s, u"请选择一个模板"_s);
        return false;
    }
    if (print && Cbb1->currentText().isEmpty()) {
        ShowTiShi(u"请选择打印机!"_s);
        return false;
    }
    if (!GetDyMb())
        return false;
    // The print window reads this through CurrentPrinter() when it prints. Without a selected
    // printer the earlier value stays.
    if (!Cbb1->currentText().isEmpty())
        DaYin::SetCurrentPrinter(Cbb1->currentText());
    const QString ini = CurZtInfo.IniFile;
    // a preview on a machine without printers keeps the printer remembered for when there is one again
    if (m_printersInstalled)
        SetIni::MuBanPrinter.write(ini, Cbb1->currentText());
    // The copies are remembered for the template kind, not for the single template.
    IniWriteInt(MuBanLeiXin + SetIni::MuBanCopiesSuffix, section(), SEdt1->value(), ini);
    const QString name = selectedName();
    IniWriteStr(MuBanLeiXin + SetIni::MuBanLastTempSuffix, section(), print ? name : name.trimmed(), ini);
    MubanFileName = DaYin::WorkingFileName();
    MuBanMin = name;
    XuanZeJieGuo = print ? MbXzDy : MbXzYl;
    return true;
}

void TfrmDanJuMuBanXuanZe::btn1Click()
{
    if (choose(true))
        closeWindow(1);
}

void TfrmDanJuMuBanXuanZe::btn3Click()
{
    if (choose(false))
        closeWindow(1);
}

void TfrmDanJuMuBanXuanZe::btn2Click()
{
    // XuanZeJieGuo needs no change here, as it is still MbXzQx from the constructor.
    MubanFileName.clear();
    closeWindow(0);
}

bool TfrmDanJuMuBanXuanZe::mayManage() const
{
    if (CurUser.GetQuanXian(Qx::DaYinMuBanGuanLi))
        return true;
    ShowTiShi(u"此操作需要："_s + QxName(Qx::DaYinMuBanGuanLi) + u" 权限！"_s);
    return false;
}

void TfrmDanJuMuBanXuanZe::btn5Click()
{
    if (!mayManage())
        return;
    const QString ext = DaYin::MuBanExtension.toString();
    const QString file = AskFileName(this, {.Save = false,
                                            .Title = u"加入模板"_s,
                                            .Filter = u"打印模板文件 (*."_s + ext + u")"_s,
                                            .ProposedName = {},
                                            .DefaultSuffix = {}});
    if (file.isEmpty())
        return;
    // A throwaway engine that only tests whether the file loads as a template. What is stored is
    // the file's raw content, read separately below.
    ReportEngine FrxRpt1;
    if (!FrxRpt1.loadTemplate(file)) {
        ShowTiShi(u"此文件不是合法的打印模板文件！"_s);
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowTiShi(u"此文件不是合法的打印模板文件！"_s);
        return;
    }
    const QByteArray bytes = f.readAll();
    // The names are taken from the list on screen. With "A" and "a(1)" there, a file A.srt is
    // stored as "A(2)".
    QStringList taken;
    for (int i = 0; i < lst1->count(); ++i)
        taken << lst1->item(i)->text();
    const QString name = DaYin::UniqueName(QFileInfo(file).completeBaseName(), taken);
    QString err;
    // The second call runs only if the first succeeded, so err holds the message of the step that
    // failed. The list gets its new row only after both.
    if (!Dm1->dmMbJr(MuBanLeiXin, name, err, Qx::DaYinMuBanGuanLi, DaYin::MbPacket(bytes)) ||
        !Dm1->MuBanWrite(MuBanLeiXin, name, bytes, false, err)) {
        ShowTiShi(u"更新本地模板失败！"_s + err);
        return;
    }
    lst1->addItem(name);
}

void TfrmDanJuMuBanXuanZe::btn6Click()
{
    if (!mayManage())
        return;
    const QString old = selectedName();
    if (old.isEmpty()) {
        ShowMessageBox(MessageKind::Info, u"提示"_s, u"请选择一个模板"_s);
        return;
    }
    QString name = old;
    if (!InputText(u"请输入新的模板名："_s, name, QChar(), 10))
        return;
    QString err;
    if (!Dm1->MuBanRename(MuBanLeiXin, old, name, err)) {
        ShowErrorAndLog(u"模板修改操作出错！"_s, u"模板修改操作出错！"_s + err, AppInfo.LogFile, 201104171008);
        return;
    }
    // The shown name changes only once the store has accepted it, so list and store keep the same
    // names after a failure.
    lst1->currentItem()->setText(name);
}

void TfrmDanJuMuBanXuanZe::btn4Click()
{
    if (!mayManage())
        return;
    const QString name = selectedName();
    if (name.isEmpty()) {
        ShowMessageBox(MessageKind::Info, u"提示"_s, u"请选择一个模板"_s);
        return;
    }
    if (!AskYesNo(u"模板被删除后将无法恢复！"_s))
        return;
    QString err;
    if (!Dm1->MuBanDelete(MuBanLeiXin, name, err)) {
        ShowErrorAndLog(u"模板删除操作出错！"_s, u"模板删除操作出错！"_s + err, AppInfo.LogFile, 201104171008);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list.
    delete lst1->currentItem();
}

// The kind must be set before the window is shown, because the first tick already loads by it.
// After a cancel the choice keeps its defaults: no name, no file, one copy.
TMuBanXuanZe XuanZeMuBan(QWidget *parent, const QString &kind)
{
    TfrmDanJuMuBanXuanZe chooser;
    chooser.ChuShiZhi();
    chooser.MuBanLeiXin = kind;
    chooser.showModalDialog(parent);
    TMuBanXuanZe choice;
    choice.way = chooser.XuanZeJieGuo;
    if (choice.way != MbXzQx) {
        choice.name = chooser.MuBanMin;
        choice.file = chooser.MubanFileName;
        choice.copies = chooser.copies();
    }
    return choice;
}
