#include "tdm1.h"

#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/bianhao.h"
#include "gateway/schemaindexes.h"
#include "gateway/commandreceiver.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/fb/transaction.h"
#include "gateway/gatewaylog.h"
#include "gateway/insertshape.h"
#include "gateway/installsettings.h"
#include "gateway/netconclass.h"
#include "gateway/serverset.h"
#include "gateway/session.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

TDm1 *Dm1 = nullptr;

const QString TDm1::LshPlaceholder = QStringLiteral("||L|S|H||");
const QString TDm1::DjbhPlaceholder = QStringLiteral("||D|J|B|H||");

namespace {

// isc_string_truncation and isc_malformed_string of the client library's error codes.
constexpr qint64 IscStringTruncation = 335544914;
constexpr qint64 IscMalformedString = 335544849;
// isc_dsql_error: what the engine reports around a value it cannot convert to its parameter's type.
constexpr qint64 IscDsqlError = 335544569;
// isc_unique_key_violation and isc_no_dup: a unique key refused a row.
constexpr qint64 IscUniqueKeyViolation = 335544665;
constexpr qint64 IscNoDup = 335544349;
// isc_foreign_key (constraint and table as its arguments); isc_except, followed by isc_random with the
// exception's name.
constexpr qint64 IscForeignKey = 335544466;
constexpr qint64 IscExcept = 335544517;
// A connection that is gone: isc_conn_lost, isc_network_error, isc_net_read_err, isc_net_write_err,
// isc_lost_db_connection, isc_shutdown, isc_att_shutdown, isc_bad_db_handle.
constexpr qint64 IscConnectionLost[] = {335544648, 335544721, 335544726, 335544727,
                                        335544741, 335544528, 335544856, 335544324};
// The database's own check of unique category names raises this exception.
const QString UniqueNamesException = QStringLiteral("LBMCNOTUNIQUE");

// Saves of a new document that lost their number to another writer are tried this often in all.
constexpr int NumberAttempts = 5;

// The rule row is locked for the rest of a save: saves of one rule, in any program on the account set, take
// their numbers one after the other, each seeing the numbers of those before it.
const QString RuleLockSql = QStringLiteral("select stm from bhgz where stm = ? with lock");

// The next key: one past the last one, or the clock when that is later (see dmNewKey).
const QString NextKeySql =
    QStringLiteral("select gen_id(GEN_LSH, maxvalue(1, cast(? as bigint) - gen_id(GEN_LSH, 0))) from rdb$database");
const QString KeySequenceName = QStringLiteral("GEN_LSH");
const QString KeySequenceSql = QStringLiteral("CREATE SEQUENCE GEN_LSH");

// Shown for a document operation that waited in vain for another program's transaction.
const QString DocumentLockedText = QStringLiteral("单据正被其他操作员保存，请稍后再试！");

// The descending index that answers the last-number query of the notes (see ensureNumberIndex).
const QString NumberIndexName = QStringLiteral("IDX_SHDZB_DJBH_DESC");
const QString NumberIndexSql = QStringLiteral("CREATE DESCENDING INDEX IDX_SHDZB_DJBH_DESC ON shdzb (djbh)");

// A value as it stands inside a quoted SQL literal: single quotes doubled.
QString insideQuotes(const QString &value)
{
    QString t = value;
    t.replace(u'\'', QStringLiteral("''"));
    return t;
}

// The name goes as a parameter, typed like the column.
const QString OperatorSql = QStringLiteral("select ID, ygxm, mm, Qx from ygzl where kdl = 1 and ygxm = ?");

const QString &emptyPasswordHash()
{
    static const QString h =
        QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5).toHex());
    return h;
}

fb::TransactionOptions readOptions()
{
    fb::TransactionOptions o;
    o.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
    o.readOnly = true;
    return o;
}

QString badName(const QString &name)
{
    return u"无效的表名或视图名："_s + name;
}

} // namespace

TDm1::TDm1(QObject *parent)
    : QObject(parent), m_sqlCon1(std::make_unique<fb::Attachment>()),
      m_sqlConZangTaoLieBiao(std::make_unique<fb::Attachment>()),
      m_sqlConXiangGuanSeZhi(std::make_unique<fb::Attachment>())
{
    AskBeforeClose = true;
    Dm1 = this;
    m_tmr1.setSingleShot(true);
    connect(&m_tmr1, &QTimer::timeout, this, &TDm1::onDeliveryTimer);
    m_tmr1.start(1000);
}

TDm1::~TDm1()
{
    m_tmr1.stop();
    m_netCon.reset();
    if (Dm1 == this) {
        Dm1 = nullptr;
    }
}

// ---------------------------------------------------------------- connections

void TDm1::applySettings(const InstallSettings &settings)
{
    dbUser = settings.dbUser;
    dbPassword = settings.dbPassword;
    dbCharset = settings.dbCharset;
    m_settings = settings;
}

bool TDm1::ztDatabase(const QString &file, QString &database, QString &user, QString &password)
{
    const TServerSet &server = CurZtInfo.Server;
    if (!server.isServer()) {
        database = CurZtInfo.Path + file;
        user = dbUser;
        password = dbPassword;
        return true;
    }
    database = server.database(file == u"dymb.mdb"_s ? server.DymbDb : server.DataDb);
    ServerLogin login;
    if (!obtainServerLogin(server, m_settings, CurZtInfo.IniFile, login))
        return false;
    user = login.user;
    password = login.password;
    return true;
}

QString TDm1::serverWords(const std::exception &e, const QString &file) const
{
    const TServerSet &server = CurZtInfo.Server;
    const QString words = serverFailureText(e, server, file == u"dymb.mdb"_s ? server.DymbDb : server.DataDb);
    // A login the server refused is asked for again next time.
    if (auto *fe = dynamic_cast<const fb::Error *>(&e); fe && fe->hasCode(335544472 /* isc_login */))
        forgetServerLogin(server);
    return words;
}

