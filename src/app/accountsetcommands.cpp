/*
 * Takes backup, restore and wiping of the current account set from the first question to the final
 * message. Backup and restore copy the globals they need, hand the engine call to runService and
 * wait there, so the result flag and error text are complete when they are read. Restore has to
 * drop the data connections first, and it reopens them on each way out that returns false after
 * that point. A true result from restore or wiping makes the menu entry close the program.
 */
#include "app/accountsetcommands.h"

#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/installsettings.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

std::function<QDate()> g_dateHook;

const QString BackupFilter = u"备份文件(.VoBak) (*.VoBak)"_s;

QDate today()
{
    // An empty hook means the real date, so passing an empty function to SetBackupDateHook undoes
    // a replacement.
    return g_dateHook ? g_dateHook() : QDate::currentDate();
}

InstallSettings installSettings()
{
    // Read from the ini file on each call, so a backup or restore uses the settings as they stand
    // at that moment.
    return InstallSettings::load(IniFile(AppInfo.IniFile));
}

void logQuietly(const QString &text, qint64 errorNo)
{
    try {
        WriteLog(text, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
        // the message itself is still shown
    }
}

// A progress box that only the work's end closes: the engine is not interrupted half-way.
class ServiceProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    // Esc ends in reject(), so it has to do nothing here, just as closeEvent ignores the window's
    // close button.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Runs a backup or restore on a worker thread while the window shows the engine's verbose lines, so the
// program keeps painting and cannot be used meanwhile.
bool runService(QWidget *parent, const QString &title,
                const std::function<bool(const ServiceProgress &, QString *)> &work, QString *error)
{
    // A range of 0 to 0 makes Qt draw a busy bar without a percentage; progress arrives as lines
    // of text, not as numbers.
    ServiceProgressDialog dialog(title, QString(), 0, 0, parent);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setCancelButton(nullptr);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(420);
    // signalshutdown.cpp finds this box by its object name, to leave it open while the work stops;
    // change the name in both places.
    dialog.setObjectName(u"ServiceProgressDialog"_s);

    QPointer<QProgressDialog> target(&dialog);
    bool ok = false;
    QString err;
    // Called on the worker thread. Widgets may be touched on the GUI thread only, so the new label
    // text is posted there instead of being set directly.
    const ServiceProgress progress = [target, title](const QString &line) {
        QMetaObject::invokeMethod(
            target.data(),
            [target, title, line] {
                if (target)
                    target->setLabelText(title + u'\n' + line.trimmed());
            },
            Qt::QueuedConnection);
        return true;
    };
    std::unique_ptr<QThread> thread(QThread::create([&] { ok = work(progress, &err); }));
    QEventLoop loop;
    // finished comes from the worker thread, so quit is queued to this loop and is not lost when
    // the work ends before loop.exec() starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    dialog.show();
    thread->start();
    loop.exec();
    // ok and err are written by the worker without a lock; they may be read only after this wait.
    thread->wait();
    if (error)
        *error = err;
    return ok;
}

bool hasPermission(int qx)
{
    QString msg;
    // True also proves that Dm1 is not null, which ZtHf relies on when it closes the connections.
    if (Dm1 && Dm1->QuanXianYanZen(msg, qx))
        return true;
    ShowTiShi(u"当前用户没有“"_s + QxName(qx) + u"”权限！"_s);
    return false;
}

} // namespace

void SetBackupDateHook(std::function<QDate()> hook)
{
    g_dateHook = std::move(hook);
}

void Ztbf(QWidget *parent)
{
    if (!hasPermission(Qx::SuJuBeiFen))
        return;
    TFileDialogRequest request;
    request.Save = true;
    request.Title = u"请输入备份文件名及备份位置"_s;
    request.Filter = BackupFilter;
    request.ProposedName = ZtbfMoRenWenJianMing(CurZtInfo.DirName, today());
    request.DefaultSuffix = u"VoBak"_s;
    const QString chosen = AskFileName(parent, request);
    if (chosen.isEmpty())
        return;
    const QString file = ZtbfKuoZhanMing(QFileInfo(chosen).absoluteFilePath());
    if (!ZtbfZhunBeiMuBiao(file))
        return;

    const InstallSettings settings = installSettings();
    // Copied on the GUI thread, so the worker does not read the globals while the window goes on
    // handling events.
    const TAppInfo_vo app = AppInfo;
    const QString dir = CurZtInfo.DirName;
    QString error;
    const bool ok = runService(
        parent, u"正在备份账套数据，请稍候……"_s,
        [&](const ServiceProgress &progress, QString *err) {
            return ZangTaoBeiFen(app, settings, dir, file, progress, err);
        },
        &error);
    if (ok) {
        ShowTiShi(u"账套数据备份成功！"_s);
        return;
    }
    logQuietly(error, 201110280827);
    ShowTiShi(error);
}

