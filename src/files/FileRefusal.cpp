#include "files/FileRefusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands at path, when the error number alone does not say it.
FileRefusal::Kind kindAt(const QString &path, FileRefusal::Kind otherwise)
{
    struct stat info;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0) {
        const QString folder = QFileInfo(path).absolutePath();
        return QFileInfo(folder).isDir() ? otherwise : FileRefusal::FolderMissing;
    }
    if (S_ISLNK(info.st_mode))
        return FileRefusal::Link;
    if (info.st_uid != ::geteuid())
        return FileRefusal::ForeignFile;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return FileRefusal::NotRegular;
    return otherwise;
}

} // namespace

FileRefusal::Kind FileRefusal::kindOf(int code, const QString &path)
{
    switch (code) {
    case ELOOP:
        return Link;
    case EISDIR:
        return NotRegular;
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
    case ENOENT:
    case ENOTDIR:
        return kindAt(path, FolderMissing);
    case EPERM:
    case EACCES:
        return kindAt(path, NoPermission);
    default:
        return kindAt(path, Unknown);
    }
}

QString FileRefusal::fromError(int code, const QString &path)
{
    const Kind kind = kindOf(code, path);
    if (kind != Unknown)
        return text(kind, path);
    return tr("„%1“ kann nicht geschrieben werden (Systemfehler %2). Wählen Sie bitte einen anderen Ordner oder "
              "Namen.")
        .arg(QDir::toNativeSeparators(path))
        .arg(code);
}

QString FileRefusal::text(Kind kind, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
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
        return tr("Unter dem Namen „%1“ steht keine gewöhnliche Datei, sondern ein Ordner, eine Pipe oder ein "
                  "Gerät: wählen Sie bitte einen anderen Namen.")
            .arg(name);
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
    case Unknown:
        break;
    }
    return tr("„%1“ kann nicht geschrieben werden. Wählen Sie bitte einen anderen Ordner oder Namen.").arg(name);
}
