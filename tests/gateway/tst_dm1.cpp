/*
 * Exercises TDm1 against a real temporary account set: login, query batches, command batches, and
 * the notifications that travel from a committed write to registered receivers. The account set,
 * the data module and the recorded message boxes are built afresh for each test row, so a test may
 * drop files, change permissions or alter tables. A typical test changes the database through the
 * fixture, calls the data module, and then checks the returned text, the tables, the log and the
 * command queue. CurUser and CurXtszInfo are shared outside the fixture, so tests that depend on
 * their contents set them first. Notifications wait in the queue until deliverOne or the timer
 * hands them out.
 */
#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "testfixtures.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "gateway/commandreceiver.h"
#include "gateway/netconclass.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty string when the log cannot be opened. A check that the log contains something
// then fails as it should, but a check that it lacks something passes, so the latter is best
// paired with a positive one.
QString readLog(const TestAccountSet &set)
{
    QFile f(set.logFile());
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Records every notification it is handed, under a name, into a shared journal.
struct Recorder : ICommandReceiver
{
    // The parameter hides the member of the same name, so std::move(name) takes the argument. The
    // journal is kept by reference and must outlive the recorder.
    Recorder(QString name, QStringList &journal) : name(std::move(name)), journal(journal) {}
    // The entry is written before the hook runs, so a hook that throws or unregisters somebody
    // still leaves a trace of the call.
    void ExecuteCmd(const TCommandInfo &cmd) override
    {
        journal << name + u':' + QString::number(cmd.MessageID);
        received << cmd;
        if (onReceive) {
            onReceive(cmd);
        }
    }
    QString name;
    // Several recorders write into one list, which makes the order between receivers visible, for
    // example a:1134 before b:1134.
    QStringList &journal;
    QList<TCommandInfo> received;
    // Optional hook for a test that needs the receiver to misbehave or to act during delivery;
    // when empty it is skipped.
    std::function<void(const TCommandInfo &)> onReceive;
};

// Parameters left out stay invalid variants, and NeiRon is not touched, so a test that needs
// content there sets it itself or lets the follow-up selects fill it.
TCommandInfo notification(int id, const QVariant &par1 = {}, const QVariant &par2 = {})
{
    TCommandInfo c;
    c.MessageID = MessageId(id);
    c.Par1 = par1;
    c.Par2 = par2;
    return c;
}

} // namespace

// Qt Test calls init before and cleanup after every row of every test, and a slot ending in _data
// supplies the rows for the slot it is named after.
class TstDm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginChecks_data();
    void loginChecks();
    void userNameList();
    void missingAccountSet();
    void missingTemplateDatabase();

    void queryBatch();
    void queryBatchStopsAtFailingSelect();
    void readsSeeCommittedData();
    void poolLendsOneConnectionPerConcurrentRead();

    void commandBatchCommits();
    void failingLastCommandLeavesDatabaseUnchanged();
    void changeOfAMissingRowWritesNothing();
    void errorTextClearedBySuccess();
    void failuresHaveTheirKind_data();
    void failuresHaveTheirKind();
    void documentSaveFailureHasItsKind();
    void repeatedCommandsSeeChangedTables();
    void deletedOperatorStopsNextBatch();
    void changedPasswordStopsNextBatch();
    void failedPasswordChangeLogsNoHash();
    void refusedPermissionNamesIt();
    void permissionReadFromDatabaseNotSession();
    void followUpWithEmptyElement();
    void failingFollowUpIgnoredByAll();
    void followUpNotAList();

    void deliveryOrderAndIsolation();
    void receiverUnregisteredDuringDelivery();
    void permissionNotificationForLoggedInOperator();
    void settingsNotification();
    void settingsNotificationWithEmptyTable();
    void timerDeliversInCommitOrder();

private:
    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
};

// The account set must exist before the login, and the scripted answers are in place before the
// data module, so a box raised while logging in is recorded too. If a check fails here, Qt Test
// does not run the test itself.
void TstDm1::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*dm, *set));
    QCOMPARE(CurUser.Name, u"默认员工"_s);
    // One character for each permission, counted from 1, with '1' meaning granted. Tests that need
    // a refusal shorten this string in the database.
    QCOMPARE(CurUser.QuanXian, QString(300, u'1'));
}

void TstDm1::cleanup()
{
    // The reverse of the order in init: the data module goes while its database and the recorder
    // of its message boxes still exist.
    dm.reset();
    boxes.reset();
    set.reset();
}

