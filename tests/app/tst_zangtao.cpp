// The account-set chooser and its details dialog as a user drives them: real widgets offscreen, clicks and
// typing through QTest, a real program home with its catalogue, the management password answered through
// the input hook and every message captured.

#include "gateway/passwordhash.h"
#include "app/tfrmzangtaoxinxi.h"
#include "app/tfrmzangtaoxuanze.h"
#include "widgets/datagrid.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Typing into a box: key clicks for what a keyboard types directly, the input method's commit otherwise.
void type(QLineEdit *edit, const QString &text)
{
    // The boxes are filled one after another, so each takes the focus first, as when a user moves
    // through the dialog.
    edit->setFocus();
    // Starts true, so an empty text takes the key-click path, which sends nothing and leaves the
    // box empty.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // One character outside ASCII sends the whole text through insert: " XinGS2 " is typed key by
    // key, "  新公司 " goes in at once. QTest's key clicks can't produce Chinese characters, while
    // insert still applies the box's own validation.
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

} // namespace

// Every test works on a program home of its own and follows the same order: create account sets,
// build the window, script the answers, register what to do in the modal dialog, and only then
// click. The last two can't be swapped, because a click that opens a modal dialog doesn't return
// before that dialog has closed.
class TstZangTao : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and around each data row, so rows
    // don't see each other's account sets.
    void init();
    void cleanup();

    void listsSelectsLastAndCleansUp();
    void layoutIsKeptInTheSetFolder();
    void createThroughTheDialog_data();
    void createThroughTheDialog();
    void occupiedFolderGetsTheTemplate();
    void cancelledDialogCreatesNothing();
    void enteringRecreatesMissingFolder();
    void enteringWithoutRows();
    void enterKeyEnters();
    void closingChoosesNothing();
    void deleteRemovesRowThenFolder();
    void passwordPromptNamesTheInstallationDefault();
    void missingCatalogueClosesTheChooser();

private:
    // Creates account sets without the window.
    void addAccountSet(const QString &name, const QString &dir);
    QString catalogueRows();

    // Declared before m_dm and therefore destroyed after it: the data module goes before the home
    // it worked on.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDm1> m_dm;
};

void TstZangTao::init()
{
    // The catalogue is not opened by the fixture; the helpers below and the chooser make their own
    // connections.
    m_home = std::make_unique<TestHome>(TestHome::Options{.openCatalogue = false});
    QVERIFY2(m_home->isValid(), qPrintable(m_home->error));
    m_home->makeCurrent();
    // This is a global that survives from one test to the next. closingChoosesNothing relies on
    // its name being empty at the start.
    CurZtInfo = {};
    m_dm = std::make_unique<TDm1>();
}

void TstZangTao::cleanup()
{
    // Only the data module goes here. The home stays until the next init replaces it, so the
    // module is already gone by then.
    m_dm.reset();
}

