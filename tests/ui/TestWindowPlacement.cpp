// Every window opens wholly on the screen of the window it comes from: the
// rule that moves and cuts a frame into the screen's free area, the cascade
// of windows opened from the same place, and windows shown on the offscreen
// platform's screen with the watcher installed.

#include "ui/WindowPlacement.h"
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitInside_data();
    void fitInside();
    void cascade_data();
    void cascade();
    void opensOnTheScreen_data();
    void opensOnTheScreen();
};

void TestWindowPlacement::initTestCase()
{
    WindowPlacement::install();
}

void TestWindowPlacement::fitInside_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");

    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("inside") << screen << QRect(100, 100, 640, 480) << QRect(100, 100, 640, 480);
    QTest::newRow("below the screen") << screen << QRect(320, 393, 640, 646) << QRect(320, 378, 640, 646);
    QTest::newRow("beyond the right edge") << screen << QRect(900, 0, 640, 480) << QRect(640, 0, 640, 480);
    QTest::newRow("above and left") << screen << QRect(-50, -20, 300, 200) << QRect(0, 0, 300, 200);
    QTest::newRow("taller than the screen") << screen << QRect(10, 100, 640, 1200) << QRect(10, 0, 640, 1024);
    QTest::newRow("second screen under a panel")
        << QRect(1280, 24, 1024, 744) << QRect(1500, 600, 640, 646) << QRect(1500, 122, 640, 646);
}

void TestWindowPlacement::fitInside()
{
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QTEST(WindowPlacement::fitInside(frame, area), "fitted");
}

void TestWindowPlacement::cascade_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("smallest");
    QTest::addColumn<QList<QPoint>>("taken");
    QTest::addColumn<QRect>("placed");

    const QRect frame(100, 100, 640, 480);
    const QSize half(320, 240);
    QTest::newRow("free place") << frame << half << QList<QPoint>{QPoint(300, 300)} << frame;
    QTest::newRow("second window") << frame << half << QList<QPoint>{QPoint(100, 100)} << QRect(124, 124, 640, 480);
    QTest::newRow("third window") << frame << half << QList<QPoint>{QPoint(124, 124), QPoint(100, 100)}
                                  << QRect(148, 148, 640, 480);
    // A window as tall as the screen steps down as well, so that the title
    // bar of the one before stays in view, and gives up what would leave
    // the screen.
    QTest::newRow("full height") << QRect(100, 0, 640, 1024) << QSize(320, 512) << QList<QPoint>{QPoint(100, 0)}
                                 << QRect(124, 24, 640, 1000);
    QTest::newRow("whole screen") << QRect(0, 0, 1280, 1024) << QSize(640, 512) << QList<QPoint>{QPoint(0, 0)}
                                  << QRect(24, 24, 1256, 1000);
    // A window that cannot be made smaller goes back to the corner of the
    // screen, and each further round starts a step further right.
    const QRect wide(600, 0, 680, 1024);
    QTest::newRow("no room for a step") << wide << wide.size() << QList<QPoint>{QPoint(600, 0)}
                                        << QRect(0, 0, 680, 1024);
    QTest::newRow("corner taken too") << wide << wide.size() << QList<QPoint>{QPoint(600, 0), QPoint(0, 0)}
                                      << QRect(24, 0, 680, 1024);
    QTest::newRow("every place taken") << QRect(0, 0, 1280, 1024) << QSize(1280, 1024) << QList<QPoint>{QPoint(0, 0)}
                                       << QRect(0, 0, 1280, 1024);
}

// Windows opened one after another from the same place step down and right
// and stay wholly on the screen, each at a corner of its own where there
// is one.
void TestWindowPlacement::cascade()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, smallest);
    QFETCH(QList<QPoint>, taken);
    QTEST(WindowPlacement::cascade(frame, taken, 24, QRect(0, 0, 1280, 1024), smallest), "placed");
}

void TestWindowPlacement::opensOnTheScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dialog");

    QTest::newRow("window below the main window") << QSize(300, 400) << false;
    QTest::newRow("window taller than the screen") << QSize(300, 2000) << false;
    QTest::newRow("dialog taller than the screen") << QSize(300, 2000) << true;
}

// The main window sits low on the screen; a window opened from it is centred
// on it as far as the screen allows, and cut to the screen where it is
// larger.
void TestWindowPlacement::opensOnTheScreen()
{
    QFETCH(QSize, size);
    QFETCH(bool, dialog);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.resize(area.width() / 2, area.height() / 2);
    main.move(area.center());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main, TestSupport::LongWaitMs));

    QScopedPointer<QWidget> window(dialog ? new QDialog(&main) : new QWidget);
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data(), TestSupport::LongWaitMs));

    QVERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(window->x())
                                                                    .arg(window->y())
                                                                    .arg(window->width())
                                                                    .arg(window->height())));
    const QSize frame = window->frameGeometry().size() - window->size();
    QCOMPARE(window->width(), size.width());
    QCOMPARE(window->frameGeometry().height(), qMin(size.height() + frame.height(), area.height()));
    QCOMPARE(window->frameGeometry().center().x(), main.frameGeometry().center().x());
}

QTEST_MAIN(TestWindowPlacement)
#include "TestWindowPlacement.moc"
