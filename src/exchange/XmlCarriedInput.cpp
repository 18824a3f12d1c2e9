#include "exchange/XmlCarriedInput.h"

#include "exchange/XmlText.h"

#include <cstring>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;
// "&#x10FFFF;" and a few leading zeros.
constexpr int LongestReference = 16;

bool isDroppedByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && !xmlCanCarry(byte);
}

// A NUL among the first bytes or a byte-order mark of UTF-16 or UTF-32.
bool isWideStart(const QByteArray &start)
{
    if (start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE"))
        return true;
    return start.left(2).contains('\0');
}

} // namespace

XmlCarriedInput::XmlCarriedInput(QIODevice *source, QObject *parent) : QIODevice(parent), m_source(source) {}

qint64 XmlCarriedInput::bytesAvailable() const
{
    fill();
    return m_ready.size() - m_readyAt + QIODevice::bytesAvailable();
}

bool XmlCarriedInput::atEnd() const
{
    return QIODevice::bytesAvailable() == 0 && !fill();
}

qint64 XmlCarriedInput::readData(char *data, qint64 maxSize)
{
    if (!fill())
        return 0;
    const int count = int(qMin(maxSize, qint64(m_ready.size() - m_readyAt)));
    std::memcpy(data, m_ready.constData() + m_readyAt, size_t(count));
    m_readyAt += count;
    return count;
}

qint64 XmlCarriedInput::writeData(const char *data, qint64 maxSize)
{
    Q_UNUSED(data)
    Q_UNUSED(maxSize)
    return -1;
}

bool XmlCarriedInput::fill() const
{
    while (m_readyAt >= m_ready.size()) {
        m_ready.clear();
        m_readyAt = 0;
        const QByteArray chunk = m_source->read(ChunkSize);
        const bool last = chunk.isEmpty();
        if (last && m_held.isEmpty())
            return false;
        QByteArray bytes = m_held + chunk;
        m_held.clear();
        if (m_encoding == Encoding::Unknown)
            decideEncoding(bytes);
        if (m_encoding == Encoding::Wide)
            m_ready = bytes;
        else
            carry(bytes, last);
    }
    return true;
}

void XmlCarriedInput::decideEncoding(const QByteArray &start) const
{
    m_encoding = isWideStart(start) ? Encoding::Wide : Encoding::Bytewise;
}

// UTF-8 and the single-byte encodings never use bytes below 0x20 inside a
// character, so such a byte is a character of its own.
void XmlCarriedInput::carry(const QByteArray &bytes, bool last) const
{
    m_ready.reserve(bytes.size());
    const int size = bytes.size();
    int from = 0;
    for (int i = 0; i < size;) {
        int length = 1;
        bool drop = isDroppedByte(bytes.at(i));
        if (bytes.at(i) == '&')
            length = referenceLength(bytes, i, last, &drop);
        else if (bytes.at(i) == '\xEF')
            length = nonCharacterLength(bytes, i, last, &drop);
        if (length == 0) {
            m_held = bytes.mid(i);
            m_ready.append(bytes.constData() + from, i - from);
            return;
        }
        if (drop) {
            m_ready.append(bytes.constData() + from, i - from);
            from = i + length;
        }
        i += length;
    }
    m_ready.append(bytes.constData() + from, size - from);
}

// The length of a character reference at `at`, marked to be dropped when it
// names a character XML cannot carry; 0 when the chunk ends inside it.
int XmlCarriedInput::referenceLength(const QByteArray &bytes, int at, bool last, bool *drop) const
{
    *drop = false;
    const int available = bytes.size() - at;
    const auto *start = bytes.constData() + at;
    const auto *semicolon = static_cast<const char *>(std::memchr(start, ';', size_t(qMin(available, LongestReference + 1))));
    if (!semicolon)
        return (!last && available <= LongestReference) ? 0 : 1;
    const int end = at + int(semicolon - start);
    const QByteArray inner = bytes.mid(at + 1, end - at - 1);
    if (!inner.startsWith('#'))
        return 1;
    const bool hex = inner.startsWith("#x");
    bool ok = false;
    const uint codePoint = inner.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    if (!ok)
        return 1;
    *drop = !xmlCanCarry(codePoint);
    return end - at + 1;
}

// U+FFFE and U+FFFF in UTF-8: EF BF BE and EF BF BF.
int XmlCarriedInput::nonCharacterLength(const QByteArray &bytes, int at, bool last, bool *drop) const
{
    *drop = false;
    if (bytes.size() - at < 3)
        return last ? 1 : 0;
    *drop = bytes.at(at + 1) == '\xBF' && (bytes.at(at + 2) == '\xBE' || bytes.at(at + 2) == '\xBF');
    return *drop ? 3 : 1;
}
