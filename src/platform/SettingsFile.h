#pragma once
// The user's settings (QSettings of the program's organisation and
// application) say which database the program opens: they are read only
// from a file that is the user's alone, in a folder that is the user's
// alone, whatever the umask.

#include <QCoreApplication>
#include <QString>

class SettingsFile
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFile)

public:
    // Where QSettings keeps the user's settings of the application.
    static QString fileName();

    // Before the first setting is read, once the organisation and
    // application names are set. Makes the settings folder and file for
    // the user alone and closes ones of the user's own to others. A file
    // that another user owns or that others may change is set aside,
    // unread, and the settings begin anew; a folder that cannot be the
    // user's alone is not used at all: the settings of this run are kept
    // nowhere. False in those two cases, with what the user is to be told.
    static bool secure(QString *message);
};
