/*
 * Tests how TDm1 stores documents: saving a new note under a generated key and number, changing,
 * auditing and deleting it, and what happens when several writers meet on one account set. The new
 * notes are lists of SQL statements with placeholders, which the save fills in before running them
 * in one transaction. The clock of the data module is replaced by a fixed one, so keys and numbers
 * can be predicted. Most tests then read the tables through the fixture and look at the queued
 * notification and the log. Some open further data modules or direct database attachments to play
 * the other programs.
 */
#include "testfixtures.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Gives the key 20170509101112345: year to second, then three digits of milliseconds, 17 digits in
// all.
const QDateTime At(QDate(2017, 5, 9), QTime(10, 11, 12, 345));

// An unreadable log gives an empty string, so checks that something is absent from the log would
// pass without one.
QString readLog(const TestAccountSet &set)
{
    QFile f(set.logFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Unlike a bare notification this one names the table in Par1; Par2 is left for the test to fill.
TCommandInfo notification(int id, const QString &table = u"shdzbst"_s)
{
    TCommandInfo c;
    c.MessageID = MessageId(id);
    c.Par1 = table;
    return c;
}

// A new note's statements as the entry window builds them: header and lines with both placeholders.
QStringList newNote(int lines, const QString &badLineXh = {})
{
    // The blanks around the header are part of the test: the save has to cope with them. The
    // header's amount of 6 is fixed and does not follow the number of lines.
    QStringList sqls{u"  insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, lry) values ('||L|S|H||', "
                     u"'||D|J|B|H||', '客户甲', '默认员工', '2017-5-9', 6, 1, '默认员工')  "_s};
    for (int i = 1; i <= lines; ++i) {
        // Just the last line gets the replaced number. With three lines and "1" the numbers are 1,
        // 2, 1, so two good inserts come before the one that fails.
        const QString xh = (i == lines && !badLineXh.isEmpty()) ? badLineXh : QString::number(i);
        // The remark of each line holds the number placeholder, which lets a test see that lines
        // and header got the same number.
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values ('||L|S|H||', "_s + xh +
                    u", '螺丝', 'M6', '个', 1.5, 2, 3, '||D|J|B|H||')"_s;
    }
    return sqls;
}

// The key is not known before the save, so the follow-ups carry the placeholder as well. The first
// result is the header, the second its lines in order.
const QStringList FollowNew{u"select * from shdzbst where lsh = '||L|S|H||'"_s,
                            u"select * from shdcb where lsh = '||L|S|H||' order by xh"_s};

} // namespace

// The slots fall into groups: saving and numbering, changing, auditing, deleting, and the checks
// on names. Each row starts from an account set with master data and no notes.
class TstDocStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveNewNote();
    void failingThirdLineRollsBack();
    void sameMillisecondGivesDistinctKeys();
    void keyMovesPastTheLastOne();
    void keySequenceMadeForOlderAccountSets();
    void concurrentSavesNeverRefuseEachOther();
    void lockHeldElsewhereIsAnError_data();
    void lockHeldElsewhereIsAnError();
    void numberingFailures();
    void saveNeedsPermission();
    void prefixWithQuotes_data();
    void prefixWithQuotes();
    void concurrentSaveTakesNextNumber_data();
    void concurrentSaveTakesNextNumber();
    void errorTextClearedBySuccess();
    void failingFollowUpAfterDocumentOperation_data();
    void failingFollowUpAfterDocumentOperation();

    void changeNote();
    void changeGuards_data();
    void changeGuards();
    void failingChangeRollsBack();

    void auditAndUnaudit();
    void auditTwiceKeepsAuditor();
    void auditMissingNote();

    void deleteNote();
    void deleteAuditedRefused();
    void deleteMissingNote();

    void refusesNonIdentifierNames_data();
    void refusesNonIdentifierNames();
    void templateCallsAcknowledge();

private:
    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
};

// Master data goes in first because notes refer to customers and goods. The clock is replaced
// before the login, so no key can come from the real time.
void TstDocStore::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    set->addMasterData();
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    dm->clock = [] { return At; };
    QVERIFY(loginDefaultOperator(*dm, *set));
}

void TstDocStore::cleanup()
{
    // The data module goes first, while the database it works on is still there.
    dm.reset();
    boxes.reset();
    set.reset();
}

