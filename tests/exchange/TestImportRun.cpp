// The import run over a real data database: new and identical sheets, the
// rule-year comparison, teams matched by their members, the duplicate
// question, and runs refused half way: the addresses stay, no sheet is stored.

#include "exchange/MeldeImportEngine.h"
#include "ImportFixture.h"
#include "MeldeFixture.h"
#include "SheetFixture.h"
#include "TableReader.h"
#include "sheet/ACCompetitorSheet.h"

#include <QtTest>

using namespace ImportFixture;

namespace {

// Records the sheets handed to the editor hooks, whether an editor would
// have opened inside the import's transaction, and how many boxes the
// dialog seam had shown when each editor opened.
class RecordingEngine : public MeldeImportEngine
{
public:
    // Only records the call: the sheet is neither corrected nor saved here, so a faulty sheet adds
    // no row to starter. sheetStepsInFileOrder counts on that when it expects 0 stored sheets.
    void importError(ACCompetitorSheet &sheet) override
    {
        failed << sheet.data.name;
        opened(sheet);
    }
    // Returns without saving as well, so a run that sends its sheets here can be checked by the
    // number of names in edited; ruleYear expects 2, one for each entry of fillReader.
    void editSheet(ACCompetitorSheet &sheet) override
    {
        edited << sheet.data.name;
        opened(sheet);
    }

    QStringList failed;
    QStringList edited;
    bool openedInTransaction = false;
    // Not owned. It may stay null in tests that don't look at the order of boxes and editors;
    // opened() then notes 0 boxes.
    const TestSupport::ScriptedDialogs *dialogs = nullptr;
    // One number for each editor, of either hook, in the order of the calls. metInOrder rebuilds
    // the sequence of boxes and editors from it.
    QList<int> editorsAfterBoxes;

private:
    // Both hooks end here. The sheet's db pointer is dereferenced, so it must be set by the time
    // the engine calls a hook.
    void opened(ACCompetitorSheet &sheet)
    {
        // The flag is sticky: a single editor opened inside a transaction leaves it true for the
        // rest of the run, whatever later editors find.
        openedInTransaction |= sheet.db->inTransaction();
        editorsAfterBoxes << (dialogs ? dialogs->count() : 0);
    }
};

// What the user met of a run, in order: "editor", "question" (a duplicate),
// "notice" (a renamed team), "report" and any other box by its text.
QStringList metInOrder(const RecordingEngine &engine, const TestSupport::ScriptedDialogs &dialogs, int firstBox)
{
    QStringList met;
    // Starts behind the boxes of earlier runs in the same test, which share the dialogs object and
    // would otherwise be counted as part of this run.
    int box = firstBox;
    // Captures box by reference, so each call goes on where the last one stopped and no box is
    // listed twice. If end has been reached already, as with two editors and no box between them,
    // nothing is added.
    auto boxesUpTo = [&](int end) {
        for (; box < end; ++box) {
            const QString text = dialogs.requests.at(box).text;
            // The three fragments must match the program's messages letter for letter. A box that
            // matches none is listed with its full text, so a reworded message shows up readably
            // in the failed comparison.
            if (text.contains(QStringLiteral("exisitiert")))
                met << QStringLiteral("question");
            else if (text.contains(QStringLiteral("wurde automatisch angepaßt")))
                met << QStringLiteral("notice");
            else if (text.contains(QStringLiteral("Skarols übernommen")))
                met << QStringLiteral("report");
            else
                met << text;
        }
    };
    // With firstBox 1, one editor noted after 1 box and 3 boxes in the end, boxesUpTo(1) adds
    // nothing, "editor" follows, and the last call adds boxes 1 and 2: editor, question, report.
    for (int shownBefore : engine.editorsAfterBoxes) {
        boxesUpTo(shownBefore);
        met << QStringLiteral("editor");
    }
    // Boxes shown after the last editor, the closing report among them, belong to no entry of
    // editorsAfterBoxes and would be lost without this call.
    boxesUpTo(dialogs.count());
    return met;
}

// The common input: one club, two persons, two single entries. Rows refer to each other by
// position counted from 1, so club 1 is RSV Alpha and athlete 2 is Bert. The lists are assigned,
// not extended, so a test must make its changes after this call. The default year is that of the
// rules opened in initTestCase, so the run asks nothing about the year.
void fillReader(TableReader &reader, int year = 2022)
{
    reader.year = year;
    reader.clubRows = {{"RSV Alpha", "BDR"}};
    reader.personRows = {{"Anna", "Adler", 1}, {"Bert", "Bauer", 1}};
    EntryRow anna{"Anna Adler", 1, {1}};
    anna.program = QStringLiteral("1101a 1105a");
    anna.email = QStringLiteral("anna@example.org");
    EntryRow bert{"Bert Bauer", 1, {2}};
    bert.program = QStringLiteral("1020a 1021a");
    reader.entryRows = {anna, bert};
}

} // namespace

