// The score sheet as its users drive it: athletes, clubs and age classes
// (checks 00 and 01), whole check runs with their flag words, hand scoring,
// storing through testAndSave, and the small services of the editors.

#include "sheet/ACCompetitorSheet.h"
#include "db/Club.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "DatabaseFixture.h"
#include "SheetFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace SheetFixture;

namespace {

// Runs ACCompetitorSheet against a rulebook and a registration database that are built once for
// the whole run. A test composes an entry from newly stored athletes, hands it to a sheet with
// setCompetitor(), starts a check or a save, and then reads the outcome from the sheet's data,
// errorText, errorFlags and testedFlags. Clubs and athletes stay in the database from test to
// test, while init() removes stored entries and settings. Ages and age classes follow from this
// date, which is both the day of the shared competition and the fixed clock's day, so the expected
// classes do not shift with the calendar.
const QDate competitionDay(2024, 6, 1);

} // namespace

class TestCompetitorSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void athletesAndClubs_data();
    void athletesAndClubs();
    void teamWithoutAthletes();
    void teamAndAgeLines_data();
    void teamAndAgeLines();
    void ageClassSignals();
    void ageClassFromCompetitionDate();
    void ageClassesFollowTheRulebook_data();
    void ageClassesFollowTheRulebook();
    void checkRuns_data();
    void checkRuns();
    void handScoringRunsTeamChecksOnly();
    void testAndSaveInsertsThenUpdates();
    void handScoredPointsSurviveSaving();
    void failedCheckStoresNothing();
    void ageClassChoices_data();
    void ageClassChoices();
    void emailAddresses();

private:
    int athlete(int club, int birthYear, int gender, const QString &email = QString());
    ACCompetitorData entry(int discipline, const QList<int> &athletes, const QList<int> &substitutes = {},
                           const QString &program = QString());
    // Counts the whole table. The number belongs to the running test alone because init() empties
    // the table first.
    int storedSheets() { return TestSupport::rowCount(m_db, "starter"); }

    TestSupport::ScriptedDialogs m_dialogs;
    // Declared before the two databases and so destroyed after them: the directory must exist as
    // long as files in it are open.
    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{competitionDay};
    ReglementDB m_rules;
    MeldeListeDB m_db;
    int m_clubA = 0;
    int m_clubB = 0;
    Competition m_competition;
};

void TestCompetitorSheet::initTestCase()
{
    QVERIFY(open(m_rules, m_dir, variant(), QStringLiteral("Reglement.ldb")));
    QVERIFY(m_db.open(m_dir.path(QStringLiteral("TessroMelde.ldb")), false));
    // The settings are reached through this one shared instance, so it needs the database before a
    // test calls setStartgemeinschaft().
    DalvoProps::instance()->setDB(&m_db);
    Club a;
    a.setName(QStringLiteral("RSV Alpha"));
    // Only this club gets an address; emailAddresses() expects it behind those of the athlete.
    a.contact.setEmail(QStringLiteral("alpha@example.org"));
    m_clubA = m_db.insertVerein(a);
    Club b;
    b.setName(QStringLiteral("RV Beta"));
    m_clubB = m_db.insertVerein(b);
    QVERIFY(m_clubA > 0 && m_clubB > 0);
    m_competition.Datum = competitionDay;
    m_competition.Ort = QStringLiteral("Ulm");
    m_competition.Name = QStringLiteral("Pokal");
}

// Qt Test calls this before every test function and also before every data row, so rows cannot
// influence each other through what is reset here.
void TestCompetitorSheet::init()
{
    QVERIFY(m_db.exec("DELETE FROM starter;"));
    // Without this, a permission stored by one row would still apply to the later rows that expect
    // the setting to be unset.
    QVERIFY(m_db.exec("DELETE FROM DalvoProps WHERE key LIKE 'STARTGEMEINSCHAFT_%';"));
    // The mode is static and outlives the sheet, so a value set by ageClassChoices() would
    // otherwise reach the tests after it.
    ACCompetitorSheet::setDisciplineClassMode(true);
}