bool TDm1::openAttachment(fb::Attachment &con, const QString &database, const QString &user, const QString &password,
                          const QString &what, QString &error, QString &held)
{
    m_lastOpenFailure.reset();
    held.clear();
    try {
        con.close();
    } catch (const std::exception &) {
    }
    try {
        con.open(database, user, password, dbCharset);
        return true;
    } catch (const fb::Error &e) {
        error = errorText(e);
        m_lastOpenFailure = std::make_unique<fb::Error>(e);
        // Only a file of this machine is held by another program's engine; a server shares its databases.
        if (!fb::isRemoteDatabase(database))
            held = heldByAnotherProgram(e, database, what);
        return false;
    } catch (const std::exception &e) {
        error = errorText(e);
        return false;
    }
}

bool TDm1::dmConToZtDb()
{
    m_netCon.reset();
    QString database, user, password;
    if (!ztDatabase(u"data.mdb"_s, database, user, password))
        return false;
    QString error, held;
    if (!openAttachment(*m_sqlCon1, database, user, password, u"此账套"_s, error, held)) {
        // Another program holding the account set is told by name; the engine does not wait for it. A server
        // that cannot be reached, refuses the login or lacks the database is told in the program's words.
        const QString words = m_lastOpenFailure ? serverWords(*m_lastOpenFailure, u"data.mdb"_s) : QString();
        const QString why = !held.isEmpty() ? held : words;
        ShowTiShi(why.isEmpty() ? u"连接到账套数据库失败！"_s : u"连接到账套数据库失败！\r\n"_s + why);
        gatewayLog(held.isEmpty() ? error : error + u" "_s + held, 202612311031);
        return false;
    }
    m_netCon = std::make_unique<TNetConClass>(database, user, password, dbCharset);
    return true;
}

TCatalogue TDm1::ZangTaoLieBiao(const InstallSettings &settings)
{
    InstallSettings login = settings;
    login.dbUser = dbUser;
    login.dbPassword = dbPassword;
    login.dbCharset = dbCharset;
    return TCatalogue(AppInfo, login, *m_sqlConZangTaoLieBiao);
}

bool TDm1::ConToDyMbDb()
{
    QString database, user, password;
    if (!ztDatabase(u"dymb.mdb"_s, database, user, password))
        return false;
    QString error, held;
    if (!openAttachment(*m_sqlConXiangGuanSeZhi, database, user, password, u"模板数据库"_s, error, held)) {
        const QString words = m_lastOpenFailure ? serverWords(*m_lastOpenFailure, u"dymb.mdb"_s) : QString();
        if (!words.isEmpty() && held.isEmpty())
            gatewayShowError(u"读取系统设置库失败！\r\n"_s + words, error, 201104140944);
        else
            gatewayShowError(u"读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"_s,
                             held.isEmpty() ? error : error + u"\r\n"_s + held, 201104140944);
        return false;
    }
    return true;
}

void TDm1::CloseDyMbDb()
{
    try {
        m_sqlConXiangGuanSeZhi->close();
    } catch (...) {
    }
}

