// The rulebook that the build puts next to the program, as a club uses it:
// every discipline and age class it lists admits a sheet that passes every
// check and is stored, and each of its limits, exceeded alone, refuses one.

#include "sheet/ACCompetitorSheet.h"
#include "db/Club.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "DatabaseFixture.h"
#include "SheetFixture.h"

#include <QtTest>

using namespace SheetFixture;

namespace {

// Clock, competition and birth dates all use this one day, so the age a row asks for is the age
// the sheet works out.
const QDate competitionDay(2026, 6, 13);

// One program per discipline that keeps inside every limit of every age
// class: a pair shows eight figures on one wheel, which every pairs class
// admits (the fewest required are eight, the fewest allowed ten).
QString passingProgram(int discipline)
{
    switch (discipline) {
    case 1: return QStringLiteral("1001a 1002a 1012a 1013a 1101a 1105a 1145ba 1150a 1201a 1301a");
    case 2: return QStringLiteral("2001a 2002a 2010a 2100a 2250a 2261a 2262a 2263a 2264a 2300a 2301a 2302a 2310a");
    case 4: return QStringLiteral("4001a 4002a 4101a");
    case 5: return QStringLiteral("5001a 5002a");
    case 6: return QStringLiteral("6001a 6101a");
    case 7: return QStringLiteral("7001a 7002a");
    // There is no discipline 3. One that has no case gets an empty program; the count of six in
    // everyClassAdmitsASheet_data fails first if the rulebook gains a discipline.
    default: return QString();
    }
}

// An age inside the class's own range, not at its edges.
int ageIn(const AgeClassRule &rule)
{
    // The cap of ten years keeps a class with a very high upper age near its start: 19 to 99
    // counts as 19 to 29 and gives (19 + 29 + 1) / 2 = 24. The + 1 rounds up, so a class of only
    // two years, 11 to 12, gives its upper age 12.
    return (rule.minAge + qMin(rule.maxAge, rule.minAge + 10) + 1) / 2;
}

} // namespace

// Rulebook and club database are opened once. Each row adds its own athletes, which stay, and
// tries to store one sheet, which init removes before the next row.
class TestShippedRulebook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyClassAdmitsASheet_data();
    void everyClassAdmitsASheet();
    void eachLimitRefusesASheet_data();
    void eachLimitRefusesASheet();

private:
    ACCompetitorData entry(int discipline, int ageClass, int age, const QString &program);
    // Counts the whole table, so the expected 0 or 1 holds only because init has emptied it.
    int storedSheets() { return TestSupport::rowCount(m_db, "starter"); }

    TestSupport::ScriptedDialogs m_dialogs;
    // Declared before m_db, so the database is destroyed first and its directory after it.
    TestSupport::TempDir m_dir;
    TestSupport::FixedClock m_clock{competitionDay};
    ReglementDB m_rules;
    MeldeListeDB m_db;
    int m_club = 0;
    Competition m_competition;
};

void TestShippedRulebook::initTestCase()
{
    // PROGRAM_RULEBOOK has to be a string literal set by the build, since QStringLiteral accepts
    // nothing else.
    QVERIFY(m_rules.open(QStringLiteral(PROGRAM_RULEBOOK), true));
    QVERIFY(m_rules.isNewRules());
    QVERIFY(m_db.open(m_dir.path(QStringLiteral("TessroMelde.ldb")), false));
    DalvoProps::instance()->setDB(&m_db);
    Club club;
    club.setName(QStringLiteral("RSV Alpha"));
    // The ID is given to every athlete that entry() creates, so the club must be stored before the
    // first of them.
    m_club = m_db.insertVerein(club);
    QVERIFY(m_club > 0);
    m_competition.Datum = competitionDay;
    m_competition.Ort = QStringLiteral("Ulm");
    m_competition.Name = QStringLiteral("Pokal");
}

// Qt Test calls this before every data row, not just once per test function. Without it the second
// admitted sheet would be counted as 2.
void TestShippedRulebook::init()
{
    QVERIFY(m_db.exec("DELETE FROM starter;"));
}

// Stores as many new athletes as the discipline needs and returns an unsaved entry that refers to
// them by ID.
ACCompetitorData TestShippedRulebook::entry(int discipline, int ageClass, int age, const QString &program)
{
    // Static, so it counts on over all rows: the athletes of earlier rows are still in the
    // database, and no name may come twice.
    static int serial = 0;
    ACCompetitorData result;
    result.team.discipline = discipline;
    result.team.ageClass = ageClass;
    for (int i = 0; i < ReglementDB::athleteCount(discipline); ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(++serial));
        person.setNachname(QStringLiteral("Nachname%1").arg(serial));
        // Born on 1 March, so the birthday is past on 13 June and the age is the same by year and
        // by day: 12 gives 1 March 2014.
        person.birthDate = QDate(competitionDay.year() - age, 3, 1);
        person.gender = 1;
        person.clubID = m_club;
        person.attributes = Athlete::RoleAthlete;
        result.team.athletes.append(m_db.insertAthlete(person));
    }
    result.setName(QStringLiteral("Team %1").arg(serial));
    setProgram(result, program);
    return result;
}

