#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

PlatformPaths *installed = nullptr;

#ifdef Q_OS_UNIX
bool ownEntry(const QString &path, mode_t type, mode_t forbidden)
{
    struct stat info;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0
        && (info.st_mode & S_IFMT) == type && info.st_uid == ::geteuid() && (info.st_mode & forbidden) == 0;
}
#endif

} // namespace

QString PlatformPaths::homePath() const
{
    return QDir::homePath();
}

// The per-user data location of the system (XDG_DATA_HOME on Linux), below
// the maker's folder, so that all its programs share one place.
QString PlatformPaths::dataFolder() const
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Tessro_Morvik/databases/");
}

QString PlatformPaths::takeOverMarker(const QString &markerName) const
{
    return homePath() + QStringLiteral("/Kunstrad/update/oldPath_") + markerName;
}

// Windows from Vista on redirects writes below the program folder into the
// user's VirtualStore; other systems have no such store.
QString PlatformPaths::virtualStoreCopy(const QString &oldFolder, const QString &fileName) const
{
#ifdef Q_OS_WIN
    if (QOperatingSystemVersion::current() >= QOperatingSystemVersion::WindowsVista
        && oldFolder.contains(QLatin1String("C:/program"), Qt::CaseInsensitive)) {
        return homePath() + QStringLiteral("/AppData/Local/VirtualStore")
            + oldFolder.mid(oldFolder.indexOf(QLatin1Char('/'))) + QLatin1Char('/') + fileName;
    }
#else
    Q_UNUSED(oldFolder)
    Q_UNUSED(fileName)
#endif
    return QString();
}

QString PlatformPaths::privateRuntimeFolder() const
{
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/Tessro_Morvik-") + QString::number(::geteuid());
    // Made only when missing; a folder someone else made under this name
    // first fails the check below and is never used.
    ::mkdir(QFile::encodeName(own).constData(), S_IRWXU);
    return isPrivateFolder(own) ? own : QString();
#else
    return QDir::tempPath();
#endif
}

bool PlatformPaths::isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    return ownEntry(path, S_IFDIR, S_IRWXG | S_IRWXO);
#else
    return QFileInfo(path).isDir();
#endif
}

bool PlatformPaths::isOwnSocket(const QString &path)
{
#ifdef Q_OS_UNIX
    return ownEntry(path, S_IFSOCK, 0);
#else
    Q_UNUSED(path)
    return true; // a named pipe has no file to look at
#endif
}

PlatformPaths *PlatformPaths::instance()
{
    static PlatformPaths system;
    return installed ? installed : &system;
}

PlatformPaths *PlatformPaths::setInstance(PlatformPaths *paths)
{
    PlatformPaths *previous = installed;
    installed = paths;
    return previous;
}
