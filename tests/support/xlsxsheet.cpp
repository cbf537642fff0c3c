/*
 * Reads workbooks back by having unzip print single entries and parsing their XML as a stream.
 */
#include "xlsxsheet.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

QByteArray UnzipEntry(const QString &file, const QString &entry)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, file, entry});
    // Also false when unzip could not be started, so a missing tool and a missing entry both give
    // an empty array.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QHash<QString, XlsxCell> ReadXlsxSheet(const QString &file)
{
    QStringList shared;
    QXmlStreamReader ss(UnzipEntry(file, u"xl/sharedStrings.xml"_s));
    QString current;
    // One si may hold several t runs of formatted text; they are joined, so list positions still
    // match the indexes used by cells.
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == u"si")
            current.clear();
        else if (ss.isStartElement() && ss.name() == u"t")
            current += ss.readElementText();
        else if (ss.isEndElement() && ss.name() == u"si")
            shared.append(current);
    }
    QHash<QString, XlsxCell> cells;
    QXmlStreamReader x(UnzipEntry(file, u"xl/worksheets/sheet1.xml"_s));
    QString ref;
    XlsxCell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(u"r"_s).toString();
            // A missing s attribute converts to style 0.
            cell = XlsxCell{x.attributes().value(u"t"_s).toString(), {}, x.attributes().value(u"s"_s).toInt()};
        } else if (x.isStartElement() && x.name() == u"v") {
            cell.value = x.readElementText();
            // Type "s" with value "2" means the third shared string; an index outside the list
            // gives an empty text.
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        } else if (x.isEndElement() && x.name() == u"c") {
            cells.insert(ref, cell);
        }
    }
    return cells;
}
