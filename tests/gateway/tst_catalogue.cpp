// TCatalogue, the catalogue as the chooser and sendora-admin reach it: the connection opens with the first
// operation that needs it, a catalogue that cannot be opened is reported once with the database's message
// before anything is asked, and a connection lent by the caller stays open after the object ends.

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The boxes and the input box of one test: every text shown, every prompt asked; questions answered yes,
// prompts with `typed`.
struct Answers
{
    explicit Answers(const QString &typed)
    {
        SetMessageHandler([this](MessageKind, const QString &, const QString &text) {
            messages << text;
            return true;
        });
        SetInputHandler([this, typed](const QString &prompt, QString &text) {
            prompts << prompt;
            text = typed;
            return true;
        });
    }
    ~Answers()
    {
        SetMessageHandler({});
        SetInputHandler({});
    }
    QStringList messages;
    QStringList prompts;
};

const QString OpenFailure = u"连接账套数据库失败!错误信息如下:\r\n"_s;

using Operation = std::function<bool(TCatalogue &)>;

TZtXinXi company()
{
    return {u"甲公司"_s, u"jia"_s, u"备注"_s};
}

// A program home in `dir` as a first start builds it; empty paths when it could not be built.
TAppInfo_vo builtHome(const QTemporaryDir &dir)
{
    QString error;
    if (!ensureAppHome(dir.path(), &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    SetAppInfo(dir.path());
    return makeAppInfo(dir.path());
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
    void initTestCase();
    void unreachableCatalogueIsReportedBeforeAnythingIsAsked_data();
    void unreachableCatalogueIsReportedBeforeAnythingIsAsked();
    void opensWhenNeededAndAgainAfterClose();
    void lentConnectionStaysOpen();

private:
    QTemporaryDir m_lock;
};

void TstCatalogue::initTestCase()
{
    qputenv("FIREBIRD_LOCK", m_lock.path().toLocal8Bit());
    qputenv("FIREBIRD_TMP", m_lock.path().toLocal8Bit());
}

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
    Answers answers(u"888"_s);
    TCatalogue catalogue(app, InstallSettings());
    QVERIFY(!operation(catalogue));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages.first().startsWith(OpenFailure), qPrintable(answers.messages.first()));
    // The database's own message follows.
    QVERIFY(answers.messages.first().size() > OpenFailure.size());
    QVERIFY(answers.prompts.isEmpty());
}

void TstCatalogue::opensWhenNeededAndAgainAfterClose()
{
    QTemporaryDir dir;
    const TAppInfo_vo app = builtHome(dir);
    QVERIFY(!app.AppPath.isEmpty());
    const InstallSettings settings;
    Answers answers(settings.defaultManagementPassword);

    TCatalogue catalogue(app, settings);
    QCOMPARE(rowCount(catalogue), 0);
    QVERIFY(catalogue.XinJianZangTao([](TZtXinXi &info) {
        info = company();
        return true;
    }));
    QCOMPARE(answers.messages.last(), u"创建成功！"_s);
    QCOMPARE(answers.prompts.size(), 1);
    QCOMPARE(rowCount(catalogue), 1);

    // Closed, the next operation opens it again.
    catalogue.close();
    QVERIFY(catalogue.SanCuZangTao(u"甲公司"_s));
    QCOMPARE(answers.messages.last(), u"删除账套成功！"_s);
    QCOMPARE(rowCount(catalogue), 0);
    QVERIFY(!answers.messages.join(u'\n').contains(OpenFailure));
}

void TstCatalogue::lentConnectionStaysOpen()
{
    QTemporaryDir dir;
    const TAppInfo_vo app = builtHome(dir);
    QVERIFY(!app.AppPath.isEmpty());
    const InstallSettings settings;
    Answers answers(u"wrong"_s);

    fb::Attachment session;
    {
        TCatalogue catalogue(app, settings, session);
        QVERIFY(!session.isOpen());
        QVERIFY(!catalogue.GuanLiMiMaYanZen());
        QCOMPARE(answers.messages, QStringList{u"输入密码错误！"_s});
    }
    QVERIFY(session.isOpen());
    // A second object over the same connection uses it as it is.
    TCatalogue again(app, settings, session);
    QCOMPARE(rowCount(again), 0);
    QCOMPARE(answers.messages.size(), 1);
    session.close();
}

QTEST_GUILESS_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
