/*
 * Runs the online upgrade as a modal dialog. Update() first checks that the program file can be
 * replaced and that a usable server address is set, then fills in the dialog's fields and shows
 * it. The button runs CheckNews(), DownLoadFile() and ReplaceFile() in that order, and each goes
 * ahead only if the one before succeeded. The transfers wait in a local event loop inside get(),
 * so clicks and closing can arrive in the middle of a run. CurrState tells those handlers whether
 * the current step can be cancelled, and m_running holds from the start of the run to its end.
 */
#include "app/tfrmupdateform.h"

#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/updatepackage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A transfer that receives nothing for this long fails (a server that accepted and went silent).
constexpr int StallTimeoutMs = 30000;

// What the package manager's users type to get the next version.
const QString PackageManagerHint =
    u"请使用系统的软件包管理器升级本程序，例如在终端中执行：\nsudo apt update && sudo apt upgrade"_s;

// The reason behind a message, for whoever looks after the installation; a log that cannot be written
// does not stop the update's own message.
void logDetail(const QString &detail, qint64 errorNo)
{
    // Without a log file there is nowhere to write, and the user's message comes from the caller
    // anyway.
    if (AppInfo.LogFile.isEmpty())
        return;
    try {
        WriteLog(detail, AppInfo.LogFile, errorNo);
    } catch (const std::exception &) {
    }
}

// The base address without trailing "/", or empty when it is not an http or https address.
QString normalisedBase(const QString &baseUrl)
{
    // Blanks around the address are dropped and every trailing slash goes, so the fixed paths,
    // which begin with "/", join without a double slash.
    QString base = baseUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    // Strict mode refuses a malformed address and does not try to repair it. A query or a fragment
    // is refused too, because a path appended after it would no longer be part of the path.
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
        url.hasQuery() || url.hasFragment())
        return {};
    return base;
}

} // namespace

TFrmUpdateForm::TFrmUpdateForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FrmUpdateForm"_s);
    setWindowTitle(u"软件在线升级"_s);
    setModal(true);

    lblHeader = new QLabel(u"    软件在线升级"_s, this);
    lblHeader->setObjectName(u"lblHeader"_s);
    lblHeader->setAutoFillBackground(true);
    lblHeader->setMinimumHeight(48);
    lblHeader->setStyleSheet(
        u"QLabel { background-color: #2f5f98; color: white; font-size: 14pt; font-weight: bold; }"_s);

    lbl1 = new QLabel(this);
    lbl1->setObjectName(u"lbl1"_s);
    lbl1->setWordWrap(true);
    // Hidden until a run starts; btn1Click() shows it and hides it again at the end.
    lbl1->hide();

    pb1 = new QProgressBar(this);
    pb1->setObjectName(u"pb1"_s);
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->setTextVisible(false);

    btn1 = new QPushButton(u"检测更新"_s, this);
    btn1->setObjectName(u"btn1"_s);
    btn1->setDefault(true);
    btn1->setMinimumWidth(110);
    connect(btn1, &QPushButton::clicked, this, &TFrmUpdateForm::btn1Click);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 16);
    body->setSpacing(10);
    body->addWidget(lbl1);
    body->addWidget(pb1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    body->addLayout(buttons);
    body->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lblHeader);
    layout->addLayout(body);
    resize(460, 170);

    m_net = new QNetworkAccessManager(this);
}

// m_reply is set only while get() is waiting, so an idle dialog has nothing to abort.
TFrmUpdateForm::~TFrmUpdateForm()
{
    if (m_reply)
        m_reply->abort();
}

// An unusable base would leave only the path, so Update() tests the address before it calls this.
QString TFrmUpdateForm::VersionUrl(const QString &baseUrl)
{
    return normalisedBase(baseUrl) + u"/Soft/uptatedfile/shdgl/pc/vertxt.html"_s;
}

QString TFrmUpdateForm::PackageUrl(const QString &baseUrl)
{
    return normalisedBase(baseUrl) + u"/Soft/uptatedfile/shdgl/pc/app.zip"_s;
}

