// The life of account sets after their creation, on real program homes: the clean-up of abandoned folders,
// entering, deleting, changing the management password, and backup and restore through the engine's
// services with the data compared table by table.

#include "testfixtures.h"

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A program home built as on a first start, with the catalogue open, and what these tests do with it.
struct Home : TestHome
{
    // Runs the real creation routine with every password prompt answered "888", the management
    // password a fresh home accepts. The callback plays the dialog: it fills in name and folder
    // and accepts them only when checkZtXinXi returns an empty text. An invalid name or folder
    // therefore makes the callback return false instead of being forced through.
    bool create(const QString &name, const QString &folder)
    {
        ScriptedAnswers quiet;
        quiet.setDefaultInput(u"888"_s);
        return dmXinJianZangTao(catalogue, app, settings, [&](TZtXinXi &info) {
            info = {name, folder, {}};
            return checkZtXinXi(info).isEmpty();
        });
    }
    // Reads the account sets afresh from the catalogue at each call, so a list taken before a
    // change does not show it. Tests pass the result to the clean-up as the record of which
    // folders are still in use.
    DataPacket list()
    {
        DataPacket p;
        dmGetZtList(catalogue, app, p);
        return p;
    }
    // Reads the first row and first column only. passwordChange() counts the rows of ztglmm
    // separately, since a second row would go unnoticed here.
    QString storedPassword() { return catalogue.query(u"select mm from ztglmm"_s).value(0, 0).toString(); }
};

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once for each
// row. The class has no fields, so no test depends on what an earlier one left behind.
class TstAccountSetsLife : public QObject
{
    Q_OBJECT

private slots:
    void cleanUpRemovesUnknownFolders();
    void enteringRecreatesMissingFolder();
    void deleteAsksAndKeepsFolderUntilCleanUp_data();
    void deleteAsksAndKeepsFolderUntilCleanUp();
    void passwordChange_data();
    void passwordChange();
    void legacyPlainPasswordIsReplacedByHash();
    void backupFileNames_data();
    void backupFileNames();
    void existingBackupFileIsReplacedOnlyWhenConfirmed();
    void backupThenRestoreGivesBackTheData();
    void badBackupsAreRefused_data();
    void badBackupsAreRefused();
    void templatesTravelWithTheBackup_data();
    void templatesTravelWithTheBackup();
    void uncheckedRestoreOfLargeTables();
};

void TstAccountSetsLife::cleanUpRemovesUnknownFolders()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    QVERIFY(home.create(u"甲公司"_s, u"jia"_s));
    // An unknown folder with contents, and the folder of an account set written in other letter case.
    QVERIFY(QDir().mkpath(home.app.DataPath + u"stray/sub"_s));
    // The file sits two levels down, so the clean-up has to remove a folder tree and not just an
    // empty folder.
    QFile f(home.app.DataPath + u"stray/sub/file.txt"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The catalogue now says JIA while the folder on disk is still jia. Where file names are
    // case-sensitive, an exact comparison would take jia for an abandoned folder and delete the
    // data of a live account set.
    home.catalogue.execute(u"update ztlb set ztdir = 'JIA'"_s);

    // The list is read after the update, so the clean-up compares against JIA. One entry is
    // expected in the result: the top folder stray counts once, without its subfolder or file, and
    // jia is not in it. The catalogue main.mdb lies directly in the same data folder and has to
    // survive as well.
    const QStringList removed = QingLiFeiQiWenJianJia(home.app, home.list());
    QCOMPARE(removed.size(), 1);
    QVERIFY(!QFileInfo::exists(home.app.DataPath + u"stray"_s));
    QVERIFY(QFileInfo::exists(home.app.DataPath + u"jia/data.mdb"_s));
    QVERIFY(QFileInfo::exists(home.app.DataPath + u"main.mdb"_s));
}

