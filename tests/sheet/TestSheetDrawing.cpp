// The printed score sheet: the header texts, the choice of competition or
// training sheet and the draw unit by page size, the figure table's rows on
// a recording device, and real PDFs of both sheets read back as text.

#include "sheet/ACCompetitorSheet.h"
#include "PdfTools.h"
#include "PrintFixture.h"
#include "RecordingPaintDevice.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

using namespace PrintFixture;

namespace {

// Second figure in the program of figureRows, set between 1101a and 1051a so that figures stand on
// both sides of it.
const QString longFigure = QStringLiteral("1201a");

// Many cells draw their text padded with blanks, such as " Steiger vorwärts" or the checksum with
// two blanks behind it, and QStringList::contains and count compare whole entries. Tests that look
// for bare values therefore go through this list; tests that name the padding read
// device.textList() directly.
QStringList trimmed(const QStringList &texts)
{
    QStringList result;
    for (const QString &text : texts)
        result << text.trimmed();
    return result;
}

} // namespace

// Every test builds its own sheet from the shared m_data and looks at it in one of two ways.
// paintOn draws on a recording device, which gives texts, point sizes and lines to compare
// exactly; printPdf goes through a real printer and the file is read back. The header tests call
// getHeader and draw nothing.
class TestSheetDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void header_data();
    void header();
    void layoutByPage_data();
    void layoutByPage();
    void singleAthleteHeader();
    void figureRows();
    void emptyFigureList();
    void trainingFigureTable();
    void withoutRulebook();
    void competitionSheetPdf();
    void trainingSheetPdf();
    void sheetsShareOnePageCounter();

private:
    void paintOn(ACCompetitorSheet &sheet, RecordingPaintDevice &device, const QRectF &rect);
    // Differs from PrintFixture::printPdf, which it calls by its full name: this one prints one
    // sheet and checks the page counter as well.
    bool printPdf(ACCompetitorSheet &sheet, const QString &file, QPageLayout::Orientation orientation);

    Data m_data;
    // Clock and dialogs are members, so both exist before initTestCase opens the data and last
    // until the final test is done.
    TestSupport::FixedClock m_clock{QDate(2024, 5, 20)};
    TestSupport::ScriptedDialogs m_dialogs;
};

// Qt Test runs this once before the first test and skips the tests if it fails, so none of them
// checks again that the data is open.
void TestSheetDrawing::initTestCase()
{
    QVERIFY(m_data.open());
}

// The painter lives only inside this call, so painting has ended when a test reads the device. The
// sheet is taken by reference because painting leaves results in it: layoutByPage reads drawUnit
// afterwards.
void TestSheetDrawing::paintOn(ACCompetitorSheet &sheet, RecordingPaintDevice &device, const QRectF &rect)
{
    QPainter painter(&device);
    // The sizes that figureRows expects, 10 and 8 pt, are measured with the fixture's font and not
    // with the device's default one.
    painter.setFont(testFont());
    sheet.paint(&painter, rect);
}

// Succeeds only if the sheet reports success and has moved a counter of 0 to exactly 1, so a sheet
// that runs on to a second page fails here, before the PDF is opened.
bool TestSheetDrawing::printPdf(ACCompetitorSheet &sheet, const QString &file, QPageLayout::Orientation orientation)
{
    return PrintFixture::printPdf(file, orientation, [&sheet](QPainter *painter) {
        int counter = 0;
        return sheet.print(painter, &counter) && counter == 1;
    });
}

