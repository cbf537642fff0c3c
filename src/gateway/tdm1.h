#pragma once

// 数据模块: the gateway. Owns the three database connections and is the only place where SQL reaches a
// database. Every batch re-checks the logged-in operator and the permission the caller names against the
// account set; every successful write queues a change notification that the delivery timer hands, one per
// tick, to the registered receivers.

#include "common/datapacket.h"
#include "gateway/commandlist.h"
#include "gateway/dberror.h"
#include "gateway/installsettings.h"
#include "gateway/voclasses.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class ICommandReceiver;
class TCatalogue;
class TNetConClass;
struct InstallSettings;

// The gateway's own Firebird layer (src/gateway/fb), which nothing above the gateway can include.
namespace fb {
class Attachment;
class Transaction;
enum class Reuse;
} // namespace fb

class TDm1 : public QObject
{
    Q_OBJECT

public:
    explicit TDm1(QObject *parent = nullptr);
    ~TDm1() override;

    // Connection settings of the installation; the program sets them from its settings before connecting.
    QString dbUser = QStringLiteral("sysdba");
    QString dbPassword = QStringLiteral("plumbcord");
    QString dbCharset = QStringLiteral("UTF8");
    void applySettings(const InstallSettings &settings);
    // The current account set's database `file` ("data.mdb", "dymb.mdb"): in its folder, or on its server
    // (CurZtInfo.Server) with the server's login (obtainServerLogin: settings, else typed once per process).
    // False when the operator cancels the login prompt.
    bool ztDatabase(const QString &file, QString &database, QString &user, QString &password);

    // --- connections
    bool dmConToZtDb(); // (re)opens the current account set's data.mdb and a fresh read pool
    bool ConToDyMbDb(); // (re)opens the current account set's template database dymb.mdb
    void CloseDm();     // closes account set and catalogue, frees the pool; the templates stay open
    void CloseDyMbDb(); // closes the template database (a restore replaces it); ConToDyMbDb opens it again
    // The catalogue main.mdb of AppInfo over the module's catalogue connection: opened with the first
    // operation that needs it (logged in as the module's connections are), open until CloseDm.
    TCatalogue ZangTaoLieBiao(const InstallSettings &settings);

    // The account set's and the template database's connections, for the gateway and its tests.
    fb::Attachment &SqlCon1() { return *m_sqlCon1; }
    fb::Attachment &SqlConXiangGuanSeZhi() { return *m_sqlConXiangGuanSeZhi; }
    // The read pool; null while the account set is closed.
    TNetConClass *netCon() const { return m_netCon.get(); }

    // --- operator check
    // Verifies `user` (Name and Pass) against ygzl on `con`. On success `found` holds the operator as the
    // database has him (ID, ygxm, the given hash, qx).
    static bool YanZenYonHu(fb::Attachment &con, const TUser &user, QString &msg, TUser *found = nullptr);
    // The same in a transaction the caller runs (the batches check inside their own transaction).
    static bool YanZenYonHu(fb::Transaction &tr, const TUser &user, QString &msg, TUser *found = nullptr);
    // The logged-in operator still exists with the same password and has permission `qx` in the database.
    bool QuanXianYanZen(QString &msg, int qx);
    bool QuanXianYanZen(fb::Transaction &tr, QString &msg, int qx);

    // --- batches
    // One packet per SELECT text, same order. Failures show their own message; false gives no result.
    bool dmGetSj1(const QStringList &sqls, int qx, QList<DataPacket> &data);
    // The same with each packet as its XML text.
    bool dmGetSj2(const QStringList &sqls, int qx, QStringList &xml);
    // The columns of table `table` as the engine names them (upper case), read as a query batch with
    // permission 2; false (the batch's message shown) when they cannot be read. `textLengths`, when given,
    // gets the characters each text column holds, by the same names.
    bool dmTableFields(const QString &table, QStringList &fields, QHash<QString, int> *textLengths = nullptr);
    // Runs `cmds` in one transaction on the account set. `follow`: a QStringList of follow-up SELECTs whose
    // results fill the notification, or anything else (an invalid QVariant, 0) for none. Shows nothing; the
    // error text starts with "201101261431" followed by the database's message when a command fails.
    bool dmExcSql(const QStringList &cmds, const QVariant &follow, QString &err, TCommandInfo cmd, int qx);
    // The same with the failure's kind (the same text in err.text).
    bool dmExcSql(const QStringList &cmds, const QVariant &follow, TDbError &err, TCommandInfo cmd, int qx);
    // dmExcSql of changes to rows that must be there (an UPDATE of one record): when a command changes no
    // row (the record was deleted meanwhile), nothing is written, no notification is queued and err.kind is
    // TDbError::NotFound.
    bool dmExcSqlExisting(const QStringList &cmds, const QVariant &follow, TDbError &err, TCommandInfo cmd, int qx);
    // Fills cmd.NeiRon with the XML of every follow-up SELECT (trimmed; an empty text leaves its element
    // empty). A failing SELECT is logged and turns the notification into one nobody reacts to (-1).
    // Throws when the account-set connection cannot run anything at all.
    void TonBuSuJu(TCommandInfo &cmd, const QVariant &follow);

