/*
 * Packs and unpacks texts as a four-byte length followed by a zlib stream, a chunk at a time. The
 * writer puts down the length, or a placeholder, when it is constructed, deflates what it is given
 * straight to the target, and has a complete container only after finish(). The reader checks the
 * start of the container when it is constructed, then inflates on demand and holds the unpacked
 * count against the claimed length. In both, the first failure sticks and later readData() and
 * writeData() calls return -1.
 */
#include "exchange/XqzFile.h"

#include <QBuffer>
#include <QDebug>
#include <QtEndian>

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int HeaderSize = 4;
// The two bytes a zlib stream starts with (method and flags).
constexpr int StreamHeaderSize = 2;
constexpr int ChunkSize = 64 * 1024;

// Code 0 means that the failed call left no errno; EIO stands in, since strerror(0) would describe
// a success.
QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code != 0 ? code : EIO));
}

} // namespace

// ------------------------------------------------------------ writing

struct XqzWriter::Stream
{
    z_stream zlib{};
    bool open = false;
    ~Stream()
    {
        if (open)
            deflateEnd(&zlib);
    }
};

XqzWriter::XqzWriter(QIODevice *target, qint64 knownSize, QObject *parent)
    : QIODevice(parent), m_target(target), m_stream(new Stream), m_knownSize(knownSize)
{
    QIODevice::open(QIODevice::WriteOnly);
    if (!m_target || !m_target->isWritable()) {
        fail(QStringLiteral("XqzWriter: the target is not open for writing"));
        return;
    }
    // The settings of qCompress at level 9, so that the stream is the one
    // it would give for the same text.
    m_stream->open = deflateInit(&m_stream->zlib, 9) == Z_OK;
    if (!m_stream->open) {
        fail(QStringLiteral("zlib: deflateInit"));
        return;
    }
    if (m_knownSize > XqzFile::MaxTextSize) {
        fail(QStringLiteral("XqzWriter: the text is longer than the reader takes"));
        return;
    }
    // The container may begin anywhere in the target, so finish() comes back to this position, not
    // to 0. An unknown size of -1 is written as 0 and holds the place until then.
    m_start = m_target->pos();
    uchar header[HeaderSize];
    qToBigEndian<quint32>(quint32(qMax<qint64>(m_knownSize, 0)), header);
    errno = 0;
    if (m_target->write(reinterpret_cast<const char *>(header), HeaderSize) != HeaderSize)
        failWrite();
}

XqzWriter::~XqzWriter() = default;

// Takes errno before another call can change it. The callers set it to 0 ahead of the write, so
// that a number left by earlier work is not reported.
bool XqzWriter::failWrite()
{
    m_writeError = errno != 0 ? errno : EIO;
    return fail(systemReason(m_writeError));
}

bool XqzWriter::fail(const QString &reason)
{
    if (!m_failed)
        setErrorString(reason);
    m_failed = true;
    return false;
}

qint64 XqzWriter::readData(char *, qint64)
{
    return -1;
}

qint64 XqzWriter::writeData(const char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    if (m_textSize + maxSize > XqzFile::MaxTextSize) {
        fail(QStringLiteral("XqzWriter: the text is longer than the reader takes"));
        return -1;
    }
    if (!deflateInto(data, maxSize, false))
        return -1;
    m_textSize += maxSize;
    return maxSize;
}