void TstAccountSetsLife::enteringRecreatesMissingFolder()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    QVERIFY(home.create(u"甲公司"_s, u"jia"_s));
    // Only the folder goes; the row in the catalogue stays. That is the state in which entering
    // has to rebuild the folder.
    DelFolder(nullptr, home.app.DataPath + u"jia"_s);
    // Creating an account set does not make it the last one used. The name is recorded by
    // entering, as the same check shows after JinRuZangTao().
    QCOMPARE(LastZangTao(home.app), QString());

    TZtInfo zt;
    // This object serves both calls of JinRuZangTao() below. The first call must add no message,
    // so that entry 0 at the end is surely the message of the second call.
    ScriptedAnswers messages;
    QVERIFY(JinRuZangTao(home.app, u"甲公司"_s, u"jia"_s, zt));
    QCOMPARE(messages.messages.size(), 0);
    QCOMPARE(zt.Name, u"甲公司"_s);
    QCOMPARE(zt.DirName, u"jia"_s);
    // Path ends with a slash, and file names are appended to it directly, as with Set.Ini here and
    // data.mdb below.
    QCOMPARE(zt.Path, home.app.DataPath + u"jia/"_s);
    QCOMPARE(zt.IniFile, zt.Path + u"Set.Ini"_s);
    QCOMPARE(LastZangTao(home.app), u"甲公司"_s);
    // A copy of the template, not initialised: the template's file byte for byte.
    QFile copy(zt.Path + u"data.mdb"_s);
    QFile tmpl(home.app.AppPath + u"defzt/data.mdb"_s);
    QVERIFY(copy.open(QIODevice::ReadOnly) && tmpl.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == tmpl.readAll());
    QVERIFY(QFileInfo::exists(zt.Path + u"dymb.mdb"_s));

    // Without a template there is nothing to copy from.
    DelFolder(nullptr, zt.Path);
    // The account set's own folder was removed just before, so entering has to copy again and now
    // finds no defzt. The call must return false and tell the user, instead of entering an account
    // set without data.
    DelFolder(nullptr, home.app.AppPath + u"defzt"_s);
    QVERIFY(!JinRuZangTao(home.app, u"甲公司"_s, u"jia"_s, zt));
    QCOMPARE(messages.messages.value(0).text, u"写入文件失败，请查看软件是否具有当前目录读写权限！"_s);
}

void TstAccountSetsLife::deleteAsksAndKeepsFolderUntilCleanUp_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("messages");
    QTest::newRow("confirmed") << "888" << true << true
                               << "此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！\n删除账套成功！";
    QTest::newRow("answered no") << "888" << false << false
                                 << "此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！";
    // The answer is true in this row, so the refusal can come only from the password. The question
    // is not among the expected messages: the password is checked before the user is asked to
    // confirm.
    QTest::newRow("wrong password") << "88" << true << false << "输入密码错误！";
}

void TstAccountSetsLife::deleteAsksAndKeepsFolderUntilCleanUp()
{
    QFETCH(QString, password);
    QFETCH(bool, answer);
    QFETCH(bool, deleted);
    QFETCH(QString, messages);
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    QVERIFY(home.create(u"甲公司"_s, u"jia"_s));
    QVERIFY(home.create(u"乙公司"_s, u"yi"_s));
    // The constructor argument is the reply to the yes/no question, and input() supplies the
    // password typed first. The question and the final notice both end up in messages, which is
    // why the confirmed row expects two texts joined by a line break.
    ScriptedAnswers shown(answer);
    shown.input({password});
    QCOMPARE(dmSanCuZangTao(home.catalogue, home.app, home.settings, u"甲公司"_s), deleted);
    QStringList texts;
    for (const auto &m : shown.messages)
        texts << m.text;
    QCOMPARE(texts.join(u'\n'), messages);
    // Taken after the attempt, so it holds one row if the deletion went through and two if it did
    // not. The folder jia is still on disk in either case, because deleting an account set only
    // removes it from the catalogue.
    const DataPacket list = home.list();
    QCOMPARE(list.rowCount(), deleted ? 1 : 2);
    QVERIFY(QFileInfo::exists(home.app.DataPath + u"jia/data.mdb"_s));
    // The clean-up is what finally removes the folder, and only if the row is gone. After a
    // refused deletion the same call must leave jia alone. The folder yi belongs to an account set
    // never touched and must survive in every row.
    QingLiFeiQiWenJianJia(home.app, list);
    QCOMPARE(QFileInfo::exists(home.app.DataPath + u"jia"_s), !deleted);
    QVERIFY(QFileInfo::exists(home.app.DataPath + u"yi/data.mdb"_s));
}

