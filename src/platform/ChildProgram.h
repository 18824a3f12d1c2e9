#pragma once
// Every program this one starts is started here, in surroundings this
// program sets: no child depends on the user's locale, or on what this
// program put into its own environment for itself.
//
// A tool does a job whose output this program reads (Firebird's gbak). It
// runs under the locale ToolLocale::name(), whatever the user's: the same
// case mapping for every user (under a Turkish locale "i" does not become
// "I", and Firebird then misreads its own setup files) and a character set
// that takes every file name as this program writes it, in UTF-8 (under
// "C" a folder named with "ä" cannot be converted). Its messages are
// English then, which is all the log wants.
//
// A program of the user's (the browser or mail program the system picks,
// the updater) runs as the user started this program: in the user's
// language, without the variables this program set for its own libraries
// and without the descriptors it hands to its tools.
//
// tools/check-children.py finds every other start of a program in src/.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;
class QUrl;

class ChildProgram
{
public:
    static QProcessEnvironment toolEnvironment();
    static QProcessEnvironment usersEnvironment();

    // Starts a tool as the process's child, for the caller to wait for.
    static void startTool(QProcess &process, const QString &program, const QStringList &arguments);
    // Starts a program of the user's detached, so that it may outlive this
    // process; false when it could not be started.
    static bool startUsersProgram(const QString &program, const QStringList &arguments);
    // Hands the address to the system's URL handler, which starts the
    // program it picks with this process's environment: the user's stands
    // in its place meanwhile. False when no program took it.
    static bool openUrl(const QUrl &url);

    // Sets a variable of this process for its own use (and its tools');
    // programs of the user's get the user's value instead.
    static void setOwnVariable(const char *name, const QByteArray &value);
};