void TstDm1::loginChecks_data()
{
    QTest::addColumn<QString>("storedMm");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString secret = passwordHash(u"secret"_s);
    // An operator stored without a password gets in with the empty password, and the next row
    // shows that this does not mean any password will do.
    QTest::newRow("empty mm, empty password") << QString() << u"默认员工"_s << QString() << QString();
    QTest::newRow("empty mm, other password") << QString() << u"默认员工"_s << u"x"_s << u"用户密码错误！"_s;
    QTest::newRow("stored hash, right password") << secret << u"默认员工"_s << u"secret"_s << QString();
    QTest::newRow("stored hash, empty password") << secret << u"默认员工"_s << QString() << u"用户密码错误！"_s;
    QTest::newRow("unknown name") << QString() << u"李四"_s << QString() << u"此用户不存在！"_s;
    // 张三 has a row in ygzl but may not log in, and gets the same text as a name that does not
    // exist.
    QTest::newRow("employee who is no operator") << QString() << u"张三"_s << QString() << u"此用户不存在！"_s;
    // The name has to be compared as one piece of text. Pasted into the condition as it stands,
    // its second half would be true for every row and the login would succeed.
    QTest::newRow("name with a quote") << QString() << u"默认员工' or '1'='1"_s << QString() << u"此用户不存在！"_s;
    // Names match regardless of letter case, and the session then takes the spelling from the
    // database, Anna and not anna.
    QTest::newRow("name in another letter case") << QString() << u"anna"_s << QString() << QString();
    // Far longer than a stored name, this must still end in the ordinary refusal and not in a
    // database error.
    QTest::newRow("5000 characters") << QString() << QString(5000, u'名') << QString() << u"此用户不存在！"_s;
}

void TstDm1::loginChecks()
{
    QFETCH(QString, storedMm);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    set->addMasterData();
    set->execute({u"update ygzl set mm = "_s + QuotedStr(storedMm) + u" where ygxm = '默认员工'"_s,
                  u"insert into ygzl(id, ygxm, kdl, qx) values ('9', 'Anna', 1, '')"_s});

    // Forgets the login made by init. Without this the check for an empty name after a refusal
    // would see the old operator, and an accepted row could pass on old values.
    CurUser = TUser{};
    QString msg;
    // The caller passes the hash and not the typed password, also for the empty one.
    const bool ok = dm->dmDenLuYanZen(name, passwordHash(password), msg);
    if (message.isEmpty()) {
        QVERIFY2(ok, qPrintable(msg));
        // The operator as the database spells him.
        QCOMPARE(CurUser.Name, name == u"anna"_s ? u"Anna"_s : u"默认员工"_s);
        QCOMPARE(CurUser.ID, name == u"anna"_s ? u"9"_s : u"1"_s);
        // The session keeps the hash that was passed in, even where the stored mm is empty; later
        // batches check it against the database again.
        QCOMPARE(CurUser.Pass, passwordHash(password));
    } else {
        QVERIFY(!ok);
        QVERIFY2(msg == message, qPrintable(msg + u'\n' + readLog(*set)));
        QVERIFY(CurUser.Name.isEmpty());
    }
}

// Three operators are expected: the default one, 张三 once kdl is 1, and Anna. Just the first place
// is checked, because the order of the two Chinese names depends on the collation.
void TstDm1::userNameList()
{
    set->addMasterData();
    set->execute({u"update ygzl set kdl = 1 where ygxm = '张三'"_s,
                  u"insert into ygzl(id, ygxm, kdl) values ('9', 'Anna', 1)"_s});
    QString xml;
    QVERIFY(dm->dmGetUserNameList(xml));
    DataPacket p;
    QVERIFY(DataPacket::fromXml(xml, p));
    QStringList names;
    for (int r = 0; r < p.rowCount(); ++r) {
        names << p.value(r, 0).toString();
    }
    QCOMPARE(names.size(), 3);
    QCOMPARE(names.first(), u"Anna"_s);
    QVERIFY(names.contains(u"张三"_s) && names.contains(u"默认员工"_s));
}

// Connecting again after the file is gone must leave a clean closed state: one message box, no
// open connection and no pool.
void TstDm1::missingAccountSet()
{
    QFile::remove(set->dataFile());
    // Drops whatever was recorded earlier, so the count below covers this one attempt.
    boxes->clear();
    QVERIFY(!dm->dmConToZtDb());
    QCOMPARE(boxes->messages.size(), 1);
    QCOMPARE(boxes->messages.first().text, u"连接到账套数据库失败！"_s);
    QVERIFY(!dm->SqlCon1().isOpen());
    QVERIFY(dm->netCon() == nullptr);
    // With the account set closed, every batch refuses quietly instead of crashing.
    QList<DataPacket> data;
    boxes->clear();
    QVERIFY(!dm->dmGetSj1({u"select 1 from rdb$database"_s}, 2, data));
    QString err;
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1), 2));
    // Each batch checks the operator in the database first, so without a connection the refusal
    // carries the text of that check.
    QCOMPARE(err, u"用户验证失败！"_s);
}

void TstDm1::missingTemplateDatabase()
{
    // The first connection succeeds, which ties the later failure to the removed file.
    QVERIFY(dm->ConToDyMbDb());
    QFile::remove(set->path() + u"dymb.mdb"_s);
    boxes->clear();
    QVERIFY(!dm->ConToDyMbDb());
    QCOMPARE(boxes->messages.size(), 1);
    QCOMPARE(boxes->messages.first().kind, MessageKind::Error);
    QVERIFY(boxes->messages.first().text.startsWith(
        u"读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"_s));
    // The same number stands in the box and in the log, so a message reported by a user can be
    // found in the log.
    QVERIFY(boxes->messages.first().text.contains(u"201104140944"_s));
    QVERIFY(readLog(*set).contains(u"201104140944"_s));
}

