#pragma once

// The main menu as a table: each entry names where it stands (menu, optional sub-menu, caption), what it
// opens and the permission tested first. A window that arrives later plugs in by filling its entry's
// factory; an entry without one tells the operator that the function is not available yet.

#include "frame/windowhost.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFrmBase;
class TFrmZuCuangKou;

struct TMenuEntry
{
    enum Kind
    {
        Separator,
        TabWindow, // opened as a new tab through DaKaiZiCuangKou
        Modal,     // a dialog run modally; a refusal says "此操作需要：“…”权限"
        Command    // anything else; permissions, if any, are tested inside
    };

    // qx of an entry that tests no permission before it runs.
    static constexpr int NoQx = 0;

    Kind kind = Separator;
    QStringList path;      // menu, sub-menus, caption (a separator: menu and sub-menus only)
    QString name;          // object name of the menu action, stable for tests and for showing or hiding items
    int qx = NoQx;         // permission number tested before opening (a Qx:: position); NoQx tests none
    TWindowFactory window; // TabWindow
    std::function<void(TFrmZuCuangKou &)> run; // Modal and Command

    // Neither a window nor an action: the function comes with later work.
    bool available() const { return kind == Separator || (kind == TabWindow ? bool(window) : bool(run)); }
    QString caption() const { return path.isEmpty() ? QString() : path.last(); }
};

// The entries in menu order.
const QList<TMenuEntry> &mainMenuEntries();

// What an entry without its window or action shows, naming its menu path ("整体统计→日报表").
QString notAvailableText(const TMenuEntry &entry);
// What an entry shows to an operator without its permission: "该操作需要“…”权限" for tab windows,
// "此操作需要：“…”权限" for the others.
QString permissionRefusedText(const TMenuEntry &entry);
