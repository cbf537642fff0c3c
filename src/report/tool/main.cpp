// sendora-report: opens a template with data from JSON or CSV files to preview, design or export it.

#include "report/designer/reportdesigner.h"
#include "report/reportdataloader.h"
#include "report/reportengine.h"
#include "report/reportviewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

// Serves both the prefix before a colon and a file suffix, ignoring case. On false the output is
// left unset, so a caller must not read it then.
static bool formatFromName(const QString &name, ReportEngine::ExportFormat *format)
{
    const QString n = name.toLower();
    if (n == QLatin1String("pdf"))
        *format = ReportEngine::ExportFormat::Pdf;
    else if (n == QLatin1String("png"))
        *format = ReportEngine::ExportFormat::Png;
    else if (n == QLatin1String("jpg") || n == QLatin1String("jpeg"))
        *format = ReportEngine::ExportFormat::Jpeg;
    else if (n == QLatin1String("html") || n == QLatin1String("htm"))
        *format = ReportEngine::ExportFormat::Html;
    else if (n == QLatin1String("xlsx"))
        *format = ReportEngine::ExportFormat::Xlsx;
    else if (n == QLatin1String("xlsx-data"))
        *format = ReportEngine::ExportFormat::XlsxData;
    else if (n == QLatin1String("rtf"))
        *format = ReportEngine::ExportFormat::Rtf;
    else
        return false;
    return true;
}