// The column names and types have to match the QFETCH lines in header(). Points are whole
// hundredths: 1234 is expected as "12,34" and 8650 as "86,50".
void TestSheetDrawing::header_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("given");
    QTest::addColumn<QDate>("bestDate");
    QTest::addColumn<int>("bestPoints");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("pointsText");
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<bool>("zeroChecksum");

    QTest::newRow("no figures: declared points, zero checksum")
        << "" << 1234 << QDate() << 0 << "" << "" << "12,34" << true;
    // With figures the difficulty is their sum: 1101a brings 1,50 (trainingFigureTable shows it
    // alone) and 1102a the other 2,00. This is also the one row whose checksum must differ from
    // zero.
    QTest::newRow("figures: their points") << "1101a 1102a" << 0 << QDate() << 0 << "" << "" << "3,50" << false;
    QTest::newRow("best performance") << "" << 0 << QDate(2023, 5, 7) << 8650 << "07.05.2023" << "86,50"
                                      << "0,00" << true;
    // 1 January 1970 is a valid QDate, unlike the QDate() of the first rows, so a check for
    // validity alone would print "01.01.1970".
    QTest::newRow("epoch date and 0 points print nothing")
        << "" << 0 << QDate(1970, 1, 1) << 0 << "" << "" << "0,00" << true;
}

void TestSheetDrawing::header()
{
    QFETCH(QString, program);
    QFETCH(int, given);
    QFETCH(QDate, bestDate);
    QFETCH(int, bestPoints);
    QFETCH(QString, dateText);
    QFETCH(QString, pointsText);
    QFETCH(QString, difficulty);
    QFETCH(bool, zeroChecksum);

    ACCompetitorData entry = m_data.entry(1, 1, 2010, QStringLiteral("Einzel"), program);
    entry.given = given;
    entry.team.pbDate = bestDate;
    // The test column is an int, the field has 16 bits: a row above 65535, that is 655,35 points,
    // would wrap around here.
    entry.team.pbBest = quint16(bestPoints);
    entry.team.pbPlace = QStringLiteral("Bonn");
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(entry);
    SheetHeader header;
    // Set before the call and compared after it: getHeader fills in the other fields and must
    // leave the caller's start number as it is.
    header.startNumberText = QStringLiteral("17");
    QVERIFY(sheet.getHeader(&header));

    QCOMPARE(header.bestDate, dateText);
    QCOMPARE(header.bestPoints, pointsText);
    QCOMPARE(header.bestPlace, QStringLiteral("Bonn"));
    QCOMPARE(header.difficultyText, difficulty);
    QCOMPARE(header.sheetName, QStringLiteral("Einzel"));
    QCOMPARE(header.startNumberText, QStringLiteral("17"));
    QCOMPARE(header.clubNames, QStringLiteral("RSV Alpha"));
    QCOMPARE(header.federationNames, QStringLiteral("Schwäbischer RSB"));
    QVERIFY2(header.categoryText.startsWith(QStringLiteral("Einer-Kunstradfahren ")), qPrintable(header.categoryText));
    // The form is checked first, eight upper-case hex digits, because the next comparison only
    // tells zero from not zero and would accept any other text as "not zero".
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$")).match(header.checksumText).hasMatch());
    QCOMPARE(header.checksumText == QLatin1String("00000000"), zeroChecksum);
    QCOMPARE(header.competition.Name, m_data.competition.Name);
}

// The page alone chooses the sheet; the draw unit is the longer side / 1500.
void TestSheetDrawing::layoutByPage_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("training");

    // 6600 / 1500 is 4.4 and gives 4. The landscape row has the same longer side and so the same
    // unit; only its orientation differs.
    QTest::newRow("portrait 4800 x 6600") << QSize(4800, 6600) << 4 << false;
    QTest::newRow("landscape 6600 x 4800") << QSize(6600, 4800) << 4 << true;
    // 1400 / 1500 would round down to 0; the smallest unit is 1.
    QTest::newRow("small page 1200 x 1400") << QSize(1200, 1400) << 1 << false;
    // Equal sides are the boundary case: only a page wider than it is high becomes a training
    // sheet. 3000 / 1500 gives exactly 2.
    QTest::newRow("square page is a competition sheet") << QSize(3000, 3000) << 2 << false;
}

