// A program that takes part in the single-instance exchange under the name in
// PEER_NAME: the first copy prints "listening" and then every request it
// receives ("request <count>", one string a line); a later copy hands its
// arguments over and ends with the program's exit code. With PEER_DB it
// also works on that database as the program does with its data database
// (opened for writing, with its lock), and ends with 1 where the program
// would not start or could not open it as another copy's. With PEER_LOCK_ONLY
// as well it holds only the database's lock, as a copy does while it makes
// the database (a take-over): the file made empty and locked. With
// PEER_PROBE alone it only says whether a running program holds that
// database's lock: "held" (exit code 0) or "free" (exit code 3). With
// PEER_BACKUP_TO it backs PEER_DB up onto that file as "Datei > Speichern"
// does, says "copying" once the copy is under way and waits there until it
// is killed.
#include "app/SingleInstance.h"
#include "db/DatabaseCopy.h"
#include "files/DraftFile.h"
#include "db/DatabaseLock.h"
#include "registration/MeldeListeDB.h"

#include <QApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PEER_PROBE")) {
        const bool held = DatabaseLock::heldElsewhere(qEnvironmentVariable("PEER_PROBE"));
        QTextStream(stdout) << (held ? "held" : "free") << '\n';
        return held ? 0 : 3;
    }
    if (qEnvironmentVariableIsSet("PEER_BACKUP_TO")) {
        DraftFile::afterDrafting = [](const QString &) {
            QTextStream(stdout) << "copying" << Qt::endl;
            for (;;)
                ::pause();
        };
        QString reason;
        return DatabaseCopy::copyFile(qEnvironmentVariable("PEER_DB"), qEnvironmentVariable("PEER_BACKUP_TO"), &reason)
            ? 0
            : 1;
    }
    SingleInstance instance(qEnvironmentVariable("PEER_NAME"));
    if (!instance.isFirst())
        return instance.mayStart(qEnvironmentVariable("PEER_DB")) ? 0 : 1;
    const QString database = qEnvironmentVariable("PEER_DB");
    if (!database.isEmpty() && !instance.mayWorkOn(database))
        return 1;
    DatabaseLock making;
    MeldeListeDB data;
    if (qEnvironmentVariableIsSet("PEER_LOCK_ONLY")) {
        if (making.take(database, 0600) != DatabaseLock::Taken)
            return 1;
    } else if (!database.isEmpty() && !data.open(database, false) && data.openFailure() == DalvoDB::FileOfOtherCopy) {
        return 1;
    }
    QTextStream out(stdout);
    QObject::connect(&instance, &SingleInstance::gotRequest, [&out](const QStringList &request) {
        out << "request " << request.size() << '\n';
        for (const QString &text : request)
            out << text << '\n';
        out.flush();
    });
    out << "listening\n";
    out.flush();
    return app.exec();
}