// The rules database is opened once for the whole class, while the data database and the scripted
// dialogs are made anew for each test function and each data row. Row counts and box counts
// therefore start from zero in each case and need no correction for earlier ones.
class TestImportRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newSheetsThenTheSameFileAgain();
    void ruleYear_data();
    void ruleYear();
    void teamWithSameMembersTakesStoredTeam();
    void duplicateUnderAnotherName_data();
    void duplicateUnderAnotherName();
    void failedTeamStopsTheRun_data();
    void failedTeamStopsTheRun();
    void entryOfDroppedClubHasNoClub();
    void fileWithoutEntries();
    void editorSavesJoinTheAddresses_data();
    void editorSavesJoinTheAddresses();
    void unnamedSheetGetsTeamName_data();
    void unnamedSheetGetsTeamName();
    void sheetStepsInFileOrder_data();
    void sheetStepsInFileOrder();

private:
    int questions() const;

    // Declared before m_rules and so destroyed after it: the directory outlives the database that
    // was opened in it.
    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
    // Both pointers are valid only between init() and cleanup(), which create and delete the
    // objects.
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
};

// The variant's date makes 2022 the rule year the files are compared with; the rows of ruleYear
// are chosen around it.
void TestImportRun::initTestCase()
{
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
}

// The dialogs come first, so that they are in place while the database is opened, and they go last
// in cleanup().
void TestImportRun::init()
{
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(openFresh(*m_db, m_dir, QStringLiteral("TessroMelde.ldb")));
}

// The process-wide properties must let go of the database before it is deleted, or they would keep
// a dangling pointer into the next test.
void TestImportRun::cleanup()
{
    DalvoProps::instance()->setDB(nullptr);
    delete m_db;
    delete m_dialogs;
}

// Counts the boxes that are more than information. The closing report doesn't count, so a quiet
// run gives 0, while the critical box for the year 2007 counts as 1. The count covers all runs
// since init(), not just the last one.
int TestImportRun::questions() const
{
    int asked = 0;
    for (const DialogRequest &request : m_dialogs->requests)
        asked += request.icon != QMessageBox::Information ? 1 : 0;
    return asked;
}

void TestImportRun::newSheetsThenTheSameFileAgain()
{
    TableReader first;
    fillReader(first);
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&first, m_db, &m_rules));
    QVERIFY2(engine.failed.isEmpty(), qPrintable(engine.failed.join(',')));
    QVERIFY(engine.report.contains("<b>2 neue</b> Skarols übernommen<br><b>0 identische</b> Skarols ignoriert"));
    QVERIFY(engine.report.contains("<b>1 neue</b> Teams übernommen"));
    QCOMPARE(engine.sheetIds.size(), 2);
    QCOMPARE(rowCount(*m_db, "starter"), 2);
    QCOMPARE(questions(), 0);
    // The report is the last box of the run and shows the same text the engine keeps.
    QCOMPARE(m_dialogs->lastText(), engine.report);

    // A new reader and a new engine with the same rows: what is recognised as identical can only
    // come from the database, not from state left in the first engine.
    TableReader again;
    fillReader(again);
    RecordingEngine second;
    QVERIFY(second.importSheets(&again, m_db, &m_rules));
    QVERIFY(second.report.contains("<b>0 neue</b> Vereine übernommen<br><b>1 identische</b>"));
    QVERIFY(second.report.contains("<b>0 neue</b> Sportler übernommen<br><b>2 identische</b>"));
    QVERIFY(second.report.contains("<b>0 neue</b> Skarols übernommen<br><b>2 identische</b> Skarols ignoriert"));
    QCOMPARE(rowCount(*m_db, "starter"), 2);
    QCOMPARE(rowCount(*m_db, "Teams"), 1);
    QCOMPARE(questions(), 0);
}

