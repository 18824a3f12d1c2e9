/*
 * Fetches an installer with its checksum file, checks it and starts it once the program has ended.
 * downloadUpdate() sends the requests, crcFromHttp() stores the expected size and checksum, and
 * httpDownloadFinished() compares them with the file, so the checksum file must have been read
 * before the installer is finished. Over https the file then gets a name with its version and a
 * local record; in the install step checkInstallUpdate() looks for such names and startInstaller()
 * checks the file against the record again. Nothing can be shown at that point, so a refusal is
 * kept in QSettings and shown by tellHeldInstallRefusal() at the next start.
 */
#include "net/HttpUpdateChecker.h"

#include "files/Dialogs.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/HeldFolder.h"
#include "files/PrivateFiles.h"
#include "files/RichText.h"
#include "net/HttpEngine.h"
#include "net/NetConfig.h"
#include "net/ProgressWindow.h"
#include "platform/UpdaterLauncher.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>
#include <QVersionNumber>

#include <limits>

namespace {

// Beside a verified installer: its name, size and CRC-32 as they were checked.
const char *const kRecordSuffix = ".crc32";

QString downloadCountUrl()
{
    return NetConfig::serverBase() + QStringLiteral("/download.php?file=");
}

QString archiveUrl()
{
    return NetConfig::serverBase() + QStringLiteral("/ARCHIVE/");
}

// The same three lines serve the checksum file from the server and the local record written by
// writeRecord(): the file name, the size in decimal and the CRC-32 in hexadecimal, for example
// "TessroLinux2008_64.tgz", "1048576" and "9ae0daaf". The defaults describe a record that matches
// no file.
struct InstallerRecord
{
    QString name;
    qint64 size = -1;
    quint32 crc = 0;
    bool valid = false;
};

InstallerRecord readRecord(QIODevice &device)
{
    InstallerRecord record;
    record.name = QString::fromUtf8(device.readLine()).trimmed();
    bool sizeOk = false;
    bool crcOk = false;
    record.size = QString::fromUtf8(device.readLine()).trimmed().toLong(&sizeOk, 10);
    const qulonglong crc = QString::fromUtf8(device.readLine()).trimmed().toULongLong(&crcOk, 16);
    // A value beyond 32 bits is no CRC-32, not one to be cut down to one.
    crcOk = crcOk && crc <= 0xFFFFFFFFull;
    // The upper limit is that of int, because crcFromHttp() stores the size in an int.
    sizeOk = sizeOk && record.size >= 0 && record.size <= std::numeric_limits<int>::max();
    record.crc = static_cast<quint32>(crc);
    // Decided before the unreadable values are set to 0 below, so a 0 put in for a bad number
    // cannot pass for a real one. A missing line reads as empty text and makes the record invalid
    // as well.
    record.valid = !record.name.isEmpty() && sizeOk && crcOk;
    if (!sizeOk)
        record.size = 0;
    if (!crcOk)
        record.crc = 0;
    return record;
}

// The update folder, held for what is renamed or removed in it; only while
// it is the user's alone and nobody else could have put another folder in
// its place, for what lies there is started as a program.
bool holdUpdateFolder(HeldFolder &folder)
{
    QString reason;
    if (folder.open(HttpUpdateChecker::updateDir(), &reason) && folder.isUsersAlone()
        && PrivateFiles::isTrustedAllTheWay(folder.path(), &reason))
        return true;
    qDebug() << "HttpUpdateChecker: the update folder is not the user's alone" << folder.path() << reason;
    return false;
}

void removeFrom(HeldFolder &folder, const QString &name)
{
    QString reason;
    // A failure is logged and nothing more: the callers go on with their other files.
    if (!folder.removeFile(name, &reason))
        qDebug() << "HttpUpdateChecker: not removed" << folder.filePath(name) << reason;
}

// The installer and its record are closed to others: the install step
// trusts only files nobody else could have changed.
bool writeRecord(HeldFolder &folder, const QString &installerName, qint64 size, quint32 crc)
{
    const QString installer = folder.filePath(installerName);
    const QString record = installer + QLatin1String(kRecordSuffix);
    // Name, decimal size and hexadecimal checksum, one per line, in the order in which
    // readRecord() takes them.
    const QByteArray text = QFileInfo(installer).fileName().toUtf8() + '\n' + QByteArray::number(size) + '\n'
        + QByteArray::number(crc, 16) + '\n';
    DraftFile file(record);
    QString reason;
    // The steps stop at the first failure, so an incomplete text is not committed under the
    // record's name.
    if (!file.open(&reason) || !file.write(text, &reason) || !file.commit(DraftFile::Private, &reason)) {
        qDebug() << "the installer's record is not written:" << record << reason;
        return false;
    }
    // The installer is closed to others last, and if that fails the whole download counts as
    // failed, although the record is already written.
    return folder.closeToOthers(installerName);
}

// Why an installer was not started at the end of a run. The program has
// ended its windows then: nothing is shown, the reason is logged and kept in
// the settings, and the next start tells it.
enum class InstallRefusal { None, OpenFolder, ChangeableInstaller, NotStarted, NotAsVerified };

// The refusal is stored as its number in the enum. Reordering the enum's values would give a
// refusal kept by an earlier run another meaning.
const char *const kRefusalKey = "installRefusal";
const char *const kRefusalFileKey = "installRefusalFile";

QString refusalText(InstallRefusal refusal, const QString &path)
{
    const QString shown = richTextValue(QDir::toNativeSeparators(path));
    switch (refusal) {
    case InstallRefusal::OpenFolder: {
        // The folder in the way may be one on the way to the update folder.
        QString which = path;
        // Called for what it writes into which; the answer itself is dropped. Until then which
        // holds the update folder, so the message has a folder to name in any case.
        PrivateFiles::isTrustedAllTheWay(path, &which);
        return HttpUpdateChecker::tr("Der Ordner '<b>%1</b>' für Updates gehört nicht Ihnen allein: andere "
                                     "Benutzer dieses Computers können darin Dateien ablegen oder ändern. "
                                     "Updates werden deshalb weder dort gespeichert noch von dort "
                                     "gestartet.<br><br>%2")
            .arg(shown, FileRefusal::untrustedFolder(which));
    }
    case InstallRefusal::ChangeableInstaller:
        return HttpUpdateChecker::tr("Die Updatedatei '<b>%1</b>' gehört einem anderen Benutzer oder "
                                     "kann von anderen Benutzern dieses Computers geändert werden. Sie "
                                     "wird deshalb nicht gestartet.<br><br>Löschen Sie die Datei und "
                                     "laden Sie das Update erneut herunter.")
            .arg(shown);
    case InstallRefusal::NotStarted:
        return HttpUpdateChecker::tr("Das Update '<b>%1</b>' konnte nicht gestartet werden.<br><br>Starten Sie "
                                     "es bitte selbst, oder beim nächsten Programmende wird es noch einmal "
                                     "versucht.")
            .arg(richTextValue(path));
    case InstallRefusal::NotAsVerified:
        return HttpUpdateChecker::tr("Das Update '<b>%1</b>' wurde beim Programmende nicht gestartet: die Datei ist "
                                     "nicht mehr die, die nach dem Herunterladen geprüft wurde (sie wurde "
                                     "seither verändert, oder ihr Prüfvermerk '%2' fehlt oder passt nicht zu "
                                     "ihr).<br><br>Laden Sie das Update bitte über den Menüpunkt "
                                     "'Aktualisierung' erneut herunter. Bis dahin wird die Datei bei jedem "
                                     "Programmende übergangen; wollen Sie das Update nicht, löschen Sie sie.")
            .arg(shown, richTextValue(QFileInfo(path).fileName() + QLatin1String(kRecordSuffix)));
    case InstallRefusal::None:
        break;
    }
    // A number from the settings that is no value of the enum matches no case and ends here too;
    // tellHeldInstallRefusal() shows nothing for an empty text.
    return QString();
}

void holdRefusal(InstallRefusal refusal, const QString &path)
{
    qWarning().noquote() << "HttpUpdateChecker: the update is not installed, told at the next start:"
                         << refusalText(refusal, path);
    QSettings settings;
    settings.setValue(QLatin1String(kRefusalKey), static_cast<int>(refusal));
    settings.setValue(QLatin1String(kRefusalFileKey), path);
    // Written out now, while the program is ending, so that status() can tell whether the refusal
    // was really kept.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning() << "HttpUpdateChecker: the refusal could not be kept for the next start" << settings.status();
}

// What stands in the update folder is started as a program: the folder
// must be the user's alone, and so every folder on the way to it, else
// anyone could have put an installer there.
bool trustedUpdateDir(const QString &path)
{
    // Unlike holdUpdateFolder(), which just logs, this check runs while the program still has its
    // windows, so the user is told at once why nothing is downloaded.
    if (PrivateFiles::makeTrustedFolder(path) && PrivateFiles::isTrustedAllTheWay(path))
        return true;
    qDebug() << "HttpUpdateChecker: the update folder is open to others" << path;
    Dialogs::show({QStringLiteral("Update"), refusalText(InstallRefusal::OpenFolder, path), QMessageBox::Warning,
                   QMessageBox::Ok, QMessageBox::Ok});
    return false;
}

// The installer is exactly the file that was verified after its download.
bool matchesRecord(const QFileInfo &installer)
{
    QFile file(installer.absoluteFilePath() + QLatin1String(kRecordSuffix));
    // Without a record the installer counts as not verified, even if it is otherwise intact.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const InstallerRecord record = readRecord(file);
    // The checksum comes last because it needs the whole content of the file; a wrong name or size
    // settles the matter before that.
    return record.valid && record.name == installer.fileName() && record.size == installer.size()
        && record.crc == fileCrc32(installer.absoluteFilePath());
}

// The engine verifies the peer of every https request.
bool overHttps(const QNetworkReply *reply)
{
    // The address of a reply is where the content came from, which after a redirect can differ
    // from the address asked for. It is therefore taken from the reply and not from the request.
    return reply->url().scheme() == QLatin1String("https");
}

void removeInstaller(HeldFolder &folder, const QFileInfo &entry)
{
    // The loop in checkInstallUpdate() passes over files ending in .crc32, so the record has to go
    // here together with its installer.
    removeFrom(folder, entry.fileName());
    removeFrom(folder, entry.fileName() + QLatin1String(kRecordSuffix));
}

InstallRefusal startInstaller(const QFileInfo &installer)
{
    // The order of the checks matters: the comparison with the record says something only if
    // nobody else can change the files between it and the start. A missing record is let through
    // by the first check and reported by the second as NotAsVerified.
    const QString path = installer.absoluteFilePath();
    const QString record = path + QLatin1String(kRecordSuffix);
    // The installer goes to another program by its name: no folder on the
    // way to it may be one that someone else could swap meanwhile.
    if (!PrivateFiles::isTrustedAllTheWay(path)
        || (QFileInfo::exists(record) && !PrivateFiles::isOwnUnchangedByOthers(record))) {
        qDebug() << "HttpUpdateChecker: not started, others could have changed the installer" << path;
        return InstallRefusal::ChangeableInstaller;
    }
    if (!matchesRecord(installer)) {
        qDebug() << "HttpUpdateChecker: not started, the installer differs from the verified download" << path;
        return InstallRefusal::NotAsVerified;
    }
    // A tgz archive is not a program that can be opened, so it goes to the updater; an exe, dmg or
    // apk file is opened by the system as a local file.
    const bool started = installer.suffix() == QLatin1String("tgz") ? UpdaterLauncher::start(path)
                                                                     : UrlOpener::open(QUrl::fromLocalFile(path));
    if (started)
        return InstallRefusal::None;
    qDebug() << "HttpUpdateChecker: the installer did not start" << path;
    return InstallRefusal::NotStarted;
}

} // namespace

