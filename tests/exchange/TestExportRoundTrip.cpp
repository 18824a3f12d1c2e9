// Export and import again over a database whose names carry what a
// spreadsheet cell, an ME5 row or a paste can bring: control characters,
// markup, "%1", quotes, semicolons, right-to-left text and texts of 10 kB.
// Every written file is well-formed XML (xmllint), every entry comes back
// into a fresh database, and each value equals the stored one except for
// what the file cannot carry: characters outside XML, and in the federation
// file the cut widths and the fields it leaves out.

#include "StoredRecords.h"
#include "TestSupport.h"
#include "exchange/EntryFileLimits.h"
#include "exchange/KurasXmlExporter.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/XmlExporter.h"
#include "exchange/XmlImport.h"
#include "exchange/XmlText.h"
#include "exchange/XqzFile.h"
#include "ExportFixture.h"
#include "FederationFixture.h"
#include "ImportFixture.h"
#include "SeasonFixture.h"
#include "sheet/ACCompetitorSheet.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using namespace ImportFixture;

namespace {

// Mixes two kinds of trouble. U+0007, U+0001 and U+001B have no place in XML 1.0 and cannot come
// back; the tags, the ampersand, the quotes and the direction marks U+202B and U+202C are legal
// text that has to survive. The bare "%1" shows up any code that runs arg() over a stored value.
QString hostile()
{
    return QStringLiteral("<b>Fett</b> & %1 \"Zitat\"; ") + QChar(0x202B) + QStringLiteral("عربي")
           + QChar(0x202C) + QChar(0x07) + QStringLiteral("x") + QChar(0x01) + QChar(0x1B) + QStringLiteral("!");
}

// Counts UTF-16 units, not bytes, and overshoots by up to one seed: "Bert;" with its blank is 6
// units, so 1707 rounds give 10242, and 10241 after the last blank is trimmed. An empty seed ends
// as an empty text.
QString tenKilobytes(const QString &seed)
{
    QString text;
    while (text.size() < 10 * 1024)
        text += seed + QLatin1Char(' ');
    return text.trimmed();
}

// An empty result means well-formed, so callers compare with QString(). If xmllint cannot be
// started or runs past the wait, the text is not empty and the comparison fails, so the tool has
// to be installed for these tests.
QString xmllintErrors(const QString &file)
{
    QProcess lint;
    // xmllint reports on standard error; merged channels let the one readAll() below pick that up.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    if (!lint.waitForFinished(TestSupport::LongWaitMs))
        return QStringLiteral("xmllint did not finish");
    // The fixed words at the end keep the result non-empty when xmllint fails without printing
    // anything.
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAll()) + QStringLiteral("exit code");
}

class CountingEngine : public MeldeImportEngine
{
public:
    // Collects the name of each sheet the engine reports as an import error; importInto copies the
    // list out so that a test can demand it be empty.
    void importError(ACCompetitorSheet &sheet) override { refused << sheet.data.name; }
    QStringList refused;
};

struct Texts
{
    QStringList clubs;
    QStringList persons;
    QStringList teams;
    QStringList sheets;
};