// An answer of -1 means that no box is expected and none is queued. The columns listed and
// notListed hold years separated by blanks; an empty string checks nothing.
void TestImportRun::ruleYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("notListed");
    QTest::addColumn<bool>("updateHint");
    QTest::addColumn<int>("edited");

    QTest::newRow("2007 is refused") << 2007 << int(QMessageBox::Ok) << false << "" << "" << false << 0;
    // The list starts after the file's own year: for 2012 it has the changes from 2014 on, but not
    // 2012 itself.
    QTest::newRow("2012 accepted goes to the editors")
        << 2012 << int(QMessageBox::Yes) << true << "2014 2016 2020 2021 2022" << "2011 2012" << false << 2;
    QTest::newRow("2012 declined") << 2012 << int(QMessageBox::No) << false << "2014 2022" << "2012" << false << 0;
    // A file newer than the rules: only 2022 is listed, together with the request to update the
    // software.
    QTest::newRow("2023 asks for an update") << 2023 << int(QMessageBox::Yes) << true << "2022"
                                             << "2011 2012 2014 2016 2020 2021" << true << 2;
    QTest::newRow("2009 lists the latest change") << 2009 << int(QMessageBox::Yes) << true << "2022"
                                                  << "2011 2020" << false << 2;
    QTest::newRow("2022 asks nothing") << 2022 << -1 << true << "" << "" << false << 0;
}

