// The printed entry form: the block of one entry on a recording device, and
// whole forms as PDFs: one athlete, continuous numbering over several pages,
// the footer on a page of its own, the empty list and an entry taller than
// a page.

#include "sheet/MeldePrint.h"
#include "PdfTools.h"
#include "PrintFixture.h"
#include "RecordingPaintDevice.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

using namespace PrintFixture;

namespace {

// Resolution of the recording device. The expected pen widths in entryBlock() are derived from it,
// so both have to use this one constant.
constexpr int deviceDpi = 300;

// Height of one row on the given device: 1.2 times the height of the 10 point font, cut to whole
// pixels. The device is needed because font metrics depend on its resolution, and the cut matters
// because entryBlock() compares exact multiples of this value.
int lineHeight(QPaintDevice *device)
{
    QFont font = testFont();
    font.setPointSize(10);
    return int(1.2 * QFontMetrics(font, device).height());
}

// The running numbers at the start of the lines of a page, in order.
QList<int> runningNumbers(const QString &pageText)
{
    QList<int> numbers;
    // Up to three digits, white space, then a non-digit. That keeps out the postcode in "89073
    // Ulm", the telephone number "0731 12345" and dates, where a dot follows the digits. The
    // multiline option lets the pattern start on every line, not just at the start of the page.
    const QRegularExpression leading(QStringLiteral("^\\s*(\\d{1,3})\\s+\\D"), QRegularExpression::MultilineOption);
    auto match = leading.globalMatch(pageText);
    while (match.hasNext())
        numbers << match.next().captured(1).toInt();
    return numbers;
}

} // namespace

// Prints MeldePrint forms to two kinds of target. The recording device keeps lines and texts with
// their geometry, which shows the height of a block; PDFs are read back as text, which shows what
// lands on which page. The tests share the database, rulebook, competition and club in m_data,
// opened once in initTestCase(), and each builds its own list of entries.
class TestMeldePrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entryBlock_data();
    void entryBlock();
    void oneAthleteForm();
    void numberingAcrossPages();
    void footerPlacement_data();
    void footerPlacement();
    void emptyList();
    void entryTallerThanPage();

private:
    bool printPdf(const DalvoDBList<ACCompetitorData> &entries, const QString &file,
                  const QPageSize &size = QPageSize(QPageSize::A4));

    Data m_data;
    // oneAthleteForm() looks for this day as "20.05.2024" in the form, so the two must be changed
    // together.
    TestSupport::FixedClock m_clock{QDate(2024, 5, 20)};
    TestSupport::ScriptedDialogs m_dialogs;
};

void TestMeldePrint::initTestCase()
{
    QVERIFY(m_data.open());
}

bool TestMeldePrint::printPdf(const DalvoDBList<ACCompetitorData> &entries, const QString &file,
                              const QPageSize &size)
{
    // The namespace has to be written out, because the member of the same name hides the function
    // in PrintFixture. The form lives inside the callback and is destroyed before printing
    // returns; it holds a pointer to the list, which therefore has to outlive the call.
    return PrintFixture::printPdf(
        file, QPageLayout::Portrait,
        [&](QPainter *painter) {
            MeldePrint form(&m_data.db, &m_data.rules, m_data.competition, &entries, m_data.clubA);
            int page = 0;
            form.print(painter, &page);
            return true;
        },
        size);
}

// A block has one row per athlete, and one more for a team's sheet name;
// only its last row has a bottom line, and it hangs under the column header.
void TestMeldePrint::entryBlock_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("athletes");
    QTest::addColumn<int>("rows");

    QTest::newRow("single athlete") << 1 << 1 << 1;
    QTest::newRow("pair") << 2 << 2 << 2;
    // Four athletes and the row for the sheet name make 5. A pair stays at 2, since the name row
    // starts with discipline 4.
    QTest::newRow("team of four") << 4 << 4 << 5;
}

