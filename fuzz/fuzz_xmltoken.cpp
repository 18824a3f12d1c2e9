// Feeds arbitrary bytes through the token guard to the stream reader, as the
// entry readers do, with a limit of 256 characters (an entity may stand for
// 16), 8 attributes, 16 levels and 64 characters of entities: the first
// byte sets the size of the pieces the bytes arrive in. As long as the
// guard lets the bytes through, no token the reader hands out may be longer
// than the limit, no tag may carry more attributes of its own or defaults
// of the DOCTYPE, and no element may lie deeper; one that does means the
// guard read the bytes otherwise than the reader and ends the run.

#include "exchange/XmlTokenGuard.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 Limit = 256;
constexpr int EntityLength = 16;
constexpr int Attributes = 8;
constexpr int Depth = 16;

// False for a tag with more attributes of its own, or more defaults, than
// the guard lets through.
bool attributesWithin(const QXmlStreamReader &reader)
{
    int own = 0;
    int defaults = 0;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        ++(attribute.isDefault() ? defaults : own);
    return own <= Attributes && defaults <= Attributes;
}

qint64 tokenLength(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement: {
        qint64 length = reader.qualifiedName().size();
        // Defaults of the DOCTYPE's attribute lists are no part of the tag.
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (!attribute.isDefault())
                length += attribute.qualifiedName().size() + attribute.value().size();
        }
        return length;
    }
    case QXmlStreamReader::ProcessingInstruction:
        return reader.processingInstructionTarget().size() + reader.processingInstructionData().size();
    case QXmlStreamReader::EndElement:
        return reader.qualifiedName().size();
    default:
        return reader.text().size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int piece = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qint64 total = qint64(size) - 1;
    XmlTokenGuard guard(XmlTokenGuard::Limits{Limit, Attributes, Depth, 4 * EntityLength}, EntityLength);
    QXmlStreamReader reader;
    reader.setEntityExpansionLimit(EntityLength);
    QByteArray held;
    qint64 at = 0;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::Invalid) {
            if (token == QXmlStreamReader::StartElement && (++depth > Depth || !attributesWithin(reader)))
                std::abort();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            if (tokenLength(reader) > Limit)
                std::abort();
            continue;
        }
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || at > total)
            break;
        if (at == total) {
            reader.addData(held);
            ++at;
            continue;
        }
        const qint64 size = qMin<qint64>(piece, total - at);
        if (!guard.take(bytes + at, size))
            break;
        held.append(bytes + at, int(size));
        at += size;
        const int ended = qMax(0, held.size() - int(guard.unfinishedBytes()));
        reader.addData(held.left(ended));
        held.remove(0, ended);
    }
    return 0;
}
