#pragma once
// What the program hands to another program by a name (the mail program's
// attachment, a document for a viewer, an installer) is read by that
// program later, under that name. In a folder other accounts can write, one
// of them may by then have swapped the file for a link to a private file of
// the user's, or for a forged one, and the other program, running as the
// user, would take that. So what is handed over lies where only the user
// can write, and every folder on the way to it: where the file does not, a
// copy made for the hand-over does, in this run's hand-over folder in the
// user's private runtime folder. Each copy gets a folder of its own, so a
// later hand-over of the same name leaves an earlier one as it was. The
// other program may read a copy long after it was handed over: the copies
// outlive the run, and the next start removes them.

#include <QCoreApplication>
#include <QString>

class QIODevice;

class HandOver
{
    Q_DECLARE_TR_FUNCTIONS(HandOver)

public:
    // A new name for a file to be handed over, fileName in a folder of its
    // own in the hand-over folder, where the caller writes it; empty, with
    // the reason (sentences for the user) when there is no such folder.
    static QString newPlace(const QString &fileName, QString *reason);
    // A copy of what source holds from here on, written through its
    // descriptor as a new place of fileName; its name, or empty with the
    // reason.
    static QString copy(QIODevice &source, const QString &fileName, QString *reason);
    // The name to hand over for the file at path: path itself where nobody
    // but the user, or the system, could have changed the file or any folder
    // on the way to it; else a copy of the file as it is read now, when it
    // is a regular file of the user's or the system's. Empty with the reason
    // where neither holds.
    static QString forOpening(const QString &path, QString *reason);
    // Whether the file at path may go to another program by its name as it
    // is (see forOpening); where not, the reason.
    static bool mayGoAsItIs(const QString &path, QString *reason = nullptr);
};
