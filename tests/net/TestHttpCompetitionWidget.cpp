/*
 * Runs the calendar dialog against a local HTTP server and checks what the user sees and gets from
 * it. A test routes a JSON answer, calls search(), waits until the tabs arrive, and then looks
 * into the tab pages, or it skips the network and hands competitions straight to updateFromHttp().
 * The static helpers for the row text and the flags are checked from data tables. The server, the
 * engine singleton and the dialog are made anew for every data row, while the folder with the flag
 * picture stays the current folder for the whole run.
 */
#include "net/HttpCompetitionWidget.h"

#include "net/CompetitionButton.h"
#include "net/HttpEngine.h"
#include "net/NetConfig.h"

#include "LocalHttpServer.h"
#include "UrlRecorder.h"
#include "TestSupport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

namespace {

// Builds one JSON object of the calendar answer. The arguments go in as they are, without
// escaping, so a quote or backslash in a name or URL would break the JSON; markup such as <i>
// passes unchanged, which tabsAndCells() relies on.
QByteArray entry(const char *date, const QByteArray &name, const char *nation, const char *place,
                 const QByteArray &url = QByteArray())
{
    return "{\"date\":\"" + QByteArray(date) + "\",\"name\":\"" + name + "\",\"nation\":\"" + nation
        + "\",\"place\":\"" + place + "\",\"url\":\"" + url + "\"}";
}

// The language folder's German flag, as the installation has it.
void writeGermanFlag(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("DE"));
    // Three stripes of 6 rows each: 0 to 5 black, 6 to 11 red, 12 to 17 gold. flags_data() expects
    // this size and probes row 8, so a change here must be made there too.
    QPixmap flag(30, 18);
    QPainter painter(&flag);
    painter.fillRect(0, 0, 30, 6, Qt::black);
    painter.fillRect(0, 6, 30, 6, Qt::red);
    painter.fillRect(0, 12, 30, 6, QColor(0xFF, 0xCC, 0x00));
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    flag.save(folder + QStringLiteral("/DE/flag.png"));
}

} // namespace

class TestHttpCompetitionWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void searchShowsRangeAndMiddle();
    void tabsAndCells();
    void staysOnScreenAsResultsArrive();
    void emptyDeliveryShowsTheSource();
    void okHandsTheCompetitionOn();
    void onlyWebLinksOpen();
    void rowText_data();
    void rowText();
    void flags_data();
    void flags();

private:
    // The labels of one tab page, found at any depth below it. The tab must exist already, so
    // callers wait for it first or add it themselves.
    QList<QLabel *> rowLabels(int tab) const;

    TestSupport::TempDir m_program;
    QString m_previousFolder;
    LocalHttpServer *m_server = nullptr;
    HttpCompetitionWidget *m_dialog = nullptr;
};

void TestHttpCompetitionWidget::initTestCase()
{
    // The flag is written before the folder becomes the current one, so that the dialogs of all
    // tests find it there.
    writeGermanFlag(m_program.path());
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_program.path());
}

void TestHttpCompetitionWidget::cleanupTestCase()
{
    // Leaves the temporary folder while m_program still exists; its destructor runs only after the
    // last test, together with the test object.
    QDir::setCurrent(m_previousFolder);
}

void TestHttpCompetitionWidget::init()
{
    // Runs before every test function and every data row. The server has to listen before its base
    // address can be handed to NetConfig, and this happens before the dialog can send a search.
    m_server = new LocalHttpServer;
    QVERIFY(m_server->start());
    NetConfig::setServerBase(m_server->base());
    HttpEngine::instance()->setDelays(1, 1);
    m_dialog = new HttpCompetitionWidget(nullptr);
}

void TestHttpCompetitionWidget::cleanup()
{
    // The dialog goes first, since its requests may still be with the engine, then the engine,
    // whose connections lead to the server. Deleting the singleton makes the next instance() call
    // build a new one, so no queue carries over.
    delete m_dialog;
    delete HttpEngine::instance();
    delete m_server;
}

QList<QLabel *> TestHttpCompetitionWidget::rowLabels(int tab) const
{
    return m_dialog->tabWidget()->widget(tab)->findChildren<QLabel *>();
}

