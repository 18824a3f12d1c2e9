#include "platform/PlatformPaths.h"

#include "files/FileRefusal.h"
#include "files/PrivateFiles.h"
#include "files/Standing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

PlatformPaths *installed = nullptr;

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

QStringList PlatformPaths::ownFolders() const
{
    const QString maker = QStringLiteral("/Tessro_Morvik");
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = homePath() + QStringLiteral("/.local/share");
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!QDir::isAbsolutePath(cache))
        cache = homePath() + QStringLiteral("/.cache");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList folders{homePath() + QStringLiteral("/Kunstrad"), homePath() + QStringLiteral("/Kunstrad/update"),
                        data + maker, QDir::cleanPath(dataFolder()), cache + maker,
                        cache + maker + QLatin1Char('/') + QCoreApplication::applicationName(),
                        cache + QStringLiteral("/Tessro_Morvik-run")};
    if (QDir::isAbsolutePath(config))
        folders << config + maker;
    return folders;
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

// A runtime folder deep enough to leave no room for the socket's name is
// passed over like one that is not private.
QString PlatformPaths::privateRuntimeFolder(const QString &socketName, QString *why) const
{
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The socket and the temporary folders are made there by name: no
    // folder on the way may be one that someone else could swap.
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) && PrivateFiles::isTrustedAllTheWay(runtime)
        && fitsLocalSocket(runtime + QLatin1Char('/') + socketName))
        return runtime;
    return ownCacheFolder(QStringLiteral("Tessro_Morvik-run"), why);
#else
    Q_UNUSED(socketName)
    Q_UNUSED(why)
    return QDir::tempPath();
#endif
}

// Below the user's own cache folder nobody else can make a file, unlike the
// shared temporary folder, and its path stays short enough for a socket.
// The folder is made for this user alone; one that is not this user's, or
// a link, is never used.
QString PlatformPaths::ownCacheFolder(const QString &name, QString *why) const
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!QDir::isAbsolutePath(cache))
        cache = homePath() + QStringLiteral("/.cache");
    const QString own = cache + QLatin1Char('/') + name;
#ifdef Q_OS_UNIX
    PrivateFiles::makeFolder(own);
    QString which = own;
    if (isPrivateFolder(own) && PrivateFiles::isTrustedAllTheWay(own, &which))
        return own;
    if (why)
        *why = FileRefusal::untrustedFolder(which);
    return QString();
#else
    Q_UNUSED(why)
    QDir().mkpath(own);
    return own;
#endif
}

bool PlatformPaths::fitsLocalSocket(const QString &path)
{
#ifdef Q_OS_UNIX
    return QFile::encodeName(path).size() < int(sizeof(sockaddr_un::sun_path));
#else
    Q_UNUSED(path)
    return true;
#endif
}

bool PlatformPaths::isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    return Standing::at(path).isPrivateFolder();
#else
    return QFileInfo(path).isDir();
#endif
}

bool PlatformPaths::isOwnSocket(const QString &path)
{
#ifdef Q_OS_UNIX
    const Standing socket = Standing::at(path);
    return socket.isSocket() && socket.isOwn();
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