// Data sets and functions go into the engine before the template is loaded and prepared. Exit
// codes: 1 for a file that cannot be read, loaded or exported, 2 for wrong usage or a window
// without a display, 3 for a truncated report, 4 for a report with errors.
int main(int argc, char *argv[])
{
    // Without a display (a terminal over ssh, a build machine) the tool still exports, dumps and prints its
    // help: the window system would abort the program before it could say anything.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Also true when the user chose offscreen explicitly; the window check further down relies on
    // it.
    const bool noDisplay = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sendora-report"));
    QTextStream err(stderr);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Previews, designs or exports a report template."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("template"), QStringLiteral("template file (.srt)"));
    QCommandLineOption data(
        QStringList{QStringLiteral("d"), QStringLiteral("data")},
        QStringLiteral("data file: .json with data sets, or .csv (the file's name is the data set's)"),
        QStringLiteral("file"));
    QCommandLineOption exportOption(
        QStringList{QStringLiteral("e"), QStringLiteral("export")},
        QStringLiteral("export to FILE; FORMAT is pdf, png, jpg, html, xlsx, xlsx-data or rtf "
                       "(default: the file's suffix)"),
        QStringLiteral("[format:]file"));
    QCommandLineOption design(QStringLiteral("design"), QStringLiteral("open the designer on the template"));
    QCommandLineOption preview(QStringLiteral("preview"),
                               QStringLiteral("show the preview (default without --export)"));
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("save a picture of the preview or designer window and quit"),
                                  QStringLiteral("png"));
    QCommandLineOption dump(QStringLiteral("dump"), QStringLiteral("print the prepared pages as text"));
    QCommandLineOption function(
        QStringList{QStringLiteral("f"), QStringLiteral("function")},
        QStringLiteral("stand-in for a host function: NAME=VALUE returns VALUE (a number when it reads as "
                       "one), NAME=@FILE runs the script function in FILE (\"function (a, b) { return … }\")"),
        QStringLiteral("name=value"));
    parser.addOptions({data, exportOption, design, preview, screenshot, dump, function});
    // Ends the process itself for --help or an unknown option. showHelp() does not return either,
    // so exactly one positional argument exists when the template name is taken.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString templateFile = parser.positionalArguments().first();

    // The designer and the viewer receive this engine's address. Being declared before them, it is
    // destroyed after them.
    ReportEngine engine;
    QString error;
    for (const QString &file : parser.values(data)) {
        // Any suffix other than .csv is read as JSON, which can yield several data sets where a
        // CSV file gives one. The first file that fails to load ends the run.
        if (file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
            ReportDataSet ds;
            if (!ReportDataLoader::loadCsv(file, &ds, &error)) {
                err << error << Qt::endl;
                return 1;
            }
            engine.setDataSet(ds);
        } else {
            QList<ReportDataSet> sets;
            if (!ReportDataLoader::loadJson(file, &sets, &error)) {
                err << error << Qt::endl;
                return 1;
            }
            for (const auto &ds : std::as_const(sets))
                engine.setDataSet(ds);
        }
    }

    for (const QString &spec : parser.values(function)) {
        // Splits at the first equals sign, so the value may contain more: "f=a=b" gives the name
        // "f" and the value "a=b". Without a sign the index is -1 and with "=5" it is 0; both are
        // refused, as is a name of blanks only.
        const int equals = int(spec.indexOf(QLatin1Char('=')));
        const QString name = spec.left(equals).trimmed();
        if (equals <= 0 || name.isEmpty()) {
            err << "--function needs NAME=VALUE or NAME=@FILE: " << spec << Qt::endl;
            return 2;
        }
        const QString value = spec.mid(equals + 1);
        if (value.startsWith(QLatin1Char('@'))) {
            QFile file(value.mid(1));
            if (!file.open(QIODevice::ReadOnly)) {
                err << "cannot read " << file.fileName() << ": " << file.errorString() << Qt::endl;
                return 1;
            }
            if (!engine.registerScriptFunction(name, QString::fromUtf8(file.readAll()), &error,
                                               QStringLiteral("stand-in from %1").arg(file.fileName()),
                                               QStringLiteral("sendora-report"))) {
                err << name << ": " << error << Qt::endl;
                return 1;
            }
            continue;
        }
        bool number = false;
        const double asNumber = value.toDouble(&number);
        const QVariant result = number ? QVariant(asNumber) : QVariant(value);
        // The result is captured by value because the function is called after this loop pass has
        // ended. The arguments are ignored, so each call gives the same constant.
        engine.registerFunction(
            name, [result](const QVariantList &) { return result; }, QStringLiteral("stand-in: %1").arg(value),
            QStringLiteral("sendora-report"));
    }

    // True for a window the user is meant to work with. With no options it is true; "-e out.pdf"
    // alone makes it false, and adding --preview makes it true again. A screenshot needs no
    // visible window, so it works offscreen.
    const bool window =
        parser.isSet(design) ||
        ((parser.isSet(preview) || (!parser.isSet(exportOption) && !parser.isSet(dump))) && !parser.isSet(screenshot));
    if (window && noDisplay && !parser.isSet(screenshot)) {
        err << "no display: the preview and the designer need one (export with -e, or --dump, or --screenshot)"
            << Qt::endl;
        return 2;
    }

    // The designer opens the template itself, and this branch leaves main on every path, so the
    // loading, preparing and exporting below belong to the other modes.
    if (parser.isSet(design)) {
        ReportDesigner designer(&engine);
        if (!designer.openFile(templateFile, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        designer.resize(1280, 860);
        if (parser.isSet(screenshot)) {
            designer.show();
            // No event loop runs in this mode, so the pending show and layout events are delivered
            // here before the window is grabbed.
            QApplication::processEvents();
            designer.grab().save(parser.value(screenshot));
            return 0;
        }
        designer.show();
        return app.exec();
    }

    if (!engine.loadTemplate(templateFile, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    // A failed prepare does not end the run: the errors are printed, and the dump, exports or
    // preview go on with the document as it stands.
    if (!engine.prepare()) {
        for (const QString &e : engine.errors())
            err << e << Qt::endl;
    }
    if (parser.isSet(dump))
        out << engine.document().describe();
    // a report stopped at the page limit is incomplete, one with errors shows their markers: exports are
    // written, but the exit says so
    int status = engine.document().truncated ? 3 : engine.errors().isEmpty() ? 0 : 4;
    for (const QString &target : parser.values(exportOption)) {
        ReportEngine::ExportFormat format;
        QString file = target;
        // A prefix counts only if it names a format. "xlsx-data:sales.xlsx" picks the data mode
        // and writes sales.xlsx, while in "C:/out.pdf" the "C" is no format, so the whole string
        // stays the file name and the suffix decides.
        const int colon = target.indexOf(QLatin1Char(':'));
        if (colon > 0 && formatFromName(target.left(colon), &format)) {
            file = target.mid(colon + 1);
        } else if (!formatFromName(QFileInfo(target).suffix(), &format)) {
            err << "unknown export format: " << target << Qt::endl;
            // Stops at once, but targets earlier on the command line have already been written.
            return 2;
        }
        if (!engine.exportTo(format, file, &error)) {
            err << error << Qt::endl;
            // Replaces a 3 or 4 from preparing, and a later success does not reset it. The
            // remaining targets are still tried.
            status = 1;
        } else {
            out << "exported " << file << Qt::endl;
        }
    }
    // With --preview or --screenshot the run continues to the viewer, after the dump and exports
    // are done.
    if ((parser.isSet(exportOption) || parser.isSet(dump)) && !parser.isSet(preview) && !parser.isSet(screenshot))
        return status;

    ReportViewer viewer(&engine);
    viewer.setWindowTitle(QFileInfo(templateFile).fileName());
    viewer.resize(1100, 850);
    viewer.show();
    if (parser.isSet(screenshot)) {
        QApplication::processEvents();
        viewer.grab().save(parser.value(screenshot));
        return status;
    }
    return app.exec();
}
