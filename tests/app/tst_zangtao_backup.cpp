// The account-set commands of the main menu on a logged-in session: backup and restore through the
// engine's services with their dialogs (the file dialogs answered through the hook), questions and
// messages, the progress box, refusals of bad backup files that leave the session working, and clearing
// all data.

#include "app/accountsetcommands.h"
#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Exercises the backup, restore and clear-all-data commands by calling them directly and comparing
// the exact messages they show. Before every test and every data row, init builds a fresh account
// set, logs in and opens both databases, and cleanup releases them. File dialogs are answered by a
// hook that also records each request, while ScriptedAnswers replies to the questions and collects
// the texts. Damage is detected by dumping all tables before and after. The output folder m_out
// lives as long as the test object, so files left by one test or row are still there for the next.
class TstZangTaoBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backupThenRestoreGivesBackTheData();
    void cancelledSaveDialogShowsNothing();
    void existingFileAsksBeforeReplacing();
    void missingPermissionRefuses_data();
    void missingPermissionRefuses();
    void badBackupIsRefusedAndWorkGoesOn_data();
    void badBackupIsRefusedAndWorkGoesOn();
    void restoreAbandoned_data();
    void restoreAbandoned();
    void clearAllData_data();
    void clearAllData();

private:
    // Arms the file dialog hook with `answer` and records what the dialog was asked.
    void answerFileDialog(const QString &answer);
    QString backupNow(const QString &file);
    bool sessionWorks();

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    QList<TFileDialogRequest> m_requests;
    QTemporaryDir m_out;
};

void TstZangTaoBackup::initTestCase()
{
    // The fixed date makes the proposed file name predictable: 2017-03-05 reappears in the name
    // that the backup test expects.
    SetBackupDateHook([] { return QDate(2017, 3, 5); });
}

// The order matters: the account set must exist and hold its data before the login, and the login
// comes before the data module opens the account and template databases.
void TstZangTaoBackup::init()
{
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    m_set->addMasterData();
    m_set->addNote(u"20170509000000001"_s, u"No-2017050001"_s, 3);
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    QVERIFY(m_dm->dmConToZtDb());
    // The templates are open from the program's start, as in the main window.
    QVERIFY(m_dm->ConToDyMbDb());
    // Clearing the list here lets each test, and each data row, count only the dialogs it caused
    // itself.
    m_requests.clear();
}

// The hook goes first because its lambda holds this object. The data module is then destroyed
// before the account set whose databases it has open.
void TstZangTaoBackup::cleanup()
{
    SetFileDialogHook({});
    m_dm.reset();
    m_set.reset();
}

void TstZangTaoBackup::answerFileDialog(const QString &answer)
{
    // The answer is captured by value because the hook outlives this call and stays armed until it
    // is replaced or cleanup removes it. An empty answer stands for a cancelled dialog.
    SetFileDialogHook([this, answer](QWidget *, const TFileDialogRequest &request) {
        m_requests << request;
        return answer;
    });
}

// Runs one backup with the dialog answered by the given name and returns the messages joined by
// line breaks, so an empty result means that nothing was shown. The hook remains armed afterwards.
QString TstZangTaoBackup::backupNow(const QString &file)
{
    answerFileDialog(file);
    ScriptedAnswers shown;
    Ztbf(nullptr);
    return shown.texts().join(u'\n');
}

// Probes both connections with a query each. A count always yields exactly one row, so the row
// checks prove that the query ran and say nothing about how many records exist.
bool TstZangTaoBackup::sessionWorks()
{
    QList<DataPacket> data;
    if (!m_dm->dmGetSj1({u"select count(*) from wldwzl"_s}, 2, data) || data.size() != 1)
        return false;
    // The templates' connection is open again too.
    try {
        return m_dm->SqlConXiangGuanSeZhi().query(u"select count(*) from dymb"_s).rowCount() == 1;
    } catch (const fb::Error &) {
        return false;
    }
}

