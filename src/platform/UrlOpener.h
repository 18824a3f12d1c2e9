#pragma once
// Hands an address to the system's URL handler (browser, mail program,
// installer). Tests install a handler that records the addresses instead.

#include <QUrl>

class QWidget;

#include <functional>

class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    // Opens the address; false when no handler took it.
    [[nodiscard]] static bool open(const QUrl &url);
    // Opens only http and https addresses; false for every other scheme.
    [[nodiscard]] static bool openWebLink(const QUrl &url);
    // Tells the user, over parent's window, that the address could not be
    // opened, and shows it to be opened by hand.
    static void tellNotOpened(const QUrl &url, QWidget *parent);
    static bool isWebLink(const QUrl &url);

    // Installs a handler (an empty one restores the system's); returns the previous one.
    static Handler setHandler(const Handler &handler);
};
