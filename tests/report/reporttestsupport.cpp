#include "reporttestsupport.h"

#include "report/reportdataloader.h"
#include "report/reportengine.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace ReportTest {

QString dataPath(const QString &name)
{
    // SENDORA_TEST_DATA has to expand to a string literal, since it is joined to "/" at compile
    // time.
    return QStringLiteral(SENDORA_TEST_DATA "/") + name;
}

void registerFunctions(ReportEngine &engine)
{
    // Stands in for the host's amount-in-words function: the engine only has to pass the argument
    // and print the answer.
    engine.registerFunction(
        QStringLiteral("f数字转大写金额"),
        [](const QVariantList &args) {
            // value(0) gives an invalid QVariant for an empty argument list, so a call without
            // arguments prints 0.00; 1149.5 prints as 大写(1149.50).
            return QVariant(QStringLiteral("大写(%1)").arg(args.value(0).toDouble(), 0, 'f', 2));
        },
        QStringLiteral("数字到大写金额"), QStringLiteral("测试函数"));
}

bool load(ReportEngine &engine, const QString &name, QString *error)
{
    if (!engine.loadTemplate(dataPath(name + QStringLiteral(".srt")), error))
        return false;
    QList<ReportDataSet> sets;
    // The template is already loaded when the JSON fails, but no data set or function has been
    // added yet.
    if (!ReportDataLoader::loadJson(dataPath(name + QStringLiteral(".json")), &sets, error))
        return false;
    for (const auto &ds : std::as_const(sets))
        engine.setDataSet(ds);
    registerFunctions(engine);
    return true;
}

bool matchesGolden(const QString &name, const QString &actual, QString *difference)
{
    const QString path = dataPath(QStringLiteral("golden/") + name + QStringLiteral(".txt"));
    // Any value switches updating on, even 0 or an empty one, and nothing is compared in that
    // mode.
    if (qEnvironmentVariableIsSet("SENDORA_UPDATE_GOLDEN")) {
        QDir().mkpath(dataPath(QStringLiteral("golden")));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *difference = QStringLiteral("missing golden file %1; actual:\n%2").arg(path, actual);
        return false;
    }
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(expected.size(), got.size()); ++i) {
        if (expected.value(i) != got.value(i)) {
            *difference =
                QStringLiteral("line %1\n expected: %2\n actual:   %3").arg(i + 1).arg(expected.value(i), got.value(i));
            return false;
        }
    }
    return true;
}

ReportObject textObject(const QString &name, const QRectF &geometry, const QString &text)
{
    ReportObject o;
    o.name = name;
    o.geometry = geometry;
    o.text = text;
    return o;
}

ReportBand bandOf(ReportBand::Kind kind, const QString &name, double height, const QString &dataSet)
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

} // namespace ReportTest