void TestSheetDrawing::layoutByPage()
{
    QFETCH(QSize, page);
    QFETCH(int, unit);
    QFETCH(bool, training);

    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Einzel"), QStringLiteral("1101a")));
    RecordingPaintDevice device(page.width(), page.height(), 600);
    paintOn(sheet, device, QRectF(QPointF(0, 0), page));

    // The unit belongs to the last painting, so it can be read only after paintOn.
    QCOMPARE(sheet.drawUnit, unit);
    const QStringList texts = device.textList();
    // Both titles are checked in each row, so a page that shows both or neither fails. The blank
    // in "SKAROL " is part of the drawn text, which is why this list is not trimmed.
    QCOMPARE(texts.contains(QStringLiteral("TRAININGSBOGEN")), training);
    QCOMPARE(texts.contains(QStringLiteral("SKAROL ")), !training);
    QVERIFY(texts.contains(QStringLiteral("01.01.2017")));
}

// One athlete fills the first of six rows; the sixth row closes the header
// with a double line.
void TestSheetDrawing::singleAthleteHeader()
{
    ACCompetitorData entry = m_data.entry(1, 1, 2010, QStringLiteral("Einzel"));
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(entry);
    Athlete person;
    // The expected name and UCI ID come from the database by the ID the entry holds, so the test
    // does not depend on how the fixture names its athletes.
    QVERIFY(m_data.db.getAthlete(person, entry.team.athletes.first()).found());
    RecordingPaintDevice device(4800, 6600, 600);
    paintOn(sheet, device, QRectF(0, 0, 4800, 6600));

    const QStringList texts = trimmed(device.textList());
    // Exactly once: a count above 1 would mean that the athlete is repeated in the rows meant to
    // stay empty.
    QCOMPARE(texts.count(person.displayName()), 1);
    QCOMPARE(texts.count(QString(person.uciId)), 1);
    QCOMPARE(texts.count(QStringLiteral("2010")), 1);
    QVERIFY(texts.contains(QStringLiteral("RSV Alpha")));
    QVERIFY(texts.contains(QStringLiteral("Pokal der Stadt")));
    QVERIFY(texts.contains(QStringLiteral("RSV Alpha Ulm")));

    QList<QLineF> doubleLines;
    for (const RecordingPaintDevice::Line &line : device.lines) {
        // On this page the draw unit is 4 (6600 / 1500), so a width of 8 is two units. The other
        // conditions keep level lines that start at the left edge in the top quarter, above y =
        // 1650, and leave out the lines of the figure table further down.
        if (line.width == 8 && line.line.dy() == 0 && line.line.x1() == 0 && line.line.y1() < 6600 * 0.25)
            doubleLines << line.line;
    }
    // The count comes before first(), which must not be called on an empty list.
    QCOMPARE(doubleLines.size(), 1);
    // 6600 * 0.176 is 1161.6, so the line may lie between about 1122 and 1201; 40 dots at 600 dpi
    // are 1.7 mm.
    QVERIFY(qAbs(doubleLines.first().y1() - 6600 * 0.176) < 40);
}

