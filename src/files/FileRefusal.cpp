/*
 * Turns a failed system call's number, or what stands at a path, into a translated rich-text
 * sentence about what is in the way. fromError() gets from kindOf() the kind and the file or
 * folder it is about; where the number leaves the cause open, kindOf() has kindAt() look at the
 * path, and text() then words the kind. forStanding() starts from a Standing already taken, not
 * from a number. untrustedFolder() and notMade() explain folders and call each other. No state is
 * kept here between calls, so a sentence describes the disk as it is when asked for, not as it was
 * at the failure.
 */
#include "files/FileRefusal.h"

#include "files/PrivateFiles.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>


namespace {

// What stands at path, when the error number alone does not say it; *about
// becomes the folder when it is the folder the user may not write.
FileRefusal::Kind kindAt(const QString &path, FileRefusal::Kind otherwise, QString *about)
{
    // Only a refused permission makes the write right of the file or of the folder above it count.
    // After another error a missing right may well be there without being the cause.
    const bool refused = otherwise == FileRefusal::NoPermission;
    const Standing standing = Standing::at(path);
    const QString folder = QFileInfo(path).absolutePath();
    switch (standing.type()) {
    case Standing::Missing: {
        // Nothing stands under the name, so its folder has to explain the failure.
        const Standing above = Standing::behind(folder);
        if (!above.isFolder())
            return FileRefusal::FolderMissing;
        // Example: EACCES for "/srv/x/new.txt", nothing under that name, and "/srv/x" there but
        // not writable. The result is FolderNotWritable with *about set to "/srv/x", so the
        // sentence names the folder and not the file that was never made.
        if (refused && !above.userMayWrite()) {
            *about = folder;
            return FileRefusal::FolderNotWritable;
        }
        // For ENOENT this is FolderMissing even though the folder is there; its sentence covers a
        // missing file as well as a missing folder.
        return otherwise;
    }
    // A link whose goal is gone also gives ENOENT when it is followed. The look finds the link
    // itself, which is the better answer.
    case Standing::Link:
        return FileRefusal::Link;
    case Standing::Special:
        return FileRefusal::NotRegular;
    case Standing::Folder:
        // Here path is itself the folder, so *about stays as it is, and the right is looked at
        // whatever the number was.
        return !standing.userMayWrite() ? FileRefusal::FolderNotWritable : otherwise;
    case Standing::File:
        break;
    }
    // The owner comes before the rights: another account's file is told as such after any number
    // that leads here, even if the user could write it.
    if (!standing.isOwn())
        return FileRefusal::ForeignFile;
    if (refused && !standing.userMayWrite())
        return FileRefusal::FileNotWritable;
    // The file itself may be written, so the folder is what refuses: making, renaming or removing
    // an entry needs the right to write in the folder, not in the file.
    if (refused && !Standing::behind(folder).userMayWrite()) {
        *about = folder;
        return FileRefusal::FolderNotWritable;
    }
    return otherwise;
}

// A file, folder or account name as a sentence shows it: every sentence
// here is rich text, and a name like "<b>Fett</b>" must show as typed.
QString shown(const QString &path)
{
    // Escaping comes last, so the result goes into a sentence as it is; escaping it once more
    // would show the user the escapes.
    return richTextValue(QDir::toNativeSeparators(path));
}

// "Ihnen" or "dem Benutzer „name“", for the owner of a sentence's file.
QString ownedBy(const Standing &standing)
{
    return standing.isOwn() ? FileRefusal::tr("Ihnen")
                            : FileRefusal::tr("dem Benutzer „%1“").arg(richTextValue(standing.ownerName()));
}

} // namespace

// Numbers with one clear cause are answered without looking at the disk, the others go through
// kindAt(). *about is path unless kindAt() moves it to the folder, which it does only together
// with FolderNotWritable.
FileRefusal::Kind FileRefusal::kindOf(int code, const QString &path, QString *about)
{
    // Takes the place of a null about, so that kindAt() can write through the pointer without
    // testing it.
    QString ignored;
    if (!about)
        about = &ignored;
    *about = path;
    switch (code) {
    // Opening with O_NOFOLLOW reports a link under the name as ELOOP.
    case ELOOP:
        return Link;
    case EISDIR:
        return NotRegular;
    // A used-up quota looks the same to the user as a full disk: nothing more can be stored.
    case ENOSPC:
    case EDQUOT:
        return NoSpace;
    case EFBIG:
        return TooLarge;
    case EROFS:
        return ReadOnlyDisk;
    case ENAMETOOLONG:
        return NameTooLong;
    case EIO:
        return DiskError;
    case EBUSY:
    case ETXTBSY:
        return Busy;
    // These numbers do not tell a missing file from a missing folder or a link that leads nowhere,
    // hence the look at path.
    case ENOENT:
    case ENOTDIR:
        return kindAt(path, FolderMissing, about);
    case EPERM:
    case EACCES:
        return kindAt(path, NoPermission, about);
    // Takes 0 and numbers such as EEXIST or EBADF too. If the look finds no cause either, Unknown
    // comes back and fromError() shows the number.
    default:
        return kindAt(path, Unknown, about);
    }
}

