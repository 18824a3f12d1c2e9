#pragma once
// Where a window opens: wholly inside the free area of the screen that shows
// the window it comes from, whatever size it asks for and wherever it was
// last. Left to itself, a window manager may place a window partly below the
// screen, and a kept position may lie on a screen that is no longer there.
// Windows opened one after another from the same place cascade.
// One watcher of the application places every window as it is shown; the
// main window installs it.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class WindowPlacement : public QObject, public QAbstractNativeEventFilter
{
public:
    // From now on every window is placed as it is shown; a second call does
    // nothing.
    static void install();

    // Before the window shows: where it was put, else centred on the window
    // it comes from, moved (and cut where it is larger) into the free area of
    // that window's screen.
    static void placeOnScreen(QWidget *window);

    // A shown window that has grown since it was placed (its contents came
    // later), moved the least so that it lies inside its screen's free area.
    static void keepOnScreen(QWidget *window);

    // The frame moved the least so that it lies inside area; a frame wider
    // or taller than area is cut to it.
    static QRect fitInside(const QRect &frame, const QRect &area);

    // The frame moved by step down and right as often as its corner lies on
    // one of the taken corners, cut where it would leave area. Where it would
    // be cut to less than smallest, the cascade begins anew at the area's
    // top left corner, each new round a step further right; where no corner
    // is free, the frame stays.
    static QRect cascade(const QRect &frame, const QList<QPoint> &taken, int step, const QRect &area,
                         const QSize &smallest);

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowPlacement(QObject *parent);
};