void TestImportRun::ruleYear()
{
    QFETCH(int, year);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QString, listed);
    QFETCH(QString, notListed);
    QFETCH(bool, updateHint);
    QFETCH(int, edited);
    // A club stored beforehand, so that the refused runs can tell existing from imported: 2 rows
    // in vereine are this one and RSV Alpha from the file, while the report counts 1 new.
    MeldeFixture::addClub(*m_db, 3, QStringLiteral("RV Beta"));
    TableReader reader;
    fillReader(reader, year);
    // The answer must be queued before the run, as the box is shown and answered inside
    // importSheets().
    if (answer >= 0)
        m_dialogs->enqueue(QMessageBox::StandardButton(answer));
    RecordingEngine engine;
    QCOMPARE(engine.importSheets(&reader, m_db, &m_rules), result);
    QCOMPARE(engine.edited.size(), edited);
    // Editors wait for the user, so none may open while the run holds a transaction. The flag is
    // also false when no editor opened; the size of edited tells these cases apart.
    QVERIFY(!engine.openedInTransaction);
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(questions(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        // The question about the year is the first box of the run; the report, read with
        // lastText() below, is the last.
        const DialogRequest &asked = m_dialogs->requests.first();
        QCOMPARE(asked.title, QStringLiteral("Tessro-Qt Importer"));
        QCOMPARE(asked.icon, year <= 2007 ? QMessageBox::Critical : QMessageBox::Question);
        // The colon ties the match to the list's headings, so a year that the text merely mentions
        // without one doesn't count as listed.
        for (const QString &item : listed.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(asked.text.contains(item + QLatin1Char(':')), qPrintable(item));
        for (const QString &item : notListed.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(!asked.text.contains(item + QLatin1Char(':')), qPrintable(item));
        QCOMPARE(asked.text.contains(QStringLiteral("Bitte aktualisieren Sie ihre Software!")), updateHint);
    }
    if (!result) {
        // The clubs, persons and teams of the file stay stored; no sheet is,
        // and the report says exactly that.
        QCOMPARE(rowCount(*m_db, "vereine"), 2);
        QCOMPARE(rowCount(*m_db, "sportler"), 2);
        QCOMPARE(rowCount(*m_db, "Teams"), 1);
        QCOMPARE(rowCount(*m_db, "starter"), 0);
        const QString report = m_dialogs->lastText();
        QCOMPARE(report, engine.report);
        QVERIFY(report.contains(QStringLiteral("<b>1 neue</b> Vereine übernommen")));
        QVERIFY(report.contains(QStringLiteral("<b>2 neue</b> Sportler übernommen")));
        QVERIFY(report.contains(QStringLiteral("<b>1 neue</b> Teams übernommen")));
        QVERIFY(report.contains(QStringLiteral("<b>Keine</b> Skarols übernommen")));
        QVERIFY(!report.contains(QStringLiteral("nichts gespeichert")));
    }
}

void TestImportRun::teamWithSameMembersTakesStoredTeam()
{
    TableReader first;
    fillReader(first);
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&first, m_db, &m_rules));
    const int teamID = engine.entries.first().team.ID;
    QVERIFY(teamID > 0);
    ACTeamData stored;
    QVERIFY(m_db->getTeam(stored, teamID).found());
    // Renamed in the database only. The file still brings the old name, so finding the same ID and
    // the name "Gespeichert" in the second run shows that the team was matched by its members and
    // that the stored name wins.
    stored.setName(QStringLiteral("Gespeichert"));
    QVERIFY(m_db->updateTeam(stored));

    TableReader newer;
    fillReader(newer);
    // A longer program makes this a different sheet from the stored one, while the members, and
    // with them the team, stay the same.
    newer.entryRows.first().program = QStringLiteral("1101a 1105a 1020a");
    newer.entryRows.first().pbDate = QDate(2022, 5, 1);
    newer.entryRows.first().pbBest = 4250;
    newer.entryRows.first().pbPlace = QStringLiteral("Ulm");
    RecordingEngine second;
    QVERIFY(second.importSheets(&newer, m_db, &m_rules));
    QVERIFY(second.report.contains("<b>0 neue</b> Teams übernommen<br><b>1</b> Teams <b>aktualisiert</b>"));
    QCOMPARE(second.entries.first().team.ID, teamID);
    QCOMPARE(second.entries.first().team.name, QStringLiteral("Gespeichert"));
    QVERIFY(m_db->getTeam(stored, teamID).found());
    QCOMPARE(stored.pbDate, QDate(2022, 5, 1));
    QCOMPARE(int(stored.pbBest), 4250);
    QCOMPARE(rowCount(*m_db, "Teams"), 1);

    // A best result dated 2021 is older than the stored one of 2022: the team counts as identical
    // and is not updated.
    TableReader older;
    fillReader(older);
    older.entryRows.first().pbDate = QDate(2021, 5, 1);
    RecordingEngine third;
    QVERIFY(third.importSheets(&older, m_db, &m_rules));
    QVERIFY(third.report.contains("<b>0</b> Teams <b>aktualisiert</b><br><b>1 identische</b> Teams"));
}

// The first run stores 2 sheets. Bert's comes again unchanged and is never added, so only the
// answer for Anna's decides between 2 and 3.
void TestImportRun::duplicateUnderAnotherName_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("sheets");

    QTest::newRow("No counts it as identical") << int(QMessageBox::No) << 2;
    QTest::newRow("Yes stores it again") << int(QMessageBox::Yes) << 3;
}

