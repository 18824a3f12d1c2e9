#pragma once
// A folder of this user's alone for files that must not outlive the run:
// Firebird's lock files, the person data restored from an ME5 file, the copy
// a backup is taken from; and the copies handed to other programs, which
// are read after the hand-over and so are left for the next start.
//
// The folders are made in the user's private runtime folder (base()), which
// only the user can write and no cleaner of the shared temporary folder
// reaches. The user (or the end of the session) may still remove one during
// the run, so the folder is held open for the whole run and emptied through
// that descriptor, never through its name: a link is removed itself and
// never followed, only this user's entries are removed, and the name goes
// only while it still is this very folder.
//
// The run holds a lock on the folder. A folder left by a run that was killed
// holds none, and the next start removes it (removeStale).

#include "files/Standing.h"

#include <QString>

#include <sys/types.h>

class PrivateTemporaryFolder
{
public:
    // The kinds of folder the program makes; each is named after its kind
    // ("tessro-firebird-XXXXXX" …), so that a start finds those left over.
    enum Kind { Firebird, Me5, Backup, HandOver };

    // Makes a new folder of the kind with an unguessable name, closed to
    // everyone else; isValid() tells whether that succeeded.
    explicit PrivateTemporaryFolder(Kind kind);
    // Removes the folder (remove()), except one of the kind HandOver: that is
    // only let go, and the next start removes it.
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder &) = delete;
    PrivateTemporaryFolder &operator=(const PrivateTemporaryFolder &) = delete;

    bool isValid() const { return m_fd >= 0; }
    // The system's reason when the folder could not be made.
    QString errorString() const { return m_error; }
    QString path() const;
    QString filePath(const QString &name) const;
    // A name for the folder that no one can swap for another: the folder as
    // this process holds it open ("/proc/self/fd/N"), where the system
    // offers that, else path(). Firebird's folder and an ME5 import's are
    // held open in the child programs too (gbak), under the same number, so
    // the name serves them.
    QString heldPath() const;

    // Whether the name still stands for this folder, a folder of the user's
    // alone and no link.
    bool isInPlace() const;
    // Makes the folder again under its name, after a cleaner removed it; the
    // entries left in the folder held so far are removed.
    bool makeAgain();
    // Removes the entries and then the name while it still is this folder;
    // idempotent. The destructor does it too.
    void remove();

    // The folder the program's temporary folders are made in (the one its
    // single-instance socket lies in); empty when the user has none.
    static QString base();

    // Libraries make files in the process's temporary folder ($TMPDIR) and
    // open them again by their names: the printing system spools a print
    // job there and reads it back to send it to the printer. Where others
    // could swap a file of the user's there meanwhile (a folder they may
    // write without the sticky bit), $TMPDIR names base() for the rest of
    // the run; where there is no base(), that is logged.
    static void keepTemporaryFilesPrivate();

    // Removes the folders of the program's kinds in base() that are this
    // user's and that no running copy of the program holds; links, other
    // users' folders and folders open to others stay. The names are judged
    // as they are read, never all held at once. The number of folders
    // removed.
    static int removeStale();
    static QString prefix(Kind kind);

    // Empties the folder open as fd, through the descriptor: links are
    // removed, not followed; entries of other users stay. False when
    // something could not be removed.
    static bool emptyThrough(int fd, int depth = 0);

private:
    bool open(const QByteArray &path);

    QByteArray m_path;
    QString m_error;
    bool m_inherited = false;
    bool m_keptForNextStart = false;
    int m_fd = -1;
    // The folder as it was made.
    Standing m_held;
};