bool ZtHf(QWidget *parent)
{
    if (!hasPermission(Qx::SuJuHuiFu))
        return false;
    // The engine replaces the databases only when nothing of this program is attached to them any more (a
    // backup may bring the templates along).
    Dm1->CloseDm();
    Dm1->CloseDyMbDb();

    // Every way out but a completed restore opens the account set again, so that work goes on.
    const auto reopen = [] {
        // Returns false so that a caller can reopen and report "not restored" in one statement.
        Dm1->dmConToZtDb();
        Dm1->ConToDyMbDb();
        return false;
    };
    if (!AskYesNo(u"此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s))
        return reopen();
    TFileDialogRequest request;
    request.Title = u"请选择备份文件"_s;
    request.Filter = BackupFilter;
    const QString chosen = AskFileName(parent, request);
    if (chosen.isEmpty())
        return reopen();
    const QString file = QFileInfo(chosen).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        ShowTiShi(u"备份文件不存在！"_s);
        return reopen();
    }
    // The check of a backup's content is asked about here, before the work runs on its own thread.
    const TBackupCheck check = ZtbfJiaoYan(file);
    if (check == TBackupCheck::Damaged) {
        ShowTiShi(u"备份文件已损坏（与备份时记下的校验值不符），不能用于恢复，账套未作任何改动。"_s);
        return reopen();
    }
    // An unchecked backup costs one more question: three confirmations in all, against two for one
    // that passed the check.
    if (check == TBackupCheck::Unchecked &&
        !AskYesNo(u"此备份文件没有校验信息（可能来自旧版本或其他电脑），无法确认它是完整的。恢复后会先核对各表的行数"
                  u"并检查数据库的结构，但其中的数值（金额、数量、名称等）是否被改动无法核对。确定要用它恢复吗？"_s))
        return reopen();
    if (!AskYesNo(u"请再次确认，您要将要恢复的账套名为："_s + CurZtInfo.Name))
        return reopen();

    const InstallSettings settings = installSettings();
    const TAppInfo_vo app = AppInfo;
    const QString dir = CurZtInfo.DirName;
    QString error;
    bool withTemplates = false;
    const bool ok = runService(
        parent, u"正在恢复账套数据，请稍候……"_s,
        [&](const ServiceProgress &progress, QString *err) {
            // The callback agrees without asking, because the operator has already answered above
            // and no message box may open on the worker thread.
            return ZangTaoHuiFu(
                app, settings, dir, file, progress, err, [] { return true; }, &withTemplates);
        },
        &error);
    if (ok) {
        ShowTiShi(u"账套数据恢复成功！"_s + RestoredTemplatesText(withTemplates) +
                  u"软件将自动关闭，请重新启动本软件！"_s);
        return true;
    }
    logQuietly(error, 201110280852);
    ShowTiShi(error);
    return reopen();
}

bool QingChuSuoYouSuJu(QWidget *)
{
    if (!AskYesNo(u"此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！"_s))
        return false;
    if (!Dm1)
        return false;
    QString error;
    // The permission number travels with the statement instead of going through hasPermission;
    // whatever makes the call return false ends in the failure message below, and the program
    // stays open.
    if (!Dm1->dmExcSql(ZangTaoChuShiHuaSql(), QVariant(), error, TCommandInfo::forNobody(), Qx::QingChuSuoYouSuJu)) {
        ShowTiShi(u"清除数据失败！"_s + error);
        return false;
    }
    ShowTiShi(u"数据清除成功，软件将自动关闭！"_s);
    return true;
}