void TstAccountSetsLife::passwordChange_data()
{
    // The answers are typed in this order: current password, new password, confirmation. A list
    // that ends early stands for a prompt that was cancelled or never reached. The column nowValid
    // is the password that must open the management functions afterwards.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("nowValid");
    QTest::newRow("changed") << QStringList{u"888"_s, u"1234"_s, u"1234"_s} << true << "密码修改成功！"
                             << "1234";
    // The blanks are dropped before the two entries are compared: " 新密码 " becomes "新密码" and equals
    // the confirmation. The stored hash must match the form without blanks.
    QTest::newRow("blanks around the new one are dropped")
        << QStringList{u"888"_s, u" 新密码 "_s, u"新密码"_s} << true << "密码修改成功！"
        << "新密码";
    QTest::newRow("confirmation differs")
        << QStringList{u"888"_s, u"1234"_s, u"1235"_s} << false << "您两次输入的密码不一致!"
        << "888";
    QTest::newRow("wrong current") << QStringList{u"999"_s} << false << "输入密码错误！"
                                   << "888";
    // Two answers for three prompts: the confirmation gets none. Cancelling shows no message at
    // all and leaves 888 valid.
    QTest::newRow("confirmation cancelled") << QStringList{u"888"_s, u"1234"_s} << false << ""
                                            << "888";
}

void TstAccountSetsLife::passwordChange()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    QFETCH(QString, nowValid);
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    {
        ScriptedAnswers shown;
        shown.inputTexts(answers);
        QCOMPARE(dmXiuGaiGuanLiMiMa(home.catalogue, home.app, home.settings), changed);
        QCOMPARE(shown.messages.isEmpty() ? QString() : shown.messages.last().text, message);
        // With a single answer the current password was wrong, and no prompt for a new one is
        // expected. The lookup of the third prompt falls back to the expected text, so it fails
        // only when a third prompt was shown with other words.
        if (answers.size() > 1) {
            QCOMPARE(shown.prompts.value(1), u"请输入新的密码："_s);
            QCOMPARE(shown.prompts.value(2, u"请再次确认您的新密码："_s), u"请再次确认您的新密码："_s);
        }
    }
    const QString stored = home.storedPassword();
    // This holds for the refused changes too, because a fresh home already stores a hash and not
    // the plain 888.
    QVERIFY(isManagementPasswordHash(stored));
    QVERIFY(managementPasswordMatches(nowValid, stored));
    // A change must replace the row. An added second row would leave two passwords in the table,
    // while storedPassword() would still read only the first.
    QCOMPARE(home.catalogue.query(u"select count(*) from ztglmm"_s).value(0, 0).toInt(), 1);
}

