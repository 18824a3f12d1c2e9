#pragma once
// The debug log: every Qt message as one line "hh:mm:ss:zzz Type text" in a
// file in the temporary folder.

#include <QString>
#include <QtGlobal>

// Opens the log (named after the application; when another user of the
// computer owns that name, the same name with this user's id added) and
// installs the handler.
bool installDebugLog();
// The same with an explicit file name; used by tests and by installDebugLog.
bool installDebugLog(const QString &fileName);
void debugMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
QString debugLogFileName();
// The word a log line gives the message type ("Debug", "Warning" ...).
const char *debugTypeWord(QtMsgType type);