QString HttpUpdateChecker::updateDir()
{
    // The path ends with a slash, and downloadUpdate() relies on that when it appends the file
    // name. Each call also tries to create the folder; whether it may be used is checked
    // separately by the callers that store or start something there.
    const QString path = QDir::homePath() + QStringLiteral("/Kunstrad/update/");
    PrivateFiles::makeFolder(path);
    return path;
}

QString HttpUpdateChecker::installerFileName()
{
    return installerFileName(osCode());
}

QString HttpUpdateChecker::installerFileName(int code)
{
    // An empty name means that there is no installer, here for another application and below for
    // codes without a file, such as 4 and 6. downloadUpdate() then tells the user, while
    // checkInstallUpdate() logs it and ends.
    if (QCoreApplication::applicationName() != QLatin1String("Tessro2008"))
        return QString();
    switch (code) {
    case 1:
        return QStringLiteral("TessroLinux2008.tgz");
    case 2:
        return QStringLiteral("TessroLinux2008_64.tgz");
    case 3:
        return QStringLiteral("TessroInstall2008.exe");
    case 5:
        return QStringLiteral("Tessro.dmg");
    case 7:
        return QStringLiteral("Tessrox86-signed.apk");
    case 8:
    case 9:
        return QStringLiteral("TessroArmv7-signed.apk");
    default:
        return QString();
    }
}