// Follows one save to its end: key, number, lines, notification and the number of the next note.
void TstDocStore::saveNewNote()
{
    QString lsh, err;
    QVERIFY2(dm->dmDjbcA(newNote(3), FollowNew, lsh, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QVERIFY(err.isEmpty());
    QVERIFY(QRegularExpression(u"^\\d{17}$"_s).match(lsh).hasMatch());
    // Comparing as text is the same as comparing in time, since both keys have 17 digits.
    QVERIFY(lsh >= u"20170509101112345"_s);

    const DataPacket head = set->query(u"select lsh, djbh, ysh from shdzb"_s);
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.value(0, 0).toString(), lsh);
    // The prefix No- from the rule, then year and month 201705, then a counter of four digits that
    // starts at 0001.
    QCOMPARE(head.value(0, 1).toString(), u"No-2017050001"_s);
    QCOMPARE(head.value(0, 2).toInt(), 0);
    const DataPacket lines = set->query(u"select lsh, bz from shdcb order by xh"_s);
    QCOMPARE(lines.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(lines.value(r, 0).toString(), lsh);
        QCOMPARE(lines.value(r, 1).toString(), u"No-2017050001"_s);
    }

    QCOMPARE(dm->commandList().CmdCount(), 1);
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    QCOMPARE(c.MessageID, 1134);
    // The packets stand in the order of the follow-ups, header first, and hold the stored values,
    // so the number made during the save reaches the other windows.
    const QStringList packets = c.neiRonPackets();
    QCOMPARE(packets.size(), 2);
    DataPacket note, noteLines;
    QVERIFY(DataPacket::fromXml(packets[0], note));
    QVERIFY(DataPacket::fromXml(packets[1], noteLines));
    QCOMPARE(note.rowCount(), 1);
    QCOMPARE(note.value(0, u"djbh").toString(), u"No-2017050001"_s);
    QCOMPARE(noteLines.rowCount(), 3);

    // The next note takes the next number.
    QString lsh2;
    QVERIFY2(dm->dmDjbcA(newNote(1), FollowNew, lsh2, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QCOMPARE(set->scalar(u"select djbh from shdzb where lsh = "_s + QuotedStr(lsh2)).toString(), u"No-2017050002"_s);
}

void TstDocStore::failingThirdLineRollsBack()
{
    QString lsh, err;
    // The third line repeats line number 1: the key of the lines refuses it.
    QVERIFY(!dm->dmDjbcA(newNote(3, u"1"_s), FollowNew, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    // The caller gets the engine's message as it is, while the log entry carries the number and
    // the statement.
    QVERIFY2(err.contains(u"PRIMARY or UNIQUE KEY"_s), qPrintable(err));
    QVERIFY(!err.startsWith(u"201102131138"_s)); // the database's message as it stands
    // Header and two lines had been inserted before the failure; both tables must be empty again.
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toLongLong(), 0);
    QCOMPARE(dm->commandList().CmdCount(), 0);
    const QString log = readLog(*set);
    QVERIFY(log.contains(u"201102131138"_s));
    // The logged statement already has the key in place of the placeholder, and lsh is filled in
    // although the save failed.
    QVERIFY2(log.contains(u" sql: insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values ('"_s + lsh +
                          u"', 1,"_s),
             qPrintable(log));
    QVERIFY(boxes->messages.isEmpty());
}

// The clock stands still, so both saves ask for a key in the same millisecond. The second must
// move on by one, keep its 17 digits and still sort after the first.
void TstDocStore::sameMillisecondGivesDistinctKeys()
{
    QString a, b, err;
    QVERIFY2(dm->dmDjbcA(newNote(1), {}, a, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QVERIFY2(dm->dmDjbcA(newNote(1), {}, b, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QVERIFY(a != b);
    QCOMPARE(a.size(), 17);
    QCOMPARE(b.size(), 17);
    QVERIFY(b > a);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 2);
}

void TstDocStore::keyMovesPastTheLastOne()
{
    QDateTime now(QDate(2031, 12, 31), QTime(23, 59, 59, 999));
    // The lambda refers to the local variable, so changing now below moves the clock of the data
    // module.
    dm->clock = [&] { return now; };
    QCOMPARE(dm->dmNewKey(), u"20311231235959999"_s);
    // The last key plus one millisecond, reckoned as a time: it carries into the next year. Adding
    // 1 to the digits would give 20311231235960000, which is no time at all.
    QCOMPARE(dm->dmNewKey(), u"20320101000000000"_s);
    // A clock set back does not bring old keys back.
    now = now.addSecs(-3600);
    // The clock now lies an hour behind the last key, so the key goes on from the last one.
    QCOMPARE(dm->dmNewKey(), u"20320101000000001"_s);
    now = QDateTime(QDate(2032, 1, 1), QTime(0, 0, 5));
    // The clock has overtaken the last key again and is used as it is, with no milliseconds
    // counted on.
    QCOMPARE(dm->dmNewKey(), u"20320101000005000"_s);

    // Another program on the same account set, its clock as ours: the next key, not one of ours.
    TDm1 other;
    other.clock = [&] { return now; };
    QVERIFY(loginDefaultOperator(other, *set));
    // The last key is remembered in the account set and not in the data module, so the second one
    // continues where the first stopped, and the first then continues after the second.
    QCOMPARE(other.dmNewKey(), u"20320101000005001"_s);
    QCOMPARE(dm->dmNewKey(), u"20320101000005002"_s);
    // A note takes its key from the same sequence.
    QString lsh, err;
    QVERIFY2(dm->dmDjbcA(newNote(1), {}, lsh, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QCOMPARE(lsh, u"20320101000005003"_s);
}

void TstDocStore::keySequenceMadeForOlderAccountSets()
{
    // An account set from before the key sequence gets it at the next login.
    dm.reset();
    // Takes the sequence away while this test has no data module, so the login below is the one
    // that finds it missing.
    set->execute(u"drop sequence GEN_LSH"_s);
    dm = std::make_unique<TDm1>();
    dm->clock = [] { return At; };
    QVERIFY(loginDefaultOperator(*dm, *set));
    QCOMPARE(set->scalar(u"select count(*) from rdb$generators where rdb$generator_name = 'GEN_LSH'"_s).toInt(), 1);
    // The sequence made again has no earlier key to move past, so the first key is exactly the
    // time of the clock.
    QCOMPARE(dm->dmNewKey(), u"20170509101112345"_s);

    // Without it no key can be had: nothing is written and the operator is told.
    set->execute(u"drop sequence GEN_LSH"_s);
    QString lsh, err;
    QVERIFY(!dm->dmDjbcA(newNote(1), {}, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QCOMPARE(err, u"取得新单据的流水号失败！"_s);
    // Asked for directly, a key that cannot be had comes back as an empty string.
    QCOMPARE(dm->dmNewKey(), QString());
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
    QVERIFY(readLog(*set).contains(u"202612311034"_s));
}

void TstDocStore::concurrentSavesNeverRefuseEachOther()
{
    // Four programs saving notes at the same time on one account set (here four data modules, each with its
    // connections, on threads of their own: what several programs on a server set are to the engine). Every
    // save goes through at the first attempt: the numbers follow one another without a gap or a repeat, and
    // no two keys are the same.
    // SENDORA_CONCURRENT_NOTES: notes per writer for a longer run by hand.
    const int asked = qEnvironmentVariableIntValue("SENDORA_CONCURRENT_NOTES");
    // An unset variable or one that is not a number reads as 0 and leaves 25 notes for each
    // writer, 100 in all.
    const int perWriter = asked > 0 ? asked : 25;
    constexpr int Writers = 4;
    std::vector<std::unique_ptr<TDm1>> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.push_back(std::make_unique<TDm1>());
        writers.back()->clock = [] { return At; };
        // The logins run one after the other on this thread, because each of them writes the
        // shared CurUser; the writers start once all are done.
        QVERIFY(loginDefaultOperator(*writers.back(), *set));
    }
    // One list for each writer, created before the threads start. A thread touches its own element
    // alone, so no lock is needed.
    std::vector<QStringList> refused(Writers);
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (int w = 0; w < Writers; ++w) {
        // The writer's index is copied, since the loop variable moves on while the thread runs.
        threads.emplace_back([&, w] {
            ++ready;
            // Holds each thread until all four have started, so that the saves really overlap.
            while (ready < Writers) {
                std::this_thread::yield();
            }
            for (int i = 0; i < perWriter; ++i) {
                QString lsh, err;
                TCommandInfo cmd = notification(1134);
                if (!writers[w]->dmDjbcA(newNote(3), {}, lsh, err, u"Shdzbst"_s, cmd, 8)) {
                    // Refusals are collected and not checked here, because the check macros end
                    // the function they stand in and are meant for the test's own thread.
                    refused[w] << err;
                }
            }
        });
    }
    for (std::thread &t : threads) {
        // All threads must have ended before the lists and tables are read.
        t.join();
    }
    for (int w = 0; w < Writers; ++w) {
        QVERIFY2(refused[w].isEmpty(), qPrintable(refused[w].join(u'\n')));
    }
    const int total = Writers * perWriter;
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toInt(), total);
    // With 100 different numbers, the lowest ending in 0001 and the highest in 0100, none can be
    // missing or repeated.
    QCOMPARE(set->scalar(u"select count(distinct djbh) from shdzb"_s).toInt(), total);
    QCOMPARE(set->scalar(u"select count(distinct lsh) from shdzb"_s).toInt(), total);
    QCOMPARE(set->scalar(u"select min(djbh) from shdzb"_s).toString(), u"No-2017050001"_s);
    // The largest text is also the largest number, because the counters are padded with zeros to
    // the same length.
    QCOMPARE(set->scalar(u"select max(djbh) from shdzb"_s).toString(),
             u"No-201705"_s + QString::number(total).rightJustified(4, u'0'));
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toInt(), total * 3);
    // Only first attempts: a retry would have logged nothing but taken a second key.
    QVERIFY(!readLog(*set).contains(u"201102131138"_s));
}

void TstDocStore::lockHeldElsewhereIsAnError_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("lockSql"); // what the other program's open transaction holds
    // A save takes the lock on the numbering rule, so this row holds the rule; the other
    // operations meet the lock on the note itself.
    QTest::newRow("new note, rule locked") << u"save"_s << u"select stm from bhgz with lock"_s;
    QTest::newRow("change, note being changed") << u"change"_s << u"update shdzb set djje = 7 where lsh = 'L1'"_s;
    QTest::newRow("audit, note being changed") << u"audit"_s << u"update shdzb set djje = 7 where lsh = 'L1'"_s;
    QTest::newRow("delete, note being changed") << u"delete"_s << u"update shdzb set djje = 7 where lsh = 'L1'"_s;
}

void TstDocStore::lockHeldElsewhereIsAnError()
{
    QFETCH(QString, operation);
    QFETCH(QString, lockSql);
    // The number belongs to April, so it does not count among the May numbers a new note gets.
    set->addNote(u"L1"_s, u"No-2017040001"_s);
    // Another program holds a lock and does not let go (a save in progress, a deadlock): the operation gives
    // up after the lock wait and says so, and nothing of it is stored.
    dm->lockWaitSeconds = 1;
    // A direct attachment, separate from the data module, so the engine treats it as another
    // program.
    fb::Attachment other;
    other.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
    auto holding = std::make_unique<fb::Transaction>(other);
    holding->execute(lockSql);
    // Taken while the other transaction is open, so its uncommitted change is not part of it.
    const QString before = DumpAllTables(set->dataFile());

    QString err;
    // The same call is made twice, first against the lock and then without it. The error text is
    // shared with the test, and each call has a key variable of its own.
    const auto run = [&] {
        QString lsh;
        if (operation == u"save"_s) {
            return dm->dmDjbcA(newNote(2), FollowNew, lsh, err, u"Shdzbst"_s, notification(1134), 8);
        }
        if (operation == u"change"_s) {
            return dm->dmDjBcU({u"update shdzb set djje = 9 where lsh = 'L1'"_s}, {}, err, u"L1"_s, u"shdzbst"_s,
                               notification(1135), 9);
        }
        if (operation == u"audit"_s) {
            return dm->dmDjsh(10, err, {}, 1, notification(1136), u"shdzb"_s, u"L1"_s);
        }
        return dm->dmDjSc(11, err, notification(1137), u"shdzb"_s, u"L1"_s);
    };
    QVERIFY(!run());
    QCOMPARE(err, u"单据正被其他操作员保存，请稍后再试！"_s);
    QCOMPARE(dm->commandList().CmdCount(), 0);
    // The other change is undone first; whatever then differs from the earlier dump could come
    // just from the refused operation.
    holding->rollback();
    QCOMPARE(DumpAllTables(set->dataFile()), before);

    // Once the other program has let go, the same operation goes through.
    holding.reset();
    QVERIFY2(run(), qPrintable(err));
}

// The first rule cannot be read as a rule. The save stops before it takes a key, so the caller's
// variable keeps its old value.
void TstDocStore::numberingFailures()
{
    QString lsh = u"unchanged"_s, err;
    set->execute(u"update bhgz set bhw = '4x04'"_s);
    QVERIFY(!dm->dmDjbcA(newNote(1), {}, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QCOMPARE(err, u"取得编号规则失败！"_s);
    QCOMPARE(lsh, u"unchanged"_s);

    // No rule and no such view: the fallback rule cannot find its numbers.
    QVERIFY(!dm->dmDjbcA(newNote(1), {}, lsh, err, u"Nosuchview"_s, notification(1134), 8));
    QCOMPARE(err, u"取得新编号失败！"_s);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
    QCOMPARE(dm->commandList().CmdCount(), 0);
}

void TstDocStore::saveNeedsPermission()
{
    // The eighth character is the zero and those around it are ones, so the refusal must come from
    // exactly permission 8.
    set->execute(u"update ygzl set qx = '1111111011' where ygxm = '默认员工'"_s);
    QString lsh, err;
    QVERIFY(!dm->dmDjbcA(newNote(1), {}, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QCOMPARE(err, u"该操作需要：送货单添加 权限"_s);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
}

// The number is put between quotes inside the statements, so a quote in the prefix has to be
// doubled there: No' becomes 'No''2017050001' and is stored with one quote again.
void TstDocStore::prefixWithQuotes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("quote at the end") << u"No'"_s;
    QTest::newRow("only a quote") << u"'"_s;
    // These are two real quotes in the stored prefix, and both must survive; treating them as one
    // already doubled would lose one.
    QTest::newRow("two quotes") << u"O''K"_s;
    // This first character takes two units in a QString although it is one character, so a length
    // counted one way and used the other would cut the number in the wrong place.
    QTest::newRow("outside the BMP and a quote") << u"𠀀'"_s;
}

void TstDocStore::prefixWithQuotes()
{
    QFETCH(QString, prefix);
    set->execute(u"update bhgz set qz = "_s + QuotedStr(prefix));
    QString lsh1, lsh2, err;
    QVERIFY2(dm->dmDjbcA(newNote(2), FollowNew, lsh1, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QVERIFY(err.isEmpty());
    // The second save has to find the first number again behind this prefix. If it did not match,
    // the counter would start at 0001 once more.
    QVERIFY2(dm->dmDjbcA(newNote(1), FollowNew, lsh2, err, u"Shdzbst"_s, notification(1134), 8), qPrintable(err));
    QCOMPARE(set->scalar(u"select djbh from shdzb where lsh = "_s + QuotedStr(lsh1)).toString(),
             prefix + u"2017050001"_s);
    QCOMPARE(set->scalar(u"select djbh from shdzb where lsh = "_s + QuotedStr(lsh2)).toString(),
             prefix + u"2017050002"_s);
    const DataPacket lines = set->query(u"select bz from shdcb where lsh = "_s + QuotedStr(lsh1));
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.value(1, 0).toString(), prefix + u"2017050001"_s);
    // The entry window's preview shows the number the next save takes.
    QCOMPARE(dm->dmGetNewBianHao(u"Shdzbst"_s), prefix + u"2017050003"_s);
}

void TstDocStore::concurrentSaveTakesNextNumber_data()
{
    QTest::addColumn<bool>("otherCommits");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("key"); // the clock stands still: a second attempt takes the next key
    // The first attempt used up the key ending in 345 and failed on the number, so the second has
    // 346. In the next row the first insert goes through after the wait, so its key and number
    // stay.
    QTest::newRow("the other writer commits") << true << u"No-2017050002"_s << u"20170509101112346"_s;
    QTest::newRow("the other writer rolls back") << false << u"No-2017050001"_s << u"20170509101112345"_s;
}

void TstDocStore::concurrentSaveTakesNextNumber()
{
    QFETCH(bool, otherCommits);
    QFETCH(QString, expected);
    QFETCH(QString, key);
    // Another program on the same account set has stored No-2017050001 (typed by hand, not under the rule's
    // lock) in a transaction it has not committed yet; our save cannot see that row, makes the same number
    // and waits on it at the unique key. The other writer ends its transaction only once it sees our insert
    // waiting. After its commit the save runs again, with the next number and a key of its own.
    std::promise<void> inserted;
    // Set by the other thread, and checked at the end: without it the test could pass although the
    // two writers never met.
    std::atomic<bool> sawWaitingInsert{false};
    std::thread other([&] {
        try {
            fb::Attachment att;
            att.open(set->dataFile(), u"sysdba"_s, u"plumbcord"_s);
            fb::Transaction tr(att);
            tr.execute(u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, lry) values ('OTHER', "
                       u"'No-2017050001', '客户甲', '默认员工', '2017-5-9', 6, 1, '默认员工')"_s);
            // Lets the save start once the row is in the table but not committed. Started earlier,
            // it might take the number first.
            inserted.set_value();
            // At most 400 rounds of 25 milliseconds, about ten seconds. After that the transaction
            // ends anyway, so that the save does not wait on it without end.
            for (int i = 0; i < 400 && !sawWaitingInsert; ++i) {
                // The monitoring tables show one fixed picture for each transaction, so every
                // round needs a new one to see the present state.
                fb::Transaction mon(att, fb::TransactionOptions{fb::TransactionOptions::Isolation::Concurrency});
                // Looks for a running statement of another attachment that begins with the insert.
                // The header built by newNote begins with blanks, so this counts on the save
                // sending it without them.
                const DataPacket p = mon.query(
                    u"select count(*) from mon$statements where mon$state = 1 and "
                    u"mon$attachment_id <> current_connection and mon$sql_text starting with 'insert into shdzb'"_s);
                mon.commit();
                if (p.value(0, 0).toLongLong() > 0)
                    sawWaitingInsert = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            if (otherCommits)
                tr.commit();
            else
                tr.rollback();
        } catch (...) {
            try {
                // Hands an early failure to the waiting test. If the value was set already, this
                // call throws as well, and that is swallowed because an exception leaving a thread
                // ends the program.
                inserted.set_exception(std::current_exception());
            } catch (...) {
            }
        }
    });
    inserted.get_future().get();
    QString lsh, err;
    const bool saved = dm->dmDjbcA(newNote(2), FollowNew, lsh, err, u"Shdzbst"_s, notification(1134), 8);
    // The thread is joined before the checks, since a failed check returns from the function while
    // a running thread would still use its variables.
    other.join();
    QVERIFY(sawWaitingInsert);
    QVERIFY2(saved, qPrintable(err));
    QVERIFY(err.isEmpty());
    QCOMPARE(lsh, key);
    QCOMPARE(set->scalar(u"select djbh from shdzb where lsh = "_s + QuotedStr(lsh)).toString(), expected);
    // Both lines must carry the key and the number of the attempt that succeeded, so the second
    // attempt has to start from the statements with placeholders.
    QCOMPARE(set->scalar(u"select count(*) from shdcb where lsh = "_s + QuotedStr(lsh) + u" and bz = "_s +
                         QuotedStr(expected))
                 .toLongLong(),
             2);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), otherCommits ? 2 : 1);
    // Running again after a clash is part of normal work and leaves no error in the log.
    QVERIFY(!readLog(*set).contains(u"201102131138"_s));
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    DataPacket note;
    QVERIFY(DataPacket::fromXml(c.neiRonPackets().value(0), note));
    QCOMPARE(note.value(0, u"djbh").toString(), expected);
}

void TstDocStore::errorTextClearedBySuccess()
{
    // Each call first refused, then done with the same error text variable: the success leaves it empty.
    QString lsh, err;
    QVERIFY(!dm->dmDjbcA(newNote(3, u"1"_s), {}, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QVERIFY(!err.isEmpty());
    QVERIFY(dm->dmDjbcA(newNote(1), FollowNew, lsh, err, u"Shdzbst"_s, notification(1134), 8));
    QVERIFY2(err.isEmpty(), qPrintable(err));

    // The list of commands is empty, so the refusal comes from the look-up of the note and not
    // from a statement.
    QVERIFY(!dm->dmDjBcU({}, {}, err, u"gone"_s, u"shdzbst"_s, notification(1135), 9));
    QCOMPARE(err, u"此单据不存在！"_s);
    QVERIFY(dm->dmDjBcU({u"update shdzb set djje = 1 where lsh = "_s + QuotedStr(lsh)}, {}, err, lsh, u"shdzbst"_s,
                        notification(1135), 9));
    QVERIFY2(err.isEmpty(), qPrintable(err));

    QVERIFY(!dm->dmDjsh(11, err, {}, 1, notification(1135), u"shdzb"_s, u"gone"_s));
    QCOMPARE(err, u"此单据不存在！"_s);
    QVERIFY(dm->dmDjsh(11, err, {}, 1, notification(1135), u"shdzb"_s, lsh));
    QVERIFY2(err.isEmpty(), qPrintable(err));

    // The note was audited just above, so it cannot be deleted until the call with state 0 takes
    // the audit back.
    QVERIFY(!dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, lsh));
    QCOMPARE(err, u"此单据已审核，如需删除请先反审本单！"_s);
    QVERIFY(dm->dmDjsh(12, err, {}, 0, notification(1135), u"shdzb"_s, lsh));
    QVERIFY(dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, lsh));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // The first save left nothing, and the note of the second has been deleted.
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
}

// The two outcomes differ: a new note whose follow-ups fail queues nothing, while a change or an
// audit queues a notification with the id -1.
void TstDocStore::failingFollowUpAfterDocumentOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("queued"); // a notification nobody reacts to is queued
    QTest::newRow("new note") << u"dmDjbcA"_s << false;
    QTest::newRow("changed note") << u"dmDjBcU"_s << true;
    QTest::newRow("audit") << u"dmDjsh"_s << true;
}

void TstDocStore::failingFollowUpAfterDocumentOperation()
{
    QFETCH(QString, operation);
    QFETCH(bool, queued);
    // The failing select stands in the middle, with good ones on both sides, and holds the key
    // placeholder so that the log shows whether it was replaced.
    const QStringList follow{u"select * from shdcb"_s, u"select * from no_such_view where lsh = '||L|S|H||'"_s,
                             u"select * from bhgz"_s};
    // The starting value has no effect on a new note, where the save writes the new key over it.
    QString lsh = u"K1"_s, err;
    bool done = false;
    if (operation == u"dmDjbcA"_s) {
        done = dm->dmDjbcA(newNote(1), follow, lsh, err, u"Shdzbst"_s, notification(1134), 8);
        QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 1);
    } else {
        set->addNote(u"K1"_s, u"No-2017050001"_s, 2);
        if (operation == u"dmDjBcU"_s) {
            done = dm->dmDjBcU({u"update shdzb set djje = 9 where lsh = 'K1'"_s}, follow, err, u"K1"_s, u"shdzbst"_s,
                               notification(1135), 9);
            QCOMPARE(set->scalar(u"select djje from shdzb"_s).value<FixedDecimal>(), FixedDecimal::fromInt(9));
        } else {
            done = dm->dmDjsh(11, err, follow, 1, notification(1135), u"shdzb"_s, u"K1"_s);
            QCOMPARE(set->scalar(u"select ysh from shdzb"_s).toInt(), 1);
        }
    }
    QVERIFY(done); // the write stays committed
    // The call returns true and still leaves a text: the caller must not take a filled error text
    // for a failed write here. A command batch stays silent in the same case.
    QCOMPARE(err, u"数据已正常写入，但在执行数据同步时失败，并不影响正常使用！"_s);
    QCOMPARE(dm->commandList().CmdCount(), queued ? 1 : 0);
    if (queued) {
        TCommandInfo c;
        QVERIFY(dm->commandList().First(c));
        QCOMPARE(c.MessageID, -1);
    }
    const QString log = readLog(*set);
    QVERIFY2(log.contains(u"201102131429"_s), qPrintable(log));
    // Only a new note's follow-ups get its key in place of the placeholder.
    const QString key = operation == u"dmDjbcA"_s ? lsh : TDm1::LshPlaceholder;
    QVERIFY(log.contains(u" sql:select * from no_such_view where lsh = '"_s + key + u'\''));
    // That number belongs to failed follow-ups of plain command batches; documents log theirs
    // under a number of their own.
    QVERIFY(!log.contains(u"201101272257"_s));
}

// The way a note is edited: the header is updated, its lines are deleted and written anew. Two
// lines become one, and the follow-up already sees the new amount of 9.
void TstDocStore::changeNote()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 2);
    QString err;
    QVERIFY2(dm->dmDjBcU({u"update shdzb set djje = 9 where lsh = 'K1'"_s, u"delete from shdcb where lsh = 'K1'"_s,
                          u"insert into shdcb(lsh, xh, spmc, dj, sl, je) values ('K1', 1, '螺母', 3, 3, 9)"_s},
                         QStringList{u"select * from shdzbst where lsh = 'K1'"_s}, err, u"K1"_s, u"shdzbst"_s,
                         notification(1135), 9),
             qPrintable(err));
    QCOMPARE(set->scalar(u"select count(*) from shdcb where lsh = 'K1'"_s).toLongLong(), 1);
    QCOMPARE(set->scalar(u"select spmc from shdcb where lsh = 'K1'"_s).toString(), u"螺母"_s);
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    QCOMPARE(c.MessageID, 1135);
    DataPacket p;
    QVERIFY(DataPacket::fromXml(c.neiRonPackets().value(0), p));
    QCOMPARE(p.value(0, u"djje").value<FixedDecimal>(), FixedDecimal::fromInt(9));
}

void TstDocStore::changeGuards_data()
{
    QTest::addColumn<int>("ysh");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");
    QTest::newRow("audited") << 1 << u"K1"_s << u"此单据已审核，如需修改请先反审本单！"_s;
    QTest::newRow("missing") << 0 << u"K9"_s << u"此单据不存在！"_s;
    // The key must be compared as text. Taken as part of the condition it would match K1, and the
    // change would run.
    QTest::newRow("key with a quote") << 0 << u"K1' or '1'='1"_s << u"此单据不存在！"_s;
}

void TstDocStore::changeGuards()
{
    QFETCH(int, ysh);
    QFETCH(QString, key);
    QFETCH(QString, error);
    set->addNote(u"K1"_s, u"No-2017050001"_s, 2, ysh);
    QString err;
    // The update has no condition on purpose: if it ran at all, the amount of K1 would go from 6
    // to 9, whichever key was passed.
    QVERIFY(!dm->dmDjBcU({u"update shdzb set djje = 9"_s}, {}, err, key, u"shdzbst"_s, notification(1135), 9));
    QCOMPARE(err, error);
    QCOMPARE(set->scalar(u"select djje from shdzb where lsh = 'K1'"_s).value<FixedDecimal>(), FixedDecimal::fromInt(6));
    QCOMPARE(dm->commandList().CmdCount(), 0);
}

// The lines are deleted first, then the header fails on a handler who does not exist. Both lines
// must be back afterwards.
void TstDocStore::failingChangeRollsBack()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 2);
    QString err;
    QVERIFY(!dm->dmDjBcU(
        {u"delete from shdcb where lsh = 'K1'"_s, u"update shdzb set jsr = '不存在的人' where lsh = 'K1'"_s}, {}, err,
        u"K1"_s, u"shdzbst"_s, notification(1135), 9));
    QVERIFY2(err.toUpper().contains(u"YGZL"_s), qPrintable(err));
    QVERIFY(err.contains(u"FOREIGN KEY"_s));
    QCOMPARE(set->scalar(u"select count(*) from shdcb where lsh = 'K1'"_s).toLongLong(), 2);
    QVERIFY(readLog(*set).contains(u"201102131138"_s));
}

// Takes one note through the whole cycle: audited, closed to changes and deletion, un-audited,
// changed and deleted.
void TstDocStore::auditAndUnaudit()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 2);
    QString err;
    // The first number is the permission, and the 1 after the follow-ups is the new state.
    // Auditing and un-auditing need different permissions, 11 and 12 here.
    QVERIFY2(dm->dmDjsh(11, err, QStringList{u"select ysh from shdzbst where lsh = 'K1'"_s}, 1, notification(1135),
                        u"shdzb"_s, u"K1"_s),
             qPrintable(err));
    DataPacket p = set->query(u"select ysh, shr, shsj from shdzb where lsh = 'K1'"_s);
    QCOMPARE(p.value(0, 0).toInt(), 1);
    // The auditor is the operator logged in; the caller does not pass a name.
    QCOMPARE(p.value(0, 1).toString(), u"默认员工"_s);
    QVERIFY(p.value(0, 2).toDateTime().isValid());
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    QCOMPARE(c.neiRonPackets().size(), 1);

    // Audited: change and delete refused, nothing changed.
    QVERIFY(!dm->dmDjBcU({u"update shdzb set djje = 1 where lsh = 'K1'"_s}, {}, err, u"K1"_s, u"shdzbst"_s,
                         notification(1135), 9));
    QVERIFY(!dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, u"K1"_s));
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 1);

    QVERIFY2(dm->dmDjsh(12, err, {}, 0, notification(1135), u"shdzb"_s, u"K1"_s), qPrintable(err));
    p = set->query(u"select ysh, shr, shsj from shdzb where lsh = 'K1'"_s);
    QCOMPARE(p.value(0, 0).toInt(), 0);
    // Un-auditing clears the name and the time to null, not to empty values.
    QVERIFY(p.value(0, 1).isNull());
    QVERIFY(p.value(0, 2).isNull());

    // Un-audited, both are possible again.
    QVERIFY2(dm->dmDjBcU({u"update shdzb set djje = 1 where lsh = 'K1'"_s}, {}, err, u"K1"_s, u"shdzbst"_s,
                         notification(1135), 9),
             qPrintable(err));
    QVERIFY2(dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, u"K1"_s), qPrintable(err));
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 0);
}