void TestMeldePrint::entryBlock()
{
    QFETCH(int, discipline);
    QFETCH(int, athletes);
    QFETCH(int, rows);

    DalvoDBList<ACCompetitorData> entries;
    entries << m_data.entry(discipline, athletes, 2005, QStringLiteral("Team Alpha"));
    // A4 in pixels at 300 dpi: 210 mm give 2480 and 297 mm give 3508.
    RecordingPaintDevice device(2480, 3508, deviceDpi);
    {
        QPainter painter(&device);
        painter.setFont(testFont());
        MeldePrint form(&m_data.db, &m_data.rules, m_data.competition, &entries, m_data.clubA);
        int page = 0;
        form.print(&painter, &page);
        // The counter is passed in as 0 and comes back as the number of pages printed.
        QCOMPARE(page, 1);
    }
    // 0.2 mm at 300 dpi are 2.36 pixels, cut to 2. Lines of the column header are twice as wide, 4
    // pixels, and the width is what tells the two apart below.
    const int pen = int(deviceDpi / 25.4 * 0.2);
    double headerBottom = 0;
    QList<double> blockBottoms;
    // Sorts the horizontal lines by width: the lowest wide one is the bottom of the column header,
    // and thin ones in the upper half of the page are the bottom of the block. Thin lines further
    // down are left out, as they would spoil the count.
    for (const RecordingPaintDevice::Line &line : device.lines) {
        if (line.line.dy() != 0)
            continue;
        if (line.width == 2 * pen)
            headerBottom = qMax(headerBottom, line.line.y1());
        else if (line.width == pen && line.line.y1() < device.height() / 2)
            blockBottoms << line.line.y1();
    }
    // Six pieces at one height, whatever the number of rows: a line under an inner row would raise
    // the count. The size is compared first because QCOMPARE leaves the function on failure and
    // first() needs a filled list.
    QCOMPARE(blockBottoms.size(), 6);
    QCOMPARE(blockBottoms.count(blockBottoms.first()), 6);
    // For the team of four this is 5 row heights, so a row height wrong by one pixel is off by
    // five here.
    QCOMPARE(int(blockBottoms.first() - headerBottom), rows * lineHeight(&device));

    const RecordingPaintDevice::Text *sheetName = device.findText(QStringLiteral(" Team Alpha"));
    // The pair is named "Team Alpha" too, but its name must not be printed; the pointer is null in
    // that case.
    QCOMPARE(sheetName != nullptr, discipline >= 4);
    if (sheetName) {
        QCOMPARE(sheetName->weight, int(QFont::Bold));
        QVERIFY(sheetName->italic);
    }
    QCOMPARE(device.textList().filter(QRegularExpression(QStringLiteral("^ Vorname"))).size(), athletes);
}

void TestMeldePrint::oneAthleteForm()
{
    DalvoDBList<ACCompetitorData> entries;
    entries << m_data.entry(1, 1, 2006, QStringLiteral("Einzel"), QStringLiteral("1101a 1102a"));
    Athlete athlete;
    // The name and UCI ID expected below are read from the database, so the test does not depend
    // on what the fixture calls its athletes.
    QVERIFY(m_data.db.getAthlete(athlete, entries.first().team.athletes.first()).found());
    const QString file = artifactPath(QStringLiteral("entry-form.pdf"));
    // Has to exist before printing starts, since the destructor message checked below is logged
    // while printPdf() is still running.
    TestSupport::LogCapture log;
    QVERIFY(printPdf(entries, file));

    QCOMPARE(PdfTools::pageCount(file), 1);
    const QString text = PdfTools::text(file);
    for (const QString &expected :
         {QStringLiteral("Meldebogen für Kunstradwettbewerbe"), QStringLiteral("Verein / Verband:"),
          QStringLiteral("RSV Alpha / Schwäbischer RSB"), QStringLiteral("Pokal der Stadt"),
          QStringLiteral("Wettbewerb Datum/Ort:"), QStringLiteral("01.06.2024, Ulm"), QStringLiteral("RSV Alpha Ulm"),
          QStringLiteral("Einer-Kunstradfahren"), athlete.displayName(), QString(athlete.uciId),
          QStringLiteral("2006"), QStringLiteral("3,50"), QStringLiteral("Verantwortlich für diese Meldung:"),
          QStringLiteral("Erika Verantwortlich"), QStringLiteral("Hauptstraße 1"), QStringLiteral("89073 Ulm"),
          QStringLiteral("0731 12345"), QStringLiteral("meldung@alpha.example"), QStringLiteral("20.05.2024")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    QCOMPARE(runningNumbers(text), QList<int>{1});
    QVERIFY(log.contains(QStringLiteral("MeldePrint::~MeldePrint ()")));
    QVERIFY(PdfTools::renderPage(file, 1, artifactPath(QStringLiteral("entry-form"))));
}

// Blocks are never split; the numbers go on from page to page.
void TestMeldePrint::numberingAcrossPages()
{
    DalvoDBList<ACCompetitorData> entries;
    entries << m_data.entry(1, 1, 2006, QStringLiteral("Einzel"));
    entries << m_data.entry(2, 2, 2004, QStringLiteral("Paar"));
    // Fourteen teams of 5 rows, plus 1 for the single and 2 for the pair, make 73 rows, meant to
    // be too many for one A4 page.
    for (int i = 0; i < 14; ++i)
        entries << m_data.entry(4, 4, 2000, QStringLiteral("Vierer %1").arg(i + 1));
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("many.pdf"));
    QVERIFY(printPdf(entries, file));

    const int pages = PdfTools::pageCount(file);
    QVERIFY(pages >= 2);
    QList<int> numbers;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfTools::text(file, page, page);
        QVERIFY(text.contains(QStringLiteral("Meldebogen für Kunstradwettbewerbe")));
        const QList<int> onPage = runningNumbers(text);
        // The last page may hold the footer alone, so the column header is required just where
        // entries are printed.
        if (!onPage.isEmpty())
            QVERIFY(text.contains(QStringLiteral("UCI-ID")));
        numbers += onPage;
        // True on the last page and false on all others, so a footer that is missing, early or
        // repeated fails.
        QCOMPARE(text.contains(QStringLiteral("Verantwortlich für diese Meldung:")), page == pages);
    }
    QList<int> expected;
    for (int i = 1; i <= entries.size(); ++i)
        expected << i;
    // The numbers gathered over all pages must be 1 to 16 in order. An entry that is lost, printed
    // twice or numbered anew on the next page breaks the list.
    QCOMPARE(numbers, expected);
    QVERIFY(PdfTools::text(file, 2, 2).contains(QStringLiteral("Vierer")));
}

