#pragma once
// A club logo: PNG bytes that never exceed the maximum size.

#include <QByteArray>
#include <QPixmap>
#include <QSize>

class LogoImage
{
public:
    LogoImage(int maxWidth, int maxHeight) : m_maxWidth(maxWidth), m_maxHeight(maxHeight) {}

    // Scales the picture down to the maximum (never up) and keeps it as PNG.
    bool setPixmap(const QPixmap &pixmap);
    // A picture as OutsidePicture reads it; bytes it does not read empty the
    // logo.
    bool setData(const QByteArray &data);
    // Bytes as this class stored them before: kept as they are when they are
    // a PNG within the maximum, so that reading a list does not re-encode
    // every logo; anything else goes through setData.
    bool setStoredData(const QByteArray &data);

    const QByteArray &data() const { return m_png; }
    bool isEmpty() const { return m_png.isEmpty(); }
    QPixmap pixmap() const;
    int maxWidth() const { return m_maxWidth; }
    int maxHeight() const { return m_maxHeight; }
    QSize maxSize() const { return QSize(m_maxWidth, m_maxHeight); }

private:
    bool fits(const QSize &size) const;

    int m_maxWidth;
    int m_maxHeight;
    QByteArray m_png;
};