void TDm1::CloseDm()
{
    try {
        m_sqlConZangTaoLieBiao->close();
    } catch (...) {
    }
    m_netCon.reset();
    try {
        m_sqlCon1->close();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- operator check

bool TDm1::YanZenYonHu(fb::Attachment &con, const TUser &user, QString &msg, TUser *found)
{
    try {
        if (!con.isOpen()) {
            throw std::runtime_error("database not connected");
        }
        fb::Transaction tr(con, readOptions());
        const bool ok = YanZenYonHu(tr, user, msg, found);
        tr.commit();
        return ok;
    } catch (const std::exception &e) {
        msg = u"用户验证失败！"_s;
        gatewayLog(errorText(e) + u" Sql:"_s + QString(OperatorSql).replace(u'?', QuotedStr(user.Name)), 201101241450);
        return false;
    }
}

bool TDm1::YanZenYonHu(fb::Transaction &tr, const TUser &user, QString &msg, TUser *found)
{
    DataPacket rows;
    try {
        rows = tr.query(OperatorSql, {user.Name}, fb::Reuse::Kept);
    } catch (const fb::Error &e) {
        // A name the column cannot hold (too long, or not valid text) can name no stored operator.
        if (e.hasCode(IscStringTruncation) || e.hasCode(IscMalformedString)) {
            msg = u"此用户不存在！"_s;
            return false;
        }
        msg = u"用户验证失败！"_s;
        gatewayLog(e.message() + u" Sql:"_s + QString(OperatorSql).replace(u'?', QuotedStr(user.Name)), 201101241450);
        return false;
    } catch (const std::exception &e) {
        msg = u"用户验证失败！"_s;
        gatewayLog(errorText(e) + u" Sql:"_s + QString(OperatorSql).replace(u'?', QuotedStr(user.Name)), 201101241450);
        return false;
    }
    if (rows.rowCount() != 1) {
        msg = u"此用户不存在！"_s;
        return false;
    }
    QString mm = rows.value(0, 2).toString();
    if (mm.isEmpty()) {
        mm = emptyPasswordHash();
    }
    if (mm != user.Pass) {
        msg = u"用户密码错误！"_s;
        return false;
    }
    if (found) {
        found->ID = rows.value(0, 0).toString();
        found->Name = rows.value(0, 1).toString();
        found->Pass = user.Pass;
        found->QuanXian = rows.value(0, 3).toString();
    }
    return true;
}

namespace {

bool hasPermission(const TUser &fresh, int qx, QString &msg)
{
    if (!fresh.GetQuanXian(qx)) {
        msg = u"该操作需要："_s + QxName(qx) + u" 权限"_s;
        return false;
    }
    return true;
}

} // namespace

bool TDm1::QuanXianYanZen(QString &msg, int qx)
{
    TUser fresh;
    return YanZenYonHu(*m_sqlCon1, CurUser, msg, &fresh) && hasPermission(fresh, qx, msg);
}

bool TDm1::QuanXianYanZen(fb::Transaction &tr, QString &msg, int qx)
{
    TUser fresh;
    return YanZenYonHu(tr, CurUser, msg, &fresh) && hasPermission(fresh, qx, msg);
}

// ---------------------------------------------------------------- batches

template <typename Store> bool TDm1::runQueries(const QStringList &sqls, int qx, Store store)
{
    QString msg;
    TNetCon *con = nullptr;
    if (!m_netCon || !m_netCon->GetCon(con)) {
        // The operator check still comes first, on the account-set connection.
        if (QuanXianYanZen(msg, qx)) {
            ShowTiShi(u"取得数据库连接时失败！"_s);
        }
        return false;
    }
    NetConLease lease(*m_netCon, con);
    QString current;
    try {
        // The operator check and the batch share one read-only transaction: every transaction start costs
        // a synchronous write of the database header, and read-committed gives the check the same answer.
        fb::Transaction tr(lease.attachment(), readOptions());
        if (!QuanXianYanZen(tr, msg, qx)) {
            return false;
        }
        for (int i = 0; i < sqls.size(); ++i) {
            current = sqls.at(i);
            store(i, tr.query(current, {}, fb::Reuse::Cached));
        }
        tr.commit();
    } catch (const std::exception &e) {
        gatewayShowError(u"数据库查询失败！"_s, errorText(e) + u" ML:"_s + current, 201101261431);
        return false;
    }
    return true;
}

bool TDm1::dmGetSj1(const QStringList &sqls, int qx, QList<DataPacket> &data)
{
    QList<DataPacket> result(sqls.size());
    if (!runQueries(sqls, qx, [&](int i, DataPacket p) { result[i] = std::move(p); })) {
        data.clear();
        return false;
    }
    data = std::move(result);
    return true;
}

bool TDm1::dmGetSj2(const QStringList &sqls, int qx, QStringList &xml)
{
    QStringList result;
    result.reserve(sqls.size());
    if (!runQueries(sqls, qx, [&](int, const DataPacket &p) { result.append(p.toXml()); })) {
        xml.clear();
        return false;
    }
    xml = std::move(result);
    return true;
}

bool TDm1::dmTableFields(const QString &table, QStringList &fields, QHash<QString, int> *textLengths)
{
    fields.clear();
    if (textLengths)
        textLengths->clear();
    // The character length is set for text columns only (CHAR, VARCHAR), null for the others.
    const QString sql = u"select trim(r.rdb$field_name) as fd, f.rdb$character_length as cl from rdb$relation_fields r "
                        "join rdb$fields f on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = "_s +
                        QuotedStr(table.toUpper()) + u" order by r.rdb$field_position"_s;
    return runQueries({sql}, 2, [&](int, const DataPacket &p) {
        for (int r = 0; r < p.rowCount(); ++r) {
            const QString name = p.value(r, 0).toString();
            fields << name;
            if (const QVariant length = p.value(r, 1); textLengths && !length.isNull() && length.toInt() > 0)
                textLengths->insert(name, length.toInt());
        }
    });
}

struct TDm1::WriteFailure
{
    qint64 errorNo; // of the log entry: the database's message, `logSeparator`, the failed statement
    QString logSeparator;
    QString errorPrefix; // the caller's error text is this followed by the database's message...
    QString fixedError;  // ...or this text when it is set
    QString lockedError; // when set, the text for a lock the transaction waited for in vain
};

namespace {

const TDm1::WriteFailure BatchFailure{201101261431, u" ML:"_s, u"201101261431"_s, {}, {}};
const TDm1::WriteFailure DocumentSaveFailure{201102131138, u" sql: "_s, {}, {}, DocumentLockedText};
const TDm1::WriteFailure DocumentStateFailure{201102151218, u" sql: "_s, {}, u"数据库操作失败！"_s, DocumentLockedText};

bool isLockConflict(const std::exception &e)
{
    const auto *fe = dynamic_cast<const fb::Error *>(&e);
    return fe && fe->isLockConflict();
}

} // namespace

void TDm1::classifyFailure(const std::exception &e)
{
    const auto *fe = dynamic_cast<const fb::Error *>(&e);
    if (!fe) {
        m_failure.kind = TDbError::Other;
        return;
    }
    for (qint64 code : IscConnectionLost) {
        if (fe->hasCode(code)) {
            m_failure.kind = TDbError::ConnectionLost;
            return;
        }
    }
    if (fe->hasCode(IscForeignKey)) {
        m_failure.kind = TDbError::ForeignKey;
        m_failure.name = fe->argsOf(IscForeignKey).value(0).toUpper();
        // The table the key refers to, from the system tables (the message names the table it is on).
        try {
            fb::Transaction look(*m_sqlCon1, readOptions());
            const DataPacket p = look.query(
                u"select trim(uq.rdb$relation_name) from rdb$ref_constraints ref join rdb$relation_constraints uq "
                "on uq.rdb$constraint_name = ref.rdb$const_name_uq where ref.rdb$constraint_name = ?"_s,
                {m_failure.name});
            look.commit();
            if (p.rowCount() == 1)
                m_failure.table = p.value(0, 0).toString().toLower();
        } catch (const std::exception &) {
            // The kind stands without the table.
        }
        return;
    }
    if (fe->hasCode(IscUniqueKeyViolation) || fe->hasCode(IscNoDup)) {
        m_failure.kind = TDbError::UniqueKey;
        m_failure.name =
            fe->argsOf(fe->hasCode(IscUniqueKeyViolation) ? IscUniqueKeyViolation : IscNoDup).value(0).toUpper();
        return;
    }
    if (const qsizetype i = fe->codes().indexOf(IscExcept); i >= 0) {
        // The exception's name is the argument of the code that follows.
        const QString name = fe->args().value(i + 1).value(0).toUpper();
        m_failure.kind = name == UniqueNamesException ? TDbError::UniqueKey : TDbError::Exception;
        m_failure.name = name;
        return;
    }
    m_failure.kind = TDbError::Other;
}

template <typename Write> bool TDm1::typed(TDbError &err, Write write)
{
    m_failure = {};
    const bool ok = write(err.text);
    const QString text = err.text;
    err = ok ? TDbError{} : m_failure;
    if (!ok && err.kind == TDbError::None)
        err.kind = TDbError::Refused;
    err.text = text;
    return ok;
}

bool TDm1::dmExcSql(const QStringList &cmds, const QVariant &follow, TDbError &err, TCommandInfo cmd, int qx)
{
    return typed(err, [&](QString &text) { return dmExcSql(cmds, follow, text, std::move(cmd), qx); });
}

bool TDm1::dmDjbcA(const QStringList &cmds, const QVariant &follow, QString &lsh, TDbError &err,
                   const QString &ruleAndView, TCommandInfo cmd, int qx)
{
    return typed(err, [&](QString &text) { return dmDjbcA(cmds, follow, lsh, text, ruleAndView, std::move(cmd), qx); });
}

bool TDm1::dmDjBcU(const QStringList &cmds, const QVariant &follow, TDbError &err, const QString &lsh,
                   const QString &view, TCommandInfo cmd, int qx)
{
    return typed(err, [&](QString &text) { return dmDjBcU(cmds, follow, text, lsh, view, std::move(cmd), qx); });
}

qint64 TDm1::executeStatement(fb::Transaction &tr, const QString &sql, fb::Reuse reuse)
{
    // An INSERT of literals runs in its shape: prepared once for every row of the same columns. A value that
    // cannot be converted to its column is refused by the statement as written too, which says so in its own
    // words, so that statement runs then (a failed statement leaves nothing behind, the transaction goes on).
    // Every other failure is the row's and is the same either way.
    if (const std::optional<TInsertShape> shape = InsertShape(sql)) {
        try {
            return tr.execute(shape->sql, shape->values, fb::Reuse::Cached);
        } catch (const fb::Error &e) {
            if (!e.hasCode(IscDsqlError))
                throw;
        }
    }
    return tr.execute(sql, {}, reuse);
}

TDm1::WriteResult TDm1::runWrite(const WriteWork &work, QString &err, const WriteFailure &failure, fb::Reuse reuse,
                                 const RetryTest &retry)
{
    if (!m_sqlCon1->isOpen()) {
        // No account set: the operator check fails as it does then, with its message.
        YanZenYonHu(*m_sqlCon1, CurUser, err);
        m_failure.kind = TDbError::ConnectionLost;
        return WriteResult::Refused;
    }
    QString current;
    try {
        // A lock held by another transaction (another program's save, a deadlock) is waited for a few seconds
        // at most, then the write fails with the engine's lock error.
        fb::TransactionOptions options;
        options.lockTimeout = lockWaitSeconds;
        fb::Transaction tr(*m_sqlCon1, options);
        const WriteStatement execute{[&](const QString &sql, const QString &loggedAs) {
                                         current = loggedAs;
                                         return executeStatement(tr, sql, reuse);
                                     },
                                     [&](const QString &sql, const QVariantList &params, const QString &loggedAs) {
                                         current = loggedAs;
                                         tr.query(sql, params, fb::Reuse::Kept);
                                     }};
        if (!work(tr, execute)) {
            return WriteResult::Refused;
        }
        current = u"commit"_s;
        tr.commit();
    } catch (const std::exception &e) {
        // The transaction is rolled back here, so a retry test sees what other writers committed.
        if (retry && retry(e)) {
            return WriteResult::Retry;
        }
        classifyFailure(e);
        const QString db = errorText(e);
        if (!failure.lockedError.isEmpty() && isLockConflict(e))
            err = failure.lockedError;
        else
            err = failure.fixedError.isEmpty() ? failure.errorPrefix + db : failure.fixedError;
        gatewayLog(db + failure.logSeparator + current, failure.errorNo);
        return WriteResult::Refused;
    }
    return WriteResult::Committed;
}

bool TDm1::dmExcSql(const QStringList &cmds, const QVariant &follow, QString &err, TCommandInfo cmd, int qx)
{
    return excSql(cmds, cmds, follow, err, std::move(cmd), qx);
}

bool TDm1::dmExcSqlExisting(const QStringList &cmds, const QVariant &follow, TDbError &err, TCommandInfo cmd, int qx)
{
    return typed(err, [&](QString &text) { return excSql(cmds, cmds, follow, text, std::move(cmd), qx, true); });
}

bool TDm1::excSql(const QStringList &cmds, const QStringList &logged, const QVariant &follow, QString &err,
                  TCommandInfo cmd, int qx, bool everyChangesARow)
{
    err.clear();
    const WriteResult written = runWrite(
        [&](fb::Transaction &tr, const WriteStatement &execute) {
            // The operator check in the write's own transaction (read-committed: the same answer).
            if (!QuanXianYanZen(tr, err, qx)) {
                m_failure.kind = TDbError::Permission;
                return false;
            }
            for (qsizetype i = 0; i < cmds.size(); ++i) {
                if (execute(cmds.at(i), logged.value(i, cmds.at(i))) == 0 && everyChangesARow) {
                    // Rolled back: what the other commands changed belongs with a row that is not there.
                    m_failure.kind = TDbError::NotFound;
                    err = u"此记录在数据库中已不存在！"_s;
                    return false;
                }
            }
            return true;
        },
        err, BatchFailure, fb::Reuse::Cached);
    if (written != WriteResult::Committed) {
        return false;
    }
    try {
        TonBuSuJu(cmd, follow);
    } catch (const std::exception &e) {
        gatewayLog(errorText(e), 201101272257);
        err = u"命令执行成功，但数据同步发生错误，不影响正常使用。"_s;
        return false;
    }
    m_cmdList.AddCommand(cmd);
    return true;
}

namespace {

TDm1::TRowFailure::Kind failureKind(const std::exception &e)
{
    const auto *fe = dynamic_cast<const fb::Error *>(&e);
    if (fe && (fe->hasCode(IscUniqueKeyViolation) || fe->hasCode(IscNoDup)))
        return TDm1::TRowFailure::Duplicate;
    if (fe && (fe->hasCode(IscStringTruncation) || fe->hasCode(IscMalformedString)))
        return TDm1::TRowFailure::TooLong;
    return TDm1::TRowFailure::Other;
}

} // namespace

int TDm1::dmExcSqlEach(const QStringList &cmds, QList<TRowFailure> &failed, int qx)
{
    failed.clear();
    if (cmds.isEmpty())
        return 0;
    auto refuseAll = [&](const QString &why) {
        failed.clear();
        for (int i = 0; i < cmds.size(); ++i)
            failed.append({i, TRowFailure::Refused, why});
        return 0;
    };
    if (!m_sqlCon1->isOpen()) {
        QString msg;
        YanZenYonHu(*m_sqlCon1, CurUser, msg);
        return refuseAll(msg);
    }
    QList<int> written;
    try {
        fb::Transaction tr(*m_sqlCon1);
        QString msg;
        if (!QuanXianYanZen(tr, msg, qx))
            return refuseAll(msg);
        for (int i = 0; i < cmds.size(); ++i) {
            try {
                // Each statement is undone on its own when it fails; the transaction goes on.
                executeStatement(tr, cmds.at(i), fb::Reuse::Once);
                written.append(i);
            } catch (const std::exception &e) {
                const QString db = errorText(e);
                gatewayLog(db + BatchFailure.logSeparator + cmds.at(i), BatchFailure.errorNo);
                failed.append({i, failureKind(e), db});
            }
        }
        tr.commit();
        return int(written.size());
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + BatchFailure.logSeparator + u"commit"_s, BatchFailure.errorNo);
    }
    // The group could not be committed: each command that had gone through on its own.
    int count = 0;
    for (const int i : std::as_const(written)) {
        QString err;
        const WriteResult w = runWrite(
            [&](fb::Transaction &tr, const WriteStatement &execute) {
                if (!QuanXianYanZen(tr, err, qx))
                    return false;
                execute(cmds.at(i));
                return true;
            },
            err, BatchFailure, fb::Reuse::Once);
        if (w == WriteResult::Committed)
            ++count;
        else
            failed.append({i, TRowFailure::Other, err});
    }
    std::sort(failed.begin(), failed.end(),
              [](const TRowFailure &a, const TRowFailure &b) { return a.index < b.index; });
    return count;
}

bool TDm1::dmMaxIdCounter(const QString &table, const QString &prefix, qint64 &counter, QString &err, int qx)
{
    counter = 0;
    err.clear();
    if (!isPlainIdentifier(table)) {
        err = badName(table);
        return false;
    }
    QList<DataPacket> data;
    // The prefix goes as a parameter; the table was checked above.
    const QString sql = u"select id from "_s + table + u" where id starting with ?"_s;
    TNetCon *con = nullptr;
    if (!m_netCon || !m_netCon->GetCon(con)) {
        if (QuanXianYanZen(err, qx))
            err = u"取得数据库连接时失败！"_s;
        return false;
    }
    NetConLease lease(*m_netCon, con);
    try {
        fb::Transaction tr(lease.attachment(), readOptions());
        if (!QuanXianYanZen(tr, err, qx))
            return false;
        const DataPacket ids = tr.query(sql, {prefix}, fb::Reuse::Once);
        tr.commit();
        for (int r = 0; r < ids.rowCount(); ++r) {
            const QString id = ids.value(r, 0).toString().trimmed();
            const QStringView rest = QStringView(id).mid(prefix.size());
            // past 18 digits no counter of this form can stand
            if (rest.isEmpty() || rest.size() > 18)
                continue;
            bool digits = true;
            for (const QChar c : rest)
                digits = digits && c >= u'0' && c <= u'9';
            if (digits)
                counter = qMax(counter, rest.toLongLong());
        }
    } catch (const std::exception &e) {
        err = errorText(e);
        gatewayLog(err + u" ML:"_s + sql, 201101261431);
        return false;
    }
    return true;
}

bool TDm1::runFollowUps(TCommandInfo &cmd, const QVariant &follow, QString &failedSql, QString &error)
{
    if (follow.metaType() != QMetaType::fromType<QStringList>()) {
        return true;
    }
    const QStringList texts = follow.toStringList();
    QStringList neiRon(texts.size());
    cmd.NeiRon = neiRon;
    fb::Transaction tr(*m_sqlCon1, readOptions());
    for (int i = 0; i < texts.size(); ++i) {
        const QString sql = texts.at(i).trimmed();
        if (sql.isEmpty()) {
            continue;
        }
        try {
            neiRon[i] = tr.query(sql).toXml();
        } catch (const std::exception &e) {
            failedSql = sql;
            error = errorText(e);
            cmd.NeiRon = neiRon;
            return false;
        }
    }
    tr.commit();
    cmd.NeiRon = neiRon;
    return true;
}

void TDm1::TonBuSuJu(TCommandInfo &cmd, const QVariant &follow)
{
    QString sql, error;
    if (!runFollowUps(cmd, follow, sql, error)) {
        gatewayLog(error + u" sql:"_s + sql, 201101272257);
        cmd.MessageID = MsgForNobody;
    }
}

// ---------------------------------------------------------------- operators

bool TDm1::dmXiuGaiMiMa(const QString &name, const QString &hash, QString &err, int qx)
{
    // The log is readable by whoever can read the program's folder: a failed change is logged without the
    // password's hash.
    const QString tail = u" where ygxm = "_s + QuotedStr(name);
    return excSql({u"update ygzl set mm = "_s + QuotedStr(hash) + tail}, {u"update ygzl set mm = '******'"_s + tail},
                  QVariant(), err, TCommandInfo(), qx);
}

// ---------------------------------------------------------------- login

bool TDm1::dmGetUserNameList(QString &xml)
{
    if (!dmConToZtDb()) {
        return false;
    }
    const QString sql = u"Select ygxm from ygzl where kdl = 1 order by ygxm asc"_s;
    try {
        xml = m_sqlCon1->query(sql).toXml();
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" Sql:"_s + sql, 201101231816);
        return false;
    }
    return true;
}