// Returns true only after the program file has been swapped. Each refusal shows its own message
// and returns before the dialog is created.
bool TFrmUpdateForm::Update(QWidget *parent, const QString &programFile)
{
    // An empty programFile means the program that is running.
    const QString program = programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    QString package;
    // `package` is used only in the OwnedByPackage message, as the name of the owning package.
    switch (UpdatePackage::CanReplaceItself(program, &package)) {
    case UpdatePackage::SelfUpdate::NotWritable:
        ShowTiShi(u"程序文件 %1 或它所在的文件夹不能由当前用户修改，无法在线升级。\n"_s.arg(
                      QDir::toNativeSeparators(program)) +
                  u"若本程序是用系统的软件包管理器安装的，"_s + PackageManagerHint);
        return false;
    case UpdatePackage::SelfUpdate::OwnedByPackage:
        ShowTiShi(u"本程序是用系统的软件包管理器安装的（软件包 %1），不能在线升级。\n"_s.arg(package) +
                  PackageManagerHint);
        return false;
    case UpdatePackage::SelfUpdate::Possible:
        break;
    }
    const InstallSettings settings = InstallSettings::load(IniFile(AppInfo.IniFile));
    // A missing address and an invalid one are told apart, so that the second message can show
    // what was entered.
    if (settings.updateBaseUrl.trimmed().isEmpty()) {
        ShowTiShi(
            u"尚未设置升级服务器，无法在线升级。\n请在程序文件夹中 set/Set.Ini 的 [Install] 节填写升级服务器的地址（UpdateBaseUrl）。"_s);
        return false;
    }
    if (normalisedBase(settings.updateBaseUrl).isEmpty()) {
        ShowTiShi(
            u"升级服务器的地址无效：%1\n地址应以 http:// 或 https:// 开头（set/Set.Ini 的 [Install] 节，UpdateBaseUrl）。"_s
                .arg(settings.updateBaseUrl.trimmed()));
        return false;
    }

    TFrmUpdateForm dlg(parent);
    dlg.UpdateConfig = VersionUrl(settings.updateBaseUrl);
    dlg.UpdateFile = PackageUrl(settings.updateBaseUrl);
    dlg.AppVer = CurrentAppVer;
    dlg.PublicKey = settings.updatePublicKey;
    dlg.ProgramFile = program;
    // Joined without a separator, so SetPath has to end with one.
    dlg.PackageFile = AppInfo.SetPath + u"app.tmp"_s;
    dlg.exec();
    return dlg.HasUpdate;
}

// One button starts the run and stops it. While get() waits, its event loop delivers further
// clicks, so this method can be entered again before the first call has returned.
void TFrmUpdateForm::btn1Click()
{
    lbl1->show();
    if (CurrState == UsCheckIngNews || CurrState == UsDownLoadFile) {
        // Pressed again while working: the running transfer fails and the run ends with its message.
        if (AskYesNo(u"您真的要取消本操作吗？"_s))
            cancel();
        return;
    }
    // A click during a step that cannot be cancelled, or between two steps, is ignored; it must
    // not start a second run inside the first.
    if (m_running)
        return;
    m_running = true;
    btn1->setText(u"停止更新"_s);
    // The && chain stops at the first step that returns false. That step has already told the user
    // why, so nothing more is shown here.
    if (CheckNews() && DownLoadFile() && ReplaceFile()) {
        ShowTiShi(u"软件升级成功，软件将自动关闭！"_s);
        HasUpdate = true;
    }
    // Cleared before done() below, which would otherwise take the run for a live one and cancel
    // it.
    m_running = false;
    btn1->setText(u"检测更新"_s);
    lbl1->hide();
    // The dialog is closed only here, after all the steps have returned. A close wished for during
    // the run was noted by reject() in m_closeAfterRun; a finished upgrade takes precedence over
    // it.
    if (HasUpdate)
        done(QDialog::Accepted);
    else if (m_closeAfterRun)
        done(QDialog::Rejected);
}

// Returns true only if the server's stamp is higher than AppVer and the user agrees to upgrade.
bool TFrmUpdateForm::CheckNews()
{
    CurrState = UsCheckIngNews;
    // Puts the state back on every return path, so no early exit leaves the dialog looking busy.
    const auto back = qScopeGuard([this] { CurrState = UsNone; });
    lbl1->setText(u"正在检测是否有新版本。。。"_s);

    QBuffer body;
    body.open(QIODevice::WriteOnly);
    QString error;
    const QString failed = u"检测新版本时失败！请确认您的电脑可以正常访问互联网"_s;
    // The answer is a short number, so 4096 bytes are ample; a longer page counts as a failure.
    if (get(UpdateConfig, &body, 4096, false, &error) != Get::Ok) {
        logDetail(UpdateConfig + u"\n"_s + error, 201610011240);
        ShowTiShi(failed);
        return false;
    }
    // The document is the decimal stamp alone; blanks and a line break around it are tolerated.
    const QString text = QString::fromLatin1(body.data()).trimmed();
    // At most 18 digits, so the conversion cannot overflow: the largest, 999999999999999999, is
    // below the qint64 limit of about 9.22e18. A sign, an inner blank or an HTML page fails the
    // digit test.
    bool ok = !text.isEmpty() && text.size() <= 18;
    for (const QChar c : text)
        ok = ok && c.isDigit() && c.unicode() < 128;
    const qint64 v = ok ? text.toLongLong(&ok) : 0;
    if (!ok) {
        // Only the first 200 bytes of the unexpected answer are logged.
        logDetail(UpdateConfig + u"\n不是版本号："_s + QString::fromLatin1(body.data().left(200)), 201610011240);
        ShowTiShi(failed);
        return false;
    }
    // Zero is a valid number but not a version: it is the server's way to put the client off.
    if (v == 0) {
        ShowTiShi(u"服务器忙，请稍候再试！"_s);
        return false;
    }
    // Strictly greater: an equal or lower stamp is reported as up to date.
    if (v > AppVer)
        return AskYesNo(u"检测到新版本，是否升级？"_s);
    ShowTiShi(u"当前已是最新版本！"_s);
    return false;
}

