/*
 * Holds a template, data sets and registered functions, lays them out into a document in
 * prepare(), and passes that document to an exporter. exportTo works on the last prepared
 * document, so a change of template or data shows up after the next prepare(). Function names,
 * bodies and script sources sit in three lists that share one index and must grow together. The
 * script object is built from these lists when prepare() finds none, and is dropped when a
 * function it may hold is replaced.
 */
#include "reportengine.h"

#include "reporthtmlexporter.h"
#include "reportimageexporter.h"
#include "reportlayouter.h"
#include "reportpdfexporter.h"
#include "reportrtfexporter.h"
#include "reportscript.h"
#include "reporttemplateio.h"
#include "reportxlsxexporter.h"

// Defined here, where ReportScript is complete: the unique_ptr member needs the full type to
// delete it, and the header only declares it.
ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

bool ReportEngine::loadTemplate(const QString &fileName, QString *error)
{
    QString message;
    // Loads into a local, so a failed load leaves the current template and its file name as they
    // were.
    ReportTemplate loaded;
    if (!ReportTemplateIo::load(fileName, &loaded, &message)) {
        if (error)
            *error = message;
        return false;
    }
    m_template = loaded;
    m_templateFile = fileName;
    return true;
}

bool ReportEngine::saveTemplate(const QString &fileName, QString *error) const
{
    QString message;
    // Saving under another name does not change templateFile().
    const bool ok = ReportTemplateIo::save(fileName, m_template, &message);
    if (!ok && error)
        *error = message;
    return ok;
}

void ReportEngine::setDataSet(const ReportDataSet &dataSet)
{
    for (auto &existing : m_dataSets) {
        if (existing.name().compare(dataSet.name(), Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the set keeps its position in the list.
            existing = dataSet;
            return;
        }
    }
    m_dataSets.append(dataSet);
}

void ReportEngine::removeDataSet(const QString &name)
{
    m_dataSets.removeIf([&](const ReportDataSet &ds) { return ds.name().compare(name, Qt::CaseInsensitive) == 0; });
}

ReportDataSet *ReportEngine::dataSet(const QString &name)
{
    for (auto &ds : m_dataSets) {
        // The pointer leads into m_dataSets, so adding or removing data sets can invalidate it.
        if (ds.name().compare(name, Qt::CaseInsensitive) == 0)
            return &ds;
    }
    return nullptr;
}

void ReportEngine::registerFunction(const QString &name, const ReportScriptBridge::Function &function,
                                    const QString &description, const QString &category)
{
    for (int i = 0; i < m_functionInfo.size(); ++i) {
        if (m_functionInfo.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            // The new entry keeps the old index but takes over the new spelling of the name.
            m_functionInfo[i] = {name, description, category};
            m_functionBodies[i] = function;
            // prepare() picks the script source when there is one, so an old source must go or it
            // would win over the new body.
            m_functionScripts[i].clear();
            // The existing script object still has the old function; prepare() makes a new one
            // from the lists.
            m_script.reset();
            return;
        }
    }
    m_functionInfo.append({name, description, category});
    m_functionBodies.append(function);
    m_functionScripts.append(QString());
    // A new name can be added to an existing script object directly. Without one, prepare()
    // registers it from the lists.
    if (m_script)
        m_script->registerFunction(name, function);
}

bool ReportEngine::registerScriptFunction(const QString &name, const QString &source, QString *error,
                                          const QString &description, const QString &category)
{
    {
        // Tried in a throwaway object, so a refused source leaves the three lists unchanged.
        ReportScript check; // refused here, not at the next preparation
        if (!check.registerScriptFunction(name, source, error))
            return false;
    }
    // Creates or replaces the entry with an empty body and no source; the loop below then finds it
    // by name and stores the source.
    registerFunction(name, ReportScriptBridge::Function(), description, category);
    for (int i = 0; i < m_functionInfo.size(); ++i) {
        if (m_functionInfo.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            m_functionScripts[i] = source;
    }
    // registerFunction may just have given an existing script object the empty body, so that
    // object must not be used again.
    m_script.reset(); // made again with the function at the next preparation
    return true;
}

bool ReportEngine::prepare()
{
    // The script object is kept between runs and rebuilt after a reset.
    if (!m_script) {
        m_script = std::make_unique<ReportScript>();
        for (int i = 0; i < m_functionInfo.size(); ++i) {
            QString error;
            if (m_functionScripts.at(i).isEmpty())
                m_script->registerFunction(m_functionInfo.at(i).name, m_functionBodies.at(i));
            else
                m_script->registerScriptFunction(m_functionInfo.at(i).name, m_functionScripts.at(i), &error);
        }
    }
    // Set on each run, so a changed limit also reaches a script object that was kept.
    m_script->setTimeLimit(m_scriptTimeLimitMs);
    QList<const ReportDataSet *> sets;
    // These are pointers into m_dataSets, so the list must not change while the layouter runs.
    for (const auto &ds : m_dataSets)
        sets.append(&ds);
    ReportLayouter layouter(m_template, *m_script, sets);
    layouter.setPageLimit(m_pageLimit);
    m_document = layouter.run();
    return m_document.errors.isEmpty();
}

bool ReportEngine::exportTo(ExportFormat format, const QString &fileName, QString *error) const
{
    QString message;
    bool ok = false;
    switch (format) {
    case ExportFormat::Pdf:
        ok = ReportPdfExporter::write(m_document, fileName, &message, m_template.title);
        break;
    // Both image formats share one call that is not told the format, so the file name is the only
    // argument that can tell them apart.
    case ExportFormat::Png:
    case ExportFormat::Jpeg:
        ok = ReportImageExporter::write(m_document, fileName, &message);
        break;
    case ExportFormat::Html:
        ok = ReportHtmlExporter::write(m_document, fileName, &message, m_template.title);
        break;
    // The two Excel formats write through the same exporter and differ in the mode alone.
    case ExportFormat::Xlsx:
        ok = ReportXlsxExporter::write(m_document, fileName, ReportXlsxExporter::Mode::Layout, &message);
        break;
    case ExportFormat::XlsxData:
        ok = ReportXlsxExporter::write(m_document, fileName, ReportXlsxExporter::Mode::Data, &message);
        break;
    case ExportFormat::Rtf:
        ok = ReportRtfExporter::write(m_document, fileName, &message);
        break;
    }
    if (!ok && error)
        *error = message;
    return ok;
}

// The switch has a case for each format, so the empty result is left for values outside the enum.
// A new format needs a case here, in defaultSuffix and in exportTo.
QString ReportEngine::fileFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("PDF 文件 (*.pdf)");
    case ExportFormat::Png:
        return QStringLiteral("PNG 图像 (*.png)");
    case ExportFormat::Jpeg:
        return QStringLiteral("JPG 图像 (*.jpg)");
    case ExportFormat::Html:
        return QStringLiteral("HTML 网页 (*.html *.htm)");
    case ExportFormat::Xlsx:
    case ExportFormat::XlsxData:
        return QStringLiteral("Excel 工作簿 (*.xlsx)");
    case ExportFormat::Rtf:
        return QStringLiteral("RTF 富文本 (*.rtf)");
    }
    return {};
}

QString ReportEngine::defaultSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Png:
        return QStringLiteral("png");
    case ExportFormat::Jpeg:
        return QStringLiteral("jpg");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Xlsx:
    case ExportFormat::XlsxData:
        return QStringLiteral("xlsx");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    }
    return {};
}
