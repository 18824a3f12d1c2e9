#pragma once
// Pictures as they come from outside: in the formats a logo may come in, in
// formats read by plugins of their own, and with headers that declare
// another size than the pixels that follow, which a decoder trusting the
// header allocates.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace PictureFixture {

// A picture of that size written by Qt in that format ("PNG", "JPEG",
// "BMP", "XPM", "ICO").
inline QByteArray encoded(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline quint32 pngCrc(const char *data, int size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= uchar(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A one-pixel picture in that format ("PNG", "JPEG" or "BMP") whose header
// claims the given size.
inline QByteArray claiming(const char *format, quint32 width, quint32 height)
{
    QByteArray bytes = encoded(1, 1, format);
    const QByteArray kind(format);
    if (kind == "PNG") {
        bytes.replace(16, 4, bigEndian32(width));
        bytes.replace(20, 4, bigEndian32(height));
        bytes.replace(29, 4, bigEndian32(pngCrc(bytes.constData() + 12, 17)));
    } else if (kind == "JPEG") {
        const int frame = bytes.indexOf("\xff\xc0");
        QByteArray size(4, '\0');
        qToBigEndian(quint16(height), size.data());
        qToBigEndian(quint16(width), size.data() + 2);
        bytes.replace(frame + 5, 4, size);
    } else if (kind == "BMP") {
        bytes.replace(18, 4, littleEndian32(width));
        bytes.replace(22, 4, littleEndian32(height));
    }
    return bytes;
}

// A GIF of one 1 × 1 frame on a logical screen of the given size: Qt's
// reader tells the frame's size, its decoder paints on one of the screen's.
inline QByteArray gif(quint16 screenWidth, quint16 screenHeight)
{
    return QByteArray("GIF89a") + littleEndian16(screenWidth) + littleEndian16(screenHeight)
           + QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9) // two colours
           + QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10) // the frame at 0,0
           + QByteArray("\x02\x02\x4c\x01\x00\x3b", 6);                 // its pixel, the end
}

// An icon file whose one entry is the given PNG; its directory declares 256
// × 256 whatever the PNG holds.
inline QByteArray iconHolding(const QByteArray &png)
{
    return QByteArray("\x00\x00\x01\x00\x01\x00", 6) + QByteArray("\x00\x00\x00\x00\x01\x00\x20\x00", 8)
           + littleEndian32(quint32(png.size())) + littleEndian32(22) + png;
}

} // namespace PictureFixture