void TstDm1::queryBatch()
{
    set->addMasterData();
    QList<DataPacket> data;
    // The number after the statements is the permission the batch needs. The results come back as
    // one packet for each select, in the order given.
    QVERIFY(dm->dmGetSj1({u"select dwmc from wldwzl order by dwmc"_s, u"select dj from spzl where spmc = '螺丝'"_s,
                          u"select * from xtsz"_s},
                         2, data));
    QCOMPARE(data.size(), 3);
    QCOMPARE(data[0].rowCount(), 2);
    // Compared as a fixed decimal, so 1.5 has to arrive exactly and not as a rounded
    // floating-point value.
    QCOMPARE(data[1].value(0, 0).value<FixedDecimal>(), FixedDecimal::fromText(u"1.5"));
    // A select without rows still gives a packet with its place in the list; leaving it out would
    // shift the packets after it.
    QCOMPARE(data[2].rowCount(), 0);

    QStringList xml;
    QVERIFY(dm->dmGetSj2({u"select dwmc from wldwzl order by dwmc"_s}, 2, xml));
    QCOMPARE(xml.size(), 1);
    DataPacket back;
    QVERIFY(DataPacket::fromXml(xml.first(), back));
    // The XML form must lose nothing: read back, it equals the packet the other call delivered for
    // the same select.
    QCOMPARE(back, data[0]);
    QVERIFY(boxes->messages.isEmpty());
}

void TstDm1::queryBatchStopsAtFailingSelect()
{
    // The list starts with a stale packet, and the first select succeeds. Finding it empty
    // afterwards proves that a failed batch hands out neither old nor partial results.
    QList<DataPacket> data{DataPacket()};
    QVERIFY(!dm->dmGetSj1(
        {u"select * from bhgz"_s, u"select * from no_such_table_two"_s, u"select * from no_such_table_three"_s}, 2,
        data));
    QVERIFY(data.isEmpty());
    QCOMPARE(boxes->messages.size(), 1);
    const auto box = boxes->messages.first();
    QCOMPARE(box.kind, MessageKind::Error);
    QVERIFY(box.text.startsWith(u"数据库查询失败！"_s));
    QVERIFY(box.text.contains(u"201101261431"_s));
    const QString log = readLog(*set);
    QVERIFY(log.contains(u"201101261431"_s));
    // The log names the statement that failed, which the box alone need not do.
    QVERIFY(log.contains(u" ML:select * from no_such_table_two"_s));
    QVERIFY2(!log.contains(u"no_such_table_three"_s), "the third SELECT ran");

    // The borrowed connection went back: the next batch works.
    QStringList xml;
    QVERIFY(dm->dmGetSj2({u"select * from bhgz"_s}, 2, xml));
}

// Each batch must read in a transaction of its own. A read connection that kept its first snapshot
// open would still count 0 after the other connection has committed two rows.
void TstDm1::readsSeeCommittedData()
{
    QList<DataPacket> data;
    QVERIFY(dm->dmGetSj1({u"select count(*) from wldwzl"_s}, 2, data));
    QCOMPARE(data[0].value(0, 0).toLongLong(), 0);

    set->addMasterData(); // committed on a connection of its own
    QVERIFY(dm->dmGetSj1({u"select count(*) from wldwzl"_s}, 2, data));
    QCOMPARE(data[0].value(0, 0).toLongLong(), 2);
}

// Two batches one after the other share a slot; a second slot appears once two connections are out
// at the same time.
void TstDm1::poolLendsOneConnectionPerConcurrentRead()
{
    TNetConClass *pool = dm->netCon();
    QVERIFY(pool);
    QList<DataPacket> data;
    QVERIFY(dm->dmGetSj1({u"select 1 from rdb$database"_s}, 2, data));
    QVERIFY(dm->dmGetSj1({u"select 1 from rdb$database"_s}, 2, data));
    QCOMPARE(pool->slotCount(), 1); // a returned slot is lent again

    TNetCon *a = nullptr, *b = nullptr;
    QVERIFY(pool->GetCon(a));
    QVERIFY(pool->GetCon(b));
    QVERIFY(a != b);
    QCOMPARE(pool->slotCount(), 2);
    pool->ReturnCon(a);
    TNetCon *c = nullptr;
    QVERIFY(pool->GetCon(c));
    // With b still lent out, the returned slot is the one that is free, so the pool must hand it
    // out again and not open a third.
    QCOMPARE(c, a);
    // Here c is the same connection as a, which was returned once already, so two returns settle
    // everything that is still out.
    pool->ReturnCon(b);
    pool->ReturnCon(c);
}

