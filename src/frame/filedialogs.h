#pragma once

// The save and open dialogs of the function windows (backup, restore, "保存Excel", import). They start in
// the folder the operator used last (kept in set/Set.Ini), else in the user's documents folder — never in the
// program's own folder among the engine's files — and remember the folder of what was chosen.

#include <QString>
#include <functional>

class QWidget;

// The file a save or open dialog would give: empty text means cancelled. Tests replace the dialogs
// through the hook; by default the desktop's dialog where a portal serves it (DesktopPortalFileDialogs),
// else Qt's own QFileDialog.
struct TFileDialogRequest
{
    bool Save = false;
    QString Title;
    QString Filter;        // Qt's form: "说明 (*.ext)"
    QString ProposedName;  // save only: the file name offered
    QString DefaultSuffix; // save only: added when the operator types none (without the dot)
};
using TFileDialogHook = std::function<QString(QWidget *parent, const TFileDialogRequest &request)>;
void SetFileDialogHook(TFileDialogHook hook);

// Asks for a file; empty when cancelled. Replacing an existing file is the caller's question, not the
// dialog's.
QString AskFileName(QWidget *parent, const TFileDialogRequest &request);

// The workbook "保存Excel" writes: the save dialog offers "Excel文件(*.xlsx)" with `proposedName` + ".xlsx"; the name
// chosen always ends in .xlsx (another extension is replaced); an existing file is replaced only after the
// operator's yes to "目标文件已存在，确认覆盖目标文件吗？". Empty when cancelled or not confirmed.
QString AskXlsxFileName(QWidget *parent, const QString &proposedName);

// The folder the next dialog starts in.
QString FileDialogStartFolder();