QString FileRefusal::fromError(int code, const QString &path)
{
    QString about;
    const Kind kind = kindOf(code, path, &about);
    // The sentence is about `about`, not path: for FolderNotWritable text() needs the folder,
    // whose owner it looks up.
    if (kind != Unknown)
        return text(kind, about);
    // Example: EEXIST (17 on Linux) for a writable file of the user's own. kindAt() finds nothing
    // wrong with it and returns Unknown, so the sentence ends up here with "Systemfehler 17".
    return tr("„%1“ kann nicht geschrieben werden (Systemfehler %2). Wählen Sie bitte einen anderen Ordner oder "
              "Namen.")
        .arg(shown(path))
        .arg(code);
}

// Words the kind it is given and does not check that it fits. path must be what the kind is about:
// the folder for FolderNotWritable, the file or folder itself otherwise. Only NotRegular and
// FolderNotWritable look at the disk, for a detail of their sentence.
QString FileRefusal::text(Kind kind, const QString &path)
{
    const QString name = shown(path);
    switch (kind) {
    case Link:
        return tr("Unter dem Namen „%1“ steht eine Verknüpfung auf eine andere Datei. Durch eine Verknüpfung wird "
                  "nicht geschrieben, damit keine fremde Datei überschrieben wird: wählen Sie bitte einen anderen "
                  "Namen.")
            .arg(name);
    case ForeignFile:
        return tr("Unter dem Namen „%1“ steht eine Datei eines anderen Benutzers. Sie wird weder verwendet noch "
                  "überschrieben: wählen Sie bitte einen anderen Namen oder einen Ordner, der nur Ihnen gehört.")
            .arg(name);
    case HardLink:
        return tr("Die Datei „%1“ hat noch weitere Namen (eine harte Verknüpfung), vielleicht in einem fremden "
                  "Ordner. Sie wird nicht verwendet: wählen Sie bitte einen anderen Namen.")
            .arg(name);
    case NotRegular:
        // What stood there may be gone by now; then the general words are used instead of a
        // description of nothing. Both values go into one arg() call, which fills all places in
        // one pass, so a "%2" within the file's name is left alone.
        return tr("Unter dem Namen „%1“ steht keine gewöhnliche Datei, sondern %2: wählen Sie bitte einen anderen "
                  "Namen.")
            .arg(name, Standing::at(path).isMissing() ? tr("ein Ordner, eine Pipe oder ein Gerät")
                                                      : richTextValue(Standing::at(path).description()));
    case DraftReplaced:
        return tr("Während „%1“ geschrieben wurde, hat ein anderer Benutzer den Entwurf daneben durch eine andere "
                  "Datei oder eine Verknüpfung ersetzt. Es wurde nichts überschrieben. In diesen Ordner dürfen "
                  "andere Benutzer schreiben: wählen Sie bitte einen Ordner, der nur Ihnen gehört.")
            .arg(name);
    case NoSpace:
        return tr("Auf dem Datenträger ist kein Platz mehr frei für „%1“. Schaffen Sie Platz oder wählen Sie "
                  "einen anderen Datenträger.")
            .arg(name);
    case TooLarge:
        return tr("„%1“ wird größer, als das Dateisystem des Datenträgers erlaubt. Wählen Sie bitte einen anderen "
                  "Datenträger.")
            .arg(name);
    case NoPermission:
        return tr("Sie dürfen „%1“ nicht schreiben: die Datei oder ihr Ordner ist schreibgeschützt oder gehört "
                  "einem anderen Benutzer. Wählen Sie bitte einen Ordner, in dem Sie schreiben dürfen.")
            .arg(name);
    case FolderNotWritable:
        return tr("In den Ordner „%1“ dürfen Sie nicht schreiben: Ihnen fehlt das Schreibrecht für diesen Ordner "
                  "(er gehört %2). Wählen Sie bitte einen Ordner, in dem Sie schreiben dürfen, oder lassen Sie "
                  "sich das Schreibrecht für diesen Ordner geben.")
            .arg(name, ownedBy(Standing::behind(path)));
    case FileNotWritable:
        return tr("Die Datei „%1“ ist schreibgeschützt: Ihnen fehlt das Schreibrecht für sie. Geben Sie ihr das "
                  "Schreibrecht, oder wählen Sie bitte einen anderen Namen.")
            .arg(name);
    case FolderMissing:
        return tr("„%1“ ist nicht vorhanden, oder sein Ordner ist nicht (mehr) da. Prüfen Sie bitte den Namen, "
                  "oder wählen Sie einen anderen Ordner.")
            .arg(name);
    case ReadOnlyDisk:
        return tr("Der Datenträger von „%1“ ist schreibgeschützt. Wählen Sie bitte einen anderen Datenträger.")
            .arg(name);
    case NameTooLong:
        return tr("Der Name „%1“ ist zu lang. Wählen Sie bitte einen kürzeren Namen.").arg(name);
    case DiskError:
        return tr("Der Datenträger von „%1“ meldet einen Fehler beim Lesen oder Schreiben. Prüfen Sie den "
                  "Datenträger, oder wählen Sie einen anderen.")
            .arg(name);
    case DatabaseInUse:
        return tr("„%1“ ist eine Datenbank, mit der gerade ein laufendes Programm arbeitet (dieses oder ein anderes, "
                  "auch auf einem anderen Computer). Sie wird nicht ersetzt: wählen Sie bitte einen anderen Namen.")
            .arg(name);
    case Busy:
        return tr("„%1“ wird gerade von einem anderen Programm verwendet. Schließen Sie es, und versuchen Sie es "
                  "dann noch einmal.")
            .arg(name);
    // fromError() words Unknown itself, with the number; this sentence is for a caller of text()
    // that has none.
    case Unknown:
        break;
    }
    return tr("„%1“ kann nicht geschrieben werden. Wählen Sie bitte einen anderen Ordner oder Namen.").arg(name);
}