void TstAccountSetsLife::legacyPlainPasswordIsReplacedByHash()
{
    Home home;
    QVERIFY2(home.error.isEmpty(), qPrintable(home.error));
    // Puts a plain value where the hash normally stands, as a catalogue with an unhashed password
    // would have it.
    home.catalogue.execute(u"update ztglmm set mm = '357'"_s);
    {
        // The default no longer opens it, the stored plain value does.
        ScriptedAnswers shown;
        shown.input({u"888"_s});
        QVERIFY(!ZangTaoGuanLiMiMaYanZen(home.catalogue, home.app, home.settings));
        // Comparing the whole list also proves that the user was asked exactly once: a wrong
        // password ends the check without a second try.
        QCOMPARE(shown.prompts, QStringList{u"请输入管理密码(默认密码为“888”)："_s});
    }
    {
        ScriptedAnswers shown;
        // The plain 357 is accepted as the current password, then 246 is entered twice. The change
        // is the moment at which the plain value gives way to a hash.
        shown.input({u"357"_s, u"246"_s, u"246"_s});
        QVERIFY(dmXiuGaiGuanLiMiMa(home.catalogue, home.app, home.settings));
    }
    const QString stored = home.storedPassword();
    // The prefix $argon2id$ is how an encoded Argon2id hash begins, so the new password is not
    // stored as plain text again.
    QVERIFY2(stored.startsWith(u"$argon2id$"_s), qPrintable(stored));
    QVERIFY(managementPasswordMatches(u"246"_s, stored));
    QVERIFY(!managementPasswordMatches(u"357"_s, stored));
}

void TstAccountSetsLife::backupFileNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("forced");
    QTest::newRow("proposed") << "/b/abc 2017-03-05 备份.VoBak"
                              << "/b/abc 2017-03-05 备份.VoBak";
    QTest::newRow("no extension") << "/b/nightly"
                                  << "/b/nightly.VoBak";
    // A foreign extension is replaced, not kept in front of the new one: x.fbk becomes x.VoBak and
    // not x.fbk.VoBak.
    QTest::newRow("other extension") << "/b/x.fbk"
                                     << "/b/x.VoBak";
    QTest::newRow("other letter case") << "/b/x.vobak"
                                       << "/b/x.VoBak";
    // Only a dot in the file name itself starts an extension. Cutting at the last dot of the whole
    // path would turn /b.d/x into /b.VoBak, a file in another folder.
    QTest::newRow("dot in a folder name") << "/b.d/x"
                                          << "/b.d/x.VoBak";
}

void TstAccountSetsLife::backupFileNames()
{
    QFETCH(QString, given);
    QFETCH(QString, forced);
    QCOMPARE(ZtbfKuoZhanMing(given), forced);
    // Month and day are padded to two digits, so 5 March 2017 gives 2017-03-05, and names of one
    // account set sort by date.
    QCOMPARE(ZtbfMoRenWenJianMing(u"abc"_s, QDate(2017, 3, 5)), u"abc 2017-03-05 备份.VoBak"_s);
}

void TstAccountSetsLife::existingBackupFileIsReplacedOnlyWhenConfirmed()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a.VoBak"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    {
        ScriptedAnswers no(false);
        // Refusing must return false and leave the old backup in place, so the caller knows not to
        // write.
        QVERIFY(!ZtbfZhunBeiMuBiao(file));
        QCOMPARE(no.messages.value(0).text, u"文件已存在，确认覆盖目标文件吗？"_s);
        QVERIFY(QFileInfo::exists(file));
    }
    {
        ScriptedAnswers yes(true);
        QVERIFY(ZtbfZhunBeiMuBiao(file));
        // After consent the function deletes the old file itself; the backup then finds the name
        // free.
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(ZtbfZhunBeiMuBiao(file)); // nothing to make room for
        // Still one message after two calls: the second found no file and returned true without
        // asking.
        QCOMPARE(yes.messages.size(), 1);
    }
}

