/*
 * Builds throwaway databases and logged-in sessions for tests, with helpers for files, processes
 * and the environment. The two template databases are made once per process, and each
 * TestAccountSet copies them into its own temporary home, so a test changes only its own copy.
 * Data is arranged and checked over a short-lived fb::Attachment per call, while TestSession goes
 * through TDm1 once makeCurrent() has pointed the global records at the home. Building a set
 * records failures as text, so ask isValid() before using it.
 */
#include "testfixtures.h"

#include <ctime>
#include <unistd.h>

#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/transaction.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {

const QString User = QStringLiteral("sysdba");
const QString Password = QStringLiteral("plumbcord");

// The order matters: the deletes empty the nine tables first, so the rows inserted into bhgz and
// ygzl at the end are the only ones left there.
QStringList initialisationList()
{
    QStringList l{u"update ygzl set kdl = 0"_s};
    for (const char16_t *t : {u"SHDZB", u"WLDWFL", u"WLDWZL", u"SPFL", u"SPZL", u"YGFL", u"YGZL", u"xtsz", u"bhgz"}) {
        l << u"delete from "_s + QString::fromUtf16(t);
    }
    l << u"insert into bhgz(stm, qz, bhw) values ('SHDZBST','No-','4204')"_s;
    l << u"insert into ygzl(id, ygxm, kdl, qx) values (001, '默认员工', 1,"_s + QuotedStr(QString(300, u'1')) + u")"_s;
    return l;
}

// The initialised data.mdb and an empty dymb.mdb, built once per process.
struct Templates
{
    QTemporaryDir dir;
    QString error;
    QString data() const { return dir.path() + u"/data.mdb"_s; }
    QString dymb() const { return dir.path() + u"/dymb.mdb"_s; }
};

// The first caller builds both files under the mutex; later callers get the same object. `built`
// is set before the work, so a failed build is not repeated and every later fixture reports the
// same error.
Templates &templates()
{
    static Templates t;
    static QMutex lock;
    static bool built = false;
    QMutexLocker locker(&lock);
    if (!built) {
        built = true;
        InstallSettings s;
        QString error;
        // The || stops at the first script that fails, so `error` holds that script's message.
        if (!createDatabaseFromScript(t.data(), u"data.sql"_s, s, &error) ||
            !createDatabaseFromScript(t.dymb(), u"dymb.sql"_s, s, &error)) {
            t.error = u"schema: "_s + error;
        } else {
            try {
                // Local to this block, so the connection object is gone before a fixture copies
                // data.mdb.
                fb::Attachment a;
                a.open(t.data(), User, Password);
                for (const QString &sql : initialisationList()) {
                    a.execute(sql);
                }
            } catch (const std::exception &e) {
                t.error = u"initialisation: "_s + QString::fromUtf8(e.what());
            }
        }
    }
    return t;
}

} // namespace

// Stops at the first failing step with m_error set. The folders must exist before the copies,
// because QFile::copy() does not create them.
TestAccountSet::TestAccountSet() : m_dir(std::make_unique<QTemporaryDir>())
{
    Templates &t = templates();
    if (!t.error.isEmpty()) {
        m_error = t.error;
        return;
    }
    if (!m_dir->isValid() || !QDir().mkpath(path()) || !QDir().mkpath(home() + u"set"_s)) {
        m_error = u"cannot create the temporary home"_s;
        return;
    }
    if (!QFile::copy(t.data(), dataFile()) || !QFile::copy(t.dymb(), path() + u"dymb.mdb"_s)) {
        m_error = u"cannot copy the template databases"_s;
        return;
    }
    // QFile::copy() takes over the source's permissions; these calls make both copies readable and
    // writable by the owner whatever those were.
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(path() + u"dymb.mdb"_s, QFile::ReadOwner | QFile::WriteOwner);
}

TestAccountSet::~TestAccountSet() = default;

