#pragma once
// One running copy of the program works on a database at a time, whichever
// database it is, whatever name reaches it, and whoever (another user,
// another computer sharing the file) runs the other copy. The lock is held
// on the database file itself (FileLock), not on a name beside it: a name
// "<database>.lock", which earlier versions made, is neither made nor
// looked at. A database is opened for writing only together with its lock
// (WritableDatabase), and the lock goes only with the connection.

#include "files/FileLock.h"

using DatabaseLock = FileLock;
