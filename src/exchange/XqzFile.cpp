#include "exchange/XqzFile.h"

#include "db/DalvoHelpers.h"

#include <QDebug>
#include <QFile>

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

// On any failure the old file stays.
bool writeWhole(const QByteArray &bytes, const QString &fileName)
{
    QString reason;
    if (writeWholeFile(bytes, fileName, &reason))
        return true;
    qDebug() << "cannot write" << fileName << reason;
    return false;
}

} // namespace

bool writeCompressed(const QByteArray &text, QIODevice *device)
{
    const QByteArray container = qCompress(text, 9);
    return device && device->write(container) == container.size();
}

bool writeCompressed(const QByteArray &text, const QString &fileName)
{
    return writeWhole(qCompress(text, 9), fileName);
}

bool uncompressFile(const QString &source, const QString &target)
{
    QFile input(source);
    bool ok = input.open(QIODevice::ReadOnly);
    if (ok) {
        const QByteArray text = unpack(input.readAll());
        input.close();
        ok = !text.isEmpty() && writeWhole(text, target);
    }
    if (!ok)
        QFile::remove(target);
    return ok;
}
