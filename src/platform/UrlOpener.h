#pragma once
// Hands an address to the system's URL handler (browser, mail program,
// installer). A local file goes to the other program by its name, so it is
// handed over only where nobody else could swap it (HandOver). Tests install
// a handler that records the addresses instead.

#include <QUrl>

class QWidget;

#include <functional>

class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    // Opens the address; false when no handler took it, or when a local
    // file could not be handed over: *refusal then says why.
    [[nodiscard]] static bool open(const QUrl &url, QString *refusal = nullptr);
    // Opens only http and https addresses; false for every other scheme.
    [[nodiscard]] static bool openWebLink(const QUrl &url);
    // Tells the user, over parent's window, that the address could not be
    // opened (why, where open gave a refusal), and shows it to be opened by
    // hand.
    static void tellNotOpened(const QUrl &url, QWidget *parent, const QString &refusal = QString());
    static bool isWebLink(const QUrl &url);

    // Installs a handler (an empty one restores the system's); returns the previous one.
    static Handler setHandler(const Handler &handler);
};