// The rows come from the rulebook itself, so a class it gains is covered too.
void TestShippedRulebook::everyClassAdmitsASheet_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("age");

    ReglementDB rules;
    QVERIFY(rules.open(QStringLiteral(PROGRAM_RULEBOOK), true));
    QCOMPARE(rules.getDisziplinen().size(), 6);
    for (const DalvoDBString &discipline : rules.getDisziplinen()) {
        QList<AgeClassRule> classes;
        QVERIFY(rules.getAltersklassen(classes, discipline.ID, 0));
        // A discipline without classes would add no rows and so go untested without notice.
        QVERIFY2(!classes.isEmpty(), qPrintable(discipline.text));
        for (const AgeClassRule &rule : qAsConst(classes)) {
            const QString name = discipline.text + QStringLiteral(" / ") + rule.maleName;
            QTest::newRow(qPrintable(name)) << discipline.ID << rule.ageClass << ageIn(rule);
        }
    }
}

void TestShippedRulebook::everyClassAdmitsASheet()
{
    QFETCH(int, discipline);
    QFETCH(int, ageClass);
    QFETCH(int, age);

    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(entry(discipline, ageClass, age, passingProgram(discipline)));
    QVERIFY2(sheet.testAndSave(), qPrintable(sheet.errorText));
    QCOMPARE(sheet.errorFlags, 0);
    // errorFlags of 0 alone could also mean that nothing was checked; the three low bits show that
    // the checks were carried out.
    QCOMPARE(sheet.testedFlags & 0x07, 0x07);
    QCOMPARE(sheet.data.getAgeClass(), ageClass);
    QCOMPARE(storedSheets(), 1);
}

// Each row breaks one limit and gives the complete error text for it. The first lists 21 figures
// where 20 are allowed.
void TestShippedRulebook::eachLimitRefusesASheet_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lines");

    // Pairs in U13: at most 20 figures, 4 to 12 of them on one wheel.
    QTest::newRow("figure count") << 2 << 3 << 12
                                  << "2001a 2002a 2003a 2010a 2101a 2110a 2120a 2100a 2250a "
                                     "2261a 2262a 2263a 2264a 2265a 2300a 2301a 2302a 2310a 2320a 2330a 2400a"
                                  << "02: mehr als die erlaubten 20 Übungen definiert\n";
    QTest::newRow("one-wheel minimum") << 2 << 7 << 25
                                       << "2001a 2100a 2261a 2262a 2263a 2264a 2300a 2301a 2302a"
                                       << "02: weniger als die erforderlichen 8 Übungen auf einem Rad\n";
    QTest::newRow("one-wheel maximum") << 2 << 5 << 12
                                       << "2001a 2261a 2262a 2263a 2264a 2265a 2300a 2301a 2302a 2310a 2320a 2330a"
                                       << "02: mehr als die erlaubten 10 Übungen auf einem Rad\n";
    // 2011a is the only figure here that the passing pairs program lacks; that one has 2010a alone
    // and stays within the limit of 1.
    QTest::newRow("turns on the spot") << 2 << 7 << 25
                                       << "2010a 2011a 2261a 2262a 2263a 2264a 2300a 2301a 2302a 2310a"
                                       << "04: mehr als die erlaubten 1 Standdrehungen\n";
    QTest::newRow("single figures") << 1 << 7 << 25 << "1001a 1101a 1102a 1301a"
                                    << "05: mehr als die erlaubten 1 Einzel Übungen\n";
    // All four figures are in the passing program too, so only the order is at fault: there 1002a
    // follows 1001a directly, here 1101a stands between them and is named as figure 2.
    QTest::newRow("follow-up figure") << 1 << 7 << 25 << "1001a 1101a 1002a 1301a"
                                      << "03: Übung 2 '1101a' --- keine/falsche Folgeübung\n";
}

void TestShippedRulebook::eachLimitRefusesASheet()
{
    QFETCH(int, discipline);
    QFETCH(int, ageClass);
    QFETCH(int, age);
    QFETCH(QString, program);
    QFETCH(QString, lines);

    ACCompetitorSheet sheet(&m_db, &m_rules, m_competition);
    sheet.setCompetitor(entry(discipline, ageClass, age, program));
    QVERIFY(!sheet.testAndSave());
    // The whole text is compared, line end included, so a second broken limit would fail the row.
    QCOMPARE(sheet.errorText, lines);
    // The class given stays, even on refusal; it cannot come from the age alone, as age 12 goes
    // with class 3 in one row and class 5 in another.
    QCOMPARE(sheet.data.getAgeClass(), ageClass);
    QCOMPARE(storedSheets(), 0);
}

QTEST_MAIN(TestShippedRulebook)
#include "TestShippedRulebook.moc"