bool TDm1::dmDenLuYanZen(const QString &userName, const QString &passHash, QString &msg)
{
    if (!dmConToZtDb()) {
        msg = u"连接到账套数据库失败！"_s;
        return false;
    }
    TUser given;
    given.Name = userName;
    given.Pass = passHash;
    TUser found;
    if (!YanZenYonHu(*m_sqlCon1, given, msg, &found)) {
        return false;
    }
    CurUser = found;
    ensureNumberIndex();
    ensureKeySequence();
    EnsureSchemaIndexes(*m_sqlCon1);
    if (IndexStatisticsStale(*m_sqlCon1))
        RefreshIndexStatistics(*m_sqlCon1);
    return true;
}

int TDm1::refreshIndexStatistics()
{
    return m_sqlCon1->isOpen() ? RefreshIndexStatistics(*m_sqlCon1) : 0;
}

namespace {

// Makes a schema object an account set from before it lacks: `lookSql` finds it by `name`, `createSql` makes it.
// No waiting: while another program holds what it needs, the login goes on without it and the next one tries
// again. True when it is there; a failure is logged under `errorNo`.
bool createWhenMissing(fb::Attachment &con, const QString &lookSql, const QString &name, const QString &createSql,
                       qint64 errorNo)
{
    try {
        fb::Transaction look(con, readOptions());
        const DataPacket p = look.query(lookSql, {name});
        look.commit();
        if (p.rowCount() > 0) {
            return true;
        }
        fb::TransactionOptions noWait;
        noWait.wait = false;
        fb::Transaction tr(con, noWait);
        tr.execute(createSql);
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:"_s + createSql, errorNo);
        return false;
    }
}

} // namespace

