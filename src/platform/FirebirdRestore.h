#pragma once
// Restores a Firebird backup with Firebird's own "gbak" program, started as a
// child process, and keeps the embedded engine's lock and temporary files in
// a private folder of this user (the embedded engine needs no server).
//
// Firebird follows links and takes over files it finds in its lock folder,
// so that folder must be one no other user can enter: the program makes a
// fresh one with an unguessable name for each run and removes it at the end.
//
// A restore succeeds only when gbak exits normally with code 0 within the
// time-out; otherwise the partial database is deleted, because gbak leaves
// one behind when the backup is truncated or damaged. The window is not
// held while gbak works: after a moment a progress dialog shows, and its
// cancel (or the end of the session) stops gbak.
//
// gbak opens the backup by its name and waits on whatever stands there, so
// it is only ever given a copy of the user's file in a folder of the
// program's own.

#include <QString>

class QProcess;

class FirebirdRestore
{
public:
    // gbak ended with an error (it tells it in output()), Damaged: about the
    // backup it read (no backup, or one it could not restore whole); NoSpace:
    // the restored database did not fit; Failed: before it came to the
    // backup's content (its own setup, a name or folder it could not take),
    // which says nothing about the file. Crashed: it ended abnormally;
    // TimedOut: it did not end in time.
    enum Result { Restored, NotStarted, Damaged, NoSpace, Failed, Cancelled, Crashed, TimedOut };

    // Sets FIREBIRD_LOCK and FIREBIRD_TMP of this process (and so of its
    // children) to this run's private folder, made here the first time, unless
    // the user has set them. A folder set by the user must be theirs alone (a
    // real folder, not a link, owned by them, closed to everyone else). False,
    // with a message for the user that names the folder in *error, when no
    // such folder can be had; Firebird must then not be used.
    static bool usePrivateFolders(QString *error = nullptr);

    // Whether this run's folder, once made, still stands under its name
    // (a cleaner, or the user, may delete it), and its name.
    static bool runFolderInPlace();
    static QString runFolderPath();

    // Absolute paths only reach gbak, so a name starting with "-" is never
    // taken for a switch.
    Result restore(const QString &backup, const QString &target, int timeoutMs = 120000);
    QString errorString() const { return m_error; }
    QString output() const { return m_output; }

    static QString program;

private:
    bool waitFor(QProcess &gbak, int timeoutMs, bool *overdue);

    QString m_error;
    QString m_output;
};
