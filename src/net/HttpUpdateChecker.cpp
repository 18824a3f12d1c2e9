/*
 * Asks the update server which version is current, compares it with the running one and leads the
 * user from the release notes to the download. check() does this when a week has passed,
 * checkVerbose() at once; both go through requestVersion(), and the answer comes back to
 * dataFromHttp(). A newer version leads to requestVersionText() and then to versionTextFromHttp(),
 * whose dialog can start downloadUpdate(). The members verbose, newVersion and useHttps carry the
 * state from one request to the next, while QSettings keeps the time of the last check, the
 * version not to be told again and the count of failures.
 */
#include "net/HttpUpdateChecker.h"

#include "files/Clock.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "net/HttpEngine.h"
#include "net/NetConfig.h"
#include "net/ProgressWindow.h"
#include "net/ReleaseNotesDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QVersionNumber>

namespace {

// One number holds both the choice and the time: 0 means not asked yet, -1 declined, 1 just
// enabled, and otherwise the seconds since the epoch at which the last check is taken to have
// happened.
const char *const kLastCheck = "lastUpdateCheck";
const char *const kLastVersion = "lastUpdateVersion";
// Counts failed automatic checks in a row; a success or a notice to the user sets it back to 0.
const char *const kFails = "updateFails";
const char *const kVersionMember = "1dataFromHttp(QNetworkReply *)";
// One second short of seven days (7 * 86400 = 604800), because check() compares with "<=": the
// next check is due exactly 604800 seconds after the last.
const qint64 kWeek = 604799;
// After a failed automatic check account() dates the check back by this much, so the next try is
// due after 604800 - 518400 = 86400 seconds, one day instead of a week.
const qint64 kSixDays = 518400;
// account() compares the stored count with ">" before raising it: the eleventh failure in a row
// stores 11, and the twelfth brings the notice.
const int kNoticeAfterFails = 10;

QString versionUrl()
{
    return NetConfig::serverBase() + QStringLiteral("/packageVersion.php");
}

QString releaseNewsUrl()
{
    return NetConfig::serverBase() + QStringLiteral("/releaseNews.php");
}

qint64 nowSeconds()
{
    return Clock::now().toSecsSinceEpoch();
}

// "DE" or "GB" for the release notes; empty for any other language.
QString notesLanguage()
{
    // The notes are only shown: settings that could not be read show them
    // in German.
    DalvoProps *props = DalvoProps::instance();
    const StoredSetting stored = props->read("LANGUAGE");
    if (!stored.isRead())
        qWarning().noquote() << "notesLanguage: language not read:" << stored.reason();
    QString language = stored.textOr(QStringLiteral("DE")).toUpper();
    // The text is in upper case by now, so a stored "de" counts as DE. Another language, such as
    // "FR", hands the choice to the second setting, and if that is neither DE nor GB the result is
    // empty and requestVersionText() sends no LANG.
    if (language != QLatin1String("DE") && language != QLatin1String("GB")) {
        const StoredSetting fallback = props->read("FBS_LANGUAGE");
        if (!fallback.isRead())
            qWarning().noquote() << "notesLanguage: fallback language not read:" << fallback.reason();
        language = fallback.textOr(QStringLiteral("DE")).toUpper();
    }
    if (language == QLatin1String("DE") || language == QLatin1String("GB"))
        return language;
    return QString();
}

QString failedNotesText()
{
    QString text = QStringLiteral("<b>faile</b> to get version info");
    for (int list = 0; list < 4; ++list)
        text += QStringLiteral("<ul><li>ersten</li><li>ersten</li><li>ersten</li><li>ersten</li></ul>");
    return text;
}

} // namespace

HttpUpdateChecker::HttpUpdateChecker()
{
    // The engine is shared, so this signal also reports downloads started elsewhere;
    // downloadProgress() picks out its own by the file name.
    connect(HttpEngine::instance(), &HttpEngine::downloadProgress, this, &HttpUpdateChecker::downloadProgress);
}

// The progress window has no parent (it is a window of its own); it goes
// with the checker that made it.
HttpUpdateChecker::~HttpUpdateChecker()
{
    delete progressWindow;
}

bool HttpUpdateChecker::isAutoCheckEnabled()
{
    // Both 0 (not asked yet) and -1 (declined) count as off.
    return QSettings().value(QLatin1String(kLastCheck), 0).toInt() > 0;
}

QString HttpUpdateChecker::packageName()
{
    const QString application = QCoreApplication::applicationName();
    if (application == QLatin1String("Tessro2008"))
        return QStringLiteral("Tessro");
    return application;
}

int HttpUpdateChecker::osCode()
{
    static const int code = [] {
        // This is the architecture the program was built for, not that of the machine: a 32-bit
        // build on a 64-bit system gets 1. The code also selects the installer, so an update keeps
        // the word size of the build.
        const int value = QSysInfo::buildCpuArchitecture().contains(QLatin1String("64")) ? 2 : 1;
        qDebug("OS=%d", value);
        return value;
    }();
    return code;
}