bool TDm1::ensureKeySequence()
{
    // Without it no key can be made: saving a new note or record then fails with its message.
    return createWhenMissing(*m_sqlCon1, u"select 1 from rdb$generators where rdb$generator_name = ?"_s,
                             KeySequenceName, KeySequenceSql, 202612311033);
}

bool TDm1::ensureNumberIndex()
{
    // Built on the stored notes, so its statistics are those of the table as it is. The numbers still come
    // right without it, only slower.
    return createWhenMissing(*m_sqlCon1, u"select 1 from rdb$indices where rdb$index_name = ?"_s, NumberIndexName,
                             NumberIndexSql, 202612311030);
}

// ---------------------------------------------------------------- document store

QString TDm1::QuotedDocText(const QString &text)
{
    QString quoted = QuotedStr(text);
    // Cut every placeholder before its last character; the quote and the operator between the two literals
    // keep the halves apart, and the search goes on from the cut, so overlapping sequences are cut too.
    for (qsizetype from = 1;;) {
        qsizetype at = -1, length = 0;
        for (const QString *p : {&LshPlaceholder, &DjbhPlaceholder}) {
            const qsizetype i = quoted.indexOf(*p, from);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                length = p->size();
            }
        }
        if (at < 0)
            return quoted;
        static const QString joint = u"' || '"_s;
        const qsizetype cut = at + length - 1;
        quoted.insert(cut, joint);
        from = cut + joint.size();
    }
}

