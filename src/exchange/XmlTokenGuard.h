#pragma once
// Stands in front of QXmlStreamReader and measures each token of a document
// from outside as its bytes arrive. The stream reader holds a token whole
// before it hands it out: a text up to the next "<", a comment up to "-->",
// a CDATA section up to "]]>", a processing instruction up to "?>", a tag
// with all its attributes up to the ">" outside their quotes, a DOCTYPE with
// its internal subset. A small file that unpacks to one such token of
// hundreds of megabytes would grow the reader to several times that; the
// guard says so once the token passes the limit, before the reader gets the
// bytes that take it there.
//
// The guard reads the bytes as the stream reader does: UTF-8 unless the
// first bytes show UTF-16 or UTF-32, or the XML declaration names another
// encoding, which is then decoded by the same codec. A reference to an
// entity of the document's own counts as the most characters the reader
// lets one entity stand for (EntityLength), the length of a predefined or
// numeric one as one character.
//
// The guard also counts what the stream reader would spend more than the
// token's length on: the attributes of one tag (the reader compares each
// with every one before it), the elements open at once (the reader and
// the tree above it keep a record of each), the attribute defaults that
// the DOCTYPE declares (the reader compares each with every attribute of
// every tag), and the characters the document's own entities stand for in
// all. An entity may stand for plain text only: one whose value holds
// markup or a reference would bring tags, attributes and nesting past the
// guard's counts.
//
// Every piece of a document passes the guard, so it is also where a read
// stops once its long work was stopped (the user's cancel) or the program
// is asked to end (ProgramEnd): the next piece is refused, and the read
// ends as at a refusal, with nothing of it kept.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <memory>

class QTextDecoder;

class XmlTokenGuard
{
public:
    // The stream reader's default limit of characters one entity may stand
    // for; readers behind the guard keep it.
    static constexpr int EntityLength = 4096;

    // What a document may spend. Each reader family sets its own from what
    // its real files hold.
    struct Limits
    {
        // Characters of one token.
        qint64 tokenLength;
        // Attributes of one tag; also the attribute defaults the DOCTYPE
        // declares, all together.
        int attributes = std::numeric_limits<int>::max();
        // Elements open at once.
        int depth = std::numeric_limits<int>::max();
        // Characters the references to the document's own entities stand
        // for, all together; each counts as the most one entity may stand
        // for (EntityLength).
        qint64 entityCharacters = std::numeric_limits<qint64>::max();
    };

    // Why the guard stopped a document.
    enum class Refusal { None, TokenTooLong, TooManyAttributes, TooDeep, EntityNotText, EntitiesTooLong, Stopped };

    // entityLength: the reader's entity expansion limit, if not its default.
    explicit XmlTokenGuard(qint64 limit, int entityLength = EntityLength);
    explicit XmlTokenGuard(const Limits &limits, int entityLength = EntityLength);
    ~XmlTokenGuard();

    // Takes the next bytes of the document; false once the document has
    // gone beyond a limit or the program is to end (and for every call
    // after).
    bool take(const char *data, qint64 size);
    bool take(const QByteArray &bytes) { return take(bytes.constData(), bytes.size()); }
    // The reader was told to stop (its long work's step said so): the next
    // piece is refused.
    void stop()
    {
        if (m_refusal == Refusal::None)
            m_refusal = Refusal::Stopped;
    }
    Refusal refusal() const { return m_refusal; }
    bool tooLong() const { return m_refusal == Refusal::TokenTooLong; }
    // The reason of a refusal other than a long token, for the user.
    static QString reason(Refusal refusal, const Limits &limits);
    // The last bytes taken that begin a token not yet ended: a reader that
    // holds them back until the token ends gets each token in one piece
    // and never scans a part of one again. Known in UTF-8, UTF-16 and
    // UTF-32; 0 in an encoding the declaration names.
    qint64 unfinishedBytes() const;

private:
    enum class State {
        Text,
        Open,           // after "<"
        Bang,           // after "<!"
        StartTag,
        AttributeValue,
        EndTag,
        Comment,
        CData,
        Instruction,
        Doctype,
        DoctypeLiteral,
        Subset,         // the DOCTYPE's internal subset, inside "[" and "]"
        SubsetLiteral,
        EntityValue,    // a literal of an ENTITY declaration
        SubsetComment,
        SubsetInstruction
    };

    void takeBytes(const char *data, qint64 size);
    void takeDecoded(const char *data, qint64 size);
    void detectEncoding(const char *data, qint64 size);
    void step(ushort c);
    bool beginLiteral(ushort c, State literal);
    void stepBang(ushort c);
    void stepSubset(ushort c);
    void stepReference(ushort c);
    void endToken()
    {
        m_length = 0;
        m_tokenBytes = 0;
        m_state = State::Text;
    }
    void endDeclaration();
    void refuse(Refusal refusal) { m_refusal = refusal; }
    bool refused() const { return m_refusal != Refusal::None; }
    void beginTag();
    void endStartTag();
    void stepEntityValue(ushort c);

    const Limits m_limits;
    const int m_entityLength;
    qint64 m_length = 0;
    qint64 m_tokenBytes = 0;
    Refusal m_refusal = Refusal::None;
    // The tag being read: its attributes so far, and whether its last
    // character was "/" (an empty element, which opens nothing).
    int m_attributes = 0;
    bool m_slash = false;
    int m_depth = 0;
    // In the internal subset: how much of "ATTLIST" or "ENTITY" follows the
    // "<!" being read (the keyword is whole at 7 and 6), and the attribute
    // defaults declared so far.
    int m_attlist = 0;
    int m_entity = 0;
    int m_defaults = 0;
    qint64 m_entityCharacters = 0;
    State m_state = State::Text;
    ushort m_quote = 0;
    // Characters of a terminator or a keyword seen so far ("--", "]]", "?",
    // "<!-", "DOCTY" …), and the keyword after "<!" being matched.
    int m_seen = 0;
    const char *m_keyword = nullptr;
    bool m_markupSeen = false;
    // An entity reference being read in a text or an attribute value: its
    // name so far (enough of it to tell the predefined ones).
    bool m_inReference = false;
    QByteArray m_reference;
    // The XML declaration as it is read, until its encoding is known.
    bool m_inDeclaration = false;
    QByteArray m_declaration;
    // The first bytes, held until the encoding can be told from them.
    QByteArray m_head;
    // In UTF-16 and UTF-32, the bytes a character takes (UTF-32: 4, or 2 for
    // each half of a surrogate pair); 0 in a declared encoding.
    int m_unitBytes = 1;
    int m_stepBytes = 1;
    // Bytes given to the decoder and those of the characters it gave back.
    qint64 m_bytesDecoded = 0;
    qint64 m_bytesOfCharacters = 0;
    bool m_encodingKnown = false;
    std::unique_ptr<QTextDecoder> m_decoder;
};
