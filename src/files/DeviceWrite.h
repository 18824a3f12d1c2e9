#pragma once
// Writes every byte to a device, or says in the program's language why not.
// A write cut short without an error number is a full disk; the reason
// names the file the device writes (FileRefusal).

#include <QByteArray>
#include <QString>

class QIODevice;

namespace DeviceWrite {

// Writes size bytes from data to device, going on after a short write; false
// with the reason about the file name when a write fails.
[[nodiscard]] bool all(QIODevice &device, const char *data, qint64 size, const QString &name, QString *reason);
[[nodiscard]] bool all(QIODevice &device, const QByteArray &bytes, const QString &name, QString *reason);

} // namespace DeviceWrite
