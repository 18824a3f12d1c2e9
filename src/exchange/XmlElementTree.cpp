#include "exchange/XmlElementTree.h"

#include <QXmlStreamReader>

void XmlElementTree::clear()
{
    m_nodes.clear();
    m_texts.clear();
    m_attributes.clear();
    m_chars.clear();
    m_tagIds.clear();
    m_tagNames.clear();
}

bool XmlElementTree::read(QXmlStreamReader &reader, QString *message, int *line, int *column)
{
    clear();
    m_nodes.append(Node());
    QVector<int> open{Document};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement(reader, open);
            break;
        case QXmlStreamReader::EndElement:
            if (open.size() > 1)
                m_nodes[open.takeLast()].textEnd = m_texts.size();
            break;
        case QXmlStreamReader::Characters:
            // Blank pieces (also CDATA and Unicode spaces) are no text.
            if (!reader.text().trimmed().isEmpty())
                m_texts.append(keep(reader.text()));
            break;
        default:
            break;
        }
    }
    // Elements left open by a syntax error hold what was read of them.
    for (int node : qAsConst(open))
        m_nodes[node].textEnd = m_texts.size();
    m_chars.squeeze();
    if (!reader.hasError())
        return true;
    if (message)
        *message = reader.errorString();
    if (line)
        *line = int(reader.lineNumber());
    if (column)
        *column = int(reader.columnNumber());
    return false;
}

void XmlElementTree::startElement(QXmlStreamReader &reader, QVector<int> &open)
{
    const int id = m_nodes.size();
    Node node;
    node.tag = internTag(reader.qualifiedName().toString());
    node.textBegin = m_texts.size();
    node.attributeBegin = m_attributes.size();
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        m_attributes.append({internTag(attribute.qualifiedName().toString()), keep(attribute.value())});
    node.attributeEnd = m_attributes.size();
    m_nodes.append(node);
    Node &parent = m_nodes[open.last()];
    if (parent.lastChild == Null)
        parent.firstChild = id;
    else
        m_nodes[parent.lastChild].next = id;
    parent.lastChild = id;
    open.append(id);
}

int XmlElementTree::internTag(const QString &name)
{
    const auto found = m_tagIds.constFind(name);
    if (found != m_tagIds.constEnd())
        return found.value();
    m_tagNames.append(name);
    m_tagIds.insert(name, m_tagNames.size() - 1);
    return m_tagNames.size() - 1;
}

XmlElementTree::Span XmlElementTree::keep(const QStringRef &text)
{
    const Span span{m_chars.size(), text.size()};
    m_chars.append(text);
    return span;
}

QString XmlElementTree::tagName(int node) const
{
    const int tag = valid(node) ? m_nodes.at(node).tag : Null;
    return tag == Null ? QString() : m_tagNames.at(tag);
}

bool XmlElementTree::hasTag(int node, const QString &tag) const
{
    return valid(node) && m_nodes.at(node).tag != Null && m_nodes.at(node).tag == tagId(tag);
}

QString XmlElementTree::text(int node) const
{
    if (!valid(node) || node == Document)
        return QString();
    const Node &element = m_nodes.at(node);
    if (element.textEnd - element.textBegin == 1)
        return textOf(m_texts.at(element.textBegin));
    QString joined;
    for (int t = element.textBegin; t < element.textEnd; ++t)
        joined += QStringRef(&m_chars, m_texts.at(t).offset, m_texts.at(t).length);
    return joined;
}

bool XmlElementTree::hasAttributes(int node) const
{
    return valid(node) && m_nodes.at(node).attributeEnd > m_nodes.at(node).attributeBegin;
}

bool XmlElementTree::hasAttribute(int node, const QString &name) const
{
    if (!valid(node))
        return false;
    const int id = tagId(name);
    for (int a = m_nodes.at(node).attributeBegin; id != Null && a < m_nodes.at(node).attributeEnd; ++a) {
        if (m_attributes.at(a).name == id)
            return true;
    }
    return false;
}

QString XmlElementTree::attribute(int node, const QString &name) const
{
    if (!valid(node))
        return QString();
    const int id = tagId(name);
    for (int a = m_nodes.at(node).attributeBegin; id != Null && a < m_nodes.at(node).attributeEnd; ++a) {
        if (m_attributes.at(a).name == id)
            return textOf(m_attributes.at(a).value);
    }
    return QString();
}

int XmlElementTree::find(const QString &tag, int start) const
{
    const int id = tagId(tag);
    if (id == Null || !valid(start))
        return Null;
    const int direct = findAmongChildren(id, start);
    return direct != Null ? direct : findBelow(id, start);
}

int XmlElementTree::findAmongChildren(int tag, int start) const
{
    for (int child = m_nodes.at(start).firstChild; child != Null; child = m_nodes.at(child).next) {
        if (m_nodes.at(child).tag == tag)
            return child;
    }
    return Null;
}

// The children of start have been looked at: search below each of them in
// turn, looking at the children of a node before going deeper. The path of
// nodes being searched is kept on a stack of its own, so that a deeply
// nested file cannot exhaust the call stack.
int XmlElementTree::findBelow(int tag, int start) const
{
    QVector<int> path{m_nodes.at(start).firstChild};
    while (!path.isEmpty()) {
        const int node = path.last();
        if (node == Null) {
            path.removeLast();
            if (!path.isEmpty())
                path.last() = m_nodes.at(path.last()).next;
            continue;
        }
        const int found = findAmongChildren(tag, node);
        if (found != Null)
            return found;
        path.append(m_nodes.at(node).firstChild);
    }
    return Null;
}
