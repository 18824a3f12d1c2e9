/*
 * Wraps a window's content in a scroll area that follows the content's size and handles zooming
 * and long presses itself. Setting the content prepares the viewport for touch and then sizes the
 * parent; a zoom step changes the font and sizes the parent again. Events of the area and of its
 * viewport both pass through gestureEvent first, and the Qt base class sees only what that leaves
 * over.
 */
#include "ui/DalvoTouchArea.h"

#include "ui/TouchInput.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Added once to the width and once to the height: a content hint of 400 x 300 gives 430 x 330.
const int contentMargin = 30;

bool passedOn(const QScrollBar *bar)
{
    return !bar || !bar->isVisible();
}

} // namespace

DalvoTouchArea::DalvoTouchArea(QWidget *parent) : QScrollArea(parent)
{
    // The area installs itself as the sole item of a new layout, so the parent must not have a
    // layout yet.
    if (parent) {
        auto *layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
    setFrameShadow(QFrame::Plain);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the content grow with the viewport instead of keeping its own size.
    setWidgetResizable(true);
}

// Hides the non-virtual QScrollArea::setWidget, so a call through a QScrollArea pointer skips the
// touch setup and the sizing. The base class takes ownership of the content and deletes the one it
// held before. Null keeps the present content and only repeats the setup and sizing.
void DalvoTouchArea::setWidget(QWidget *content)
{
    if (content) {
        content->show();
        QScrollArea::setWidget(content);
    }
    prepareViewport();
    fitToScreen();
}

void DalvoTouchArea::prepareViewport()
{
    QWidget *port = viewport();
    if (!port)
        return;
    port->setAttribute(Qt::WA_AcceptTouchEvents);
    port->setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
    for (Qt::GestureType type : {Qt::PanGesture, Qt::PinchGesture, Qt::SwipeGesture, Qt::TapAndHoldGesture})
        port->grabGesture(type, Qt::ReceivePartialGestures);
}

QSize DalvoTouchArea::cappedSize(const QSize &hint, const QSize &available)
{
    // Each direction is capped alone: 1200 x 700 on 1024 x 768 becomes 1024 x 700.
    return hint.boundedTo(available);
}

void DalvoTouchArea::fitToScreen()
{
    updateGeometry();
    adjustSize();
    if (!parentWidget())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the hint serves as its own limit, so nothing is capped.
    const QSize available = screen ? screen->availableGeometry().size() : sizeHint();
    parentWidget()->resize(cappedSize(sizeHint(), available));
}

QSize DalvoTouchArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    return widget()->sizeHint() + QSize(contentMargin, contentMargin);
}

// As the scroll area decides on its scroll bars: a content with wrapping
// texts needs the height it takes at that width.
int DalvoTouchArea::neededHeight(int width) const
{
    // The frame is taken off the width before the content is asked and added back to the height at
    // the end, because the content only gets the space inside it.
    const int frame = 2 * frameWidth();
    if (!widget())
        return minimumSizeHint().height();
    const QWidget *content = widget();
    int height = content->minimumSizeHint().expandedTo(content->minimumSize()).height();
    const bool wraps = content->layout() ? content->layout()->hasHeightForWidth()
                                         : content->sizePolicy().hasHeightForWidth();
    // The minimum height stays the lower bound, also when heightForWidth answers -1 for having no
    // such height.
    if (wraps)
        height = qMax(height, content->heightForWidth(width - frame));
    return height + frame;
}

void DalvoTouchArea::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    // An arrow key is of use here only if the bar of its direction is showing; otherwise the base
    // class would swallow it without scrolling.
    if ((vertical && passedOn(verticalScrollBar())) || (horizontal && passedOn(horizontalScrollBar())))
        event->ignore(); // the key goes on to the parent widget
    else
        QScrollArea::keyPressEvent(event);
}

bool DalvoTouchArea::event(QEvent *event)
{
    return gestureEvent(event) || QScrollArea::event(event);
}

bool DalvoTouchArea::viewportEvent(QEvent *event)
{
    return gestureEvent(event) || QScrollArea::viewportEvent(event);
}

int DalvoTouchArea::zoomedPointSize(int current, int delta, int applicationSize)
{
    // Wheel angles count eighths of a degree and a usual notch is 15 degrees, so 120 is one step
    // and 60 is none. From 19 points with an application size of 10, a delta of 240 gives 21,
    // which is cut to 20.
    const int steps = delta / 8 / 15;
    return qMin(current + steps, 2 * applicationSize);
}

void DalvoTouchArea::zoom(int delta)
{
    const int current = font().pointSize();
    const int size = zoomedPointSize(current, delta, QApplication::font().pointSize());
    if (size != current && size > 0) {
        QFont zoomed = font();
        zoomed.setPointSize(size);
        // Child widgets inherit this font unless they set their own, which changes the content's
        // hint and makes the new fit necessary.
        setFont(zoomed);
        fitToScreen();
    }
}

bool DalvoTouchArea::gestureEvent(QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Without Ctrl the wheel is left to the base class for scrolling. With Ctrl it is consumed
        // even if the size stays the same, so the content does not scroll at the zoom limit.
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        zoom(wheel->angleDelta().y());
        wheel->accept();
        return true;
    }
    if (event->type() != QEvent::Gesture)
        return false;
    auto *gestures = static_cast<QGestureEvent *>(event);
    // Only the first gesture present counts; a long press reported together
    // with a swipe, pan or tap is no long press.
    const bool other = gestures->gesture(Qt::SwipeGesture) || gestures->gesture(Qt::PanGesture)
        || gestures->gesture(Qt::TapGesture);
    if (!other) {
        if (auto *hold = static_cast<QTapAndHoldGesture *>(gestures->gesture(Qt::TapAndHoldGesture)))
            showContextMenuAt(hold);
    }
    gestures->accept();
    return true;
}

void DalvoTouchArea::showContextMenuAt(QTapAndHoldGesture *gesture)
{
    // A hold is reported in several states; acting on the finished one alone gives one menu per
    // press.
    if (!gesture || gesture->state() != Qt::GestureFinished)
        return;
    const QPoint global(int(gesture->position().x()), int(gesture->position().y()));
    const QPoint local = mapFromGlobal(global);
    QWidget *target = childAt(local);
    if (!target || !touchInput())
        return;
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, global);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(target, &request);
}
