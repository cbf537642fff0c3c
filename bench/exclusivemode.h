#pragma once
// The engine's exclusive mode beside the mode the program runs in. The mode is process-wide (firebird.conf of
// the engine's root), so a benchmark program runs some of its benchmarks once more in a child process of
// itself whose root says ServerMode = Super, on an account set of its own, and takes the child's times into
// its ratios under the name Prefix + the benchmark's name.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

namespace ExclusiveMode {

inline const char *const ChildVariable = "SENDORA_BENCH_EXCLUSIVE_CHILD";
inline const std::string Prefix = "exclusive mode: ";

// This process is such a child.
inline bool isChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

// A root for the child's engine: firebird.conf with ServerMode = Super, and the files of this process's root
// (the installed engine's plugins, character sets, messages) linked in. Needs this process's engine started.
inline bool prepareRoot(const QString &root)
{
    const QString ours = qEnvironmentVariable("FIREBIRD");
    if (ours.isEmpty() || !QDir().mkpath(root))
        return false;
    QFile conf(root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write("ServerMode = Super\n") <= 0)
        return false;
    conf.close();
    for (const char *name : {"plugins", "intl", "firebird.msg", "plugins.conf"}) {
        const QString target = QFileInfo(ours + u'/' + QLatin1String(name)).canonicalFilePath();
        if (target.isEmpty() || !QFile::link(target, root + u'/' + QLatin1String(name)))
            return false;
    }
    return true;
}

// The benchmarks of this program that `filter` selects, run by a child in the exclusive mode with this run's
// measuring arguments (repetitions, minimum time); their times in milliseconds (with repetitions: the
// medians), printed and returned by Prefix + name. Empty when the child failed.
inline std::map<std::string, double> times(const QString &filter, int argc, char **argv)
{
    std::map<std::string, double> result;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/fbroot");
    if (!dir.isValid() || !prepareRoot(root) || !QDir().mkpath(dir.path() + QStringLiteral("/lock")) ||
        !QDir().mkpath(dir.path() + QStringLiteral("/tmp"))) {
        std::fprintf(stderr, "exclusive mode: no engine root\n");
        return result;
    }
    QStringList args{QStringLiteral("--benchmark_filter=") + filter, QStringLiteral("--benchmark_format=json")};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("--benchmark_repetitions")) ||
            a.startsWith(QStringLiteral("--benchmark_min_time")))
            args << a;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir.path() + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), dir.path() + QStringLiteral("/tmp"));
    env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::fprintf(stderr, "exclusive mode: running %s in a child process\n", qPrintable(filter));
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "exclusive mode: the child failed\n");
        return result;
    }
    const QJsonArray runs =
        QJsonDocument::fromJson(child.readAllStandardOutput()).object().value(QStringLiteral("benchmarks")).toArray();
    std::printf("\nin the exclusive mode (ServerMode = Super, a process and an account set of its own):\n");
    for (const QJsonValue &v : runs) {
        const QJsonObject r = v.toObject();
        const bool median = r.value(QStringLiteral("aggregate_name")).toString() == QStringLiteral("median");
        const bool single = r.value(QStringLiteral("run_type")).toString() == QStringLiteral("iteration") &&
                            r.value(QStringLiteral("repetitions")).toInt() <= 1;
        if (r.value(QStringLiteral("error_occurred")).toBool() || !(single || median))
            continue;
        const QString unit = r.value(QStringLiteral("time_unit")).toString();
        const double perSecond = unit == QStringLiteral("ms")   ? 1e3
                                 : unit == QStringLiteral("us") ? 1e6
                                 : unit == QStringLiteral("s")  ? 1.0
                                                                : 1e9;
        const double ms = r.value(QStringLiteral("real_time")).toDouble() * 1000.0 / perSecond;
        const std::string name =
            r.value(median ? QStringLiteral("run_name") : QStringLiteral("name")).toString().toStdString();
        result[Prefix + name] = ms;
        std::printf("  %-44s %10.4f ms\n", name.c_str(), ms);
    }
    std::fflush(stdout);
    return result;
}

} // namespace ExclusiveMode