// With fewer than nine lines left under the last entry the footer moves to a
// page of its own, under a page header but no column header.
void TestMeldePrint::footerPlacement_data()
{
    QTest::addColumn<int>("linesLeft");
    QTest::addColumn<int>("pages");

    QTest::newRow("ten lines left: footer under the entries") << 10 << 1;
    QTest::newRow("about four lines left: footer alone") << 4 << 2;
}

void TestMeldePrint::footerPlacement()
{
    QFETCH(int, linesLeft);
    QFETCH(int, pages);

    // Nothing is painted on this printer; it supplies font metrics and the page height. Its mode
    // and paper size have to match those of the real print, or the number of rows would be wrong.
    QPrinter probe(QPrinter::HighResolution);
    probe.setOutputFormat(QPrinter::PdfFormat);
    probe.setPageSize(QPageSize(QPageSize::A4));
    QFont title = testFont();
    title.setPointSize(18);
    title.setBold(true);
    const int line = lineHeight(&probe);
    // Space above the first entry: the title in 18 point bold at 1.1 times its height, and five
    // normal lines. A change to the page header of the form has to be repeated here.
    const int header = int(1.1 * QFontMetrics(title, &probe).height()) + 5 * line;
    // The division drops a remainder of less than one line, so the space left can be slightly more
    // than linesLeft says.
    const int singlesPerPage = (pageViewport(&probe).height() - header) / line;

    DalvoDBList<ACCompetitorData> entries;
    // A single athlete takes one row, so the number of entries sets the free space: if 50 rows
    // fitted, 40 entries would leave ten lines and 46 would leave four.
    for (int i = 0; i < singlesPerPage - linesLeft; ++i)
        entries << m_data.entry(1, 1, 2006, QStringLiteral("Einzel"));
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("footer.pdf"));
    QVERIFY(printPdf(entries, file));

    QCOMPARE(PdfTools::pageCount(file), pages);
    const QString last = PdfTools::text(file, pages, pages);
    QVERIFY(last.contains(QStringLiteral("Verantwortlich für diese Meldung:")));
    QVERIFY(last.contains(QStringLiteral("Meldebogen für Kunstradwettbewerbe")));
    // "UCI-ID" stands in the column header, so it tells whether the last page also carries
    // entries.
    QCOMPARE(last.contains(QStringLiteral("UCI-ID")), pages == 1);
    // Moving the footer must not take an entry along: page 1 holds all of them in both rows.
    QCOMPARE(runningNumbers(PdfTools::text(file, 1, 1)).size(), entries.size());
}

void TestMeldePrint::emptyList()
{
    const DalvoDBList<ACCompetitorData> entries;
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("empty.pdf"));
    // Without entries the form still has its header, competition and footer, all on one page.
    QVERIFY(printPdf(entries, file));

    QCOMPARE(PdfTools::pageCount(file), 1);
    const QString text = PdfTools::text(file);
    QVERIFY(text.contains(QStringLiteral("Meldebogen für Kunstradwettbewerbe")));
    QVERIFY(text.contains(QStringLiteral("Verantwortlich für diese Meldung:")));
    QVERIFY(text.contains(QStringLiteral("Pokal der Stadt")));
}

// On a page too small for a team block the block is printed cut, once, and
// the form ends.
void TestMeldePrint::entryTallerThanPage()
{
    DalvoDBList<ACCompetitorData> entries;
    // Six athletes and the name row make the 7 lines named in the log message below.
    entries << m_data.entry(6, 6, 2000, QStringLiteral("Sechser"));
    entries << m_data.entry(1, 1, 2006, QStringLiteral("Einzel"));
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("small.pdf"));
    TestSupport::LogCapture log;
    // ExactMatch keeps Qt from replacing the small custom size by a similar standard one.
    QVERIFY(printPdf(entries, file, QPageSize(QSizeF(100, 55), QPageSize::Millimeter, QString(),
                                              QPageSize::ExactMatch)));

    QVERIFY(log.contains(QStringLiteral("entry 1 needs 7 lines and is cut")));
    QVERIFY(!log.contains(QStringLiteral("entry 2 needs")));
    // The cut team takes page 1 and the single athlete page 2, which leaves the third for the
    // footer. A form that tried the tall block again on a fresh page would not get this far.
    QCOMPARE(PdfTools::pageCount(file), 3);
    QVERIFY(PdfTools::text(file, 1, 1).contains(QStringLiteral("Sechser")));
    QVERIFY(PdfTools::text(file, 2, 2).contains(QStringLiteral("Einer-Kunstradfahren")));
}

// Fonts and painting need a GUI application object, which QTEST_MAIN creates when the GUI modules
// are linked; the variant without GUI would not do here.
QTEST_MAIN(TestMeldePrint)
#include "TestMeldePrint.moc"
