/*
 * Maps band kinds to the names and Chinese captions used for them, finds objects by name and
 * compares whole bands. Names go both ways through one table indexed by the enum value, while
 * captions go one way through a switch.
 */
#include "reportband.h"

// Entries stand in the order of ReportBand::Kind, because both lookups cast between index and
// enum; GroupHeader is 3 and gives "groupHeader". Reordering either side alone would silently swap
// kinds.
static const char *const bandKindNames[] = {"reportTitle",   "pageHeader", "columnHeader", "groupHeader",
                                            "masterData",    "detailData", "groupFooter",  "columnFooter",
                                            "reportSummary", "pageFooter"};
static const int bandKindCount = 10;

// Exact, case-sensitive search; the first match wins, and -1 means none.
int ReportBand::indexOfObject(const QString &objectName) const
{
    for (int i = 0; i < objects.size(); ++i) {
        if (objects.at(i).name == objectName)
            return i;
    }
    return -1;
}

QString ReportBand::kindName(Kind kind)
{
    return QString::fromLatin1(bandKindNames[static_cast<int>(kind)]);
}

QString ReportBand::kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::ReportTitle:
        return QStringLiteral("报表标题");
    case Kind::PageHeader:
        return QStringLiteral("页眉");
    case Kind::ColumnHeader:
        return QStringLiteral("列头");
    case Kind::GroupHeader:
        return QStringLiteral("分组头");
    case Kind::MasterData:
        return QStringLiteral("主数据");
    case Kind::DetailData:
        return QStringLiteral("明细数据");
    case Kind::GroupFooter:
        return QStringLiteral("分组尾");
    case Kind::ColumnFooter:
        return QStringLiteral("列脚");
    case Kind::ReportSummary:
        return QStringLiteral("报表合计");
    case Kind::PageFooter:
        return QStringLiteral("页脚");
    }
    return {};
}

// On an unknown name *kind keeps its previous value, so the result must be checked.
bool ReportBand::kindFromName(const QString &name, Kind *kind)
{
    for (int i = 0; i < bandKindCount; ++i) {
        if (name == QLatin1String(bandKindNames[i])) {
            *kind = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

// Heights are compared with a relative tolerance, everything else exactly. A new field goes
// unnoticed here until it is added to this chain.
bool ReportBand::operator==(const ReportBand &o) const
{
    return kind == o.kind && name == o.name && qFuzzyCompare(height, o.height) && stretch == o.stretch &&
           keepTogether == o.keepTogether && keepWithData == o.keepWithData && printOnEveryPage == o.printOnEveryPage &&
           dataSet == o.dataSet && linkFields == o.linkFields && groupExpression == o.groupExpression &&
           objects == o.objects && extraAttributes == o.extraAttributes && extraChildren == o.extraChildren;
}