QString TDm1::nextKey(fb::Transaction &tr)
{
    // The clock as it reads, as a count of milliseconds: one number per wall-clock text, in the same order.
    const QDateTime now = clock();
    const qint64 wall = QDateTime(now.date(), now.time(), Qt::UTC).toMSecsSinceEpoch();
    const qint64 key = tr.query(NextKeySql, {wall}, fb::Reuse::Kept).value(0, 0).toLongLong();
    return QDateTime::fromMSecsSinceEpoch(key, Qt::UTC).toString(u"yyyyMMddHHmmsszzz"_s);
}

QString TDm1::dmNewKey()
{
    if (!m_sqlCon1->isOpen()) {
        return {};
    }
    try {
        fb::Transaction tr(*m_sqlCon1, readOptions());
        const QString key = nextKey(tr);
        tr.commit();
        return key;
    } catch (const std::exception &e) {
        gatewayLog(errorText(e) + u" sql:"_s + NextKeySql, 202612311034);
        return {};
    }
}

TDm1::DocCheck TDm1::readDocState(fb::Transaction &tr, const QString &table, const QString &lsh, int &ysh, QString &err)
{
    const QString sql = u"select yx, ysh from "_s + table + u" where lsh = ?"_s;
    DataPacket p;
    try {
        p = tr.query(sql, {lsh}, fb::Reuse::Kept);
    } catch (const std::exception &e) {
        // A key the column cannot hold is the key of no stored note.
        const auto *fe = dynamic_cast<const fb::Error *>(&e);
        if (fe && (fe->hasCode(IscStringTruncation) || fe->hasCode(IscMalformedString))) {
            return DocCheck::Missing;
        }
        err = u"在查询这张单据时失败！"_s;
        gatewayLog(errorText(e) + u" sql:"_s + QString(sql).replace(u'?', QuotedStr(lsh)), 201102131527);
        return DocCheck::Failed;
    }
    if (p.rowCount() != 1) {
        return DocCheck::Missing;
    }
    ysh = p.value(0, 1).toInt();
    return DocCheck::Found;
}