void TestHttpCompetitionWidget::searchShowsRangeAndMiddle()
{
    // Even an answer without competitions makes one tab, which gives the waits below something to
    // wait for.
    m_server->route("/calendarquery.php", LocalResponse{200, "[]"});
    m_dialog->search(QDate(2017, 5, 20), QDate(2017, 5, 24));
    // The window, its heading and the date edit are checked right after search() returns, before
    // any answer: they depend on the two dates alone.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Wettbewerbe"));
    // The day and month names of the program's language (German until one
    // is chosen), whatever the computer's.
    QCOMPARE(m_dialog->headingLabel()->text(), QStringLiteral("<h2>Sa. Mai 20 2017 - Mi. Mai 24 2017</h2>"));
    // The middle of the range: 20 to 24 May gives 22 May.
    QCOMPARE(m_dialog->dateEdit()->date(), QDate(2017, 5, 22));
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tabWidget()->count(), 1, TestSupport::LongWaitMs);
    QCOMPARE(m_server->targets(), QList<QByteArray>{"/calendarquery.php?FROM=2017-05-20&UNTIL=2017-05-24"});

    // "go" searches two days around the date edit's date, on fresh tabs.
    m_dialog->dateEdit()->setDate(QDate(2017, 6, 10));
    m_dialog->go();
    // The old tab has to be gone as soon as go() returns, not when the answer comes. Otherwise the
    // wait for one tab would be satisfied by the old one. 10 June gives the range 8 to 12 June.
    QCOMPARE(m_dialog->tabWidget()->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tabWidget()->count(), 1, TestSupport::LongWaitMs);
    QCOMPARE(m_server->targets().last(), QByteArray("/calendarquery.php?FROM=2017-06-08&UNTIL=2017-06-12"));
}

void TestHttpCompetitionWidget::tabsAndCells()
{
    // Seven entries in five nations. GER comes first, third and fourth, so its entries have to be
    // gathered into one tab from different places in the list.
    const QByteArray json = "[" + entry("2017-05-20", "Rhein-Cup", "GER", "Worms", "https://example.org/cup") + ","
        + entry("2017-05-21", "Schweizer Meisterschaft", "SUI", "Bern") + ","
        + entry("2017-05-21", "Hessen-Pokal", "GER", "Kassel") + ","
        + entry("2017-05-22", "<i>Masters</i> & Co", "GER", "Erfurt", "javascript:alert(1)") + ","
        + entry("2017-05-22", "World Cup", "INT", "Basel") + ","
        + entry("2017-05-23", "Coppa", "ITA", "Milano") + ","
        + entry("2017-05-23", "Kunstradcup", "AUT", "Wien") + "]";
    m_server->route("/calendarquery.php", LocalResponse{200, json, "application/json"});
    m_dialog->resize(760, 420);
    m_dialog->search(QDate(2017, 5, 20), QDate(2017, 5, 24));
    QTabWidget *tabs = m_dialog->tabWidget();
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 5, TestSupport::LongWaitMs);
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i)
        labels.append(tabs->tabText(i));
    // Tabs stand in the order in which their nations first appear, not alphabetically, and INT is
    // spelled out.
    QCOMPARE(labels, (QStringList{"GER", "SUI", "international", "ITA", "AUT"}));
    // GER has its picture in the language folder and SUI has an icon without any file from this
    // test; INT and ITA have none.
    QVERIFY(!tabs->tabIcon(0).isNull());
    QVERIFY(!tabs->tabIcon(1).isNull());
    QVERIFY(tabs->tabIcon(2).isNull());
    QVERIFY(tabs->tabIcon(3).isNull());

    auto *grid = qobject_cast<QGridLayout *>(tabs->widget(0)->layout());
    QVERIFY(grid);
    QStringList cells;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // The GER entries fill the grid row by row in two columns: Rhein-Cup at 0,0,
            // Hessen-Pokal at 0,1, Masters at 1,0. The place at 1,1 stays empty, itemAtPosition()
            // returns null there, and the cell is noted as "-".
            QLayoutItem *item = grid->itemAtPosition(row, column);
            // Only the first line of the label, the name with its link, is compared; rowText()
            // covers the lines after it.
            cells.append(item ? item->widget()->findChild<QLabel *>()->text().section("<br>", 0, 0) : QString("-"));
        }
    }
    // The javascript: address gives a plain name without a link, and the markup in the name comes
    // out escaped.
    QCOMPARE(cells, (QStringList{"<b><a href=\"https://example.org/cup\">Rhein-Cup</a></b>", "<b>Hessen-Pokal</b>",
                                 "<b>&lt;i&gt;Masters&lt;/i&gt; &amp; Co</b>", "-"}));
    // Row 2 is the first one below the entries; its stretch takes up spare height there.
    QCOMPARE(grid->rowStretch(2), 10);
    QCOMPARE(tabs->widget(0)->findChildren<CompetitionButton *>().size(), 3);
    QCOMPARE(tabs->widget(0)->findChildren<CompetitionButton *>().first()->text(), QStringLiteral("OK"));

    // mkpath(".") creates the folder itself; save() would fail without it.
    QDir(TestSupport::binaryPath(QStringLiteral("artifacts"))).mkpath(QStringLiteral("."));
    QVERIFY(m_dialog->grab().save(TestSupport::binaryPath(QStringLiteral("artifacts/calendar-dialog.png"))));
}