// The texts of the records, sorted; a sheet with its points, figures and
// members' names.
Texts textsOf(MeldeListeDB &db)
{
    Texts texts;
    DalvoDBList<Club> clubs;
    // A failed read becomes a line of the list, here and for persons and teams below, so it cannot
    // pass for an empty table.
    if (!StoredRecords::clubs(db, clubs))
        texts.clubs << QStringLiteral("not read: ") + db.lastError();
    for (const Club &c : qAsConst(clubs))
        texts.clubs << c.Name + QLatin1Char('|') + c.Verband;
    DalvoDBList<Athlete> persons;
    if (!db.getAthletes(persons, nullptr, 0))
        texts.persons << QStringLiteral("not read: ") + db.lastError();
    // Ids only link members to names inside one database and stay out of the compared texts. The
    // map has to be filled before the sheets are walked; a member id without a person gives an
    // empty name.
    QHash<int, QString> names;
    for (const Athlete &p : qAsConst(persons)) {
        names.insert(p.ID, p.Vorname + QLatin1Char(' ') + p.Nachname);
        texts.persons << names.value(p.ID) + QLatin1Char('|') + p.birthDate.toString(Qt::ISODate) + QLatin1Char('|')
                             + p.uciId;
    }
    DalvoDBList<ACTeamData> teams;
    if (!StoredRecords::teams(db, teams))
        texts.teams << QStringLiteral("not read: ") + db.lastError();
    for (const ACTeamData &t : qAsConst(teams))
        texts.teams << t.name + QLatin1Char('|') + t.email;
    for (const ACCompetitorData &s : storedSheets(db)) {
        // Members are not sorted, so a change of the riders' order within a team counts as a
        // difference.
        QStringList members;
        for (int id : s.team.athletes)
            members << names.value(id);
        // The three values go into one arg() call because it replaces all places in a single pass.
        // Chained calls would put the next value into the "%1" that stands in the sheet's name.
        // The members' names are appended with + and so are not scanned for places either.
        texts.sheets << QStringLiteral("%1|%2|%3").arg(s.name, QString::number(s.team.pbBest), QString::number(s.figures.checksum()))
                            + QLatin1Char('|') + members.join(QLatin1Char('+'));
    }
    // Sorting makes the comparison independent of the order in which each database returns its
    // rows.
    for (QStringList *list : {&texts.clubs, &texts.persons, &texts.teams, &texts.sheets})
        list->sort();
    return texts;
}

// Turns the stored texts into the expected ones. It keeps the order it is given, so comparing with
// a sorted list relies on that order still holding once characters have been dropped.
QStringList carried(QStringList texts)
{
    for (QString &text : texts)
        text = xmlCarriedText(text);
    return texts;
}

// A value as the federation file carries it: cut to its width, without the
// characters XML cannot hold, its blanks simplified again on reading.
QString cutAndCarried(const QString &text, int width)
{
    // The cut comes first, so a character that is dropped later still uses up width. "Bert; "
    // repeated and cut to 30 ends in a blank, which simplified() removes: 29 characters are
    // expected.
    return xmlCarriedText(text.left(width)).simplified();
}

// The persons' names, sorted; cut to width when it is not 0.
QStringList namesOf(MeldeListeDB &db, int width)
{
    DalvoDBList<Athlete> persons;
    QStringList names;
    if (!db.getAthletes(persons, nullptr, 0))
        names << QStringLiteral("not read: ") + db.lastError();
    // Width 0 is for the imported side, whose names are taken as they are; the stored side passes
    // the file's width.
    for (const Athlete &p : qAsConst(persons)) {
        names << (width ? cutAndCarried(p.Vorname, width) + QLatin1Char('|') + cutAndCarried(p.Nachname, width)
                        : p.Vorname + QLatin1Char('|') + p.Nachname);
    }
    // Sorted after the cut, so both sides are ordered by the very texts that are compared.
    names.sort();
    return names;
}

} // namespace

// initTestCase fills m_a once, and the tests only export from it. The round trips import into m_b,
// which is replaced by each import and dropped in cleanup, so no test sees another's imported
// rows. The tests on kept elements and on a whole season build local databases of their own.
class TestExportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ownFormat_data();
    void ownFormat();
    void federationFormat();
    void keptElementsPerEntry();
    void wholeSeasonReadBack_data();
    void wholeSeasonReadBack();
    void tooManyEntriesRefusedBeforeWriting_data();
    void tooManyEntriesRefusedBeforeWriting();

private:
    MeldeListeDB *importInto(MeldeImporter &reader, const QString &name);
    void exportWith(MeldeExporter &writer);
    void exportSheets(MeldeExporter &writer, MeldeListeDB &db, const QList<int> &sheets);

    // Declared before the databases: members are destroyed in reverse order, so the databases are
    // gone before the directory that holds their files.
    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    TestSupport::ScriptedDialogs m_dialogs;
    ReglementDB m_rules;
    MeldeListeDB m_a;
    Competition m_competition;
    // Ids of the entries in m_a, the single rider first and then the pair; its size is also the
    // count announced to the writers.
    QList<int> m_sheets;
    int m_club = 0;
    // Owns the target of the last import. The pointer importInto returns is good until the next
    // import or cleanup.
    std::unique_ptr<MeldeListeDB> m_b;
    QStringList m_refused;
};

