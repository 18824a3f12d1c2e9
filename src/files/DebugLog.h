#pragma once
// The debug log: every Qt message as one line "hh:mm:ss:zzz Type text" in a
// file in the temporary folder.

#include <QString>
#include <QtGlobal>

// Opens the log (named after the application; when another user of the
// computer owns that name, or another running copy of the program writes
// it, the same name with this user's id added, and a number after that for
// further copies) and installs the handler.
bool installDebugLog();
// The same with an explicit file name, used by tests; false, and no log,
// when the file is not this user's own or another copy writes it.
bool installDebugLog(const QString &fileName);
void debugMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
// Writes the lines still buffered; for a program that ends without running
// its exit handlers.
void flushDebugLog();
// The log is kept below this many bytes: when a line would take it further,
// its older half is dropped (a line at its start says so). A single line
// longer than a quarter of the bound is cut there.
constexpr qint64 DefaultDebugLogBound = 32 * 1024 * 1024;
void setDebugLogBound(qint64 bytes);
qint64 debugLogBound();
QString debugLogFileName();
// The word a log line gives the message type ("Debug", "Warning" ...).
const char *debugTypeWord(QtMsgType type);