// The results come after the window shows and widen it: at the screen's
// right edge it moves back onto the screen instead of growing past it.
void TestHttpCompetitionWidget::staysOnScreenAsResultsArrive()
{
    QString json = "[";
    for (int i = 0; i < 8; ++i)
        json += QString::fromLatin1(entry("2017-12-20", QByteArray(12, char('A' + i)), "GER", "Hohenschwangau")) + ",";
    // Takes off the comma after the eighth entry; the closing bracket is added when the route is
    // set.
    json.chop(1);
    m_server->route("/calendarquery.php", LocalResponse{200, json.toLatin1() + "]", "application/json"});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    m_dialog->search(QDate(2017, 12, 18), QDate(2017, 12, 22));
    // QRect::right() is the last column inside the area, hence the + 1. With an area of columns 0
    // to 1919 and a frame 400 wide, x becomes 1520 and the frame ends exactly at 1919.
    m_dialog->move(area.right() - m_dialog->frameGeometry().width() + 1, area.top());
    const int narrow = m_dialog->width();
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tabWidget()->count(), 1, TestSupport::LongWaitMs);
    // The window must really have grown, otherwise staying on the screen would prove nothing.
    QVERIFY(m_dialog->width() > narrow);
    QVERIFY2(area.contains(m_dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(m_dialog->x())
                            .arg(m_dialog->y())
                            .arg(m_dialog->width())
                            .arg(m_dialog->height())));
}

void TestHttpCompetitionWidget::emptyDeliveryShowsTheSource()
{
    m_server->route("/calendarquery.php", LocalResponse{200, "[]"});
    m_dialog->search(QDate(2017, 5, 20), QDate(2017, 5, 24));
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tabWidget()->count(), 1, TestSupport::LongWaitMs);
    // With no nation to name it after, the single tab carries the name and icon of the calendar's
    // source, and no rows.
    QCOMPARE(m_dialog->tabWidget()->tabText(0), NetConfig::calendarSourceName());
    QVERIFY(!m_dialog->tabWidget()->tabIcon(0).isNull());
    QCOMPARE(rowLabels(0).size(), 0);

    // Without a reader behind the delivery the source is unknown.
    QList<HttpCompetition> none;
    // updateFromHttp() adds its tab behind the existing one, at index 1; clearing the tabs is left
    // to a new search.
    m_dialog->updateFromHttp(none);
    QCOMPARE(m_dialog->tabWidget()->tabText(1), QStringLiteral("???"));
    QVERIFY(m_dialog->tabWidget()->tabIcon(1).isNull());
}

void TestHttpCompetitionWidget::okHandsTheCompetitionOn()
{
    m_server->route("/calendarquery.php",
                    LocalResponse{200, "[" + entry("2017-05-21", "Rhein-Cup", "GER", "Worms") + "]"});
    QList<Competition> chosen;
    // The lambda keeps a reference to the local list. The connection lasts beyond this function,
    // until cleanup() deletes the dialog.
    connect(m_dialog, &HttpCompetitionWidget::WettkampfSelected, this,
            [&chosen](const Competition &competition) { chosen.append(competition); });
    m_dialog->search(QDate(2017, 5, 20), QDate(2017, 5, 24));
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->tabWidget()->count(), 1, TestSupport::LongWaitMs);
    // click() emits synchronously, so the choice is in the list on the next line without waiting.
    m_dialog->tabWidget()->widget(0)->findChild<CompetitionButton *>()->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().Datum, QDate(2017, 5, 21));
    QCOMPARE(chosen.first().Ort, QStringLiteral("Worms"));
    QCOMPARE(chosen.first().Name, QStringLiteral("Rhein-Cup"));
    // A calendar entry has neither organiser nor number, so these two stay empty and 0. The choice
    // also closes the window.
    QVERIFY(chosen.first().Veranstalter.isEmpty());
    QCOMPARE(chosen.first().ID, 0);
    QVERIFY(!m_dialog->isVisible());
}

