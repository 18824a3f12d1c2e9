/*
 * Finds a name that another program can open without a third account having swapped the file
 * behind it. forOpening returns the absolute path itself when mayGoAsItIs accepts it; otherwise it
 * opens the file, checks its owner and passes the open file to copy. copy gets its target from
 * newPlace, which makes a numbered folder inside the run's hand-over folder. An empty name means
 * failure, with the text in *reason, which must not be null except for mayGoAsItIs.
 */
#include "platform/HandOver.h"

#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/OutsideFile.h"
#include "files/PrivateFiles.h"
#include "files/RichText.h"
#include "files/Standing.h"
#include "platform/PrivateTemporaryFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// This run's hand-over folder, made at the first hand-over.
std::unique_ptr<PrivateTemporaryFolder> &heldFolder()
{
    // Destroyed when the process exits; for this kind the destructor only closes the descriptor,
    // so the copies stay on disk.
    static std::unique_ptr<PrivateTemporaryFolder> folder;
    return folder;
}

QString shown(const QString &path)
{
    return richTextValue(QDir::toNativeSeparators(path));
}

// The folder, made anew when a cleaner has removed it meanwhile (the copies
// handed over before went with it).
PrivateTemporaryFolder *handOverFolder(QString *reason)
{
    std::unique_ptr<PrivateTemporaryFolder> &folder = heldFolder();
    if (folder && folder->isInPlace())
        return folder.get();
    auto made = std::make_unique<PrivateTemporaryFolder>(PrivateTemporaryFolder::HandOver);
    if (!made->isValid()) {
        const QString base = PrivateTemporaryFolder::base();
        *reason = base.isEmpty()
            ? HandOver::tr("Tessro hat keinen Ordner, den nur Sie beschreiben dürfen, um die Datei dort für das "
                           "andere Programm abzulegen.")
            : HandOver::tr("Tessro kann im Ordner <b>%1</b> keinen Ordner anlegen, um die Datei dort für das "
                           "andere Programm abzulegen.")
                  .arg(shown(base));
        // What stands in the way, and what the user can do about it.
        if (!made->errorString().isEmpty())
            *reason += QStringLiteral("<br><br>") + made->errorString();
        qWarning().noquote() << "HandOver: no hand-over folder:" << *reason;
        return nullptr;
    }
    // This destroys the previous object, so a pointer returned by an earlier call is no longer
    // valid; callers ask again for each hand-over.
    folder = std::move(made);
    return folder.get();
}

// Asks the open descriptor, not the name, so the answer holds for the very file whose content is
// read next. Owner 0 is root.
bool isUsersOrSystems(const QFile &file)
{
    const Standing opened = Standing::of(file.handle());
    return opened.isOwn() || (!opened.isMissing() && opened.owner() == 0);
}

} // namespace

QString HandOver::newPlace(const QString &fileName, QString *reason)
{
    PrivateTemporaryFolder *folder = handOverFolder(reason);
    if (!folder)
        return QString();
    // Only the user can write the hand-over folder: a number nobody else
    // can take is enough.
    static int handed = 0;
    for (;;) {
        // The first hand-over of "/home/a/x.pdf" gives folder "1" and the name "1/x.pdf" in it,
        // the next one "2/x.pdf"; the source's own folders are dropped.
        const QString place = folder->filePath(QString::number(++handed));
        if (::mkdir(QFile::encodeName(place).constData(), S_IRWXU) == 0)
            return place + QLatin1Char('/') + QFileInfo(fileName).fileName();
        // A number already taken leads to the next one; with any other error a further try could
        // fail the same way forever.
        if (errno != EEXIST) {
            *reason = FileRefusal::fromError(errno, place);
            return QString();
        }
    }
}

QString HandOver::copy(QIODevice &source, const QString &fileName, QString *reason)
{
    const QString place = newPlace(fileName, reason);
    if (place.isEmpty())
        return QString();
    DraftFile copy(place);
    if (!copy.open(reason))
        return QString();
    char block[64 * 1024];
    for (;;) {
        const qint64 read = source.read(block, sizeof block);
        if (read < 0) {
            *reason = tr("Die Datei <b>%1</b> kann nicht ganz gelesen werden.").arg(shown(fileName));
            return QString();
        }
        if (read == 0)
            break;
        // Cleared so that a short write is not explained by an older error; if the write sets
        // none, a full disk is reported.
        errno = 0;
        if (copy.draft().write(block, read) != read) {
            *reason = FileRefusal::fromError(errno != 0 ? errno : ENOSPC, place);
            return QString();
        }
    }
    return copy.commit(DraftFile::Private, reason) ? place : QString();
}

bool HandOver::mayGoAsItIs(const QString &path, QString *reason)
{
    QString which;
    if (PrivateFiles::isTrustedAllTheWay(path, &which))
        return true;
    if (reason)
        *reason = tr("Andere Benutzer dieses Computers können <b>%1</b> ändern oder austauschen.")
                      .arg(shown(which.isEmpty() ? path : which));
    return false;
}

QString HandOver::forOpening(const QString &path, QString *reason)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // No reason is asked for, since a refusal here only leads to the copy.
    if (mayGoAsItIs(absolute))
        return absolute;
    OutsideFile file(absolute);
    if (!file.open()) {
        *reason = file.message();
        return QString();
    }
    // What another account put there is not opened for the user at all.
    if (!isUsersOrSystems(file)) {
        *reason = tr("Die Datei <b>%1</b> gehört einem anderen Benutzer dieses Computers.").arg(shown(absolute));
        return QString();
    }
    // Reads on from the descriptor just checked; opening the name again could give a different
    // file.
    return copy(file, absolute, reason);
}