// Asking for the state a note already has counts as success and queues its notification, but
// writes nothing, so the first auditor and time are kept.
void TstDocStore::auditTwiceKeepsAuditor()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 1, 1);
    set->execute(u"update shdzb set shr = '张三', shsj = '2017-05-01 08:00:00' where lsh = 'K1'"_s);
    QString err;
    QVERIFY2(dm->dmDjsh(11, err, {}, 1, notification(1135), u"shdzb"_s, u"K1"_s), qPrintable(err));
    const DataPacket p = set->query(u"select shr, shsj from shdzb where lsh = 'K1'"_s);
    QCOMPARE(p.value(0, 0).toString(), u"张三"_s);
    QCOMPARE(p.value(0, 1).toDateTime(), QDateTime(QDate(2017, 5, 1), QTime(8, 0)));
    QCOMPARE(dm->commandList().CmdCount(), 1);

    // Un-auditing a note that is not audited leaves it alone as well.
    set->execute(u"update shdzb set ysh = 0, shr = '张三' where lsh = 'K1'"_s);
    QVERIFY(dm->dmDjsh(12, err, {}, 0, notification(1135), u"shdzb"_s, u"K1"_s));
    QCOMPARE(set->scalar(u"select shr from shdzb where lsh = 'K1'"_s).toString(), u"张三"_s);
}

