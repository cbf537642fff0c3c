/*
 * Asks the operator for a file and hands back its path. AskXlsxFileName builds a save request for
 * AskFileName, which takes the answer from the hook when one is set and from a QFileDialog
 * otherwise. Either way the chosen file's folder goes to the ini file, where FileDialogStartFolder
 * finds it for the next dialog.
 */
#include "frame/filedialogs.h"

#include "common/utils.h"
#include "frame/desktopportal.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

TFileDialogHook g_fileDialogHook;

bool usableFolder(const QString &folder)
{
    // A remembered folder may be gone by now; isDir is false for a missing path, so the caller
    // moves on to its next choice.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void rememberFolder(const QString &file)
{
    if (AppInfo.IniFile.isEmpty())
        return;
    SetIni::LastFileFolder.write(AppInfo.IniFile, QFileInfo(file).absolutePath());
}

} // namespace

void SetFileDialogHook(TFileDialogHook hook)
{
    g_fileDialogHook = std::move(hook);
}

QString FileDialogStartFolder()
{
    if (!AppInfo.IniFile.isEmpty()) {
        const QString last = SetIni::LastFileFolder.read(AppInfo.IniFile);
        if (usableFolder(last))
            return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (usableFolder(documents))
        return documents;
    return QDir::homePath();
}

QString AskFileName(QWidget *parent, const TFileDialogRequest &request)
{
    QString chosen;
    if (g_fileDialogHook) {
        chosen = g_fileDialogHook(parent, request);
    } else {
        QFileDialog dialog(parent, request.Title, FileDialogStartFolder(), request.Filter);
        dialog.setObjectName(QStringLiteral("DlgFile"));
        // The desktop's dialog where a portal serves it; Qt's own (in Chinese) everywhere else.
        if (!DesktopPortalFileDialogs())
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (request.Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            if (!request.DefaultSuffix.isEmpty())
                dialog.setDefaultSuffix(request.DefaultSuffix);
            // The dialog asks nothing itself: replacing an existing file has its own question.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            if (!request.ProposedName.isEmpty())
                dialog.selectFile(request.ProposedName);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            // AnyFile accepts a typed name that does not exist, so a caller that opens the file
            // must expect that.
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    // This happens before AskXlsxFileName puts its overwrite question, so a "no" there still
    // leaves the folder remembered.
    if (!chosen.isEmpty())
        rememberFolder(chosen);
    return chosen;
}

QString AskXlsxFileName(QWidget *parent, const QString &proposedName)
{
    TFileDialogRequest req;
    req.Save = true;
    req.Title = QStringLiteral("保存Excel");
    req.Filter = QStringLiteral("Excel文件(*.xlsx)");
    req.ProposedName = proposedName + QStringLiteral(".xlsx");
    req.DefaultSuffix = QStringLiteral("xlsx");
    QString file = AskFileName(parent, req);
    if (file.isEmpty())
        return {};
    // The extension is always .xlsx: another one is replaced, none is added.
    const QFileInfo fi(file);
    if (fi.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0) {
        // "report.xls" loses its suffix and the dot, 3 + 1 characters, and becomes "report.xlsx";
        // "report" is kept whole; "A.XLSX" does not get here.
        const QString base = fi.suffix().isEmpty() ? file : file.left(file.size() - fi.suffix().size() - 1);
        file = base + QStringLiteral(".xlsx");
    }
    // Asked only now because the name may have changed above: the file at risk is the one with the
    // final extension.
    if (QFileInfo::exists(file) && !AskYesNo(QStringLiteral("目标文件已存在，确认覆盖目标文件吗？")))
        return {};
    return file;
}
