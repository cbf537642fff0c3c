#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

class QXmlStreamReader;
class QXmlStreamWriter;

// An element the reader did not understand (written by a newer version or another tool). It is kept
// as a small tree so that saving the template writes it back instead of losing it.
struct ReportXmlNode
{
    QString name; // empty for a text chunk
    QXmlStreamAttributes attributes;
    QString text;
    QList<ReportXmlNode> children;

    // Elements nested deeper than this below a kept element are damage: the reader is stopped with
    // an error instead (the tree is written and compared recursively).
    static constexpr int maxDepth = 64;

    // Reads the element the reader stands on (StartElement) up to and including its end.
    static ReportXmlNode read(QXmlStreamReader &reader);
    void write(QXmlStreamWriter &writer) const;
    bool operator==(const ReportXmlNode &other) const;
};