void TstDocStore::auditMissingNote()
{
    QString err;
    QVERIFY(!dm->dmDjsh(11, err, {}, 1, notification(1135), u"shdzb"_s, u"nothing"_s));
    QCOMPARE(err, u"此单据不存在！"_s);
    // A table that cannot be read is told apart from a note that is not there: it has a text of
    // its own and is logged.
    QVERIFY(!dm->dmDjsh(11, err, {}, 1, notification(1135), u"no_such_table"_s, u"K1"_s));
    QCOMPARE(err, u"在查询这张单据时失败！"_s);
    QVERIFY(readLog(*set).contains(u"201102131527"_s));
    QCOMPARE(dm->commandList().CmdCount(), 0);
}

// K1 has three lines and K2 two, so two lines left over show that the lines of the right note
// went.
void TstDocStore::deleteNote()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 3);
    set->addNote(u"K2"_s, u"No-2017050002"_s, 2);
    QString err;
    TCommandInfo cmd = notification(1136);
    cmd.Par2 = u"K1"_s;
    QVERIFY2(dm->dmDjSc(10, err, cmd, u"shdzb"_s, u"K1"_s), qPrintable(err));
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 1);
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toLongLong(), 2); // the lines went with their note
    TCommandInfo c;
    QVERIFY(dm->commandList().First(c));
    QCOMPARE(c.MessageID, 1136);
    // The deleted note can no longer be read, so receivers learn its key from Par2, which the
    // delete passes on as it came.
    QCOMPARE(c.Par2.toString(), u"K1"_s);
}