// A failed write says what it ran into from the engine's codes, with the error text it always gave.
void TstDm1::failuresHaveTheirKind_data()
{
    // Statements run beforehand through the fixture; they prepare the state in which the command
    // then fails.
    QTest::addColumn<QStringList>("arrange");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("qx");
    QTest::addColumn<int>("kind");
    // For a foreign key this is the table the key refers to, whichever side the command works on:
    // wldwfl when a record names a missing category, wldwzl when a record still used by a note is
    // deleted. Other kinds leave it empty.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::newRow("category of a record")
        << QStringList() << u"insert into wldwzl(id, dwmc, lbbh) values ('w', '甲', 'no')"_s << 2
        << int(TDbError::ForeignKey) << u"wldwfl"_s << u"FK_WLDWZL_LBBH"_s;
    // The customer is null, so the key on the handler is the one that can fail.
    QTest::newRow("handler of a note") << QStringList()
                                       << u"insert into shdzb(lsh, djbh, wldw, jsr) values ('L', 'N', null, '无此人')"_s
                                       << 2 << int(TDbError::ForeignKey) << u"ygzl"_s << u"FK_SHDZB_JSR_YGZL"_s;
    // The order matters: the note refers to the customer that the first statement creates.
    QTest::newRow("record in use")
        << QStringList{u"insert into wldwzl(id, dwmc) values ('w', '甲')"_s,
                       u"insert into shdzb(lsh, djbh, wldw, jsr) values ('L', 'N', '甲', '默认员工')"_s}
        << u"delete from wldwzl where id = 'w'"_s << 2 << int(TDbError::ForeignKey) << u"wldwzl"_s
        << u"FK_SHDZB_WLDW"_s;
    // The ids differ and the names are equal, so the clash comes from the unique name and not from
    // the id.
    QTest::newRow("unique key") << QStringList{u"insert into wldwzl(id, dwmc) values ('w', '甲')"_s}
                                << u"insert into wldwzl(id, dwmc) values ('w2', '甲')"_s << 2
                                << int(TDbError::UniqueKey) << QString() << u"UNQ_WLDWZL_DWMC"_s;
    QTest::newRow("unique category name") << QStringList{u"insert into spfl(lbbh, lbmc, cc) values ('a', '五金', 1)"_s}
                                          << u"insert into spfl(lbbh, lbmc, cc) values ('b', '五金', 1)"_s << 2
                                          << int(TDbError::UniqueKey) << QString() << u"LBMCNOTUNIQUE"_s;
    // The refusal comes from an exception raised inside the database, and its name is reported in
    // the field that otherwise holds the constraint.
    QTest::newRow("operator deleted") << QStringList() << u"delete from ygzl where ygxm = '默认员工'"_s << 2
                                      << int(TDbError::Exception) << QString() << u"CTRLMEMBERCANNOTDELETE"_s;
    // The operator's string holds 300 ones, yet number 45 is refused, so a string of ones alone
    // does not open every number. The command never reaches the database, hence no table and no
    // name.
    QTest::newRow("permission") << QStringList() << u"delete from xtsz"_s << 45 << int(TDbError::Permission)
                                << QString() << QString();
    QTest::newRow("other") << QStringList() << u"delete from no_such_table"_s << 2 << int(TDbError::Other) << QString()
                           << QString();
}

void TstDm1::failuresHaveTheirKind()
{
    QFETCH(QStringList, arrange);
    QFETCH(QString, command);
    QFETCH(int, qx);
    if (!arrange.isEmpty())
        set->execute(arrange);
    QString text;
    // The command runs twice, once through the overload with plain text and once with TDbError. It
    // can fail the same way both times because a failed batch leaves nothing behind.
    QVERIFY(!dm->dmExcSql({command}, {}, text, notification(-1), qx));
    TDbError err;
    QVERIFY(!dm->dmExcSql({command}, {}, err, notification(-1), qx));
    QTEST(int(err.kind), "kind");
    QTEST(err.table, "table");
    QTEST(err.name, "name");
    QCOMPARE(err.text, text);
    // True for the row that deletes the default operator and false for the others, so the test for
    // one exception must not answer to any exception or to a constraint.
    QVERIFY(err.isException(DbException::CtrlMemberCanNotDelete) == (err.name == u"CTRLMEMBERCANNOTDELETE"_s));
    // A success clears it.
    QVERIFY(dm->dmExcSql({u"update xtsz set gsm = gsm"_s}, {}, err, notification(-1), 2));
    // Compares the whole value, so kind, table, name and text must all be reset.
    QCOMPARE(err, TDbError());
}

// The document store gives the kinds too; a closed account set is a connection that is not there.
void TstDm1::documentSaveFailureHasItsKind()
{
    // This fixture adds no customers, so the header fails on the customer while its handler
    // exists. The save replaces both placeholders before the database sees the text.
    const QString header = u"insert into shdzb(lsh, djbh, wldw, jsr) values ('||L|S|H||', '||D|J|B|H||', '无此客户', "
                           "'默认员工')"_s;
    QString lsh;
    TDbError err;
    QVERIFY(!dm->dmDjbcA({header}, {}, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QCOMPARE(int(err.kind), int(TDbError::ForeignKey));
    QCOMPARE(err.table, u"wldwzl"_s);
    QVERIFY(!dm->dmDjBcU({u"update shdzb set bz = 'x' where lsh = 'none'"_s}, {}, err, u"none"_s, u"Shdzbst"_s,
                         notification(1135), 9));
    // A missing note is a refusal by the program's own check, not an error of the engine, and so
    // has a kind of its own.
    QCOMPARE(int(err.kind), int(TDbError::Refused));
    QCOMPARE(err.text, u"此单据不存在！"_s);
    dm->CloseDm();
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(-1), 2));
    QCOMPARE(int(err.kind), int(TDbError::ConnectionLost));
}