QString TestAccountSet::home() const
{
    return m_dir->path() + u'/';
}
QString TestAccountSet::path() const
{
    return home() + u"data/zt1/"_s;
}
QString TestAccountSet::dataFile() const
{
    return path() + u"data.mdb"_s;
}
QString TestAccountSet::logFile() const
{
    return home() + u"set/Log.txt"_s;
}

// Replaces process-wide records, so the last set made current wins. A test that uses two sets must
// call this again when it switches.
void TestAccountSet::makeCurrent() const
{
    AppInfo = TAppInfo_vo{u"Sendora_单机版"_s,       home(),       home() + u"data/"_s, home() + u"set/"_s, logFile(),
                          home() + u"set/Set.Ini"_s, u"16.10.01"_s};
    CurZtInfo = TZtInfo{u"测试账套"_s, path(), u"zt1"_s, path() + u"Set.Ini"_s, TServerSet{}};
    CurUser = TUser{};
    CurXtszInfo = TXtszInfo{};
}

// All statements share one transaction. When one throws, commit() is not reached, so none of the
// list is committed.
void TestAccountSet::execute(const QStringList &sqls) const
{
    fb::Attachment a;
    a.open(dataFile(), User, Password);
    fb::Transaction tr(a);
    for (const QString &sql : sqls) {
        tr.execute(sql);
    }
    tr.commit();
}

DataPacket TestAccountSet::query(const QString &sql) const
{
    fb::Attachment a;
    a.open(dataFile(), User, Password);
    return a.query(sql);
}

// No row gives an invalid QVariant. To tell a missing row from a null column, use query() and look
// at rowCount().
QVariant TestAccountSet::scalar(const QString &sql) const
{
    const DataPacket p = query(sql);
    return p.rowCount() > 0 ? p.value(0, 0) : QVariant();
}

// The ids are fixed, so call this once per set.
void TestAccountSet::addMasterData() const
{
    execute({
        u"insert into wldwzl(id, dwmc) values ('20170501000000001', '客户甲')"_s,
        u"insert into wldwzl(id, dwmc) values ('20170501000000002', '客户乙')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj) values ('20170501000000003', '螺丝', 'M6', '个', 1.5)"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj) values ('20170501000000004', '螺母', 'M6', '个', 0.8)"_s,
        u"insert into ygzl(id, ygxm, kdl) values ('20170501000000005', '张三', 0)"_s,
    });
}

// Each line is 1.5 * 2 = 3, so djje is lines * 3: 6 for the default two lines. The header and its
// lines are committed together.
void TestAccountSet::addNote(const QString &lsh, const QString &djbh, int lines, int ysh) const
{
    QStringList sqls{u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh) values ("_s + QuotedStr(lsh) +
                     u","_s + QuotedStr(djbh) + u", '客户甲', '默认员工', '2017-5-9', "_s + QString::number(lines * 3) +
                     u", 1, "_s + QString::number(ysh) + u")"_s};
    for (int i = 1; i <= lines; ++i) {
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(lsh) + u","_s +
                    QString::number(i) + u", '螺丝', 'M6', '个', 1.5, 2, 3)"_s;
    }
    execute(sqls);
}

// The reason for a refused login, left in `msg`, is dropped. An empty password is still passed as
// a hash, not as an empty string.
bool loginDefaultOperator(TDm1 &dm, const TestAccountSet &set)
{
    set.makeCurrent();
    QString msg;
    return dm.dmDenLuYanZen(u"默认员工"_s, passwordHash({}), msg);
}

// With an invalid set, `dm` stays null and `ok` false. The signal is connected before the login,
// so anything delivered during it is collected too.
TestSession::TestSession(bool withMasterData)
{
    if (!set.isValid())
        return;
    if (withMasterData)
        set.addMasterData();
    dm = std::make_unique<TDm1>();
    QObject::connect(dm.get(), &TDm1::commandDelivered, dm.get(),
                     [this](const TCommandInfo &cmd) { delivered << cmd; });
    ok = loginDefaultOperator(*dm, set);
}