void TestHttpCompetitionWidget::onlyWebLinksOpen()
{
    UrlRecorder urls;
    HttpCompetition competition;
    competition.name = QStringLiteral("Cup");
    competition.url = QStringLiteral("https://example.org/cup");
    QList<HttpCompetition> group{competition};
    m_dialog->updateFromHttp(group);
    QLabel *label = rowLabels(0).first();
    // Emitting the label's signal takes the place of a mouse click. The second address never comes
    // from a row, but the handler has to check the scheme by itself and not rely on rowText()
    // having left the link out.
    emit label->linkActivated(QStringLiteral("https://example.org/cup"));
    emit label->linkActivated(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl("https://example.org/cup")});
}

void TestHttpCompetitionWidget::rowText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    // The part common to all rows; the date is 21 May 2017, a Sunday, in German as in the heading.
    const QString tail = QStringLiteral("</b><br>Worms<br>So. Mai 21 2017");
    QTest::newRow("no url") << "Cup" << QString() << "<b>Cup" + tail;
    QTest::newRow("web link") << "Cup" << "http://example.org/a?b=1&c=2"
                              << "<b><a href=\"http://example.org/a?b=1&amp;c=2\">Cup</a>" + tail;
    // A quote in the address becomes %22, so it cannot end the href attribute and start another
    // one.
    QTest::newRow("quote in the link") << "Cup" << "https://example.org/\"onmouseover=\"x"
                                       << "<b><a href=\"https://example.org/%22onmouseover=%22x\">Cup</a>" + tail;
    QTest::newRow("other scheme: no link") << "Cup" << "file:///etc/passwd" << "<b>Cup" + tail;
    QTest::newRow("markup in the name") << "<img src=x>" << QString() << "<b>&lt;img src=x&gt;" + tail;
}

void TestHttpCompetitionWidget::rowText()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(QString, text);
    HttpCompetition competition;
    competition.name = name;
    competition.url = url;
    competition.place = QStringLiteral("Worms");
    competition.date = QDate(2017, 5, 21);
    QCOMPARE(HttpCompetitionWidget::rowText(competition), text);
}

void TestHttpCompetitionWidget::flags_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("color");
    QTest::newRow("GER from the language folder") << "GER" << QSize(30, 18) << QPoint(0, 8) << QColor(Qt::red);
    QTest::newRow("SUI cross, vertical arm") << "SUI" << QSize(32, 32) << QPoint(16, 7) << QColor(Qt::white);
    QTest::newRow("SUI cross, horizontal arm") << "SUI" << QSize(32, 32) << QPoint(25, 18) << QColor(Qt::white);
    // The three SUI probes tell the two arms of the cross from the field around it.
    QTest::newRow("SUI field") << "SUI" << QSize(32, 32) << QPoint(2, 2) << QColor(0xFF, 0, 0);
    QTest::newRow("AUT top") << "AUT" << QSize(48, 32) << QPoint(0, 10) << QColor(0xED, 0x29, 0x39);
    // The probes sit at the stripe borders of the 32 rows: row 10 is still red, row 11 already
    // white and row 22 red again. Columns 0 and 47 are the outer edges.
    QTest::newRow("AUT middle") << "AUT" << QSize(48, 32) << QPoint(47, 11) << QColor(Qt::white);
    QTest::newRow("AUT bottom") << "AUT" << QSize(48, 32) << QPoint(0, 22) << QColor(0xED, 0x29, 0x39);
    // A default QSize is invalid (-1 x -1) and stands for "no flag expected"; the probe and the
    // colour are then not looked at.
    QTest::newRow("CZE without its file") << "CZE" << QSize() << QPoint() << QColor();
    QTest::newRow("ITA") << "ITA" << QSize() << QPoint() << QColor();
    QTest::newRow("codes are case-sensitive") << "sui" << QSize() << QPoint() << QColor();
}

void TestHttpCompetitionWidget::flags()
{
    QFETCH(QString, code);
    QFETCH(QSize, size);
    QFETCH(QPoint, probe);
    QFETCH(QColor, color);
    const QPixmap flag = HttpCompetitionWidget::flagIcon(code);
    if (!size.isValid()) {
        QVERIFY(flag.isNull());
        return;
    }
    QCOMPARE(flag.size(), size);
    QCOMPARE(flag.toImage().pixelColor(probe), color);
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestHttpCompetitionWidget)
#include "TestHttpCompetitionWidget.moc"