void TestExportRoundTrip::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    QVERIFY(openFresh(m_a, m_dir, QStringLiteral("A.ldb")));
    m_club = FederationFixture::addClubWithContact(m_a, QStringLiteral("RSV ") + hostile(),
                                                   QStringLiteral("vera@example.org"), hostile());
    // Bad characters sit in different fields of different persons: a control character in Anna's
    // first name, the whole mix in her last name, 10 kB in Bert's first name, and quotes, "%1" and
    // a tag in Carl's last name.
    const int anna = FederationFixture::addAthlete(m_a, QStringLiteral("Anna") + QChar(0x07), hostile(), m_club,
                                                   QDate(2004, 3, 5), 2, QStringLiteral("10012345678"));
    const int bert = FederationFixture::addAthlete(m_a, tenKilobytes(QStringLiteral("Bert;")), QStringLiteral("Bauer"),
                                                   m_club, QDate(2003, 7, 1), 1, QStringLiteral("10087654321"));
    const int carl = FederationFixture::addAthlete(m_a, QStringLiteral("Carl"), QStringLiteral("\"%1\" <i>"),
                                                   m_club, QDate(2003, 11, 20), 1, QStringLiteral("10011112222"));
    ACTeamData pair = MeldeFixture::team(tenKilobytes(hostile()), 2, {bert, carl});
    pair.email = QStringLiteral("paar@example.org");
    // The team is stored before the pair's entry, which needs its id.
    const int pairId = m_a.insertTeam(pair);
    m_sheets << ExportFixture::addEntry(m_a, m_rules, hostile(), 1, m_club, {anna}, SheetFixture::run(1020, 8));
    m_sheets << ExportFixture::addEntry(m_a, m_rules, tenKilobytes(QStringLiteral("Paar ") + hostile()), 2, m_club,
                                        {bert, carl},
                                        SheetFixture::run(2020, 4) + QLatin1Char(' ') + SheetFixture::run(2270, 8),
                                        pairId);
    QVERIFY(!m_sheets.contains(-1));
    m_competition.Name = QStringLiteral("Pokal ") + hostile();
    m_competition.Ort = QStringLiteral("Hof ") + hostile();
    m_competition.Datum = QDate(2022, 6, 12);
}

void TestExportRoundTrip::cleanup()
{
    // exportSheets leaves the shared instance pointing at the database it exported, which in some
    // tests is a local one. Clearing it keeps the next test from starting with that pointer.
    DalvoProps::instance()->setDB(nullptr);
    m_b.reset();
}

void TestExportRoundTrip::exportWith(MeldeExporter &writer)
{
    exportSheets(writer, m_a, m_sheets);
}

// The QCOMPARE and QVERIFY2 here leave only this helper, not the calling test. After a failure
// finish() is not reached, and a caller that goes on to use the file has to ask
// QTest::currentTestFailed() itself.
void TestExportRoundTrip::exportSheets(MeldeExporter &writer, MeldeListeDB &db, const QList<int> &sheets)
{
    // The instance is process-wide and the tests export from different databases, so it is set
    // anew for each export, before the sheet loads anything.
    DalvoProps::instance()->setDB(&db);
    ACCompetitorSheet sheet(&db, &m_rules, m_competition);
    for (int id : sheets) {
        QCOMPARE(sheet.loadCompetitor(id), ACCompetitorSheet::Load::Loaded);
        QVERIFY2(writer.addStarter(sheet), qPrintable(writer.error));
    }
    QVERIFY2(writer.finish(), qPrintable(writer.error));
}

// Returns null only when the database cannot be opened. A failed import merely logs both error
// texts and still hands back the database, so the caller's comparisons are what fail the test.
MeldeListeDB *TestExportRoundTrip::importInto(MeldeImporter &reader, const QString &name)
{
    m_b = std::make_unique<MeldeListeDB>();
    if (!openFresh(*m_b, m_dir, name))
        return nullptr;
    CountingEngine engine;
    if (!engine.importSheets(&reader, m_b.get(), &m_rules))
        qWarning().noquote() << "import failed:" << engine.error << reader.error;
    m_refused = engine.refused;
    return m_b.get();
}