bool XqzWriter::deflateInto(const char *data, qint64 size, bool last)
{
    z_stream &zlib = m_stream->zlib;
    zlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zlib.avail_in = uInt(size);
    char out[ChunkSize];
    int result = Z_OK;
    // A full output buffer means that deflate may hold more, so the loop goes on: 150 KB of output
    // leave as 64, 64 and 22 KB, and the room left in the third round ends it. With last set it
    // also goes on until Z_STREAM_END, because the final block and the checksum must be out too.
    do {
        zlib.next_out = reinterpret_cast<Bytef *>(out);
        zlib.avail_out = ChunkSize;
        result = deflate(&zlib, last ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it only says that a round had nothing left to do, as after
        // output that filled the buffer exactly.
        if (result == Z_STREAM_ERROR)
            return fail(QStringLiteral("zlib: deflate"));
        const qint64 produced = ChunkSize - zlib.avail_out;
        errno = 0;
        if (produced > 0 && m_target->write(out, produced) != produced)
            return failWrite();
    } while (zlib.avail_out == 0 || (last && result != Z_STREAM_END));
    return true;
}

bool XqzWriter::finish()
{
    if (m_failed || !deflateInto(nullptr, 0, true))
        return false;
    // With an announced size the header is already on the target and stays as it is, so a mismatch
    // can only be reported: 10 announced and 8 written fails here.
    if (m_knownSize >= 0) {
        if (m_knownSize != m_textSize)
            return fail(QStringLiteral("XqzWriter: %1 bytes announced, %2 written").arg(m_knownSize).arg(m_textSize));
        return true;
    }
    const qint64 end = m_target->pos();
    uchar header[HeaderSize];
    qToBigEndian<quint32>(quint32(m_textSize), header);
    errno = 0;
    // The last seek puts the target back behind the container, so that what the caller writes next
    // does not overwrite the stream.
    if (!m_target->seek(m_start) || m_target->write(reinterpret_cast<const char *>(header), HeaderSize) != HeaderSize
        || !m_target->seek(end))
        return failWrite();
    return true;
}

// ------------------------------------------------------------ reading

struct XqzReader::Stream
{
    z_stream zlib{};
    bool open = false;
    ~Stream()
    {
        if (open)
            inflateEnd(&zlib);
    }
};

XqzReader::XqzReader(QIODevice *source, QObject *parent)
    : QIODevice(parent), m_source(source), m_stream(new Stream)
{
    QIODevice::open(QIODevice::ReadOnly);
    m_stream->open = inflateInit(&m_stream->zlib) == Z_OK;
    if (!m_stream->open)
        fail(QStringLiteral("zlib: inflateInit"));
    else
        readHeader();
}

XqzReader::~XqzReader() = default;

qint64 XqzReader::fail(const QString &reason)
{
    if (!m_failed) {
        setErrorString(reason);
        qWarning().noquote() << "XqzReader:" << reason;
    }
    m_failed = true;
    return -1;
}

// The length in front is believed only when a zlib stream follows it, as
// the writer makes: any other file (a text, a workbook named ".xqz") is no
// compressed entry file, whatever its first four bytes would read as.
bool XqzReader::readHeader()
{
    const QByteArray header = m_source ? m_source->read(HeaderSize + StreamHeaderSize) : QByteArray();
    if (header.isEmpty()) {
        fail(tr("Die komprimierte Datei ist leer."));
        return false;
    }
    if (header.size() < HeaderSize + StreamHeaderSize) {
        fail(tr("Die komprimierte Datei ist abgeschnitten."));
        return false;
    }
    const uchar method = uchar(header.at(HeaderSize));
    const uchar flags = uchar(header.at(HeaderSize + 1));
    // The low four bits name the deflate method, the high four the window size, and both bytes
    // read as one big-endian number must divide by 31. For example 0x78 0xDA: method 8, window 7,
    // and 30938 = 31 * 998.
    if ((method & 0x0f) != Z_DEFLATED || (method >> 4) > 7 || ((method << 8) | flags) % 31 != 0) {
        m_notContainer = true;
        fail(tr("Sie ist keine komprimierte Meldedatei (.xqz): ihr Inhalt ist nicht so gepackt, wie eine "
                "komprimierte Meldedatei gepackt ist."));
        return false;
    }
    m_declared = qFromBigEndian<quint32>(header.constData());
    if (m_declared == 0) {
        fail(tr("Die komprimierte Datei enthält keinen Text."));
        return false;
    }
    if (m_declared > XqzFile::MaxTextSize) {
        m_beyondLimit = true;
        fail(tr("Die komprimierte Datei gibt %1 MB Text an, mehr als das Programm in eine Meldedatei schreibt "
                "und einliest (höchstens %2 MB).")
                 .arg(m_declared >> 20)
                 .arg(XqzFile::MaxTextSize >> 20));
        return false;
    }
    // The stream's first bytes are read already: inflate starts with them.
    m_input = header.mid(HeaderSize);
    // zlib keeps a pointer into m_input, not a copy, so the array must stay unchanged until
    // avail_in is 0.
    m_stream->zlib.next_in = reinterpret_cast<Bytef *>(m_input.data());
    m_stream->zlib.avail_in = uInt(m_input.size());
    return true;
}

// QIODevice may have read ahead into its own buffer: the stream can be over while unpacked bytes
// still wait there for the caller.
bool XqzReader::atEnd() const
{
    return (m_failed || m_ended) && QIODevice::bytesAvailable() == 0;
}

qint64 XqzReader::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    if (m_ended || maxSize <= 0)
        return m_ended ? -1 : 0;
    z_stream &zlib = m_stream->zlib;
    zlib.next_out = reinterpret_cast<Bytef *>(data);
    zlib.avail_out = uInt(qMin<qint64>(maxSize, ChunkSize));
    const uInt room = zlib.avail_out;
    // Goes on until at least one byte comes out, since inflate can use up input, such as the
    // stream's header, without producing any. A source that gives nothing more before the stream's
    // end counts as cut off.
    while (zlib.avail_out == room) {
        if (zlib.avail_in == 0) {
            m_input = m_source->read(ChunkSize);
            if (m_input.isEmpty())
                return fail(tr("Die komprimierte Datei ist abgeschnitten."));
            zlib.next_in = reinterpret_cast<Bytef *>(m_input.data());
            zlib.avail_in = uInt(m_input.size());
        }
        const int result = inflate(&zlib, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            return fail(tr("Die komprimierte Datei ist beschädigt."));
    }
    const qint64 produced = room - zlib.avail_out;
    // Counted before the bytes are handed out: with 100 claimed, a call that brings the total to
    // 120 fails at once, and a stream that ends at 80 fails on its last call.
    m_unpacked += produced;
    // The length in front bounds the text: more, or less at the end, is a
    // damaged container, not a longer text.
    if (m_unpacked > m_declared || (m_ended && m_unpacked != m_declared))
        return fail(tr("Die komprimierte Datei ist beschädigt."));
    return produced;
}

qint64 XqzReader::writeData(const char *, qint64)
{
    return -1;
}

// ------------------------------------------------------------ whole texts and files

namespace {

// Reads the whole container from source into target, piece by piece.
bool unpackInto(QIODevice *source, QIODevice *target, QString *reason)
{
    XqzReader reader(source);
    char buffer[ChunkSize];
    while (!reader.atEnd()) {
        const qint64 got = reader.read(buffer, ChunkSize);
        // A negative result can mean the end as well as a failure; failed() below tells them
        // apart.
        if (got < 0)
            break;
        errno = 0;
        if (target->write(buffer, got) != got) {
            *reason = systemReason(errno);
            return false;
        }
    }
    if (reader.failed()) {
        *reason = reader.errorString();
        return false;
    }
    return true;
}

} // namespace

QByteArray uncompressText(const QByteArray &container)
{
    QBuffer source;
    source.setData(container);
    source.open(QIODevice::ReadOnly);
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    QString reason;
    // Text unpacked before a failure is already in the buffer and is dropped here, so the caller
    // gets the whole text or nothing.
    return unpackInto(&source, &text, &reason) ? text.data() : QByteArray();
}

bool writeCompressed(const QByteArray &text, QIODevice *device)
{
    if (!device)
        return false;
    XqzWriter writer(device, text.size());
    return writer.write(text) == text.size() && writer.finish();
}
