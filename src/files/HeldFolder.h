#pragma once
// A folder held open through its descriptor. Every file made, renamed or
// removed in it is named relative to that descriptor (openat, renameat,
// unlinkat), never through the folder's path again, and no link standing at
// an entry's name is ever followed. Whatever another account does to the
// folder's name or to the folders above it meanwhile, the program works in
// the folder it opened; and in a folder of the user's alone (isUsersAlone)
// nobody else can put, swap or remove an entry at all.
//
// Each refusal comes with its reason in words (FileRefusal).

#include "files/Standing.h"

#include <QString>

#include <functional>

class QFile;

class HeldFolder
{
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    // Opens the folder; false with the reason. The path is the one the
    // caller was given (the user may reach a folder through a link);
    // what it leads to is held from now on.
    [[nodiscard]] bool open(const QString &path, QString *reason);
    bool isOpen() const { return m_fd >= 0; }
    void close();
    int descriptor() const { return m_fd; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    // The held folder is this user's and neither group nor others may
    // write in it: nobody else can put, rename or remove an entry there.
    bool isUsersAlone() const;

    // What stands under the name in the folder.
    Standing entry(const QString &name) const;

    // Makes the name anew as an empty file of the user's alone (0600) and
    // opens it for reading and writing into file. Nothing that stands there
    // already is used or followed.
    [[nodiscard]] bool createFile(const QString &name, QFile &file, QString *reason);
    // Whether the name still stands for the file open in file.
    bool holds(const QString &name, const QFile &file) const;

    // Removes a file of the user's, or a link itself (never what it leads
    // to); a missing name counts as removed. A folder, pipe or device, or
    // another account's file stays: false with the reason.
    [[nodiscard]] bool removeFile(const QString &name, QString *reason);

    // Gives the user's own file `from` the name `to`. Where `to` stands
    // already: with replace, one of the user's own files is replaced, and a
    // link, a folder or another account's file refuses the rename; without,
    // anything there refuses it. With `file`, `from` must still be that
    // file, and so must what took the name `to`: else another account
    // swapped it, and the rename is refused (DraftReplaced).
    [[nodiscard]] bool renameFile(const QString &from, const QString &to, bool replace, QString *reason,
                                  const QFile *file = nullptr);

    // Takes group's and others' rights from a file of the user's with one
    // name; a link is not followed. False when the file is not such.
    bool closeToOthers(const QString &name);

    // The refusal for what stands under name, when it must not be
    // replaced or removed; empty where it may.
    QString refusalFor(const Standing &entry, const QString &name) const;

    // Called just before a rename, with both names; tests plant a link
    // there.
    static std::function<void(const QString &from, const QString &to)> beforeRenaming;

private:
    bool refuse(int code, const QString &name, QString *reason) const;

    QString m_path;
    int m_fd = -1;
};