// Fetches the package into PackageFile and its signature into m_signature. After a failed or
// cancelled transfer the partial file is removed, so only a completely received package reaches
// ReplaceFile().
bool TFrmUpdateForm::DownLoadFile()
{
    const QString failed = u"出现意外错误，升级停止！"_s;
    // A signature left from an earlier run must not be paired with the new package.
    m_signature.clear();
    QFile file(PackageFile);
    if (!QDir().mkpath(QFileInfo(PackageFile).absolutePath()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowTiShi(failed + file.errorString());
        return false;
    }
    CurrState = UsDownLoadFile;
    const auto back = qScopeGuard([this] { CurrState = UsNone; });
    // An earlier run may have left the bar with a range in bytes.
    pb1->setRange(0, 100);
    pb1->setValue(0);

    QString error;
    Get got = get(UpdateFile, &file, UpdatePackage::MaxPackageSize(), true, &error);
    // Writes are buffered, so a full disk may show only at the flush; the download then counts as
    // failed although the transfer itself succeeded.
    if (got == Get::Ok && !file.flush()) {
        got = Get::Failed;
        error = u"无法写入下载的文件："_s + file.errorString();
    }
    file.close();
    if (got == Get::Ok) {
        // The signature travels beside the package; a missing one is refused when the package is checked.
        QBuffer sig;
        sig.open(QIODevice::WriteOnly);
        QString sigError;
        const Get s = get(SignatureUrl(UpdateFile), &sig, 1024, false, &sigError);
        // Cancelling here ends the whole download. Any other failure is only logged and leaves
        // m_signature empty.
        if (s == Get::Cancelled) {
            got = s;
            error = sigError;
        } else if (s == Get::Ok) {
            m_signature = sig.data();
        } else {
            logDetail(SignatureUrl(UpdateFile) + u"\n"_s + sigError, 201610011241);
        }
    }
    if (got != Get::Ok) {
        logDetail(UpdateFile + u"\n"_s + error, 201610011241);
        removeDownload();
        ShowTiShi(failed + error);
        return false;
    }
    return true;
}

// Checks the package, unpacks it and puts the new program in place. CurrState is UsUpdateFile
// meanwhile, which neither the button nor reject() treats as cancellable.
bool TFrmUpdateForm::ReplaceFile()
{
    CurrState = UsUpdateFile;
    const auto back = qScopeGuard([this] { CurrState = UsNone; });
    lbl1->setText(u"正在校验并安装新版本。。。"_s);
    // Lets the label repaint before the work below blocks the event loop; user input is held back
    // so that no click comes in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const QString newFile = UpdatePackage::NewProgramFile(ProgramFile);
    const QString oldFile = UpdatePackage::OldProgramFile(ProgramFile);
    QString why;
    // Nothing is unpacked, let alone renamed, before the package is known to be the maker's.
    if (!UpdatePackage::Verify(PackageFile, m_signature, PublicKey, &why) ||
        !UpdatePackage::Unpack(PackageFile, newFile, &why)) {
        logDetail(UpdateFile + u"\n"_s + why, 201610011242);
        removeDownload();
        ShowTiShi(u"文件较验失败！"_s);
        return false;
    }
    // The new program is unpacked by now, so the package is no longer needed, whatever the swap
    // brings.
    removeDownload();
    switch (UpdatePackage::SwapProgramFile(ProgramFile, newFile, oldFile)) {
    case UpdatePackage::SwapResult::Swapped:
        return true;
    case UpdatePackage::SwapResult::OldNotMoved:
        // The swap did not take place, so the unpacked program is removed. The digit at the end of
        // the message tells the two failures apart.
        QFile::remove(newFile);
        ShowTiShi(u"文件更新失败！1"_s);
        return false;
    case UpdatePackage::SwapResult::NewNotMoved:
        QFile::remove(newFile);
        ShowTiShi(u"文件更新失败！2"_s);
        return false;
    // The old program lies under oldFile and nothing under the program's own name, so the message
    // gives both names for renaming it by hand. They are logged as well.
    case UpdatePackage::SwapResult::ProgramMissing:
        logDetail(u"%1 -> %2"_s.arg(ProgramFile, oldFile), 201610011243);
        ShowTiShi(u"文件更新失败！2\n原来的程序文件现在是 %1，请把它改名为 %2 后再启动本程序。"_s.arg(
            QDir::toNativeSeparators(oldFile), QDir::toNativeSeparators(ProgramFile)));
        return false;
    }
    return false;
}

// Fetches `url` into `sink` and returns when the transfer has ended, while the local event loop
// keeps the dialog responsive. `sink` must be open for writing. It may hold part of the data when
// the result is not Ok, and `error` is set only then.
TFrmUpdateForm::Get TFrmUpdateForm::get(const QString &url, QIODevice *sink, qint64 limit, bool progress,
                                        QString *error)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(StallTimeoutMs);
    // Goes past any cache, so an old version number or package is not served again.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Certificate errors are never ignored: sslErrors has no handler, so such a reply fails.
    m_cancelled = false;
    QNetworkReply *reply = m_net->get(request);
    m_reply = reply;
    qint64 received = 0;
    QString failure;
    // Moves what has arrived into the sink. After the first failure it does nothing more, so the
    // first reason is the one reported.
    const auto take = [&] {
        if (!reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || !failure.isEmpty())
            return;
        // Tested before writing, so the sink never gets more than `limit` bytes: with a limit of
        // 4096 and 4000 received, a chunk of 96 passes and one of 97 aborts the transfer.
        if (received + chunk.size() > limit) {
            failure = u"服务器发送的数据超过 %1 字节"_s.arg(limit);
            reply->abort();
            return;
        }
        // A short write counts as a failure too, or the file would have a gap.
        if (sink->write(chunk) != chunk.size()) {
            failure = u"无法写入下载的文件："_s + sink->errorString();
            reply->abort();
            return;
        }
        received += chunk.size();
        if (progress) {
            // The announced length, when the server gave one.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            showProgress(received, length.isValid() ? length.toLongLong() : -1);
        }
    };
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, take);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never end.
    if (!reply->isFinished())
        loop.exec();
    // Takes the bytes that no readyRead announced. An aborted reply is closed, and the isOpen()
    // test skips it.
    take();
    const QNetworkReply::NetworkError code = reply->error();
    const QString text = reply->errorString();
    m_reply = nullptr;
    reply->deleteLater();
    // The order matters: aborting also sets a network error on the reply, so the user's cancel and
    // the failures noted above are tested before Qt's own code.
    if (m_cancelled) {
        *error = u"操作已取消"_s;
        return Get::Cancelled;
    }
    if (!failure.isEmpty()) {
        *error = failure;
        return Get::Failed;
    }
    if (code != QNetworkReply::NoError) {
        *error = text;
        return Get::Failed;
    }
    return Get::Ok;
}

