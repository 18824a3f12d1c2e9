/*
 * Prints small documents to PDF and checks the scaling of fonts, tables and images, the printed
 * area, the handling of tables at page ends, page ranges and refused jobs. Two subclasses open up
 * single stages: ScaleProbe copies values out of the body document when its scale walk ends, and
 * Paginator runs the pagination walk on a document laid out by the test. The remaining tests call
 * print() as a caller would and read the resulting file, pageRect() or errorString(). Printer
 * resolutions for the scaling tests derive from m_screenDpi, so the expected factors hold on any
 * screen.
 */
#include "print/DalvoDocPrinter.h"
#include "PdfTools.h"
#include "TestSupport.h"

#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Looks at the body document at the end of the scale walk.
class ScaleProbe : public DalvoDocPrinter
{
public:
    double fontPoints = 0;
    double indentWidth = 0;
    QTextTableFormat table;
    QList<QTextImageFormat> images;
    QList<qreal> bottomMargins;

protected:
    bool end() override
    {
        DalvoDocPrinter::end();
        // end() also runs for walks that do not scale the body; those must leave the recorded
        // values alone.
        if (!m_scalePass || m_document != m_bodyDocument)
            return true;
        fontPoints = m_document->defaultFont().pointSizeF();
        indentWidth = m_document->indentWidth();
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            bottomMargins << block.blockFormat().bottomMargin();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                // An inline image is a text fragment whose character format is an image format, so
                // the images are found by going through the fragments of each block.
                if (it.fragment().charFormat().isImageFormat())
                    images << it.fragment().charFormat().toImageFormat();
            }
        }
        const QList<QTextFrame *> frames = m_document->rootFrame()->childFrames();
        for (QTextFrame *frame : frames) {
            // Only tables directly below the root frame are looked at, and with several of them
            // the last one would win. The tests print one table at most.
            if (auto *found = qobject_cast<QTextTable *>(frame))
                table = found->format();
        }
        return true;
    }
};

// Runs the pagination walk alone on a document of a given page height.
class Paginator : public DalvoDocPrinter
{
public:
    void paginate(QTextDocument *document)
    {
        // Must be off before write(), because the same hooks serve both walks and would otherwise
        // scale. The result is left in the document itself, as page-break policies on its blocks.
        m_scalePass = false;
        write(QString(), document);
    }
};

// Layout coordinates run on from page to page, so a top edge at or beyond this value lies on the
// second page or later.
const double PageHeight = 1000;

// A title, a spacer that pushes the table's top to tableTop, and a table of
// one column whose rows hold the given numbers of lines. Qt moves a row that
// does not fit to the next page; only a row longer than the rest of the page
// is broken by the page end.
QTextTable *tableWithSpacer(QTextDocument *document, const QList<int> &rowLines, double tableTop)
{
    // Without a document margin, a vertical position on the first page is also the distance from
    // the top of the page, so tableTop can be read as a share of PageHeight.
    document->setPageSize(QSizeF(600, PageHeight));
    document->setDocumentMargin(0);
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("title"));
    cursor.insertBlock(); // the first block's top margin does not count
    cursor.insertText(QStringLiteral("spacer"));
    QTextTable *table = cursor.insertTable(rowLines.size(), 1);
    for (int row = 0; row < rowLines.size(); ++row) {
        QStringList lines;
        for (int line = 0; line < rowLines.at(row); ++line)
            lines << QStringLiteral("row %1 line %2").arg(row).arg(line);
        // Line separators keep a row's text in a single block. The block before a row's first
        // block is therefore the whole text of the row above, which tablesAtPageEnds() relies on.
        table->cellAt(row, 0).firstCursorPosition().insertText(lines.join(QChar::LineSeparator));
    }
    // The table's natural top is measured first and the spacer's margin makes up the difference:
    // if the table stood at 40, a tableTop of 950 would need a margin of 910.
    const double top = document->documentLayout()->frameBoundingRect(table).top();
    QTextBlockFormat spacer;
    spacer.setTopMargin(tableTop - top);
    // The second block is the spacer; merging changes its top margin and keeps its other
    // properties.
    QTextCursor(document->begin().next()).mergeBlockFormat(spacer);
    return table;
}