QString HttpUpdateChecker::osName(int code)
{
    switch (code) {
    case 1:
    case 2:
        return QStringLiteral("Linux");
    case 3:
    case 4:
        return QStringLiteral("Windows");
    case 5:
        return QStringLiteral("OSX");
    case 6:
        return QStringLiteral("Raspbian");
    case 7:
    case 8:
    case 9:
        return QStringLiteral("Android");
    default:
        return QString();
    }
}

QString HttpUpdateChecker::infoUrl()
{
    QString base = NetConfig::serverBase();
    // The colon belongs to the test: "https:" does not start with "http:", so an address that is
    // already https stays as it is.
    if (base.startsWith(QLatin1String("http:")))
        base.replace(0, 5, QStringLiteral("https:"));
    return base + (osCode() == 6 ? QStringLiteral("/morvik.php") : QStringLiteral("/tessro.php"));
}

bool HttpUpdateChecker::isNewer(const QString &version, const QString &running)
{
    // Versions are compared number by number, so 4.10 is newer than 4.9. Text after the numbers
    // does not count: "4.4.7 beta" is not newer than 4.4.7.
    return QVersionNumber::fromString(running) < QVersionNumber::fromString(version);
}

void HttpUpdateChecker::check()
{
    qDebug() << "check normal ...";
    const qint64 last = QSettings().value(QLatin1String(kLastCheck), 0).toLongLong();
    // dialog() calls check() again after a Yes, but has stored 1 by then, so the second pass does
    // not come here again.
    if (last == 0) {
        dialog();
        return;
    }
    if (last < 0 || nowSeconds() - last <= kWeek)
        return;
    verbose = false;
    requestVersion();
}

void HttpUpdateChecker::checkVerbose()
{
    qDebug() << "check verbose ...";
    verbose = true;
    requestVersion();
}

