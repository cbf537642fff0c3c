// A Qt generic plugin that the program tests load into the real sendora (QT_QPA_GENERIC_PLUGINS=
// sendoradriver, QT_PLUGIN_PATH naming the folder above generic/), to take it where a user would: into the
// first account set, logged in as the default operator without password; SENDORA_DRIVE "window" then opens
// the operator window (and gives it the size 777 x 555), "backup:FILE" starts a backup to FILE from the
// menu; "chooser" and "login" stop there. SENDORA_DRIVE_SHOT names a PNG file that gets a picture of the
// screen once the chooser shows (stage "shot"). First of all it reports "started", "icon WxH" (the window
// icon drawn for 256 x 256) and "qt-translation TEXT" (Qt's "Cancel" as the program shows it). Each stage
// reached is appended as a line to the file
// SENDORA_DRIVE_REPORT: "chooser", "login", "main", "window", "backup", or "modal ..." for another window. It only uses
// what a user sees: windows, buttons and menu items by their names and texts.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>

namespace {

class Driver : public QObject
{
public:
    Driver()
    {
        const QString drive = qEnvironmentVariable("SENDORA_DRIVE");
        if (drive.startsWith(QLatin1String("backup:")))
            m_backupFile = drive.mid(7);
        m_report = qEnvironmentVariable("SENDORA_DRIVE_REPORT");
        m_shot = qEnvironmentVariable("SENDORA_DRIVE_SHOT");
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Driver::step);
        timer->start(100);
    }

private:
    void reached(const QString &stage)
    {
        if (m_stages.contains(stage))
            return;
        m_stages.insert(stage);
        QFile f(m_report);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(stage.toUtf8() + '\n');
    }

    static QAbstractButton *button(QWidget *in, const QString &text)
    {
        for (QAbstractButton *b : in->findChildren<QAbstractButton *>())
            if (b->text() == text && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }

    void step()
    {
        // What the program loaded besides its own code: the window icon (the size it draws at 256 x 256) and Qt's
        // translation (the text of Qt's "Cancel").
        if (!m_stages.contains(QStringLiteral("started"))) {
            reached(QStringLiteral("started"));
            const QSize icon = QApplication::windowIcon().pixmap(QSize(256, 256), 1.0).size();
            reached(QStringLiteral("icon %1x%2").arg(icon.width()).arg(icon.height()));
            reached(QStringLiteral("qt-translation ") + QCoreApplication::translate("QPlatformTheme", "Cancel"));
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            if (QAbstractButton *enter = button(modal, QStringLiteral("进入当前账套"))) {
                reached(QStringLiteral("chooser"));
                // A picture of the whole screen once the chooser has filled its list (a few steps later).
                if (!m_shot.isEmpty() && !m_stages.contains(QStringLiteral("shot")) && ++m_chooserSteps >= 5) {
                    if (modal->screen()->grabWindow(0).save(m_shot))
                        reached(QStringLiteral("shot"));
                }
                if (qEnvironmentVariable("SENDORA_DRIVE") != QLatin1String("chooser"))
                    QTimer::singleShot(0, enter, &QAbstractButton::click); // its own event: a box may come up
                return;
            }
            if (modal->objectName() == QLatin1String("FrmDenLu")) {
                reached(QStringLiteral("login"));
                if (qEnvironmentVariable("SENDORA_DRIVE") == QLatin1String("login"))
                    return;
                // The first operator of the list (the new account set's default operator has no password).
                if (auto *user = modal->findChild<QComboBox *>(QStringLiteral("cbb1")); user && user->count() > 0)
                    user->setCurrentIndex(0);
                if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("btnOk")))
                    QTimer::singleShot(0, ok, &QAbstractButton::click);
                return;
            }
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                files->setDirectory(QFileInfo(m_backupFile).absolutePath());
                files->selectFile(QFileInfo(m_backupFile).fileName());
                // The name box as typed (it holds the proposed name).
                if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(m_backupFile).fileName());
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                return;
            }
            if (modal->findChild<QWidget *>(QStringLiteral("FrmCaoZuoYuanGuanLi"))) {
                // A function window shown modally: given a size of the user's own, which closing keeps.
                if (!m_stages.contains(QStringLiteral("window")))
                    modal->resize(777, 555);
                reached(QStringLiteral("window"));
                return;
            }
            if (modal->objectName() == QLatin1String("ServiceProgressDialog")) {
                reached(QStringLiteral("backup"));
                return;
            }
            // Anything else is named in the report (a test then sees where the program stopped).
            QString text;
            for (QLabel *label : modal->findChildren<QLabel *>())
                text += label->text() + u' ';
            reached(QStringLiteral("modal %1 %2 %3")
                        .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(), text)
                        .simplified());
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *main = qobject_cast<QMainWindow *>(w);
            if (!main || !main->isVisible() || !m_stages.contains(QStringLiteral("login")))
                continue;
            reached(QStringLiteral("main"));
            if (qEnvironmentVariable("SENDORA_DRIVE") == QLatin1String("window") && !m_backupStarted) {
                if (auto *item = main->findChild<QAction *>(QStringLiteral("mnCaoZuoYuanGuanLi"))) {
                    m_backupStarted = true;
                    QTimer::singleShot(0, item, &QAction::trigger);
                }
            }
            if (!m_backupFile.isEmpty() && !m_backupStarted) {
                if (auto *item = main->findChild<QAction *>(QStringLiteral("mnZtbf"))) {
                    m_backupStarted = true;
                    QTimer::singleShot(0, item, &QAction::trigger);
                }
            }
        }
    }

    QString m_backupFile;
    QString m_report;
    QString m_shot;
    int m_chooserSteps = 0;
    QSet<QString> m_stages;
    bool m_backupStarted = false;
};

} // namespace

class SendoraDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sendoradriver.json")

public:
    QObject *create(const QString &, const QString &) override { return new Driver; }
};

#include "sendoradriver.moc"
