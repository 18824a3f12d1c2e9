#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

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

QMargins frameMargins(const QWidget *widget)
{
    const QRect inner = widget->geometry();
    const QRect outer = widget->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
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
    if (!window->testAttribute(Qt::WA_Moved))
        frame.moveCenter(anchor ? anchor->frameGeometry().center() : area.center());
    const QRect placed = fitInside(frame, area);
    const QSize inner = placed.marginsRemoved(margins).size();
    if (inner != window->size())
        window->resize(inner);
    window->move(placed.topLeft());
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (placedOnShow(widget))
            placeOnScreen(widget);
    }
    return QObject::eventFilter(watched, event);
}
