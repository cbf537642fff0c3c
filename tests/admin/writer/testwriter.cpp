// sendora-testwriter: the program's part in the tests that run several processes on one account set, built
// from the gateway alone (the windows add nothing there and would only make each start slower).
//
//   sendora-testwriter program HOME DIR LOG [NOTES]
//       As the program: takes the home's instance lock, makes the backups sendora-admin asks for, logs into
//       the account set in folder DIR as 默认员工 and saves notes of five lines through the document store, as
//       the note window does, NOTES of them (0 or none: until it is stopped), with the catalogue open all the
//       while as the program has it. Each saved note appends "saved LSH MICROSECONDS" to LOG, each refused save
//       "refused TEXT". Prints "logged-in" when it is in, or "refused TEXT" and exits 3 when the login fails.
//       SIGTERM ends it after the note in hand, its databases closed.
//   sendora-testwriter open HOME DIR
//       A second program trying to open the account set: prints "logged-in" and exits 0 when it got in,
//       prints "refused TEXT" and exits 3 when not.
//   sendora-testwriter check HOME DIR LOG...
//       Opens the account set and checks it: every note a LOG names as saved is there with its number, every
//       note has its five lines carrying its number, no number twice. Prints "ok NOTES" and exits 0, or
//       "bad WHY" and exits 1.

#include "common/datapacket.h"
#include "common/inifile.h"
#include "common/stopsignals.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/backupserver.h"
#include "gateway/installsettings.h"
#include "gateway/instancelock.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Lines = 5;

