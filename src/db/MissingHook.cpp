/*
 * Logs the hook's name as critical before the message box shows it, so the log entry does not wait
 * for the user.
 */
#include "db/MissingHook.h"

#include "db/DalvoHelpers.h"

#include <QCoreApplication>
#include <QDebug>

void reportMissingHook(const char *hook)
{
    qCritical("%s is not filled in", hook);
    messageBox(QCoreApplication::translate("MissingHook", "Interner Fehler: <b>%1</b> fehlt.<br>"
                                                          "Der Befehl wurde nicht ausgeführt.")
                   .arg(QLatin1String(hook)),
               QMessageBox::Critical);
}