    // --- imports
    // A command of dmExcSqlEach that was not written: its index in the list, the kind of refusal and the
    // database's (or the operator check's) message.
    struct TRowFailure
    {
        enum Kind
        {
            Duplicate, // a primary or unique key holds the value already
            TooLong,   // a text longer than its column
            Refused,   // the operator check or the permission refused the whole group
            Other
        };
        int index = 0;
        Kind kind = Other;
        QString error;
    };
    // Writes a group of rows: every command is a statement of its own in one transaction on the account set,
    // so a statement the database refuses leaves nothing behind and the others are written all the same.
    // Each refusal is logged (201101261431, as dmExcSql logs its failures) and listed in `failed`; the rest
    // are committed together. The operator and permission `qx` are checked first: when that fails, every
    // command is listed as Refused with the check's message. A commit that fails is tried again one command
    // per transaction. No notification: the caller queues one when its whole work has ended. Returns the
    // number of commands written.
    int dmExcSqlEach(const QStringList &cmds, QList<TRowFailure> &failed, int qx);
    // The largest number that follows `prefix` in an id of `table` made of `prefix` and digits only (ids of
    // the form date part + counter); 0 when there is none. `table` must be a plain identifier. False with
    // the error text.
    bool dmMaxIdCounter(const QString &table, const QString &prefix, qint64 &counter, QString &err, int qx);
    // Queues a notification that belongs to no single write (the end of an import).
    void queueNotification(const TCommandInfo &cmd) { m_cmdList.AddCommand(cmd); }

    // --- operators
    // Gives operator `name` the stored password `hash` (see MiMaHash): dmExcSql of the one UPDATE, with no
    // notification.
    bool dmXiuGaiMiMa(const QString &name, const QString &hash, QString &err, int qx);

    // --- login
    bool dmGetUserNameList(QString &xml);
    // A successful login also brings the account set's schema up to date (ensureNumberIndex, ensureKeySequence)
    // and refreshes the index statistics when the tables have grown or shrunk a lot since they were taken
    // (IndexStatisticsStale).
    bool dmDenLuYanZen(const QString &userName, const QString &passHash, QString &msg);
    // Recomputes the statistics of every index of the account set (after a bulk write such as an import, so
    // that the engine plans its queries for the tables as they now are). Failures are logged; returns how many
    // indexes were refreshed (0 without an account set).
    int refreshIndexStatistics();
    // The descending index on shdzb.djbh that answers the last-number query of XinBianHao, created when an
    // account set from before it lacks it. True when it is there; a failure is logged (numbers stay right).
    bool ensureNumberIndex();
    // The key sequence GEN_LSH (see dmNewKey), created when an account set from before it lacks it. True when
    // it is there; a failure is logged.
    bool ensureKeySequence();

    // --- document store. Placeholders of a new document's statements:
    static const QString LshPlaceholder;  // "||L|S|H||": the new key
    static const QString DjbhPlaceholder; // "||D|J|B|H||": the new document number
    // Both stand inside quoted literals of the caller's statements and are replaced with their single quotes
    // doubled (a prefix may hold one).
    // A text the operator typed as a quoted literal of a new document's statements: QuotedStr, except that a
    // placeholder sequence inside the text is split into two literals joined by "||" ('a||L|S|' || 'H||b'),
    // so the store replaces only the placeholders the statement's builder wrote and the text is stored as typed.
    static QString QuotedDocText(const QString &text);