// Stores a new athlete and returns the database ID. The static counter keeps names distinct over
// the whole run, since earlier athletes are never deleted. With a birthday on 1 March, the age on
// the competition day is simply the difference of the years: born 2000 means 24.
int TestCompetitorSheet::athlete(int club, int birthYear, int gender, const QString &email)
{
    static int serial = 0;
    Athlete person;
    person.setVorname(QStringLiteral("Vorname%1").arg(++serial));
    person.setNachname(QStringLiteral("Nachname%1").arg(serial));
    person.birthDate = QDate(birthYear, 3, 1);
    person.gender = gender;
    person.clubID = club;
    person.attributes = Athlete::RoleAthlete;
    person.setEmail(email);
    return m_db.insertAthlete(person);
}

// Builds the entry in memory only; nothing is stored until a sheet saves it. A figure that cannot
// be set marks the test as failed inside setProgram(), but that check returns only from
// setProgram(), so the entry still comes back and the test runs on.
ACCompetitorData TestCompetitorSheet::entry(int discipline, const QList<int> &athletes,
                                            const QList<int> &substitutes, const QString &program)
{
    ACCompetitorData result;
    result.team.discipline = discipline;
    for (int id : athletes)
        result.team.athletes.append(id);
    for (int id : substitutes)
        result.team.substitutes.append(id);
    result.setName(QStringLiteral("Testteam"));
    setProgram(result, program);
    return result;
}

// Each letter of a club string makes one athlete of that club. A setting of -1 leaves the
// permission unset, 0 forbids and 1 allows mixed teams. The expected club is a letter, or "-1" for
// a team from several clubs.
void TestCompetitorSheet::athletesAndClubs_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QString>("athleteClubs");
    QTest::addColumn<QString>("substituteClubs");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("lines");

    const QString refused = QStringLiteral("00: Startgemeinschaften sind nicht erlaubt\n");
    QTest::newRow("single athlete") << 1 << "A" << "" << -1 << "A" << "";
    QTest::newRow("pair one club") << 2 << "BB" << "" << -1 << "B" << "";
    // An unset permission acts like an allowed one: the clubs are mixed, but no line is expected.
    QTest::newRow("pair two clubs, unset") << 2 << "AB" << "" << -1 << "-1" << "";
    QTest::newRow("pair two clubs, 0") << 2 << "AB" << "" << 0 << "-1" << refused;
    QTest::newRow("pair two clubs, 1") << 2 << "AB" << "" << 1 << "-1" << "";
    // The substitute counts as well: both athletes belong to club A, yet the one substitute of
    // club B makes the team mixed.
    QTest::newRow("pair, substitute of another club, 0") << 2 << "AA" << "B" << 0 << "-1" << refused;
    QTest::newRow("four two clubs, unset") << 4 << "AABB" << "" << -1 << "-1" << "";
    QTest::newRow("four two clubs, 0") << 4 << "AABB" << "" << 0 << "-1" << refused;
}

void TestCompetitorSheet::athletesAndClubs()
{
    QFETCH(int, discipline);
    QFETCH(QString, athleteClubs);
    QFETCH(QString, substituteClubs);
    QFETCH(int, setting);
    QFETCH(QString, club);
    QFETCH(QString, lines);

    if (setting >= 0)
        QVERIFY(DalvoProps::setStartgemeinschaft(discipline, setting > 0));
    // All members are born in the same year, so the age check has nothing to report and only the
    // clubs decide the result.
    auto members = [this](const QString &clubs) {
        QList<int> ids;
        for (QChar c : clubs)
            ids << athlete(c == QLatin1Char('A') ? m_clubA : m_clubB, 2000, 1);
        return ids;
    };
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(entry(discipline, members(athleteClubs), members(substituteClubs)));
    // Attached after setCompetitor(), so that only signals sent by the check are counted.
    QSignalSpy clubChanged(&sheet, &ACCompetitorSheet::clubChanged);
    // The text "-1" matches neither letter and is turned into the number -1.
    const int expectedClub = club == QLatin1String("A") ? m_clubA : club == QLatin1String("B") ? m_clubB : club.toInt();

    QCOMPARE(sheet.testAthletesAndAge(), lines.isEmpty());
    QCOMPARE(sheet.errorText, lines);
    QCOMPARE(sheet.hasError(CheckAthletes), !lines.isEmpty());
    QVERIFY(!sheet.hasError(CheckAgeClass));
    QCOMPARE(sheet.data.clubID, expectedClub);
    // The signal comes once per check here, even when the team is refused or has no single club.
    QCOMPARE(clubChanged.size(), 1);
    QCOMPARE(clubChanged.first().first().toInt(), expectedClub);
}

