// The save and open dialogs: a real QFileDialog under the offscreen platform, in Chinese, starting in the
// documents folder and then in the folder chosen last (kept in a real Set.Ini).

#include "frame/filedialogs.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "modaldriver.h"
#include "testfixtures.h"
#include "widgets/qttranslations.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstFileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    TAppInfo_vo m_oldApp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        QVERIFY(QDir(m_home.path()).mkpath(u"Documents"_s));
        QVERIFY(QDir(m_home.path()).mkpath(u"sendora/set"_s));
        QVERIFY(QDir(m_home.path()).mkpath(u"elsewhere"_s));
        m_oldApp = AppInfo;
        AppInfo.IniFile = m_home.filePath(u"sendora/set/Set.Ini"_s);
    }
    void cleanupTestCase()
    {
        AppInfo = m_oldApp;
        qputenv("HOME", m_oldHome);
    }

    void qtTextsAreChinese()
    {
        QVERIFY2(InstallQtTranslations(), "qtbase_zh_CN.qm not found (package qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Cancel") == u"Cancel"_s &&
                     QCoreApplication::translate("QFileDialog", "Look in:") == u"Look in:"_s,
                 false);
        // a second call keeps the one translator
        QVERIFY(InstallQtTranslations());
    }

    void startsInDocumentsThenWhereTheOperatorWent()
    {
        InstallQtTranslations();
        const QString documents = m_home.filePath(u"Documents"_s);
        const QString elsewhere = m_home.filePath(u"elsewhere"_s);
        QCOMPARE(FileDialogStartFolder(), documents);

        QString startedIn;
        QStringList labels;
        ModalDriver modals;
        modals.whenModal<QFileDialog>([&](QFileDialog *d) {
            startedIn = d->directory().absolutePath();
            d->grab().save(ScreenshotPath(u"sendora_filedialog.png"_s));
            for (QLabel *l : d->findChildren<QLabel *>())
                labels << l->text();
            // Typed as the operator would: once the dialog is active its name box has the focus, and
            // selectFile() no longer replaces a focused box's text.
            auto *name = d->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(elsewhere + u"/备份.VoBak"_s);
            static_cast<QDialog *>(d)->accept();
        });
        TFileDialogRequest request;
        request.Save = true;
        request.Title = u"请输入备份文件名及备份位置"_s;
        request.Filter = u"备份文件(.VoBak) (*.VoBak)"_s;
        request.ProposedName = u"gsa.VoBak"_s;
        request.DefaultSuffix = u"VoBak"_s;
        QCOMPARE(AskFileName(nullptr, request), elsewhere + u"/备份.VoBak"_s);
        QCOMPARE(startedIn, documents);
        QVERIFY2(labels.join(u'|').contains(u"文件名"_s), qPrintable(labels.join(u'|')));
        QCOMPARE(SetIni::LastFileFolder.read(AppInfo.IniFile), elsewhere);
        QCOMPARE(FileDialogStartFolder(), elsewhere);

        // cancelled: the remembered folder stays
        modals.whenModal<QFileDialog>([&](QFileDialog *d) {
            startedIn = d->directory().absolutePath();
            d->reject();
        });
        request.Save = false;
        QCOMPARE(AskFileName(nullptr, request), QString());
        QCOMPARE(startedIn, elsewhere);

        // a remembered folder that is gone: back to the documents
        QVERIFY(QDir(elsewhere).removeRecursively());
        QCOMPARE(FileDialogStartFolder(), documents);
    }
};

QTEST_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"