// The follow-up select runs after the commands and its result travels in the notification, so
// receivers get the new row without querying again.
void TstDm1::commandBatchCommits()
{
    QString err;
    QVERIFY2(dm->dmExcSql({u"delete from bhgz"_s, u"insert into bhgz(stm, qz, bhw) values ('SHDZBST','SH','4203')"_s},
                          QStringList{u"select qz from bhgz"_s}, err, notification(-1), 5),
             qPrintable(err));
    QVERIFY(err.isEmpty());
    // Read through the fixture and not through the data module, so the value must have been
    // committed.
    QCOMPARE(set->scalar(u"select qz from bhgz"_s).toString(), u"SH"_s);
    // A batch whose notification has the id -1 is queued like the others.
    QCOMPARE(dm->commandList().CmdCount(), 1);
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    DataPacket p;
    QVERIFY(DataPacket::fromXml(c.neiRonPackets().value(0), p));
    QCOMPARE(p.value(0, 0).toString(), u"SH"_s);
}

// A change that must find its row: with the row gone nothing of the write stays, and no notification goes out;
// with it there the write is an ordinary batch.
void TstDm1::changeOfAMissingRowWritesNothing()
{
    TDbError err;
    // The first command hits the one rule there is and the second, with 1 = 0, hits nothing. A
    // batch that checked just the first, or did not roll back, would leave the prefix X-.
    const QStringList cmds{u"update bhgz set qz = 'X-'"_s, u"update xtsz set gsm = 'changed' where 1 = 0"_s};
    QVERIFY(!dm->dmExcSqlExisting(cmds, QStringList{u"select qz from bhgz"_s}, err, notification(1135), 5));
    QCOMPARE(int(err.kind), int(TDbError::NotFound));
    QCOMPARE(err.text, u"此记录在数据库中已不存在！"_s);
    QCOMPARE(set->scalar(u"select qz from bhgz"_s).toString(), u"No-"_s);
    // Nothing was committed, so receivers must not hear of a change.
    QCOMPARE(dm->commandList().CmdCount(), 0);

    QVERIFY2(dm->dmExcSqlExisting({cmds[0]}, QStringList{u"select qz from bhgz"_s}, err, notification(1135), 5),
             qPrintable(err.text));
    QCOMPARE(int(err.kind), int(TDbError::None));
    QCOMPARE(set->scalar(u"select qz from bhgz"_s).toString(), u"X-"_s);
    QCOMPARE(dm->commandList().CmdCount(), 1);
    // The plain batch leaves a change of nothing alone, as it always did.
    QVERIFY(dm->dmExcSql({cmds[1]}, {}, err, notification(-1), 5));
}

// The delete and the first insert succeed, and the second insert repeats the prefix P1. Both
// earlier steps have to be undone, which leaves the original rule No- as the single row.
void TstDm1::failingLastCommandLeavesDatabaseUnchanged()
{
    QString err;
    QVERIFY(!dm->dmExcSql({u"delete from bhgz"_s, u"insert into bhgz(stm, qz, bhw) values ('A','P1','4204')"_s,
                           u"insert into bhgz(stm, qz, bhw) values ('B','P1','4204')"_s},
                          {}, err, notification(-1), 5));
    QVERIFY2(err.startsWith(u"201101261431"_s), qPrintable(err));
    QVERIFY2(err.contains(u"UNQ1_BHGZ"_s), qPrintable(err));
    const DataPacket rules = set->query(u"select stm, qz from bhgz"_s);
    QCOMPARE(rules.rowCount(), 1);
    QCOMPARE(rules.value(0, 1).toString(), u"No-"_s);
    QCOMPARE(dm->commandList().CmdCount(), 0);
    const QString log = readLog(*set);
    QVERIFY(log.contains(u"201101261431"_s));
    QVERIFY(log.contains(u" ML:insert into bhgz(stm, qz, bhw) values ('B','P1','4204')"_s));
    // Command batches report through the error text and leave the box to the caller, while a query
    // batch that fails in the database raises one itself.
    QVERIFY(boxes->messages.isEmpty());
}

void TstDm1::errorTextClearedBySuccess()
{
    QString err;
    // Refused by the database, then by the permission check: each time the following success leaves no text.
    QVERIFY(
        !dm->dmExcSql({u"insert into bhgz(stm, qz, bhw) values ('B','No-','4204')"_s}, {}, err, notification(-1), 5));
    QVERIFY(err.contains(u"UNQ1_BHGZ"_s));
    QVERIFY(dm->dmExcSql({u"update bhgz set bhw = '4203'"_s}, {}, err, notification(-1), 5));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // Leaves the operator a string of one character, so permission 5 is no longer covered. The
    // change is made behind the session's back and still counts at the next batch.
    set->execute(u"update ygzl set qx = '1' where ygxm = '默认员工'"_s);
    QVERIFY(!dm->dmExcSql({u"update bhgz set bhw = '4204'"_s}, {}, err, notification(-1), 5));
    QVERIFY(err.startsWith(u"该操作需要："_s));
    // The string has no second character, yet 2 passes, so this number does not depend on it. That
    // is why tests not concerned with permissions use 2.
    QVERIFY(dm->dmExcSql({u"update bhgz set bhw = '4204'"_s}, {}, err, notification(-1), 2));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QCOMPARE(set->scalar(u"select bhw from bhgz"_s).toString(), u"4204"_s);
}

