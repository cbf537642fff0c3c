/*
 * Turns JSON or CSV input into ReportDataSet tables, leaving the typing of cells to addRow.
 * loadJson reads a file and passes its bytes to fromJson; loadCsv decodes the text, has parseCsv
 * split it into cells, and takes the first row as the field definitions. Fields must be added
 * before rows, because addRow sizes and converts a row by the fields present at that moment. A
 * failure returns false with a message in *error, so error must point to a string.
 */
#include "reportdataloader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool ReportDataLoader::loadJson(const QString &fileName, QList<ReportDataSet> *dataSets, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开数据文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return fromJson(file.readAll(), dataSets, error);
}

bool ReportDataLoader::fromJson(const QByteArray &json, QList<ReportDataSet> *dataSets, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        *error = QStringLiteral("数据文件不是有效的 JSON（第 %1 个字符）：%2")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return false;
    }
    const QJsonArray sets = doc.object().value(QStringLiteral("dataSets")).toArray();
    // toArray() gives an empty array for a missing key too, so contains() tells the two apart: an
    // empty "dataSets" array loads nothing and succeeds, a missing key is an error.
    if (sets.isEmpty() && !doc.object().contains(QStringLiteral("dataSets"))) {
        *error = QStringLiteral("数据文件中没有 dataSets");
        return false;
    }
    for (const auto &setValue : sets) {
        const QJsonObject set = setValue.toObject();
        ReportDataSet ds(set.value(QStringLiteral("name")).toString());
        // Sets ahead of the nameless one have already been appended, so *dataSets can hold part of
        // the input after a false return.
        if (ds.name().isEmpty()) {
            *error = QStringLiteral("数据集缺少名称");
            return false;
        }
        // Keeps the field order, by which rows written as objects are turned into value lists.
        QStringList names;
        for (const auto &fieldValue : set.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject f = fieldValue.toObject();
            const QString name = f.value(QStringLiteral("name")).toString();
            ds.addField(name, f.value(QStringLiteral("alias")).toString(),
                        ReportDataSet::typeFromName(f.value(QStringLiteral("type")).toString()));
            names.append(name);
        }
        for (const auto &rowValue : set.value(QStringLiteral("rows")).toArray()) {
            QVariantList values;
            if (rowValue.isArray()) {
                values = rowValue.toArray().toVariantList();
            } else {
                const QJsonObject row = rowValue.toObject();
                // A key the row lacks gives an invalid QVariant in its place, so later values stay
                // aligned: fields a, b and the row {"b": 2} give [invalid, 2].
                for (const QString &name : std::as_const(names))
                    values.append(row.value(name).toVariant());
            }
            ds.addRow(values);
        }
        dataSets->append(ds);
    }
    return true;
}

QList<QStringList> ReportDataLoader::parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells a line with content from a blank one. A line holding just "" sets it and gives a row
    // with one empty cell; a blank line gives no row.
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one, and the second is skipped: "a""b"
                // is read as a"b.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            // Skips the separator checks below, so commas and line breaks inside quotes are cell
            // text.
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row.append(cell);
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line end; a lone CR or LF also ends the line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (any || !cell.isEmpty()) {
                row.append(cell);
                rows.append(row);
            }
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // The last line needs no line break after it.
    if (any || !cell.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

bool ReportDataLoader::loadCsv(const QString &fileName, ReportDataSet *dataSet, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开数据文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left at the front would become part of the first field's name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QList<QStringList> rows = parseCsv(text);
    if (rows.isEmpty()) {
        *error = QStringLiteral("数据文件 %1 是空的").arg(fileName);
        return false;
    }
    // Filled aside and assigned at the end, so *dataSet is untouched when false is returned.
    ReportDataSet ds(QFileInfo(fileName).completeBaseName());
    for (const QString &header : rows.first()) {
        // "price:单价:number" gives name, alias and type. value() returns an empty string for a
        // missing part, so a bare "price" has no alias and becomes a string field.
        const QStringList parts = header.split(QLatin1Char(':'));
        ds.addField(parts.value(0).trimmed(), parts.value(1).trimmed(),
                    ReportDataSet::typeFromName(parts.value(2).trimmed()));
    }
    for (int r = 1; r < rows.size(); ++r) {
        QVariantList values;
        for (const QString &cell : rows.at(r))
            values.append(cell);
        ds.addRow(values);
    }
    *dataSet = ds;
    return true;
}