    bool dmDjbcA(const QStringList &cmds, const QVariant &follow, QString &lsh, QString &err,
                 const QString &ruleAndView, TCommandInfo cmd, int qx);
    bool dmDjBcU(const QStringList &cmds, const QVariant &follow, QString &err, const QString &lsh, const QString &view,
                 TCommandInfo cmd, int qx);
    // dmDjbcA and dmDjBcU with the failure's kind (the same text in err.text).
    bool dmDjbcA(const QStringList &cmds, const QVariant &follow, QString &lsh, TDbError &err,
                 const QString &ruleAndView, TCommandInfo cmd, int qx);
    bool dmDjBcU(const QStringList &cmds, const QVariant &follow, TDbError &err, const QString &lsh,
                 const QString &view, TCommandInfo cmd, int qx);
    // shFlag 1 audits, anything else un-audits.
    bool dmDjsh(int qx, QString &err, const QVariant &follow, int shFlag, TCommandInfo cmd, const QString &table,
                const QString &lsh);
    bool dmDjSc(int qx, QString &err, TCommandInfo cmd, const QString &table, const QString &lsh);
    // The print windows write the template database themselves (below); these only acknowledge.
    bool dmMbJr(const QString &kind, const QString &name, QString &err, int qx, const DataPacket &packet);
    bool dmMbXg(const QString &kind, const QString &name, QString &err, int qx, const DataPacket &packet);

    // --- the template store (dymb.mdb of the account set, on the template connection). Every kind and name
    // goes into the statements as a quoted literal, the template's bytes as a parameter. False with the
    // database's message in `err`.
    // The names of the templates of `kind`, in order.
    bool MuBanNames(const QString &kind, QStringList &names, QString &err);
    // The rows of template `name` of `kind` (one, or none when it is not there), with its bytes in "mb".
    bool MuBanRead(const QString &kind, const QString &name, DataPacket &rows, QString &err);
    // Stores a template's bytes under kind and name: a new template, or in place of the stored one.
    bool MuBanWrite(const QString &kind, const QString &name, const QByteArray &bytes, bool replace, QString &err);
    bool MuBanRename(const QString &kind, const QString &oldName, const QString &newName, QString &err);
    bool MuBanDelete(const QString &kind, const QString &name, QString &err);

    // --- numbering
    // The number a new document of rule `ruleName` is expected to get; empty on any failure.
    QString dmGetNewBianHao(const QString &ruleName);

    // A new key "yyyymmddhhnnsszzz" for a record (partners, goods, employees; notes get theirs from dmDjbcA).
    // Keys come from the account set's sequence GEN_LSH, which holds the wall-clock millisecond of the last
    // key: the next key is the clock's millisecond, or one past the last key when the clock is not later
    // (several keys in one millisecond, a clock set back). Every program writing the account set, on this
    // machine or through a server, takes its keys from the same sequence, so no two keys are ever the same,
    // and a key once handed out is never handed out again (a sequence does not roll back). Empty on failure
    // (logged).
    QString dmNewKey();
    // The clock of the document store, the keys and the numbering; replaceable so tests can fix the date.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Seconds a write waits at most for a lock another transaction holds (another program's save of the
    // same numbering rule, a record it changes, a deadlock) before it fails; document operations then say
    // "单据正被其他操作员保存，请稍后再试！".
    int lockWaitSeconds = 5;

    // --- notifications
    TCommandList &commandList() { return m_cmdList; }
    // Receivers get notifications in the order they registered (the window order).
    void registerReceiver(ICommandReceiver *receiver);
    void unregisterReceiver(ICommandReceiver *receiver);
    // One delivery tick: the oldest queued notification goes to every receiver, then leaves the queue.
    // Returns false when the queue was empty.
    bool deliverOne();

