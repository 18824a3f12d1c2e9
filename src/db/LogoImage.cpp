/*
 * Holds a logo as PNG bytes, with setPixmap() as the one place that scales and encodes. setData()
 * decodes foreign bytes and passes the picture there, while setStoredData() takes that way only
 * when it cannot keep the bytes unchanged.
 */
#include "db/LogoImage.h"

#include "files/OutsidePicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

bool LogoImage::fits(const QSize &size) const
{
    // A negative maximum in either direction switches the limit off for both.
    if (m_maxWidth < 0 || m_maxHeight < 0)
        return true;
    return size.width() <= m_maxWidth && size.height() <= m_maxHeight;
}

bool LogoImage::setPixmap(const QPixmap &pixmap)
{
    m_png.clear();
    if (pixmap.isNull())
        return false;
    QPixmap picture = pixmap;
    if (!fits(picture.size()))
        picture = pixmap.scaled(m_maxWidth, m_maxHeight, Qt::KeepAspectRatio,
                                Qt::SmoothTransformation);
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, "PNG");
}

bool LogoImage::setData(const QByteArray &data)
{
    return setPixmap(QPixmap::fromImage(OutsidePicture::read(data)));
}

bool LogoImage::setStoredData(const QByteArray &data)
{
    if (data.startsWith(pngSignature)) {
        QByteArray copy = data;
        QBuffer buffer(&copy);
        QImageReader reader(&buffer, "PNG");
        // The size comes from the PNG header without decoding the pixels, which keeps this path
        // cheap.
        const QSize size = reader.size();
        if (size.isValid() && fits(size)) {
            m_png = data;
            return true;
        }
    }
    if (data.isEmpty()) {
        m_png.clear();
        return false;
    }
    return setData(data);
}

QPixmap LogoImage::pixmap() const
{
    QPixmap pixmap;
    pixmap.loadFromData(m_png, "PNG");
    return pixmap;
}