void TestExportRoundTrip::ownFormat_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("xml") << false;
    QTest::newRow("xqz") << true;
}

void TestExportRoundTrip::ownFormat()
{
    QFETCH(bool, compressed);
    const QString file = m_dir.path(compressed ? QStringLiteral("feindlich.xqz") : QStringLiteral("feindlich.xml"));
    {
        // The block ends the writer's life before the file is checked and read.
        XmlExporter writer(file, m_sheets.size(), m_club, compressed);
        exportWith(writer);
    }
    // xmllint cannot read the compressed container, so its text is unpacked into a second file for
    // the check; the import below still reads the container itself.
    if (compressed) {
        const QString plain = m_dir.path(QStringLiteral("ausgepackt.xml"));
        QFile container(file);
        QVERIFY(container.open(QIODevice::ReadOnly));
        QFile unpacked(plain);
        QVERIFY(unpacked.open(QIODevice::WriteOnly));
        // Requiring more than 0 bytes catches a text that failed to unpack. The flush is needed
        // because QFile buffers and xmllint, a separate process, opens the file while this one is
        // still open.
        QVERIFY(unpacked.write(uncompressText(container.readAll())) > 0 && unpacked.flush());
        QCOMPARE(xmllintErrors(plain), QString());
    } else {
        QCOMPARE(xmllintErrors(file), QString());
    }

    XmlImport reader(file);
    MeldeListeDB *b = importInto(reader, QStringLiteral("B.ldb"));
    QVERIFY(b);
    QCOMPARE(m_refused, QStringList());
    const Texts before = textsOf(m_a);
    const Texts after = textsOf(*b);
    // Checked first, so that an import that lost entries shows up as a plain count and not as a
    // difference between long texts.
    QCOMPARE(after.sheets.size(), m_sheets.size());
    QCOMPARE(after.clubs, carried(before.clubs));
    QCOMPARE(after.persons, carried(before.persons));
    QCOMPARE(after.teams, carried(before.teams));
    QCOMPARE(after.sheets, carried(before.sheets));
}

// The federation file cuts names to its widths and carries no teams; the
// rest comes back as it was stored.
void TestExportRoundTrip::federationFormat()
{
    const QString file = m_dir.path(QStringLiteral("feindlich-bdr.xml"));
    {
        KurasXmlExporter writer(file, m_sheets.size(), m_club);
        exportWith(writer);
    }
    QCOMPARE(xmllintErrors(file), QString());

    KurasXmlImport reader(file);
    MeldeListeDB *b = importInto(reader, QStringLiteral("C.ldb"));
    QVERIFY(b);
    QCOMPARE(m_refused, QStringList());
    const DalvoDBList<ACCompetitorData> before = storedSheets(m_a);
    const DalvoDBList<ACCompetitorData> after = storedSheets(*b);
    // Guards the at(i) calls below. The loop pairs entries by position, so it relies on
    // storedSheets giving both databases in the same order.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after.at(i).name, cutAndCarried(before.at(i).name, 70));
        QCOMPARE(after.at(i).team.pbBest, before.at(i).team.pbBest);
        QCOMPARE(after.at(i).figures.checksum(), before.at(i).figures.checksum());
        // Only the number of members is compared per entry; their names follow for the whole
        // database, cut to 30.
        QCOMPARE(after.at(i).team.athletes.size(), before.at(i).team.athletes.size());
    }
    QCOMPARE(namesOf(*b, 0), namesOf(m_a, 30));
    DalvoDBList<Club> clubs;
    QVERIFY(StoredRecords::clubs(*b, clubs));
    // Both entries name the same club, so the import has to store it once and not once per entry.
    QCOMPARE(clubs.size(), 1);
    Club stored;
    QVERIFY(m_a.getVerein(stored, m_club).found());
    QCOMPARE(clubs.first().Name, cutAndCarried(stored.Name, 40));
}

