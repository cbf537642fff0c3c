/*
 * Switches Qt to its portal theme through an environment variable and later tells whether a portal
 * can serve the file dialogs. The first step has to come before the application object, since Qt
 * picks its platform theme while that is built, so it judges by environment variables and files
 * alone. The later check asks the session bus itself; the variable is what links the two.
 */
#include "frame/desktopportal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace {

constexpr char PortalTheme[] = "xdgdesktopportal";
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");

bool sessionBusAddressKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool portalThemeInstalled()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes");
    return !QDir(dir).entryList({QStringLiteral("libqxdgdesktopportal*")}, QDir::Files).isEmpty();
}

} // namespace

QByteArray PreferDesktopPortal()
{
    // A variable that is set but empty also counts as the user's choice.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME") || !sessionBusAddressKnown() || !portalThemeInstalled())
        return {};
    qputenv("QT_QPA_PLATFORMTHEME", PortalTheme);
    return PortalTheme;
}

bool DesktopPortalFileDialogs()
{
    // The session bus is only asked for when the portal theme is in use at all.
    return qgetenv("QT_QPA_PLATFORMTHEME") == PortalTheme && QGuiApplication::instance() &&
           DesktopPortalFileDialogs(QDBusConnection::sessionBus());
}

bool DesktopPortalFileDialogs(const QDBusConnection &bus)
{
    if (qgetenv("QT_QPA_PLATFORMTHEME") != PortalTheme || !bus.isConnected())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    if (!names)
        return false;
    if (names->isServiceRegistered(PortalService))
        return true;
    // An invalid reply, as after a D-Bus error, counts as no portal.
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(PortalService);
}