void TestCompetitorSheet::teamAndAgeLines_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("ages"); // of the athletes, at the competition
    QTest::addColumn<bool>("firstTwice");
    QTest::addColumn<QList<int>>("substituteAges");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lines"); // %1 the first athlete, %2 the first substitute
    // Only the two lowest bits are compared: 1 for the athletes check, 2 for the age class check.
    QTest::addColumn<int>("errorFlags");

    const QList<int> none;
    const QString implausible = QStringLiteral("01: %1   --- kein/falscher Jahrgang (Alter=71)\n");
    QTest::newRow("valid without notes") << 1 << QList<int>{24} << false << none << "Anna" << "" << 0;
    // The line is a note, so the flags stay 0 and the check passes although errorText is not
    // empty.
    QTest::newRow("implausible age is a note") << 1 << QList<int>{71} << false << none << "Anna" << implausible << 0;
    QTest::newRow("no name") << 1 << QList<int>{24} << false << none << ""
                             << "00: Das Team MUSS einen Namen haben\n" << 1;
    QTest::newRow("team lines before notes") << 1 << QList<int>{71} << false << none << ""
                                             << "00: Das Team MUSS einen Namen haben\n" + implausible << 1;
    // One age plus firstTwice gives two members with the same ID, so the pair has its full number
    // and only the repetition is wrong.
    QTest::newRow("athlete listed twice") << 2 << QList<int>{24} << true << none << "Paar"
                                          << "00: Stammsportler sind fehlerhaft\n00: %1   --- mehrfach enthalten\n" << 1;
    QTest::newRow("no common age class") << 2 << QList<int>{8, 30} << false << none << "Paar"
                                         << "01: Keine gemeinsame Altersklasse\n" << 2;
    // The four athletes of 12 share a class, so the substitute of 30 costs only notes. Compare the
    // row above, where the athletes themselves share none and bit 2 is set.
    QTest::newRow("substitute fits no class")
        << 4 << QList<int>{12, 12, 12, 12} << false << QList<int>{30} << "Vierer"
        << "01: Ersatz: %2   --- Keine gemeinsame Altersklasse\n"
           "01: nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich\n"
        << 0;
}

// The team's own messages become numbered lines: its faults as "00:" lines
// that fail the check, its age notes as "01:" lines after them, which fail
// it only when no age class is left.
void TestCompetitorSheet::teamAndAgeLines()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, ages);
    QFETCH(bool, firstTwice);
    QFETCH(QList<int>, substituteAges);
    QFETCH(QString, name);
    QFETCH(QString, lines);
    QFETCH(int, errorFlags);

    QList<int> athletes;
    for (int age : ages)
        athletes << athlete(m_clubA, competitionDay.year() - age, 1);
    if (firstTwice)
        athletes << athletes.first();
    QList<int> substitutes;
    for (int age : substituteAges)
        substitutes << athlete(m_clubA, competitionDay.year() - age, 1);
    ACCompetitorData team = entry(discipline, athletes, substitutes);
    team.setName(name);
    // Reads the athlete back from the database, because the names contain a running number and
    // cannot be written into the data rows. An empty list gives an empty text, which does no harm
    // in rows without %2.
    const auto displayName = [this](const QList<int> &ids) {
        Athlete person;
        return !ids.isEmpty() && m_db.getAthlete(person, ids.first()).found() ? person.displayName() : QString();
    };
    lines.replace(QStringLiteral("%1"), displayName(athletes)).replace(QStringLiteral("%2"), displayName(substitutes));

    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(team);
    QCOMPARE(sheet.testAthletesAndAge(), errorFlags == 0);
    QCOMPARE(sheet.errorText, lines);
    QCOMPARE(sheet.errorFlags & 3, errorFlags);
    // Both checks must have run even if the first one failed, as in the rows without a name.
    QCOMPARE(sheet.testedFlags & 3, 3);
}

