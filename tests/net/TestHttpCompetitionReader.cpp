/*
 * Runs the calendar reader against a local HTTP server and checks what it delivers, what it asks
 * for and which notices it shows. init points the configured server address at a fresh server; a
 * test then scripts a route, connects a reader with listen and sends a query with run, which waits
 * until the engine is idle. Deliveries collect in m_deliveries and notices in m_dialogs, and both
 * add up over several runs within one test. One test needs no network: it calls the grouping
 * directly with a type that counts its comparisons.
 */
#include "net/HttpPortavoReader.h"

#include "net/HttpEngine.h"
#include "net/NetConfig.h"

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// Ticks the "do not tell again" box of the first notice when asked to.
class TickingDialogs : public TestSupport::ScriptedDialogs
{
public:
    bool tick = false;
    // Sets the box as the test wishes and leaves the choice of button to the scripted answer, so a
    // ticked notice is still counted like any other.
    QMessageBox::StandardButton answerWithCheckBox(const DialogRequest &request, const QString &checkBoxText,
                                                   bool *checked) override
    {
        checkBoxTexts.append(checkBoxText);
        *checked = tick;
        return answer(request);
    }
    QStringList checkBoxTexts;
};

// "GER: name, name" per delivery.
QStringList describe(const QList<QList<HttpCompetition>> &deliveries)
{
    QStringList lines;
    for (const QList<HttpCompetition> &group : deliveries) {
        QStringList names;
        for (const HttpCompetition &entry : group)
            names.append(entry.name);
        lines.append((group.isEmpty() ? QString() : group.first().nation) + ": " + names.join(", "));
    }
    return lines;
}

// A nation that counts how often it is compared with another, so that the
// grouping's work is measured by what it does, not by the clock.
struct CountedNation
{
    QString code;
    // Static, so that the const operator can raise it and all copies share one count; a test has
    // to reset it before measuring.
    static qint64 comparisons;
    bool operator==(const CountedNation &other) const
    {
        ++comparisons;
        return code == other.code;
    }
};
qint64 CountedNation::comparisons = 0;

// Hashes the same code that operator== compares, as a hash table requires: equal nations must have
// equal hashes. Hashing is not counted as a comparison.
uint qHash(const CountedNation &nation, uint seed)
{
    return qHash(nation.code, seed);
}

struct CountedEntry
{
    CountedNation nation;
    // The place of the entry in the input, by which the test recognises the order of groups and
    // entries.
    int number;
};

} // namespace

class TestHttpCompetitionReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void grouping_data();
    void grouping();
    void groupingWorkGrowsWithTheEntries_data();
    void groupingWorkGrowsWithTheEntries();
    void queryRange_data();
    void queryRange();
    void errorReplyWithArrayShowsNotice();
    void unreadAnswerShowsNoticeWithCause_data();
    void unreadAnswerShowsNoticeWithCause();

private:
    void listen(HttpPortavoReader &reader);
    void run(HttpPortavoReader &reader, const QDate &from, const QDate &until);

    LocalHttpServer *m_server = nullptr;
    TickingDialogs *m_dialogs = nullptr;
    QList<QList<HttpCompetition>> m_deliveries;
};

// The server must listen before its base is read, because the port is known only then. Delays and
// deadlines are set on an engine instance that cleanup deletes, so they have to be set again for
// each test.
void TestHttpCompetitionReader::init()
{
    m_server = new LocalHttpServer;
    QVERIFY(m_server->start());
    NetConfig::setServerBase(m_server->base());
    HttpEngine::instance()->setDelays(1, 1);
    m_dialogs = new TickingDialogs;
    m_deliveries.clear();
}

void TestHttpCompetitionReader::cleanup()
{
    // The engine goes before the server it talks to, and takes any deadline a test has set with
    // it.
    delete HttpEngine::instance();
    delete m_server;
    delete m_dialogs;
}

// Call it once for each reader and before run: a second connection would record every group twice,
// and one made later would miss deliveries. The group comes by reference and is copied into the
// list.
void TestHttpCompetitionReader::listen(HttpPortavoReader &reader)
{
    connect(&reader, &HttpCompetitionReader::competitionsReceived, this,
            [this](QList<HttpCompetition> &group) { m_deliveries.append(group); });
}

// The condition is tested at once, so the wait relies on query having registered its request
// before it returns. On a timeout the macro leaves only this helper: the test is marked as failed,
// but the lines after the call still run.
void TestHttpCompetitionReader::run(HttpPortavoReader &reader, const QDate &from, const QDate &until)
{
    reader.query(from, until);
    QTRY_COMPARE_WITH_TIMEOUT(HttpEngine::instance()->pendingRequests(), 0, TestSupport::LongWaitMs);
}