int policyOf(const QTextBlock &block)
{
    // An unset property reads as 0, which is PageBreak_Auto, so blocks without a policy need no
    // special case.
    return block.blockFormat().intProperty(QTextFormat::PageBreakPolicy);
}

// Five pages, each starting with "Seite n".
void fivePages(QTextDocument *document)
{
    QTextCursor cursor(document);
    for (int page = 1; page <= 5; ++page) {
        // The first page gets no break, otherwise the document would begin with an empty page.
        if (page > 1) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        cursor.insertText(QStringLiteral("Seite %1").arg(page));
    }
    // printRanges() looks for this title on each printed page.
    document->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Teamliste"));
}

void pdfPrinter(QPrinter *printer, const QString &file)
{
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
}

} // namespace

class TestDalvoDocPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scaleFromDeviceAndScreen();
    void pageRectKeepsOneCentimetre_data();
    void pageRectKeepsOneCentimetre();
    void imagesAreSizedForThePrinter_data();
    void imagesAreSizedForThePrinter();
    void tablesAtPageEnds_data();
    void tablesAtPageEnds();
    void printRanges_data();
    void printRanges();
    void pageWithoutRoomPrintsNothing_data();
    void pageWithoutRoomPrintsNothing();
    void nothingToPrint();

private:
    // Logical resolution of the primary screen, read once before the tests; print() is expected to
    // scale by the printer's resolution divided by it.
    double m_screenDpi = 0;
};

void TestDalvoDocPrinter::initTestCase()
{
    m_screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    QVERIFY(m_screenDpi > 0);
}

// A printer at 6.25 times the screen's resolution (600 dpi on a 96 dpi
// screen): fonts, indents, fixed frame widths, table borders and cell padding
// grow by 6.25, frame borders by a third of that; blocks lose their bottom
// margin.
void TestDalvoDocPrinter::scaleFromDeviceAndScreen()
{
    TestSupport::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(&printer, dir.path("scale.pdf"));
    // The resolution is a whole number, so the exact comparison with 6.25 needs a product that is
    // whole as well: 96 * 6.25 = 600.
    printer.setResolution(qRound(m_screenDpi * 6.25));
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setIndentWidth(40);
    document.setHtml(QStringLiteral("<p style=\"margin-bottom:12px\">text</p>"
                                    "<table width=\"100\" border=\"3\" cellpadding=\"2\"><tr><td>x</td></tr></table>"));
    ScaleProbe probe;
    QVERIFY(probe.print(&printer, &document));
    QCOMPARE(probe.scale(), 6.25);
    // The values set above times 6.25: font 10 gives 62.5, indent 40 gives 250 and table width 100
    // gives 625.
    QCOMPARE(probe.fontPoints, 62.5);
    QCOMPARE(probe.indentWidth, 250.0);
    QCOMPARE(probe.table.width().type(), QTextLength::FixedLength);
    QCOMPARE(probe.table.width().rawValue(), 625.0);
    // The border takes a third of the factor, 3 * 6.25 / 3 = 6.25, while the padding takes all of
    // it, 2 * 6.25 = 12.5.
    QCOMPARE(probe.table.border(), 6.25);
    QCOMPARE(probe.table.cellPadding(), 12.5);
    QCOMPARE(probe.table.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(probe.table.borderBrush().color(), QColor(Qt::black));
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!probe.bottomMargins.isEmpty());
    for (qreal margin : qAsConst(probe.bottomMargins))
        QCOMPARE(margin, 0.0);
}

