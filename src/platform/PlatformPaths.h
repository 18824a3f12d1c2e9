#pragma once
// Where the program keeps the user's data, and what an older installation
// left behind for the one-time take-over of its database. Tests install
// paths of their own.

#include <QString>

class PlatformPaths
{
public:
    virtual ~PlatformPaths() = default;

    // The user's home folder.
    virtual QString homePath() const;
    // The folder of the data databases, with a trailing "/".
    virtual QString dataFolder() const;
    // The take-over marker an installer of the older generation wrote.
    virtual QString takeOverMarker(const QString &markerName) const;
    // Where the system kept a redirected copy of a file below the old
    // program folder; empty when the system has no such store.
    virtual QString virtualStoreCopy(const QString &oldFolder, const QString &fileName) const;

    static PlatformPaths *instance();
    // Installs paths (null restores the system's); returns the previous ones.
    static PlatformPaths *setInstance(PlatformPaths *paths);
};