void TstAccountSetsLife::backupThenRestoreGivesBackTheData()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    set.addNote(u"20170509000000001"_s, u"No-2017050001"_s, 3);
    set.addNote(u"20170509000000002"_s, u"No-2017050002"_s, 1, 1);
    const TAppInfo_vo app = makeAppInfo(set.home());
    const InstallSettings settings;
    const QString before = DumpAllTables(set.dataFile());
    // Guards the comparisons below. Two dumps that were both empty or lacked the master data would
    // be equal and prove nothing.
    QVERIFY(before.contains(u"客户甲"_s));

    QTemporaryDir out;
    const QString file = out.filePath(u"zt1 2017-03-05 备份.VoBak"_s);
    QStringList lines;
    QString error;
    QVERIFY2(ZangTaoBeiFen(
                 app, settings, u"zt1"_s, file,
                 [&lines](const QString &line) {
                     lines << line;
                     return true;
                 },
                 &error),
             qPrintable(error));
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(!lines.isEmpty()); // verbose output reaches the caller

    // One change of each kind: rows deleted, a row altered and a row added. The restore has to
    // bring back the first two and also drop x1, so it must replace the data and not merge the
    // backup into it.
    set.execute({u"delete from shdcb"_s, u"delete from shdzb"_s,
                 u"update wldwzl set dwmc = '改了' where dwmc = '客户乙'"_s,
                 u"insert into ygfl(lbbh, lbmc) values ('x1', '新类')"_s});
    QVERIFY(DumpAllTables(set.dataFile()) != before);

    // Emptied so that the check after the restore sees only the restore's own output and not lines
    // left from the backup.
    lines.clear();
    QVERIFY2(ZangTaoHuiFu(
                 app, settings, u"zt1"_s, file,
                 [&lines](const QString &line) {
                     lines << line;
                     return true;
                 },
                 &error),
             qPrintable(error));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(DumpAllTables(set.dataFile()), before);
    // Restored with the page size asked for.
    fb::Attachment att;
    att.open(set.dataFile(), u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(att.query(u"select mon$page_size from mon$database"_s).value(0, 0).toInt(), 16384);
    // The engine builds the indexes after the data, so their statistics are those of the restored tables (the
    // notes were stored after the index was made on the empty table: its selectivity was 0 before).
    QCOMPARE(
        att.query(u"select rdb$statistics from rdb$indices where rdb$index_name = 'PK_SHDZB'"_s).value(0, 0).toDouble(),
        0.5);
}

void TstAccountSetsLife::badBackupsAreRefused_data()
{
    // The column kind picks how the bad file is made. The column restoreUnchecked is the reply
    // when the restore asks whether to go on without a check file; bad.VoBak never has one, since
    // the test makes it by hand.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("restoreUnchecked");
    QTest::newRow("cut in half") << "truncated" << false;
    QTest::newRow("cut in half, restored unchecked") << "truncated" << true;
    QTest::newRow("a database, not a backup") << "foreign" << false;
    QTest::newRow("a database, restored unchecked") << "foreign" << true;
    QTest::newRow("text file") << "text" << false;
    QTest::newRow("missing") << "missing" << false;
}

void TstAccountSetsLife::badBackupsAreRefused()
{
    QFETCH(QString, kind);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    const TAppInfo_vo app = makeAppInfo(set.home());
    const InstallSettings settings;
    QTemporaryDir out;
    const QString good = out.filePath(u"good.VoBak"_s);
    QString error;
    QVERIFY2(ZangTaoBeiFen(app, settings, u"zt1"_s, good, {}, &error), qPrintable(error));
    // Added after the good backup, so the account set differs from anything that could come out of
    // the file. If half of the backup were restored after all, the dump would no longer equal the
    // one taken here.
    set.addNote(u"20170509000000001"_s, u"No-2017050001"_s, 2);
    const QString before = DumpAllTables(set.dataFile());

    const QString bad = out.filePath(u"bad.VoBak"_s);
    if (kind == u"truncated") {
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file object is destroyed at the end of this branch, which closes it and writes out
        // what is buffered before the restore reads it. For the kind "missing" no branch applies
        // and no file exists.
        f.write(all.left(all.size() / 2));
    } else if (kind == u"foreign") {
        // A genuine database file, but not in backup format, so the restore has to recognise the
        // content and cannot rely on the name.
        QVERIFY(QFile::copy(set.path() + u"dymb.mdb"_s, bad));
    } else if (kind == u"text") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("这不是备份文件\n");
    }
    QFETCH(bool, restoreUnchecked);
    error.clear();
    QVERIFY(!ZangTaoHuiFu(app, settings, u"zt1"_s, bad, {}, &error, [restoreUnchecked] { return restoreUnchecked; }));
    QVERIFY(!error.isEmpty());
    // A backup cut short is told in the program's words, not by the engine's prompt for the next volume.
    if (kind == u"truncated" && restoreUnchecked)
        QCOMPARE(error, u"备份文件不完整（可能在复制或传输时被截断），不能用于恢复，账套未作任何改动。"_s);
    // The account set is untouched and opens as before.
    QCOMPARE(DumpAllTables(set.dataFile()), before);
    // An exact list: a failed restore may leave neither a half-restored database nor a working
    // file in the account set's folder.
    const QStringList left = QDir(set.path()).entryList(QDir::Files);
    QCOMPARE(left, (QStringList{u"data.mdb"_s, u"dymb.mdb"_s}));
}