void TstDm1::repeatedCommandsSeeChangedTables()
{
    // Batches keep the statements of texts they ran recently; a column added by a command batch is seen by
    // the same texts afterwards, on the write connection and the read connections.
    const QString read = u"select * from xtsz"_s;
    QList<DataPacket> data;
    QVERIFY(dm->dmGetSj1({read}, 2, data));
    // Taken before the table changes, so the later check needs no fixed number of columns.
    const int columns = int(data.value(0).fields().size());
    QString err;
    // The follow-up runs the same select on the write connection, so that connection too has a
    // statement for this text before the column is added.
    QVERIFY2(dm->dmExcSql({u"insert into xtsz(gsm) values ('甲')"_s}, QStringList{read}, err, notification(1138), 2),
             qPrintable(err));
    QVERIFY2(dm->dmExcSql({u"alter table xtsz add extra_col integer"_s}, {}, err, notification(-1), 2),
             qPrintable(err));
    QVERIFY2(dm->dmExcSql({u"update xtsz set extra_col = 5"_s}, QStringList{read}, err, notification(1138), 2),
             qPrintable(err));
    QVERIFY(dm->dmGetSj1({read}, 2, data));
    // A statement prepared before the change would still describe the old columns, and the new one
    // would be missing here.
    QCOMPARE(int(data.value(0).fields().size()), columns + 1);
    QCOMPARE(data.value(0).value(0, u"extra_col").toInt(), 5);
}

// The row stays and kdl becomes 0, which is enough: a session already open is checked against the
// database at each batch and stopped at the next one.
void TstDm1::deletedOperatorStopsNextBatch()
{
    set->execute(u"update ygzl set kdl = 0 where ygxm = '默认员工'"_s);
    QString err;
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 2));
    QCOMPARE(err, u"此用户不存在！"_s);

    QList<DataPacket> data;
    QVERIFY(!dm->dmGetSj1({u"select * from bhgz"_s}, 2, data));
    QStringList xml;
    QVERIFY(!dm->dmGetSj2({u"select * from bhgz"_s}, 2, xml));
    QVERIFY(boxes->messages.isEmpty()); // query batches fail silently here
}

void TstDm1::changedPasswordStopsNextBatch()
{
    set->execute(u"update ygzl set mm = "_s + QuotedStr(passwordHash(u"new"_s)) + u" where ygxm = '默认员工'"_s);
    QString err;
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 2));
    QCOMPARE(err, u"用户密码错误！"_s);
    // Giving the session the new hash is enough for the same batch to pass; no new login is
    // needed, since the comparison is made afresh each time.
    CurUser.Pass = passwordHash(u"new"_s);
    QVERIFY2(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 2), qPrintable(err));
}

// The log is a plain file in the program's folder: a password change that fails is logged with the value masked.
void TstDm1::failedPasswordChangeLogsNoHash()
{
    // The exception must exist before the trigger can name it. With the trigger every update of
    // ygzl fails inside the database, so the password statement is really sent and then logged as
    // failed.
    set->execute(u"create exception e_no_change 'changes of ygzl refused'"_s);
    set->execute(u"create trigger t_no_change for ygzl before update as begin exception e_no_change; end"_s);
    const QString hash = passwordHash(u"秘密123"_s);
    QString err;
    QVERIFY(!dm->dmXiuGaiMiMa(u"默认员工"_s, hash, err, 2));
    QVERIFY2(err.startsWith(u"201101261431"_s), qPrintable(err));
    const QString log = readLog(*set);
    // The statement is still recognisable in the log, with stars where the value was.
    QVERIFY2(log.contains(u"update ygzl set mm = '******' where ygxm = '默认员工'"_s), qPrintable(log));
    // The comparison ignores letter case, so a hash written in other letters would be found too.
    QVERIFY(!log.contains(hash, Qt::CaseInsensitive));
    QVERIFY(!err.contains(hash, Qt::CaseInsensitive));
}

void TstDm1::refusedPermissionNamesIt()
{
    // Seven ones grant 1 to 7. The test takes both sides of the edge, 8 refused and 7 accepted,
    // which catches a count that is off by one.
    set->execute(u"update ygzl set qx = '1111111' where ygxm = '默认员工'"_s);
    QString err;
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 8));
    QCOMPARE(err, u"该操作需要：送货单添加 权限"_s);
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 7));
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 2));
    QVERIFY(!dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 45));
    QList<DataPacket> data;
    // The query batch makes the same check but has no error text to fill; it just returns false
    // and shows no box.
    QVERIFY(!dm->dmGetSj1({u"select * from bhgz"_s}, 8, data));
    QVERIFY(boxes->messages.isEmpty());
}

void TstDm1::permissionReadFromDatabaseNotSession()
{
    CurUser.QuanXian.clear(); // the session's copy says nothing is granted
    QString err;
    QVERIFY2(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(0), 40), qPrintable(err));
}

