#pragma once

// What the printing tests share: packets shaped like the gateway's answers, the texts of a prepared
// document, and the default templates of the source tree.

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "common/tcols_vo.h"
#include "report/reportdocument.h"

#include <QFile>
#include <QStringList>

namespace PrintTest {

using namespace Qt::StringLiterals;

inline QString templateFile(const QString &name)
{
    return QStringLiteral(SENDORA_SOURCE_DIR) + u"/src/print/templates/"_s + name;
}

inline QByteArray readFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A packet with a field for every column of a column set, typed as the set says, and `rows` rows of
// sample values ("<caption> r" for texts).
inline DataPacket packetFor(const TCols_vo &cols, int rows)
{
    DataPacket p;
    for (const TColInfo_vo &c : cols.ColInfos) {
        FieldType t = FieldType::Text;
        switch (c.Sjlx) {
        case sjlxZs:
            t = FieldType::Integer;
            break;
        case sjlxXs:
            t = FieldType::Fixed;
            break;
        case sjlxRq:
            t = FieldType::Date;
            break;
        case sjlxRqsj:
            t = FieldType::Timestamp;
            break;
        case sjlxLj:
            t = FieldType::Integer;
            break;
        default:
            break;
        }
        p.addField({c.DbZdm.toUpper(), t, 50, t == FieldType::Fixed ? 4 : 0});
    }
    for (int r = 1; r <= rows; ++r) {
        QVariantList row;
        for (const FieldDef &f : p.fields()) {
            switch (f.type) {
            case FieldType::Integer:
                row << qint64(r);
                break;
            case FieldType::Fixed:
                row << QVariant::fromValue(FixedDecimal::fromText(QString(QString::number(r) + u".25"_s)));
                break;
            case FieldType::Date:
                row << QDate(2017, 5, r % 28 + 1);
                break;
            case FieldType::Timestamp:
                row << DbTimestamp(QDate(2017, 5, 9), QTime(8, 30));
                break;
            default:
                row << QString(f.name + u" "_s + QString::number(r));
            }
        }
        p.appendRow(row);
    }
    return p;
}

// Every text the pages show, page by page, in drawing order.
inline QStringList texts(const ReportDocument &doc)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (const ReportPrimitive &p : page.items)
            if (p.kind == ReportPrimitive::Kind::Text)
                out << doc.displayText(p);
    return out;
}

// The texts printed by one object of the template, in order, without the spaces around them.
inline QStringList objectTexts(const ReportDocument &doc, const QString &objectName)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (const ReportPrimitive &p : page.items)
            if (p.kind == ReportPrimitive::Kind::Text && p.objectName == objectName)
                out << doc.displayText(p).trimmed();
    return out;
}

} // namespace PrintTest
