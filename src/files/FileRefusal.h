#pragma once
// Why a file or folder could not be written, made, renamed or removed, said
// in the program's language: what stands in the way and what the user can
// do about it. The system's own texts (strerror, QFile::errorString) are
// English and name no cause the user can act on, so no refusal shows them.
//
// Every sentence is rich text: the names in it (files, folders, accounts)
// are escaped here, once, so that a folder named "<b>Fett</b>" shows as
// typed in whichever box or message the sentence ends up. A caller puts
// the sentence into rich text as it is and never escapes it again.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class Standing;

class FileRefusal
{
    Q_DECLARE_TR_FUNCTIONS(FileRefusal)

public:
    enum Kind {
        Link,          // a symbolic link stands under the name
        ForeignFile,   // another account's file or folder stands there
        HardLink,      // the file has further names elsewhere
        NotRegular,    // a folder, pipe or device stands there
        DraftReplaced, // another account swapped the draft while it was written
        NoSpace,       // the disk or the user's quota is full
        TooLarge,      // larger than the file system allows
        NoPermission,  // the folder or file may not be written by the user
        FolderNotWritable, // the user has no right to write in the folder
        FileNotWritable,   // the user's own file is write-protected
        FolderMissing, // the folder (or the file to read) is not there
        ReadOnlyDisk,  // the disk is mounted read-only
        NameTooLong,
        DiskError,     // the disk reported an input/output error
        Busy,          // the file is in use
        DatabaseInUse, // a database a running program works on (its lock is held)
        Unknown
    };

    // The sentence for kind about the file or folder at path.
    static QString text(Kind kind, const QString &path);
    // The sentence for what stands at path, when it must not be replaced,
    // removed or used (a link, a folder, a pipe, another account's file, a
    // file with further names); empty for nothing or a sole file of the
    // user's.
    static QString forStanding(const Standing &standing, const QString &path);
    // The user's folders that others could write and that the program has
    // closed to them (PrivateFiles::closeWayTo), told once; rich text.
    static QString closedToOthers(const QStringList &folders);
    // What stands there, as part of a sentence ("eine Verknüpfung auf eine
    // andere Datei", "eine Datei eines anderen Benutzers", "ein Ordner" …).
    static QString whatStands(const Standing &standing);
    // Why nobody but the user can be sure of a folder on the way to the
    // program's files (PrivateFiles::isTrustedAllTheWay): whose it is, who
    // else may change it, and what the user can do. Never advises removing
    // it: it holds what other programs and users keep there.
    static QString untrustedFolder(const QString &path);
    // Why the folder at path, which is not there, could not be made: what
    // the nearest folder above it that is there lacks or holds (another
    // account's, open to others, no right to write, no folder).
    static QString notMade(const QString &path);
    // The sentence for a failed system call's error number at path. Where
    // the number alone is vague (no permission, no such name, 0 when Qt
    // kept it), what stands at path is looked at to say which it is.
    static QString fromError(int code, const QString &path);
    // The kind for the error number, and the file or folder it is about
    // (the folder where the user may not make a file in it).
    static Kind kindOf(int code, const QString &path, QString *about = nullptr);
};