// A blank follow-up keeps its place as an empty packet. Receivers find their data by position, so
// dropping it would move the third result to the second place.
void TstDm1::followUpWithEmptyElement()
{
    QString err;
    TCommandInfo cmd = notification(1135, u"bhgz"_s);
    QVERIFY(dm->dmExcSql({u"update bhgz set bhw = '4204'"_s},
                         QStringList{u" select qz from bhgz "_s, u"   "_s, u"select stm from bhgz"_s}, err, cmd, 5));
    TCommandInfo queued;
    QVERIFY(dm->commandList().First(queued));
    QCOMPARE(queued.MessageID, 1135);
    const QStringList packets = queued.neiRonPackets();
    QCOMPARE(packets.size(), 3);
    QVERIFY(packets[1].isEmpty());
    DataPacket p0, p2;
    QVERIFY(DataPacket::fromXml(packets[0], p0));
    QVERIFY(DataPacket::fromXml(packets[2], p2));
    QCOMPARE(p0.value(0, 0).toString(), u"No-"_s);
    QCOMPARE(p2.value(0, 0).toString(), u"SHDZBST"_s);

    QStringList journal;
    Recorder r(u"w"_s, journal);
    dm->registerReceiver(&r);
    QVERIFY(dm->deliverOne());
    QCOMPARE(journal, QStringList{u"w:1135"_s});
    QCOMPARE(r.received.first().neiRonPackets(), packets);
    // The data module holds a pointer to the recorder, which ends with this function, while the
    // data module lives until cleanup.
    dm->unregisterReceiver(&r);
}

// The write is committed before the follow-ups run, so their failure cannot undo it and is not
// reported in the error text.
void TstDm1::failingFollowUpIgnoredByAll()
{
    QString err;
    QVERIFY(dm->dmExcSql({u"update bhgz set bhw = '4203'"_s},
                         QStringList{u"select * from no_such_view"_s, u"select * from bhgz"_s}, err,
                         notification(1135, u"bhgz"_s), 5));
    QVERIFY(err.isEmpty());
    QCOMPARE(set->scalar(u"select bhw from bhgz"_s).toString(), u"4203"_s);
    TCommandInfo queued;
    QVERIFY(dm->commandList().First(queued));
    // The id changes from 1135 to -1, so receivers waiting for 1135 do not work with incomplete
    // packets.
    QCOMPARE(queued.MessageID, -1);
    QVERIFY(queued.neiRonPackets().value(1).isEmpty()); // stopped at the failing one
    const QString log = readLog(*set);
    QVERIFY(log.contains(u"201101272257"_s));
    QVERIFY(log.contains(u" sql:select * from no_such_view"_s));
}

// A follow-up argument that is not a list of statements runs nothing, and the content the caller
// put into the notification is passed on unchanged.
void TstDm1::followUpNotAList()
{
    QString err;
    TCommandInfo cmd = notification(1134, u"x"_s);
    cmd.NeiRon = u"kept"_s;
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, 0, err, cmd, 2));
    TCommandInfo queued;
    QVERIFY(dm->commandList().First(queued));
    QCOMPARE(queued.NeiRon.toString(), u"kept"_s);
}

void TstDm1::deliveryOrderAndIsolation()
{
    QStringList journal;
    // The throwing receiver stands between the other two, so an entry from b shows that its
    // exception did not end the round.
    Recorder a(u"a"_s, journal), thrower(u"t"_s, journal), b(u"b"_s, journal);
    thrower.onReceive = [](const TCommandInfo &) { throw std::runtime_error("window failed"); };
    dm->registerReceiver(&a);
    dm->registerReceiver(&thrower);
    dm->registerReceiver(&b);
    dm->registerReceiver(&a); // registering twice changes nothing

    QString err;
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1134, u"first"_s), 2));
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1136, u"second"_s), 2));
    QCOMPARE(dm->commandList().CmdCount(), 2);

    QSignalSpy delivered(dm.get(), &TDm1::commandDelivered);
    QVERIFY(dm->deliverOne());
    QCOMPARE(journal, (QStringList{u"a:1134"_s, u"t:1134"_s, u"b:1134"_s}));
    QCOMPARE(dm->commandList().CmdCount(), 1);
    QVERIFY(dm->deliverOne());
    // The first three entries belong to the first notification and are skipped.
    QCOMPARE(journal.mid(3), (QStringList{u"a:1136"_s, u"t:1136"_s, u"b:1136"_s}));
    QCOMPARE(b.received.last().Par1.toString(), u"second"_s);
    // With an empty queue the call returns false, and the signal count below stays at 2: one for
    // each notification, not for each receiver.
    QVERIFY(!dm->deliverOne());
    QCOMPARE(delivered.count(), 2);

    const QString log = readLog(*set);
    // One log entry for each exception: the receiver threw for 1134 and again for 1136.
    QCOMPARE(log.count(u"201103041323"_s), 2);
    QVERIFY(log.contains(u"window failed"_s));

    dm->unregisterReceiver(&thrower);
    // Puts a notification straight into the queue, without a database write.
    dm->commandList().AddCommand(notification(1137));
    journal.clear();
    QVERIFY(dm->deliverOne());
    QCOMPARE(journal, (QStringList{u"a:1137"_s, u"b:1137"_s}));
}

// The receiver removed here comes later in the same round. The loop must notice this before
// calling it, since a window that has unregistered may be destroyed already.
void TstDm1::receiverUnregisteredDuringDelivery()
{
    QStringList journal;
    Recorder a(u"a"_s, journal), b(u"b"_s, journal);
    // The first window closes the second one while it handles the notification.
    a.onReceive = [&](const TCommandInfo &) { dm->unregisterReceiver(&b); };
    dm->registerReceiver(&a);
    dm->registerReceiver(&b);
    dm->commandList().AddCommand(notification(1134));
    QVERIFY(dm->deliverOne());
    QCOMPARE(journal, QStringList{u"a:1134"_s});
}