// The operator's templates (dymb.mdb of the account set) as a text: kind, name and template of every row.
static QString templateRows(const TestAccountSet &set)
{
    fb::Attachment att;
    att.open(set.path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
    // Sorted by kind and name, so two texts can be compared even if a restore stored the rows in
    // another order.
    const DataPacket p = att.query(u"select mblx, mbm, mb from dymb order by mblx, mbm"_s);
    QStringList rows;
    for (int r = 0; r < p.rowCount(); ++r)
        rows << p.value(r, 0).toString() + u'|' + p.value(r, 1).toString() + u'|' + p.value(r, 2).toString();
    return rows.join(u'\n');
}

void TstAccountSetsLife::templatesTravelWithTheBackup_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("with its check") << "";
    QTest::newRow("without a check file") << "no check";
    QTest::newRow("templates' backup lost") << "no templates";
    QTest::newRow("templates' backup damaged") << "damaged";
}

void TstAccountSetsLife::templatesTravelWithTheBackup()
{
    QFETCH(QString, change);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    const TAppInfo_vo app = makeAppInfo(set.home());
    const InstallSettings settings;
    {
        // A template of the operator's own, found in no default set, shows that the file of this
        // account set is backed up and not just a standard one.
        fb::Attachment att;
        att.open(set.path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        att.execute(u"insert into dymb (mblx, mbm, mb) values ('送货单', '我的模板', 'designed')"_s);
    }
    const QString templatesBefore = templateRows(set);
    const QString dataBefore = DumpAllTables(set.dataFile());

    QTemporaryDir out;
    const QString file = out.filePath(u"zt1.VoBak"_s);
    QString error;
    QVERIFY2(ZangTaoBeiFen(app, settings, u"zt1"_s, file, {}, &error), qPrintable(error));
    // The templates lie beside the backup, with their line in its check file; the backup is checked as before.
    QVERIFY(QFileInfo(ZtbfMuBanWenJian(file)).size() > 0);
    QCOMPARE(ZtbfJiaoYan(file), TBackupCheck::Verified);
    QCOMPARE(ZtbfMuBanJiaoYan(file), TBackupCheck::Verified);
    QFile check(ZtbfJiaoYanWenJian(file));
    QVERIFY(check.open(QIODevice::ReadOnly));
    // Each line ends with two blanks and the bare file name, without a folder, so the backup and
    // its check file can be moved together. The final line break is trimmed first, or split()
    // would yield an empty third entry.
    const QList<QByteArray> lines = check.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith("  zt1.VoBak"));
    QVERIFY(lines.at(1).endsWith("  zt1.VoBak.templates"));
    check.close();

    {
        fb::Attachment att;
        att.open(set.path() + u"dymb.mdb"_s, u"sysdba"_s, u"plumbcord"_s);
        // Template and data now both differ from the backup. Only so can the end of the test tell
        // a restored file from one left alone.
        att.execute(u"update dymb set mb = 'changed later' where mbm = '我的模板'"_s);
    }
    set.addNote(u"20170509000000001"_s, u"No-2017050001"_s, 2);
    const QString templatesChanged = templateRows(set);
    const QString dataChanged = DumpAllTables(set.dataFile());

    if (change == u"no check") {
        QVERIFY(QFile::remove(ZtbfJiaoYanWenJian(file)));
    } else if (change == u"no templates") {
        QVERIFY(QFile::remove(ZtbfMuBanWenJian(file)));
    } else if (change == u"damaged") {
        QFile t(ZtbfMuBanWenJian(file));
        QVERIFY(t.open(QIODevice::ReadWrite));
        t.seek(t.size() / 2);
        // peek() does not move the position, so write() replaces the very byte that was read. The
        // exclusive or flips one bit, which always gives a different byte, while the file size
        // stays the same: the damage shows only in the content.
        const char c = t.peek(1).at(0);
        t.write(QByteArray(1, char(c ^ 0x20)));
    }
    bool withTemplates = false;
    const bool restored = ZangTaoHuiFu(
        app, settings, u"zt1"_s, file, {}, &error, [] { return true; }, &withTemplates);
    // Damaged templates stop the whole restore. The data must stay as changed too, although its
    // own part of the backup is intact; otherwise the account set would be left half restored.
    if (change == u"damaged") {
        QVERIFY(!restored);
        QVERIFY2(error.contains(u"打印模板"_s), qPrintable(error));
        QVERIFY(!withTemplates);
        QCOMPARE(templateRows(set), templatesChanged);
        QCOMPARE(DumpAllTables(set.dataFile()), dataChanged);
    } else {
        QVERIFY2(restored, qPrintable(error));
        QCOMPARE(DumpAllTables(set.dataFile()), dataBefore);
        // Lost templates do not prevent the restore. The data returns to the backup, the flag
        // reports false, and the operator's templates keep their later state, here "changed
        // later".
        QCOMPARE(withTemplates, change != u"no templates");
        QCOMPARE(templateRows(set), withTemplates ? templatesBefore : templatesChanged);
    }
    const QStringList left = QDir(set.path()).entryList(QDir::Files);
    QCOMPARE(left, (QStringList{u"data.mdb"_s, u"dymb.mdb"_s}));
}