void TestHttpCompetitionReader::grouping_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("deliveries");
    // Builds the JSON by joining strings without escaping, so the arguments must not contain
    // quotes or backslashes.
    auto entry = [](const char *date, const char *name, const char *nation, const char *place = "Ort",
                    const char *source = "") {
        return QByteArray("{\"date\":\"") + date + "\",\"name\":\"" + name + "\",\"nation\":\"" + nation
            + "\",\"place\":\"" + place + "\",\"source\":\"" + source + "\"}";
    };
    const QByteArray national = NetConfig::nationalCalendarSource().toUtf8();
    // An array without usable entries still leads to one delivery, an empty one. Answers that are
    // no array, further down, lead to none at all.
    QTest::newRow("empty array") << QByteArray("[]") << QStringList{": "};
    QTest::newRow("groups by first appearance")
        << "[" + entry("2017-05-20", "a", "GER") + "," + entry("2017-05-21", "b", "SUI") + ","
               + entry("2017-05-22", "c", "GER") + "," + entry("2017-05-22", "d", "INT") + "]"
        << QStringList{"GER: a, c", "SUI: b", "INT: d"};
    // Nations are compared as they are written: an empty one forms a group, and the lower-case ger
    // is not turned into GER.
    QTest::newRow("empty nation is a group of its own")
        << "[" + entry("2017-05-20", "a", "") + "," + entry("2017-05-21", "b", "ger") + "]"
        << QStringList{": a", "ger: b"};
    // An entry moves to INT only when three things hold together: nation GER, the national
    // calendar as source, and "(INT)" in capitals in the place. Entries b, c and d each miss one
    // of them and keep their nation.
    QTest::newRow("international entry of the national calendar")
        << "[" + entry("2017-05-20", "a", "GER", "Worms (INT)", national) + ","
               + entry("2017-05-21", "b", "GER", "Worms (INT)", "elsewhere.example") + ","
               + entry("2017-05-21", "c", "AUT", "Wien (INT)", national) + ","
               + entry("2017-05-21", "d", "GER", "Worms (int)", national) + "]"
        << QStringList{"INT: a", "GER: b, d", "AUT: c"};
    // The undated SUI entry leaves no trace, not even an empty group, so entries without a date
    // drop out before the grouping. The bare 7 stands for an element that is no object.
    QTest::newRow("entries without date are skipped")
        << "[{\"name\":\"no date\",\"nation\":\"GER\"},{\"date\":null,\"name\":\"null\",\"nation\":\"SUI\"},"
               + entry("2017-05-21", "b", "AUT") + ",7]"
        << QStringList{"AUT: b"};
    QTest::newRow("only undated entries") << QByteArray("[{\"name\":\"x\"}]") << QStringList{": "};
    // The query runs from the 20th to the 24th: both end days stay, the days just outside go, and
    // so does a date in another notation.
    QTest::newRow("range is inclusive")
        << "[" + entry("2017-05-19", "before", "GER") + "," + entry("2017-05-20", "first", "GER") + ","
               + entry("2017-05-24", "last", "GER") + "," + entry("2017-05-25", "after", "GER") + ","
               + entry("20.05.2017", "unreadable date", "GER") + "]"
        << QStringList{"GER: first, last"};
    // Unlike an undated entry, one outside the range still opens its group: SUI comes first and is
    // delivered empty. The range is therefore applied after the grouping.
    QTest::newRow("group emptied by the range")
        << "[" + entry("2017-06-01", "later", "SUI") + "," + entry("2017-05-21", "b", "GER") + "]"
        << QStringList{": ", "GER: b"};
    QTest::newRow("object instead of array") << QByteArray("{\"date\":\"2017-05-21\"}") << QStringList{};
    QTest::newRow("no JSON") << QByteArray("<html>busy</html>") << QStringList{};
    QByteArray nations = "[";
    QStringList groups;
    // Exactly maxNations different nations, the largest answer still shown; the test of unread
    // answers uses one more.
    for (int i = 0; i < HttpPortavoReader::maxNations; ++i) {
        const QByteArray nation = "N" + QByteArray::number(i);
        nations += (i ? "," : "") + entry("2017-05-21", "a", nation.constData());
        groups << QStringLiteral("N%1: a").arg(i);
    }
    QTest::newRow("as many nations as a calendar knows") << nations + "]" << groups;
}

void TestHttpCompetitionReader::grouping()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, deliveries);
    m_server->route("/calendarquery.php", LocalResponse{200, json, "application/json"});
    HttpPortavoReader reader;
    listen(reader);
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    // Compares content and order of the deliveries. An empty list means that the signal never
    // came, while ": " means that it came with an empty group.
    QCOMPARE(describe(m_deliveries), deliveries);
    QCOMPARE(m_dialogs->count(), 0);
}

