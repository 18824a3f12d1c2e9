// Where the data database lives, its one-time take-over from an older
// installation, switching to another file, the backup copy and the check
// that the opened file can be worked with.
#include "app/ApplicationWindow.h"

#include "files/Clock.h"
#include "db/DalvoDB.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "db/DatabaseLock.h"
#include "db/DatabaseCopy.h"
#include "files/PrivateFiles.h"
#include "files/Dialogs.h"
#include "files/FileRefusal.h"
#include "files/HeldFolder.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "files/Standing.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "net/NetConfig.h"
#include "platform/PlatformPaths.h"
#include "widgets/DalvoDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QSettings>
#include <QSysInfo>

namespace {

const char *const alternativeKey = "ALTERNATIVE_DB";
const char dataFileName[] = "TessroMelde.ldb";
// Smaller files are empty databases of the older program, not worth taking.
constexpr qint64 takeOverMinimum = 2048;

QString alternativeDB()
{
    return QSettings().value(QLatin1String(alternativeKey)).toString();
}

void setAlternativeDB(const QString &path)
{
    QSettings().setValue(QLatin1String(alternativeKey), path);
}

// The first line of the marker names the older installation's folder; the
// marker is renamed whatever follows, so that the take-over runs once.
QString readTakeOverFolder(const QString &marker)
{
    QFile file(marker);
    QString line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        line = QString::fromUtf8(file.readLine());
    file.close();
    const QFileInfo named(marker);
    HeldFolder folder;
    QString reason;
    if (!folder.open(named.absolutePath(), &reason)
        || !folder.renameFile(named.fileName(), named.fileName() + QStringLiteral(".txt"), true, &reason))
        qDebug() << "the take-over marker stays" << marker << reason;
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));
    return line;
}

QString takeOverSource(const QString &oldFolder, const QString &fileName)
{
    const QString stored = PlatformPaths::instance()->virtualStoreCopy(oldFolder, fileName);
    if (!stored.isEmpty() && QFileInfo(stored).size() > takeOverMinimum)
        return stored;
    return oldFolder + QLatin1Char('/') + fileName;
}

void warnTakeOverFailed(const QString &source, const QString &reason)
{
    const QString address = NetConfig::supportAddress();
    // The folder's name goes into the link's address percent-encoded: a
    // quote or "<" in it must not end the link.
    const QString link = QStringLiteral("<a href=\"mailto:%1?subject=Windows Migration&body=alte Installation:%2\">%1</a>")
                             .arg(address, QString::fromLatin1(QUrl::toPercentEncoding(source)));
    DialogRequest request;
    request.title = QStringLiteral("Windows Migration");
    request.text = ApplicationWindow::tr("Bei der <b> Übernahme </b>der Daten Ihrer bisherigen Installation ist ein "
                                         "<b>Problem</b> aufgetreten!<br>Die Daten konnten nicht von: <b>'%1'</b> "
                                         "übernommen werden.<p>Bitte setzen Sie sich mit dem Hersteller in "
                                         "Verbindung ")
                       .arg(richTextValue(source))
        + link + (reason.isEmpty() ? QString() : QStringLiteral("<br><br>") + reason);
    request.icon = QMessageBox::Warning;
    Dialogs::show(request);
}

