/*
 * Hands the block to the device piece by piece until all of it is taken, and counts the size for
 * LongWork only after full success.
 */
#include "files/DeviceWrite.h"

#include "files/FileRefusal.h"
#include "files/LongWork.h"

#include <QIODevice>

#include <cerrno>

namespace DeviceWrite {

bool all(QIODevice &device, const char *data, qint64 size, const QString &name, QString *reason)
{
    qint64 done = 0;
    // Cleared first, so an error number left from before the call cannot pass for this write's
    // reason.
    errno = 0;
    while (done < size) {
        const qint64 put = device.write(data + done, size - done);
        if (put <= 0) {
            const int code = errno != 0 ? errno : ENOSPC;
            if (reason)
                *reason = FileRefusal::fromError(code, name);
            return false;
        }
        done += put;
    }
    LongWork::noteBytes(size);
    return true;
}

bool all(QIODevice &device, const QByteArray &bytes, const QString &name, QString *reason)
{
    return all(device, bytes.constData(), bytes.size(), name, reason);
}

} // namespace DeviceWrite
