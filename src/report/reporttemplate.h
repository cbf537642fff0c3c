#pragma once

#include "reportband.h"

#include <QList>
#include <QSizeF>
#include <QString>

struct ReportPageSettings
{
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter or Custom
    double width = 210.0;                 // mm, portrait width
    double height = 297.0;                // mm, portrait height
    bool landscape = false;
    double marginLeft = 10.0;
    double marginTop = 10.0;
    double marginRight = 10.0;
    double marginBottom = 10.0;

    // The page as printed, orientation applied.
    QSizeF size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    double contentWidth() const { return size().width() - marginLeft - marginRight; }
    static bool paperSize(const QString &paper, double *width, double *height);
    bool operator==(const ReportPageSettings &o) const;
};

// The template model: page settings and the bands in the order the designer shows them.
class ReportTemplate
{
public:
    static constexpr int formatVersion = 1;

    ReportPageSettings page;
    QList<ReportBand> bands;
    QString title;
    QString description;         // what the template is for and what it keeps to, shown in the designer
    int version = formatVersion; // the version the file was written with

    QXmlStreamAttributes extraAttributes;
    QList<ReportXmlNode> extraChildren;
    QXmlStreamAttributes extraPageAttributes;

    int indexOfBand(const QString &bandName) const;
    // A name that no band or object uses yet, e.g. "Text3".
    QString uniqueName(const QString &prefix) const;
    bool operator==(const ReportTemplate &o) const;
    bool operator!=(const ReportTemplate &o) const { return !(*this == o); }
};