void TstZangTaoBackup::backupThenRestoreGivesBackTheData()
{
    const QString before = DumpAllTables(m_set->dataFile());
    QVERIFY(before.contains(u"螺丝"_s));
    // A template the operator designed (the program has the template database open meanwhile).
    const auto templates = [this](const QString &sql) {
        // The attachment is local to each call, so the test itself keeps no connection to the
        // template database while the restore replaces it.
        fb::Attachment att;
        att.open(m_set->path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        // With an empty statement the lambda only reads the template, which is how the restored
        // value is checked further down.
        if (!sql.isEmpty())
            att.execute(sql);
        return att.query(u"select mb from dymb where mbm = '我的模板'"_s).value(0, 0).toString();
    };
    QCOMPARE(templates(u"insert into dymb (mblx, mbm, mb) values ('送货单', '我的模板', 'designed')"_s), u"designed"_s);

    // The program keeps painting while the engine works: a timer keeps firing, the progress box is up.
    int ticks = 0;
    bool progressSeen = false;
    QTimer timer;
    // A zero interval fires whenever the event loop gets round to it, so a tick count above zero
    // shows that events were processed during the backup.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The progress box exists only while the command runs, so it has to be looked for from
        // inside the timer.
        if (qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
            progressSeen = true;
    });
    timer.start();
    // The chosen name without extension gets it.
    const QString chosen = m_out.filePath(u"zt1 2017-03-05 备份"_s);
    QCOMPARE(backupNow(chosen), u"账套数据备份成功！"_s);
    timer.stop();
    QVERIFY(ticks > 0);
    QVERIFY(progressSeen);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(m_requests[0].Save);
    QCOMPARE(m_requests[0].Title, u"请输入备份文件名及备份位置"_s);
    QCOMPARE(m_requests[0].ProposedName, u"zt1 2017-03-05 备份.VoBak"_s);
    QVERIFY(m_requests[0].Filter.contains(u"*.VoBak"_s));
    const QString file = chosen + u".VoBak"_s;
    QVERIFY(QFileInfo(file).size() > 0);

    // Rows are removed and a value is altered, so the restore has to bring back both.
    m_set->execute({u"delete from shdcb"_s, u"delete from shdzb"_s, u"update spzl set dj = 7"_s});
    // Without this check the final comparison could pass even if the restore did nothing.
    QVERIFY(DumpAllTables(m_set->dataFile()) != before);
    // Templates live in a database of their own, so changing one here makes the test cover the
    // second half of the backup as well.
    QCOMPARE(templates(u"update dymb set mb = 'changed' where mbm = '我的模板'"_s), u"changed"_s);

    answerFileDialog(file);
    ScriptedAnswers yes(true);
    // The backup left the flag true, so it must be reset before it can say anything about the
    // restore.
    progressSeen = false;
    timer.start();
    QVERIFY(ZtHf(nullptr));
    timer.stop();
    QVERIFY(progressSeen);
    QCOMPARE(yes.texts(),
             (QStringList{u"此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s,
                          u"请再次确认，您要将要恢复的账套名为："_s + CurZtInfo.Name,
                          u"账套数据恢复成功！打印模板也已从备份中一并恢复。软件将自动关闭，请重新启动本软件！"_s}));
    QCOMPARE(templates({}), u"designed"_s);
    // Nothing of the program is left attached to the templates it replaced.
    QVERIFY(!m_dm->SqlConXiangGuanSeZhi().isOpen());
    QCOMPARE(m_requests.last().Title, u"请选择备份文件"_s);
    QVERIFY(!m_requests.last().Save);
    QCOMPARE(DumpAllTables(m_set->dataFile()), before);
}

void TstZangTaoBackup::cancelledSaveDialogShowsNothing()
{
    // The folder may already hold files from other tests, so the listing is compared with itself
    // rather than with an empty list.
    const QStringList files = QDir(m_out.path()).entryList(QDir::Files);
    QCOMPARE(backupNow(QString()), QString());
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), files);
    QVERIFY(sessionWorks());
}

