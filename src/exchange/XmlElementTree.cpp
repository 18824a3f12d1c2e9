#include "exchange/XmlElementTree.h"

#include "exchange/XmlTokenGuard.h"
#include "files/LongWork.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QVarLengthArray>
#include <QXmlStreamReader>

namespace {

// The stream reader takes the text in pieces of this size, so that a token
// is measured as it grows.
constexpr qint64 ChunkSize = 64 * 1024;

// A device that unpacks or filters its input hands out less than asked for.
QByteArray readPiece(QIODevice *input, qint64 size)
{
    QByteArray piece = input->read(size);
    while (piece.size() < size) {
        const QByteArray more = input->read(size - piece.size());
        if (more.isEmpty())
            break;
        piece += more;
    }
    return piece;
}

// A piece read is a step of the reading's long work, counted in kilobytes:
// false when the reading is to stop there (the user's cancel, the
// program's end).
bool readOn(qint64 bytesRead)
{
    LongWork::noteWork(1);
    return LongWork::readOn(bytesRead);
}

} // namespace

XmlElementTree::XmlElementTree(const Use &use, const Budget &budget)
    : m_keepsAll(false), m_use(use), m_budget(budget)
{
    nameUse();
}

void XmlElementTree::nameUse()
{
    for (const QString &name : m_use.elements)
        internTag(QStringRef(&name));
    for (const QString &name : m_use.texts)
        internTag(QStringRef(&name));
    for (const QString &name : m_use.attributes)
        internTag(QStringRef(&name));
    const QString entryTag = QString::fromLatin1(m_budget.entryTag);
    if (!entryTag.isEmpty())
        internTag(QStringRef(&entryTag));
    m_kinds.assign(m_tagNames.size(), 0);
    for (const QString &name : m_use.elements)
        m_kinds[size_t(tagId(name))] |= UsedElement;
    for (const QString &name : m_use.texts)
        m_kinds[size_t(tagId(name))] |= UsedElement | ReadText;
    for (const QString &name : m_use.attributes)
        m_kinds[size_t(tagId(name))] |= ReadAttribute;
    if (!entryTag.isEmpty())
        m_kinds[size_t(tagId(entryTag))] |= EntryElement;
}

void XmlElementTree::clear()
{
    m_nodes.clear();
    m_texts.clear();
    m_attributes.clear();
    m_attributeRanges.clear();
    m_charBlocks.clear();
    m_keptChars = 0;
    m_tagIds.clear();
    m_tagNames.clear();
    m_kinds.clear();
    m_keptOpen = 0;
    m_entries = 0;
    m_textStart = -1;
    m_limit = Limit::None;
    m_guardRefusal = XmlTokenGuard::Refusal::None;
    if (!m_keepsAll)
        nameUse();
}

bool XmlElementTree::read(const QByteArray &xml, QString *message, int *line, int *column)
{
    QByteArray bytes = xml;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, message, line, column);
}

