#pragma once
// A picture that comes from outside the program: a file chosen or dropped,
// the picture data of a drop or of the clipboard, the bytes of an entry file
// or of another program's database. Left to itself, Qt picks the decoder
// from the bytes among every format plugin installed on the machine (an SVG
// renderer or an icon reader among them) and decodes whatever size the
// picture declares, whatever a size check asked before. Here a picture is
// read only in the formats whose declared size bounds what their decoder
// allocates (PNG, JPEG, GIF, BMP and XPM), told apart by their first bytes
// and decoded by that format's reader alone, and only when the declared size
// stays within a number of pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace OutsidePicture {

// The most pixels decoded unless a caller asks for fewer: 64 MB at four
// bytes a pixel, a photo of 16 megapixels.
constexpr qint64 MaxPixels = 4096LL * 4096LL;

// The size the picture declares; invalid when the bytes are of no format
// read here or the size exceeds maxPixels.
QSize acceptedSize(const QByteArray &bytes, qint64 maxPixels = MaxPixels);

// The picture; a null image when acceptedSize refuses it or it does not
// decode.
QImage read(QIODevice *device, qint64 maxPixels = MaxPixels);
QImage read(const QByteArray &bytes, qint64 maxPixels = MaxPixels);

} // namespace OutsidePicture