void HttpUpdateChecker::dialog()
{
    const QMessageBox::StandardButton answer = Dialogs::question(
        QStringLiteral("updates"),
        tr("Die Software bietet die Möglichkeit, regelmäßig auf Aktualisierungen zu prüfen.<br><br>"
           "Möchten Sie die automatische Prüfung aktivieren?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QSettings settings;
    if (answer != QMessageBox::Yes) {
        settings.setValue(QLatin1String(kLastCheck), -1);
        return;
    }
    // 1 is positive, so the check counts as enabled, and it lies so far back as a time that the
    // check() below finds it due at once.
    settings.setValue(QLatin1String(kLastCheck), 1);
    settings.setValue(QLatin1String(kLastVersion), QStringLiteral("none"));
    check();
}

QString HttpUpdateChecker::schemed(const QString &address) const
{
    QString result = address;
    // Text that already says "https:" does not contain "http:", so applying this twice changes
    // nothing more.
    if (useHttps)
        result.replace(QLatin1String("http:"), QLatin1String("https:"));
    return result;
}

void HttpUpdateChecker::requestVersion()
{
    qDebug() << "requestVersion ...";
    const QString address = versionUrl() + QStringLiteral("?package=") + packageName() + QStringLiteral("&os=")
        + osName(osCode());
    // Cleared so that an answer without a version line does not leave the version of an earlier
    // check standing.
    newVersion = QString();
    HttpEngine::instance()->get(QUrl(schemed(address), QUrl::TolerantMode), this, kVersionMember);
}

bool HttpUpdateChecker::readVersionLine(QNetworkReply *reply)
{
    static const QRegularExpression pattern(QStringLiteral("\\d+\\.\\d+"));
    for (;;) {
        const QByteArray raw = reply->readLine();
        // An empty read means the end of the answer; a blank line still holds its line break and
        // is passed over.
        if (raw.isEmpty())
            return false;
        const QString line = QString::fromUtf8(raw);
        const int position = pattern.match(line).capturedStart();
        qDebug() << line << position << newVersion;
        // One character may stand before the number: "v4.5 beta" matches at 1 and gives "4.5
        // beta". "Version 4.5" matches at 8 and is skipped, as is a line without a match, which
        // gives -1.
        if (position == 0 || position == 1) {
            newVersion = line.mid(position).simplified();
            return true;
        }
    }
}

bool HttpUpdateChecker::isVersionText(const QString &version)
{
    // At least one dot is needed, so "4" is refused. The test is made on the server's answer and
    // again in downloadUpdate(), before the version becomes part of a file name.
    static const QRegularExpression pattern(QStringLiteral("^\\d+(\\.\\d+)+[-_ A-Za-z0-9]*$"));
    return pattern.match(version).hasMatch();
}

void HttpUpdateChecker::refuseVersion(const QString &version)
{
    qDebug() << "not a version" << version;
    Dialogs::show({QStringLiteral("Update"),
                   tr("Der Server nennt als neue Version „%1“. Das ist keine gültige Versionsangabe; die "
                      "Aktualisierung wird nicht heruntergeladen.")
                       .arg(richTextValue(version)),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

void HttpUpdateChecker::dataFromHttp(QNetworkReply *reply)
{
    bool success = reply->error() == QNetworkReply::NoError && readVersionLine(reply);
    // Set before account() is called, since failureNotice() adds this text to its message.
    failureCause = reply->error() == QNetworkReply::NoError ? QString() : HttpEngine::failureText(reply);
    if (success && !isVersionText(newVersion)) {
        // The server answered, but with nothing that could be installed:
        // asking it again over https would only repeat the message.
        refuseVersion(newVersion);
        // Counted as a failure, but refuseVersion() has already told the user, so the general
        // failure notice is left out.
        account(false, true);
        return;
    }
    if (success) {
        const QString running = QCoreApplication::applicationVersion();
        qDebug() << "running" << running << "announced" << newVersion;
        if (isNewer(newVersion, running)) {
            handleNewerVersion(reply);
        } else if (verbose) {
            Dialogs::show({QStringLiteral("updates"),
                           tr("Es steht keine neuere Version zur Verfügung. Die Software ist auf dem aktuellen "
                              "Stand."),
                           QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
        }
    } else {
        if (reply->error() == QNetworkReply::NoError)
            qDebug() << "no version found";
        retryOverHttps(reply);
    }
    account(success);
}

void HttpUpdateChecker::handleNewerVersion(QNetworkReply *reply)
{
    // Later requests built with schemed() follow the scheme that brought this answer, so after a
    // retry over https the installer is asked for over https too.
    useHttps = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QString skipped = QSettings().value(QLatin1String(kLastVersion)).toString();
    // A check asked for by hand shows the notes even for a version the user did not want to be
    // told about again.
    if (verbose || skipped != newVersion)
        requestVersionText();
}

void HttpUpdateChecker::retryOverHttps(QNetworkReply *reply)
{
    QUrl url = reply->url();
    // The answer to the retry comes back to dataFromHttp() with an https address and ends here if
    // it fails as well, so there is one retry and no loop.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return;
    url.setScheme(QStringLiteral("https"));
    HttpEngine::instance()->get(url, this, kVersionMember);
}

void HttpUpdateChecker::account(bool success, bool userTold)
{
    QSettings settings;
    const qint64 now = nowSeconds();
    const int fails = settings.value(QLatin1String(kFails), 0).toInt();
    qint64 checked = now;
    if (success) {
        settings.setValue(QLatin1String(kFails), 0);
    } else if (verbose || fails > kNoticeAfterFails) {
        if (!userTold)
            failureNotice();
        settings.setValue(QLatin1String(kFails), 0);
    } else {
        settings.setValue(QLatin1String(kFails), fails + 1);
        checked = now - kSixDays;
    }
    // A check asked for by hand leaves the choice never to check alone.
    if (settings.value(QLatin1String(kLastCheck), 0).toInt() != -1)
        settings.setValue(QLatin1String(kLastCheck), checked);
}

void HttpUpdateChecker::failureNotice()
{
    const QString link = QStringLiteral("<a href=\"%1\">%1</a>").arg(infoUrl());
    QString text = tr("Die Prüfung auf Aktualisierungen ist mehrfach fehlgeschlagen.<br><br>"
                      "Informationen zu aktuellen updates finden Sie unter:<br>%1")
                       .arg(link);
    if (!failureCause.isEmpty())
        text += QStringLiteral("<br><br>") + failureCause;
    Dialogs::show({QStringLiteral("updates"), text,
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

void HttpUpdateChecker::requestVersionText()
{
    // The release sent is the running version, not the announced one; that one stays in newVersion
    // until the answer arrives.
    QString address = releaseNewsUrl() + QStringLiteral("?package=") + packageName() + QStringLiteral("&release=")
        + QCoreApplication::applicationVersion();
    const QString language = notesLanguage();
    if (!language.isEmpty())
        address += QStringLiteral("&LANG=") + language;
    HttpEngine::instance()->get(QUrl(address, QUrl::TolerantMode), this, "1versionTextFromHttp(QNetworkReply *)");
}

void HttpUpdateChecker::versionTextFromHttp(QNetworkReply *reply)
{
    QString notes = failedNotesText();
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->readAll();
        // The text ends at the first NUL byte, if there is one; without it the whole body is used.
        notes = QString::fromUtf8(body.left(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0')));
    }
    // The dialog also appears when the notes could not be loaded, then with the substitute text,
    // so the update can still be accepted.
    ReleaseNotesDialog dialog(newVersion, notes, offerDownload);
    if (dialog.exec() == QDialog::Accepted) {
        qDebug() << "downloadUpdate" << newVersion;
        downloadUpdate(newVersion);
    }
    // Asked after either answer, so it also holds for a version that was not downloaded.
    // handleNewerVersion() compares for equality, and a later version is therefore told again.
    if (dialog.dontTellAgain())
        QSettings().setValue(QLatin1String(kLastVersion), newVersion);
}
