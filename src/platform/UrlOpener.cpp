/*
 * Opens URLs in the user's programs. A local file first goes through HandOver, and the path it
 * returns is what gets opened; other URLs go on unchanged. openWebLink() adds a stricter gate in
 * front of open(). After a failure, the reason open() stored is meant for tellNotOpened(), which
 * picks its message by whether that text is empty.
 */
#include "platform/UrlOpener.h"

#include "files/Dialogs.h"
#include "files/RichText.h"
#include "platform/ChildProgram.h"
#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace {

UrlOpener::Handler &installedHandler()
{
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::open(const QUrl &url, QString *refusal)
{
    QUrl handed = url;
    if (url.isLocalFile()) {
        QString reason;
        const QString path = HandOver::forOpening(url.toLocalFile(), &reason);
        // An empty path is the refusal; the reason is passed on only if the caller asked for it.
        if (path.isEmpty()) {
            qWarning().noquote() << "UrlOpener: not handed over:" << url.toString() << reason;
            if (refusal)
                *refusal = reason;
            return false;
        }
        handed = QUrl::fromLocalFile(path);
        // A URL built from a path has no fragment, so one such as #page=3 is carried over from the
        // original.
        handed.setFragment(url.fragment());
    }
    if (installedHandler())
        return installedHandler()(handed);
    return ChildProgram::openUrl(handed);
}

bool UrlOpener::isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool UrlOpener::openWebLink(const QUrl &url)
{
    if (!isWebLink(url)) {
        qDebug() << "UrlOpener: refusing to open" << url.toString();
        return false;
    }
    return open(url);
}

UrlOpener::Handler UrlOpener::setHandler(const Handler &handler)
{
    Handler previous = installedHandler();
    installedHandler() = handler;
    return previous;
}

void UrlOpener::tellNotOpened(const QUrl &url, QWidget *parent, const QString &refusal)
{
    qDebug() << "UrlOpener: not opened" << url.toString();
    // open() gives a refusal for local files only; without one, the message speaks of a missing
    // program.
    if (!refusal.isEmpty()) {
        // Both values go in with one arg() call, so a %2 within the file name stays as it is.
        Dialogs::show({QString(),
                       QCoreApplication::translate("UrlOpener",
                                                   "Die Datei '<b>%1</b>' wurde keinem anderen Programm zum Öffnen "
                                                   "übergeben: %2<br><br>Kopieren Sie sie bitte in einen Ordner, "
                                                   "der nur Ihnen gehört, und öffnen Sie sie von dort selbst.")
                           .arg(richTextValue(QDir::toNativeSeparators(url.toLocalFile())), refusal),
                       QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                      parent);
        return;
    }
    Dialogs::show({QString(),
                   QCoreApplication::translate("UrlOpener",
                                               "Die Adresse '<b>%1</b>' konnte nicht geöffnet werden: für sie ist "
                                               "auf diesem Computer kein Programm eingerichtet.<br><br>Öffnen Sie "
                                               "sie bitte selbst.")
                       .arg(richTextValue(url.toDisplayString())),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  parent);
}
