#include "admin/admincommands.h"

#include "admin/terminalpassword.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>
#include <stdexcept>

namespace {

// Takes "--key VALUE" or "--key=VALUE" options after the positional arguments; false on anything else.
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
        const qsizetype eq = key.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = key.mid(eq + 1);
            key.truncate(eq);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            problem = QStringLiteral("选项 --%1 缺少取值").arg(key);
            return false;
        }
        if (!known.contains(key)) {
            problem = QStringLiteral("未知选项 --%1").arg(key);
            return false;
        }
        options.insert(key, value);
    }
    return true;
}

} // namespace

AdminCommands::AdminCommands(QTextStream &err) : m_err(err) {}

QString AdminCommands::usage()
{
    return QStringLiteral(
        "用法：\n"
        "  sendora-admin init HOME\n"
        "  sendora-admin create HOME --name 账套名 --dir 文件夹名 [--remark 备注] [--password 管理密码]\n");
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
    struct Restore
    {
        ~Restore()
        {
            SetMessageHandler({});
            SetInputHandler({});
        }
    } restore;

    if (arguments.isEmpty()) {
        m_err << usage();
        return Usage;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    try {
        if (command == QLatin1String("init"))
            return init(rest);
        if (command == QLatin1String("create"))
            return create(rest);
    } catch (const std::exception &e) {
        // The error log itself could not be written (a read-only set/ folder).
        m_err << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return Failed;
    }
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
    const QStringList known{QStringLiteral("name"), QStringLiteral("dir"), QStringLiteral("remark"),
                            QStringLiteral("password")};
    if (!parseOptions(args, known, positional, options, problem) || positional.size() != 1 ||
        !options.contains(QStringLiteral("name")) || !options.contains(QStringLiteral("dir"))) {
        if (!problem.isEmpty())
            m_err << problem << Qt::endl;
        m_err << usage();
        return Usage;
    }

    const QString home = positional.first();
    const TAppInfo_vo app = makeAppInfo(home);
    // create works on an existing home only: a mistyped path must not quietly become a new installation.
    if (!QFileInfo(app.DataPath + QStringLiteral("main.mdb")).isFile()) {
        m_err << QStringLiteral("%1 不是程序文件夹（缺少 data/main.mdb），请先运行 sendora-admin init。")
                     .arg(QDir::toNativeSeparators(app.AppPath))
              << Qt::endl;
        return Failed;
    }
    SetAppInfo(home);
    const InstallSettings settings = InstallSettings::load(IniFile(app.IniFile));

    const std::optional<QString> password = options.contains(QStringLiteral("password"))
                                                ? std::optional<QString>(options.value(QStringLiteral("password")))
                                                : std::nullopt;
    SetInputHandler([password](const QString &prompt, QString &text) {
        if (password) {
            text = *password;
            return true;
        }
        return readPasswordFromTerminal(prompt, text);
    });

    fb::Attachment catalogue;
    if (!DaKaiZangTaoLieBiao(catalogue, app, settings))
        return Failed;

    const TZtXinXi given{options.value(QStringLiteral("name")), options.value(QStringLiteral("dir")),
                         options.value(QStringLiteral("remark"))};
    const bool created = dmXinJianZangTao(catalogue, app, settings, [&given](TZtXinXi &info) {
        info = given;
        const QString message = checkZtXinXi(info);
        if (message.isEmpty())
            return true;
        ShowTiShi(message);
        return false;
    });
    return created ? Ok : Failed;
}
