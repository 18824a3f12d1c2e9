/*
 * Checks a scroll area that sizes its window to the content, zooms its font with Ctrl and the
 * wheel, and lets unused arrow keys through to its parent. The zoom step is tested twice, as bare
 * arithmetic through zoomedPointSize() and through wheel events sent to a real area. The helper
 * widgets stand in for the surroundings: SizedContent has a size hint fixed by the case, and
 * KeyCatcher is a parent that records the keys it receives.
 */
#include "ui/DalvoTouchArea.h"
#include "ui/TouchInput.h"
#include "FakeTouchPlatform.h"
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class SizedContent : public QWidget
{
public:
    explicit SizedContent(const QSize &size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }
    // Far smaller than the hint, so the content's minimum does not force the window to the
    // expected size.
    QSize minimumSizeHint() const override { return QSize(10, 10); }

private:
    QSize m_size;
};

class ContextRecorder : public QWidget
{
public:
    int requests = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++requests; }
};

// A key that nobody takes is passed on to the parent.
class KeyCatcher : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// Delta is in eighths of a degree, 120 being one notch of a usual wheel. sendEvent() delivers
// before it returns, so the callers can check the result at once.
void sendCtrlWheel(QWidget *target, int delta)
{
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class TestDalvoTouchArea : public QObject
{
    Q_OBJECT

private slots:
    void zoomArithmetic_data();
    void zoomArithmetic();
    void windowSizedToContent_data();
    void windowSizedToContent();
    void areaWithoutParentResizesNothing();
    void ctrlWheelZooms();
    void arrowKeysPassedOnWithoutScrollBar();
};

void TestDalvoTouchArea::zoomArithmetic_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("size");
    QTest::newRow("one notch up") << 9 << 120 << 10;
    QTest::newRow("one notch down") << 9 << -120 << 8;
    // Only whole notches count: 119 / 120 is 0 in integer division, so the size stays 9.
    QTest::newRow("part of a notch") << 9 << 119 << 9;
    // Three notches from 19 would give 22; the limit is twice the 10 passed as the application's
    // size.
    QTest::newRow("capped at twice the application's") << 19 << 360 << 20;
    // The arithmetic has no lower limit, 1 - 2 gives -1. That the font never gets there is checked
    // in ctrlWheelZooms().
    QTest::newRow("down to nothing") << 1 << -240 << -1;
}

void TestDalvoTouchArea::zoomArithmetic()
{
    QFETCH(int, current);
    QFETCH(int, delta);
    QFETCH(int, size);
    QCOMPARE(DalvoTouchArea::zoomedPointSize(current, delta, 10), size);
}

void TestDalvoTouchArea::windowSizedToContent_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("fits");
    QTest::newRow("small dialog") << QSize(300, 200) << true;
    QTest::newRow("larger than the screen") << QSize(4000, 3000) << false;
}

void TestDalvoTouchArea::windowSizedToContent()
{
    QFETCH(QSize, content);
    QFETCH(bool, fits);
    QWidget window;
    auto *area = new DalvoTouchArea(&window);
    area->setWidget(new SizedContent(content));
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The window gets the content's hint plus 30 pixels each way, 330x230 for 300x200. Content
    // that does not fit gives exactly the available screen area; the second row relies on a screen
    // smaller than 4000x3000.
    QCOMPARE(window.size(), fits ? content + QSize(30, 30) : available);
}

void TestDalvoTouchArea::areaWithoutParentResizesNothing()
{
    auto *area = new DalvoTouchArea;
    area->setWidget(new SizedContent(QSize(300, 200)));
    QWidget window;
    window.resize(123, 45);
    area->setParent(&window);
    // Getting a parent afterwards does not resize that window. The next zoom does, to 300x200 plus
    // 30 each way; the hint does not depend on the font, so one notch leaves these numbers as they
    // are.
    QCOMPARE(window.size(), QSize(123, 45));
    sendCtrlWheel(area, 120);
    QCOMPARE(window.size(), QSize(330, 230));
}

void TestDalvoTouchArea::ctrlWheelZooms()
{
    QWidget window;
    auto *area = new DalvoTouchArea(&window);
    area->setWidget(new SizedContent(QSize(100, 100)));
    QFont font = area->font();
    // Starts at the application's size, because the upper limit checked below is twice that size.
    font.setPointSize(QApplication::font().pointSize());
    area->setFont(font);
    const int start = area->font().pointSize();
    sendCtrlWheel(area, 120);
    QCOMPARE(area->font().pointSize(), start + 1);
    QCOMPARE(area->widget()->font().pointSize(), start + 1);
    // 40 notches up and 80 down reach both limits for application fonts of up to 40 points: 2 * 40
    // - 80 is 0, and the font has to stop at 1.
    for (int i = 0; i < 40; ++i)
        sendCtrlWheel(area, 120);
    QCOMPARE(area->font().pointSize(), 2 * QApplication::font().pointSize());
    for (int i = 0; i < 80; ++i)
        sendCtrlWheel(area, -120);
    QCOMPARE(area->font().pointSize(), 1);
}

void TestDalvoTouchArea::arrowKeysPassedOnWithoutScrollBar()
{
    KeyCatcher window;
    auto *area = new DalvoTouchArea(&window);
    area->setWidget(new SizedContent(QSize(100, 100)));
    // Without show() the scroll bar would count as invisible in any case and the check below would
    // prove nothing.
    window.show();
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QTest::keyClick(area, Qt::Key_Down);
    QTest::keyClick(area, Qt::Key_Right);
    // A letter is no scrolling key and serves as the comparison: the arrows must reach the parent
    // just as it does, and in the order typed.
    QTest::keyClick(area, Qt::Key_A);
    QCOMPARE(window.keys, (QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_A}));
}

QTEST_MAIN(TestDalvoTouchArea)
#include "TestDalvoTouchArea.moc"
