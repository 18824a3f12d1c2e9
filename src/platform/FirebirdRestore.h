#pragma once
// Restores a Firebird backup with Firebird's own "gbak" program, started as a
// child process, and keeps the embedded engine's lock and temporary files in
// a private folder of this user (the embedded engine needs no server).
//
// A restore succeeds only when gbak exits normally with code 0 within the
// time-out; otherwise the partial database is deleted, because gbak leaves
// one behind when the backup is truncated or damaged.

#include <QString>

class FirebirdRestore
{
public:
    enum Result { Restored, NotStarted, Failed };

    // Sets FIREBIRD_LOCK and FIREBIRD_TMP of this process (and so of its
    // children) to a private folder unless they are set already.
    static void usePrivateFolders();

    // Absolute paths only reach gbak, so a name starting with "-" is never
    // taken for a switch.
    Result restore(const QString &backup, const QString &target, int timeoutMs = 120000);
    QString errorString() const { return m_error; }
    QString output() const { return m_output; }

    static QString program;

private:
    QString m_error;
    QString m_output;
};
