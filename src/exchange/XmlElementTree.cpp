#include "exchange/XmlElementTree.h"

#include <QBuffer>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>

void XmlElementTree::clear()
{
    m_nodes.clear();
    m_texts.clear();
    m_attributes.clear();
    m_attributeRanges.clear();
    m_chars.clear();
    m_tagIds.clear();
    m_tagNames.clear();
}

bool XmlElementTree::read(const QByteArray &xml, QString *message, int *line, int *column)
{
    QByteArray bytes = xml;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, message, line, column);
}

bool XmlElementTree::read(QIODevice *input, QString *message, int *line, int *column)
{
    clear();
    QXmlStreamReader reader(input);
    // Room for about one element and one text per line of a typical entry
    // file, and for all of its characters, so that a large file is not
    // copied over and over while the tree grows. Room that is never written
    // costs no memory; beyond 64 MB the tree grows as it reads.
    const qint64 bytes = qBound(qint64(0), input->size(), qint64(64) << 20);
    m_nodes.reserve(size_t(bytes) / 24 + 1);
    m_texts.reserve(size_t(bytes) / 24 + 1);
    m_chars.reserve(int(bytes));
    m_nodes.emplace_back();
    std::vector<OpenElement> open{{Document, Null}};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement(reader, open);
            break;
        case QXmlStreamReader::EndElement:
            if (open.size() > 1) {
                m_nodes[open.back().node].textEnd = int(m_texts.size());
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            // Blank pieces (also CDATA and Unicode spaces) are no text.
            if (!reader.text().trimmed().isEmpty())
                m_texts.push_back(keep(reader.text()));
            break;
        default:
            break;
        }
    }
    // Elements left open by a syntax error hold what was read of them.
    for (const OpenElement &element : open)
        m_nodes[element.node].textEnd = int(m_texts.size());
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

void XmlElementTree::startElement(QXmlStreamReader &reader, std::vector<OpenElement> &open)
{
    const int id = int(m_nodes.size());
    Node node;
    node.tag = internTag(reader.qualifiedName());
    node.textBegin = int(m_texts.size());
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.isEmpty()) {
        const int begin = int(m_attributes.size());
        for (const QXmlStreamAttribute &attribute : attributes)
            m_attributes.push_back({internTag(attribute.qualifiedName()), keep(attribute.value())});
        m_attributeRanges.push_back({id, begin, int(m_attributes.size())});
    }
    m_nodes.push_back(node);
    OpenElement &parent = open.back();
    if (parent.lastChild == Null)
        m_nodes[parent.node].firstChild = id;
    else
        m_nodes[parent.lastChild].next = id;
    parent.lastChild = id;
    open.push_back({id, Null});
}

const XmlElementTree::AttributeRange *XmlElementTree::attributesOf(int node) const
{
    const auto found = std::lower_bound(m_attributeRanges.begin(), m_attributeRanges.end(), node,
                                        [](const AttributeRange &range, int n) { return range.node < n; });
    return found != m_attributeRanges.end() && found->node == node ? &*found : nullptr;
}

int XmlElementTree::tagId(const QStringRef &name) const
{
    const uint hash = qHash(name);
    for (auto it = m_tagIds.constFind(hash); it != m_tagIds.constEnd() && it.key() == hash; ++it) {
        if (m_tagNames[it.value()] == name)
            return it.value();
    }
    return Null;
}

int XmlElementTree::internTag(const QStringRef &name)
{
    const int known = tagId(name);
    if (known != Null)
        return known;
    m_tagNames.push_back(name.toString());
    const int id = int(m_tagNames.size()) - 1;
    m_tagIds.insert(qHash(name), id);
    return id;
}

XmlElementTree::Span XmlElementTree::keep(const QStringRef &text)
{
    const Span span{int(m_chars.size()), int(text.size())};
    m_chars.append(text);
    return span;
}

QString XmlElementTree::tagName(int node) const
{
    const int tag = valid(node) ? m_nodes[node].tag : Null;
    return tag == Null ? QString() : m_tagNames.at(tag);
}

bool XmlElementTree::hasTag(int node, const QString &tag) const
{
    return valid(node) && m_nodes[node].tag != Null && m_nodes[node].tag == tagId(tag);
}

QString XmlElementTree::text(int node) const
{
    if (!valid(node) || node == Document)
        return QString();
    const Node &element = m_nodes[node];
    if (element.textEnd - element.textBegin == 1)
        return textOf(m_texts[element.textBegin]);
    QString joined;
    for (int t = element.textBegin; t < element.textEnd; ++t)
        joined += QStringRef(&m_chars, m_texts[t].offset, m_texts[t].length);
    return joined;
}

bool XmlElementTree::hasAttributes(int node) const
{
    return attributesOf(node) != nullptr;
}

bool XmlElementTree::hasAttribute(int node, const QString &name) const
{
    const AttributeRange *range = attributesOf(node);
    const int id = tagId(name);
    for (int a = range ? range->begin : 0; range && id != Null && a < range->end; ++a) {
        if (m_attributes[a].name == id)
            return true;
    }
    return false;
}

QString XmlElementTree::attribute(int node, const QString &name) const
{
    const AttributeRange *range = attributesOf(node);
    const int id = tagId(name);
    for (int a = range ? range->begin : 0; range && id != Null && a < range->end; ++a) {
        if (m_attributes[a].name == id)
            return textOf(m_attributes[a].value);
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
    for (int child = m_nodes[start].firstChild; child != Null; child = m_nodes[child].next) {
        if (m_nodes[child].tag == tag)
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
    // Entry files are a few levels deep: the path needs no allocation.
    QVarLengthArray<int, 32> path;
    path.append(m_nodes[start].firstChild);
    while (!path.isEmpty()) {
        const int node = path.last();
        if (node == Null) {
            path.removeLast();
            if (!path.isEmpty())
                path.last() = m_nodes[path.last()].next;
            continue;
        }
        const int found = findAmongChildren(tag, node);
        if (found != Null)
            return found;
        path.append(m_nodes[node].firstChild);
    }
    return Null;
}
