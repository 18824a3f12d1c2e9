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
#include <QTimer>
#include <QWindow>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define TESSRO_HAS_XCB 1
#else
#define TESSRO_HAS_XCB 0
#endif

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

// Windows placed before any frame was known, the program's first window
// among them, with the corner meant for their frame: fitted again once the
// window manager has framed them. What the toolkit reports of such a window
// before then may not be where it will be.
QHash<QObject *, QPoint> unframed;

// The frame corner given to each window placed, until the window shows its
// frame there. Before then what the toolkit reports of it may be where it
// lay before the window manager framed it, or its place inside the frame
// being made: windows opened faster than the window manager frames them
// would each take a corner another was given.
struct GivenCorner
{
    QPoint corner;
    bool reached = false;
};
QHash<const QObject *, GivenCorner> given;

void rememberCorner(QWidget *window, const QPoint &corner)
{
    if (!installed)
        return;
    if (!given.contains(window))
        QObject::connect(window, &QObject::destroyed, installed.data(), [](QObject *gone) { given.remove(gone); });
    given.insert(window, {corner, false});
}

// While a window manager frames a window, the toolkit may read the frame
// of a window half made (a frame smaller than the window inside it): that
// is no frame yet.
bool framed(const QWidget *window)
{
    const QMargins margins = frameMargins(window);
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0
        && margins.bottom() >= 0;
}

// The frame each framed window was last fitted with or seen in.
QHash<const QObject *, QMargins> knownFrames;

void rememberFrame(QWidget *window)
{
    if (!installed)
        return;
    if (!knownFrames.contains(window))
        QObject::connect(window, &QObject::destroyed, installed.data(), [](QObject *gone) { knownFrames.remove(gone); });
    knownFrames.insert(window, frameMargins(window));
}

void fitFramed(QWidget *window, const QPoint &corner)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins margins = frameMargins(window);
    const QRect frame(corner, window->size().grownBy(margins));
    const QRect fitted = WindowPlacement::fitInside(frame, screen->availableGeometry());
    const QRect inner = fitted.marginsRemoved(margins);
    if (inner != window->geometry())
        window->setGeometry(inner);
    const auto kept = given.find(window);
    if (kept != given.end())
        *kept = {fitted.topLeft(), false};
    rememberFrame(window);
}

// The window manager has announced something of the window (its frame
// among it). Its frame may have come only now, or be another than the one
// the window was fitted with: a window placed before its frame was known
// is fitted now, one fitted to a frame that changed since is kept on its
// screen. A window the user moved keeps its place as long as its frame
// stays.
void frameAnnounced(QWidget *window)
{
    if (!window->isVisible() || !framed(window))
        return;
    if (unframed.contains(window)) {
        fitFramed(window, unframed.take(window));
        return;
    }
    const auto known = knownFrames.constFind(window);
    if (known == knownFrames.constEnd() || *known == frameMargins(window))
        return;
    rememberFrame(window);
    WindowPlacement::keepOnScreen(window);
}

// The corner the window was given, until it shows its frame there; after
// that (the user may move it) the corner it reports, for a window framed as
// the one to be placed.
QPoint takenCorner(const QWidget *window, const QMargins &margins)
{
    const auto kept = given.find(window);
    if (kept != given.end() && !kept->reached) {
        if (!framed(window) || outerFrame(window).topLeft() != kept->corner)
            return kept->corner;
        kept->reached = true;
    }
    return window->geometry().topLeft() - QPoint(margins.left(), margins.top());
}

// Windows opened one after the other from the same place would cover each
// other wholly; each further one steps down and right by a title bar. It
// may give up to half of its size where the screen leaves no more room.
// Where the next window lies does not depend on whether the window manager
// has framed the others yet.
QRect besideOthers(const QWidget *window, const QRect &frame, const QMargins &margins, const QRect &area)
{
    QList<QPoint> taken;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && placedOnShow(other))
            taken << takenCorner(other, margins);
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
    qApp->installNativeEventFilter(installed);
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
    rememberCorner(window, placed.topLeft());
    if (installed && margins.isNull()) {
        if (!unframed.contains(window))
            QObject::connect(window, &QObject::destroyed, installed.data(),
                             [](QObject *gone) { unframed.remove(gone); });
        unframed.insert(window, placed.topLeft());
    }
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
    if (fitted != frame)
        window->setGeometry(fitted.marginsRemoved(frameMargins(window)));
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

// A window manager tells a window of its frame through a property of the
// window (_NET_FRAME_EXTENTS), which the toolkit reads without an event of
// its own: every change of a property of one of the program's windows is
// looked at once the toolkit has taken it in.
bool WindowPlacement::nativeEventFilter(const QByteArray &eventType, void *message, long *)
{
#if TESSRO_HAS_XCB
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    // Looked up by its native id, not among all windows: every event of the
    // window system passes here, and an office opens hundreds of editors.
    const WId changed = static_cast<const xcb_property_notify_event_t *>(message)->window;
    QWidget *window = QWidget::find(changed);
    if (window && window->isWindow() && window->isVisible() && placedOnShow(window))
        QTimer::singleShot(0, window, [window] { frameAnnounced(window); });
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the kind is asked first.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)
        && !unframed.isEmpty() && unframed.contains(watched)) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isVisible() && framed(window))
            fitFramed(window, unframed.take(watched));
    }
    if (type == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (placedOnShow(widget))
            placeOnScreen(widget);
    }
    return QObject::eventFilter(watched, event);
}
