// An account set on a Firebird server (a real one of the test's own) as a new user makes it: the chooser's
// "建立新的账套", the details dialog with "数据放在 Firebird 服务器上" ticked, the login typed when the settings
// lack it, the list showing the server, entering it and the data module opening it; then a second program
// home joining the same set.

#include "app/tfrmzangtaoxinxi.h"
#include "app/tfrmzangtaoxuanze.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/fb/attachment.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfbserver.h"
#include "testfixtures.h"
#include "widgets/datagrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace Qt::StringLiterals;

class TstZangTaoServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createFromTheChooserAndEnter();

private:
    // Runs the chooser's "建立新的账套" on the current home, filling the dialog; true when the list then has
    // `name` on the server.
    void createThroughChooser(const QString &name, const QString &folder, const QString &screenshot);
    TestFbServer server;
};

void TstZangTaoServer::initTestCase()
{
    if (!TestFbServer::available())
        QSKIP(qPrintable(TestFbServer::missingReason()));
    QVERIFY2(server.start(), qPrintable(server.error));
}

void TstZangTaoServer::createThroughChooser(const QString &name, const QString &folder, const QString &screenshot)
{
    TFrmZangTaoXuanZe frm;
    frm.ChuShiZhi();
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    bool dialogSeen = false;
    ModalDriver modals;
    modals.whenModal<TFrmZangTaoXinXi>([&](TFrmZangTaoXinXi *dlg) {
        dialogSeen = true;
        dlg->Edtztm->insert(name);
        dlg->EdtZtwjj->setFocus();
        QTest::keyClicks(dlg->EdtZtwjj, folder);
        QVERIFY(!dlg->GrpFuWuQi->isVisible());
        QTest::mouseClick(dlg->ChkFuWuQi, Qt::LeftButton);
        QVERIFY(dlg->GrpFuWuQi->isVisible());
        // Proposed from the folder, in the server's usual data folder.
        QCOMPARE(dlg->EdtSjk->text(), u"/var/lib/firebird/3.0/data/sendora-%1-data.fdb"_s.arg(folder));
        QCOMPARE(dlg->EdtMbk->text(), u"/var/lib/firebird/3.0/data/sendora-%1-dymb.fdb"_s.arg(folder));
        dlg->EdtFwq->setFocus();
        QTest::keyClicks(dlg->EdtFwq, server.host());
        dlg->SpnDk->setValue(server.port());
        for (QLineEdit *edit : {dlg->EdtSjk, dlg->EdtMbk}) {
            edit->selectAll();
            edit->setFocus();
            QTest::keyClicks(edit, server.dataFolder() +
                                       (edit == dlg->EdtSjk ? u"/chooser-data.fdb"_s : u"/chooser-dymb.fdb"_s));
        }
        if (!screenshot.isEmpty())
            dlg->grab().save(ScreenshotPath(screenshot));
        QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
        if (dlg->isVisible())
            QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(frm.btn2, Qt::LeftButton);
    QVERIFY(dialogSeen);
    const int row = frm.DbGrd1->locate(u"ztm", name);
    QVERIFY(row >= 0);
    QCOMPARE(frm.DbGrd1->value(row, u"fwq").toString(), u"127.0.0.1/%1"_s.arg(server.port()));
    frm.DbGrd1->setCurrentRow(row);
    if (!screenshot.isEmpty())
        frm.grab().save(ScreenshotPath(u"chooser_" + screenshot));
    QTest::mouseClick(frm.btn1, Qt::LeftButton);
    QVERIFY(frm.HadSelect);
}

void TstZangTaoServer::createFromTheChooserAndEnter()
{
    const QString data = server.dataFolder() + u"/chooser-data.fdb"_s;
    // The counter PC: no login in the settings, so the program asks for it.
    {
        TestHome home(TestHome::Options{.openCatalogue = false});
        QVERIFY2(home.isValid(), qPrintable(home.error));
        home.makeCurrent();
        CurZtInfo = {};
        TDm1 dm;
        ScriptedAnswers answers;
        answers.inputTexts({u"888"_s, server.user(), server.password()});
        createThroughChooser(u"共用账套"_s, u"gy"_s, u"zangtao_server_details.png"_s);
        QVERIFY2(answers.texts().contains(u"创建成功！"_s), qPrintable(answers.allText()));
        QVERIFY(QFileInfo::exists(data));
        QCOMPARE(CurZtInfo.Server.Host, server.host());
        QCOMPARE(CurZtInfo.Server.DataDb, data);
        // Entering opens it over the network with the login typed once.
        QVERIFY(dm.dmConToZtDb());
        QCOMPARE(answers.prompts.size(), 3);
        QVERIFY(dm.SqlCon1().query(u"select count(*) from ygzl"_s).value(0, 0).toInt() == 1);
        dm.SqlCon1().execute(u"insert into ygfl(lbbh, lbmc) values ('07', '柜台')"_s);
        dm.CloseDm();
    }
    // The office PC joins it and sees what the counter wrote.
    TestHome office(TestHome::Options{.openCatalogue = false});
    QVERIFY2(office.isValid(), qPrintable(office.error));
    office.makeCurrent();
    CurZtInfo = {};
    TDm1 dm;
    ScriptedAnswers answers; // questions answered yes: use the databases already there
    answers.inputTexts({u"888"_s});
    createThroughChooser(u"办公室"_s, u"bgs"_s, {});
    QVERIFY2(answers.allText().contains(u"是否直接使用"_s), qPrintable(answers.allText()));
    QVERIFY(dm.dmConToZtDb());
    QCOMPARE(dm.SqlCon1().query(u"select lbmc from ygfl where lbbh = '07'"_s).value(0, 0).toString(), u"柜台"_s);
    dm.CloseDm();
}

QTEST_MAIN(TstZangTaoServer)
#include "tst_zangtao_server.moc"
