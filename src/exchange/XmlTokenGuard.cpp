#include "exchange/XmlTokenGuard.h"

#include "files/LongWork.h"
#include "files/ProgramEnd.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>
#include <QTextDecoder>

namespace {

constexpr int Utf8Mib = 106;

bool isQuote(ushort c)
{
    return c == '"' || c == '\'';
}

// The encoding the stream reader takes from the first four bytes: UTF-32 or
// UTF-16 by their byte order mark or by a "<" written in them, UTF-8
// otherwise (0).
int wideEncoding(const QByteArray &head)
{
    const auto at = [&head](int i) { return uchar(head.at(i)); };
    if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)
        || (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0))
        return 1017;
    if (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0)
        return 1019;
    if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<')
        return 1018;
    if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE))
        return 1015;
    if (at(0) == '<' && at(1) == 0)
        return 1014;
    if (at(0) == 0 && at(1) == '<')
        return 1013;
    return 0;
}

bool isPredefinedEntity(const QByteArray &name)
{
    return name.startsWith('#') || name == "lt" || name == "gt" || name == "amp" || name == "apos"
           || name == "quot";
}

} // namespace

XmlTokenGuard::XmlTokenGuard(qint64 limit, int entityLength) : XmlTokenGuard(Limits{limit}, entityLength) {}

XmlTokenGuard::XmlTokenGuard(const Limits &limits, int entityLength) : m_limits(limits), m_entityLength(entityLength)
{
}

XmlTokenGuard::~XmlTokenGuard() = default;

bool XmlTokenGuard::take(const char *data, qint64 size)
{
    if (!refused() && LongWork::stopRequested())
        refuse(Refusal::Stopped);
    if (refused())
        return false;
    if (!m_encodingKnown) {
        m_head.append(data, int(size));
        if (m_head.size() < 4)
            return true;
        detectEncoding(m_head.constData(), m_head.size());
        const QByteArray head = m_head;
        m_head.clear();
        return take(head.constData(), head.size());
    }
    if (m_decoder)
        takeDecoded(data, size);
    else
        takeBytes(data, size);
    return !refused();
}

void XmlTokenGuard::detectEncoding(const char *data, qint64 size)
{
    m_encodingKnown = true;
    const QByteArray head = QByteArray::fromRawData(data, int(size));
    const int mib = wideEncoding(head);
    if (mib == 0)
        return;
    m_decoder.reset(QTextCodec::codecForMib(mib)->makeDecoder());
    m_unitBytes = mib >= 1017 ? 4 : 2;
    // The byte order mark gives no character.
    if (mib == 1015 || mib == 1017)
        m_bytesOfCharacters = mib == 1017 ? 4 : 2;
}

qint64 XmlTokenGuard::unfinishedBytes() const
{
    if (!m_encodingKnown)
        return m_head.size();
    if (!m_decoder)
        return m_tokenBytes;
    // What the decoder holds of a character begun is unfinished too.
    return m_unitBytes == 0 ? 0 : m_tokenBytes + (m_bytesDecoded - m_bytesOfCharacters);
}

void XmlTokenGuard::takeBytes(const char *data, qint64 size)
{
    for (qint64 i = 0; i < size && !refused(); ++i) {
        if (m_inDeclaration)
            m_declaration.append(data[i]);
        step(uchar(data[i]));
        // The declaration named an encoding of its own: the rest is read in it.
        if (m_decoder) {
            takeDecoded(data + i + 1, size - i - 1);
            return;
        }
    }
}

void XmlTokenGuard::takeDecoded(const char *data, qint64 size)
{
    const QString text = m_decoder->toUnicode(data, int(size));
    m_bytesDecoded += size;
    for (int i = 0; i < text.size() && !refused(); ++i) {
        const QChar c = text.at(i);
        m_stepBytes = m_unitBytes == 4 && c.isSurrogate() ? 2 : m_unitBytes;
        m_bytesOfCharacters += m_stepBytes;
        step(c.unicode());
    }
}

