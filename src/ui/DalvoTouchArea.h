#pragma once
// The frameless scroll area that holds a window's content, so the window can
// be smaller than its content and still be used by mouse, keyboard or touch.
// It sizes its window to the content (capped to the screen), zooms the
// content's font with Ctrl and the wheel, and turns a finished long press
// into a context-menu request in touch mode.

#include <QScrollArea>

class QTapAndHoldGesture;

class DalvoTouchArea : public QScrollArea
{
public:
    explicit DalvoTouchArea(QWidget *parent = nullptr);

    void setWidget(QWidget *content);
    // Sizes the parent window to the content plus a margin, capped to the
    // available screen area.
    void fitToScreen();
    QSize sizeHint() const override;
    // The least height in which the content shows whole, without a scroll
    // bar, when the area is `width` wide.
    int neededHeight(int width) const;

    // The point size after a Ctrl+wheel turn of `delta` units, capped at
    // twice the application's; a result of 0 or less means no change.
    static int zoomedPointSize(int current, int delta, int applicationSize);
    // The parent's new size: the hint capped to the available area.
    static QSize cappedSize(const QSize &hint, const QSize &available);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool gestureEvent(QEvent *event);
    void zoom(int delta);
    void showContextMenuAt(QTapAndHoldGesture *gesture);
    void prepareViewport();
};
