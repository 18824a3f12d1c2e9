#pragma once
// The elements of an XML document as a compact tree that is built in one
// pass of QXmlStreamReader: elements are numbered in document order, the
// document itself is node 0, and texts and attributes lie in shared buffers.
// It reads like QDomDocument without namespace processing (qualified tag
// names, a text that joins every text and CDATA section below an element,
// blank text pieces left out) but costs a fraction of its time and
// memory, which matters for entry files of many thousand sheets. Nothing
// of it recurses per level of nesting, so that a file nested a million
// levels deep is read like any other.
//
// A reader that names what it uses (Use) gets a tree of just that: a file
// from outside may hold anything besides, and what is not kept costs
// neither memory nor a node.
//
// Once the program is asked to end (ProgramEnd), a read stops at its next
// piece (the token guard refuses it), and the tree has no more elements
// to walk: every loop of a reader over it ends at its next step, as after
// the last element, so that nothing of a large file is still decoded.

#include "files/ProgramEnd.h"
#include "exchange/BlockList.h"
#include "exchange/XmlTokenGuard.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
class QXmlStreamReader;

class XmlElementTree
{
public:
    static constexpr int Null = -1;
    static constexpr int Document = 0;

    // The longest text read: no value of an entry file comes near it (the
    // longest, a club logo, is a picture in base64). A longer text, or any
    // other token of the file as long (blanks, a comment, a tag), ends the
    // reading; textTooLong() then says so. The stream reader holds a token
    // whole, so it is refused before it grows (XmlTokenGuard).
    static constexpr int MaxTextBytes = 16 << 20;

    // What an entry file may spend beyond that, with room to spare over
    // what real ones hold. A tag of an entry file carries at most three
    // attributes and its namespace declarations: 64 keep the stream
    // reader's comparison of each attribute with those before it cheap.
    // Entry files are six levels deep and workbook parts about ten; 256,
    // the default of a widely used XML parser, leaves every real file
    // readable and keeps the record of open elements small. Entry files
    // declare no entities; all references to those of a file may stand for
    // no more than the longest text. A file beyond any of these is refused
    // as it is read: read() returns false and beyondLimit() says so.
    static constexpr int MaxAttributes = 64;
    static constexpr int MaxDepth = 256;
    static constexpr qint64 MaxEntityCharacters = MaxTextBytes;

    // What a tree keeps at most: elements and characters. A file of
    // entries (entryTag names the element of one) may keep
    // keptOutsideEntries elements besides its entries and keptPerEntry for
    // each entry begun, of at most maxEntries entries, so that the tree
    // grows with the entries a file holds and a file that packs more into
    // an entry than any writer does is refused at that entry. The entry
    // readers take theirs from what the writers write (EntryFileLimits).
    struct Budget
    {
        const char *entryTag;
        int maxEntries;
        int keptOutsideEntries;
        int keptPerEntry;
        qint64 keptCharacters;
    };
    // A tree without entries: 2 million elements (40 MB of nodes) and 32
    // million characters (64 MB).
    static constexpr Budget DefaultBudget{nullptr, 0, 2000000, 0, 32 << 20};
    static XmlTokenGuard::Limits guardLimits()
    {
        return {MaxTextBytes, MaxAttributes, MaxDepth, MaxEntityCharacters};
    }

    // What a reader uses of a document: the elements it finds or walks,
    // those whose text it reads (kept as elements too) and the attributes
    // it reads. Only these are kept: an element around a kept one stays as
    // an element without a name, so that the nesting and the order of a
    // search stay as in the file; an element carrying a kept attribute is
    // kept with its text, whatever its name. Texts are kept only inside
    // elements whose text is read.
    struct Use
    {
        QStringList elements;
        QStringList texts;
        QStringList attributes;
    };

    // A tree that keeps the whole document.
    XmlElementTree() = default;
    explicit XmlElementTree(const Use &use, const Budget &budget = DefaultBudget);

