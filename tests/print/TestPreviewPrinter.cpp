#include "print/PreviewPrinter.h"
#include "print/QPreviewPaintEngine.h"
#include "TestSupport.h"

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPixmap>

namespace {

QImage rendered(const QPicture &page, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, page);
    return image;
}

// Paints one filled 20x20 square per page at (10, 10), in the pen and brush
// the painter has at that moment; the first page sets red and a move.
void paintPages(QPrinter *printer, int pages)
{
    QPainter painter(printer);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.translate(40, 0);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer->newPage();
        painter.drawRect(10, 10, 20, 20);
    }
}

} // namespace

class TestPreviewPrinter : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreRecordedInOrder();
    void paintingAgainDiscardsTheRecording();
    void laterPagesStartInTheDefaultState();
    void abortEmptiesTheRecording();
    void metricsAreThoseOfAScreenResolutionPrinter();
    void stackedPagesAreOneBelowTheOther();
    void windowKeepsOnlyItsPages();
};

void TestPreviewPrinter::pagesAreRecordedInOrder()
{
    PreviewPrinter printer;
    {
        QPainter painter(&printer);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                QVERIFY(printer.newPage());
            painter.fillRect(QRect(i * 30, 0, 20, 20), Qt::black);
        }
        QCOMPARE(printer.previewEngine()->printerState(), QPrinter::Active);
    }
    QCOMPARE(printer.previewEngine()->printerState(), QPrinter::Idle);
    const QList<const QPicture *> pages = printer.pages();
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage image = rendered(*pages.at(i), QSize(100, 30));
        for (int j = 0; j < 3; ++j)
            QCOMPARE(image.pixelColor(j * 30 + 10, 10) == Qt::black, i == j);
    }
}

void TestPreviewPrinter::paintingAgainDiscardsTheRecording()
{
    PreviewPrinter printer;
    paintPages(&printer, 3);
    QCOMPARE(printer.pages().size(), 3);
    paintPages(&printer, 1);
    QCOMPARE(printer.pages().size(), 1);
    QVERIFY(!printer.newPage()); // no document open
}

// Settings made on the first page are recorded there only: a page started
// by newPage() plays back in the default state (black pen, no brush, no move).
void TestPreviewPrinter::laterPagesStartInTheDefaultState()
{
    PreviewPrinter printer;
    paintPages(&printer, 2);
    const QList<const QPicture *> pages = printer.pages();
    QCOMPARE(pages.size(), 2);
    const QImage first = rendered(*pages.at(0), QSize(100, 50));
    const QImage second = rendered(*pages.at(1), QSize(100, 50));
    QCOMPARE(first.pixelColor(60, 20), QColor(Qt::red));
    QCOMPARE(first.pixelColor(20, 20), QColor(Qt::white));
    QCOMPARE(second.pixelColor(60, 20), QColor(Qt::white));
    QCOMPARE(second.pixelColor(10, 20), QColor(Qt::black)); // outline in the default pen
    QCOMPARE(second.pixelColor(20, 20), QColor(Qt::white)); // no brush
}

void TestPreviewPrinter::abortEmptiesTheRecording()
{
    PreviewPrinter printer;
    paintPages(&printer, 2);
    QVERIFY(printer.previewEngine()->abort());
    QVERIFY(printer.pages().isEmpty());
    QCOMPARE(printer.previewEngine()->printerState(), QPrinter::Aborted);
    QVERIFY(printer.stackedPages().isNull());
}

void TestPreviewPrinter::metricsAreThoseOfAScreenResolutionPrinter()
{
    PreviewPrinter printer;
    QPrinter plain(QPrinter::ScreenResolution);
    QCOMPARE(printer.width(), plain.width());
    QCOMPARE(printer.height(), plain.height());
    QCOMPARE(printer.logicalDpiX(), plain.logicalDpiX());
    QVERIFY(printer.height() > printer.width()); // A4 portrait by default
}

void TestPreviewPrinter::stackedPagesAreOneBelowTheOther()
{
    PreviewPrinter printer;
    paintPages(&printer, 2);
    const QImage stacked = printer.stackedPages();
    QCOMPARE(stacked.size(), QSize(printer.width(), 2 * printer.height()));
    QCOMPARE(stacked.pixelColor(60, 20), QColor(Qt::red));
    QCOMPARE(stacked.pixelColor(10, printer.height() + 20), QColor(Qt::black));
    QCOMPARE(stacked.pixelColor(printer.width() / 2, printer.height() / 2), QColor(Qt::white));
}

// A window of pages 3 and 4 of six: those two are kept, all six counted;
// the window's first page is a later page of the document, in the default
// state.
void TestPreviewPrinter::windowKeepsOnlyItsPages()
{
    PreviewPrinter printer;
    printer.setRecordedPages(3, 4);
    paintPages(&printer, 6);
    QCOMPARE(printer.pageCount(), 6);
    QCOMPARE(printer.firstRecordedPage(), 3);
    const QList<const QPicture *> pages = printer.pages();
    QCOMPARE(pages.size(), 2);
    for (const QPicture *page : pages) {
        const QImage image = rendered(*page, QSize(100, 50));
        QCOMPARE(image.pixelColor(10, 20), QColor(Qt::black));
        QCOMPARE(image.pixelColor(60, 20), QColor(Qt::white));
    }
    QVERIFY(!PreviewPrinter::drawsPage(&printer, 2));
    QVERIFY(PreviewPrinter::drawsPage(&printer, 4));
    QVERIFY(!PreviewPrinter::drawsPage(&printer, 5));
    QPrinter plain;
    QVERIFY(PreviewPrinter::drawsPage(&plain, 5));
}

QTEST_MAIN(TestPreviewPrinter)
#include "TestPreviewPrinter.moc"
