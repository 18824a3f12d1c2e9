#pragma once
// The lock that keeps a second writer off a file, held on the file itself:
// every name that reaches it (a link, a hard link, another path, another
// computer's mount) meets the same lock, and nothing standing beside the
// file under some name can take its place or keep it from being taken.
//
// It is an open-file-description lock on one byte far past any file's end
// and far from the bytes SQLite locks (from 1 GiB on), so it never meets a
// lock of SQLite's, in this program or another. It lives as long as its
// descriptor: it goes with the process however that ends (also killed),
// and none is ever left behind.
//
// Two descriptions of one file would lock each other out even within one
// process, so every holder in the program shares one description per file,
// found by the file's identity. Closing any descriptor of a file also drops
// the locks SQLite holds on it in this process: the shared descriptor is
// closed only when its last holder lets go, after its connections closed.

#include <QString>

#include <memory>

class FileLock
{
public:
    enum Outcome {
        Taken,         // held by this program now
        HeldElsewhere, // another running program holds it
        Absent,        // no file stands there, and none was to be made
        NotLockable,   // the file cannot be locked: reason() says why
    };

    FileLock();
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock of the file the path leads to, sharing the one this
    // program holds already. With a mode, a missing file is made with it
    // (as SQLite makes a database it opens to write). What this held
    // before is let go of once the outcome is known.
    Outcome take(const QString &path, int createMode = -1);
    // Takes the lock of the open file (a draft that is to take a file's
    // place); it lasts until the last holder lets go, also once the
    // descriptor given is closed.
    Outcome takeOpen(int fd);
    void release();

    // Whether this holds the lock of the file the path leads to now.
    bool holds(const QString &path) const;
    bool isHeld() const { return m_shared != nullptr; }
    // Whether the held file is still the one under the path, and still has
    // a name at all: one deleted, renamed or replaced meanwhile is not.
    bool stillAt(const QString &path) const;
    // The error number of the last take that was not Taken; 0 otherwise.
    int error() const { return m_error; }
    // Whether the file system itself refused the lock (not the file's
    // rights, not another holder).
    bool refusedBySystem() const;

    // Whether another running program holds the lock of the file the path
    // leads to; a lock this program holds is none of another's.
    static bool heldElsewhere(const QString &path);
    // Whether this program holds it.
    static bool heldHere(const QString &path);
    // Whether any running program holds it, this one included.
    static bool heldByAnyone(const QString &path) { return heldHere(path) || heldElsewhere(path); }

    // One file's description, shared by this program's holders.
    struct Shared;

private:
    void keep(std::shared_ptr<Shared> shared, int error);

    std::shared_ptr<Shared> m_shared;
    int m_error = 0;
};