// Par1 names the operator and Par2 carries the new string. For 张三 the session must stay as it is,
// because somebody else is logged in.
void TstDm1::permissionNotificationForLoggedInOperator()
{
    const QString fewer = u"0001000"_s;
    dm->commandList().AddCommand(notification(1140, u"张三"_s, fewer));
    QVERIFY(dm->deliverOne());
    QCOMPARE(CurUser.QuanXian, QString(300, u'1'));

    dm->commandList().AddCommand(notification(1140, u"默认员工"_s, fewer));
    // The notification is queued but not delivered, so the old rights still hold.
    QVERIFY(CurUser.GetQuanXian(3));
    QVERIFY(dm->deliverOne());
    QCOMPARE(CurUser.QuanXian, fewer);
    QVERIFY(!CurUser.GetQuanXian(3));
    // In 0001000 the fourth character is the one, so 4 is granted and 3 is not; counting from 0
    // would give the opposite.
    QVERIFY(CurUser.GetQuanXian(4));
}

void TstDm1::settingsNotification()
{
    // Both switches are set against what would reveal a change: the row below carries 1 for
    // ZDJXSP, so a value still false afterwards shows that it was not copied.
    CurXtszInfo.ZiDonJiXinSangPin = false;
    CurXtszInfo.QiYonShiShiTiShi = true;
    QString err;
    // The delete comes first so that the table ends with exactly one row of settings, which the
    // follow-up select then carries to the receivers.
    QVERIFY2(dm->dmExcSql({u"delete from xtsz"_s,
                           u"insert into xtsz(djxsw, slxsw, jexsw, gsm, gsdz, lxr, dh, cz, yb, wz, yj, ZDJXSP, ZDJXYG, "
                           u"ZDJXWLDW) values (3,1,0,'甲公司','地址','王五','123','456','100000','w','e',1,0,0)"_s},
                          QStringList{u"select * from xtsz"_s}, err, notification(1138), 3),
             qPrintable(err));
    QCOMPARE(CurXtszInfo.DanJiaXiaoSu, 2); // applied on delivery, not before
    QVERIFY(dm->deliverOne());
    QCOMPARE(CurXtszInfo.DanJiaXiaoSu, 3);
    QCOMPARE(CurXtszInfo.SuLiangXiaoSu, 1);
    QCOMPARE(CurXtszInfo.JinEXiaoSu, 0);
    // The default column sets take the new decimals the next time they run.
    QCOMPARE(CurLbzdDecimals().DanJiaXiaoSu, 3);
    QCOMPARE(CurLbzdDecimals().JinEXiaoSu, 0);
    {
        TCols_vo cols;
        SpzlLbzdSetPro(cols);
        // The price column is looked up by its field name and must have the three decimals just
        // delivered, not the two from before.
        QCOMPARE(cols.ColInfos.at(cols.IndexOfDbZdm(u"dj"_s)).XSWS, 3);
    }
    QCOMPARE(CurXtszInfo.GonSiMin, u"甲公司"_s);
    QCOMPARE(CurXtszInfo.YouBian, u"100000"_s);
    QCOMPARE(CurXtszInfo.YouJian, u"e"_s);
    QVERIFY(!CurXtszInfo.ZiDonJiXinSangPin); // switches are not taken from the notification
    QVERIFY(CurXtszInfo.ZiDonJiXinYuanGon);
    QVERIFY(CurXtszInfo.QiYonShiShiTiShi);
}

// A packet without rows has no settings to apply, so the values in use must stay and not fall back
// to zero or an empty name.
void TstDm1::settingsNotificationWithEmptyTable()
{
    CurXtszInfo.JinEXiaoSu = 4;
    CurXtszInfo.GonSiMin = u"旧名"_s;
    QString err;
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, QStringList{u"select * from xtsz"_s}, err, notification(1138), 3));
    QVERIFY(dm->deliverOne());
    QCOMPARE(CurXtszInfo.JinEXiaoSu, 4);
    QCOMPARE(CurXtszInfo.GonSiMin, u"旧名"_s);

    dm->commandList().AddCommand(notification(1138)); // no content at all
    QVERIFY(dm->deliverOne());
    QCOMPARE(CurXtszInfo.GonSiMin, u"旧名"_s);
}

// No call to deliverOne here: the data module's own timer has to do it.
void TstDm1::timerDeliversInCommitOrder()
{
    QStringList journal;
    Recorder r(u"w"_s, journal);
    dm->registerReceiver(&r);
    QString err;
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1134), 2));
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1135), 2));
    QVERIFY(dm->dmExcSql({u"delete from xtsz"_s}, {}, err, notification(1136), 2));
    // This check runs the event loop while it waits, which lets the timer fire. The 10000
    // milliseconds are an upper limit; it goes on as soon as three entries are there.
    QTRY_COMPARE_WITH_TIMEOUT(journal.size(), 3, 10000);
    QCOMPARE(journal, (QStringList{u"w:1134"_s, u"w:1135"_s, u"w:1136"_s}));
    QCOMPARE(dm->commandList().CmdCount(), 0);
    dm->unregisterReceiver(&r);
}

// Starts a core application without a GUI, which is enough for the event loop the timer needs. The
// moc file is included below because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TstDm1)
#include "tst_dm1.moc"