// An empty result means no objection, so callers can test it with isEmpty(). The type is judged
// first, then the owner, then the names: another account's file with several names is reported as
// ForeignFile, not as HardLink.
QString FileRefusal::forStanding(const Standing &standing, const QString &path)
{
    switch (standing.type()) {
    case Standing::Missing:
        return QString();
    case Standing::Link:
        return text(Link, path);
    case Standing::Folder:
    case Standing::Special:
        return text(NotRegular, path);
    case Standing::File:
        break;
    }
    if (!standing.isOwn())
        return text(ForeignFile, path);
    return standing.hasFurtherNames() ? text(HardLink, path) : QString();
}

// Goes from the folder being absent, through a link, to four cases made of two questions: is it
// the user's own, and may others write in it. Each return rules out a case, so the later tests are
// shorter than what they stand for and their order matters.
QString FileRefusal::untrustedFolder(const QString &path)
{
    const QString name = shown(path);
    const Standing standing = Standing::at(path);
    // A folder that is not there has no owner or rights to explain; notMade() looks further up for
    // the cause.
    if (standing.isMissing())
        return notMade(path);
    if (standing.isLink())
        return tr("An der Stelle des Ordners „%1“ steht eine Verknüpfung des Benutzers „%2“: wohin sie führt, "
                  "bestimmt er. Bitten Sie den Verwalter dieses Computers, sie durch einen Ordner zu ersetzen, "
                  "der nur Ihnen gehört.")
            .arg(name, richTextValue(standing.ownerName()));
    // Nothing is wrong with the folder at this look, so the state that was objected to has passed.
    // This must precede the next test, which asks for the owner alone.
    if (standing.isOwn() && !standing.othersMayWrite())
        return tr("Der Ordner „%1“ gehört Ihnen, und nur Sie dürfen darin schreiben; er wurde aber verändert, "
                  "während Tessro ihn prüfte. Versuchen Sie es bitte noch einmal.")
            .arg(name);
    if (standing.isOwn())
        return tr("Der Ordner „%1“ gehört Ihnen, doch andere Benutzer dieses Computers dürfen darin schreiben, "
                  "und seine Rechte lassen sich nicht ändern (das Dateisystem kennt keine). Geben Sie ihn nur sich "
                  "selbst zum Schreiben frei, oder legen Sie Ihren Persönlichen Ordner auf einen anderen "
                  "Datenträger.")
            .arg(name);
    if (standing.othersMayWrite())
        return tr("Der Ordner „%1“ gehört dem Benutzer „%2“, und auch andere Benutzer dieses Computers dürfen "
                  "darin schreiben: jeder von ihnen kann austauschen, was darin liegt. Bitten Sie den Verwalter "
                  "dieses Computers, den Ordner nur seinem Eigentümer zum Schreiben freizugeben, oder starten "
                  "Sie das Programm mit dem richtigen Benutzer.")
            .arg(name, richTextValue(standing.ownerName()));
    // Left over: another account's folder in which only its owner may write.
    return tr("Der Ordner „%1“ gehört dem Benutzer „%2“: er kann austauschen, was darin liegt. Starten Sie das "
              "Programm mit dem richtigen Benutzer, oder bitten Sie den Verwalter dieses Computers, Ihnen einen "
              "eigenen Ordner dafür zu geben.")
        .arg(name, richTextValue(standing.ownerName()));
}