// A marker or a database that another user of the computer could have put
// there, or changed, is not taken: it would become the user's database.
void warnTakeOverUntrusted(const QString &file, const QString &which)
{
    qDebug() << "take-over refused, others could have changed" << which << "on the way to" << file;
    Dialogs::show({QStringLiteral("Windows Migration"),
                   ApplicationWindow::tr("Die Daten Ihrer bisherigen Installation werden <b>nicht übernommen</b>: "
                                         "'<b>%1</b>' gehört nicht Ihnen allein, oder andere Benutzer dieses "
                                         "Computers dürfen '<b>%2</b>' ändern.<br>Tessro beginnt mit einer leeren "
                                         "Datenbank.<br><br>Wenn die Daten Ihre eigenen sind, öffnen Sie die "
                                         "Datei nach einer Prüfung über 'Datei - Öffnen'.")
                       .arg(richTextValue(QDir::toNativeSeparators(file)),
                            richTextValue(QDir::toNativeSeparators(which))),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

// Copies the older installation's database to the new place once; only a
// marker and a database that nobody else could have put there are used.
void takeOver(const QString &fileName, const QString &path)
{
    // Another running copy holds the new database's lock while it takes the
    // old one over itself (a home shared by two computers); the copy would
    // be refused, and the open that follows tells whose the database is.
    if (DatabaseLock::heldElsewhere(path)) {
        qDebug() << "take-over left to the copy that makes" << path;
        return;
    }
    const QString marker = PlatformPaths::instance()->takeOverMarker(QStringLiteral("Tessro2008.txt"));
    if (Standing::at(marker).isMissing())
        return;
    QString which;
    if (!PrivateFiles::isTrustedAllTheWay(marker, &which)) {
        warnTakeOverUntrusted(marker, which);
        return;
    }
    const QString oldFolder = readTakeOverFolder(marker);
    if (oldFolder.isEmpty())
        return;
    qDebug() << "Windows version:" << QSysInfo::productVersion();
    const QString source = takeOverSource(oldFolder, fileName);
    QString error;
    if (QFileInfo::exists(source) && !PrivateFiles::isTrustedAllTheWay(source, &which)) {
        warnTakeOverUntrusted(source, which);
        return;
    }
    if (QFileInfo(source).size() >= takeOverMinimum && DatabaseCopy::copyFile(source, path, &error))
        return;
    qDebug() << "take-over failed:" << source << error;
    warnTakeOverFailed(source, error);
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// SQLite's report on a damaged file runs to a hundred lines: the user sees
// the first few, enough to tell a support address what happened.
QString reportStart(const QString &report)
{
    constexpr int shownLines = 5;
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString &line : lines.mid(0, shownLines))
        shown << richTextValue(line);
    if (lines.size() > shownLines)
        shown << ApplicationWindow::tr("... und %1 weitere Zeilen").arg(lines.size() - shownLines);
    return shown.join(QStringLiteral("<br>"));
}

// A warning that another program holds the file, which it names.
void warnHeld(QWidget *window, const QString &text, const QString &fileName)
{
    Dialogs::show({window->windowTitle(), text.arg(richTextValue(fileName)), QMessageBox::Warning, QMessageBox::Ok,
                   QMessageBox::Ok},
                  window);
}

// Another program holds the file locked: it stays where it is, untouched,
// and the program runs without it until the next start.
void warnInUse(QWidget *window, const QString &fileName)
{
    warnHeld(window,
             ApplicationWindow::tr("Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen Programm "
                                   "verwendet</b> (z.B. einem zweiten Tessro, einer Datensicherung oder "
                                   "einem Datenbank-Programm) und wurde nicht geöffnet. Die Datei bleibt "
                                   "unverändert an ihrem Platz.<br><br>Beenden Sie das andere Programm und "
                                   "starten Sie Tessro danach neu."),
             fileName);
}

// The file the user chose is held by another program: the database in use
// stays, and the user may choose the file again once it is free.
void tellChosenInUse(QWidget *window, const QString &fileName)
{
    Dialogs::critical(window ? window->windowTitle() : QString(),
                      ApplicationWindow::tr("Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen Programm "
                                            "verwendet</b> (z.B. einem zweiten Tessro, einer Datensicherung oder "
                                            "einem Datenbank-Programm) und wurde nicht geöffnet. Die Datei bleibt "
                                            "unverändert an ihrem Platz, und Sie arbeiten mit der bisherigen "
                                            "Datenbank weiter.<br><br>Beenden Sie das andere Programm und wählen "
                                            "Sie die Datei dann noch einmal mit 'Datei &gt; Öffnen'.")
                          .arg(richTextValue(fileName)),
                      window);
}

// Another program is in the middle of a write: the file could be opened and
// read, but nothing can be stored until that program lets go of it.
void warnBusy(QWidget *window, const QString &fileName)
{
    warnHeld(window,
             ApplicationWindow::tr("Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen Programm "
                                   "verwendet</b> (z.B. einem zweiten Tessro, einer Datensicherung oder "
                                   "einem Datenbank-Programm).<br><br>Sie können die Daten ansehen und "
                                   "drucken, <b>Änderungen</b> können aber erst <b>gespeichert</b> werden, "
                                   "wenn das andere Programm beendet ist."),
             fileName);
}

// The file can be read, yet no change reaches it: mostly its folder takes
// no new files, and the journal of every change must go there.
void warnCannotStore(QWidget *window, const QString &fileName)
{
    Dialogs::show({window->windowTitle(),
                   ApplicationWindow::tr("Die Datenbank '<b>%1</b>' kann gelesen, aber <b>nicht geändert</b> "
                                         "werden.<br><br>Sie können die Daten ansehen und drucken, "
                                         "<b>Änderungen</b> werden aber <b>nicht gespeichert</b>.<br><br>Geben "
                                         "Sie dem Ordner '<b>%2</b>' Schreibrechte, oder starten Sie das "
                                         "Programm mit dem richtigen Benutzer, und starten Sie Tessro danach neu.")
                       .arg(richTextValue(fileName), richTextValue(QFileInfo(fileName).absolutePath())),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  window);
}

// The folder of the user's own cannot be closed to other users: its file
// system keeps no rights, or they cannot be changed.
void warnFolderOpenToOthers(const QString &folder)
{
    Dialogs::show({QApplication::applicationName(),
                   ApplicationWindow::tr("Der Ordner '<b>%1</b>' mit Ihrer Datenbank kann auch von <b>anderen "
                                         "Benutzern</b> dieses Computers geöffnet werden; seine Rechte lassen sich "
                                         "nicht ändern.<br><br>Geben Sie den Ordner nur sich selbst frei, oder "
                                         "starten Sie das Programm mit dem richtigen Benutzer.")
                       .arg(richTextValue(folder)),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

// The data folder, or a folder on the way to it (which), belongs to another
// user, or others may change what is in it. The folders of the user's own
// on the way were closed to others before: what is left is not the user's
// to change.
void warnFolderNotOwn(const QString &folder, const QString &which)
{
    Dialogs::show({QApplication::applicationName(),
                   ApplicationWindow::tr("Der Ordner '<b>%1</b>' für Ihre Datenbank gehört nicht Ihnen allein: "
                                         "auch <b>andere Benutzer</b> dieses Computers können darin Dateien "
                                         "ablegen oder austauschen. Ihre Datenbank wird deshalb dort weder "
                                         "angelegt noch geöffnet; über 'Datei - Öffnen' können Sie eine "
                                         "Datenbank in einem Ordner wählen, der nur Ihnen gehört.<br><br>%2")
                       .arg(richTextValue(QDir::toNativeSeparators(folder)), FileRefusal::untrustedFolder(which)),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

// The file in the per-user data folder, which is made when missing and kept
// from other users: the database holds persons' names, birth dates and
// addresses. Where others may still open the folder, the user is told when
// asked; a folder that another user owns or others may change is not used:
// there is no path then.
QString inDataFolder(const QString &fileName, bool tell)
{
    const QString folder = PlatformPaths::instance()->dataFolder();
    const bool closed = PrivateFiles::makeFolder(folder);
    // SQLite opens the database, its journal and its lock by name all
    // through the run: no folder on the way may be one that another
    // account could swap for a folder of its own meanwhile.
    QString which;
    if ((closed || PrivateFiles::isOwnUnchangedByOthers(folder))
        && !PrivateFiles::isTrustedAllTheWay(folder, &which)) {
        if (tell)
            warnFolderNotOwn(folder, which);
        qDebug() << "data folder below one that others may change, not used:" << which;
        return QString();
    }
    if (closed)
        return folder + fileName;
    const bool own = PrivateFiles::isOwnUnchangedByOthers(folder);
    if (tell)
        own ? warnFolderOpenToOthers(folder) : warnFolderNotOwn(folder, folder);
    if (own)
        return folder + fileName;
    qDebug() << "data folder of another user, not used:" << folder;
    return QString();
}

// Two copies of the program on one database would overwrite each other's
// entries: the database another copy works on is not opened, and the one
// open stays.
void tellOtherCopysDatabase(const QString &next, const QString &open)
{
    Dialogs::show({QApplication::applicationName(),
                   ApplicationWindow::tr("Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen laufenden "
                                         "%2</b> verwendet (auf diesem oder einem anderen Computer) und "
                                         "wurde nicht geöffnet.<br>Zwei Programme dürfen nicht mit derselben "
                                         "Datenbank arbeiten, sonst kann es zu <b>Datenverlusten</b> "
                                         "kommen.<br><br>Sie arbeiten weiter mit der Datenbank '<b>%3</b>'.")
                       .arg(richTextValue(next), richTextValue(QApplication::applicationName()),
                            richTextValue(open)),
                   QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

// The standard database in the user's data folder, taken over from an
// older installation the first time; empty without a data folder of the
// user's own, and the user has been told why.
QString standardFile(const QString &fileName)
{
    qDebug() << "getFullDBName for package" << QApplication::applicationName();
    const QString path = inDataFolder(fileName, true);
    if (!path.isEmpty() && !QFileInfo::exists(path))
        takeOver(fileName, path);
    return path;
}

} // namespace

QString ApplicationWindow::getFullDBName(const char *fileName)
{
    const QString alternative = alternativeDB();
    if (!alternative.isEmpty()) {
        Dialogs::information(QApplication::applicationName(),
                             tr("Hinweis:<p>Sie verwenden die <b>alternative Datenbank</b><br>'%1'").arg(richTextValue(alternative)));
        return alternative;
    }
    return standardFile(QString::fromUtf8(fileName));
}

QString ApplicationWindow::defaultDBName()
{
    return getFullDBName(dataFileName);
}

QString ApplicationWindow::startDBName()
{
    const QString alternative = alternativeDB();
    if (!alternative.isEmpty())
        return alternative;
    // The window tells of a folder open to others once it opens the file.
    return inDataFolder(QString::fromLatin1(dataFileName), false);
}

bool ApplicationWindow::usesAlternativeDB()
{
    return !alternativeDB().isEmpty();
}

bool ApplicationWindow::switchDBpossible()
{
    // The running work goes on with the window's one database.
    if (LongWork::refuseWhileRunning(tr("Der Wechsel der Datenbank")))
        return false;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!qobject_cast<DalvoDialog *>(widget))
            continue;
        qDebug() << "switchDBpossible - found" << widget->metaObject()->className();
        Dialogs::critical(QString(), tr("Wechsel der Datenbank nicht möglich!<p>Schließen Sie alle offenen Dialoge "
                                        "und führen danach den Datenbankwechsel aus."));
        return false;
    }
    return true;
}

bool ApplicationWindow::switchDatabase(DalvoDB *database, const QString &path)
{
    if (!switchDBpossible())
        return false;
    // The languages in use go with the user to the chosen database; ones
    // that could not be read change nothing. Without a database in use the
    // chosen one keeps its own.
    // Only what is stored is carried: a language the database in use names
    // none of stays unnamed in the chosen one, which keeps its own.
    DalvoProps *props = DalvoProps::instance();
    const bool carried = database->isOpen();
    const StoredSetting fallbackLanguage = carried ? props->read("FBS_LANGUAGE") : StoredSetting::notStored();
    const StoredSetting language = carried ? props->read("LANGUAGE") : StoredSetting::notStored();
    if (!fallbackLanguage.isRead() || !language.isRead()) {
        Dialogs::critical(QString(), props->lastError());
        return false;
    }
    const QString previousFile = database->fileName();
    const QString previousAlternative = alternativeDB();
    setAlternativeDB(path);
    // The chosen file is named in what follows; the user chose it just now.
    const QString target = path.isEmpty() ? standardFile(QString::fromLatin1(dataFileName)) : path;
    // No standard database without a data folder of the user's own; the
    // user has been told.
    if (target.isEmpty()) {
        setAlternativeDB(previousAlternative);
        return false;
    }
    if (!database->open(target, false)) {
        setAlternativeDB(previousAlternative);
        if (database->openFailure() == DalvoDB::FileOfOtherCopy) {
            tellOtherCopysDatabase(target, previousFile);
            return false;
        }
        const QString error = richTextValue(database->lastError());
        const bool held = database->openFailure() == DalvoDB::FileInUse;
        reopenPrevious(database, previousFile);
        if (held)
            tellChosenInUse(nullptr, target);
        else
            Dialogs::show({QString(), error, QMessageBox::Critical, QMessageBox::Abort, QMessageBox::Abort});
        return false;
    }
    // The new file keeps its own language when it takes none (write-protected,
    // a full disk): the switch itself has succeeded.
    if (!carryLanguage("LANGUAGE", language) || !carryLanguage("FBS_LANGUAGE", fallbackLanguage))
        DalvoProps::tellNotStored(nullptr);
    return true;
}

bool ApplicationWindow::carryLanguage(const char *key, const StoredSetting &carried)
{
    return !carried.isStored() || DalvoProps::instance()->setString(key, carried.text());
}

// The previous database is opened as every database is, with its lock; a
// file that was looked at meanwhile does not stay open in its place.
void ApplicationWindow::reopenPrevious(DalvoDB *database, const QString &previousFile)
{
    if (previousFile.isEmpty() || database->open(previousFile, false))
        return;
    if (database->isOpen()) {
        database->close();
        emit database->newDB();
    }
    Dialogs::critical(QString(),
                      tr("Die bisher verwendete Datenbank '<b>%1</b>' konnte nicht wieder geöffnet werden:<br><b>%2</b>"
                         "<br><br>Das Programm arbeitet jetzt ohne Datenbank. Beenden Sie das Programm, das die Datei "
                         "verwendet, und öffnen Sie die Datenbank dann mit 'Datei &gt; Öffnen'.")
                          .arg(richTextValue(previousFile), richTextValue(database->userError())));
}

bool ApplicationWindow::chooseDatabase(DalvoDB *database)
{
    if (!switchDBpossible())
        return false;
    const QString previousFile = database->fileName();
    // The database in use stays this program's until the switch is decided,
    // also while the chosen file is looked at in its place: another copy of
    // the program cannot take it meanwhile.
    DatabaseLock inUse;
    if (database->isOpen() && DatabaseLock::heldHere(previousFile))
        inUse.take(previousFile);
    QFileDialog dialog(this, tr("Datenbank öffnen"), QString(), tr("Datenbank (*.ldb)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    const bool chosen = Dialogs::run(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!chosen) {
        if (!usesAlternativeDB())
            return false;
        if (Dialogs::question(windowTitle(),
                              tr("Sie haben keine Datei ausgewählt.<p>Wollen Sie auf die <b>Standard "
                                 "Datenbank</b> wechseln?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this)
            != QMessageBox::Yes)
            return false;
        // The switch stores the choice, and keeps the old one when it fails.
        return switchDatabase(database, QString());
    }
    QString name = dialog.selectedFiles().constFirst();
    if (!QFileInfo::exists(name)) {
        ensureSuffix(name, QStringLiteral("ldb"));
        if (Dialogs::question(windowTitle(),
                              tr("Die Datei '%1' existiert nicht.<p><b>Soll sie neu angelegt und verwendet "
                                 "werden?</b>")
                                  .arg(richTextValue(name)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this)
            != QMessageBox::Yes)
            return false;
        return switchDatabase(database, name);
    }
    const bool usable = database->look(name);
    const QString error = richTextValue(database->lastError());
    const QString refusal = database->openRefusal();
    const DalvoDB::OpenFailure failure = database->openFailure();
    reopenPrevious(database, previousFile);
    // The user has been told that the window works without a database.
    if (!previousFile.isEmpty() && !database->isOpen())
        return false;
    if (!usable) {
        // A file beside it that stands in the way has been named already;
        // another account's file is told whose it is, and nothing more.
        if (failure == DalvoDB::FileOfOtherUser)
            Dialogs::critical(windowTitle(), refusal, this);
        else if (failure == DalvoDB::FileInUse)
            tellChosenInUse(this, name);
        else if (failure != DalvoDB::BesideFileRefused)
            Dialogs::critical(windowTitle(),
                              tr("Die angegebenen Datei kann nicht verwendet werden!<br><b>%1</b>").arg(error), this);
        return false;
    }
    DialogRequest request;
    request.title = windowTitle();
    request.text = tr("Wie wollen Sie die Datenbank verwenden?<ul><li><b>Alternative Datenbank:</b><br>Die "
                      "Datenbank wird anstelle der Standard Datenbank verwendet.<br>Die alternative Datenbank "
                      "sollte sich <b>niemals auf einem Wechseldatenträger</b> befinden!<br></li><li><b>Standard "
                      "Datenbank:</b><br>Die Standard Datenbank wird ersetzt. Dabei werden <b>die derzeitigen "
                      "Daten überschrieben!</b><br>(z.B. Einspielen Datensicherung oder Export)</li></ul>");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Cancel;
    switch (Dialogs::choose(request, {tr("alternativ"), tr("Standard")}, this)) {
    case 0:
        return switchDatabase(database, name);
    case 1:
        return replaceByStandard(database, name);
    default:
        return false;
    }
}

// The chosen file replaces the standard database. The copy is complete
// before the standard file is touched, so a failed copy leaves the open
// database as it was.
bool ApplicationWindow::replaceByStandard(DalvoDB *database, const QString &chosen)
{
    const QString previousAlternative = alternativeDB();
    setAlternativeDB(QString());
    const QString target = defaultDBName();
    if (target.isEmpty()) {
        setAlternativeDB(previousAlternative);
        return false;
    }
    const QString previousFile = database->fileName();
    // The lock of the file under the standard name is held from the copy
    // until it is open: no other copy of the program starts on it in
    // between. Where another copy holds it, the copy says so.
    DatabaseLock standardLock;
    standardLock.take(target);
    database->close();
    QString error;
    if (!DatabaseCopy::copyFile(chosen, target, &error, &standardLock)) {
        setAlternativeDB(previousAlternative);
        reopenPrevious(database, previousFile);
        Dialogs::critical(windowTitle(), tr("Die Datenbank kann nicht übernommen werden!<br><br><b>%1</b>").arg(error),
                          this);
        return false;
    }
    return switchDatabase(database, QString());
}

bool ApplicationWindow::saveAs()
{
    DalvoDB *database = dataBase();
    if (dbName.isEmpty() && !(database && database->isOpen()))
        return false;
    static const FormatEntry databaseFormat[] = {
        {QT_TRANSLATE_NOOP("DateiDialog", "Morvik-Qt Datenbank"), FormatDatabase}, {nullptr, 0}};
    DateiDialog dialog(this, false, databaseFormat, FormatDatabase, nullptr);
    if (Dialogs::run(&dialog) != QDialog::Accepted)
        return true;
    const QString target = dialog.getFilename();
    if (target.isEmpty())
        return true;
    qDebug() << "copy file to " + target + " ...";
    // The database itself needs no copy.
    if (QFileInfo::exists(target) && canonical(backupSource()) == canonical(target))
        return true;
    const bool existed = QFileInfo::exists(target);
    QString error;
    bool copied = false;
    bool stopped = false;
    {
        LongWork work(tr("Die Datenbank wird gesichert ..."), 0, this);
        copied = backupTo(target, error);
        stopped = work.stopped();
    }
    if (copied) {
        Dialogs::information(windowTitle(),
                             tr("Die Datenbank wurde in die Datei '<b>%1</b>' gesichert.").arg(richTextValue(target)),
                             this);
        return true;
    }
    // At the program's end the box is not shown; the copy is gone all the
    // same.
    if (stopped) {
        Dialogs::information(windowTitle(),
                             (existed ? tr("Die Sicherung wurde abgebrochen; die Datei '<b>%1</b>' ist unverändert.")
                                      : tr("Die Sicherung wurde abgebrochen; es wurde keine Datei '<b>%1</b>' "
                                           "angelegt."))
                                 .arg(richTextValue(target)),
                             this);
        return false;
    }
    Dialogs::show({windowTitle(), tr("Die Sicherung ist fehlgeschlagen!<br><br><b>") + error, QMessageBox::Critical,
                   QMessageBox::Ok, QMessageBox::Ok},
                  this);
    return false;
}

// The open database is copied through its own connection, also while the
// program works on it; a database that could not be opened at the start
// is copied as every other database file is.
QString ApplicationWindow::backupSource()
{
    DalvoDB *database = dataBase();
    return database && database->isOpen() ? database->fileName() : dbName;
}

bool ApplicationWindow::backupTo(const QString &target, QString &error)
{
    DalvoDB *database = dataBase();
    if (!database || !database->isOpen())
        return DatabaseCopy::copyFile(backupSource(), target, &error);
    return database->copyTo(target, &error);
}

// Keeps an unusable file under a dated name beside it, so that nothing is
// lost when a new database takes its place. An empty file (left by a first
// start that could not write, on a full disk) holds nothing to keep.
QString ApplicationWindow::setAside(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.size() == 0)
        return QString();
    const QString aside = info.fileName() + QStringLiteral(".unusable-")
        + Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // In the folder as held, the file is renamed only while it is the
    // user's own, and never over anything that stands under the new name.
    HeldFolder folder;
    QString reason;
    if (!folder.open(info.absolutePath(), &reason) || !folder.renameFile(info.fileName(), aside, false, &reason)) {
        qDebug() << "cannot set aside" << fileName << reason;
        return QString();
    }
    return folder.filePath(aside);
}

// The file is set aside and a new, empty database takes its name. A damaged
// file that cannot be set aside is not opened again: it must not take new
// entries. The file's lock is held from before it is set aside until the
// new file is open, and a file another running copy works on stays.
bool ApplicationWindow::replaceUnusable(DalvoDB *database, bool damaged)
{
    const QString fileName = database->fileName();
    const QString damage = damaged ? database->lastError() : QString();
    DatabaseLock kept;
    if (kept.take(fileName) == DatabaseLock::HeldElsewhere) {
        database->close();
        warnInUse(this, fileName);
        return false;
    }
    database->close();
    const QString aside = setAside(fileName);
    if (!aside.isEmpty()) {
        QString text = tr("Die Datenbank '<b>%1</b>' konnte nicht verwendet werden und wurde unter "
                          "'<b>%2</b>' aufbewahrt. Eine neue, leere Datenbank wird angelegt.")
                           .arg(richTextValue(fileName), richTextValue(aside));
        if (damaged)
            text += QStringLiteral("<br><br>") + reportStart(damage);
        Dialogs::information(windowTitle(), text, this);
    }
    if ((damaged && aside.isEmpty()) || !database->open(fileName, false)) {
        warnCannotCreate(fileName);
        return false;
    }
    return true;
}

bool ApplicationWindow::checkNotBusy(DalvoDB *database)
{
    if (database->canWrite())
        return true;
    qDebug() << "Database cannot be written now: " << database->fileName() << database->lastError();
    if (database->lastError() == DalvoDB::errorText(10))
        warnBusy(this, database->fileName());
    else
        warnCannotStore(this, database->fileName());
    return false;
}

void ApplicationWindow::warnCannotCreate(const QString &fileName)
{
    Dialogs::critical(
        windowTitle(),
        tr("Die Datenbank '<b>%1</b>' kann nicht angelegt werden!<br><br>Folgende Ursachen sind möglich: "
           "<ul><li> es existiert eine <b>fehlerhafte Datei</b> </li><li> der Name enthält <b>Umlaute oder "
           "Sonderzeichen</b> (z.B. Benutzername)</li><li> das <b>Verzeichnis</b> ist "
           "<b>schreibgeschützt</b>.</li><li> der <b>Datenträger</b> ist <b>voll</b>.</li></ul>Korrigieren sie "
           "die Berechtigungen im Dateisystem, schaffen Sie Platz auf dem Datenträger, oder starten das "
           "Programm mit dem richtigen Benutzer.")
            .arg(richTextValue(fileName)),
        this);
}

// A database that is refused is closed, and its lock goes with it: whoever
// may work on it is not kept out (its owner, another copy once the other
// program let go of it).
bool ApplicationWindow::checkDatabaseUsable(DalvoDB *database)
{
    return usableAsOpened(database);
}

// Only a file that is no database of ours, or that SQLite finds damaged, is
// replaced. One that another program holds, or that cannot be reached at
// all (no rights to read it), is left alone; one with a password or without
// write access stays open for reading and printing.
bool ApplicationWindow::usableAsOpened(DalvoDB *database)
{
    const QString fileName = database->fileName();
    // Without a data folder of the user's own no database was opened, and
    // the user has been told why. One refused as another copy's or another
    // account's keeps no name, and is told below.
    if (fileName.isEmpty() && !database->isOpen() && database->openRefusal().isEmpty())
        return false;
    switch (database->openFailure()) {
    case DalvoDB::FileInUse:
        qDebug() << "Database in use elsewhere: " << fileName;
        warnInUse(this, fileName);
        return false;
    case DalvoDB::FileUnreachable:
        qDebug() << "Database unreachable: " << fileName << database->lastError();
        warnCannotCreate(fileName);
        return false;
    case DalvoDB::FileOfOtherCopy:
    case DalvoDB::FileOfOtherUser:
        // The open says whose the file is (another running copy's, another
        // account's) and what to do.
        qDebug() << "Database of another copy or user: " << fileName;
        Dialogs::show({windowTitle(), database->openRefusal(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                      this);
        return false;
    case DalvoDB::NewFileNotSetUp:
    case DalvoDB::BesideFileRefused:
        // The open has told why (a full disk, a file of another account
        // where the journal goes); another try would only fail the same way.
        qDebug() << "Database could not be set up or used: " << fileName << database->lastError();
        return false;
    case DalvoDB::NoOpenFailure:
        break;
    }
    if (!database->isOpen()) {
        qDebug() << "invalid Database: " << fileName;
        return replaceUnusable(database, false);
    }
    if (database->checkFile() == DalvoDB::FileDamaged) {
        qDebug() << "damaged Database: " << fileName << database->lastError();
        return replaceUnusable(database, true);
    }
    if (!database->isReadLocked() && !database->isWriteLocked())
        return checkNotBusy(database);
    DialogRequest request;
    request.title = windowTitle();
    request.icon = QMessageBox::Warning;
    if (!database->lockRefusal().isEmpty())
        request.text = database->lockRefusal();
    else if (database->hasReadPassword() || database->hasWritePassword())
        request.text = tr("Die Datenbank ist <b>Passwort geschützt und kann nicht bearbeitet werden!</b> Sie können "
                          "lediglich die vorliegenden Daten ausdrucken!<br><br>");
    else
        request.text = tr("Die Datenbank ist <b>schreibgeschützt und kann nicht bearbeitet werden!</b> Sie können "
                          "lediglich die vorliegenden Daten ausdrucken!<br><br>Um arbeiten zu können, müssen Sie "
                          "der Datei '<b>%1</b>' Schreibrechte geben, oder das Programm mit dem richtigen Benutzer "
                          "starten.")
                           .arg(richTextValue(fileName));
    Dialogs::show(request, this);
    return false;
}
