#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QHash>
#include <QWidget>
#include <QWindow>

namespace {

// Without a window manager's frame the title bar's height is not known.
const int minimumCascadeStep = 24;

// A message box takes its size only as it shows, after this watcher has seen
// it, and then centres itself on its parent: the toolkit places it.
bool placedOnShow(const QWidget *widget)
{
    if (!widget->isWindow() || widget->windowState() != Qt::WindowNoState || qobject_cast<const QMessageBox *>(widget))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

// The window a new one belongs to: its parent's, else the one the user works
// in, else the program's main window. A parent not shown yet (the main
// window while it asks for the language) shows nothing to open beside.
QWidget *anchorOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget()) {
        if (parent->window()->isVisible())
            return parent->window();
    }
    QWidget *active = QApplication::activeWindow();
    if (active && active != window && active->isVisible())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != window && widget->isVisible() && qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

// The window's frame as the window system knows it now. A widget keeps the
// frame it learnt at its last move or resize; a window manager that
// announces the frame only after that would leave the window taken for
// unframed, and never fitted again.
const QWindow *platformWindow(const QWidget *widget)
{
    const QWindow *handle = widget->windowHandle();
    return widget->isWindow() && handle && handle->handle() ? handle : nullptr;
}

QMargins frameMargins(const QWidget *widget)
{
    if (const QWindow *handle = platformWindow(widget))
        return handle->frameMargins();
    const QRect inner = widget->geometry();
    const QRect outer = widget->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QRect outerFrame(const QWidget *widget)
{
    return widget->geometry().marginsAdded(frameMargins(widget));
}

// A window not shown yet has no frame of its own: the window manager will
// give it the frame of the window it comes from.
QMargins expectedFrame(const QWidget *window, const QWidget *anchor)
{
    const QMargins own = frameMargins(window);
    if (!own.isNull() || !anchor)
        return own;
    return frameMargins(anchor);
}

QPointer<WindowPlacement> installed;

// The frame corner given to each window placed. Until the window shows its
// frame there, what the toolkit reports of it may be where it lay before
// the window manager framed it, or its place inside the frame being made:
// windows opened faster than the window manager frames them would each
// take a corner another was given. A window placed before any frame was
// known, the program's first window among them, is fitted again once the
// window manager has framed it.
struct GivenCorner
{
    QPoint corner;
    bool fitWhenFramed = false;
    bool reached = false;
};
QHash<const QObject *, GivenCorner> given;

bool framed(const QWidget *window)
{
    return !frameMargins(window).isNull();
}

// The corner the window lies at once the window manager has framed it
// there, moved into the screen's free area.
QPoint fitFramed(QWidget *window, const QPoint &corner)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return corner;
    const QMargins margins = frameMargins(window);
    const QRect frame(corner, window->size().grownBy(margins));
    const QRect fitted = WindowPlacement::fitInside(frame, screen->availableGeometry());
    const QRect inner = fitted.marginsRemoved(margins);
    if (inner != window->geometry())
        window->setGeometry(inner);
    return fitted.topLeft();
}

void remember(QWidget *window, const QPoint &corner, bool fitWhenFramed)
{
    if (!installed)
        return;
    if (!given.contains(window))
        QObject::connect(window, &QObject::destroyed, installed.data(), [](QObject *gone) { given.remove(gone); });
    given.insert(window, {corner, fitWhenFramed, false});
}

// The corner given to a window that does not show its frame there yet.
bool cornerGiven(const QWidget *window, QPoint *corner)
{
    const auto kept = given.find(window);
    if (kept == given.end() || kept->reached)
        return false;
    if (!kept->fitWhenFramed && framed(window) && outerFrame(window).topLeft() == kept->corner) {
        kept->reached = true;
        return false;
    }
    *corner = kept->corner;
    return true;
}

// Windows opened one after the other from the same place would cover each
// other wholly; each further one steps down and right by a title bar. It
// may give up to half of its size where the screen leaves no more room.
// Until a window shows its frame at the corner it was given, that corner
// counts as taken, not the one it reports: where the next window lies does
// not depend on whether the window manager has framed the others yet.
QRect besideOthers(const QWidget *window, const QRect &frame, const QMargins &margins, const QRect &area)
{
    QList<QPoint> taken;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !placedOnShow(other))
            continue;
        QPoint corner;
        if (!cornerGiven(other, &corner))
            corner = other->geometry().topLeft() - QPoint(margins.left(), margins.top());
        taken << corner;
    }
    const int step = qMax(margins.top(), minimumCascadeStep);
    const QSize smallest = window->minimumSize().grownBy(margins).expandedTo(frame.size() / 2);
    return WindowPlacement::cascade(frame, taken, step, area, smallest);
}

} // namespace

