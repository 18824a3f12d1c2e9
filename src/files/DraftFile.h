#pragma once
// A file written whole or not at all, through a draft beside it: the draft
// ".name.XXXXXX.suffix" is made for its user alone from its first byte
// (rights 0600, never through a link) and takes the file's place by a rename
// only when it is complete, with no copy in between. Every file the program
// writes goes this one road.
//
// The draft is written only through the descriptor opened when it was
// made, never reopened by its name: in a folder other accounts can write,
// one of them may swap the draft's name for a link to a file of the user's.
// A writer that takes only a name (Qt's PDF engine) gets writerPath(), which
// reaches the open draft through this process's descriptor. A draft whose
// name no longer holds it when it is to take the file's place is refused,
// and so is a link, a file that is not regular or another account's file
// standing under the file's name; the rename never follows a link.
//
// The draft is named ".name.tessro-XXXXXXcccccccccc.suffix", the c a mark
// that follows from the rest of the name, and held locked by its writer. A
// draft that a killed run left (the user's own, with that one name and its
// mark, written before this run began and held by nobody) is removed the
// next time a file is written into its folder, and at the start in the
// program's own folders (removeLeftDrafts); links, other users' files,
// drafts still written and files merely named alike stay. Every refusal
// comes with its reason in words (FileRefusal). A database that a running
// program works on (its lock held on the file, FileLock) is never replaced
// by a file written here, only by a database copy that holds that lock
// itself.

#include "files/HeldFolder.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include <sys/types.h>

class DraftFile
{
public:
    // The rights the file takes: the user's alone (a database), or those a
    // new file of the user's would get under the umask, an existing file
    // of the user's keeping its own (a file to share).
    enum Rights { Private, AsUsual };

    explicit DraftFile(const QString &fileName);
    // Removes the draft unless it took the file's place.
    ~DraftFile();
    DraftFile(const DraftFile &) = delete;
    DraftFile &operator=(const DraftFile &) = delete;

    // Removes drafts left by a crash and makes the draft, open for reading
    // and writing; false with the reason. A link, a folder, pipe or device
    // or another account's file under the file's name is refused.
    [[nodiscard]] bool open(QString *reason);
    QFile &draft() { return m_draft; }
    // The draft's name in the folder, for messages and tests only: it is
    // never opened.
    QString draftName() const;
    QString fileName() const { return m_fileName; }
    // A name that reaches the open draft through the descriptor, for a
    // writer in this process that takes only a name. It opens the draft
    // even when its name in the folder has been swapped meanwhile.
    QString writerPath() const;

    // The caller holds the lock of the database the draft replaces (a
    // database copy): that lock does not keep the draft from its place.
    void replacesLockedDatabase() { m_lockHeldByCaller = true; }

    // Writes every byte into the draft; false with the reason.
    [[nodiscard]] bool write(const QByteArray &bytes, QString *reason);
    [[nodiscard]] bool write(const char *data, qint64 size, QString *reason);

    // What is written so far goes to the disk in the background, once
    // enough came since the last time, without waiting for it: the sync
    // before the draft takes its place then has little left to do. A writer
    // that bypasses write() (a database copy) calls it between its steps.
    void syncAhead();

    // Gives the draft its rights, hands it to the disk and renames it over
    // the file; false with the reason, the draft removed and the file as it
    // was. Under a runner (LongWork) the runner turns while the disk takes
    // the draft, and a stop heard meanwhile keeps the draft from its place.
    [[nodiscard]] bool commit(Rights rights, QString *reason);

    // The rights a new file of the user's gets under the umask.
    static int usualRights();

    // Removes the drafts that killed runs left in the folder; how many.
    static int removeLeftDrafts(const QString &folder);
    // A name, without its folder, that a new draft of the file may take.
    static QString newDraftName(const QString &fileName);

    // Called once the draft is made, with its name; tests swap it there.
    static std::function<void(const QString &draftName)> afterDrafting;
    // Called just before the draft replaces the file, with the file's name;
    // tests plant a link there.
    static std::function<void(const QString &fileName)> beforeReplacing;

private:
    bool makeDraft(QString *reason);
    // Whether the entry name of the folder is the draft itself.
    bool holdsDraft(const QByteArray &name) const;
    bool refuse(int code, const QString &path, QString *reason) const;
    // The draft whole on the disk; the error number or 0, and whether the
    // runner was stopped meanwhile.
    int syncWhole(bool *stopped);
    // True with the reason when what stands under the file's name must not
    // be replaced: a link, a folder, pipe or device, another account's file.
    bool refusedTarget(QString *reason) const;

    QString m_fileName;
    QByteArray m_baseName;
    QByteArray m_draftBaseName;
    // The folder the draft is made, renamed and removed in.
    HeldFolder m_folder;
    // The draft as it was made.
    Standing m_made;
    bool m_committed = false;
    bool m_lockHeldByCaller = false;
    // The sync begun by syncAhead() (its error number or 0 once it is over),
    // the draft's size when it began, the bytes written since syncAhead()
    // looked, and the first error of one: the disk reports a failed write to
    // one sync of the file only.
    std::shared_ptr<std::atomic<int>> m_syncing;
    qint64 m_syncedSize = 0;
    qint64 m_writtenSinceLook = 0;
    int m_syncError = 0;
    QFile m_draft;
};
