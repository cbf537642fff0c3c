#pragma once

#include <QByteArray>
#include <QString>

class ReportTemplate;

// Reads and writes the template file format (XML, extension ".srt"); see docs/report-engine.md.
class ReportTemplateIo
{
public:
    static bool load(const QString &fileName, ReportTemplate *report, QString *error);
    static bool fromXml(const QByteArray &xml, ReportTemplate *report, QString *error);
    static QByteArray toXml(const ReportTemplate &report);
    // Writes only when the bytes differ, so saving an unchanged template leaves the file untouched.
    static bool save(const QString &fileName, const ReportTemplate &report, QString *error);
};
