#pragma once
// Hands an address to the system's URL handler (browser, mail program,
// installer). Tests install a handler that records the addresses instead.

#include <QUrl>

#include <functional>

class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    // Opens the address; false when no handler took it.
    static bool open(const QUrl &url);
    // Opens only http and https addresses; false for every other scheme.
    static bool openWebLink(const QUrl &url);
    static bool isWebLink(const QUrl &url);

    // Installs a handler (an empty one restores the system's); returns the previous one.
    static Handler setHandler(const Handler &handler);
};
