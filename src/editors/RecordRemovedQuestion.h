#pragma once
// The question every record editor asks when its record was deleted in the
// database: Save stores the shown values anew, Discard closes the editor.

#include "files/Dialogs.h"

#include <QCoreApplication>
#include <QWidget>

inline QMessageBox::StandardButton askRecordRemoved(QWidget *editor, const char *context)
{
    return Dialogs::show({editor->windowTitle(),
                          QCoreApplication::translate(context,
                                                      "Der Datensatz wurde in der Datenbank gelöscht!<br>Was sollen "
                                                      "mit den hier angezeigten/eingegebenen Werten passieren? "),
                          QMessageBox::Warning, QMessageBox::Discard | QMessageBox::Save, QMessageBox::Discard},
                         editor);
}
