#include "platform/UrlOpener.h"

#include "files/Dialogs.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>

namespace {

UrlOpener::Handler &installedHandler()
{
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (installedHandler())
        return installedHandler()(url);
    return QDesktopServices::openUrl(url);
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

void UrlOpener::tellNotOpened(const QUrl &url, QWidget *parent)
{
    qDebug() << "UrlOpener: not opened" << url.toString();
    Dialogs::show({QString(),
                   QCoreApplication::translate("UrlOpener",
                                               "Die Adresse '<b>%1</b>' konnte nicht geöffnet werden: für sie ist "
                                               "auf diesem Computer kein Programm eingerichtet.<br><br>Öffnen Sie "
                                               "sie bitte selbst.")
                       .arg(richTextValue(url.toDisplayString())),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  parent);
}
