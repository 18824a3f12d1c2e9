#pragma once
// The elements of an XML document as a compact tree that is built in one
// pass of QXmlStreamReader: elements are numbered in document order, the
// document itself is node 0, and texts and attributes lie in shared buffers.
// It reads like QDomDocument without namespace processing (qualified tag
// names, a text that joins every text and CDATA section below an element,
// blank text pieces left out) but costs a fraction of its time and
// memory, which matters for entry files of many thousand sheets.

#include <QHash>
#include <QString>
#include <QVector>

class QXmlStreamReader;

class XmlElementTree
{
public:
    static constexpr int Null = -1;
    static constexpr int Document = 0;

    // Reads the whole stream. On a syntax error the elements read before it
    // stay, and the result is false with the reader's message and position.
    bool read(QXmlStreamReader &reader, QString *message = nullptr, int *line = nullptr,
              int *column = nullptr);
    void clear();
    bool isEmpty() const { return m_nodes.size() < 2; }

    int firstChild(int node) const { return valid(node) ? m_nodes.at(node).firstChild : Null; }
    int nextSibling(int node) const { return valid(node) ? m_nodes.at(node).next : Null; }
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
    struct Node
    {
        int tag = Null;
        int firstChild = Null;
        int lastChild = Null;
        int next = Null;
        int textBegin = 0;
        int textEnd = 0;
        int attributeBegin = 0;
        int attributeEnd = 0;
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

    bool valid(int node) const { return node >= 0 && node < m_nodes.size(); }
    int tagId(const QString &name) const { return m_tagIds.value(name, Null); }
    int internTag(const QString &name);
    Span keep(const QStringRef &text);
    QString textOf(const Span &span) const { return m_chars.mid(span.offset, span.length); }
    void startElement(QXmlStreamReader &reader, QVector<int> &open);
    int findAmongChildren(int tag, int start) const;
    int findBelow(int tag, int start) const;

    QVector<Node> m_nodes;
    QVector<Span> m_texts;
    QVector<Attribute> m_attributes;
    QString m_chars;
    QHash<QString, int> m_tagIds;
    QVector<QString> m_tagNames;
};
