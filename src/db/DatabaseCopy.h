#pragma once
// The one way a database file is copied: SQLite reads the source under one
// read transaction (its backup interface), so the copy is a state another
// program committed, never the half of a write it is making. The copy is
// written whole through a private draft beside the target (DraftFile), and
// never by name: SQLite itself only reads. A target that another program
// holds is not replaced beneath it: that program's journal would later be
// rolled back into the copy. No copy is taken of a database, nor made onto
// one, that another running copy of the program works on (its lock,
// DatabaseLock): this is the one road of every copy onto a database file.
// The copy is long work (LongWork): it shows its progress and can be left,
// and a copy left half way leaves the target as it was.

#include "db/DatabaseLock.h"

#include <QString>

struct sqlite3;

namespace DatabaseCopy {

// Copies the database file source to target; false, with the reason in the
// program's language, when the source cannot be read as a database or
// stays held by another program, or the target cannot be written or is
// held (also by another running copy of the program, whose lock is held by
// this one for the time of the copy), or the copy was stopped (the user's
// cancel, the program's end); the target is then as it was. The copy is
// locked from the moment it stands under the target's name; with targetLock
// given, that lock goes to the caller, who opens the copy next.
[[nodiscard]] bool copyFile(const QString &source, const QString &target, QString *reason,
                            DatabaseLock *targetLock = nullptr);

// The same for a database open on this connection; the caller holds the
// connection for the time of the copy.
[[nodiscard]] bool copyOpen(sqlite3 *source, const QString &target, QString *reason,
                            DatabaseLock *targetLock = nullptr);

} // namespace DatabaseCopy
