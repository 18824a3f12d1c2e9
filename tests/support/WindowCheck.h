#pragma once
// What a person needs of every window the program opens: a top-level window
// with a frame, a title and a close button, wholly on the screen it shows on.

#include "Artifacts.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace TestSupport {

// The window's frame as the window system knows it now. A widget keeps the
// frame it learnt at its last move or resize, and a window manager may
// announce the frame only after that; the platform window asks again.
inline QRect frameOf(const QWidget *widget)
{
    const QWindow *handle = widget->windowHandle();
    if (widget->isWindow() && handle && handle->handle())
        return handle->frameGeometry();
    return widget->frameGeometry();
}

// Empty when the widget is such a window; otherwise its class followed by
// what is wrong with it.
inline QString windowFaults(const QWidget *widget)
{
    QStringList faults;
    if (!widget->isWindow())
        faults << QStringLiteral("drawn inside another window");
    if (widget->windowTitle().trimmed().isEmpty())
        faults << QStringLiteral("no title");
    const Qt::WindowFlags flags = widget->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        faults << QStringLiteral("no frame");
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint))
        faults << QStringLiteral("no close button");
    // A window that cannot be made small enough (the toolkit's own boxes on
    // a very small screen) has nowhere to go.
    const QScreen *screen = widget->screen();
    const QRect frame = frameOf(widget);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QSize smallest = widget->minimumSize() + frame.size() - widget->size();
    if (widget->isWindow() && widget->isVisible() && screen && !area.contains(frame)
        && smallest.width() <= area.width() && smallest.height() <= area.height()) {
        faults << QStringLiteral("%1x%2 at %3,%4 not wholly on the screen's %5x%6 at %7,%8")
                      .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                      .arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    }
    if (faults.isEmpty())
        return QString();
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(": ") + faults.join(", ");
}

// Whether the window manager has put a frame around the window, as it
// tells every client on the window itself: the toolkit may learn of it
// late, or miss it when the frame it asked about changed meanwhile.
inline bool frameAnnounced(const QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(LongWaitMs))
        return false;
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 22, 4", or "not found."
    const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
    const int equals = said.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    for (const QString &extent : said.mid(equals + 1).split(QLatin1Char(','))) {
        if (extent.trimmed().toInt() > 0)
            return true;
    }
    return false;
}

// Under a window manager a window is framed a moment after it shows, and
// one placed before its frame was known is fitted again then: waits until
// the window is framed, and then until the window manager has placed it
// wholly on its screen, however long a busy machine makes that take (a
// window that cannot lie wholly on its screen fails its check anyway).
// False when no frame came.
inline bool waitUntilFramed(QWidget *window)
{
    QElapsedTimer sinceAsked;
    const auto framed = [window, &sinceAsked] {
        if (frameOf(window) != window->geometry())
            return true;
        if (sinceAsked.isValid() && sinceAsked.elapsed() < 500)
            return false;
        sinceAsked.start();
        return frameAnnounced(window);
    };
    if (!QTest::qWaitFor(framed, LongWaitMs))
        return false;
    (void)QTest::qWaitFor([window] { return windowFaults(window).isEmpty(); }, LongWaitMs);
    return true;
}

// Shown, and framed where a window manager frames windows (framedShots());
// false when the window never showed.
inline bool settled(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window, TestSupport::LongWaitMs))
        return false;
    QTest::qWait(50);
    // A busy window manager may frame late; without a frame the checks see
    // the window as the toolkit knows it.
    if (framedShots())
        (void)waitUntilFramed(window);
    return true;
}

// The shown button with the given text, as a person finds it; null when
// there is none.
inline QAbstractButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// The shown top-level windows of one kind, in the application's order.
template <typename Window>
QList<Window *> shownWindows()
{
    QList<Window *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            windows << window;
    }
    return windows;
}

} // namespace TestSupport