void TestDalvoDocPrinter::pageRectKeepsOneCentimetre_data()
{
    QTest::addColumn<double>("marginMm");
    QTest::addColumn<double>("offsetMm");
    // The offset is what the printer's own margin lacks to 10 mm: 10 - 5 = 5, and nothing once the
    // margin is 10 mm or more.
    QTest::newRow("5 mm printer margins: 5 mm more") << 5.0 << 5.0;
    QTest::newRow("2 cm printer margins: the paintable area") << 20.0 << 0.0;
}

void TestDalvoDocPrinter::pageRectKeepsOneCentimetre()
{
    QFETCH(double, marginMm);
    QFETCH(double, offsetMm);
    TestSupport::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(&printer, dir.path("margins.pdf"));
    printer.setResolution(600);
    printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    QTextDocument document(QStringLiteral("x"));
    DalvoDocPrinter docPrinter;
    QVERIFY(docPrinter.print(&printer, &document));
    const double mmToPx = 600 / 25.4;
    // pageRect() counts from the corner of the paintable area, not of the paper. At 600 dpi, 5 mm
    // are 118.1 pixels, cut to 118.
    const int offset = int(offsetMm * mmToPx);
    const QRect rect = docPrinter.pageRect();
    QVERIFY2(qAbs(rect.x() - offset) <= 1, qPrintable(QString::number(rect.x())));
    QVERIFY2(qAbs(rect.y() - offset) <= 1, qPrintable(QString::number(rect.y())));
    const QString size = QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height());
    // With wide printer margins the paintable area is used unchanged. Otherwise the size is that
    // of the full sheet less 1 cm on each side, 2 * 236 = 472 pixels at 600 dpi.
    QSize expected = printer.pageLayout().paintRectPixels(600).size();
    if (offsetMm > 0) {
        const int oneCm = int(10 * mmToPx);
        expected = printer.pageLayout().fullRectPixels(600).size() - QSize(2 * oneCm, 2 * oneCm);
    }
    // Width and height depend on two edges, so they may differ by two pixels where the position
    // may differ by one.
    QVERIFY2(qAbs(rect.width() - expected.width()) <= 2, qPrintable(size));
    QVERIFY2(qAbs(rect.height() - expected.height()) <= 2, qPrintable(size));
}

void TestDalvoDocPrinter::imagesAreSizedForThePrinter_data()
{
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QSizeF>("expected");
    // The given width doubles to 200, and the height follows from the file: 200 * 200 / 400 = 100.
    QTest::newRow("width only: proportions from the file")
        << QSize(400, 200) << QStringLiteral("width=\"100\"") << QSizeF(200, 100);
    // With both sizes given, the proportions of the file do not count: 30 x 60 becomes 60 x 120.
    QTest::newRow("width and height: both scaled")
        << QSize(400, 200) << QStringLiteral("width=\"30\" height=\"60\"") << QSizeF(60, 120);
    QTest::newRow("no size: the file's size scaled")
        << QSize(40, 20) << QString() << QSizeF(80, 40);
    QTest::newRow("floating image")
        << QSize(400, 200) << QStringLiteral("width=\"100\" style=\"float: right\"") << QSizeF(200, 100);
    // The size of -1 marks a result that depends on the page and is worked out in the test. A
    // width of 4000 doubles to 8000 pixels, while A4 at 192 dpi is under 1600 pixels wide.
    QTest::newRow("larger than the printed area: fitted with its proportions")
        << QSize(400, 200) << QStringLiteral("width=\"4000\"") << QSizeF(-1, -1);
}