void TstDocStore::deleteAuditedRefused()
{
    set->addNote(u"K1"_s, u"No-2017050001"_s, 2, 1);
    QString err;
    QVERIFY(!dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, u"K1"_s));
    QCOMPARE(err, u"此单据已审核，如需删除请先反审本单！"_s);
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toLongLong(), 2);
    QCOMPARE(dm->commandList().CmdCount(), 0);
}

void TstDocStore::deleteMissingNote()
{
    QString err;
    // Deleting a note that is already gone succeeds and is announced, because the wanted state is
    // reached; changing or auditing such a note is refused.
    QVERIFY(dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, u"gone"_s));
    QVERIFY(err.isEmpty());
    QCOMPARE(dm->commandList().CmdCount(), 1);
    // One character does not reach permission 10. The refusal shows that the permission is checked
    // even when there is nothing to delete.
    set->execute(u"update ygzl set qx = '1' where ygxm = '默认员工'"_s);
    QVERIFY(!dm->dmDjSc(10, err, notification(1136), u"shdzb"_s, u"gone"_s));
    QCOMPARE(err, u"该操作需要：送货单删除 权限"_s);
}

// A table name stands in the statement itself and cannot be quoted like a value, so anything but a
// plain identifier is refused, the empty name included.
void TstDocStore::refusesNonIdentifierNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("statement") << u"shdzb; delete from ygzl"_s;
    QTest::newRow("comment") << u"shdzb--"_s;
    QTest::newRow("quoted") << u"\"shdzb\""_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("space") << u"shd zb"_s;
}

