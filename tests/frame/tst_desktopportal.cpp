// The desktop's portal: when the program asks Qt for its portal theme, and when the file dialogs are the
// portal's (a portal answering on the session bus, running or startable) rather than Qt's own. Message buses of
// the test's own (dbus-daemon) stand in for the session's.

#include "frame/desktopportal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sets or (with a null value) removes an environment variable for one scope.
class EnvScope
{
public:
    // The old state is taken in the initialisers, before the body changes the variable. Whether it
    // was set is kept apart from its value, because an unset variable and an empty one both read
    // back as empty.
    EnvScope(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        // Null and empty differ here: QByteArray() removes the variable, QByteArray("") sets it to
        // an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// A message bus of the test's own; `services` is a folder of activatable services (may be empty).
struct Bus
{
    QProcess daemon;
    QString address;

    // Has to succeed before `address` is used: it writes the configuration, starts the daemon and
    // takes the address from its first line of output.
    bool start(const QString &configDir, const QString &services)
    {
        const QString config = configDir + u"/bus.conf"_s;
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // With tmpdir the daemon picks a socket name of its own inside the test's folder. The
        // policy lets any connection own any name, which the test needs to play the portal. Both
        // paths are filled in by one arg() call, so a percent sign in the first is not taken for a
        // placeholder.
        f.write(u"<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                "<listen>unix:tmpdir=%1</listen><servicedir>%2</servicedir><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                "</policy></busconfig>\n"_s.arg(configDir, services)
                    .toUtf8());
        // Flushes the buffered text to disk; the daemon could otherwise read an incomplete
        // configuration.
        f.close();
        // Without forking, the daemon stays the child of this QProcess, so the destructor's
        // terminate() reaches it.
        daemon.start(u"dbus-daemon"_s, {u"--nofork"_s, u"--print-address"_s, u"--config-file="_s + config});
        if (!daemon.waitForStarted(10000) || !daemon.waitForReadyRead(10000))
            return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~Bus()
    {
        daemon.terminate();
        daemon.waitForFinished(10000);
    }
};

} // namespace

class TstDesktopPortal : public QObject
{
    Q_OBJECT

private slots:
    void portalThemeAskedFor_data();
    void portalThemeAskedFor();
    void fileDialogsFollowAPortalThatAnswers_data();
    void fileDialogsFollowAPortalThatAnswers();
};

void TstDesktopPortal::portalThemeAskedFor_data()
{
    QTest::addColumn<QByteArray>("theme");      // QT_QPA_PLATFORMTHEME before; null: not set
    QTest::addColumn<QByteArray>("busAddress"); // DBUS_SESSION_BUS_ADDRESS; null: not set
    QTest::addColumn<bool>("runtimeBus");       // $XDG_RUNTIME_DIR/bus exists (the user's systemd bus)
    QTest::addColumn<QByteArray>("expected");   // QT_QPA_PLATFORMTHEME after

    // A null array, meaning "not set" to EnvScope and to the expectations alike.
    const QByteArray none;
    const QByteArray bus = "unix:path=/run/user/1000/bus";
    QTest::newRow("session bus") << none << bus << false << QByteArray("xdgdesktopportal");
    QTest::newRow("the user's bus in the runtime folder") << none << none << true << QByteArray("xdgdesktopportal");
    QTest::newRow("no bus: Qt's own dialogs") << none << none << false << none;
    QTest::newRow("a theme the user chose") << QByteArray("gtk3") << bus << true << QByteArray("gtk3");
    // A variable that is set but empty still counts as the user's choice and must stay as it is,
    // even with a bus at hand.
    QTest::newRow("an empty theme chosen") << QByteArray("") << bus << true << QByteArray("");
}

void TstDesktopPortal::portalThemeAskedFor()
{
    QFETCH(QByteArray, theme);
    QFETCH(QByteArray, busAddress);
    QFETCH(bool, runtimeBus);
    QFETCH(QByteArray, expected);
    // The package recommends the theme and the set-up installs it.
    const QString themes = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platformthemes"_s;
    QVERIFY2(!QDir(themes).entryList({u"libqxdgdesktopportal*"_s}).isEmpty(), qPrintable(themes));

    QTemporaryDir runtime;
    if (runtimeBus) {
        // An ordinary file stands in for the socket, so the row passes only if the file's presence
        // is enough and no connection is tried.
        QFile f(runtime.filePath(u"bus"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const EnvScope t("QT_QPA_PLATFORMTHEME", theme);
    const EnvScope b("DBUS_SESSION_BUS_ADDRESS", busAddress);
    // Set in every row, to an empty folder when there is no bus, so that a real bus of the machine
    // running the test cannot change the outcome. The three scopes restore the environment even
    // when a check below returns early.
    const EnvScope r("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QByteArray set = PreferDesktopPortal();
    // qgetenv() alone cannot tell an unset variable from an empty one, hence the separate check.
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME"), !expected.isNull());
    QCOMPARE(qgetenv("QT_QPA_PLATFORMTHEME"), expected);
    // The function returns the value it set, or an empty one if it left the variable alone:
    // "xdgdesktopportal" for the session bus row, empty for the gtk3 row.
    QCOMPARE(set, expected == theme ? QByteArray() : expected);
}

void TstDesktopPortal::fileDialogsFollowAPortalThatAnswers_data()
{
    QTest::addColumn<QByteArray>("theme");
    QTest::addColumn<QString>("portal"); // "running", "startable" or "none"
    QTest::addColumn<bool>("expected");

    QTest::newRow("portal running") << QByteArray("xdgdesktopportal") << u"running"_s << true;
    QTest::newRow("portal started on demand") << QByteArray("xdgdesktopportal") << u"startable"_s << true;
    QTest::newRow("no portal: Qt's dialog, never a dialog that does not come")
        << QByteArray("xdgdesktopportal") << u"none"_s << false;
    QTest::newRow("another theme") << QByteArray("gtk3") << u"running"_s << false;
}

void TstDesktopPortal::fileDialogsFollowAPortalThatAnswers()
{
    QFETCH(QByteArray, theme);
    QFETCH(QString, portal);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    const QString services = dir.filePath(u"services"_s);
    // The folder and any service file in it are made before the bus starts, so the daemon finds
    // them when it loads its configuration.
    QVERIFY(QDir().mkpath(services));
    if (portal == u"startable"_s) {
        QFile f(services + u"/org.freedesktop.portal.Desktop.service"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The command exits at once without taking the name. Since this row expects true, it is
        // enough that the bus could start the service; a successful start is not required.
        f.write("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n");
    }
    // Declared after `dir`, so the daemon is stopped before its folder is deleted.
    Bus bus;
    QVERIFY2(bus.start(dir.path(), services), qPrintable(bus.daemon.readAllStandardError()));
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Two connections play the two sides, the program asking and the desktop owning the portal's
    // name. Qt returns an existing connection when a name is reused, so the row's tag keeps the
    // rows apart.
    QDBusConnection program = QDBusConnection::connectToBus(bus.address, u"program "_s + name);
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address, u"desktop "_s + name);
    QVERIFY(program.isConnected() && desktop.isConnected());
    if (portal == u"running"_s)
        QVERIFY(desktop.registerService(u"org.freedesktop.portal.Desktop"_s));

    const EnvScope t("QT_QPA_PLATFORMTHEME", theme);
    QCOMPARE(DesktopPortalFileDialogs(program), expected);
    // Named connections stay registered in Qt until they are removed, so both are dropped while
    // the bus is still running.
    QDBusConnection::disconnectFromBus(u"program "_s + name);
    QDBusConnection::disconnectFromBus(u"desktop "_s + name);
}

QTEST_MAIN(TstDesktopPortal)
#include "tst_desktopportal.moc"