WindowPlacement::WindowPlacement(QObject *parent) : QObject(parent) {}

void WindowPlacement::install()
{
    if (installed || !qApp)
        return;
    installed = new WindowPlacement(qApp);
    qApp->installEventFilter(installed);
}

QRect WindowPlacement::fitInside(const QRect &frame, const QRect &area)
{
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

void WindowPlacement::placeOnScreen(QWidget *window)
{
    const QWidget *anchor = anchorOf(window);
    const QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = expectedFrame(window, anchor);
    QRect frame = window->geometry().marginsAdded(margins);
    QRect placed;
    if (window->testAttribute(Qt::WA_Moved)) {
        placed = fitInside(frame, area);
    } else {
        frame.moveCenter(anchor ? outerFrame(anchor).center() : area.center());
        placed = besideOthers(window, fitInside(frame, area), margins, area);
    }
    remember(window, placed.topLeft(), margins.isNull());
    // The inner rectangle, not the frame's corner: a window not shown yet
    // takes a corner as that of its inside, and its title bar would land
    // above the place meant for it.
    window->setGeometry(placed.marginsRemoved(margins));
}

void WindowPlacement::keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!window->isVisible() || !screen)
        return;
    const QRect frame = outerFrame(window);
    const QRect fitted = fitInside(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    window->setGeometry(fitted.marginsRemoved(frameMargins(window)));
    const auto kept = given.find(window);
    if (kept != given.end())
        *kept = {fitted.topLeft(), kept->fitWhenFramed, false};
}

QRect WindowPlacement::cascade(const QRect &frame, const QList<QPoint> &taken, int step, const QRect &area,
                               const QSize &smallest)
{
    const QSize least = smallest.expandedTo(QSize(1, 1));
    const auto fits = [&least](const QRect &placed) {
        return placed.width() >= least.width() && placed.height() >= least.height();
    };
    // From a corner the frame keeps what of it lies on the screen.
    const auto from = [&](const QPoint &corner) { return QRect(corner, frame.size()) & area; };
    for (int round = 0;; ++round) {
        const QPoint start = round == 0 ? frame.topLeft() : area.topLeft() + QPoint((round - 1) * step, 0);
        QRect placed = from(start);
        if (!fits(placed))
            return frame; // every place is taken
        for (; fits(placed); placed = from(placed.topLeft() + QPoint(step, step))) {
            if (!taken.contains(placed.topLeft()))
                return placed;
        }
    }
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the kind is asked first.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)
        && !given.isEmpty()) {
        const auto kept = given.find(watched);
        auto *window = static_cast<QWidget *>(watched);
        if (kept != given.end() && kept->fitWhenFramed && window->isVisible() && framed(window)) {
            // Fitting moves the window, and its events come here again.
            const QPoint corner = kept->corner;
            kept->fitWhenFramed = false;
            const QPoint fitted = fitFramed(window, corner);
            given.insert(watched, {fitted, false, false});
        }
    }
    if (type == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (placedOnShow(widget))
            placeOnScreen(widget);
    }
    return QObject::eventFilter(watched, event);
}