// The input is handed to the stream reader piece by piece rather than as a
// device, each piece through the token guard, so that a token (a text, a
// comment, a tag) is refused before the reader holds more of it than the
// longest text. The reader gets a token once it has ended: it scans it
// once, and a refused one not at all.
bool XmlElementTree::read(QIODevice *input, QString *message, int *line, int *column)
{
    clear();
    QXmlStreamReader reader;
    XmlTokenGuard guard(guardLimits());
    m_nodes.push_back(Node());
    std::vector<OpenElement> open{{Document, Null, 0, false}};
    m_keptOpen = 1;
    bool documentEnded = false;
    // The bytes of a token not yet ended wait here until it ends.
    QByteArray held;
    bool inputEnded = false;
    // Where the guard cannot tell where a token began (a document it
    // decodes), the reader gets every piece and scans a token that goes on
    // from its beginning again with each: the pieces then grow while no
    // token ends, so that a long one is scanned a few times, not thousands.
    qint64 pieceSize = ChunkSize;
    qint64 bytesRead = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || inputEnded)
                break;
            const QByteArray chunk = readPiece(input, pieceSize);
            bytesRead += chunk.size();
            if (!readOn(bytesRead))
                break;
            if (chunk.isEmpty()) {
                inputEnded = true;
                reader.addData(held);
                held.clear();
                continue;
            }
            if (!guard.take(chunk)) {
                m_guardRefusal = guard.refusal();
                m_limit = guard.tooLong() ? Limit::TextTooLong : Limit::Guard;
                break;
            }
            held += chunk;
            const int ready = held.size() - int(guard.unfinishedBytes());
            if (ready > 0) {
                reader.addData(held.left(ready));
                held.remove(0, ready);
            }
            if (held.isEmpty())
                pieceSize = qMin(pieceSize * 2, qint64(MaxTextBytes));
            continue;
        }
        pieceSize = ChunkSize;
        documentEnded = documentEnded || token == QXmlStreamReader::EndDocument;
        if (!takeToken(reader, open))
            break;
    }
    // Elements left open by a syntax error hold what was read of them.
    for (const OpenElement &element : open) {
        if (element.node != Null)
            m_nodes[element.node].textEnd = int(m_texts.size());
    }
    if (!m_charBlocks.empty())
        m_charBlocks.back().squeeze();
    // Past the end of the document the reader waits for more: the input
    // has none, and the document is whole.
    const bool whole = documentEnded && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    if (!beyondLimit() && (!reader.hasError() || whole))
        return true;
    if (message)
        *message = beyondLimit() ? limitMessage() : reader.errorString();
    if (line)
        *line = int(reader.lineNumber());
    if (column)
        *column = int(reader.columnNumber());
    return false;
}

QString XmlElementTree::limitMessage() const
{
    switch (m_limit) {
    case Limit::TextTooLong:
        return QCoreApplication::translate("XmlElementTree",
                                           "Die Datei enthält einen Text von mehr als %1 MB; "
                                           "so lang ist kein Wert einer Meldung.")
            .arg(MaxTextBytes >> 20);
    case Limit::Guard:
        return XmlTokenGuard::reason(m_guardRefusal, guardLimits());
    case Limit::Entries:
        return QCoreApplication::translate("XmlElementTree",
                                           "Die Datei enthält mehr als %1 Skarols; so viele schreibt das Programm "
                                           "in keine Meldedatei.")
            .arg(m_budget.maxEntries);
    case Limit::KeptElements:
        if (!m_budget.entryTag)
            return QCoreApplication::translate("XmlElementTree",
                                               "Die Datei enthält mehr als %1 Elemente, die gelesen werden; so "
                                               "viele hat keine Meldung.")
                .arg(m_budget.keptOutsideEntries);
        return QCoreApplication::translate("XmlElementTree",
                                           "Die Datei enthält mehr Elemente, als %1 Skarols haben können "
                                           "(höchstens %2 je Skarol); so viele schreibt das Programm in keine "
                                           "Meldedatei.")
            .arg(m_entries)
            .arg(m_budget.keptPerEntry);
    case Limit::KeptCharacters:
        return QCoreApplication::translate("XmlElementTree",
                                           "Die Texte der Datei sind zusammen länger als %1 Zeichen; so viel "
                                           "Text schreibt das Programm in keine Meldedatei.")
            .arg(m_budget.keptCharacters);
    case Limit::None:
        break;
    }
    return QString();
}

// False when the reading must end here.
bool XmlElementTree::takeToken(QXmlStreamReader &reader, std::vector<OpenElement> &open)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        startElement(reader, open);
        break;
    case QXmlStreamReader::EndElement:
        endElement(open);
        break;
    case QXmlStreamReader::Characters:
        keepText(reader.text(), open);
        break;
    default:
        break;
    }
    if (m_limit == Limit::None && qint64(m_nodes.size()) - 1 > keptElementsAllowed())
        m_limit = Limit::KeptElements;
    if (m_limit == Limit::None && m_keptChars > m_budget.keptCharacters)
        m_limit = Limit::KeptCharacters;
    return m_limit == Limit::None;
}

