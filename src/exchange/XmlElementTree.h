#pragma once
// The elements of an XML document as a compact tree that is built in one
// pass of QXmlStreamReader: elements are numbered in document order, the
// document itself is node 0, and texts and attributes lie in shared buffers.
// It reads like QDomDocument without namespace processing (qualified tag
// names, a text that joins every text and CDATA section below an element,
// blank text pieces left out) but costs a fraction of its time and
// memory, which matters for entry files of many thousand sheets.

#include <QMultiHash>
#include <QString>

#include <vector>

class QIODevice;
class QXmlStreamReader;

class XmlElementTree
{
public:
    static constexpr int Null = -1;
    static constexpr int Document = 0;

    // Reads the whole document. On a syntax error the elements read before
    // it stay, and the result is false with the reader's message and position.
    bool read(QIODevice *input, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    bool read(const QByteArray &xml, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    void clear();
    bool isEmpty() const { return m_nodes.size() < 2; }

    int firstChild(int node) const { return valid(node) ? m_nodes[node].firstChild : Null; }
    int nextSibling(int node) const { return valid(node) ? m_nodes[node].next : Null; }
    QString tagName(int node) const;
    bool hasTag(int node, const QString &tag) const;
    // Every text below the element, in document order.
    QString text(int node) const;
    bool hasAttributes(int node) const;
    bool hasAttribute(int node, const QString &name) const;
    QString attribute(int node, const QString &name) const;

    // The first element named tag below start: its children first, then the
    // subtree of each child in turn. Null when there is none or start is null.
    int find(const QString &tag, int start = Document) const;

private:
    // Twenty bytes an element: the tree of a file of many thousand sheets
    // holds a million of them. Elements with attributes are listed apart.
    struct Node
    {
        int tag = Null;
        int firstChild = Null;
        int next = Null;
        int textBegin = 0;
        int textEnd = 0;
    };
    struct Span
    {
        int offset;
        int length;
    };
    struct Attribute
    {
        int name;
        Span value;
    };
    struct AttributeRange
    {
        int node;
        int begin;
        int end;
    };
    struct OpenElement
    {
        int node;
        int lastChild;
    };

    bool valid(int node) const { return node >= 0 && size_t(node) < m_nodes.size(); }
    int tagId(const QStringRef &name) const;
    int tagId(const QString &name) const { return tagId(QStringRef(&name)); }
    int internTag(const QStringRef &name);
    Span keep(const QStringRef &text);
    QString textOf(const Span &span) const { return m_chars.mid(span.offset, span.length); }
    void startElement(QXmlStreamReader &reader, std::vector<OpenElement> &open);
    const AttributeRange *attributesOf(int node) const;
    int findAmongChildren(int tag, int start) const;
    int findBelow(int tag, int start) const;

    std::vector<Node> m_nodes;
    std::vector<Span> m_texts;
    std::vector<Attribute> m_attributes;
    std::vector<AttributeRange> m_attributeRanges;
    QString m_chars;
    // Tag and attribute names by the hash of their text, so that a name is
    // looked up without copying it out of the reader.
    QMultiHash<uint, int> m_tagIds;
    std::vector<QString> m_tagNames;
};