// Members go in reverse order: `dm` is destroyed before `set` removes the temporary folder.
TestSession::~TestSession() = default;

// Remembers the old length and returns what was added after it: with 3 collected earlier and 2
// queued, `from` is 3 and the last 2 come back. Without a module the result is empty.
QList<TCommandInfo> TestSession::deliverAll()
{
    const qsizetype from = delivered.size();
    while (dm && dm->deliverOne()) {
    }
    return delivered.mid(from);
}

QString passwordHash(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString DumpAllTables(const QString &database)
{
    fb::Attachment att;
    att.open(database, u"sysdba"_s, u"plumbcord"_s);
    // A null system flag counts as a user table, views are left out by their non-null view_blr,
    // and trim drops the padding of the names.
    const DataPacket tables = att.query(u"select trim(rdb$relation_name) from rdb$relations "
                                        "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                        "order by 1"_s);
    QStringList out;
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.value(t, 0).toString();
        const DataPacket rows = att.query(u"select * from "_s + table);
        QStringList lines;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            // Null gets a mark of its own, so it differs from an empty text in the dump.
            for (int c = 0; c < rows.fieldCount(); ++c)
                cells << (rows.value(r, c).isNull() ? u"<null>"_s : rows.value(r, c).toString());
            lines << cells.join(u'|');
        }
        // The select has no order, so sorting keeps the storage order of the rows out of the
        // comparison.
        lines.sort();
        out << u"["_s + table + u"] "_s + QString::number(rows.rowCount()) << lines;
    }
    return out.join(u'\n');
}

QByteArray ReadFileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFileBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    // Writes are buffered, so a full disk may show only at flush(); its result therefore counts as
    // well.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString ScreenshotPath(const QString &fileName)
{
    const QString dir = qEnvironmentVariable("SENDORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        return QDir(dir).filePath(fileName);
    }
    // Static, so the folder outlives this call and all screenshots of the run share it.
    static QTemporaryDir run;
    return run.filePath(fileName);
}

// {"--password", "x"} becomes {"--password-file", ".../pw1"}. A final "--password" without a value
// is passed on unchanged. The static counter gives each file a new name, so files from earlier
// calls stay valid.
QStringList WithPasswordFile(const QStringList &args, int ownerUid)
{
    static QTemporaryDir folder;
    static int count = 0;
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString value;
        if (args.at(i) == QLatin1String("--password") && i + 1 < args.size())
            value = args.at(++i);
        else if (args.at(i).startsWith(QLatin1String("--password=")))
            value = args.at(i).mid(11);
        else {
            out << args.at(i);
            continue;
        }
        const QString file = folder.filePath(QStringLiteral("pw%1").arg(++count));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(value.toUtf8() + "\n");
            f.close();
        }
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Another user must be able to reach the file: group and others get only the execute bit
        // on the folder, enough to open a known name but not to list. gid -1 leaves the group as
        // it is.
        if (ownerUid >= 0) {
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                     QFileDevice::ExeOther);
            if (::chown(QFile::encodeName(file).constData(), uid_t(ownerUid), gid_t(-1)) != 0)
                qWarning("chown of the password file failed");
        }
        out << QStringLiteral("--password-file") << file;
    }
    return out;
}

ScopedTimeZone::ScopedTimeZone(const char *zone) : m_old(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // qgetenv() gives a null array for an unset variable and an empty one for an empty value, so
    // both states are restored exactly.
    if (m_old.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_old);
    ::tzset();
}

// A program that does not start gives the default result: exitCode -1 with `crashed` false. One
// killed for running too long comes back with `crashed` true.
ProcessRun RunProcess(const QString &program, const QStringList &args, const QByteArray &input, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return {};
    if (!input.isEmpty())
        p.write(input);
    // The channel closes once pending input is written, so a program reading standard input sees
    // its end instead of waiting.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    // Collects the process after kill(); when it has already finished, this returns at once.
    p.waitForFinished(5000);
    ProcessRun r;
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = r.crashed ? -1 : p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