void XmlTokenGuard::step(ushort c)
{
    // The "<" that ends a text begins the next token.
    if (m_state == State::Text && c == '<') {
        m_inReference = false;
        m_length = 1;
        m_tokenBytes = m_stepBytes;
        m_state = State::Open;
        return;
    }
    m_tokenBytes += m_stepBytes;
    if (++m_length > m_limits.tokenLength) {
        refuse(Refusal::TokenTooLong);
        return;
    }
    switch (m_state) {
    case State::Text:
    case State::AttributeValue:
        if (m_inReference)
            stepReference(c);
        if (m_state == State::AttributeValue && c == m_quote && !m_inReference) {
            m_state = State::StartTag;
        } else if (c == '&') {
            m_inReference = true;
            m_reference.clear();
        }
        break;
    case State::Open:
        m_seen = 0;
        if (c == '!') {
            m_state = State::Bang;
        } else if (c == '?') {
            m_state = State::Instruction;
            // Only the document's first markup can declare its encoding.
            m_inDeclaration = !m_markupSeen && !m_decoder;
            if (m_inDeclaration)
                m_declaration = "<?";
        } else if (c == '/') {
            m_state = State::EndTag;
        } else {
            beginTag();
            --m_length;
            m_tokenBytes -= m_stepBytes;
            step(c);
        }
        m_markupSeen = true;
        break;
    case State::Bang:
        stepBang(c);
        break;
    case State::StartTag:
        if (beginLiteral(c, State::AttributeValue)) {
            m_slash = false;
            if (++m_attributes > m_limits.attributes)
                refuse(Refusal::TooManyAttributes);
        } else if (c == '>') {
            endStartTag();
        } else {
            m_slash = c == '/';
        }
        break;
    case State::EndTag:
        if (c == '>') {
            m_depth = qMax(0, m_depth - 1);
            endToken();
        }
        break;
    case State::Comment:
    case State::SubsetComment:
        if (c == '-') {
            ++m_seen;
        } else if (c == '>' && m_seen >= 2) {
            if (m_state == State::Comment)
                endToken();
            else
                m_state = State::Subset;
        } else {
            m_seen = 0;
        }
        break;
    case State::CData:
        if (c == ']')
            ++m_seen;
        else if (c == '>' && m_seen >= 2)
            endToken();
        else
            m_seen = 0;
        break;
    case State::Instruction:
    case State::SubsetInstruction:
        if (c == '>' && m_seen == 1) {
            if (m_state == State::Instruction) {
                endToken();
                if (m_inDeclaration)
                    endDeclaration();
            } else {
                m_state = State::Subset;
            }
        } else {
            m_seen = c == '?' ? 1 : 0;
        }
        break;
    case State::Doctype:
        if (beginLiteral(c, State::DoctypeLiteral))
            break;
        if (c == '[') {
            m_seen = 0;
            m_state = State::Subset;
        } else if (c == '>') {
            endToken();
        }
        break;
    case State::DoctypeLiteral:
        if (c == m_quote)
            m_state = State::Doctype;
        break;
    case State::Subset:
        stepSubset(c);
        break;
    case State::SubsetLiteral:
        if (c == m_quote)
            m_state = State::Subset;
        break;
    case State::EntityValue:
        stepEntityValue(c);
        break;
    }
}

void XmlTokenGuard::beginTag()
{
    m_state = State::StartTag;
    m_attributes = 0;
    m_slash = false;
}

// A tag that does not end in "/>" opens an element.
void XmlTokenGuard::endStartTag()
{
    if (!m_slash && ++m_depth > m_limits.depth)
        refuse(Refusal::TooDeep);
    endToken();
}

// The value of an entity is plain text: markup, a character reference (which
// may stand for "<") or a reference to another entity would give the
// reader tags, attributes and text the guard has not counted.
void XmlTokenGuard::stepEntityValue(ushort c)
{
    if (c == m_quote)
        m_state = State::Subset;
    else if (c == '<' || c == '&' || c == '%')
        refuse(Refusal::EntityNotText);
}

// A quote begins a literal (an attribute value, a system id, an entity's
// value) that ends only at the same quote.
bool XmlTokenGuard::beginLiteral(ushort c, State literal)
{
    if (!isQuote(c))
        return false;
    m_quote = c;
    m_state = literal;
    return true;
}

// After "<!": a comment, a CDATA section, a DOCTYPE, or markup the stream
// reader refuses, read like a tag to its end.
void XmlTokenGuard::stepBang(ushort c)
{
    static const char *const keywords[] = {"--", "[CDATA[", "DOCTYPE"};
    static const State states[] = {State::Comment, State::CData, State::Doctype};
    for (int k = 0; k < 3; ++k) {
        const char *keyword = keywords[k];
        if ((m_keyword != nullptr && m_keyword != keyword) || c != uchar(keyword[m_seen]))
            continue;
        m_keyword = keyword;
        if (keyword[++m_seen] == '\0') {
            m_keyword = nullptr;
            m_seen = 0;
            m_state = states[k];
        }
        return;
    }
    m_keyword = nullptr;
    beginTag();
    --m_length;
    m_tokenBytes -= m_stepBytes;
    step(c);
}

namespace {

// Follows a keyword after "<!": progress is the count of its characters seen
// so far, 0 when the declaration is of another kind.
void followKeyword(int &progress, const char *keyword, ushort c)
{
    if (progress > 0 && keyword[progress] != '\0')
        progress = c == uchar(keyword[progress]) ? progress + 1 : 0;
}

const char Attlist[] = "ATTLIST";
const char Entity[] = "ENTITY";

} // namespace

