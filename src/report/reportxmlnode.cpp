#include "reportxmlnode.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

ReportXmlNode ReportXmlNode::read(QXmlStreamReader &reader)
{
    ReportXmlNode node;
    node.name = reader.name().toString();
    node.attributes = reader.attributes();
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            node.children.append(read(reader));
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            ReportXmlNode chunk;
            chunk.text = reader.text().toString();
            node.children.append(chunk);
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return node;
}

void ReportXmlNode::write(QXmlStreamWriter &writer) const
{
    if (name.isEmpty()) {
        writer.writeCharacters(text);
        return;
    }
    writer.writeStartElement(name);
    writer.writeAttributes(attributes);
    for (const auto &child : children)
        child.write(writer);
    writer.writeEndElement();
}

bool ReportXmlNode::operator==(const ReportXmlNode &other) const
{
    return name == other.name && attributes == other.attributes && text == other.text && children == other.children;
}