void TestHttpCompetitionReader::groupingWorkGrowsWithTheEntries_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("nations");
    // Both rows have the same number of entries, so the same bound applies whether there are few
    // groups or as many as entries. The number of nations must divide the entries evenly, as the
    // test expects groups of equal size.
    QTest::newRow("a few nations, as real answers") << 6000 << 30;
    QTest::newRow("a nation of its own for every entry") << 6000 << 6000;
}

// An answer may name as many nations as it has entries (the limit on
// nations is judged after the grouping): the grouping compares each entry
// with a bounded number of nations, never with every group before it.
void TestHttpCompetitionReader::groupingWorkGrowsWithTheEntries()
{
    QFETCH(int, entries);
    QFETCH(int, nations);
    QList<CountedEntry> answer;
    // The nations take turns, so entry g is the first of group g. With 6000 entries and 30
    // nations, group 0 holds the entries 0, 30, 60 and so on, 200 in all.
    for (int i = 0; i < entries; ++i)
        answer.append({{QStringLiteral("N%1").arg(i % nations)}, i});
    // The counter outlives a data row, so without the reset the second row would include the work
    // of the first.
    CountedNation::comparisons = 0;
    const QList<QList<CountedEntry>> groups = HttpPortavoReader::groupByNation(answer);
    const qint64 comparisons = CountedNation::comparisons;
    QCOMPARE(groups.size(), nations);
    for (int g = 0; g < groups.size(); ++g) {
        QCOMPARE(groups.at(g).first().number, g);
        QCOMPARE(groups.at(g).size(), entries / nations);
        QCOMPARE(groups.at(g).last().nation.code, QStringLiteral("N%1").arg(g));
    }
    // Allows 12000 comparisons for 6000 entries. Searching all earlier groups for each entry would
    // take 0 + 1 + ... + 5999, about 18 million, when every entry has its own nation.
    QVERIFY2(comparisons <= 2 * qint64(entries),
             qPrintable(QStringLiteral("%1 comparisons for %2 entries").arg(comparisons).arg(entries)));
}

void TestHttpCompetitionReader::queryRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("until");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("both") << QDate(2017, 5, 20) << QDate(2017, 5, 24)
                          << QByteArray("/calendarquery.php?FROM=2017-05-20&UNTIL=2017-05-24");
    // The fixed clock stands on the first of March in a year without a leap day, so yesterday also
    // crosses the end of a month.
    QTest::newRow("no dates: yesterday to tomorrow")
        << QDate() << QDate() << QByteArray("/calendarquery.php?FROM=2026-02-28&UNTIL=2026-03-02");
    // A missing end is placed two days from the given one: from the 20th the query runs until the
    // 22nd, and until the 20th it starts on the 18th.
    QTest::newRow("only from") << QDate(2017, 5, 20) << QDate()
                               << QByteArray("/calendarquery.php?FROM=2017-05-20&UNTIL=2017-05-22");
    QTest::newRow("only until") << QDate() << QDate(2017, 5, 20)
                                << QByteArray("/calendarquery.php?FROM=2017-05-18&UNTIL=2017-05-20");
}

void TestHttpCompetitionReader::queryRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, until);
    QFETCH(QByteArray, target);
    // Must exist before the query, since the default dates are worked out from the current day,
    // and it stays in force until the test returns.
    TestSupport::FixedClock clock(QDate(2026, 3, 1));
    m_server->route("/calendarquery.php", LocalResponse{200, "[]"});
    HttpPortavoReader reader;
    listen(reader);
    run(reader, from, until);
    // Comparing the whole list also proves that just one request was sent. It returns on failure,
    // so first() below has an element to read.
    QCOMPARE(m_server->targets(), QList<QByteArray>{target});
    // The server stores header names in lower case, whatever the client sent.
    QCOMPARE(m_server->requests.first().headers.value("user-agent"), QByteArray("Tessro-HttpEngine"));
}

