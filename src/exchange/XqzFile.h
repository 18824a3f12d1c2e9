#pragma once
// The compressed own entry file (".xqz"): the length of the text as four
// big-endian bytes, then the text as a zlib stream at level 9 (the layout of
// qCompress). Both ways go through the stream piece by piece, so that
// neither the text nor the container is ever held whole in memory.

#include "exchange/EntryFileLimits.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace XqzFile {
// The longest text the program packs, and so the longest it unpacks: a
// container that claims more, or unpacks to more than it claims, is
// refused as it is read, however small it is on disk.
constexpr quint32 MaxTextSize = EntryFileLimits::MaxTextSize;
}

// Packs what is written to it into a container on the device below, which
// must be open for writing. The length in front is written first when the
// caller knows it; otherwise it is written last, by finish(), and the device
// must be seekable. A text longer than MaxTextSize fails the write.
class XqzWriter : public QIODevice
{
    Q_OBJECT

public:
    explicit XqzWriter(QIODevice *target, qint64 knownSize = -1, QObject *parent = nullptr);
    ~XqzWriter() override;

    bool isSequential() const override { return true; }
    // Ends the stream and puts the text's length in front; false (with the
    // reason in errorString()) when any write to the target failed.
    bool finish();
    qint64 textSize() const { return m_textSize; }
    bool failed() const { return m_failed; }
    // The system's error number of a failed write to the target, else 0:
    // the caller knows the file and can say what stands in the way.
    int writeError() const { return m_writeError; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Stream;
    bool deflateInto(const char *data, qint64 size, bool last);
    bool fail(const QString &reason);
    bool failWrite();

    QIODevice *m_target;
    std::unique_ptr<Stream> m_stream;
    qint64 m_knownSize;
    qint64 m_start = 0;
    qint64 m_textSize = 0;
    int m_writeError = 0;
    bool m_failed = false;
};

// Unpacks the container on the device below as it is read. A container that
// is damaged, cut off, claims more than MaxTextSize or unpacks to another
// length than it claims ends with a failed read; failed() then says so.
class XqzReader : public QIODevice
{
    Q_OBJECT

public:
    // The source stays the caller's and must be open for reading.
    explicit XqzReader(QIODevice *source, QObject *parent = nullptr);
    ~XqzReader() override;

    bool isSequential() const override { return true; }
    // The length the container claims: readers reserve room by it.
    qint64 size() const override { return m_declared; }
    bool atEnd() const override;
    bool failed() const { return m_failed; }
    // The container claims a longer text than the program writes.
    bool beyondLimit() const { return m_beyondLimit; }
    // The file is no container at all: no zlib stream follows its length.
    bool notContainer() const { return m_notContainer; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Stream;
    bool readHeader();
    qint64 fail(const QString &reason);

    QIODevice *m_source;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_input;
    qint64 m_declared = 0;
    qint64 m_unpacked = 0;
    bool m_ended = false;
    bool m_failed = false;
    bool m_beyondLimit = false;
    bool m_notContainer = false;
};

bool writeCompressed(const QByteArray &text, QIODevice *device);

// The text of a container held in memory; empty when it is damaged, cut off,
// empty or claims more than MaxTextSize.
QByteArray uncompressText(const QByteArray &container);