void TFrmUpdateForm::showProgress(qint64 received, qint64 total)
{
    // Without a known length, passed as -1, only the byte count is shown and the bar stays as it
    // is.
    if (total > 0) {
        lbl1->setText(u"已下载"_s + QString::number(received) + u"bytes   / "_s + QString::number(total) +
                      u"bytes。 "_s);
        // The bar counts bytes while they fit its range, else thousandths.
        if (total <= std::numeric_limits<int>::max()) {
            // The value is capped at the total, so more data than announced cannot push it out of
            // the range.
            pb1->setRange(0, int(total));
            pb1->setValue(int(qMin(received, total)));
        } else {
            pb1->setRange(0, 1000);
            // With 3000000000 bytes in all and 1500000000 received the value is 500 of 1000.
            // Multiplying first keeps the fraction that integer division would lose.
            pb1->setValue(int(qMin(received, total) * 1000 / total));
        }
    } else {
        lbl1->setText(u"已下载"_s + QString::number(received) + u"bytes。 "_s);
    }
}

void TFrmUpdateForm::cancel()
{
    // Set before the abort, which makes the reply finish; get() reads the flag afterwards to tell
    // a cancel from a network error.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void TFrmUpdateForm::removeDownload()
{
    QFile::remove(PackageFile);
}

// Escape and the window's close button come here. During a transfer the user is asked, and the
// dialog closes only when btn1Click() has unwound; in the other steps of a run the request is
// ignored.
void TFrmUpdateForm::reject()
{
    if (!m_running) {
        QDialog::reject();
        return;
    }
    if ((CurrState == UsCheckIngNews || CurrState == UsDownLoadFile) && AskYesNo(u"您真的要取消本操作吗？"_s)) {
        m_closeAfterRun = true;
        cancel();
    }
}

void TFrmUpdateForm::done(int result)
{
    // Covers a close that did not come through reject(): the transfer is aborted so that get() can
    // return.
    if (m_running)
        cancel();
    QDialog::done(result);
}