void TestImportRun::duplicateUnderAnotherName()
{
    QFETCH(int, answer);
    QFETCH(int, sheets);
    TableReader first;
    fillReader(first);
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&first, m_db, &m_rules));

    TableReader renamed;
    fillReader(renamed);
    // Only the name differs; athlete and program stay as stored, which is what makes the run ask
    // instead of passing over the sheet in silence.
    renamed.entryRows.first().name = QStringLiteral("Anna Kür");
    m_dialogs->enqueue(QMessageBox::StandardButton(answer));
    RecordingEngine second;
    QVERIFY(second.importSheets(&renamed, m_db, &m_rules));
    QCOMPARE(questions(), 1);
    // Box 0 is the report of the first run, so the question is box 1.
    const DialogRequest &asked = m_dialogs->requests.at(1);
    QVERIFY(asked.text.startsWith(QStringLiteral("Der Skarol <b>Anna Kür</b> exisitiert bereits unter folgenden "
                                                 "Namen:<ul><li>Anna Adler</li></ul>")));
    // No is the default, so confirming the box without reading it doesn't store the sheet a second
    // time.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(rowCount(*m_db, "starter"), sheets);
}

void TestImportRun::failedTeamStopsTheRun_data()
{
    QTest::addColumn<int>("substitutes");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told");
    // Each row fails for its own reason only: three substitutes without a trigger here, and a
    // single substitute with the trigger below.
    QTest::newRow("more substitutes than the table holds") << 3 << QString() << QStringLiteral("Ersatzsportler");
    // One statement refused while the run's transaction stays open.
    QTest::newRow("the insert refused")
        << 1 << QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Teams BEGIN SELECT RAISE(ABORT, 'kein Platz'); END;")
        << QStringLiteral("kein Platz");
}

// An entry whose team cannot be stored would be stored without it: the run
// stops, takes back what it stored and says why.
void TestImportRun::failedTeamStopsTheRun()
{
    QFETCH(int, substitutes);
    QFETCH(QString, refusal);
    QFETCH(QString, told);
    TableReader reader;
    fillReader(reader);
    reader.personRows << PersonRow{"Carla", "Clausen"} << PersonRow{"Dora", "Dietz"} << PersonRow{"Emil", "Ernst"};
    // Anna and Bert are persons 1 and 2, so the added ones are 3 to 5. mid(0, 3) takes all of them
    // as substitutes, mid(0, 1) just Carla.
    reader.entryRows = {{"Anna Adler", 1, {1}, QList<int>{3, 4, 5}.mid(0, substitutes)}};
    if (!refusal.isEmpty())
        QVERIFY(m_db->exec(refusal));
    RecordingEngine engine;
    QVERIFY(!engine.importSheets(&reader, m_db, &m_rules));
    QVERIFY2(engine.error.contains(told), qPrintable(engine.error));
    QVERIFY2(engine.error.contains(QStringLiteral("Es wurde nichts gespeichert")), qPrintable(engine.error));
    // Unlike after a refused rule year, clubs and persons are gone too: the failure takes back the
    // whole run, not only the sheets.
    for (const char *table : {"vereine", "sportler", "Teams", "starter"})
        QCOMPARE(rowCount(*m_db, table), 0);
    QVERIFY(!m_db->inTransaction());
}

// RV Beta is named by an entry but by no person, and the run doesn't store it. The entry that
// pointed to it must end with club 0, not with an ID that has no row behind it.
void TestImportRun::entryOfDroppedClubHasNoClub()
{
    TableReader reader;
    fillReader(reader);
    reader.clubRows << ClubRow{"RV Beta"};
    reader.entryRows.first().club = 2;
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&reader, m_db, &m_rules));
    QCOMPARE(rowCount(*m_db, "vereine"), 1);
    QCOMPARE(engine.entries.first().clubID, 0);
    QueryResult negative;
    // Looks at the stored rows as well, since a negative placeholder for the club could reach the
    // table even if the entry in memory reads 0.
    QVERIFY(m_db->query("SELECT ID FROM starter WHERE Verein < 0;", negative));
    QCOMPARE(negative.rows.size(), 0);
}

// Having no entries is not a failure: the run returns true and stores the two persons. The message
// is left in error for the caller, and no box is shown, not even the report.
void TestImportRun::fileWithoutEntries()
{
    TableReader reader;
    fillReader(reader);
    reader.entryRows.clear();
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&reader, m_db, &m_rules));
    QVERIFY2(engine.error.startsWith(QStringLiteral("Die Datei <b>%1</b> enthält kein Skarol;").arg(reader.fileName)),
             qPrintable(engine.error));
    QCOMPARE(m_dialogs->count(), 0);
    QCOMPARE(rowCount(*m_db, "sportler"), 2);
}

