#pragma once
// A real file system of a few hundred kilobytes (tmpfs) mounted on a folder
// for the object's lifetime, so that a test meets a disk that fills up.
// Mounting needs root and a system that allows it; where it cannot mount,
// `reason()` says why and the test skips.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace TestSupport {

class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kilobytes) : m_folder(folder)
    {
        if (geteuid() != 0) {
            m_reason = QStringLiteral("mounting a small file system needs root");
            return;
        }
        QDir().mkpath(folder);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                                              folder});
        if (!mount.waitForFinished(TestSupport::LongWaitMs) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_reason = QStringLiteral("cannot mount a small file system: ")
                       + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed() + mount.errorString();
            return;
        }
        m_mounted = true;
    }

    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        // Lazily, should a file still be open: the mount must not outlive the test.
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    // Fills what is left with one file, so that the next byte written fails.
    bool fill()
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
        return true;
    }

private:
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};

} // namespace TestSupport