// What the readers may keep of an entry is counted from what the writers
// write: an entry written twice keeps exactly the figure of its kind once
// more. An element added to a writer without its reader's figure fails here.
void TestExportRoundTrip::keptElementsPerEntry()
{
    using namespace EntryFileLimits;
    MeldeListeDB db;
    QVERIFY(openFresh(db, m_dir, QStringLiteral("Kept.ldb")));
    const int alpha = FederationFixture::addClubWithContact(db, QStringLiteral("RSV Alpha"), QStringLiteral("a@example.org"));
    const int beta = FederationFixture::addClubWithContact(db, QStringLiteral("RSV Beta"), QStringLiteral("b@example.org"));
    const int anna = FederationFixture::addAthlete(db, QStringLiteral("Anna"), QStringLiteral("Adler"), alpha,
                                                   QDate(2004, 3, 5), 2, QStringLiteral("10012345678"));
    const int bea = FederationFixture::addAthlete(db, QStringLiteral("Bea"), QStringLiteral("Berg"), beta,
                                                  QDate(2003, 7, 1), 2, QStringLiteral("10087654321"));
    ACTeamData pair = MeldeFixture::team(QStringLiteral("Paar"), 2, {anna, bea});
    pair.email = QStringLiteral("paar@example.org");
    const int pairId = db.insertTeam(pair);
    // Both entries carry MaxFigures figures, so the figures' share in each expected sum is
    // MaxFigures * KeptPerFigure.
    const int single = ExportFixture::addEntry(db, m_rules, QStringLiteral("Anna"), 1, alpha, {anna},
                                               SheetFixture::run(1020, MaxFigures));
    // The pair's riders belong to different clubs and the entry gets club 0, which gives the case
    // of a team without a club of its own.
    const int clubs = ExportFixture::addEntry(db, m_rules, QStringLiteral("Paar"), 2, 0, {anna, bea},
                                              SheetFixture::run(2020, MaxFigures), pairId);
    QVERIFY(single > 0 && clubs > 0 && pairId > 0);

    // Exports the sheets and returns how many elements the matching reader keeps, or -1 when the
    // export failed or the reader refuses the file. Callers subtract the count for one entry from
    // the count for the same entry twice, which cancels whatever the file keeps once.
    const auto kept = [&](MeldeExporter &&writer, const QList<int> &sheets) -> int {
        exportSheets(writer, db, sheets);
        if (QTest::currentTestFailed())
            return -1;
        // The reader is chosen by the writer's real type. Constructing it is enough to get the
        // count; Import() is not called.
        if (dynamic_cast<KurasXmlExporter *>(&writer)) {
            KurasXmlImport reader(writer.fileName);
            return reader.refused() ? -1 : reader.keptElements();
        }
        XmlImport reader(writer.fileName);
        return reader.refused() ? -1 : reader.keptElements();
    };
    const QString own = m_dir.path(QStringLiteral("kept.xml"));
    // A team of two clubs: its members carry their clubs, its Kopfdaten
    // none. A single rider: no team, her club in Kopfdaten only.
    QCOMPARE(kept(XmlExporter(own, 2, alpha, false), {clubs, clubs}) - kept(XmlExporter(own, 1, alpha, false), {clubs}),
             OwnKeptOfEntry - 2 + 2 * OwnKeptPerMember + MaxFigures * KeptPerFigure);
    // Of the two deductions, one stands for the team a single rider lacks and the other for the
    // club her member element leaves out.
    QCOMPARE(kept(XmlExporter(own, 2, alpha, false), {single, single})
                 - kept(XmlExporter(own, 1, alpha, false), {single}),
             OwnKeptOfEntry - 2 + OwnKeptPerMember - 2 + MaxFigures * KeptPerFigure);
    const QString federation = m_dir.path(QStringLiteral("kept-bdr.xml"));
    // The federation format needs no deductions: one more single rider adds the full figures for
    // entry and member.
    QCOMPARE(kept(KurasXmlExporter(federation, 2, alpha), {single, single})
                 - kept(KurasXmlExporter(federation, 1, alpha), {single}),
             FederationKeptOfEntry + FederationKeptPerMember + MaxFigures * KeptPerFigure);
}

void TestExportRoundTrip::wholeSeasonReadBack_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("compressed");
    // 20,000 entries of 30 figures keep more than the two million elements
    // the reader once took at most; the benchmark bench_roundtrip takes
    // 60,000.
    QTest::newRow("20,000 entries, xml") << 20000 << false;
    QTest::newRow("20,000 entries, xqz") << 20000 << true;
}

