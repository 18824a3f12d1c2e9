#include "platform/PlatformPaths.h"

#include <QDir>
#include <QOperatingSystemVersion>
#include <QStandardPaths>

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
