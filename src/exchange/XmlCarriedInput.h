#pragma once
// An entry file as its XML reader takes it in: the characters that XML 1.0
// cannot carry, the set the writers drop (XmlText.h), are dropped here too,
// whether they stand in the file as raw bytes or as character references.
// The stream reader would end the document at such a character, and the
// database cuts a stored text at a NUL; a name read without it is the
// name the user meant. A file in UTF-16 or UTF-32, whose bytes cannot be
// judged one by one, is passed on unchanged.

#include <QByteArray>
#include <QIODevice>

class XmlCarriedInput : public QIODevice
{
    Q_OBJECT

public:
    // The source stays the caller's and must be open for reading.
    explicit XmlCarriedInput(QIODevice *source, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    // The size of the source: readers reserve room by it.
    qint64 size() const override { return m_source->size(); }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    enum class Encoding { Unknown, Bytewise, Wide };

    // Reads on from the source until some bytes are ready or the source is
    // exhausted; false when nothing is left.
    bool fill() const;
    void decideEncoding(const QByteArray &start) const;
    void carry(const QByteArray &bytes, bool last) const;
    int referenceLength(const QByteArray &bytes, int at, bool last, bool *drop) const;
    int nonCharacterLength(const QByteArray &bytes, int at, bool last, bool *drop) const;

    QIODevice *m_source;
    // Filtered bytes not yet read, and the end of a chunk held back because
    // a reference or a sequence may go on in the next one. Filled lazily by
    // const queries, hence mutable.
    mutable QByteArray m_ready;
    mutable int m_readyAt = 0;
    mutable QByteArray m_held;
    mutable Encoding m_encoding = Encoding::Unknown;
};