void TestImportRun::editorSavesJoinTheAddresses_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("personsSaved");
    QTest::addColumn<int>("clubs");
    QTest::addColumn<int>("persons");

    // Both persons are saved and the run is refused afterwards because of the year, so club and
    // persons all stay.
    QTest::newRow("refused rule year keeps them") << 2007 << 2 << 1 << 2;
    // The second person comes back from the editor without being stored, which ends the run; the
    // club and the first person remain.
    QTest::newRow("a person left unsaved keeps the saved ones") << 2022 << 1 << 1 << 1;
}

// The club and person editors of interactive mode save through the same
// database: their records are stored with the other addresses of the file;
// a run taken back keeps what the editors saved and names it.
void TestImportRun::editorSavesJoinTheAddresses()
{
    QFETCH(int, year);
    QFETCH(int, personsSaved);
    QFETCH(int, clubs);
    QFETCH(int, persons);
    struct Editing : RecordingEngine
    {
        // A failed insert leaves the record's id at -1, as the editors do.
        void editClub(AddressDB *db, Club &club) override { club.ID = db->insertVerein(club); }
        void editAthlete(AddressDB *db, Athlete &person) override
        {
            // Saves the first personsSaved persons and leaves the rest untouched. With 1, the
            // first call sees 1 and inserts, the second sees 0 and returns with the person's ID
            // unchanged.
            if (saves-- > 0)
                person.ID = db->insertAthlete(person);
        }
        int saves = 0;
    } engine;
    engine.saves = personsSaved;
    // Has to be set before the run, as the club and person editors belong to interactive mode.
    engine.interactive = true;
    TableReader reader;
    fillReader(reader, year);
    const QByteArray before = fileHash(m_db->fileName());
    QVERIFY(!engine.importSheets(&reader, m_db, &m_rules));
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(rowCount(*m_db, "vereine"), clubs);
    QCOMPARE(rowCount(*m_db, "sportler"), persons);
    if (clubs == 0) {
        QCOMPARE(fileHash(m_db->fileName()), before);
        QVERIFY(engine.report.contains(QStringLiteral("Es wurde nichts gespeichert")));
        QVERIFY(!engine.report.contains(QStringLiteral("übernommen")));
    }
    if (year != 2007) {
        QVERIFY2(engine.report.contains(QStringLiteral("Nur was Sie im Editor gespeichert haben, bleibt gespeichert")),
                 qPrintable(engine.report));
        // Each person kept is named once, so the number of matches equals the rows in sportler: 1
        // for this data row.
        QCOMPARE(engine.report.count(QStringLiteral("Sportler <b>")), persons);
        QVERIFY(engine.error.contains(QStringLiteral("Verein <b>")));
    }
}

void TestImportRun::unnamedSheetGetsTeamName_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<bool>("told");

    QTest::newRow("single: silently") << 1 << false;
    QTest::newRow("four: the user is told") << 4 << true;
}

