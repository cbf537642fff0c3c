/*
 * Turns a command line into calls on the gateway's catalogue, backup and restore functions, and
 * their outcome into an exit status. run() installs a message handler that writes to the error
 * stream, then dispatches to one method per command. The commands that work on an existing home
 * share a path: parse the options, let openHome() check the folder and set the global paths, load
 * the settings, then open the catalogue. Commands that need the management password must call
 * answerPasswordPrompts() before the step that asks for it. Both handlers are process-wide and are
 * cleared when run() ends.
 */
#include "admin/admincommands.h"

#include "admin/secretfile.h"
#include "admin/terminalpassword.h"
#include "common/datapacket.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/backupserver.h"
#include "gateway/installsettings.h"
#include "gateway/instancelock.h"
#include "gateway/session.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <optional>
#include <stdexcept>

namespace {

// A stored text for a line of the list: control characters as escapes (\t, \n, \r, \xHH), so a name can
// neither split the line nor send sequences to the terminal.
QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled so that the escapes stay unambiguous: a real tab prints as \t,
        // while a stored backslash followed by t prints as \\t. Control characters without a short
        // form get at least two hex digits, so the escape character 0x1B prints as \x1b.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Options that stand alone, without a value.
const QStringList kFlags{QStringLiteral("accept-unchecked"), QStringLiteral("use-existing")};

// Takes "--key VALUE" or "--key=VALUE" options (and the flags above) after the positional arguments; false on
// anything else.
bool parseOptions(const QStringList &args, const QStringList &known, QStringList &positional,
                  QHash<QString, QString> &options, QString &problem)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        QString key = a.mid(2);
        QString value;
        // Only the first equals sign separates key from value, so "--remark=a=b" gives the key
        // "remark" and the value "a=b".
        const qsizetype eq = key.indexOf(QLatin1Char('='));
        if (kFlags.contains(key)) {
            value = QStringLiteral("1");
        } else if (eq >= 0) {
            value = key.mid(eq + 1);
            key.truncate(eq);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like, so a value may
            // itself begin with dashes. Advancing i here keeps it from being read again as an
            // option or a positional argument.
            value = args.at(++i);
        } else {
            problem = QStringLiteral("选项 --%1 缺少取值").arg(key);
            return false;
        }
        // The key is checked after its value has been found, so an unknown option at the very end
        // of the line is reported as lacking a value, not as unknown.
        if (!known.contains(key)) {
            problem = QStringLiteral("未知选项 --%1").arg(key);
            return false;
        }
        // insert() replaces an earlier entry, so when an option is repeated the last value counts.
        options.insert(key, value);
    }
    return true;
}

// The management password's prompts: answered from the file named by --password-file, else by --password
// (kept for old scripts, with a warning: every user of the machine sees a command line), else read from
// standard input. False, with the reason told, when the password file cannot be used.
bool answerPasswordPrompts(const QHash<QString, QString> &options, QTextStream &err)
{
    // The optional keeps "no password given" apart from "an empty password given": an empty first
    // line in the password file still answers the prompt, while an unset value sends the question
    // to standard input.
    std::optional<QString> password;
    if (options.contains(QStringLiteral("password-file"))) {
        QByteArray line;
        if (!ReadSecretFile(options.value(QStringLiteral("password-file")), QStringLiteral("密码文件"), err, line))
            return false;
        password = QString::fromUtf8(line);
    } else if (options.contains(QStringLiteral("password"))) {
        err << QStringLiteral("警告：--password 会出现在进程列表中，本机其他用户都能看到；请改用 --password-file "
                              "或从标准输入输入。")
            << Qt::endl;
        password = options.value(QStringLiteral("password"));
    }
    // The handler is called after this function has returned, so it captures the password by
    // value. It stays installed until run() clears it on the way out.
    SetInputHandler([password](const QString &prompt, QString &text) {
        // The file answers the management password; a server's login (when the settings lack it) is typed.
        if (password && prompt.startsWith(QStringLiteral("请输入管理密码"))) {
            text = *password;
            return true;
        }
        return readPasswordFromTerminal(prompt, text);
    });
    return true;
}

} // namespace

