#include "exchange/XqzFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

namespace {

quint32 declaredSize(const QByteArray &container)
{
    const auto *bytes = reinterpret_cast<const uchar *>(container.constData());
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

QByteArray unpack(const QByteArray &container)
{
    if (container.size() <= 4)
        return QByteArray();
    const quint32 size = declaredSize(container);
    if (size > XqzFile::MaxTextSize) {
        qWarning("uncompressFile: the container claims %u bytes, more than %u", size, XqzFile::MaxTextSize);
        return QByteArray();
    }
    return qUncompress(container);
}

} // namespace

QByteArray uncompressText(const QByteArray &container)
{
    return unpack(container);
}

namespace {

bool writeText(const QByteArray &text, const QString &target)
{
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    if (output.write(text) != text.size()) {
        output.cancelWriting();
        return false;
    }
    return output.commit();
}

} // namespace

bool writeCompressed(const QByteArray &text, QIODevice *device)
{
    const QByteArray container = qCompress(text, 9);
    return device && device->write(container) == container.size();
}

bool writeCompressed(const QByteArray &text, const QString &fileName)
{
    QSaveFile output(fileName);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    if (!writeCompressed(text, &output)) {
        output.cancelWriting();
        return false;
    }
    return output.commit();
}

bool uncompressFile(const QString &source, const QString &target)
{
    QFile input(source);
    bool ok = input.open(QIODevice::ReadOnly);
    if (ok) {
        const QByteArray text = unpack(input.readAll());
        input.close();
        ok = !text.isEmpty() && writeText(text, target);
    }
    if (!ok)
        QFile::remove(target);
    return ok;
}