// Runs the same creation routine as the program, with a callback in place of the details dialog.
// The callback fills in name and folder, and goes on only if checkZtXinXi has no objection. A
// failing check returns from this helper alone; the calling test continues and fails later on the
// missing row.
void TstZangTao::addAccountSet(const QString &name, const QString &dir)
{
    fb::Attachment catalogue;
    catalogue.open(AppInfo.DataPath + u"main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    ScriptedAnswers quiet;
    // Answers the management password prompt with the default of a home that sets no other.
    quiet.input({u"888"_s});
    QVERIFY(dmXinJianZangTao(catalogue, AppInfo, InstallSettings(), [&](TZtXinXi &info) {
        // The remark stays empty, which is why these sets read back as "甲公司|jia|" with nothing
        // after the last bar.
        info = {name, dir, {}};
        return checkZtXinXi(info).isEmpty();
    }));
}

// Reads the catalogue through its own connection, so the result doesn't depend on what the grid
// shows. Rows come in order of creation, with the name deciding ties, one per line as
// name|folder|remark. The coalesce turns a null remark into an empty text, and an empty catalogue
// gives an empty string.
QString TstZangTao::catalogueRows()
{
    fb::Attachment catalogue;
    catalogue.open(AppInfo.DataPath + u"main.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    const DataPacket p = catalogue.query(u"select ztm, ztdir, coalesce(bz, '') from ztlb order by jlrq, ztm"_s);
    QStringList rows;
    for (int r = 0; r < p.rowCount(); ++r)
        rows << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString() + u'|' + p.value(r, 2).toString();
    return rows.join(u'\n');
}

void TstZangTao::listsSelectsLastAndCleansUp()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    addAccountSet(u"乙公司"_s, u"yi"_s);
    // Written before the window exists, so that the first fill already finds the name to select.
    IniWriteStr(u"LastZangTao"_s, u"LastZangTao"_s, u"乙公司"_s, AppInfo.IniFile);
    // A folder without a catalogue row, with a subfolder in it, so the clean-up has to remove a
    // whole tree.
    QVERIFY(QDir().mkpath(AppInfo.DataPath + u"old/x"_s));

    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    QCOMPARE(frm.sName, u"ztxzSname"_s);
    QCOMPARE(frm.fIniFile, AppInfo.IniFile);
    QCOMPARE(frm.fConfigPath, AppInfo.SetPath);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QCOMPARE(frm.windowTitle(), u"账套选择"_s);
    QCOMPARE(frm.DbGrd1->rowCount(), 2);
    QStringList captions;
    // Hidden columns are skipped: the list holds what a user sees, in order.
    for (int c = 0; c < frm.DbGrd1->columnCount(); ++c)
        if (frm.DbGrd1->column(c).visible)
            captions << frm.DbGrd1->column(c).caption;
    QCOMPARE(captions, (QStringList{u"账套名"_s, u"账套文件夹"_s, u"建立时间"_s, u"备注"_s, u"服务器"_s}));
    QCOMPARE(frm.DbGrd1->value(frm.DbGrd1->currentRow(), u"ztm").toString(), u"乙公司"_s);
    // The orphan has gone while the folder of a listed set still has its database, so the clean-up
    // goes by the catalogue.
    QVERIFY(!QFileInfo::exists(AppInfo.DataPath + u"old"_s));
    QVERIFY(QFileInfo::exists(AppInfo.DataPath + u"jia/data.mdb"_s));

    // An unknown last name leaves the first row selected.
    IniWriteStr(u"LastZangTao"_s, u"LastZangTao"_s, u"丙公司"_s, AppInfo.IniFile);
    // Filling again rereads the remembered name, so no second window is needed.
    QVERIFY(frm.FillDbGrd1());
    QCOMPARE(frm.DbGrd1->currentRow(), 0);

    frm.grab().save(ScreenshotPath(u"zangtao_chooser.png"_s));
}

void TstZangTao::layoutIsKeptInTheSetFolder()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    // The file name is the window's sName, "ztxzSname", followed by "dg1.db"; changing sName would
    // orphan the layouts users have saved.
    const QString file = AppInfo.SetPath + u"ztxzSnamedg1.db"_s;
    {
        // Made on the heap so that it can be deleted before the checks: whatever is written on
        // closing or destruction is on disk by then.
        auto *frm = new TFrmZangTaoXuanZe;
        frm->ChuShiZhi();
        ModalDriver modals;
        modals.whenModal<QDialog>([frm](QDialog *) {
            // A width set just to be recognised again; the second window can only have it from the
            // file.
            frm->DbGrd1->setColumnWidth(frm->DbGrd1->columnIndex(u"bz"), 233);
            QTest::mouseClick(frm->btn5, Qt::LeftButton);
        });
        QCOMPARE(frm->showModalDialog(), int(QDialog::Rejected));
        delete frm;
    }
    QVERIFY(QFileInfo::exists(file));
    TFrmZangTaoXuanZe again;
    again.ChuShiZhi();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.DbGrd1->column(again.DbGrd1->columnIndex(u"bz")).width, 233);
}

void TstZangTao::createThroughTheDialog_data()
{
    // The columns are what is typed, the first message expected, and the whole catalogue
    // afterwards. In the refused rows the catalogue still holds only 甲公司.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // Outer blanks are trimmed from both fields and the folder is lower-cased: " XinGS2 " is
    // stored as xings2.
    QTest::newRow("capitals lower-cased") << "  新公司 "
                                          << " XinGS2 "
                                          << "创建成功！"
                                          << "甲公司|jia|\n新公司|xings2|备注";
    // A blank inside the name is not trimmed away, so it reaches the character check and is
    // refused.
    QTest::newRow("space") << "新公司"
                           << "xin gs"
                           << "账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"
                           << "甲公司|jia|";
    QTest::newRow("hyphen") << "新公司"
                            << "xin-gs"
                            << "账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"
                            << "甲公司|jia|";
    QTest::newRow("Chinese") << "新公司"
                             << "新公司"
                             << "账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！"
                             << "甲公司|jia|";
    QTest::newRow("empty name") << ""
                                << "xin"
                                << "账套名不能为空！"
                                << "甲公司|jia|";
    // Two blanks trim to nothing and give the message for an empty folder, not the one about
    // characters.
    QTest::newRow("empty folder") << "新公司"
                                  << "  "
                                  << "账套文件夹不能为空！"
                                  << "甲公司|jia|";
    QTest::newRow("same name") << "甲公司"
                               << "xin"
                               << "已存在名为：甲公司 的账套！"
                               << "甲公司|jia|";
    // The message says jia although JIA was typed: lower-casing comes before the comparison with
    // folders in use.
    QTest::newRow("same folder") << "新公司"
                                 << "JIA"
                                 << "文件夹：jia 已被其他账套占用！"
                                 << "甲公司|jia|";
}