void XmlElementTree::startElement(QXmlStreamReader &reader, std::vector<OpenElement> &open)
{
    const QStringRef name = reader.qualifiedName();
    const int tag = m_keepsAll ? internTag(name) : tagId(name);
    const QXmlStreamAttributes attributes = reader.attributes();
    bool carriesReadAttribute = false;
    for (int a = 0; !m_keepsAll && !carriesReadAttribute && a < attributes.size(); ++a)
        carriesReadAttribute = kindOf(tagId(attributes.at(a).qualifiedName())) & ReadAttribute;
    const unsigned char kind = kindOf(tag);
    if ((kind & EntryElement) && ++m_entries > m_budget.maxEntries)
        m_limit = Limit::Entries;
    const bool kept = m_keepsAll || (kind & UsedElement) || carriesReadAttribute;
    const bool readsText = m_keepsAll || (kind & ReadText) || carriesReadAttribute;
    const bool insideText = open.back().keepsText;
    if (readsText && !insideText)
        m_textStart = m_keptChars;
    open.push_back({Null, Null, int(m_texts.size()), insideText || readsText});
    if (!kept)
        return;
    keepOpenElements(open);
    const int id = open.back().node;
    m_nodes[id].tag = (kind & UsedElement) || m_keepsAll ? tag : Null;
    const int begin = int(m_attributes.size());
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QStringRef attributeName = attribute.qualifiedName();
        const int nameId = m_keepsAll ? internTag(attributeName) : tagId(attributeName);
        if (m_keepsAll || (kindOf(nameId) & ReadAttribute))
            m_attributes.push_back({nameId, keep(attribute.value())});
    }
    if (int(m_attributes.size()) > begin)
        m_attributeRanges.push_back({id, begin, int(m_attributes.size())});
}

// Gives every open element that has none yet a node, from the outermost
// down: an element kept inside keeps the elements around it.
void XmlElementTree::keepOpenElements(std::vector<OpenElement> &open)
{
    for (; m_keptOpen < open.size(); ++m_keptOpen)
        addNode(Null, open, m_keptOpen);
}

void XmlElementTree::addNode(int tag, std::vector<OpenElement> &open, size_t at)
{
    const int id = int(m_nodes.size());
    Node node;
    node.tag = tag;
    node.textBegin = open[at].textBegin;
    m_nodes.push_back(node);
    OpenElement &parent = open[at - 1];
    if (parent.lastChild == Null)
        m_nodes[parent.node].firstChild = id;
    else
        m_nodes[parent.lastChild].next = id;
    parent.lastChild = id;
    open[at].node = id;
}

void XmlElementTree::endElement(std::vector<OpenElement> &open)
{
    if (open.size() < 2)
        return;
    const OpenElement &element = open.back();
    if (element.node != Null)
        m_nodes[element.node].textEnd = int(m_texts.size());
    if (element.keepsText && !open[open.size() - 2].keepsText)
        m_textStart = -1;
    open.pop_back();
    m_keptOpen = qMin(m_keptOpen, open.size());
}

// Blank pieces (also CDATA and Unicode spaces) are no text.
void XmlElementTree::keepText(const QStringRef &text, const std::vector<OpenElement> &open)
{
    if (!open.back().keepsText || text.trimmed().isEmpty())
        return;
    m_texts.push_back(keep(text));
    if (m_keptChars - m_textStart > MaxTextBytes)
        m_limit = Limit::TextTooLong;
}

const XmlElementTree::AttributeRange *XmlElementTree::attributesOf(int node) const
{
    // The ranges are kept in the order of their elements.
    size_t low = 0;
    size_t high = m_attributeRanges.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (m_attributeRanges[middle].node < node)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_attributeRanges.size() && m_attributeRanges[low].node == node ? &m_attributeRanges[low] : nullptr;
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
    const int length = text.size();
    if (m_charBlocks.empty() || m_charBlocks.back().size() + length > CharBlockSize) {
        m_charBlocks.emplace_back();
        m_charBlocks.back().reserve(qMax(length, CharBlockSize));
    }
    QString &block = m_charBlocks.back();
    const Span span{int((m_charBlocks.size() - 1) << CharBlockBits) | block.size(), length};
    block.append(text);
    m_keptChars += length;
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
        joined += refOf(m_texts[t]);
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
    if (id == Null || !walkable(start))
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