// The folder could not be made: the cause is in the nearest folder above
// it that is there, which the user may not write, or which is not the
// user's to trust (another account's, or open to others), or which is no
// folder at all. The folder itself, which is not there, is no cause.
QString FileRefusal::notMade(const QString &path)
{
    // Climbs until something stands under the name. For "/home/a/x/y/z" with only "/home/a" there,
    // it tries "/home/a/x/y", then "/home/a/x", and stops at "/home/a". At the root absolutePath()
    // returns the same path again, which ends the loop.
    QString above = QFileInfo(path).absolutePath();
    while (Standing::at(above).isMissing() && QFileInfo(above).absolutePath() != above)
        above = QFileInfo(above).absolutePath();
    const Standing standing = Standing::at(above);
    QString cause;
    QString which;
    // A link is let through here, since it may lead to a folder; the trust check that follows
    // judges it.
    if (!standing.isFolder() && !standing.isLink())
        cause = tr("unter dem Namen „%1“ steht kein Ordner, sondern %2.").arg(shown(above), whatStands(standing));
    else if (!PrivateFiles::isTrustedAllTheWay(above, &which))
        cause = untrustedFolder(which);
    else if (!Standing::behind(above).userMayWrite())
        cause = text(FolderNotWritable, above);
    else
        cause = fromError(errno != 0 ? errno : EACCES, path);
    // cause is finished rich text with its names already escaped, so only path passes through
    // shown().
    return tr("Der Ordner „%1“ kann nicht angelegt werden. %2").arg(shown(path), cause);
}

// Gives a part of a sentence without a full stop, for the caller to build in. The user's own file
// with a single name has nothing special to tell and falls through to the plain description, as do
// folders and special files.
QString FileRefusal::whatStands(const Standing &standing)
{
    switch (standing.type()) {
    case Standing::Link:
        return tr("eine Verknüpfung auf eine andere Datei");
    case Standing::File:
        if (!standing.isOwn())
            return tr("eine Datei eines anderen Benutzers („%1“)").arg(richTextValue(standing.ownerName()));
        if (standing.hasFurtherNames())
            return tr("eine Datei mit weiteren Namen (eine harte Verknüpfung)");
        break;
    case Standing::Missing:
    case Standing::Folder:
    case Standing::Special:
        break;
    }
    return richTextValue(standing.description());
}

// Expects at least one folder: with none, the sentence would stand around an empty list.
QString FileRefusal::closedToOthers(const QStringList &folders)
{
    QString list;
    // The names are escaped one by one while the list tags are added around them; escaping the
    // finished list would show the tags as text.
    for (const QString &folder : folders)
        list += QStringLiteral("<li>") + shown(folder) + QStringLiteral("</li>");
    return tr("In diesen Ordnern von Ihnen durften auch <b>andere Benutzer</b> dieses Computers Dateien ablegen, "
              "umbenennen und löschen:<ul>%1</ul>Darin liegen Ihre Daten und Einstellungen, auch die anderer "
              "Programme. Tessro hat den anderen Benutzern das <b>Schreibrecht</b> für diese Ordner genommen; Sie "
              "selbst arbeiten darin wie bisher, und Ihre Dateien bleiben unverändert.<br><br>Wollen Sie Dateien "
              "mit anderen Benutzern teilen, legen Sie dafür bitte einen eigenen Ordner an.")
        .arg(list);
}
