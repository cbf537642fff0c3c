#pragma once

#include "reportdataset.h"
#include "reportdocument.h"
#include "reportscriptbridge.h"
#include "reporttemplate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class ReportScript;

// The face the host program uses: load a template, hand over data sets and functions, prepare,
// then preview, print or export the prepared document.
class ReportEngine
{
public:
    struct FunctionInfo
    {
        QString name;
        QString description;
        QString category;
    };
    enum class ExportFormat
    {
        Pdf,
        Png,
        Jpeg,
        Html,
        Xlsx,
        XlsxData,
        Rtf
    };

    ReportEngine();
    ~ReportEngine();

    bool loadTemplate(const QString &fileName, QString *error = nullptr);
    bool saveTemplate(const QString &fileName, QString *error = nullptr) const;
    void setTemplate(const ReportTemplate &report) { m_template = report; }
    const ReportTemplate &reportTemplate() const { return m_template; }
    ReportTemplate &reportTemplate() { return m_template; }
    QString templateFile() const { return m_templateFile; }

    // A data set of the same name (letter case ignored) is replaced.
    void setDataSet(const ReportDataSet &dataSet);
    void removeDataSet(const QString &name);
    void clearDataSets() { m_dataSets.clear(); }
    ReportDataSet *dataSet(const QString &name);
    const QList<ReportDataSet> &dataSets() const { return m_dataSets; }

    void registerFunction(const QString &name, const ReportScriptBridge::Function &function,
                          const QString &description = QString(), const QString &category = QString());
    // A function written in script, "function (amount) { return … }", for trying templates by hand
    // (sendora-report --function); it runs under the templates' time and memory limits. False with a
    // message when the text is not a function.
    bool registerScriptFunction(const QString &name, const QString &source, QString *error,
                                const QString &description = QString(), const QString &category = QString());
    const QList<FunctionInfo> &functions() const { return m_functionInfo; }

    // Lays the template out over the data. False when something went wrong; the document is still
    // made, with the faulty objects marked, and errors() says what happened.
    bool prepare();
    // How long one expression may run before it is stopped and marked faulty (default 2 s).
    void setScriptTimeLimit(int milliseconds) { m_scriptTimeLimitMs = milliseconds; }
    // The layout stops after this many pages (default 100,000) with a marker on the last page, an
    // error, and document().truncated set.
    void setPageLimit(int pages) { m_pageLimit = pages; }
    const ReportDocument &document() const { return m_document; }
    QStringList errors() const { return m_document.errors; }

    bool exportTo(ExportFormat format, const QString &fileName, QString *error = nullptr) const;
    static QString fileFilter(ExportFormat format);
    static QString defaultSuffix(ExportFormat format);

private:
    ReportTemplate m_template;
    QString m_templateFile;
    QList<ReportDataSet> m_dataSets;
    QList<FunctionInfo> m_functionInfo;
    QList<ReportScriptBridge::Function> m_functionBodies;
    QList<QString> m_functionScripts; // source of a function written in script, else empty
    ReportDocument m_document;
    std::unique_ptr<ReportScript> m_script;
    int m_scriptTimeLimitMs = 2000;
    int m_pageLimit = 100000;
};