// An error page in JSON is still shown, with one notice per group until
// the user asks not to be told again.
void TestHttpCompetitionReader::errorReplyWithArrayShowsNotice()
{
    const QByteArray json = "[{\"date\":\"2017-05-21\",\"name\":\"a\",\"nation\":\"GER\"},"
                            "{\"date\":\"2017-05-21\",\"name\":\"b\",\"nation\":\"SUI\"}]";
    m_server->route("/calendarquery.php", LocalResponse{503, json});
    HttpPortavoReader reader;
    listen(reader);
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    QCOMPARE(describe(m_deliveries), (QStringList{"GER: a", "SUI: b"}));
    // One notice for each of the two groups, although both come from one answer.
    QCOMPARE(m_dialogs->count(), 2);
    QCOMPARE(m_dialogs->lastTitle(), QStringLiteral("CompetitionReader"));
    QCOMPARE(m_dialogs->lastText(), "Es konnten nicht alle Daten von <b>" + reader.sourceName()
                                        + "</b> gelesen werden.");
    QCOMPARE(m_dialogs->checkBoxTexts.first(), QStringLiteral("nicht erneut informieren."));

    // The box is ticked in the first notice of this run, which already silences the one for its
    // second group: the count rises from 2 to 3, not to 4. The run after it adds none.
    m_dialogs->tick = true;
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    QCOMPARE(m_dialogs->count(), 3);
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    QCOMPARE(m_dialogs->count(), 3);
    // Three runs with two groups each: ticking the box stops the notices, not the deliveries.
    QCOMPARE(m_deliveries.size(), 6);
}

void TestHttpCompetitionReader::unreadAnswerShowsNoticeWithCause_data()
{
    QTest::addColumn<LocalResponse>("answer");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<QString>("cause");
    const QByteArray start = "[{\"date\":\"2017-05-21\",\"name\":\"a\",\"nation\":\"GER\"},";
    LocalResponse flood{200, start, "application/json"};
    // Twice the limit, so the reply is cut off well before its end. Chunked framing declares no
    // length, which leaves the engine only the bytes received to judge by.
    flood.fillBytes = 2 * HttpEngine::maxReplyBytes;
    flood.framing = LocalResponse::Chunked;
    QTest::newRow("endless entries") << flood << HttpEngine::answerDeadlineMs
                                     << "Die Antwort des Servers ist größer als erwartet (mehr als 16 MB); sie "
                                        "wurde abgebrochen.";
    // One byte every 50 ms: never silent for long, never at its end.
    LocalResponse trickle{200, start + QByteArray(400, ' ') + "]", "application/json", false, 1, 50};
    QTest::newRow("a trickle past the deadline")
        << trickle << 1000
        << "Die Antwort des Servers war nach 1 Sekunden noch nicht vollständig; sie wurde abgebrochen. Versuchen "
           "Sie es später noch einmal.";
    QByteArray nations = "[";
    // The loop includes maxNations itself, so the answer names one nation more than allowed, the
    // 301 of the expected text.
    for (int i = 0; i <= HttpPortavoReader::maxNations; ++i)
        nations += QByteArray(i ? "," : "") + "{\"date\":\"2017-05-21\",\"name\":\"a\",\"nation\":\"N" + QByteArray::number(i) + "\"}";
    QTest::newRow("more nations than a calendar knows")
        << LocalResponse{200, nations + "]", "application/json"} << HttpEngine::answerDeadlineMs
        << "Die Antwort nennt 301 Nationen, mehr als ein Kalender kennt; sie wird nicht angezeigt.";
}

// An answer the engine cut off is not read, nor one that would give the
// dialog a tab for each of its nations: the notice says why the calendar
// stays empty, and the answer is not asked for again.
void TestHttpCompetitionReader::unreadAnswerShowsNoticeWithCause()
{
    QFETCH(LocalResponse, answer);
    QFETCH(int, deadlineMs);
    QFETCH(QString, cause);
    // Set before the query, so that the deadline applies to its request; the rows that test other
    // limits pass the engine's usual value.
    HttpEngine::instance()->setDeadlineMs(deadlineMs);
    m_server->route("/calendarquery.php", answer);
    HttpPortavoReader reader;
    listen(reader);
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    // The reader still delivers once, with an empty group, so a listener learns that the query is
    // over.
    QCOMPARE(describe(m_deliveries), QStringList{": "});
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->lastText(), "Es konnten nicht alle Daten von <b>" + reader.sourceName()
                                        + "</b> gelesen werden.<br><br>" + cause);
    // One request on record shows that the engine did not try again after giving up on the answer.
    QCOMPARE(m_server->count("/calendarquery.php"), 1);

    // The cause belongs to that answer alone.
    m_server->route("/calendarquery.php", LocalResponse{503, "[]"});
    // The same reader is used again on purpose: a cause kept from the first answer would show up
    // in this second notice, which must end after the general sentence.
    run(reader, QDate(2017, 5, 20), QDate(2017, 5, 24));
    QCOMPARE(m_dialogs->lastText(), "Es konnten nicht alle Daten von <b>" + reader.sourceName()
                                        + "</b> gelesen werden.");
}

QTEST_MAIN(TestHttpCompetitionReader)
#include "TestHttpCompetitionReader.moc"
