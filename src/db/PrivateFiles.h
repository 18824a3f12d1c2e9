#pragma once
// Files and folders that hold persons' names, birth dates and addresses are
// for their user alone, whatever the user's umask: other users of the
// computer can neither read nor list them.

#include <QString>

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

// Makes the folder with its missing parents (as makePath); the folder itself
// is closed to other users, one of the user's own that others may enter is
// tightened. A link to a folder is followed: users keep their data
// elsewhere that way. False when others may still enter the folder (it
// belongs to another user, or its rights cannot be changed).
bool makeFolder(const QString &path);

// A file or folder of this user that nobody else may change: the name
// itself (a link too) and what it leads to belong to this user, and neither
// the group nor others may write it. What others could have written is not
// to be trusted; what they may only read is private no more, but still
// the user's.
bool isOwnUnchangedByOthers(const QString &path);

// Makes the folder as makeFolder does; false when what is in it cannot be
// trusted (see isOwnUnchangedByOthers), though others may still read it.
bool makeTrustedFolder(const QString &path);

} // namespace PrivateFiles