void TestCompetitorSheet::teamWithoutAthletes()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    ACCompetitorData noTeam = entry(2, {});
    // Set to a real club on purpose: the check has to replace it with 0 when there are no athletes
    // to take a club from.
    noTeam.clubID = m_clubA;
    sheet.setCompetitor(noTeam);
    TestSupport::LogCapture log;
    QVERIFY(!sheet.testAthletesAndAge());
    QCOMPARE(sheet.data.clubID, 0);
    QVERIFY(sheet.hasError(CheckAthletes));
    QVERIFY(sheet.errorText.startsWith(QStringLiteral("00: ")));
    // The team check leaves its findings in the log as well.
    QVERIFY(log.texts().contains(QStringLiteral("ACCompetitorSheet::testAthletesAndAge() ") + sheet.errorText));
}

void TestCompetitorSheet::ageClassSignals()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    ACCompetitorData single = entry(1, {athlete(m_clubA, 2014, 1)});
    // Starts with a class that does not fit the age of 10, so the check has to correct it to 2 and
    // announce the change.
    single.setAgeClass(6);
    sheet.setCompetitor(single);
    QSignalSpy changed(&sheet, &ACCompetitorSheet::ageClassChanged);
    QVERIFY(sheet.testAthletesAndAge());
    QCOMPARE(sheet.data.getAgeClass(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toInt(), 2);

    // The second run finds the class already right, so the signal count must stay at 1.
    QVERIFY(sheet.testAthletesAndAge());
    QCOMPARE(changed.size(), 1);
}

// An entry made in December for a January competition gets the class of
// the competition's year, the one its validity is judged in.
void TestCompetitorSheet::ageClassFromCompetitionDate()
{
    // Puts the clock into the year before the competition. The athlete born in 2014 is 10 by the
    // clock but 11 on 15 January 2025; class 3 is expected, whereas ageClassSignals() gets class 2
    // for an age of 10.
    TestSupport::FixedClock december(QDate(2024, 12, 10));
    Competition january = m_competition;
    january.Datum = QDate(2025, 1, 15);
    ACCompetitorSheet sheet(&m_db, &m_rules, january);
    sheet.setCompetitor(entry(1, {athlete(m_clubA, 2014, 2)}));
    QVERIFY(sheet.testAthletesAndAge());
    QCOMPARE(sheet.data.getAgeClass(), 3);
    QCOMPARE(sheet.data.getGender(), 2);
}

// Rulebooks whose age classes hold for every age: the given codes, for
// every discipline.
RulebookBuilder::Variant everyAge(const QList<int> &classes)
{
    RulebookBuilder::Variant rulebook = variant();
    // Drops the standard age classes, so that the given codes are the only ones a check can find.
    rulebook.emptyTables << QStringLiteral("Altersklassen");
    for (int code : classes) {
        // One arg() call fills all three places: code 5 gives '5', 'K5' and 'K5w', valid from age
        // 3 to 70.
        rulebook.extraStatements
            << QStringLiteral("INSERT INTO Altersklassen VALUES ('%1', 3, 70, '0', 0, 'K%1', 'K%1w');").arg(code);
    }
    return rulebook;
}

// The sheet keeps the age classes of a discipline between entries; a
// reopened rulebook or the switch of the young team classes must not leave
// it on the old ones.
void TestCompetitorSheet::ageClassesFollowTheRulebook_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<bool>("youngTeamsAfter");
    QTest::addColumn<int>("classBefore");
    QTest::addColumn<int>("classAfter");

    QTest::newRow("rulebook reopened") << 1 << QList<int>{2} << QList<int>{5} << true << 2 << 5;
    // The classes are the same before and after; only the switch changes. While it is on, the team
    // of 12-year-olds gets class 3, and once it is off, class 6 is left.
    QTest::newRow("young teams switched off") << 4 << QList<int>{3, 6} << QList<int>{3, 6} << false << 3 << 6;
}

void TestCompetitorSheet::ageClassesFollowTheRulebook()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(bool, youngTeamsAfter);
    QFETCH(int, classBefore);
    QFETCH(int, classAfter);

    // A rulebook of its own, because the test reopens it and changes its switch; the shared
    // m_rules must stay as the other tests expect it.
    ReglementDB rules;
    QVERIFY(open(rules, m_dir, everyAge(before), QStringLiteral("before.ldb")));
    QList<int> athletes;
    for (int i = 0; i < (discipline == 1 ? 1 : 4); ++i)
        athletes << athlete(m_clubA, 2012, 2);
    // Kept unchanged and handed over twice, so the second run does not start with the class found
    // by the first.
    const ACCompetitorData stored = entry(discipline, athletes);
    // The same sheet has to serve both runs. A new one would have no classes kept from before, and
    // the test would prove nothing.
    ACCompetitorSheet sheet(&m_db, &rules, m_competition);
    sheet.setCompetitor(stored);
    // The result is ignored on purpose, since only the age class matters here.
    sheet.testAll(false);
    QCOMPARE(sheet.data.getAgeClass(), classBefore);

    if (before != after)
        QVERIFY(open(rules, m_dir, everyAge(after), QStringLiteral("after.ldb")));
    // Set directly on the open rulebook, so the sheet has to notice the change without any
    // reopening.
    rules.allowU13U11Teams = youngTeamsAfter;
    sheet.setCompetitor(stored);
    sheet.testAll(false);
    QCOMPARE(sheet.data.getAgeClass(), classAfter);
}