void TstZangTao::createThroughTheDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    // The existing set that the "same name" and "same folder" rows collide with.
    addAccountSet(u"甲公司"_s, u"jia"_s);
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    ScriptedAnswers shown;
    shown.input({u"888"_s});
    // The checks inside the handler would be skipped unnoticed if the dialog didn't appear; this
    // flag makes that a failure.
    bool dialogSeen = false;
    QString folderShown;
    ModalDriver modals;
    modals.whenModal<TFrmZangTaoXinXi>([&](TFrmZangTaoXinXi *dlg) {
        dialogSeen = true;
        QCOMPARE(dlg->windowTitle(), u"账套信息"_s);
        QCOMPARE(dlg->EdtZtwjj->toolTip(), u"文件夹名只能为数字和字母组合！"_s);
        type(dlg->Edtztm, name);
        type(dlg->EdtZtwjj, folder);
        type(dlg->EdtBeiZu, u"备注"_s);
        if (folder == u" XinGS2 ")
            dlg->grab().save(ScreenshotPath(u"zangtao_details.png"_s));
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        // Read after the click, because OK writes the cleaned-up folder name back into the box.
        folderShown = dlg->EdtZtwjj->text();
        // A refused detail keeps the dialog open for correction.
        if (dlg->isVisible())
            QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(frm.btn2, Qt::LeftButton);
    QVERIFY(dialogSeen);
    // The password is asked once, before the dialog.
    QCOMPARE(shown.prompts, QStringList{u"请输入管理密码(默认密码为“888”)："_s});
    QCOMPARE(shown.texts().value(0), message);
    QCOMPARE(shown.messages.size(), 1);
    QCOMPARE(catalogueRows(), stored);
    // Rows are lines: the successful text has one line break, so 1 + 1 = 2 rows; a refused one has
    // none and gives 1.
    QCOMPARE(frm.DbGrd1->rowCount(), int(stored.count(u'\n')) + 1);
    if (message == u"创建成功！") {
        QCOMPARE(folderShown, u"xings2"_s);
        QVERIFY(QFileInfo::exists(AppInfo.DataPath + u"xings2/data.mdb"_s));
    }
}

void TstZangTao::occupiedFolderGetsTheTemplate()
{
    // The folder has no catalogue row but holds a data.mdb that is not a database, so creating a
    // set there has to cope with a file in the way.
    QVERIFY(QDir().mkpath(AppInfo.DataPath + u"busy"_s));
    QFile stray(AppInfo.DataPath + u"busy/data.mdb"_s);
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("not a database");
    stray.close();

    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    // The window is not shown yet, so the clean-up has not run: the folder is there when creating.
    ScriptedAnswers shown;
    shown.input({u"888"_s});
    ModalDriver modals;
    modals.whenModal<TFrmZangTaoXinXi>([](TFrmZangTaoXinXi *dlg) {
        dlg->Edtztm->setText(u"忙公司"_s);
        dlg->EdtZtwjj->setText(u"busy"_s);
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(frm.btn2, Qt::LeftButton);
    // The order matters: the user is told about the occupied folder first, and the creation still
    // goes through.
    QCOMPARE(shown.texts(), (QStringList{u"账套文件夹被占用！"_s, u"创建成功！"_s}));
    fb::Attachment data;
    data.open(AppInfo.DataPath + u"busy/data.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // Opening the file and finding the default employee proves that the stray content was replaced
    // by the template.
    QCOMPARE(data.query(u"select ygxm from ygzl"_s).value(0, 0).toString(), u"默认员工"_s);
}

void TstZangTao::cancelledDialogCreatesNothing()
{
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    ScriptedAnswers shown;
    shown.input({u"888"_s});
    ModalDriver modals;
    modals.whenModal<TFrmZangTaoXinXi>([](TFrmZangTaoXinXi *dlg) {
        // Both values would be accepted, so only the cancel can be what prevents the creation.
        dlg->Edtztm->setText(u"新公司"_s);
        dlg->EdtZtwjj->setText(u"xin"_s);
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(frm.btn2, Qt::LeftButton);
    QCOMPARE(shown.texts(), QStringList());
    QCOMPARE(catalogueRows(), QString());
    QVERIFY(!QFileInfo::exists(AppInfo.DataPath + u"xin"_s));
}

void TstZangTao::enteringRecreatesMissingFolder()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    addAccountSet(u"乙公司"_s, u"yi"_s);
    // The catalogue row stays and just the folder goes, so the set is still listed and can be
    // selected.
    DelFolder(nullptr, AppInfo.DataPath + u"yi"_s);
    auto frm = std::make_unique<TFrmZangTaoXuanZe>();
    frm->ChuShiZhi();
    ScriptedAnswers shown;
    ModalDriver modals;
    modals.whenModal<QDialog>([&frm](QDialog *) {
        frm->DbGrd1->setCurrentRow(frm->DbGrd1->locate(u"ztm", u"乙公司"_s));
        QTest::mouseClick(frm->btn1, Qt::LeftButton);
    });
    QCOMPARE(frm->showModalDialog(), int(QDialog::Accepted));
    QVERIFY(frm->HadSelect);
    // The folder is restored silently, without a question or a notice.
    QCOMPARE(shown.messages.size(), 0);
    QCOMPARE(CurZtInfo.Name, u"乙公司"_s);
    QCOMPARE(CurZtInfo.DirName, u"yi"_s);
    QCOMPARE(CurZtInfo.Path, AppInfo.DataPath + u"yi/"_s);
    QCOMPARE(CurZtInfo.IniFile, AppInfo.DataPath + u"yi/Set.Ini"_s);
    QVERIFY(QFileInfo::exists(CurZtInfo.Path + u"data.mdb"_s));
    QVERIFY(QFileInfo::exists(CurZtInfo.Path + u"dymb.mdb"_s));
    // The set entered becomes the one preselected next time, the value listsSelectsLastAndCleansUp
    // writes by hand.
    QCOMPARE(IniReadStr(u"LastZangTao"_s, u"LastZangTao"_s, AppInfo.IniFile, {}), u"乙公司"_s);
    // The recreated account set can be logged into: the template carries the default operator.
    QVERIFY(m_dm->dmConToZtDb());
    QString msg;
    QVERIFY2(m_dm->dmDenLuYanZen(u"默认员工"_s, MiMaHash(QString()), msg), qPrintable(msg));
}

// Enter enters the selected account set even when another button has the focus (buttons pressed before).
void TstZangTao::enterKeyEnters()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    auto frm = std::make_unique<TFrmZangTaoXuanZe>();
    frm->ChuShiZhi();
    // A prompt would be the password prompt of 修改管理密码: the wrong button took the key.
    ScriptedAnswers passwordPrompt(QList<ScriptedAnswers::Input>{});
    ModalDriver modals;
    modals.whenModal<QDialog>([&frm](QDialog *dlg) {
        // Puts the focus on the button that asks for the password, the worst place for Enter to
        // land.
        frm->btn4->setFocus();
        QTest::keyClick(frm->btn4, Qt::Key_Return);
        // If Enter did not close the dialog, it is rejected here, so the test fails on HadSelect
        // instead of waiting in the modal loop.
        if (dlg->isVisible())
            dlg->reject();
    });
    frm->showModalDialog();
    QVERIFY(passwordPrompt.prompts.isEmpty());
    QVERIFY(frm->HadSelect);
    QCOMPARE(CurZtInfo.Name, u"甲公司"_s);
}

void TstZangTao::enteringWithoutRows()
{
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    ScriptedAnswers shown;
    // The window is shown without a modal loop, so the click returns at once and the window can be
    // checked while still open.
    QTest::mouseClick(frm.btn1, Qt::LeftButton);
    QCOMPARE(shown.texts(), QStringList{u"没有登录的账套"_s});
    QVERIFY(!frm.HadSelect);
    QVERIFY(frm.isVisible());
    QVERIFY(!frm.btn3->isEnabled());
}

void TstZangTao::closingChoosesNothing()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    ModalDriver modals;
    modals.whenModal<QDialog>([&frm](QDialog *) { QTest::mouseClick(frm.btn5, Qt::LeftButton); });
    QCOMPARE(frm.showModalDialog(), int(QDialog::Rejected));
    QVERIFY(!frm.HadSelect);
    QCOMPARE(CurZtInfo.Name, QString());
}

void TstZangTao::deleteRemovesRowThenFolder()
{
    addAccountSet(u"甲公司"_s, u"jia"_s);
    addAccountSet(u"乙公司"_s, u"yi"_s);
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.DbGrd1->setCurrentRow(frm.DbGrd1->locate(u"ztm", u"甲公司"_s));
    {
        // Password right but confirmation refused: nothing may be deleted. The block ends this set
        // of answers before the next one is installed.
        ScriptedAnswers no(false);
        no.input({u"888"_s});
        QTest::mouseClick(frm.btn3, Qt::LeftButton);
        QCOMPARE(frm.DbGrd1->rowCount(), 2);
    }
    ScriptedAnswers yes(true);
    yes.input({u"888"_s});
    QTest::mouseClick(frm.btn3, Qt::LeftButton);
    QCOMPARE(yes.texts().last(), u"删除账套成功！"_s);
    QCOMPARE(frm.DbGrd1->rowCount(), 1);
    QCOMPARE(frm.DbGrd1->value(0, u"ztm").toString(), u"乙公司"_s);
    QCOMPARE(catalogueRows(), u"乙公司|yi|"_s);
    // Deleting removes the catalogue row only. The folder is an orphan from then on, and the next
    // fill clears it away like any other.
    QVERIFY(QFileInfo::exists(AppInfo.DataPath + u"jia"_s));
    QVERIFY(frm.FillDbGrd1());
    QVERIFY(!QFileInfo::exists(AppInfo.DataPath + u"jia"_s));
}

void TstZangTao::passwordPromptNamesTheInstallationDefault()
{
    // Another installation with its own default, set before its first start.
    m_dm.reset();
    // The setting is passed in with the home's options, so it is in place before the new data
    // module is created.
    m_home = std::make_unique<TestHome>(
        TestHome::Options{.setIni = "[Install]\r\nDefaultManagementPassword=357\r\n", .openCatalogue = false});
    QVERIFY2(m_home->isValid(), qPrintable(m_home->error));
    m_home->makeCurrent();
    m_dm = std::make_unique<TDm1>();

    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    {
        ScriptedAnswers shown;
        // The usual default must fail here, which shows that the setting replaces it and doesn't
        // merely change the prompt.
        shown.input({u"888"_s});
        QTest::mouseClick(frm.btn4, Qt::LeftButton);
        QCOMPARE(shown.prompts, QStringList{u"请输入管理密码(默认密码为“357”)："_s});
        QCOMPARE(shown.texts(), QStringList{u"输入密码错误！"_s});
    }
    {
        ScriptedAnswers shown;
        // The current password, then the new one twice.
        shown.input({u"357"_s, u"4680"_s, u"4680"_s});
        QTest::mouseClick(frm.btn4, Qt::LeftButton);
        QCOMPARE(shown.texts(), QStringList{u"密码修改成功！"_s});
    }
    {
        ScriptedAnswers shown;
        // Once changed, the installation default no longer opens anything.
        shown.input({u"357"_s});
        QTest::mouseClick(frm.btn4, Qt::LeftButton);
        QCOMPARE(shown.texts(), QStringList{u"输入密码错误！"_s});
    }
}

void TstZangTao::missingCatalogueClosesTheChooser()
{
    QVERIFY(QFile::remove(AppInfo.DataPath + u"main.mdb"_s));
    // Set up before the window, so that an error reported at any stage of its opening is captured.
    ScriptedAnswers shown;
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    // No modal driver is registered: the chooser has to close by itself, and would otherwise keep
    // the test waiting.
    QCOMPARE(frm.showModalDialog(), int(QDialog::Rejected));
    QVERIFY(!frm.HadSelect);
    // Only the opening of the message is compared, as the connection error's own text follows it.
    QVERIFY(shown.texts().value(0).startsWith(u"连接账套数据库失败!错误信息如下:"_s));
}

QTEST_MAIN(TstZangTao)
#include "tst_zangtao.moc"
