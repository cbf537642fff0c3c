/*
 * Looks up paper sizes and bands, picks unused names and compares templates by value. Lookups scan
 * the lists afresh on each call, so no index must follow edits. Template equality includes page
 * equality, which tolerates rounding.
 */
#include "reporttemplate.h"

#include <QSet>

bool ReportPageSettings::paperSize(const QString &paper, double *width, double *height)
{
    struct Paper
    {
        const char *name;
        double w, h;
    };
    static const Paper papers[] = {
        {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}, {"Letter", 215.9, 279.4}};
    for (const auto &p : papers) {
        if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            *width = p.w;
            *height = p.h;
            return true;
        }
    }
    // An unlisted name such as Custom leaves width and height untouched.
    return false;
}

bool ReportPageSettings::operator==(const ReportPageSettings &o) const
{
    // qFuzzyCompare is relative and fails when just one side is 0, so the margins, which may be 0,
    // are shifted by 1.
    return paper == o.paper && qFuzzyCompare(width, o.width) && qFuzzyCompare(height, o.height) &&
           landscape == o.landscape && qFuzzyCompare(1 + marginLeft, 1 + o.marginLeft) &&
           qFuzzyCompare(1 + marginTop, 1 + o.marginTop) && qFuzzyCompare(1 + marginRight, 1 + o.marginRight) &&
           qFuzzyCompare(1 + marginBottom, 1 + o.marginBottom);
}

int ReportTemplate::indexOfBand(const QString &bandName) const
{
    for (int i = 0; i < bands.size(); ++i) {
        if (bands.at(i).name == bandName)
            return i;
    }
    return -1;
}

QString ReportTemplate::uniqueName(const QString &prefix) const
{
    QSet<QString> used;
    for (const auto &band : bands) {
        used.insert(band.name);
        for (const auto &object : band.objects)
            used.insert(object.name);
    }
    // Counting from 1 fills gaps: with Text1 and Text3 taken, the prefix Text gives Text2.
    for (int i = 1;; ++i) {
        const QString candidate = prefix + QString::number(i);
        if (!used.contains(candidate))
            return candidate;
    }
}

bool ReportTemplate::operator==(const ReportTemplate &o) const
{
    // version is not compared, so templates differing only in it are equal.
    return page == o.page && bands == o.bands && title == o.title && description == o.description &&
           extraAttributes == o.extraAttributes && extraChildren == o.extraChildren &&
           extraPageAttributes == o.extraPageAttributes;
}