// The entry has neither name nor program. Whether such a sheet is stored or goes to the error hook
// is left open; in both cases it must arrive with a name.
void TestImportRun::unnamedSheetGetsTeamName()
{
    QFETCH(int, discipline);
    QFETCH(bool, told);
    TableReader reader;
    fillReader(reader);
    reader.personRows << PersonRow{"Carla", "Clausen"} << PersonRow{"Dora", "Dietz"};
    EntryRow unnamed{"", discipline, {1}};
    // A four needs four members; Carla and Dora were added above as persons 3 and 4 for this.
    if (discipline == 4)
        unnamed.athletes = {1, 2, 3, 4};
    reader.entryRows = {unnamed};
    RecordingEngine engine;
    QVERIFY(engine.importSheets(&reader, m_db, &m_rules));
    // Stored or handed to the error hook, the sheet carries its team's name.
    QStringList names = engine.failed;
    QueryResult stored;
    QVERIFY(m_db->query("SELECT SkName FROM starter;", stored));
    for (const QStringList &row : qAsConst(stored.rows))
        names << row.first();
    // Exactly one name over both sources: the sheet is neither lost nor both stored and reported
    // as faulty.
    QCOMPARE(names.size(), 1);
    QVERIFY(!names.first().isEmpty());
    int notes = 0;
    for (const DialogRequest &request : m_dialogs->requests)
        notes += request.text.contains(QStringLiteral("wurde automatisch angepaßt")) ? 1 : 0;
    QCOMPARE(notes, told ? 1 : 0);
    if (told) {
        // The notice comes before the closing report, so it is the first box. It quotes the old
        // name, which is empty here.
        const QString text = m_dialogs->requests.first().text;
        QVERIFY(text.contains(QStringLiteral("RSV Alpha")));
        QVERIFY(text.contains(QStringLiteral("von: <b></b>")));
    }
}

// The column stored counts the sheets added by the second run alone. A "new" sheet leaves no trace
// in met, as it is stored without a word, and shows only in that number.
void TestImportRun::sheetStepsInFileOrder_data()
{
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QStringList>("met");
    QTest::addColumn<int>("stored");

    QTest::newRow("faulty sheet before a duplicate")
        << QStringList{"faulty", "duplicate"} << QStringList{"editor", "question", "report"} << 0;
    QTest::newRow("duplicate, new sheet, faulty sheet, duplicate")
        << QStringList{"duplicate", "new", "faulty", "duplicate"}
        << QStringList{"question", "editor", "question", "report"} << 1;
}

// Each sheet's notice, question or editor comes in the file's order,
// whichever of them waits for the sheets stored without a word.
void TestImportRun::sheetStepsInFileOrder()
{
    QFETCH(QStringList, sheets);
    QFETCH(QStringList, met);
    QFETCH(int, stored);
    // A duplicate needs a stored counterpart, so an earlier run stores Anna's sheet first. Its
    // report is a box too, which firstBox skips later.
    if (sheets.contains(QStringLiteral("duplicate"))) {
        TableReader first;
        fillReader(first);
        RecordingEngine engine;
        QVERIFY(engine.importSheets(&first, m_db, &m_rules));
    }
    // Taken after the preparing run: 2 rows if there was one, else 0. In the second data row the
    // table then grows from 2 to 3, a difference of 1.
    const int before = rowCount(*m_db, "starter");

    TableReader reader;
    fillReader(reader);
    const EntryRow anna = reader.entryRows.first();
    reader.entryRows.clear();
    for (const QString &kind : qAsConst(sheets)) {
        EntryRow entry = anna;
        if (kind == QLatin1String("duplicate")) {
            // The position makes the names distinct, such as "Anna Kür 0" and "Anna Kür 3", while
            // athlete and program remain those of the stored sheet.
            entry.name = QStringLiteral("Anna Kür %1").arg(reader.entryRows.size());
        } else if (kind == QLatin1String("faulty")) {
            entry.name = QStringLiteral("Anna Fehler");
            entry.program = QStringLiteral("1101a 1001a 1102a");
        } else {
            entry.name = QStringLiteral("Anna Neu");
            // Bert has the same program in the stored data, but for Anna it is new, so this sheet
            // raises no question.
            entry.program = QStringLiteral("1020a 1021a");
        }
        reader.entryRows << entry;
    }
    const int firstBox = m_dialogs->count();
    RecordingEngine second;
    // Without the dialogs each editor would be noted after 0 boxes, and metInOrder would list all
    // editors ahead of the questions.
    second.dialogs = m_dialogs;
    QVERIFY(second.importSheets(&reader, m_db, &m_rules));
    QCOMPARE(metInOrder(second, *m_dialogs, firstBox), met);
    QCOMPARE(rowCount(*m_db, "starter") - before, stored);
}

QTEST_MAIN(TestImportRun)
#include "TestImportRun.moc"