// Bit n of the flags belongs to the check whose lines begin with number n. All six checks give
// 0x3f; faults in checks 03 and 05 give 0x08 + 0x20 = 0x28, and faults in 02 and 04 give 0x04 +
// 0x10 = 0x14.
void TestCompetitorSheet::checkRuns_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("errorFlags");
    QTest::addColumn<int>("testedFlags");
    QTest::addColumn<QString>("lines");

    QTest::newRow("clean") << "1101a 1105a 1020a" << 0 << 0x3f << "";
    QTest::newRow("transition and single figures")
        << "1101a 1001a 1102a 1020a" << 0x28 << 0x3f
        << "03: Übung 1 '1101a' --- keine/falsche Folgeübung\n05: mehr als die erlaubten 1 Einzel Übungen\n";
    // 1012a and 1012b differ only in the letter and count as one group, found at positions 1 and
    // 3. All three figures are turns on the spot, one more than the limit of 2.
    QTest::newRow("turns on the spot and a repeated group")
        << "1012a 1013a 1012b" << 0x14 << 0x3f
        << "02: Übungsgruppe '1012' mehrfach enthalten (1 + 3)\n04: mehr als die erlaubten 2 Standdrehungen\n";
}

void TestCompetitorSheet::checkRuns()
{
    QFETCH(QString, program);
    QFETCH(QString, lines);

    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(entry(1, {athlete(m_clubA, 2000, 1)}, {}, program));
    QCOMPARE(sheet.testAll(false), lines.isEmpty());
    QTEST(sheet.errorFlags, "errorFlags");
    QTEST(sheet.testedFlags, "testedFlags");
    QCOMPARE(sheet.errorText, lines);
}

void TestCompetitorSheet::handScoringRunsTeamChecksOnly()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    // The same figure makes the save fail in failedCheckStoresNothing(). Here it must not matter,
    // because with true only checks 00 and 01 run and the points entered by hand stay.
    ACCompetitorData handScored = entry(1, {athlete(m_clubA, 2000, 1)}, {}, "1999a");
    handScored.given = 2345;
    sheet.setCompetitor(handScored);
    QVERIFY(sheet.testAll(true));
    QCOMPARE(sheet.testedFlags, 0x03);
    QCOMPARE(sheet.errorFlags, 0);
    QCOMPARE(sheet.errorText, QString());
    QCOMPARE(sheet.data.given, 2345);
}

void TestCompetitorSheet::testAndSaveInsertsThenUpdates()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    // Watches the database rather than the sheet: the insert and the update must each send one
    // signal, which makes 2 at the end.
    QSignalSpy changed(&m_db, &MeldeListeDB::signalStarterChanged);
    sheet.setCompetitor(entry(1, {athlete(m_clubA, 2000, 1)}, {}, "1101a 1105a"));
    QVERIFY2(sheet.testAndSave(), qPrintable(sheet.errorText));
    // The insert writes the new ID back into the sheet's data. That ID is what turns the second
    // save into an update instead of another row.
    const int id = sheet.data.ID;
    QVERIFY(id > 0);
    QCOMPARE(storedSheets(), 1);

    // Positions count from 0, so this adds a third figure behind the two already there.
    QVERIFY(sheet.data.setFigure(2, QStringLiteral("1020a")));
    QVERIFY(sheet.testAndSave());
    QCOMPARE(sheet.data.ID, id);
    QCOMPARE(storedSheets(), 1);
    QCOMPARE(changed.size(), 2);

    // A second sheet reads the entry, so the values below come from the database and not from the
    // memory of the first.
    ACCompetitorSheet reader(&m_db, &m_rules, m_competition);
    QCOMPARE(reader.loadCompetitor(id), ACCompetitorSheet::Load::Loaded);
    QCOMPARE(reader.data.figure(2).text(), QStringLiteral("1020a"));
    // The test never sets these points; they are worked out from the three figures when the entry
    // is saved.
    QCOMPARE(reader.data.given, 480);
    QCOMPARE(reader.data.clubID, m_clubA);
    QCOMPARE(reader.data.getAgeClass(), 7);
    // A failed load must also clear the entry loaded before, hence the ID of 0; otherwise a later
    // save could hit the old row.
    QCOMPARE(reader.loadCompetitor(id + 100), ACCompetitorSheet::Load::NotFound);
    QCOMPARE(reader.data.ID, 0);
}