// Known figures print number, text and value with one decimal; a long text
// drops to 8 pt for its own row only, one too long even then further down;
// an unknown number prints nothing.
void TestSheetDrawing::figureRows()
{
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Einzel"),
                                     QStringLiteral("1101a %1 1051a 1052a 1099a").arg(longFigure)));
    RecordingPaintDevice device(4800, 6600, 600);
    paintOn(sheet, device, QRectF(0, 0, 4800, 6600));

    const QStringList texts = trimmed(device.textList());
    QVERIFY(texts.contains(QStringLiteral("1101a")));
    QVERIFY(texts.contains(QStringLiteral("1,5")));
    QVERIFY(texts.contains(QStringLiteral("0,5")));
    QVERIFY(!texts.contains(QStringLiteral("1099a")));
    // The leading blank belongs to the cell text. Both pointers are checked before their sizes are
    // read, so a missing text fails the test instead of crashing it.
    const RecordingPaintDevice::Text *plain = device.findText(QStringLiteral(" Steiger vorwärts"));
    const RecordingPaintDevice::Text *cheap = device.findText(QStringLiteral(" Halbe Figur"));
    QVERIFY(plain && cheap);
    QCOMPARE(plain->pointSize, 10.0);
    QCOMPARE(cheap->pointSize, 10.0);
    // These point into device.texts, so nothing more may be painted on the device while they are
    // in use. They are searched by a part of the text, since the full texts are long.
    const RecordingPaintDevice::Text *small = nullptr;
    const RecordingPaintDevice::Text *smaller = nullptr;
    for (const RecordingPaintDevice::Text &text : device.texts) {
        if (text.text.contains(QStringLiteral("Wechsel in den Sattelstand")))
            small = &text;
        else if (text.text.contains(QStringLiteral("Kunstfigur vorwärts")))
            smaller = &text;
    }
    QVERIFY(small && smaller);
    QCOMPARE(small->pointSize, 8.0);
    QVERIFY(smaller->pointSize < 8.0);
    QCOMPARE(device.findText(QStringLiteral(" Halbe Figur"))->pointSize, 10.0);
    // %08X fills up with zeros to eight digits; the two blanks are the cell's padding, so the
    // untrimmed list is searched.
    const QString checksum = QString::asprintf("%08X  ", sheet.data.figures.checksum());
    QVERIFY(device.textList().contains(checksum));
}

void TestSheetDrawing::emptyFigureList()
{
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Einzel")));
    RecordingPaintDevice device(4800, 6600, 600);
    paintOn(sheet, device, QRectF(0, 0, 4800, 6600));

    const QStringList texts = trimmed(device.textList());
    // The row numbers 1 to 30 are printed even when no figure fills the rows.
    for (int position = 1; position <= 30; ++position)
        QVERIFY(texts.contains(QString::number(position)));
    // getHeader does return "00000000" for a list without figures, as header_data expects, but the
    // sheet must not print it. The pattern below widens this to any text of eight hex digits.
    QVERIFY(!texts.contains(QStringLiteral("00000000")));
    QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$"))).size(), 0);
}

// The training sheet's figure table keeps number, figure, text and value;
// the other columns have 0 % and are not drawn.
void TestSheetDrawing::trainingFigureTable()
{
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Einzel"), QStringLiteral("1101a")));
    RecordingPaintDevice device(6600, 4800, 600);
    paintOn(sheet, device, QRectF(0, 0, 6600, 4800));

    const QStringList texts = device.textList();
    // Column heads are drawn line by line, so the first half of a broken word is a text of its
    // own. "Takt-" heads a column that this sheet leaves out.
    QVERIFY(texts.contains(QStringLiteral("Punkt-")));
    QVERIFY(!texts.contains(QStringLiteral("Takt-")));
    QVERIFY(texts.contains(QString::asprintf("%08X  ", sheet.data.figures.checksum())));
    QVERIFY(texts.contains(QStringLiteral("Einzel")));
    QVERIFY(texts.contains(QStringLiteral("1,50")));
    // Only the four mark groups head a difficulty column.
    QCOMPARE(texts.count(QStringLiteral("Schwierigkeit")), 4);
}