void TstZangTaoBackup::existingFileAsksBeforeReplacing()
{
    const QString file = m_out.filePath(u"old.VoBak"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("older");
    f.close();
    answerFileDialog(file);
    {
        // The inner block destroys these answers before the yes answers are created, so the two
        // never overlap.
        ScriptedAnswers no(false);
        Ztbf(nullptr);
        QCOMPARE(no.texts(), QStringList{u"文件已存在，确认覆盖目标文件吗？"_s});
        // The placeholder "older" is five bytes long, so a size of 5 means the file was left
        // alone, and a larger size after the second run means it was replaced.
        QCOMPARE(QFileInfo(file).size(), 5);
    }
    ScriptedAnswers yes(true);
    Ztbf(nullptr);
    QCOMPARE(yes.texts(), (QStringList{u"文件已存在，确认覆盖目标文件吗？"_s, u"账套数据备份成功！"_s}));
    QVERIFY(QFileInfo(file).size() > 5);
}

void TstZangTaoBackup::missingPermissionRefuses_data()
{
    QTest::addColumn<int>("qx");
    QTest::newRow("backup") << 6;
    QTest::newRow("restore") << 7;
}

void TstZangTaoBackup::missingPermissionRefuses()
{
    QFETCH(int, qx);
    QString rights(300, u'1');
    // Rights are numbered from 1 but characters from 0: backup, number 6, is switched off at index
    // 5.
    rights[qx - 1] = u'0';
    // The right is withdrawn after init has logged in, so the refusal has to reflect the stored
    // rights at the time of the command.
    m_set->execute(u"update ygzl set qx = '"_s + rights + u"' where ygxm = '默认员工'"_s);
    answerFileDialog(m_out.filePath(u"x.VoBak"_s));
    ScriptedAnswers shown(true);
    if (qx == 6)
        Ztbf(nullptr);
    else
        QVERIFY(!ZtHf(nullptr));
    QCOMPARE(shown.texts(), QStringList{u"当前用户没有“"_s + QxName(qx) + u"”权限！"_s});
    // The hook was armed, so an empty list proves that the right is checked before the file dialog
    // opens.
    QVERIFY(m_requests.isEmpty());
    QVERIFY(sessionWorks());
}

void TstZangTaoBackup::badBackupIsRefusedAndWorkGoesOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("a database file") << "foreign";
}

