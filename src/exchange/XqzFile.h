#pragma once
// The compressed own entry file (".xqz"): the length of the text as four
// big-endian bytes, then the text as a zlib stream at level 9 (the layout of
// qCompress).

#include <QByteArray>
#include <QString>

class QIODevice;

namespace XqzFile {
// Containers that claim a longer text are refused before anything is
// allocated for it.
constexpr quint32 MaxTextSize = 64u * 1024u * 1024u;
}

bool writeCompressed(const QByteArray &text, QIODevice *device);
// Writes the whole file or, on any failure, leaves the old one (or none).
bool writeCompressed(const QByteArray &text, const QString &fileName);

// Unpacks the container source into the plain file target; on failure no
// file named target is left.
bool uncompressFile(const QString &source, const QString &target);

// The text of a container held in memory; empty when it is damaged, cut off,
// empty or claims more than MaxTextSize.
QByteArray uncompressText(const QByteArray &container);