// Inside the internal subset: declarations with quoted literals (which may
// hold "]" and ">"), comments and processing instructions, up to the "]".
// Each literal of an attribute list is a default the reader gives every
// tag of its element.
void XmlTokenGuard::stepSubset(ushort c)
{
    const int seen = m_seen;
    m_seen = 0;
    followKeyword(m_attlist, Attlist, c);
    followKeyword(m_entity, Entity, c);
    if (seen == 2 && (c == 'A' || c == 'E')) {
        (c == 'A' ? m_attlist : m_entity) = 1;
    } else if (seen == 1 && c == '!') {
        m_seen = 2;
    } else if (seen == 1 && c == '?') {
        m_state = State::SubsetInstruction;
    } else if (seen >= 2 && c == '-') {
        if (seen == 3)
            m_state = State::SubsetComment;
        else
            m_seen = 3;
    } else if (c == ']') {
        m_state = State::Doctype;
    } else if (c == '<') {
        m_seen = 1;
    } else if (c == '>') {
        m_attlist = 0;
        m_entity = 0;
    } else if (m_entity == int(sizeof Entity) - 1) {
        beginLiteral(c, State::EntityValue);
    } else if (beginLiteral(c, State::SubsetLiteral) && m_attlist == int(sizeof Attlist) - 1
               && ++m_defaults > m_limits.attributes) {
        refuse(Refusal::TooManyAttributes);
    }
}

// An entity reference in a text or an attribute value ends at ";"; one of
// the document's own entities stands for up to the reader's entity
// expansion limit of characters.
void XmlTokenGuard::stepReference(ushort c)
{
    if (c == ';') {
        m_inReference = false;
        if (!isPredefinedEntity(m_reference)) {
            m_length += m_entityLength;
            m_entityCharacters += m_entityLength;
            if (m_length > m_limits.tokenLength)
                refuse(Refusal::TokenTooLong);
            else if (m_entityCharacters > m_limits.entityCharacters)
                refuse(Refusal::EntitiesTooLong);
        }
        return;
    }
    if (c == '&' || c == '<' || isQuote(c) || c <= ' ') {
        m_inReference = false;
        return;
    }
    // No predefined name is longer than this.
    if (m_reference.size() < 5)
        m_reference.append(char(c < 128 ? c : '?'));
    else
        m_reference = "?????";
}

// The document's first processing instruction has ended: when it is the XML
// declaration and names an encoding other than UTF-8, what follows is
// decoded in it.
void XmlTokenGuard::endDeclaration()
{
    m_inDeclaration = false;
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml\\s.*\\sencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(m_declaration));
    m_declaration.clear();
    if (!match.hasMatch())
        return;
    const QString name = match.captured(1) + match.captured(2);
    QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
    if (codec && codec->mibEnum() != Utf8Mib) {
        m_decoder.reset(codec->makeDecoder());
        m_unitBytes = 0;
    }
}

QString XmlTokenGuard::reason(Refusal refusal, const Limits &limits)
{
    switch (refusal) {
    case Refusal::TooManyAttributes:
        return QCoreApplication::translate("XmlTokenGuard",
                                           "Ein Element der Datei hat mehr als %1 Attribute; so viele hat keine "
                                           "echte Datei.")
            .arg(limits.attributes);
    case Refusal::TooDeep:
        return QCoreApplication::translate("XmlTokenGuard",
                                           "Die Elemente der Datei sind mehr als %1 Ebenen tief verschachtelt; so "
                                           "tief ist keine echte Datei.")
            .arg(limits.depth);
    case Refusal::EntityNotText:
        return QCoreApplication::translate("XmlTokenGuard",
                                           "Die Datei erklärt eine Entity, die mehr als Text enthält; das tut "
                                           "keine echte Datei.");
    case Refusal::EntitiesTooLong:
        return QCoreApplication::translate("XmlTokenGuard",
                                           "Die Entities der Datei stehen zusammen für mehr als %1 Zeichen; so "
                                           "viel ersetzt keine echte Datei.")
            .arg(limits.entityCharacters);
    case Refusal::Stopped:
        if (!ProgramEnd::requested())
            return QCoreApplication::translate("XmlTokenGuard", "Das Lesen der Datei wurde abgebrochen.");
        return QCoreApplication::translate("XmlTokenGuard",
                                           "Das Lesen der Datei wurde abgebrochen: das Programm wird beendet. "
                                           "Importieren Sie die Datei beim nächsten Start erneut.");
    case Refusal::TokenTooLong:
    case Refusal::None:
        break;
    }
    return QString();
}