// At twice the screen's resolution, relative image names are resolved
// against the document's base folder.
void TestDalvoDocPrinter::imagesAreSizedForThePrinter()
{
    QFETCH(QSize, file);
    QFETCH(QString, attributes);
    QFETCH(QSizeF, expected);
    TestSupport::TempDir dir;
    QImage picture(file, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(dir.path("pic.png")));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(&printer, dir.path("image.pdf"));
    printer.setResolution(qRound(m_screenDpi * 2));
    QTextDocument document;
    document.setHtml(QStringLiteral("<p>a <img src=\"pic.png\" %1> b</p>").arg(attributes));
    // The base folder has to be set before print(), which replaces the relative name in the scaled
    // document.
    document.setBaseUrl(QUrl::fromLocalFile(dir.path()));
    ScaleProbe probe;
    QVERIFY(probe.print(&printer, &document));
    QCOMPARE(probe.images.size(), 1);
    // The name is compared in canonical form because the path of the temporary folder may contain
    // symbolic links.
    QCOMPARE(probe.images.first().name(), QFileInfo(dir.path("pic.png")).canonicalFilePath());
    const QSizeF size(probe.images.first().width(), probe.images.first().height());
    if (expected.width() > 0) {
        QCOMPARE(size, expected);
    } else {
        // The fitted image takes the full width of the printed area; the 400 x 200 file then makes
        // its height half of that.
        QCOMPARE(size.width(), double(probe.pageRect().width()));
        QCOMPARE(size.height(), probe.pageRect().width() / 2.0);
    }
}

void TestDalvoDocPrinter::tablesAtPageEnds_data()
{
    QTest::addColumn<QList<int>>("rowLines");
    QTest::addColumn<double>("tableTop");
    QTest::addColumn<bool>("tableMoves");
    // The row that starts on a new page: the block before it asks for a
    // break after it; -1 for none.
    QTest::addColumn<int>("breakBeforeRow");

    const QList<int> twenty = QVector<int>(20, 1).toList();
    // At 950 of 1000, 5 % of the page is left. Together with the next row this places the limit
    // for starting a table somewhere between 5 % and 15 %.
    QTest::newRow("5 % of the page left: next page") << twenty << 950.0 << true << -1;
    QTest::newRow("15 % left: stays") << twenty << 850.0 << false << -1;
    // Row 1 is too long for the rest of the page and begins right after row 0. The table is
    // expected to move as a whole, so no row gets a break of its own.
    QTest::newRow("break in row 1: the whole table moves") << QList<int>{1, 25, 1} << 550.0 << true << -1;
    // Rows 0 to 4 stay on the first page, and the break is set on the block of row 4.
    QTest::newRow("break in row 5: row 5 breaks")
        << QList<int>{1, 1, 1, 1, 1, 40, 1, 1} << 150.0 << false << 5;
    QTest::newRow("fits on one page: unchanged") << QList<int>{1, 1, 1} << 100.0 << false << -1;
}

void TestDalvoDocPrinter::tablesAtPageEnds()
{
    QFETCH(QList<int>, rowLines);
    QFETCH(double, tableTop);
    QFETCH(bool, tableMoves);
    QFETCH(int, breakBeforeRow);
    QTextDocument document;
    QTextTable *table = tableWithSpacer(&document, rowLines, tableTop);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // Confirms the starting position first; if the spacer missed it, the expectations of the row
    // would mean nothing.
    QCOMPARE(layout->frameBoundingRect(table).top(), tableTop);

    Paginator paginator;
    paginator.paginate(&document);

    // The layout is asked again because new policies on the blocks move everything behind them.
    const double top = layout->frameBoundingRect(table).top();
    QCOMPARE(top >= PageHeight, tableMoves);
    if (!tableMoves)
        QCOMPARE(top, tableTop);
    int broken = -1;
    // Starts at row 1, since the block before row 0 does not belong to the table.
    for (int row = 1; row < rowLines.size(); ++row) {
        const QTextBlock before = table->cellAt(row, 0).firstCursorPosition().block().previous();
        if (policyOf(before) == QTextFormat::PageBreak_AlwaysAfter)
            broken = row;
    }
    QCOMPARE(broken, breakBeforeRow);
    if (breakBeforeRow > 0) {
        const QTextBlock block = table->cellAt(breakBeforeRow, 0).firstCursorPosition().block();
        // The policy alone is not enough; the row must really have landed beyond the first page.
        QVERIFY(layout->blockBoundingRect(block).top() >= PageHeight);
    }
}