void TstAccountSetsLife::uncheckedRestoreOfLargeTables()
{
    // The engine reports a table's rows every 10,000 and then its count: a backup of more rows without its
    // check file restores when the counts agree.
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // Makes the rows k0 to k10499. With 10,500 rows the engine reports once at 10,000 and again at
    // the end, and the first figure must not be taken for the table's final count.
    set.execute(u"execute block as declare i integer = 0; begin while (i < 10500) do begin "
                u"insert into ygfl (lbbh, lbmc) values ('k' || :i, 'c' || :i); i = i + 1; end end"_s);
    const TAppInfo_vo app = makeAppInfo(set.home());
    const InstallSettings settings;
    const QString before = DumpAllTables(set.dataFile());
    QTemporaryDir out;
    const QString file = out.filePath(u"big.VoBak"_s);
    QString error;
    QVERIFY2(ZangTaoBeiFen(app, settings, u"zt1"_s, file, {}, &error), qPrintable(error));
    QVERIFY(QFile::remove(ZtbfJiaoYanWenJian(file)));
    // Removes 1,611 of the generated rows: k1, 10 from k10, 100 from k100, 1,000 from k1000 and
    // 500 from k10000. Without a visible loss the last comparison could not show that the restore
    // did anything.
    set.execute(u"delete from ygfl where lbbh starting with 'k1'"_s);
    QStringList lines;
    QVERIFY2(ZangTaoHuiFu(
                 app, settings, u"zt1"_s, file,
                 [&lines](const QString &line) {
                     lines << line;
                     return true;
                 },
                 &error, [] { return true; }),
             qPrintable(error));
    // Proves that the intermediate report did occur, so the case is really exercised. The second
    // test accepts the same report with another prefix or spacing.
    QVERIFY(lines.contains(u"gbak:   10000 records restored"_s) ||
            lines.filter(u"10000 records restored"_s).size() > 0);
    QCOMPARE(DumpAllTables(set.dataFile()), before);
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstAccountSetsLife)
#include "tst_accountsets_life.moc"
