#include "files/OutsidePicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The reader's name for the format the first bytes show; empty for any
// other format.
QByteArray formatOf(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (head.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.startsWith("/* XPM */"))
        return QByteArrayLiteral("xpm");
    return QByteArray();
}

qint64 pixels(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

// A GIF's decoder paints its frames on a picture of the size of the logical
// screen, while the reader tells the size of the first frame.
QSize gifScreen(const QByteArray &head)
{
    const auto word = [&head](int at) { return int(uchar(head.at(at))) | int(uchar(head.at(at + 1))) << 8; };
    return head.size() < 10 ? QSize(0, 0) : QSize(word(6), word(8));
}

// Sets the reader to the device in the format its first bytes show, with no
// other format tried; the declared size when it may be decoded.
QSize prepare(QImageReader &reader, QIODevice *device, qint64 maxPixels)
{
    const QByteArray head = device->peek(16);
    const QByteArray format = formatOf(head);
    if (format.isEmpty())
        return QSize();
    reader.setDevice(device);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isEmpty() || pixels(size) > maxPixels)
        return QSize();
    if (format == "gif" && pixels(gifScreen(head)) > maxPixels)
        return QSize();
    return size;
}

} // namespace

namespace OutsidePicture {

QSize acceptedSize(const QByteArray &bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    return prepare(reader, &buffer, maxPixels);
}

QImage read(QIODevice *device, qint64 maxPixels)
{
    QImageReader reader;
    if (!prepare(reader, device, maxPixels).isValid())
        return QImage();
    return reader.read();
}

QImage read(const QByteArray &bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, maxPixels);
}

} // namespace OutsidePicture