QString HttpUpdateChecker::fileNameVersion(const QString &version)
{
    QString safe = version;
    for (QChar &c : safe) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        // Characters are replaced one for one: "4.4.7 beta" becomes "4.4.7_beta". QVersionNumber
        // still reads 4.4.7 from that when the install step takes the version from the file name.
        if (!allowed)
            c = QLatin1Char('_');
    }
    return safe;
}

void HttpUpdateChecker::downloadUpdate(const QString &version)
{
    const QString name = installerFileName();
    if (name.isEmpty()) {
        Dialogs::show({QStringLiteral("Update"), tr("Für dieses Betriebssystem ist keine Update bekannt."),
                       QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // Tested before any member is changed or any request is sent, because the version later
    // becomes part of the installer's name.
    if (!isVersionText(version)) {
        refuseVersion(version);
        return;
    }
    if (!trustedUpdateDir(updateDir()))
        return;
    downloadVersion = version;
    // The window is made once and used again by later downloads; httpDownloadFinished() just hides
    // it.
    if (!progressWindow)
        progressWindow = new ProgressWindow;
    // Values from an earlier download must not vouch for this one. No file has the size -1, so the
    // installer fails its check if its checksum file is not received.
    expectedSize = -1;
    expectedCrc = 0;
    sideFileOverHttps = false;
    progressWindow->setBusy(-1);
    progressWindow->show();
    HttpEngine *engine = HttpEngine::instance();
    // Without a receiver: nothing here waits for the answer, and the download does not depend on
    // it.
    engine->get(QUrl(schemed(downloadCountUrl() + name), QUrl::TolerantMode), nullptr, nullptr);
    // Asked for before the installer, which cannot pass its check until crcFromHttp() has stored
    // the size and checksum.
    engine->get(QUrl(schemed(archiveUrl() + name + QLatin1String(kRecordSuffix)), QUrl::TolerantMode), this,
                "1crcFromHttp (QNetworkReply *)");
    // crcFromHttp(), downloadProgress() and httpDownloadFinished() all find the download by this
    // path, so it must be set before their answers come in.
    downloadFile = updateDir() + name;
    engine->get(QUrl(schemed(archiveUrl() + name), QUrl::TolerantMode), downloadFile, this,
                "1httpDownloadFinished(QNetworkReply *)");
}

void HttpUpdateChecker::crcFromHttp(QNetworkReply *reply)
{
    qDebug() << "crcFromHttp";
    // Leaving here keeps the expected size at -1, so the installer that arrives later is refused.
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const InstallerRecord record = readRecord(*reply);
    // The checksum file has to name the installer meant for this system; one written for another
    // installer is ignored and leaves the expected values untouched.
    if (record.name.isEmpty() || record.name != installerFileName()) {
        qDebug() << "invalid/wrong CRC file" << record.name;
        return;
    }
    // The size fits into an int because readRecord() reports a size beyond that limit as 0.
    expectedSize = static_cast<int>(record.size);
    expectedCrc = record.crc;
    sideFileOverHttps = overHttps(reply);
    // An installer larger than announced could never be verified: it is
    // cut off as soon as it is.
    if (record.valid)
        HttpEngine::instance()->limitDownload(downloadFile, expectedSize);
    if (progressWindow) {
        // Until now the window could not show how far the download is, since its size was unknown;
        // from here on downloadProgress() moves the bar towards this maximum.
        progressWindow->setMaximum(expectedSize);
        progressWindow->bar->setValue(0);
    }
}

void HttpUpdateChecker::downloadProgress(QString filename, qlonglong size)
{
    // The signal comes for other downloads of the engine too, hence the comparison of the file
    // name.
    if (filename == downloadFile && progressWindow)
        progressWindow->bar->setValue(static_cast<int>(size));
}

void HttpUpdateChecker::httpDownloadFinished(QNetworkReply *reply)
{
    if (progressWindow)
        progressWindow->hide();
    if (!reply)
        return;
    // A transfer without a network error can still have failed to reach the disk, so both are
    // asked before the file is looked at.
    if (reply->error() != QNetworkReply::NoError || HttpEngine::isNotSaved(reply)) {
        reportDownloadError(reply);
        return;
    }
    // Size and checksum vouch for the installer only when both came from
    // a server that proved who it is.
    const bool verified = overHttps(reply) && sideFileOverHttps;
    // Over https the check also renames the file and writes its record. Otherwise just size and
    // checksum are compared and the file keeps its plain name: "TessroLinux2008_64.tgz" does not
    // match the pattern "TessroLinux2008_64-*" of the install step and so is not picked up there.
    if (!(verified ? checkDownloadedFile() : verifyDownload())) {
        // A download that failed its check is nothing to keep: next to the
        // installers kept for the user it would look like one of them.
        HeldFolder folder;
        // The file is removed through the held folder, and if the folder is not the user's alone
        // it is left alone; the message below appears in both cases.
        if (holdUpdateFolder(folder))
            removeFrom(folder, QFileInfo(downloadFile).fileName());
        Dialogs::show({QStringLiteral("Download"),
                       tr("Beim Herunterladen der benötigten Updatedatei ist ein Fehler aufgetreten."),
                       QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    if (!verified) {
        // Whatever came over an unprotected connection proves nothing about
        // who sent the installer: it is kept for the user, never started.
        Dialogs::show({QStringLiteral("Update"),
                       tr("Die Updatedatei wurde ohne gesicherte Verbindung (https) geladen und wird deshalb "
                          "nicht automatisch gestartet.<br><br>Sie liegt unter %1")
                           .arg(richTextValue(QDir::toNativeSeparators(downloadFile))),
                       QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    announceInstall();
}

void HttpUpdateChecker::reportDownloadError(QNetworkReply *reply)
{
    QString reason = HttpEngine::failureText(reply);
    // Without a text from the engine the body of the reply serves as the reason, up to its first
    // NUL byte. It is text from the server and goes through richTextValue() before it joins the
    // marked-up message.
    if (reason.isEmpty()) {
        const QByteArray body = reply->readAll();
        reason = richTextValue(QString::fromLatin1(body.left(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0'))));
    }
    Dialogs::show({QStringLiteral("Download"),
                   QStringLiteral("<b>") + tr("Das Herunterladen der benötigten Updatedatei ist fehlgeschlagen.")
                       + QStringLiteral("</b><br><br>") + reason,
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

void HttpUpdateChecker::announceInstall()
{
    // The timer is set before the message is shown, so the delay of 5000 ms, unless
    // setCloseDelayMs() changed it, does not wait for the user's answer. Without a QApplication
    // there are no windows to close and no timer is set.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        QTimer::singleShot(closeDelayMs, application, &QApplication::closeAllWindows);
    Dialogs::show({QStringLiteral("Update"),
                   tr("Die nötige Datei wurde erfolgreich heruntergeladen.<br><br><b>%1 wird jetzt geschlossen, "
                      "und die Aktualisierung gestartet.</b>")
                       .arg(QCoreApplication::applicationName()),
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

bool HttpUpdateChecker::verifyDownload() const
{
    const QFileInfo file(downloadFile);
    // The size is compared first, which spares the checksum of a file that is too short or too
    // long. With the size still at -1 the result is false for every file.
    return file.isFile() && file.size() == expectedSize && fileCrc32(downloadFile) == expectedCrc;
}

bool HttpUpdateChecker::checkDownloadedFile()
{
    // The order matters: a file gets the name the install step looks for only after its size and
    // checksum were found right.
    return verifyDownload() && moveToVersionedName();
}

bool HttpUpdateChecker::moveToVersionedName()
{
    const QFileInfo download(downloadFile);
    const QString version = fileNameVersion(downloadVersion);
    if (version.isEmpty())
        return false;
    // From "TessroLinux2008_64.tgz" and version "4.4.7 beta" comes
    // "TessroLinux2008_64-4.4.7_beta.tgz". checkInstallUpdate() takes this name apart again, so
    // the dash and the suffix must stay the same in both places.
    const QString target
        = download.completeBaseName() + QLatin1Char('-') + version + QLatin1Char('.') + download.suffix();
    qDebug() << ":checkDownloadedFile: rename" << downloadFile << target;
    HeldFolder folder;
    QString reason;
    // Checked again although downloadUpdate() has done so, because the folder may have changed
    // while the download was running.
    if (!holdUpdateFolder(folder))
        return false;
    if (!folder.renameFile(download.fileName(), target, true, &reason)) {
        qDebug() << ":checkDownloadedFile: not renamed" << reason;
        return false;
    }
    // The expected values can be recorded as the file's own, since verifyDownload() has just found
    // them equal. Without a record the file could not be started later, so a failure here makes
    // the whole check fail.
    return writeRecord(folder, target, expectedSize, expectedCrc);
}

void HttpUpdateChecker::checkInstallUpdate()
{
    HeldFolder held;
    // The folder stays held until this method returns, and so during the removals and the start of
    // the installer as well.
    if (!PrivateFiles::makeTrustedFolder(updateDir()) || !holdUpdateFolder(held)) {
        holdRefusal(InstallRefusal::OpenFolder, updateDir());
        return;
    }
    const QDir folder(held.path());
    // Serves just to split the name into base and suffix; no such file needs to exist.
    const QFileInfo installer(installerFileName());
    if (installer.fileName().isEmpty()) {
        qDebug() << "HttpUpdateChecker::checkInstallUpdate(): no installer for this system";
        return;
    }
    const QString prefix = installer.completeBaseName() + QLatin1Char('-');
    const QVersionNumber running = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    qDebug() << "HttpUpdateChecker::checkInstallUpdate()" << prefix;
    QFileInfo best;
    QVersionNumber bestVersion;
    for (const QFileInfo &entry : folder.entryInfoList({prefix + QLatin1Char('*')})) {
        // "TessroLinux2008_64-4.4.7_beta.tgz" loses its suffix and the prefix and leaves
        // "4.4.7_beta", which is read as 4.4.7.
        const QString versionText = entry.completeBaseName().remove(prefix);
        const QVersionNumber version = QVersionNumber::fromString(versionText);
        qDebug() << entry.fileName() << entry.suffix() << versionText;
        // Tested before the comparison of the suffixes, which would otherwise pass over the
        // partial downloads and leave them lying.
        if (entry.suffix() == QLatin1String("part")) {
            removeFrom(held, entry.fileName());
        } else if (entry.suffix() != installer.suffix()) {
            // The records come by here too, as their suffix is crc32; they stay as long as their
            // installer does.
            continue;
        } else if (version < running) {
            // A name without a version number gives an empty version, which sorts below the
            // running one, and is removed as well. An installer of exactly the running version
            // meets neither this condition nor the next and stays.
            removeInstaller(held, entry);
        } else if (running < version && (best.fileName().isEmpty() || bestVersion < version
                                         || (bestVersion == version && best.fileName() < entry.fileName()))) {
            // Of two files with the same version number the one whose name sorts later wins,
            // "4.4.7-2" before "4.4.7-1", so the choice does not depend on the order of the
            // listing.
            best = entry;
            bestVersion = version;
        }
    }
    if (!best.fileName().isEmpty()) {
        qDebug() << best.absoluteFilePath();
        // Only the newest installer is tried. If it is refused, no older one takes its place, and
        // the refusal is kept for the next start.
        const InstallRefusal refusal = startInstaller(best);
        if (refusal != InstallRefusal::None)
            holdRefusal(refusal, best.absoluteFilePath());
    }
    qDebug() << "new version found" << best.fileName();
}

void HttpUpdateChecker::tellHeldInstallRefusal(QWidget *parent)
{
    QSettings settings;
    const auto refusal = static_cast<InstallRefusal>(settings.value(QLatin1String(kRefusalKey), 0).toInt());
    const QString path = settings.value(QLatin1String(kRefusalFileKey)).toString();
    if (refusal == InstallRefusal::None && path.isEmpty())
        return;
    // Removed before the message is shown, so one refusal is told once. If the reason persists,
    // the next end of the program stores it anew.
    settings.remove(QLatin1String(kRefusalKey));
    settings.remove(QLatin1String(kRefusalFileKey));
    const QString text = refusalText(refusal, path);
    if (!text.isEmpty())
        Dialogs::show({QStringLiteral("Update"), text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                      parent);
}
