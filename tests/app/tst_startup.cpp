// The start-up road as the operator walks it: the real chooser and login windows driven by QTest on a real
// program home, the schema upgrade of an older account set, and the reading of the settings.

#include "app/startup.h"
#include "app/tfrmdenlu.h"
#include "app/tfrmtuxincandan.h"
#include "app/tfrmzangtaoxuanze.h"
#include "app/tfrmzucuangkou.h"
#include "widgets/datagrid.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// With SENDORA_SCREENSHOT_DIR set, the windows of the road are saved there to be looked at.
void screenshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("SENDORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->window()->grab().save(dir + u'/' + name + u".png"_s);
}

void enterFirstAccountSet(TFrmZangTaoXuanZe *chooser)
{
    screenshot(chooser, u"chooser"_s);
    chooser->DbGrd1->setCurrentRow(0);
    QTest::mouseClick(chooser->btn1, Qt::LeftButton);
}

void loginAs(TFrmDenLu *login, const QString &name, const QString &password)
{
    login->cbb1->setEditText(name);
    login->edt2->setText(password);
    screenshot(login, u"login"_s);
    QTest::mouseClick(login->btnOk, Qt::LeftButton);
}

// The start-up road into the first account set as 默认员工, not yet run; the parts stay alive for the checks.
struct StartUpIntoFirstSet
{
    explicit StartUpIntoFirstSet(const QString &home) : w(home)
    {
        w.setStartUpOnShow(false);
        w.show();
        modals.whenModal<TFrmZangTaoXuanZe>(enterFirstAccountSet);
        modals.whenModal<TFrmDenLu>([](TFrmDenLu *l) { loginAs(l, u"默认员工"_s, {}); });
    }

    ModalDriver modals;
    ScriptedAnswers capture{true};
    TDm1 dm;
    TFrmZuCuangKou w;
    TStartUp startUp{w};
};

// The statements that turn a current account set into one from before barcodes.
const QStringList MakeOldSchema = {
    u"drop trigger SPZL_BIU_TXM"_s,
    uR"(ALTER PROCEDURE FUN_SPXQ (V_ID ID_HAO, V_SY Varchar(10))
RETURNS (ID ID_HAO, SPMC SANG_PIN_MIN_CEN, XHGG SANG_PIN_XIN_HAO, DW JI_LIANG_DAN_WEI, DJ Numeric(18,4),
         BZ Varchar(50), LBBH ID_HAO, LBPATH Varchar(3200), JM Varchar(50))
AS
begin
  select id, spmc, xhgg, dw, dj, bz, lbbh, jm from spzl where id = :v_id
    into :id, :SPMC, :xhgg, :dw, :dj, :bz, :lbbh, :jm;
  lbpath = v_sy;
  suspend;
end)"_s,
    u"alter table spzl drop constraint UNQ_SPZL_txm"_s,
    u"alter table spzl drop txm"_s,
};