bool TDm1::readExistingDocState(fb::Transaction &tr, const QString &table, const QString &lsh, int &ysh, QString &err)
{
    switch (readDocState(tr, table, lsh, ysh, err)) {
    case DocCheck::Failed:
        return false;
    case DocCheck::Missing:
        err = u"此单据不存在！"_s;
        return false;
    case DocCheck::Found:
        break;
    }
    return true;
}

bool TDm1::mayStoreDocument(fb::Transaction &tr, int qx, const QString &name, QString &err)
{
    if (!QuanXianYanZen(tr, err, qx)) {
        m_failure.kind = TDbError::Permission;
        return false;
    }
    if (!isPlainIdentifier(name)) {
        err = badName(name);
        return false;
    }
    return true;
}

void TDm1::finishDocument(TCommandInfo &cmd, const QVariant &follow, QString &err, bool queueOnFailure)
{
    bool done = false;
    try {
        QString sql, error;
        done = runFollowUps(cmd, follow, sql, error);
        if (!done) {
            gatewayLog(error + u" sql:"_s + sql, 201102131429);
        }
    } catch (const std::exception &e) {
        gatewayLog(errorText(e), 201102131429);
    }
    if (!done) {
        err = u"数据已正常写入，但在执行数据同步时失败，并不影响正常使用！"_s;
        // Its content is incomplete: a queued one is one nobody reacts to.
        cmd.MessageID = MsgForNobody;
        if (!queueOnFailure) {
            return;
        }
    }
    m_cmdList.AddCommand(cmd);
}

bool TDm1::dmDjbcA(const QStringList &cmds, const QVariant &follow, QString &lsh, QString &err,
                   const QString &ruleAndView, TCommandInfo cmd, int qx)
{
    err.clear();
    const QDateTime now = clock();
    QString key;
    QString djbh;
    const WriteWork work = [&](fb::Transaction &tr, const WriteStatement &execute) {
        if (!mayStoreDocument(tr, qx, ruleAndView, err)) {
            return false;
        }
        // Waits (a few seconds at most) for a save of the same rule in another program to end, so that the
        // number below comes after the one that save took.
        execute.fixed(RuleLockSql, {ruleAndView}, QString(RuleLockSql).replace(u'?', QuotedStr(ruleAndView)));
        TBianHaoGuiZeInfo rule;
        if (!DuQuBianHaoGuiZe(tr, ruleAndView, rule)) {
            err = u"取得编号规则失败！"_s;
            return false;
        }
        djbh = XinBianHao(tr, rule, ruleAndView, now.date());
        if (djbh.isEmpty()) {
            err = u"取得新编号失败！"_s;
            return false;
        }
        // A key of its own for every attempt: a key is never handed out twice, not even to a retry.
        try {
            key = nextKey(tr);
        } catch (const std::exception &e) {
            gatewayLog(errorText(e) + u" sql:"_s + NextKeySql, 202612311034);
            err = u"取得新单据的流水号失败！"_s;
            return false;
        }
        lsh = key;
        // Both placeholders stand inside quoted literals of the caller's statements.
        const QString keyText = insideQuotes(key);
        const QString numberText = insideQuotes(djbh);
        for (const QString &c : cmds) {
            execute(c.trimmed().replace(LshPlaceholder, keyText).replace(DjbhPlaceholder, numberText));
        }
        return true;
    };
    // Another writer (another program on the same account set) can store the same number between our reading
    // the last one and our insert: its row is invisible until it commits, and our insert then fails on the
    // unique key of the numbers. Such a save runs again in a fresh transaction, which sees that number and
    // takes the next free one.
    const RetryTest lostNumber = [&](const std::exception &e) {
        const auto *fe = dynamic_cast<const fb::Error *>(&e);
        if (!fe || !(fe->hasCode(IscUniqueKeyViolation) || fe->hasCode(IscNoDup)) || djbh.isEmpty()) {
            return false;
        }
        try {
            fb::Transaction check(*m_sqlCon1, readOptions());
            return isNumberStored(check, ruleAndView, djbh);
        } catch (const std::exception &) {
            return false;
        }
    };
    WriteResult written = WriteResult::Retry;
    for (int attempt = 1; written == WriteResult::Retry; ++attempt) {
        written = runWrite(work, err, DocumentSaveFailure, fb::Reuse::Once,
                           attempt < NumberAttempts ? lostNumber : RetryTest());
    }
    if (written != WriteResult::Committed) {
        return false;
    }
    QVariant keyedFollow = follow;
    if (follow.metaType() == QMetaType::fromType<QStringList>()) {
        QStringList texts = follow.toStringList();
        const QString keyText = insideQuotes(lsh);
        for (QString &t : texts) {
            t.replace(LshPlaceholder, keyText);
        }
        keyedFollow = texts;
    }
    finishDocument(cmd, keyedFollow, err, false);
    return true;
}