void TstDocStore::refusesNonIdentifierNames()
{
    QFETCH(QString, name);
    // The note exists, so the calls with K1 cannot be refused for a missing note in place of the
    // name.
    set->addNote(u"K1"_s, u"No-2017050001"_s, 1);
    QString err, lsh;
    QVERIFY(!dm->dmDjbcA(newNote(1), {}, lsh, err, name, notification(1134), 8));
    QVERIFY2(err.contains(u"无效的表名"_s), qPrintable(err));
    QVERIFY(!dm->dmDjBcU({}, {}, err, u"K1"_s, name, notification(1135), 9));
    QVERIFY(err.contains(u"无效的表名"_s));
    QVERIFY(!dm->dmDjsh(11, err, {}, 1, notification(1135), name, u"K1"_s));
    QVERIFY(err.contains(u"无效的表名"_s));
    QVERIFY(!dm->dmDjSc(10, err, notification(1136), name, u"K1"_s));
    QVERIFY(err.contains(u"无效的表名"_s));
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toLongLong(), 1);
    // The two employees are still there, so the second half of the first row's name was not run.
    QCOMPARE(set->scalar(u"select count(*) from ygzl"_s).toLongLong(), 2);
}

// Both calls succeed and queue nothing; the old text in the error variable must be gone after the
// first.
void TstDocStore::templateCallsAcknowledge()
{
    QString err = u"old"_s;
    QVERIFY(dm->dmMbJr(u"送货单"_s, u"模板1"_s, err, 39, DataPacket()));
    QVERIFY(err.isEmpty());
    QVERIFY(dm->dmMbXg(u"送货单"_s, u"模板1"_s, err, 39, DataPacket()));
    QCOMPARE(dm->commandList().CmdCount(), 0);
}

// No GUI is needed here. The moc file is included because the class with Q_OBJECT is declared in
// this source file.
QTEST_GUILESS_MAIN(TstDocStore)
#include "tst_docstore.moc"
