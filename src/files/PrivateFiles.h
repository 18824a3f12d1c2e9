#pragma once
// Files and folders that hold persons' names, birth dates and addresses are
// for their user alone, whatever the user's umask: other users of the
// computer can neither read nor list them.

#include <QString>
#include <QStringList>

namespace PrivateFiles {

// The file is made empty for its user alone when it is missing; one of the
// user's own that others may read or write is closed to them (the owner's
// rights stay as they are, a read-only file stays read-only). A file of
// another user, or one that cannot be opened, is left to whoever opens it
// next. SQLite gives a database's journal the rights of the database file,
// so a database file made or closed here keeps its journal private too.
void closeToOthers(const QString &fileName);

// Makes the folders of the path that are missing, each for its user alone
// (0700, as the XDG base directory rules ask), whatever the umask; folders
// that are there keep their rights. False when the path is no folder then.
bool makePath(const QString &path);

// Makes the folder with its missing parents (as makePath); the user's
// folders on the way that others may write are closed (closeWayTo), and
// the folder itself is closed to other users, one of the user's own that others may enter is
// tightened through its descriptor. A link in the folder's place is never
// followed: it is no folder of the program's (another user may have put it
// there while an older version left the folder above open to everyone).
// False when others may still enter the folder (it belongs to another user,
// it is a link, or its rights cannot be changed).
bool makeFolder(const QString &path);

// The program's own folders that exist are closed to other users, whatever
// rights an older version left them: each is opened without following a
// link and tightened through its descriptor; links, other users' folders
// and missing ones are left as they are. The user's folders on the way to
// them are closed as closeWayTo does; those are returned, for the user to
// be told.
QStringList closeOwnFolders(const QStringList &paths);

// The folders of the user's own on the way to path, path itself among
// them, that the group or others may write lose that right (read and
// enter stay: other programs of the user may share them). Each is opened
// without following a link and changed through its descriptor. Folders of
// other accounts, links, and the shared folders whose sticky bit keeps
// everyone to their own entries stay as they are. The folders closed.
QStringList closeWayTo(const QString &path);

// A file or folder of this user that nobody else may change: the name
// itself (a link too) and what it leads to belong to this user, and neither
// the group nor others may write it. What others could have written is not
// to be trusted; what they may only read is private no more, but still
// the user's.
bool isOwnUnchangedByOthers(const QString &path);

// Whether nobody but the user could have put there, or changed, the file or
// folder at this path, nor anything on the way to it: the entry is the
// user's, and it and every folder and link on the way belong to the user or
// to the system (root, who owns the folders above the homes), and neither
// group nor others may write any of them. Links on the way are judged
// themselves and then along the path they lead to. Where not, *which names
// the first entry that fails.
bool isTrustedAllTheWay(const QString &path, QString *which = nullptr);

// Whether nobody but the user could swap or remove a file of the user's in
// the folder: the folder and every folder and link on the way to it belong
// to the user or to the system, and others may write none of them unless
// its sticky bit keeps them to their own entries (the shared temporary
// folder). Where not, *which names the first entry that fails.
bool keepsOwnEntries(const QString &folder, QString *which = nullptr);

// Makes the folder as makeFolder does; false when what is in it cannot be
// trusted (see isOwnUnchangedByOthers), though others may still read it.
bool makeTrustedFolder(const QString &path);

} // namespace PrivateFiles