void TstZangTaoBackup::badBackupIsRefusedAndWorkGoesOn()
{
    QFETCH(QString, kind);
    const QString good = m_out.filePath(u"good.VoBak"_s);
    // The previous data row may have left this file behind, and the overwrite question would then
    // spoil the expected message.
    QFile::remove(good);
    QCOMPARE(backupNow(good), u"账套数据备份成功！"_s);
    // A note added after the backup makes the current data differ from it, so even a partial
    // restore would show up in the dump.
    m_set->addNote(u"20170509000000002"_s, u"No-2017050002"_s, 1);
    const QString before = DumpAllTables(m_set->dataFile());

    const QString bad = m_out.filePath(u"bad.VoBak"_s);
    QFile::remove(bad);
    if (kind == u"truncated") {
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(all.left(all.size() / 2));
    } else {
        // A genuine database file that is not a backup. QFile::copy does not overwrite, which is
        // why any earlier bad file is removed first.
        QVERIFY(QFile::copy(m_set->path() + u"dymb.mdb"_s, bad));
    }
    answerFileDialog(bad);
    // Every question is answered yes, so only the content of the file can stop the restore.
    ScriptedAnswers yes(true);
    QVERIFY(!ZtHf(nullptr));
    const QStringList shown = yes.texts();
    // the overwrite warning, the question for a backup without its check, the name, the refusal
    QCOMPARE(shown.size(), 4);
    QVERIFY2(shown.at(1).contains(u"没有校验信息"_s), qPrintable(shown.join(u'|')));
    // The question says plainly what the checks after such a restore cannot see.
    QVERIFY2(shown.at(1).contains(u"数值"_s) && shown.at(1).contains(u"无法核对"_s), qPrintable(shown.at(1)));
    QVERIFY(!shown.last().contains(u"成功"_s));
    // Only the truncated file has its exact wording fixed; for the other kind any non-empty
    // refusal without the word for success will do.
    if (kind == u"truncated")
        QCOMPARE(shown.last(), u"备份文件不完整（可能在复制或传输时被截断），不能用于恢复，账套未作任何改动。"_s);
    QVERIFY(!shown.last().isEmpty());
    QFile log(m_set->logFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY(logText.contains(u"201110280852"_s));
    QVERIFY(logText.contains(shown.last().left(20)));
    QCOMPARE(DumpAllTables(m_set->dataFile()), before);
    QVERIFY(sessionWorks());
}

void TstZangTaoBackup::restoreAbandoned_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first question") << "no1"
                                    << QStringList{
                                           u"此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s};
    QTest::newRow("dialog cancelled") << "cancel"
                                      << QStringList{
                                             u"此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s};
    QTest::newRow("missing file") << "missing"
                                  << QStringList{
                                         u"此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"_s,
                                         u"备份文件不存在！"_s};
}

void TstZangTaoBackup::restoreAbandoned()
{
    QFETCH(QString, how);
    QFETCH(QStringList, messages);
    const QString before = DumpAllTables(m_set->dataFile());
    // The named file is never created. In the row that declines the first question the dialog is
    // not reached at all.
    answerFileDialog(how == u"cancel" ? QString() : m_out.filePath(u"nothere.VoBak"_s));
    ScriptedAnswers shown(how != u"no1");
    QVERIFY(!ZtHf(nullptr));
    QCOMPARE(shown.texts(), messages);
    // The first two rows show the same single message; the number of dialogs, 0 against 1, tells
    // them apart.
    QCOMPARE(m_requests.size(), how == u"no1" ? 0 : 1);
    QCOMPARE(DumpAllTables(m_set->dataFile()), before);
    QVERIFY(sessionWorks());
}

void TstZangTaoBackup::clearAllData_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirmed") << true;
    QTest::newRow("answered no") << false;
}

void TstZangTaoBackup::clearAllData()
{
    QFETCH(bool, answer);
    const QString before = DumpAllTables(m_set->dataFile());
    ScriptedAnswers shown(answer);
    // The scripted reply is also the expected return value: true after clearing, false when
    // declined.
    QCOMPARE(QingChuSuoYouSuJu(nullptr), answer);
    if (!answer) {
        QCOMPARE(shown.texts(), QStringList{u"此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！"_s});
        QCOMPARE(DumpAllTables(m_set->dataFile()), before);
        return;
    }
    QCOMPARE(shown.texts(), (QStringList{u"此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！"_s,
                                         u"数据清除成功，软件将自动关闭！"_s}));
    QCOMPARE(m_set->scalar(u"select count(*) from shdzb"_s).toInt(), 0);
    QCOMPARE(m_set->scalar(u"select count(*) from shdcb"_s).toInt(), 0);
    QCOMPARE(m_set->scalar(u"select count(*) from wldwzl"_s).toInt(), 0);
    QCOMPARE(m_set->scalar(u"select count(*) from spzl"_s).toInt(), 0);
    // Clearing does not leave the employee table empty: the default employee remains. Joining the
    // columns into one text checks them in a single comparison.
    QCOMPARE(m_set->scalar(u"select ygxm || '|' || kdl from ygzl"_s).toString(), u"默认员工|1"_s);
    QCOMPARE(m_set->scalar(u"select stm || '|' || qz || '|' || bhw from bhgz"_s).toString(), u"SHDZBST|No-|4204"_s);
}

// This macro creates a full QApplication, which the progress box and the modal widget lookup need.
QTEST_MAIN(TstZangTaoBackup)
#include "tst_zangtao_backup.moc"
