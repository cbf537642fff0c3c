#pragma once

// The desktop's portal (xdg-desktop-portal): where one runs on the session bus, the save and open dialogs are
// the desktop's own, through Qt's portal theme; elsewhere they are Qt's dialog in Chinese.

#include <QByteArray>

class QDBusConnection;

// Before the application object: asks Qt for its portal theme (QT_QPA_PLATFORMTHEME=xdgdesktopportal) when
// the user chose no theme, the session has a message bus and the theme is installed. The theme takes
// everything but the file dialogs from the desktop's usual theme. Returns the theme set, empty when nothing
// was changed.
QByteArray PreferDesktopPortal();

// True when the portal theme is in use and a portal answers on the session bus (running or started on
// demand): the file dialogs are then the desktop's. The second form asks `bus` instead.
bool DesktopPortalFileDialogs();
bool DesktopPortalFileDialogs(const QDBusConnection &bus);