bool TDm1::dmDjBcU(const QStringList &cmds, const QVariant &follow, QString &err, const QString &lsh,
                   const QString &view, TCommandInfo cmd, int qx)
{
    err.clear();
    const WriteResult written = runWrite(
        [&](fb::Transaction &tr, const WriteStatement &execute) {
            if (!mayStoreDocument(tr, qx, view, err)) {
                return false;
            }
            int ysh = 0;
            if (!readExistingDocState(tr, view, lsh, ysh, err)) {
                return false;
            }
            if (ysh == 1) {
                err = u"此单据已审核，如需修改请先反审本单！"_s;
                return false;
            }
            for (const QString &c : cmds) {
                execute(c.trimmed());
            }
            return true;
        },
        err, DocumentSaveFailure, fb::Reuse::Once);
    if (written != WriteResult::Committed) {
        return false;
    }
    finishDocument(cmd, follow, err, true);
    return true;
}

bool TDm1::dmDjsh(int qx, QString &err, const QVariant &follow, int shFlag, TCommandInfo cmd, const QString &table,
                  const QString &lsh)
{
    err.clear();
    const WriteResult written = runWrite(
        [&](fb::Transaction &tr, const WriteStatement &execute) {
            if (!mayStoreDocument(tr, qx, table, err)) {
                return false;
            }
            int ysh = 0;
            if (!readExistingDocState(tr, table, lsh, ysh, err)) {
                return false;
            }
            if (shFlag == 1 && ysh != 1) {
                execute(u"update "_s + table + u" set shr = "_s + QuotedStr(CurUser.Name) +
                        u", shsj = current_timestamp, ysh = 1 where lsh = "_s + QuotedStr(lsh));
            } else if (shFlag != 1 && ysh != 0) {
                execute(u"update "_s + table + u" set shr = null, shsj = null, ysh = 0 where lsh = "_s +
                        QuotedStr(lsh));
            }
            return true;
        },
        err, DocumentStateFailure, fb::Reuse::Once);
    if (written != WriteResult::Committed) {
        return false;
    }
    finishDocument(cmd, follow, err, true);
    return true;
}

bool TDm1::dmDjSc(int qx, QString &err, TCommandInfo cmd, const QString &table, const QString &lsh)
{
    err.clear();
    const WriteResult written = runWrite(
        [&](fb::Transaction &tr, const WriteStatement &execute) {
            if (!mayStoreDocument(tr, qx, table, err)) {
                return false;
            }
            int ysh = 0;
            switch (readDocState(tr, table, lsh, ysh, err)) {
            case DocCheck::Failed:
                return false;
            case DocCheck::Missing:
                break;
            case DocCheck::Found:
                if (ysh == 1) {
                    err = u"此单据已审核，如需删除请先反审本单！"_s;
                    return false;
                }
                execute(u"delete from "_s + table + u" where lsh = "_s + QuotedStr(lsh));
                break;
            }
            return true;
        },
        err, DocumentStateFailure, fb::Reuse::Once);
    if (written != WriteResult::Committed) {
        return false;
    }
    m_cmdList.AddCommand(cmd);
    return true;
}

bool TDm1::dmMbJr(const QString &, const QString &, QString &err, int, const DataPacket &)
{
    err.clear();
    return true;
}

bool TDm1::dmMbXg(const QString &, const QString &, QString &err, int, const DataPacket &)
{
    err.clear();
    return true;
}

// ---------------------------------------------------------------- numbering

QString TDm1::dmGetNewBianHao(const QString &ruleName)
{
    if (!m_sqlCon1->isOpen()) {
        return {};
    }
    try {
        fb::Transaction tr(*m_sqlCon1, readOptions());
        TBianHaoGuiZeInfo rule;
        if (!DuQuBianHaoGuiZe(tr, ruleName, rule)) {
            return {};
        }
        return XinBianHao(tr, rule, ruleName, clock().date());
    } catch (const std::exception &e) {
        gatewayLog(errorText(e), 20100316);
        return {};
    }
}

// ---------------------------------------------------------------- notifications

void TDm1::registerReceiver(ICommandReceiver *receiver)
{
    if (receiver && !m_receivers.contains(receiver)) {
        m_receivers.append(receiver);
    }
}

void TDm1::unregisterReceiver(ICommandReceiver *receiver)
{
    m_receivers.removeAll(receiver);
}

bool TDm1::deliverOne()
{
    TCommandInfo cmd;
    if (!m_cmdList.First(cmd)) {
        return false;
    }
    if (cmd.MessageID == MsgPermissionsChanged && cmd.Par1.toString() == CurUser.Name) {
        CurUser.QuanXian = cmd.Par2.toString();
    } else if (cmd.MessageID == MsgSettingsChanged) {
        const QStringList packets = cmd.neiRonPackets();
        DataPacket xtsz;
        if (!packets.isEmpty() && DataPacket::fromXml(packets.first(), xtsz)) {
            CurXtszInfo.readDecimalsAndTexts(xtsz, 0);
            CurXtszInfoChanged();
        }
    }
    // A receiver may close windows (and so unregister receivers) while it handles the notification.
    const QList<ICommandReceiver *> receivers = m_receivers;
    for (ICommandReceiver *r : receivers) {
        if (!m_receivers.contains(r)) {
            continue;
        }
        try {
            r->ExecuteCmd(cmd);
        } catch (const std::exception &e) {
            gatewayLog(QString::fromUtf8(e.what()), 201103041323);
        } catch (...) {
            gatewayLog(u"未知错误"_s, 201103041323);
        }
    }
    m_cmdList.DelFirstCommand();
    emit commandDelivered(cmd);
    return true;
}

void TDm1::onDeliveryTimer()
{
    deliverOne();
    m_tmr1.start(300);
}
