#pragma once

#include "reportobject.h"

#include <QList>
#include <QString>

// A horizontal strip of the page that the layout prints once, per page, per data row or per group.
class ReportBand
{
public:
    enum class Kind
    {
        ReportTitle,
        PageHeader,
        ColumnHeader,
        GroupHeader,
        MasterData,
        DetailData,
        GroupFooter,
        ColumnFooter,
        ReportSummary,
        PageFooter,
    };

    Kind kind = Kind::MasterData;
    QString name;
    double height = 10.0; // mm
    bool stretch = false;
    bool keepTogether = false;
    bool keepWithData = false;    // never opens a page alone: the last data row before it goes along
    bool printOnEveryPage = true; // column and group headers repeat on each new page
    QString dataSet;              // master and detail data
    QString linkFields;           // detail data: "detailField=masterField" to pick the master's rows
    QString groupExpression;      // group header
    QList<ReportObject> objects;

    QXmlStreamAttributes extraAttributes;
    QList<ReportXmlNode> extraChildren;

    bool isData() const { return kind == Kind::MasterData || kind == Kind::DetailData; }
    int indexOfObject(const QString &objectName) const;

    static QString kindName(Kind kind);
    static QString kindCaption(Kind kind); // shown in the designer
    static bool kindFromName(const QString &name, Kind *kind);

    bool operator==(const ReportBand &o) const;
    bool operator!=(const ReportBand &o) const { return !(*this == o); }
};
