/*
 * Turns an XML element into a tree of nodes and back: the reader loop fills it from stream tokens,
 * and the writer walks it recursively, telling text chunks from elements by the empty name.
 */
#include "reportxmlnode.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

ReportXmlNode ReportXmlNode::read(QXmlStreamReader &reader)
{
    // Iterative: a file of deeply nested elements must not use up the stack. The nodes on the stack
    // stay where they are: only the innermost open node gets children appended.
    ReportXmlNode root;
    root.name = reader.name().toString();
    root.attributes = reader.attributes();
    QList<ReportXmlNode *> open{&root};
    while (!reader.atEnd() && !open.isEmpty()) {
        const auto token = reader.readNext();
        ReportXmlNode *node = open.last();
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as one, so 64 elements can be open and a start tag inside the 64th
            // raises the error. The partial tree is still returned, so the caller has to check the
            // reader's error state.
            if (open.size() >= maxDepth) {
                reader.raiseError(QStringLiteral("元素嵌套超过 %1 层").arg(maxDepth));
                break;
            }
            ReportXmlNode child;
            child.name = reader.name().toString();
            child.attributes = reader.attributes();
            node->children.append(child);
            open.append(&node->children.last());
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            // Text becomes a nameless child in document order, so mixed content such as a<b/>c
            // keeps its sequence. Whitespace-only runs are dropped, so indentation does not come
            // back.
            ReportXmlNode chunk;
            chunk.text = reader.text().toString();
            node->children.append(chunk);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        }
    }
    return root;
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