AdminCommands::AdminCommands(QTextStream &err) : m_out(err), m_err(err) {}

AdminCommands::AdminCommands(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

QString AdminCommands::usage()
{
    return QStringLiteral(
        "用法：\n"
        "  sendora-admin init HOME\n"
        "  sendora-admin create HOME --name 账套名 --dir 文件夹名 [--remark 备注] [--password-file 密码文件]\n"
        "                [--server 主机[/端口] --data 服务器上的账套数据库 --templates 服务器上的模板数据库\n"
        "                 [--use-existing]]\n"
        "  sendora-admin list HOME\n"
        "  sendora-admin backup HOME --dir 文件夹名 --to 备份文件\n"
        "  sendora-admin restore HOME --dir 文件夹名 --from 备份文件 [--password-file 密码文件] [--accept-unchecked]\n"
        "  sendora-admin keygen 密钥文件\n"
        "  sendora-admin pack-update 程序文件 升级文件\n"
        "  sendora-admin sign-update 密钥文件 升级文件\n"
        "管理密码从密码文件（仅所有者可读）的第一行或标准输入读取。\n");
}

QString AdminCommands::help()
{
    // The synopsis is taken from usage(), so a changed command line needs editing there, while the
    // descriptions below it are edited here.
    return QStringLiteral(
               "sendora-admin：送货单管理的命令行工具，建立程序文件夹，新建、列出、备份和恢复其中的账套。\n\n") +
           usage() +
           QStringLiteral(
               "\n命令：\n"
               "  init     建立程序文件夹 HOME：set/Set.Ini、账套列表 data/main.mdb 和模板账套 defzt/；\n"
               "           已有的部分保持不变。\n"
               "  create   在 HOME 中新建账套：账套名 --name，文件夹名 --dir（只能用 a-z 和 0-9），备注 --remark；\n"
               "           需要管理密码。\n"
               "  list     每个账套一行：账套名、文件夹、备注和建立时间，以制表符分隔。\n"
               "  backup   把文件夹为 --dir 的账套备份到 --to（扩展名 .VoBak，旁边另写 .sha256 校验文件）；\n"
               "           不覆盖已有的文件；程序正在使用账套时也可以备份。\n"
               "  restore  用 --from 的备份恢复文件夹为 --dir 的账套；需要管理密码；程序正在使用此程序文件夹时拒绝。\n"
               "           没有校验文件的备份须加 --accept-unchecked。\n"
               "  --help      显示本说明。\n"
               "  --version   显示版本。\n"
               "\n"
               "HOME 是程序文件夹；送货单管理程序默认使用 ~/.local/share/sendora。\n"
               "退出状态：0 成功，1 被拒绝或失败，2 命令行有误。\n");
}

int AdminCommands::run(const QStringList &arguments)
{
    // The system's boxes become lines on standard error; a question is answered no.
    QTextStream &err = m_err;
    SetMessageHandler([&err](MessageKind kind, const QString &, const QString &text) {
        err << text;
        // An error box's detail went to the log only; say where it is.
        if (kind == MessageKind::Error && !AppInfo.LogFile.isEmpty())
            err << QStringLiteral("（详细信息见 ") << QDir::toNativeSeparators(AppInfo.LogFile) << QStringLiteral("）");
        err << Qt::endl;
        return false;
    });
    // The destructor clears both handlers on every way out of run(), early returns and exceptions
    // included. They must not outlive the call, because the message handler holds a reference to
    // this object's error stream.
    struct Restore
    {
        ~Restore()
        {
            SetMessageHandler({});
            SetInputHandler({});
        }
    } resetHandlers;

    if (arguments.isEmpty()) {
        m_err << usage();
        return Usage;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        m_out << help();
        return Ok;
    }
    if (command == QLatin1String("--version")) {
        m_out << QStringLiteral("sendora-admin ") << ProgramVersion() << Qt::endl;
        return Ok;
    }
    try {
        if (command == QLatin1String("init"))
            return init(rest);
        if (command == QLatin1String("create"))
            return create(rest);
        if (command == QLatin1String("list"))
            return list(rest);
        if (command == QLatin1String("backup"))
            return backup(rest);
        if (command == QLatin1String("restore"))
            return restore(rest);
        if (command == QLatin1String("keygen"))
            return keygen(rest);
        if (command == QLatin1String("pack-update"))
            return packUpdate(rest);
        if (command == QLatin1String("sign-update"))
            return signUpdate(rest);
    } catch (const std::exception &e) {
        // The error log itself could not be written (a read-only set/ folder).
        m_err << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return Failed;
    }
    // Reached when no command name matched, since each matching branch above returns or throws.
    m_err << QStringLiteral("未知命令：") << command << Qt::endl << usage();
    return Usage;
}

int AdminCommands::init(const QStringList &args)
{
    if (args.size() != 1) {
        m_err << usage();
        return Usage;
    }
    const QString home = args.first();
    SetAppInfo(home);
    QString error;
    if (!ensureAppHome(home, &error)) {
        m_err << error << Qt::endl;
        return Failed;
    }
    m_err << QStringLiteral("程序文件夹已就绪：") << QDir::toNativeSeparators(makeAppInfo(home).AppPath) << Qt::endl;
    return Ok;
}

int AdminCommands::create(const QStringList &args)
{
    QStringList positional;
    QHash<QString, QString> options;
    QString problem;
    const QStringList known{
        QStringLiteral("name"),     QStringLiteral("dir"),           QStringLiteral("remark"),
        QStringLiteral("password"), QStringLiteral("password-file"), QStringLiteral("server"),
        QStringLiteral("data"),     QStringLiteral("templates"),     QStringLiteral("use-existing")};
    // The result is kept instead of acted on at once, so that parse errors and wrong combinations
    // of options share the one usage message below.
    const bool parsed = parseOptions(args, known, positional, options, problem);
    const bool onServer = options.contains(QStringLiteral("server"));
    // --server requires both --data and --templates, and that pair is refused without --server.
    // With --server and --data alone, onServer is true and the bracket is false, so the two differ
    // and the usage is shown.
    if (!parsed || positional.size() != 1 || !options.contains(QStringLiteral("name")) ||
        !options.contains(QStringLiteral("dir")) ||
        onServer != (options.contains(QStringLiteral("data")) && options.contains(QStringLiteral("templates")))) {
        // problem is empty when parsing succeeded but an argument is missing or the combination is
        // wrong; then the usage alone is printed.
        if (!problem.isEmpty())
            m_err << problem << Qt::endl;
        m_err << usage();
        return Usage;
    }

    TAppInfo_vo app;
    if (!openHome(positional.first(), app))
        return Failed;
    const InstallSettings settings = InstallSettings::load(IniFile(app.IniFile));

    // The password file is read before the catalogue is opened, so an unusable file ends the
    // command early. The prompts must in any case be in place before XinJianZangTao(), because a
    // creation asks for the management password.
    if (!answerPasswordPrompts(options, m_err))
        return Failed;

    TCatalogue catalogue(app, settings);
    if (!catalogue.open())
        return Failed;

    TZtXinXi given{options.value(QStringLiteral("name")),
                   options.value(QStringLiteral("dir")),
                   options.value(QStringLiteral("remark")),
                   {}};
    if (options.contains(QStringLiteral("server"))) {
        // A malformed server text counts as a command line error and returns Usage, although it is
        // noticed only after the catalogue has been opened.
        if (!TServerSet::parseServer(options.value(QStringLiteral("server")), given.Server)) {
            m_err << QStringLiteral("服务器应写作 主机 或 主机/端口：") << options.value(QStringLiteral("server"))
                  << Qt::endl;
            return Usage;
        }
        given.Server.DataDb = options.value(QStringLiteral("data"));
        given.Server.DymbDb = options.value(QStringLiteral("templates"));
    }
    // The one question of a creation: whether databases already on the server are used as they are.
    if (options.contains(QStringLiteral("use-existing"))) {
        QTextStream &err = m_err;
        // This replaces the handler from run() for the rest of the command. Only a Question is
        // answered yes; other kinds are printed and still return false. Without --use-existing the
        // handler from run() stays in force and answers no.
        SetMessageHandler([&err](MessageKind kind, const QString &, const QString &text) {
            err << text << Qt::endl;
            return kind == MessageKind::Question;
        });
    }
    // The callback supplies the details of the new set: it copies the command line's values into
    // info and checks them. An empty text from checkZtXinXi() means they are acceptable; otherwise
    // the text is shown through the message handler and false is returned.
    const bool created = catalogue.XinJianZangTao([&given](TZtXinXi &info) {
        info = given;
        const QString message = checkZtXinXi(info);
        if (message.isEmpty())
            return true;
        ShowTiShi(message);
        return false;
    });
    return created ? Ok : Failed;
}

bool AdminCommands::openHome(const QString &home, TAppInfo_vo &app)
{
    // app is filled before the check, so it holds paths even when false is returned, and callers
    // must not go on with it. The global paths are set only after the check, so a mistyped folder
    // never becomes the current home.
    app = makeAppInfo(home);
    // Only an existing home: a mistyped path must not quietly become a new installation.
    if (!QFileInfo(app.DataPath + QStringLiteral("main.mdb")).isFile()) {
        m_err << QStringLiteral("%1 不是程序文件夹（缺少 data/main.mdb），请先运行 sendora-admin init。")
                     .arg(QDir::toNativeSeparators(app.AppPath))
              << Qt::endl;
        return false;
    }
    SetAppInfo(home);
    return true;
}

namespace {

// One HOME and the given options, each required one present; prints the usage otherwise.
bool parseCommand(QTextStream &err, const QStringList &args, const QStringList &known, const QStringList &required,
                  QString &home, QHash<QString, QString> &options)
{
    QStringList positional;
    QString problem;
    bool ok = parseOptions(args, known, positional, options, problem) && positional.size() == 1;
    // A required key must also be listed in known, or parseOptions() rejects it as unknown.
    // backup() therefore passes the same list twice, and restore() adds its optional keys to the
    // required ones.
    for (const QString &key : required)
        ok = ok && options.contains(key);
    if (!ok) {
        if (!problem.isEmpty())
            err << problem << Qt::endl;
        err << AdminCommands::usage();
        return false;
    }
    home = positional.first();
    return true;
}

// The catalogue row of folder `dir` (letter case ignored): its name, or false with the message printed.
bool findAccountSet(QTextStream &err, TCatalogue &catalogue, const QString &dir, QString &name, QString &dirName)
{
    DataPacket list;
    if (!catalogue.GetZtList(list)) {
        ShowTiShi(QStringLiteral("取得账套列表失败!"));
        return false;
    }
    const int ztm = list.fieldIndex(u"ztm");
    const int ztdir = list.fieldIndex(u"ztdir");
    for (int r = 0; r < list.rowCount(); ++r) {
        // The first match wins, and dirName returns the folder as the catalogue spells it: "--dir
        // ABC" finds a stored "abc" and hands back "abc". Callers pass that spelling on, which
        // matters on a file system that distinguishes letter case.
        if (list.value(r, ztdir).toString().compare(dir, Qt::CaseInsensitive) == 0) {
            name = list.value(r, ztm).toString();
            dirName = list.value(r, ztdir).toString();
            return true;
        }
    }
    err << QStringLiteral("没有文件夹为 %1 的账套。").arg(dir) << Qt::endl;
    return false;
}

} // namespace

int AdminCommands::list(const QStringList &args)
{
    QString home;
    QHash<QString, QString> options;
    // Both lists are empty, so this command accepts HOME and nothing else; giving it an option is
    // a usage error.
    if (!parseCommand(m_err, args, {}, {}, home, options))
        return Usage;
    TAppInfo_vo app;
    if (!openHome(home, app))
        return Failed;
    const InstallSettings settings = InstallSettings::load(IniFile(app.IniFile));
    TCatalogue catalogue(app, settings);
    if (!catalogue.open())
        return Failed;
    DataPacket rows;
    if (!catalogue.GetZtList(rows)) {
        ShowTiShi(QStringLiteral("取得账套列表失败!"));
        return Failed;
    }
    const int ztm = rows.fieldIndex(u"ztm");
    const int ztdir = rows.fieldIndex(u"ztdir");
    const int bz = rows.fieldIndex(u"bz");
    const int jlrq = rows.fieldIndex(u"jlrq");
    // The creation time is formatted here from a date and so needs no escaping. A row without a
    // valid one ends in an empty column, which keeps the number of tabs per line the same.
    for (int r = 0; r < rows.rowCount(); ++r) {
        // One line per set: tabs and line breaks (and any other control character, which could also drive the
        // terminal) inside a stored text are shown escaped, never raw.
        m_out << printable(rows.value(r, ztm).toString()) << '\t' << printable(rows.value(r, ztdir).toString()) << '\t'
              << printable(rows.value(r, bz).toString()) << '\t'
              << rows.value(r, jlrq).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << Qt::endl;
    }
    return Ok;
}

int AdminCommands::backup(const QStringList &args)
{
    QString home;
    QHash<QString, QString> options;
    const QStringList keys{QStringLiteral("dir"), QStringLiteral("to")};
    if (!parseCommand(m_err, args, keys, keys, home, options))
        return Usage;
    TAppInfo_vo app;
    if (!openHome(home, app))
        return Failed;
    const InstallSettings settings = InstallSettings::load(IniFile(app.IniFile));

    // The path is made absolute because a running program may have another working directory. The
    // extension is settled before the test below, so the name tested is the name that gets
    // written.
    const QString file = ZtbfKuoZhanMing(QFileInfo(options.value(QStringLiteral("to"))).absoluteFilePath());
    // A scheduled backup never replaces an older file (nor a link standing there), and says so.
    if (const QFileInfo target(file); target.exists() || target.isSymLink()) {
        m_err << QStringLiteral("备份文件已存在，不会覆盖：") << QDir::toNativeSeparators(file) << Qt::endl;
        return Failed;
    }
    // The running program holds its databases alone; it makes the backup itself when asked.
    QString error;
    qint64 program = 0;
    // Only NoProgram continues to the direct backup below. A failure reported by the running
    // program ends the command, because that program still holds the databases and opening them
    // here would conflict with it.
    switch (AskRunningProgramToBackUp(app, options.value(QStringLiteral("dir")), file, {}, &error, &program)) {
    case TRemoteBackup::Done:
        m_err << QStringLiteral("账套数据备份成功！") << QDir::toNativeSeparators(file)
              << QStringLiteral("（由正在运行的程序完成，进程 %1）").arg(program) << Qt::endl;
        return Ok;
    case TRemoteBackup::Failed:
        WriteLog(error, app.LogFile, 201110280827);
        ShowTiShi(error);
        return Failed;
    case TRemoteBackup::NoProgram:
        break;
    }

    TCatalogue catalogue(app, settings);
    if (!catalogue.open())
        return Failed;
    QString name, dirName;
    if (!findAccountSet(m_err, catalogue, options.value(QStringLiteral("dir")), name, dirName))
        return Failed;
    // The catalogue was needed only to find the stored folder name, so it is closed before the
    // backup begins.
    catalogue.close();
    if (!ZangTaoBeiFen(app, settings, dirName, file, {}, &error)) {
        WriteLog(error, app.LogFile, 201110280827);
        ShowTiShi(error);
        return Failed;
    }
    m_err << QStringLiteral("账套数据备份成功！") << QDir::toNativeSeparators(file) << Qt::endl;
    return Ok;
}

int AdminCommands::restore(const QStringList &args)
{
    QString home;
    QHash<QString, QString> options;
    const QStringList required{QStringLiteral("dir"), QStringLiteral("from")};
    if (!parseCommand(m_err, args,
                      required + QStringList{QStringLiteral("password"), QStringLiteral("password-file"),
                                             QStringLiteral("accept-unchecked")},
                      required, home, options))
        return Usage;
    TAppInfo_vo app;
    if (!openHome(home, app))
        return Failed;
    const InstallSettings settings = InstallSettings::load(IniFile(app.IniFile));

    const QString file = QFileInfo(options.value(QStringLiteral("from"))).absoluteFilePath();
    // The cheap check comes first, so a mistyped file name ends the command before the lock is
    // taken or a password is asked for.
    if (!QFileInfo(file).isFile()) {
        ShowTiShi(QStringLiteral("备份文件不存在！"));
        return Failed;
    }

    // The lock is a local object declared ahead of the catalogue, so it lasts through the whole
    // restore and is destroyed after the catalogue. Moving it into a narrower scope would let the
    // program start on the home halfway through.
    TInstanceLock lock(app.SetPath);
    qint64 holder = 0;
    if (!lock.tryLock(&holder)) {
        // The process number is shown only when it is known; a holder of 0 leaves the bracketed
        // part out.
        m_err << QStringLiteral("程序正在使用此程序文件夹%1，请先关闭程序再恢复账套数据。")
                     .arg(holder > 0 ? QStringLiteral("（进程 %1）").arg(holder) : QString())
              << Qt::endl;
        return Failed;
    }

    TCatalogue catalogue(app, settings);
    if (!catalogue.open())
        return Failed;
    QString name, dirName;
    if (!findAccountSet(m_err, catalogue, options.value(QStringLiteral("dir")), name, dirName))
        return Failed;
    // A restore overwrites a whole account set: it takes the management password, like deleting one.
    if (!answerPasswordPrompts(options, m_err))
        return Failed;
    // The password is asked for through the input handler installed just above, so these two steps
    // cannot change places. A refusal returns before anything in the account set has been touched.
    if (!catalogue.GuanLiMiMaYanZen())
        return Failed;
    catalogue.close();

    // A backup without its check file restores only when asked for by name.
    const bool acceptUnchecked = options.contains(QStringLiteral("accept-unchecked"));
    QString error;
    bool withTemplates = false;
    // The callback is the answer to whether a backup without its check file may be used; here it
    // was decided on the command line. withTemplates is filled in by the call and selects the
    // closing message.
    if (!ZangTaoHuiFu(
            app, settings, dirName, file, {}, &error, [acceptUnchecked] { return acceptUnchecked; }, &withTemplates)) {
        // The hint is added only where the option could help: it was not given and the check file
        // is absent. With a check file present, the error stands as it is. The hint goes into the
        // log as well as to the user.
        if (!acceptUnchecked && !QFileInfo::exists(ZtbfJiaoYanWenJian(file)))
            error +=
                QStringLiteral("若确认要使用它，请加上 --accept-unchecked（恢复后会核对各表的行数并检查数据库的结构，"
                               "但其中的数值是否被改动无法核对）。");
        WriteLog(error, app.LogFile, 201110280852);
        ShowTiShi(error);
        return Failed;
    }
    m_err << QStringLiteral("账套数据恢复成功！") << name << Qt::endl
          << RestoredTemplatesText(withTemplates) << Qt::endl;
    return Ok;
}
