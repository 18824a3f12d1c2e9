// The page-layout base: where the drawing area of a page lies for given
// printer margins and resolutions, and which device pages a document of
// several pages starts, with and without a page range.

#include "print/DalvoPrint.h"
#include "PdfTools.h"
#include "TestSupport.h"

#include <QPainter>
#include <QPrinter>
#include <QtTest>

namespace {

// Draws "Seite n" on each of its pages, numbered on from first, in a font
// of its own.
class NumberedPages : public DalvoPrint
{
public:
    NumberedPages(int first, int pages) : first(first), pages(pages) {}

    void print(QPainter *painter, int *page) override
    {
        givenPainter = painter;
        for (int i = first; i < first + pages; ++i) {
            QRect viewport;
            newPage(page, &viewport);
            QFont font = painter->font();
            font.setPointSize(30);
            painter->setFont(font);
            painter->drawText(viewport, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Seite %1").arg(i));
        }
        finishIfOwned();
    }

    int first;
    int pages;
};

// A4 is 595 x 842 points; margins are given in points.
void setUp(QPrinter &printer, double margin, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

} // namespace

class TestDalvoPrint : public QObject
{
    Q_OBJECT

private slots:
    void pageViewport_data();
    void pageViewport();
    void printerPageRect_data();
    void printerPageRect();
    void pageRange_data();
    void pageRange();
};

void TestDalvoPrint::pageViewport_data()
{
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("expected");

    // 5 mm are 14.17 points; the area keeps them from every paper edge.
    QTest::newRow("no margins, 720 dpi") << 0.0 << 720 << QRect(141, 141, 5666, 8136);
    QTest::newRow("6 pt margins: the rest of 5 mm into the printable area") << 6.0 << 720
                                                                             << QRect(81, 81, 5666, 8136);
    QTest::newRow("29 pt margins: at the corner") << 29.0 << 720 << QRect(0, 0, 5370, 7840);
    QTest::newRow("6 pt margins, 300 dpi") << 6.0 << 300 << QRect(34, 34, 2361, 3390);
}

void TestDalvoPrint::pageViewport()
{
    QFETCH(double, margin);
    QFETCH(int, dpi);
    QFETCH(QRect, expected);

    QPrinter printer;
    setUp(printer, margin, dpi);
    QCOMPARE(::pageViewport(&printer), expected);
}

// The area against the printer's printable area: moved in by inset and
// made smaller by shrink pixels in both directions.
void TestDalvoPrint::printerPageRect_data()
{
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("inset");
    QTest::addColumn<int>("shrink");

    QTest::newRow("0.1 inch margins at 600 dpi") << 7.2 << 600 << 90 << 180;
    QTest::newRow("no margins at 1200 dpi: a quarter inch in") << 0.0 << 1200 << 300 << 600;
    // A printer that keeps wide margins itself: the area is its printable
    // area, starting at the painter's origin.
    QTest::newRow("half-inch margins stay as they are") << 36.0 << 600 << 0 << 0;
}

void TestDalvoPrint::printerPageRect()
{
    QFETCH(double, margin);
    QFETCH(int, dpi);
    QFETCH(int, inset);
    QFETCH(int, shrink);

    QPrinter printer;
    setUp(printer, margin, dpi);
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const QRectF rect = ::printerPageRect(&printer);
    const QRectF expected(inset, inset, printable.width() - shrink, printable.height() - shrink);
    QVERIFY2(qAbs(rect.left() - expected.left()) < 1 && qAbs(rect.top() - expected.top()) < 1
                 && qAbs(rect.width() - expected.width()) < 1 && qAbs(rect.height() - expected.height()) < 1,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(
                 rect.height())));
}

// Pages before the range are laid out but leave nothing on the device; the
// first page in the range is drawn on the first device page. Two documents
// share one painter and one page count, as the entry form and the score
// sheets do: each hands the painter on as it found it.
void TestDalvoPrint::pageRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("pages");

    QTest::newRow("whole document") << 0 << 0 << QStringList{"Seite 1", "Seite 2", "Seite 3", "Seite 4", "Seite 5"};
    QTest::newRow("from page 3") << 3 << 5 << QStringList{"Seite 3", "Seite 4", "Seite 5"};
    QTest::newRow("pages 2 to 3") << 2 << 3 << QStringList{"Seite 2", "Seite 3"};
    QTest::newRow("second document only") << 3 << 4 << QStringList{"Seite 3", "Seite 4"};
    QTest::newRow("last page") << 5 << 5 << QStringList{"Seite 5"};
}

void TestDalvoPrint::pageRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, pages);

    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setFromTo(from, to);
    QPainter painter(&printer);
    const QFont callersFont = painter.font();
    NumberedPages form(1, 2);
    NumberedPages sheets(3, 3);
    int counter = 0;
    form.print(&painter, &counter);
    QVERIFY(!painter.hasClipping());
    QCOMPARE(painter.font(), callersFont);
    sheets.print(&painter, &counter);
    QVERIFY(painter.isActive());
    QVERIFY(!painter.hasClipping());
    painter.end();

    QCOMPARE(counter, 5);
    QCOMPARE(PdfTools::pageCount(file), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(PdfTools::text(file, i + 1, i + 1).simplified(), pages.at(i));
}

QTEST_MAIN(TestDalvoPrint)
#include "TestDalvoPrint.moc"
