#pragma once

// Fixture builders shared by the test programs: a fresh account set in a temporary folder, a logged-in
// operator, a little master data and a few notes. The rest of the harness comes with it: scripted answers
// to the message and input boxes, the modal-window driver, a program home in a temporary folder.

#include "common/datapacket.h"
#include "common/utils.h"
#include "gateway/voclasses.h"
#include "modaldriver.h"
#include "scriptedanswers.h"
#include "testhome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TDm1;

// A new account set: data.mdb built from the schema with the initial content of a new account set (the
// numbering rule SHDZBST "No-" "4204" and the operator 默认员工 with 300 permissions and no password),
// plus an empty dymb.mdb, in a temporary program home. The schema is built once per test program and
// copied for each fixture.
class TestAccountSet
{
public:
    TestAccountSet();
    ~TestAccountSet();

    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    QString home() const;     // program home, ending with "/"
    QString path() const;     // the account set's folder, ending with "/"
    QString dataFile() const; // path() + "data.mdb"
    QString logFile() const;  // the home's error log
    // Points the session records (AppInfo, CurZtInfo) at this home and account set and clears CurUser.
    void makeCurrent() const;

    // Runs statements / a query on a connection of its own, outside the gateway, to arrange or check data.
    // Throws fb::Error on failure.
    void execute(const QStringList &sqls) const;
    void execute(const QString &sql) const { execute(QStringList{sql}); }
    DataPacket query(const QString &sql) const;
    QVariant scalar(const QString &sql) const; // first column of the first row, null when no row

    // Two partners (客户甲, 客户乙), two goods (螺丝 M6, 螺母 M6), an employee 张三 who is not an operator.
    void addMasterData() const;
    // A note stored directly (not through the gateway): key, number, customer 客户甲, handler 默认员工,
    // `lines` lines of 螺丝 M6; audited when `ysh` is 1.
    void addNote(const QString &lsh, const QString &djbh, int lines = 2, int ysh = 0) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_error;
};

// makeCurrent() + connect + log in 默认员工 (empty password). False when any step fails.
bool loginDefaultOperator(TDm1 &dm, const TestAccountSet &set);

// An account set with 默认员工 logged in on a data module of its own (with the master data of addMasterData()
// unless told otherwise). `delivered` collects every notification the module delivers; deliverAll() delivers
// the queue now and returns what it delivered. `ok` is false when any step failed.
struct TestSession
{
    explicit TestSession(bool withMasterData = true);
    ~TestSession();
    QList<TCommandInfo> deliverAll();

    TestAccountSet set;
    std::unique_ptr<TDm1> dm;
    bool ok = false;
    QList<TCommandInfo> delivered;
};

// The lower-case hex MD5 of a password as the program stores it (ASCII passwords).
QString passwordHash(const QString &password);

// Every user table with every row, rows sorted, as text: two databases with the same dump hold the same data.
QString DumpAllTables(const QString &database);

// A file's whole content (empty when it cannot be read); writing replaces the file, false on any failure.
QByteArray ReadFileBytes(const QString &file);
bool WriteFileBytes(const QString &file, const QByteArray &bytes);
// The names of the files in a folder (hidden ones too, no folders), sorted.
QStringList FilesIn(const QString &folder);

// Where a test saves a screenshot for people to look at: SENDORA_SCREENSHOT_DIR when set, otherwise a folder
// of this test run that is removed when it ends (so runs of different users or at the same time never meet).
QString ScreenshotPath(const QString &fileName);

// Command-line arguments for sendora-admin with every "--password VALUE" (or "--password=VALUE") turned into
// "--password-file FILE", a file readable by its owner only (owned by `ownerUid` when not -1): the way scripts
// should pass the management password, which keeps it out of the process list.
QStringList WithPasswordFile(const QStringList &args, int ownerUid = -1);

// The local time zone set to `zone` (a TZ name such as "Asia/Shanghai") while it lives.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_old;
};

// A program run to its end: standard input closed at once (or after `input`), both outputs read as UTF-8.
// `crashed`: ended by a signal (exitCode is then -1). A run over `timeoutMs` is killed.
struct ProcessRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};
ProcessRun RunProcess(const QString &program, const QStringList &args, const QByteArray &input = {},
                      int timeoutMs = 120000);