    // Reads the whole document. On a syntax error the elements read before
    // it stay, and the result is false with the reader's message and position.
    bool read(QIODevice *input, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    bool read(const QByteArray &xml, QString *message = nullptr, int *line = nullptr, int *column = nullptr);
    void clear();
    bool isEmpty() const { return m_nodes.size() < 2; }
    // The last read ended at a text longer than MaxTextBytes.
    bool textTooLong() const { return m_limit == Limit::TextTooLong; }
    // The last read ended at a limit above, the text's length or another.
    bool beyondLimit() const { return m_limit != Limit::None; }
    // Elements kept by the last read, the document not counted.
    int keptElements() const { return qMax(0, int(m_nodes.size()) - 1); }

    int firstChild(int node) const { return walkable(node) ? m_nodes[node].firstChild : Null; }
    int nextSibling(int node) const { return walkable(node) ? m_nodes[node].next : Null; }
    QString tagName(int node) const;
    bool hasTag(int node, const QString &tag) const;
    // Every text below the element, in document order; of a tree that keeps
    // only some texts, those kept below it.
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
    // Texts lie in blocks of characters that never grow beyond their room,
    // so that nothing kept moves; a text longer than a block has one of its
    // own. offset holds the block above CharBlockBits, the position in it
    // below.
    static constexpr int CharBlockBits = 20;
    static constexpr int CharBlockSize = 1 << CharBlockBits;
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
    // An element being read; node is Null while it is not kept (yet).
    struct OpenElement
    {
        int node;
        int lastChild;
        int textBegin;
        bool keepsText;
    };

    bool valid(int node) const { return node >= 0 && size_t(node) < m_nodes.size(); }
    bool walkable(int node) const { return valid(node) && !ProgramEnd::requested(); }
    int tagId(const QStringRef &name) const;
    int tagId(const QString &name) const { return tagId(QStringRef(&name)); }
    int internTag(const QStringRef &name);
    Span keep(const QStringRef &text);
    QStringRef refOf(const Span &span) const
    {
        return QStringRef(&m_charBlocks[size_t(span.offset >> CharBlockBits)], span.offset & (CharBlockSize - 1),
                          span.length);
    }
    QString textOf(const Span &span) const { return refOf(span).toString(); }
    bool takeToken(QXmlStreamReader &reader, std::vector<OpenElement> &open);
    QString limitMessage() const;
    void startElement(QXmlStreamReader &reader, std::vector<OpenElement> &open);
    void endElement(std::vector<OpenElement> &open);
    void keepText(const QStringRef &text, const std::vector<OpenElement> &open);
    void addNode(int tag, std::vector<OpenElement> &open, size_t at);
    void keepOpenElements(std::vector<OpenElement> &open);
    const AttributeRange *attributesOf(int node) const;
    int findAmongChildren(int tag, int start) const;
    int findBelow(int tag, int start) const;

    // What a name is to the reader, by tag id: an element it uses, one whose
    // text it reads, an attribute it reads.
    enum Kind : unsigned char { UsedElement = 1, ReadText = 2, ReadAttribute = 4, EntryElement = 8 };
    void nameUse();
    unsigned char kindOf(int tag) const { return tag >= 0 && size_t(tag) < m_kinds.size() ? m_kinds[tag] : 0; }

    bool m_keepsAll = true;
    Use m_use;
    Budget m_budget = DefaultBudget;
    // Entries begun by the last read.
    int m_entries = 0;
    qint64 keptElementsAllowed() const
    {
        return m_budget.keptOutsideEntries + qint64(m_entries) * m_budget.keptPerEntry;
    }
    std::vector<unsigned char> m_kinds;
    // Open elements from the document down that have a node; those above
    // them wait for a kept element inside before they get one.
    size_t m_keptOpen = 0;
    // Where the outermost open element whose text is read began its text,
    // counted in the characters kept.
    qint64 m_textStart = -1;
    // The limit the last read ended at.
    enum class Limit { None, TextTooLong, Guard, Entries, KeptElements, KeptCharacters };
    Limit m_limit = Limit::None;
    XmlTokenGuard::Refusal m_guardRefusal = XmlTokenGuard::Refusal::None;

    // What grows with the file grows a block at a time, never copied whole.
    BlockList<Node> m_nodes;
    BlockList<Span> m_texts;
    BlockList<Attribute> m_attributes;
    BlockList<AttributeRange> m_attributeRanges;
    std::vector<QString> m_charBlocks;
    qint64 m_keptChars = 0;
    // Tag and attribute names by the hash of their text, so that a name is
    // looked up without copying it out of the reader.
    QMultiHash<uint, int> m_tagIds;
    std::vector<QString> m_tagNames;
};