// A season exported through the writer is read back whole: every entry,
// person, club and team of the database.
void TestExportRoundTrip::wholeSeasonReadBack()
{
    QFETCH(int, entries);
    QFETCH(bool, compressed);
    // The reader's and writer's lines per entry would fill the test log.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // A guard, because a failing QVERIFY or QCOMPARE returns early and the filter would otherwise
    // stay on for later tests.
    const auto restoreLog = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    MeldeListeDB season;
    // The flag becomes 0 or 1 in the name, so the two rows do not share a database file in the
    // common directory.
    QVERIFY(openFresh(season, m_dir, QStringLiteral("Season%1.ldb").arg(compressed)));
    SeasonFixture::Counts stored;
    QVERIFY(SeasonFixture::fill(season, entries, &stored));
    QList<int> sheets;
    // Relies on the fresh database numbering its entries from 1 without gaps; an id that does not
    // exist fails in exportSheets, where each load has to give Loaded.
    for (int id = 1; id <= entries; ++id)
        sheets << id;
    const QString file = m_dir.path(compressed ? QStringLiteral("season.xqz") : QStringLiteral("season.xml"));
    {
        XmlExporter writer(file, entries, 0, compressed);
        exportSheets(writer, season, sheets);
    }
    XmlImport reader(file);
    // Reads without the engine and a second database, so the counts below are those of the reader
    // alone.
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    QCOMPARE(reader.entries.size(), stored.entries);
    QCOMPARE(reader.athletes.size(), stored.persons);
    QCOMPARE(reader.clubs.size(), stored.clubs);
    // Teams come back inside the entries, so one that entered several times appears several times.
    // Distinct e-mail addresses count each once, and entries without an address are passed over.
    QSet<QString> teams;
    for (const ACCompetitorData &entry : qAsConst(reader.entries)) {
        if (!entry.team.email.isEmpty())
            teams << entry.team.email;
    }
    QCOMPARE(teams.size(), stored.teams);
}

void TestExportRoundTrip::tooManyEntriesRefusedBeforeWriting_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xml") << 0;
    QTest::newRow("xqz") << 1;
    QTest::newRow("federation") << 2;
}

// More sheets than a file takes are refused at the first, with the count,
// and nothing is written.
void TestExportRoundTrip::tooManyEntriesRefusedBeforeWriting()
{
    QFETCH(int, format);
    // One above the limit. The number is only announced to the writer: m_a holds two entries, and
    // the first addStarter already has to refuse.
    const int count = EntryFileLimits::MaxEntries + 1;
    const QString file = m_dir.path(QStringLiteral("zu-viele-%1.xml").arg(format));
    std::unique_ptr<MeldeExporter> writer;
    if (format == 2)
        writer.reset(new KurasXmlExporter(file, count, m_club));
    else
        writer.reset(new XmlExporter(file, count, m_club, format == 1));
    DalvoProps::instance()->setDB(&m_a);
    ACCompetitorSheet sheet(&m_a, &m_rules, m_competition);
    QCOMPARE(sheet.loadCompetitor(m_sheets.first()), ACCompetitorSheet::Load::Loaded);
    QVERIFY(!writer->addStarter(sheet));
    QVERIFY2(writer->error.contains(QStringLiteral("umfasst %1 Skarols").arg(count)), qPrintable(writer->error));
    QVERIFY2(writer->error.contains(QStringLiteral("höchstens %1").arg(EntryFileLimits::MaxEntries)),
             qPrintable(writer->error));
    // Discard and destruction come before the directory is looked at, so anything the writer does
    // on closing is covered too.
    writer->discard();
    writer.reset();
    QVERIFY(!QFile::exists(file));
    // The wildcard also finds a partial file left under the target name with a suffix, which the
    // check for the exact name would miss.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("zu-viele*")}, QDir::Files), QStringList());
}

// The class with Q_OBJECT is declared in this source file, so its meta-object code has to be
// included here, after the class.
QTEST_MAIN(TestExportRoundTrip)
#include "TestExportRoundTrip.moc"