void TestSheetDrawing::withoutRulebook()
{
    // The rulebook pointer may be null: the sheet still paints and says so in words.
    ACCompetitorSheet sheet(&m_data.db, nullptr, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Einzel")));
    RecordingPaintDevice device(4800, 6600, 600);
    paintOn(sheet, device, QRectF(0, 0, 4800, 6600));
    QVERIFY(device.textList().contains(QStringLiteral("KEIN Reglement")));
}

void TestSheetDrawing::competitionSheetPdf()
{
    ACCompetitorData entry = m_data.entry(1, 1, 2008, QStringLiteral("Einzel"), QStringLiteral("1101a 1102a 1051a"));
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(entry);
    const QString file = artifactPath(QStringLiteral("competition-sheet.pdf"));
    QVERIFY(printPdf(sheet, file, QPageLayout::Portrait));

    QCOMPARE(PdfTools::pageCount(file), 1);
    QCOMPARE(PdfTools::info(file, QStringLiteral("Creator")), QStringLiteral("Tessro"));
    const QSizeF size = PdfTools::pageSize(file);
    QVERIFY(size.height() > size.width());
    const QString text = PdfTools::text(file);
    // Here contains looks for a part of the page's whole text, so padding does not matter. "4,00"
    // is the sum of the three figures: 1,50 + 2,00 + 0,50.
    for (const QString &expected :
         {QStringLiteral("SKAROL"), QStringLiteral("für Kunstradsport-Wettbewerbe"),
          QString::asprintf("%08X", sheet.data.figures.checksum()), QStringLiteral("Steiger vorwärts"),
          QStringLiteral("4,00"), QStringLiteral("Pokal der Stadt"), QStringLiteral("SCHWIERIGKEITS-PUNKTE:"),
          QStringLiteral("X x 0,2 ="), QStringLiteral("Einer-Kunstradfahren")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // Leaves an image of the page among the artifacts to look at, and fails if the page cannot be
    // rendered.
    QVERIFY(PdfTools::renderPage(file, 1, artifactPath(QStringLiteral("competition-sheet"))));
}

void TestSheetDrawing::trainingSheetPdf()
{
    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    sheet.setCompetitor(m_data.entry(1, 1, 2010, QStringLiteral("Training"), QStringLiteral("1101a 1102a")));
    const QString file = artifactPath(QStringLiteral("training-sheet.pdf"));
    // Landscape is what selects the training sheet; nothing in the entry does, not even its name
    // "Training".
    QVERIFY(printPdf(sheet, file, QPageLayout::Landscape));

    QCOMPARE(PdfTools::pageCount(file), 1);
    const QSizeF size = PdfTools::pageSize(file);
    QVERIFY(size.width() > size.height());
    const QString text = PdfTools::text(file);
    for (const QString &expected : {QStringLiteral("TRAININGSBOGEN"), QStringLiteral("Training"),
                                    QStringLiteral("3,50"), QStringLiteral("Abzug Ausführung:"),
                                    QString::asprintf("%08X", sheet.data.figures.checksum())})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    QVERIFY(PdfTools::renderPage(file, 1, artifactPath(QStringLiteral("training-sheet"))));
}

// A caller that prints several sheets passes one counter: every sheet after
// the first starts a new page.
void TestSheetDrawing::sheetsShareOnePageCounter()
{
    // Declared before printer and painter, so it is destroyed after them and the directory
    // outlives the open file.
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("three.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QPainter painter(&printer);
    // Lives outside the loop and goes from 0 to 3, while each pass has a new sheet. A counter per
    // sheet would start at 0 each time and no sheet would ask for a new page.
    int counter = 0;
    for (const QString &name : {QStringLiteral("Erster"), QStringLiteral("Zweiter"), QStringLiteral("Dritter")}) {
        ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
        sheet.setCompetitor(m_data.entry(1, 1, 2010, name));
        QVERIFY(sheet.print(&painter, &counter));
    }
    // The PDF is complete only once the painter has ended; pageCount must not read it earlier.
    painter.end();
    QCOMPARE(counter, 3);
    QCOMPARE(PdfTools::pageCount(file), 3);

    ACCompetitorSheet sheet(&m_data.db, &m_data.rules, m_data.competition);
    QString reason;
    // Without a printer, or with a painter on a device that is not one, print does nothing and
    // still returns true. The counter stays at 3 and no text is drawn.
    QVERIFY(sheet.print(static_cast<QPrinter *>(nullptr), &reason));
    RecordingPaintDevice notAPrinter(100, 100, 96);
    QPainter other(&notAPrinter);
    QVERIFY(sheet.print(&other, &counter));
    QCOMPARE(counter, 3);
    QVERIFY(notAPrinter.texts.isEmpty());
}

QTEST_MAIN(TestSheetDrawing)
#include "TestSheetDrawing.moc"
