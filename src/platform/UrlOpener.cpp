#include "platform/UrlOpener.h"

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
