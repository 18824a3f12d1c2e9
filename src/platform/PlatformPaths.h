#pragma once
// Where the program keeps the user's data, and what an older installation
// left behind for the one-time take-over of its database. Tests install
// paths of their own.

#include <QString>
#include <QStringList>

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

    // A folder in which only this user can create files and that no cleaner
    // of a shared temporary folder reaches, for the program's local socket
    // of that name and its temporary folders: the session's runtime folder
    // (XDG_RUNTIME_DIR) when it is this user's alone and the socket's path
    // fits in it, else "Tessro_Morvik-run" in the user's cache folder, made
    // for this user. Empty when neither can be trusted, with the reason in
    // *why.
    virtual QString privateRuntimeFolder(const QString &socketName = QString(), QString *why = nullptr) const;

    // The folders that are the program's own (the maker's folder with the
    // update folder, the data, settings and cache folders of the maker's
    // programs), outermost first. The shared folders they lie in (the home,
    // ~/.cache, ~/.config, ~/.local/share) are the user's other programs'
    // as much as this one's and are not among them.
    virtual QStringList ownFolders() const;

    // A real folder (no link) of this user that nobody else may enter.
    static bool isPrivateFolder(const QString &path);
    // Whether a local socket can be made under that path (the system caps
    // its length).
    static bool fitsLocalSocket(const QString &path);
    // A socket file (no link) that this user made.
    static bool isOwnSocket(const QString &path);

    static PlatformPaths *instance();
    // Installs paths (null restores the system's); returns the previous ones.
    static PlatformPaths *setInstance(PlatformPaths *paths);

private:
    QString ownCacheFolder(const QString &name, QString *why) const;
};
