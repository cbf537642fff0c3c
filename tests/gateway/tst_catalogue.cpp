// TCatalogue, the catalogue as the chooser and sendora-admin reach it: the connection opens with the first
// operation that needs it, a catalogue that cannot be opened is reported once with the database's message
// before anything is asked, and a connection lent by the caller stays open after the object ends.

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "testfixtures.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString OpenFailure = u"连接账套数据库失败!错误信息如下:\r\n"_s;

using Operation = std::function<bool(TCatalogue &)>;

TZtXinXi company()
{
    return {u"甲公司"_s, u"jia"_s, u"备注"_s};
}

int rowCount(TCatalogue &catalogue)
{
    DataPacket list;
    return catalogue.GetZtList(list) ? list.rowCount() : -1;
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TstCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void unreachableCatalogueIsReportedBeforeAnythingIsAsked_data();
    void unreachableCatalogueIsReportedBeforeAnythingIsAsked();
    void opensWhenNeededAndAgainAfterClose();
    void lentConnectionStaysOpen();
};

void TstCatalogue::unreachableCatalogueIsReportedBeforeAnythingIsAsked_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("list") << Operation([](TCatalogue &c) {
        DataPacket list;
        return c.GetZtList(list);
    });
    QTest::newRow("password check") << Operation([](TCatalogue &c) { return c.GuanLiMiMaYanZen(); });
    QTest::newRow("create") << Operation([](TCatalogue &c) {
        return c.XinJianZangTao([](TZtXinXi &info) {
            info = company();
            return true;
        });
    });
    QTest::newRow("delete") << Operation([](TCatalogue &c) { return c.SanCuZangTao(u"甲公司"_s); });
    QTest::newRow("password change") << Operation([](TCatalogue &c) { return c.XiuGaiGuanLiMiMa(); });
}

void TstCatalogue::unreachableCatalogueIsReportedBeforeAnythingIsAsked()
{
    QFETCH(Operation, operation);
    // A folder without data/main.mdb.
    QTemporaryDir dir;
    const TAppInfo_vo app = makeAppInfo(dir.path());
    ScriptedAnswers answers; // every box and prompt; questions answered yes
    answers.setDefaultInput(u"888"_s);
    TCatalogue catalogue(app, InstallSettings());
    QVERIFY(!operation(catalogue));
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY2(answers.texts().first().startsWith(OpenFailure), qPrintable(answers.texts().first()));
    // The database's own message follows.
    QVERIFY(answers.texts().first().size() > OpenFailure.size());
    QVERIFY(answers.prompts.isEmpty());
}

void TstCatalogue::opensWhenNeededAndAgainAfterClose()
{
    TestHome home({.openCatalogue = false});
    QVERIFY2(home.isValid(), qPrintable(home.error));
    home.makeCurrent();
    const TAppInfo_vo app = home.app;
    QVERIFY(!app.AppPath.isEmpty());
    const InstallSettings settings;
    ScriptedAnswers answers; // every box and prompt; questions answered yes
    answers.setDefaultInput(settings.defaultManagementPassword);

    TCatalogue catalogue(app, settings);
    QCOMPARE(rowCount(catalogue), 0);
    QVERIFY(catalogue.XinJianZangTao([](TZtXinXi &info) {
        info = company();
        return true;
    }));
    QCOMPARE(answers.texts().last(), u"创建成功！"_s);
    QCOMPARE(answers.prompts.size(), 1);
    QCOMPARE(rowCount(catalogue), 1);

    // Closed, the next operation opens it again.
    catalogue.close();
    QVERIFY(catalogue.SanCuZangTao(u"甲公司"_s));
    QCOMPARE(answers.texts().last(), u"删除账套成功！"_s);
    QCOMPARE(rowCount(catalogue), 0);
    QVERIFY(!answers.texts().join(u'\n').contains(OpenFailure));
}

void TstCatalogue::lentConnectionStaysOpen()
{
    TestHome home({.openCatalogue = false});
    QVERIFY2(home.isValid(), qPrintable(home.error));
    home.makeCurrent();
    const TAppInfo_vo app = home.app;
    QVERIFY(!app.AppPath.isEmpty());
    const InstallSettings settings;
    ScriptedAnswers answers; // every box and prompt; questions answered yes
    answers.setDefaultInput(u"wrong"_s);

    fb::Attachment session;
    {
        TCatalogue catalogue(app, settings, session);
        QVERIFY(!session.isOpen());
        QVERIFY(!catalogue.GuanLiMiMaYanZen());
        QCOMPARE(answers.texts(), QStringList{u"输入密码错误！"_s});
    }
    QVERIFY(session.isOpen());
    // A second object over the same connection uses it as it is.
    TCatalogue again(app, settings, session);
    QCOMPARE(rowCount(again), 0);
    QCOMPARE(answers.texts().size(), 1);
    session.close();
}

QTEST_GUILESS_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