// The entry has points but no figures, and testAndSave() is not told that it was scored by hand.
// The points must still reach the database instead of being replaced by the sum of an empty
// program.
void TestCompetitorSheet::handScoredPointsSurviveSaving()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    ACCompetitorData handScored = entry(1, {athlete(m_clubA, 2000, 1)});
    handScored.given = 4321;
    sheet.setCompetitor(handScored);
    QVERIFY(sheet.testAndSave());
    ACCompetitorData stored;
    QVERIFY(m_db.getACCompetitor(stored, sheet.data.ID).found());
    QCOMPARE(stored.given, 4321);
}

void TestCompetitorSheet::failedCheckStoresNothing()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    // The first figure is valid and the second is not: one fault is enough to prevent the insert,
    // and the ID stays 0.
    sheet.setCompetitor(entry(1, {athlete(m_clubA, 2000, 1)}, {}, "1020a 1999a"));
    QVERIFY(!sheet.testAndSave());
    QCOMPARE(sheet.data.ID, 0);
    QCOMPARE(storedSheets(), 0);
}

void TestCompetitorSheet::ageClassChoices_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("genders");
    QTest::addColumn<bool>("mode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("ids");

    // The leading empty entry stands for no age class.
    QTest::newRow("man") << 1 << QList<int>{1} << false << QStringList{"", "Elite Männer"} << QList<int>{0, 0x107};
    QTest::newRow("woman") << 1 << QList<int>{2} << false << QStringList{"", "Elite Frauen"} << QList<int>{0, 0x207};
    QTest::newRow("mixed pair") << 2 << QList<int>{1, 2} << false << QStringList{"", "Offene Klasse"}
                                << QList<int>{0, 0x107};
    // With the mode on, the women's pair may choose between its own class and the open one, and
    // its own comes first.
    QTest::newRow("women's pair, class 2 mode") << 2 << QList<int>{2, 2} << true
                                                << QStringList{"", "Offene Klasse Frauen", "Offene Klasse"}
                                                << QList<int>{0, 0x207, 0x107};
}

void TestCompetitorSheet::ageClassChoices()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, genders);
    QFETCH(bool, mode);

    // Replaces the value set by init(), which puts it back before the next row.
    ACCompetitorSheet::setDisciplineClassMode(mode);
    QList<int> members;
    for (int gender : genders)
        members << athlete(m_clubA, 1990, gender);
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(entry(discipline, members));
    QStringList names;
    QList<int> ids;
    QList<DalvoDBString> choices;
    QVERIFY(sheet.ageClassChoices(choices));
    for (const DalvoDBString &choice : qAsConst(choices)) {
        names << choice.text;
        ids << choice.ID;
    }
    QTEST(names, "names");
    QTEST(ids, "ids");
}

void TestCompetitorSheet::emailAddresses()
{
    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    // The address field holds several addresses separated by commas. The empty part between the
    // two commas must be dropped, and the club's address follows last.
    ACCompetitorData single = entry(1, {athlete(m_clubA, 1990, 1, QStringLiteral("a@example.org,,b@example.org"))});
    // Set by hand because no check runs in this test that would determine the class.
    single.setAgeClass(7);
    sheet.setCompetitor(single);
    QStringList addresses;
    QVERIFY(sheet.emailAddresses(addresses));
    QCOMPARE(addresses, (QStringList{"a@example.org", "b@example.org", "alpha@example.org"}));
}

QTEST_MAIN(TestCompetitorSheet)
#include "TestCompetitorSheet.moc"
