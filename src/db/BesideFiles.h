#pragma once
// SQLite keeps a database's journal (and a write-ahead log) in a file beside
// it, found by its name alone. In a folder other accounts can write, one of
// them could put a journal of its own there, which SQLite would take for
// one a crash left and roll back into the database, or a link, through
// which SQLite would write the journal over a file of the user's.
//
// Every database the program opens goes through openForReading or, under
// its lock, through WritableDatabase, and every
// file SQLite then opens beside it is opened here first: never through a
// link, it must be a regular file with one name, and one that stands there
// already must belong to the user or to the database's owner (a journal
// the owner's crash left behind); one made anew is the user's alone. It is
// then read and written only through the descriptor checked here, whatever
// happens to its name meanwhile. The index of a write-ahead log, which
// SQLite opens by name itself, is checked the same way before the database
// is opened. Anything else keeps the database from being opened or
// written, and refusal() says why.

#include <QString>

struct sqlite3;
class DraftFile;
class WritableDatabase;

namespace BesideFiles {

// sqlite3_open_v2 with the guard above, to read only: flags as SQLite's,
// less those that would write or make the file. A read makes nothing beside
// the database either: a database with a write-ahead log that is not there
// is read as it stands (SQLite's "immutable"), and another account's whose
// log stands without its index is refused (refusal() says why).
int openForReading(const QByteArray &fileName, sqlite3 **connection, int flags);

// Only a WritableDatabase, which holds the database's lock, opens a
// database for writing.
class WriteKey
{
    friend class ::WritableDatabase;
    WriteKey() {}
};
int openForWriting(WriteKey, const QByteArray &fileName, sqlite3 **connection, int flags);

// The draft of a database copy opened as a database, written only through
// the draft's descriptor, without a journal and without syncs: the draft is
// nobody's database until it is complete and takes its file's place.
int openDraft(DraftFile &draft, sqlite3 **connection);

// Why the last file beside a database was refused in this thread, in the
// program's language; empty when none was since the last open.
QString refusal();

} // namespace BesideFiles