void TestDalvoDocPrinter::printRanges_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Page text and counter, page by page, as read without white space.
    QTest::addColumn<QStringList>("pages");

    // The counter keeps the page's number and the total of the whole document, so a printed range
    // of two pages still reads 2/5 and 3/5.
    const QStringList all{"Seite1|1/5", "Seite2|2/5", "Seite3|3/5", "Seite4|4/5", "Seite5|5/5"};
    QTest::newRow("range 2-3") << int(QPrinter::PageRange) << 2 << 3
                               << QStringList{"Seite2|2/5", "Seite3|3/5"};
    QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << all;
    QTest::newRow("selection prints all") << int(QPrinter::Selection) << 0 << 0 << all;
    QTest::newRow("current page prints all") << int(QPrinter::CurrentPage) << 0 << 0 << all;
}

void TestDalvoDocPrinter::printRanges()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, pages);
    TestSupport::TempDir dir;
    // Fixes today's date, which the footer prints and the loop below looks for.
    TestSupport::FixedClock clock(QDate(2026, 5, 17));
    const QString file = dir.path("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(&printer, file);
    printer.setPrintRange(QPrinter::PrintRange(range));
    // A from of 0 stands for rows that set no page numbers.
    if (from > 0)
        printer.setFromTo(from, to);
    QTextDocument document;
    fivePages(&document);

    DalvoDocPrinter docPrinter;
    QVERIFY2(docPrinter.print(&printer, &document), qPrintable(docPrinter.errorString()));
    QCOMPARE(PdfTools::pageCount(file), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        // Pages of the file count from 1 whatever the range: for range 2-3 the file's first page
        // holds Seite2.
        const QString raw = PdfTools::text(file, i + 1, i + 1);
        // White space is dropped because the extracted text may be spaced by its layout. The raw
        // text is kept for the date, which must not be split.
        const QString text = QString(raw).remove(QRegularExpression(QStringLiteral("\\s")));
        const QStringList expected = pages.at(i).split('|');
        QVERIFY2(text.contains(expected.at(0)) && text.contains(expected.at(1)), qPrintable(text));
        // The date stays on one line in its narrow footer column.
        QVERIFY2(raw.contains(QStringLiteral("17.05.2026")), qPrintable(raw));
        QVERIFY2(text.contains(QStringLiteral("Teamliste")), qPrintable(text));
    }
}

void TestDalvoDocPrinter::pageWithoutRoomPrintsNothing_data()
{
    QTest::addColumn<QSizeF>("paperMm");
    // One centimetre at the top and at the bottom uses up all 20 mm of height.
    QTest::newRow("no page height left within the margins") << QSizeF(100, 20);
    // 30 mm less twice 10 mm leaves a square of 10 mm, too little for the footer.
    QTest::newRow("footer taller than the page") << QSizeF(30, 30);
}

void TestDalvoDocPrinter::pageWithoutRoomPrintsNothing()
{
    QFETCH(QSizeF, paperMm);
    TestSupport::TempDir dir;
    const QString file = dir.path("tiny.pdf");
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(&printer, file);
    printer.setPageSize(QPageSize(paperMm, QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QTextDocument document;
    fivePages(&document);
    QTextCursor cursor(&document);
    cursor.insertTable(3, 2); // the pagination walk must not divide by the page height

    DalvoDocPrinter docPrinter;
    QVERIFY(!docPrinter.print(&printer, &document));
    QVERIFY(!docPrinter.errorString().isEmpty());
    // No file may appear, so the refusal has to come before anything starts painting on the
    // printer.
    QVERIFY(!QFileInfo::exists(file));
}

void TestDalvoDocPrinter::nothingToPrint()
{
    QPrinter printer;
    QTextDocument document;
    DalvoDocPrinter docPrinter;
    QVERIFY(!docPrinter.print(nullptr, &document));
    QVERIFY(!docPrinter.print(&printer, nullptr));
}

// The tests need the GUI application that this macro creates, for the primary screen as well as
// for fonts and printing.
QTEST_MAIN(TestDalvoDocPrinter)
#include "TestDalvoDocPrinter.moc"