    // How a failed write is logged and told (see runWrite).
    struct WriteFailure;

signals:
    void commandDelivered(const TCommandInfo &cmd);

private:
    void onDeliveryTimer();
    // The next key from the sequence, in `tr`. Throws fb::Error.
    QString nextKey(fb::Transaction &tr);
    // One write on the account set in one transaction, then the commit. `work` runs its statements through
    // `execute`, which remembers the statement a failure is logged with, and returns false to give up before
    // the commit (its error text set; nothing is written). A database failure is logged and gives the error
    // text as `failure` says. True once committed.
    // `reuse`: how the statements' prepared forms are kept (see executeStatement). `retry`, when given, is asked after
    // a failed attempt has been rolled back whether the work should run again in a fresh transaction; the failure is
    // then neither logged nor told. Runs one statement; `loggedAs`, when given, is the text a failure is logged with
    // instead (secrets masked).
    // `fixed` runs one of the gateway's own statements with its values as parameters, kept prepared.
    struct WriteStatement
    {
        std::function<qint64(const QString &sql, const QString &loggedAs)> run; // the rows changed
        std::function<void(const QString &sql, const QVariantList &params, const QString &loggedAs)> fixed;
        qint64 operator()(const QString &sql) const { return run(sql, sql); }
        qint64 operator()(const QString &sql, const QString &loggedAs) const { return run(sql, loggedAs); }
    };
    using WriteWork = std::function<bool(fb::Transaction &tr, const WriteStatement &execute)>;
    using RetryTest = std::function<bool(const std::exception &failure)>;
    enum class WriteResult
    {
        Committed,
        Refused,
        Retry
    };
    // One statement of a write in `tr`, an INSERT of literals in its shape (InsertShape, kept in the attachment's
    // cache), any other as `reuse` says.
    static qint64 executeStatement(fb::Transaction &tr, const QString &sql, fb::Reuse reuse);
    WriteResult runWrite(const WriteWork &work, QString &err, const WriteFailure &failure, fb::Reuse reuse,
                         const RetryTest &retry = {});
    // dmExcSql with the texts a failure is logged with (`logged`, one per command).
    // `everyChangesARow`: a command that changes no row stops the write (TDbError::NotFound).
    bool excSql(const QStringList &cmds, const QStringList &logged, const QVariant &follow, QString &err,
                TCommandInfo cmd, int qx, bool everyChangesARow = false);
    // The follow-up SELECTs into cmd.NeiRon. False at the first one that fails, with its text and the
    // database's message; throws when no transaction can be started.
    bool runFollowUps(TCommandInfo &cmd, const QVariant &follow, QString &failedSql, QString &error);
    // `user`/`password`: the login (the installation's for a set in its folder, the server's for a set on a
    // server). `held`: the words naming the program that holds the database when that is why it failed (`what`
    // names the database in them), empty otherwise and always for a database on a server.
    bool openAttachment(fb::Attachment &con, const QString &database, const QString &user, const QString &password,
                        const QString &what, QString &error, QString &held);
    // The words of a failure to reach the current account set's server; empty when it is in its folder or the
    // failure is not one of the known ones.
    QString serverWords(const std::exception &e, const QString &file) const;
    InstallSettings m_settings;
    std::unique_ptr<std::exception> m_lastOpenFailure; // of the last openAttachment, for serverWords
    template <typename Store> bool runQueries(const QStringList &sqls, int qx, Store store);
    enum class DocCheck
    {
        Found,
        Missing,
        Failed
    };
    DocCheck readDocState(fb::Transaction &tr, const QString &table, const QString &lsh, int &ysh, QString &err);
    // readDocState for a change that needs the note: false with the error text when it cannot be read or is gone.
    bool readExistingDocState(fb::Transaction &tr, const QString &table, const QString &lsh, int &ysh, QString &err);
    // The checks every document-store call starts with, in its write transaction: the operator's permission
    // `qx` and a plain table or view name. False with the error text otherwise.
    bool mayStoreDocument(fb::Transaction &tr, int qx, const QString &name, QString &err);
    // Follow-ups and queueing after a committed document change. A failed follow-up is logged (201102131429),
    // sets the error text and makes the notification one nobody reacts to; `queueOnFailure`: it is queued
    // all the same (otherwise nothing is queued).
    void finishDocument(TCommandInfo &cmd, const QVariant &follow, QString &err, bool queueOnFailure);

    // The kind of the last write's failure (what the TDbError overloads hand on).
    TDbError m_failure;
    // Sets m_failure's kind from an exception of the layer (the referred table of a foreign key looked up).
    void classifyFailure(const std::exception &e);
    template <typename Write> bool typed(TDbError &err, Write write);
    std::unique_ptr<fb::Attachment> m_sqlCon1;
    std::unique_ptr<fb::Attachment> m_sqlConZangTaoLieBiao;
    std::unique_ptr<fb::Attachment> m_sqlConXiangGuanSeZhi;
    std::unique_ptr<TNetConClass> m_netCon;
    TCommandList m_cmdList;
    QTimer m_tmr1;
    QList<ICommandReceiver *> m_receivers;
};

// The data module of the running program (null while none exists).
extern TDm1 *Dm1;
