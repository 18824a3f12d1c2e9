#include "platform/SettingsFile.h"

#include "files/Clock.h"
#include "files/FileRefusal.h"
#include "files/HeldFolder.h"
#include "files/PrivateFiles.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#endif

namespace {

// Below a file no folder can ever be made: QSettings reads nothing there
// and stores nothing, and the run's settings live in memory only.
void keepNowhere()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

// The untrusted file goes aside whoever owns it: in the user's own folder
// the rename is the user's to make, and it follows no link.
bool setAsideIn(HeldFolder &folder, const QString &name, const QString &aside, QString *reason)
{
    if (::renameat2(folder.descriptor(), QFile::encodeName(name).constData(), folder.descriptor(),
                    QFile::encodeName(aside).constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool exists(const QString &fileName)
{
    return !Standing::at(fileName).isMissing();
}

} // namespace

// QSettings' own rule for the native format on Unix, which a test holds it
// to; asking a QSettings object would read the file before it is judged.
QString SettingsFile::fileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName()
        + QStringLiteral(".conf");
}

bool SettingsFile::secure(QString *message)
{
#ifdef Q_OS_UNIX
    const QString file = fileName();
    QString folder = QFileInfo(file).absolutePath();
    // QSettings writes by name all through the run: only where no folder on
    // the way can be swapped by anyone but the user (or the system) does
    // that name keep leading to the user's own folder.
    QString which;
    if (!PrivateFiles::makeTrustedFolder(folder) || !PrivateFiles::isTrustedAllTheWay(folder, &which)) {
        if (!which.isEmpty())
            folder = which;
        qDebug() << "settings folder open to others, not used:" << folder;
        keepNowhere();
        *message = tr("Der Ordner '<b>%1</b>' mit Ihren Einstellungen gehört nicht Ihnen allein: andere "
                      "Benutzer dieses Computers können darin Dateien ablegen oder ändern. Die Einstellungen "
                      "werden deshalb in dieser Sitzung weder gelesen noch gespeichert.<br><br>%2")
                       .arg(richTextValue(QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                            FileRefusal::untrustedFolder(folder));
        return false;
    }
    if (!exists(file) || PrivateFiles::isOwnUnchangedByOthers(file)) {
        // QSettings gives a new file the umask's rights, an existing one
        // keeps its own: the file is there, private, before the first write.
        PrivateFiles::closeToOthers(file);
        return true;
    }
    const QString aside = file + QStringLiteral(".untrusted-") + Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    HeldFolder held;
    QString reason;
    if (!held.open(folder, &reason) || !held.isUsersAlone()
        || !setAsideIn(held, QFileInfo(file).fileName(), QFileInfo(aside).fileName(), &reason)) {
        qDebug() << "untrusted settings cannot be set aside:" << file << reason;
        keepNowhere();
        *message = tr("Ihre Einstellungen '<b>%1</b>' gehören einem anderen Benutzer, oder andere Benutzer dieses "
                      "Computers dürfen sie ändern. Sie werden deshalb in dieser Sitzung weder gelesen noch "
                      "gespeichert.<br><br>Löschen Sie die Datei, oder starten Sie das Programm mit dem "
                      "richtigen Benutzer.")
                       .arg(richTextValue(QDir::toNativeSeparators(file)));
        return false;
    }
    qDebug() << "untrusted settings set aside:" << aside;
    PrivateFiles::closeToOthers(file);
    *message = tr("Ihre Einstellungen '<b>%1</b>' gehörten einem anderen Benutzer, oder andere Benutzer dieses "
                  "Computers durften sie ändern. Sie werden deshalb nicht verwendet und liegen jetzt unter "
                  "'<b>%2</b>'.<br><br>Tessro beginnt mit neuen Einstellungen: wählen Sie die Sprache neu, und "
                  "öffnen Sie eine alternative Datenbank, falls Sie eine verwendet haben, wieder über das Menü "
                  "\"Datei\".")
                   .arg(richTextValue(QDir::toNativeSeparators(file)), richTextValue(QDir::toNativeSeparators(aside)));
    return false;
#else
    Q_UNUSED(message)
    return true;
#endif
}