// What the upgrade may change, as text: the goods table's columns, its constraints, FUN_SPXQ's outputs.
QString schemaOf(fb::Attachment &con)
{
    QString s;
    auto add = [&](const QString &sql) {
        const DataPacket p = con.query(sql);
        for (int r = 0; r < p.rowCount(); ++r) {
            for (int c = 0; c < p.fieldCount(); ++c)
                s += p.value(r, c).toString().trimmed() + u'|';
            s += u'\n';
        }
        s += u"--\n"_s;
    };
    add(u"select rdb$field_name from rdb$relation_fields where rdb$relation_name = 'SPZL' order by 1"_s);
    add(u"select rdb$constraint_name from rdb$relation_constraints where rdb$relation_name = 'SPZL' order by 1"_s);
    add(u"select rdb$parameter_name from rdb$procedure_parameters where rdb$procedure_name = 'FUN_SPXQ' "
        u"order by rdb$parameter_type, rdb$parameter_number"_s);
    return s;
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private:
    // A program home with one account set 公司甲 in folder gsj, built like a first start and a creation
    // in the chooser. Built once; every test gets its own copy.
    QTemporaryDir m_template;
    QString m_templateHome;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString freshHome()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString home = m_dir->path() + u"/home/"_s;
        for (const QString &part : {u"data"_s, u"defzt"_s})
            [&] { QVERIFY(CopyFolder(m_templateHome + part, home + part)); }();
        QDir().mkpath(home + u"set"_s);
        QFile::copy(m_templateHome + u"set/Set.Ini"_s, home + u"set/Set.Ini"_s);
        return home;
    }

    // Runs statements on the account set gsj of `home` outside the program.
    static void onAccountSet(const QString &home, const std::function<void(fb::Attachment &)> &work)
    {
        const InstallSettings s = InstallSettings::load(IniFile(home + u"set/Set.Ini"_s));
        fb::Attachment con;
        con.open(home + u"data/gsj/data.mdb"_s, s.dbUser, s.dbPassword, s.dbCharset);
        work(con);
        con.close();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_template.isValid());
        m_templateHome = m_template.path() + u"/home/"_s;
        ScriptedAnswers capture;
        SetAppInfo(m_templateHome);
        QString error;
        QVERIFY2(ensureAppHome(m_templateHome, &error), qPrintable(error));
        const InstallSettings settings = InstallSettings::load(IniFile(AppInfo.IniFile));
        fb::Attachment catalogue;
        QVERIFY(DaKaiZangTaoLieBiao(catalogue, AppInfo, settings));
        DataPacket list;
        QVERIFY(DuQuZangTaoLieBiao(catalogue, AppInfo, list));
        QVERIFY2(XinJianZangTao(catalogue, AppInfo, settings, TZtXinXi{u"公司甲"_s, u"gsj"_s, {}}),
                 qPrintable(capture.allText()));
        catalogue.close();
    }

    void cleanup()
    {
        CurUser = TUser();
        CurZtInfo = TZtInfo();
        CurXtszInfo = TXtszInfo();
    }

    // Closing the chooser, or cancelling the login, ends the program without the closing question; the
    // login is never offered without an account set.
    void cancelledRoad_data()
    {
        QTest::addColumn<bool>("enterAccountSet");
        QTest::addColumn<int>("expected");
        QTest::newRow("chooser closed") << false << int(TStartUp::Result::NoAccountSet);
        QTest::newRow("login cancelled") << true << int(TStartUp::Result::LoginCancelled);
    }
    void cancelledRoad()
    {
        QFETCH(bool, enterAccountSet);
        QFETCH(int, expected);
        const QString home = freshHome();
        ModalDriver modals;
        ScriptedAnswers capture(true);
        TDm1 dm;
        TFrmZuCuangKou w(home);
        w.setStartUpOnShow(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        bool chooserSeen = false, loginSeen = false;
        modals.whenModal<TFrmZangTaoXuanZe>(
            [enterAccountSet](TFrmZangTaoXuanZe *c) {
                if (enterAccountSet)
                    enterFirstAccountSet(c);
                else
                    QTest::mouseClick(c->btn5, Qt::LeftButton);
            },
            {.optional = true, .seen = &chooserSeen});
        modals.whenModal<TFrmDenLu>([](TFrmDenLu *l) { QTest::mouseClick(l->btnCancel, Qt::LeftButton); },
                                    {.optional = true, .seen = &loginSeen});

        TStartUp startUp(w);
        QCOMPARE(int(startUp.run()), expected);
        QVERIFY(chooserSeen);
        QCOMPARE(loginSeen, enterAccountSet);
        QCOMPARE(AskBeforeClose, false);
        QTRY_VERIFY(!w.isVisible());
        QVERIFY2(!capture.allText().contains(u"确认要关闭软件吗？"_s), qPrintable(capture.allText()));
        if (enterAccountSet)
            QCOMPARE(CurZtInfo.DirName, u"gsj"_s);
    }

    // The whole road of a new account set: chooser, login of 默认员工 with an empty password, the settings'
    // defaults, the status texts; then the closing question decides.
    void fullRoad()
    {
        const QString home = freshHome();
        ModalDriver modals;
        ScriptedAnswers capture(false);
        TDm1 dm;
        TFrmZuCuangKou w(home);
        bool finished = false, working = false;
        connect(&w, &TFrmZuCuangKou::startUpFinished, [&](bool ok) {
            finished = true;
            working = ok;
        });
        modals.whenModal<TFrmZangTaoXuanZe>(enterFirstAccountSet);
        modals.whenModal<TFrmDenLu>([](TFrmDenLu *l) { loginAs(l, u"默认员工"_s, {}); });
        w.show(); // the first show fires the one-shot start-up
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        QVERIFY2(working, qPrintable(capture.allText()));

        w.resize(1100, 600);
        QCoreApplication::processEvents();
        screenshot(&w, u"mainwindow"_s);
        QCOMPARE(w.windowTitle(), u"Sendora_单机版 V16.10.01"_s);
        QCOMPARE(w.statPanel[0]->text(), u"当前账套： 公司甲"_s);
        QCOMPARE(w.statPanel[1]->text(), u"登录操作员： 默认员工"_s);
        QVERIFY(!w.statPanel[2]->text().isEmpty());
        QCOMPARE(w.RPgc1->count(), 1);
        QVERIFY(qobject_cast<TFrmTuXinCanDan *>(w.RPgc1->widget(0))); // the graphic menu, the first tab
        QVERIFY(w.isEnabled());
        QVERIFY(!w.pnl1->isVisible());
        QCOMPARE(CurXtszInfo, TXtszInfo()); // an empty xtsz gives the defaults
        QCOMPARE(CurXtszInfo.GonSiMin, u"Quillon软件"_s);
        QVERIFY(Dm1->SqlConXiangGuanSeZhi().isOpen());
        QVERIFY(AskBeforeClose);
        QCOMPARE(QDir::current().absolutePath() + u'/', AppInfo.SetPath);

        // "否" keeps the program open; "是" closes it.
        capture.clear();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(capture.messages.size(), 1);
        QCOMPARE(capture.messages.first().text, u"确认要关闭软件吗？"_s);
        ScriptedAnswers yes(true);
        QVERIFY(w.close());
        QVERIFY(!Dm1->SqlCon1().isOpen());
    }

    // A catalogue lost beside its account sets is not made afresh: an empty one would name none of them and
    // the chooser's clean-up would delete every account set's folder. The program stops and says why.
    void missingCatalogueKeepsAccountSets()
    {
        const QString home = freshHome();
        QVERIFY(QFile::remove(home + u"data/main.mdb"_s));
        ModalDriver modals;
        ScriptedAnswers capture(true);
        TDm1 dm;
        TFrmZuCuangKou w(home);
        w.setStartUpOnShow(false);
        w.show();
        bool chooserSeen = false;
        modals.whenModal<TFrmZangTaoXuanZe>(enterFirstAccountSet, {.optional = true, .seen = &chooserSeen});
        TStartUp startUp(w);
        QCOMPARE(int(startUp.run()), int(TStartUp::Result::HomeFailed));
        QVERIFY(!chooserSeen);
        QVERIFY2(capture.allText().contains(u"main.mdb"_s) && capture.allText().contains(u"gsj"_s),
                 qPrintable(capture.allText()));
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(QFileInfo::exists(home + u"data/gsj/data.mdb"_s));
        QVERIFY(!QFileInfo::exists(home + u"data/main.mdb"_s));
    }

    // An account set from before barcodes is upgraded on the way in: txm, its unique constraint and the new
    // FUN_SPXQ arrive together, and the upgraded procedure returns the barcode.
    void upgradeOnTheWay()
    {
        const QString home = freshHome();
        QString before;
        onAccountSet(home, [&](fb::Attachment &con) {
            for (const QString &sql : MakeOldSchema)
                con.execute(sql);
            con.execute(u"insert into spfl(lbbh, flbh, lbmc) values ('F1', null, '五金')"_s);
            con.execute(u"insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('S1', '螺丝', 'M6', '个', 1, 'F1')"_s);
        });
        StartUpIntoFirstSet road(home);
        const auto result = road.startUp.run();
        QFile log(AppInfo.LogFile);
        log.open(QIODevice::ReadOnly);
        QVERIFY2(result == TStartUp::Result::Working, log.readAll().constData());
        road.w.close();
        road.dm.CloseDm();

        onAccountSet(home, [&](fb::Attachment &con) {
            const QString schema = schemaOf(con);
            QVERIFY2(schema.contains(u"\nTXM|"_s), qPrintable(schema));
            QVERIFY2(schema.contains(u"UNQ_SPZL_TXM|"_s), qPrintable(schema));
            con.execute(u"update spzl set txm = '6901234567890' where id = 'S1'"_s);
            const DataPacket p = con.query(u"select txm, lbpath from FUN_SPXQ('S1', '所有')"_s);
            QCOMPARE(p.rowCount(), 1);
            QCOMPARE(p.value(0, 0).toString(), u"6901234567890"_s);
            QCOMPARE(p.value(0, 1).toString(), u"所有\\五金\\"_s);
            // The constraint is in force.
            con.execute(u"insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('S2', '螺母', 'M6', '个', 1, 'F1')"_s);
            QVERIFY_THROWS_EXCEPTION(fb::Error,
                                     con.execute(u"update spzl set txm = '6901234567890' where id = 'S2'"_s));
        });
    }

    // A goods table that has the barcode column already, in whatever letter case, gets no upgrade commands.
    void currentAccountSetLeftAlone()
    {
        const QString home = freshHome();
        QString before;
        onAccountSet(home, [&](fb::Attachment &con) {
            for (const QString &sql : MakeOldSchema)
                con.execute(sql);
            con.execute(u"alter table spzl add \"txm\" varchar(100)"_s);
            before = schemaOf(con);
        });
        StartUpIntoFirstSet road(home);
        QCOMPARE(int(road.startUp.run()), int(TStartUp::Result::Working));
        road.w.close();
        road.dm.CloseDm();
        onAccountSet(home, [&](fb::Attachment &con) { QCOMPARE(schemaOf(con), before); });
    }

    // An upgrade whose second or third command fails leaves the account set as it was and ends the
    // program with its message, without the closing question.
    void upgradeFails_data()
    {
        QTest::addColumn<QStringList>("breakIt");
        // The constraint's name is taken by another constraint of the goods table.
        QTest::newRow("second command") << QStringList{u"alter table spzl add constraint UNQ_SPZL_txm unique (jm)"_s};
        // The account set lost its goods procedure.
        QTest::newRow("third command") << QStringList{u"drop procedure FUN_SPXQ"_s};
    }
    void upgradeFails()
    {
        QFETCH(QStringList, breakIt);
        const QString home = freshHome();
        QString before;
        onAccountSet(home, [&](fb::Attachment &con) {
            for (const QString &sql : MakeOldSchema + breakIt)
                con.execute(sql);
            before = schemaOf(con);
        });
        QVERIFY(!before.contains(u"\nTXM|"_s));

        StartUpIntoFirstSet road(home);
        QCOMPARE(int(road.startUp.run()), int(TStartUp::Result::UpgradeFailed));
        QVERIFY(road.capture.allText().contains(u"意外错误201610091455"_s));
        QCOMPARE(AskBeforeClose, false);
        QTRY_VERIFY(!road.w.isVisible());
        QVERIFY(!road.capture.allText().contains(u"确认要关闭软件吗？"_s));
        road.dm.CloseDm();

        onAccountSet(home, [&](fb::Attachment &con) { QCOMPARE(schemaOf(con), before); });
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