QStringList noteStatements()
{
    QStringList sqls{u"insert into shdzb(lsh, djbh, jsr, ywrq, djje, yx, lry) values ('||L|S|H||', '||D|J|B|H||', "
                     u"'默认员工', current_date, 15, 1, '默认员工')"_s};
    for (int i = 1; i <= Lines; ++i)
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values ('||L|S|H||', "_s +
                    QString::number(i) + u", '螺丝', 'M6', '个', 1.5, 2, 3, '||D|J|B|H||')"_s;
    return sqls;
}

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Appends one line with one write(): whatever a kill leaves is whole lines.
void append(int fd, const QString &line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
}

// Messages of the gateway (a refused login, a refused save) as text instead of boxes.
QString g_lastMessage;

// The home and the account set as the chooser leaves them.
void choose(TDm1 &dm, const QString &home, const QString &dir)
{
    SetAppInfo(home);
    SetMessageHandler([](MessageKind, const QString &, const QString &text) {
        g_lastMessage = text;
        return false;
    });
    dm.applySettings(InstallSettings::load(IniFile(AppInfo.IniFile)));
    CurZtInfo = TZtInfo();
    CurZtInfo.Name = dir;
    CurZtInfo.DirName = dir;
    CurZtInfo.Path = AppInfo.DataPath + dir + u'/';
    CurZtInfo.IniFile = CurZtInfo.Path + u"Set.Ini"_s;
}

bool logIn(TDm1 &dm, bool tell = true)
{
    QString msg;
    const QString emptyHash = QString::fromLatin1(QCryptographicHash::hash({}, QCryptographicHash::Md5).toHex());
    if (!dm.dmDenLuYanZen(u"默认员工"_s, emptyHash, msg)) {
        say(u"refused "_s + (g_lastMessage.isEmpty() ? msg : g_lastMessage).replace(u'\n', u' '));
        return false;
    }
    if (tell)
        say(u"logged-in"_s);
    return true;
}

int program(const QStringList &args)
{
    const QString home = args.value(0), dir = args.value(1);
    SetAppInfo(home);
    TInstanceLock lock(AppInfo.SetPath);
    if (!lock.tryLock()) {
        say(u"refused 程序目录正被另一个程序使用"_s);
        return 3;
    }
    const InstallSettings settings = InstallSettings::load(IniFile(AppInfo.IniFile));
    const TBackupServer server(AppInfo, settings);
    TDm1 dm;
    choose(dm, home, dir);
    // The program keeps the catalogue open from its chooser on.
    TCatalogue catalogue = dm.ZangTaoLieBiao(settings);
    if (!catalogue.open()) {
        say(u"refused "_s + g_lastMessage.replace(u'\n', u' '));
        return 3;
    }
    if (!logIn(dm))
        return 3;
    const int log =
        ::open(QFile::encodeName(args.value(2)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0)
        return 1;
    const int notes = args.value(3).toInt();
    const QStringList cmds = noteStatements();
    for (int i = 0; (notes == 0 || i < notes) && StopSignal() == 0; ++i) {
        QString lsh, err;
        TCommandInfo cmd;
        cmd.MessageID = MsgRecordAdded;
        QElapsedTimer took;
        took.start();
        if (dm.dmDjbcA(cmds, QVariant(), lsh, err, u"Shdzbst"_s, cmd, Qx::SonHuoDanTianJia)) {
            const qint64 micros = took.nsecsElapsed() / 1000;
            TCommandInfo drained;
            while (dm.commandList().First(drained))
                dm.commandList().DelFirstCommand();
            append(log, u"saved "_s + lsh + u' ' + QString::number(micros));
        } else {
            append(log, u"refused "_s + err.replace(u'\n', u' '));
        }
    }
    ::close(log);
    return 0;
}

int openSet(const QStringList &args)
{
    TDm1 dm;
    choose(dm, args.value(0), args.value(1));
    return logIn(dm) ? 0 : 3;
}

int check(const QStringList &args)
{
    QSet<QString> logged;
    for (const QString &name : args.mid(2)) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("saved "))
                logged.insert(QString::fromUtf8(line.split(' ').value(1)));
    }
    TDm1 dm;
    choose(dm, args.value(0), args.value(1));
    if (!logIn(dm, false))
        return 1;
    QList<DataPacket> data;
    if (!dm.dmGetSj1({u"select z.lsh, z.djbh, count(c.xh), sum(case when c.bz = z.djbh then 1 else 0 end) from shdzb z "
                      u"left join shdcb c on c.lsh = z.lsh group by z.lsh, z.djbh"_s},
                     Qx::WuXu, data)) {
        say(u"bad "_s + g_lastMessage.replace(u'\n', u' '));
        return 1;
    }
    const DataPacket &notes = data.first();
    QSet<QString> stored, numbers;
    for (int r = 0; r < notes.rowCount(); ++r) {
        const QString lsh = notes.value(r, 0).toString(), djbh = notes.value(r, 1).toString();
        if (notes.value(r, 2).toInt() != Lines || notes.value(r, 3).toInt() != Lines) {
            say(u"bad note %1 (%2) has %3 lines"_s.arg(lsh, djbh).arg(notes.value(r, 2).toInt()));
            return 1;
        }
        if (numbers.contains(djbh)) {
            say(u"bad number %1 twice"_s.arg(djbh));
            return 1;
        }
        numbers.insert(djbh);
        stored.insert(lsh);
    }
    for (const QString &lsh : std::as_const(logged)) {
        if (!stored.contains(lsh)) {
            say(u"bad note %1 was saved and is gone"_s.arg(lsh));
            return 1;
        }
    }
    say(u"ok %1"_s.arg(notes.rowCount()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // SIGTERM ends the saving after the note in hand, and the program closes its databases as it ends.
    BlockStopSignals();
    WatchStopSignals([](int) {});
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == u"program"_s && args.size() >= 4)
        return program(args.mid(1));
    if (mode == u"open"_s && args.size() == 3)
        return openSet(args.mid(1));
    if (mode == u"check"_s && args.size() >= 3)
        return check(args.mid(1));
    std::fputs("usage: sendora-testwriter program HOME DIR LOG [NOTES] | open HOME DIR | check HOME DIR LOG...\n",
               stderr);
    return 2;
}
