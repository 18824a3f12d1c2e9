/*
 * Stores small teams in a fresh registration file, hands their IDs to an ACTeam together with a
 * rulebook, and compares the names, class codes and messages that come back. Two rulebook files
 * are written once, while the databases are opened anew for every test and every data row. Members
 * are born relative to one fixed day, so a list of ages is enough to describe a team. The getters
 * return whether the read succeeded and deliver their value through the first argument, so a check
 * has to look at both.
 */
#include "registration/ACTeam.h"
#include "files/Clock.h"
#include "db/DalvoProps.h"
#include "MeldeFixture.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"

#include <QtTest>

#include <functional>

using namespace MeldeFixture;

namespace {

// The getters' results with their read checked: every team here is read.
int ageClassOf(ACTeam &team, const QDate &date, int mode)
{
    // A failed read gives -1, which stays distinct from 0, the code for a team without an age
    // class.
    int code = -1;
    if (!team.ageClass(code, date, mode))
        return -1;
    return code;
}

QString ageClassNameOf(ACTeam &team, const QDate &date, int mode)
{
    QString name;
    // The marker keeps a failed read apart from an empty class name, which is a regular result
    // without a rulebook.
    if (!team.ageClassName(name, date, mode))
        return QStringLiteral("(not read)");
    return name;
}

} // namespace

// Team members and team rules over a registration file and test rulebooks:
// age classes with quotas and substitutes, names, checks and the alignment
// of an entry's team with the stored team.
class TestACTeam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void members();
    void membersHeldByAnotherProgram();
    void gender_data();
    void gender();

    void quotaExample_data();
    void quotaExample();
    void youngTeams_data();
    void youngTeams();
    void substitutes_data();
    void substitutes();
    void invalidDateMeansClockToday();
    void ageClassKeepsTeamClassAndNames();
    void withoutRulebook();

    void teamNames_data();
    void teamNames();
    void checkTeam();
    void checkTeamMessages_data();
    void checkTeamMessages();
    void setCompetitor();

private:
    ACTeamData teamOfAges(int discipline, const QList<int> &athleteAges,
                          const QList<int> &substituteAges = {});
    int person(const QString &vorname, const QString &nachname, int clubID, int birthYear = 2000,
               int gender = 1);
    static QList<int> codes(const QList<AgeClassRule> &rules);

    // Holds the rulebook files and lives as long as the test object, whereas m_dir is replaced for
    // every test.
    TestSupport::TempDir m_files;
    QString m_standardRules;
    QString m_quotaRules;
    // This pointer and the next three belong to the test: init() creates the objects and cleanup()
    // deletes them.
    TestSupport::TempDir *m_dir = nullptr;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
    MeldeListeDB *m_db = nullptr;
    ReglementDB *m_rules = nullptr;
    // The ID given out last; person() counts up first, so the first person of a test gets 101.
    int m_nextPerson = 100;
};

namespace {

// Reference day for the ages. addPerson() sets birthdays to 1 June, so somebody born in 2012 turns
// 12 on this very day, and counting by year or by exact date gives the same age.
const QDate day(2024, 6, 1);

} // namespace

void TestACTeam::initTestCase()
{
    QString error;
    m_standardRules = m_files.path(QStringLiteral("standard.ldb"));
    QVERIFY2(RulebookBuilder::build(m_standardRules, RulebookBuilder::standard(), &error), qPrintable(error));
    // Class 3 for ages 11-12; class 4 for 13-14 taking one member of 11-12.
    RulebookBuilder::Variant quota = RulebookBuilder::standard();
    // The standard age classes are dropped, so the three rows below are the only classes in this
    // rulebook.
    quota.emptyTables << QStringLiteral("Altersklassen");
    // Class 4 has two rows: the first gives its own bounds, 13 to 14, and the second opens it to
    // ages 11 to 12 for a single member, the 1 being that quota.
    quota.extraStatements
        << QStringLiteral("INSERT INTO Altersklassen VALUES ('3', 11, 12, '0', 0, 'U13', 'U13w');")
        << QStringLiteral("INSERT INTO Altersklassen VALUES ('4', 13, 14, '0', 0, 'U15', 'U15w');")
        << QStringLiteral("INSERT INTO Altersklassen VALUES ('4', 11, 12, '0', 1, '', '');");
    m_quotaRules = m_files.path(QStringLiteral("quota.ldb"));
    QVERIFY2(RulebookBuilder::build(m_quotaRules, quota, &error), qPrintable(error));
}

void TestACTeam::init()
{
    m_dir = new TestSupport::TempDir;
    m_dialogs = new TestSupport::ScriptedDialogs;
    m_db = new MeldeListeDB;
    QVERIFY(m_db->open(m_dir->path(QStringLiteral("melde.ldb")), false));
    DalvoProps::instance()->setDB(m_db);
    // With format 0 the first name comes before the last name; a test that needs another format
    // changes it for itself.
    QVERIFY(DalvoProps::setNameFormat(0));
    m_rules = new ReglementDB;
    QVERIFY(m_rules->open(m_standardRules));
    m_nextPerson = 100;
}

void TestACTeam::cleanup()
{
    // The shared instance has to let go of the database before it is deleted, or it would keep a
    // dangling pointer.
    DalvoProps::instance()->setDB(nullptr);
    delete m_rules;
    // The databases are deleted before the directory that contains the registration file, so the
    // file is no longer open when the directory goes.
    delete m_db;
    delete m_dialogs;
    delete m_dir;
}

int TestACTeam::person(const QString &vorname, const QString &nachname, int clubID, int birthYear,
                       int gender)
{
    return addPerson(*m_db, ++m_nextPerson, vorname, nachname, clubID, birthYear, gender);
}

ACTeamData TestACTeam::teamOfAges(int discipline, const QList<int> &athleteAges,
                                  const QList<int> &substituteAges)
{
    // Turns ages into stored persons: age 13 becomes birth year 2024 - 13 = 2011 and the name "A
    // Alter 13", a substitute of 30 becomes "E Ersatz 30". The age in the name lets the expected
    // messages point to one member. Everyone is stored with gender 1.
    ACTeamData t = team(QStringLiteral("Team"), discipline, {});
    for (int age : athleteAges)
        t.athletes << person(QStringLiteral("A"), QStringLiteral("Alter %1").arg(age), 1, day.year() - age);
    for (int age : substituteAges)
        t.substitutes << person(QStringLiteral("E"), QStringLiteral("Ersatz %1").arg(age), 1, day.year() - age);
    return t;
}

QList<int> TestACTeam::codes(const QList<AgeClassRule> &rules)
{
    // Keeps the order of the rules, so comparisons with the result also check the order in which
    // classes are offered.
    QList<int> list;
    for (const AgeClassRule &rule : rules)
        list << rule.ageClass;
    return list;
}

// ------------------------------------------------------------ members

void TestACTeam::members()
{
    addClub(*m_db, 4, QStringLiteral("RSC Sued"), QStringLiteral("BW"));
    // Anna has no club, which is stored as club 0, and Ben belongs to club 4; the club checks
    // below rest on this difference.
    addPerson(*m_db, 5, QStringLiteral("Anna"), QStringLiteral("Adam"), 0);
    addPerson(*m_db, 7, QStringLiteral("Ben"), QStringLiteral("Berg"), 4);
    // The athletes cover three cases: 5 is stored, 0 is an empty place that is passed over without
    // a message, and 9 is not in the database. The message names 9 by its place in the list, 3,
    // and not by its ID.
    const ACTeamData data = team(QStringLiteral("Vierer"), 4, {5, 0, 9}, {7});
    ACTeam t(m_db, m_rules, data);

    QStringList names;
    QVERIFY(t.displayNames(names, TeamMembers::AllMembers));
    // The parentheses mark the substitute.
    QCOMPARE(names, QStringList({QStringLiteral("Anna Adam"), QStringLiteral("( Ben Berg )")}));
    QCOMPARE(t.loadErrors(), QStringLiteral("Sportler Nummer 3 nicht in der Datenbank!\n"));
    QList<int> clubs;
    QVERIFY(t.clubIDs(clubs, TeamMembers::AllMembers));
    // Club 0 is listed like any other, so these two members count as coming from several clubs.
    QCOMPARE(clubs, QList<int>({0, 4}));
    bool several = false;
    QVERIFY(t.isStartgemeinschaft(several));
    QVERIFY(several);
    QString origin;
    QVERIFY(t.originText(origin, TeamMembers::OriginClubs));
    // The member without a club leaves an empty text before the separator.
    QCOMPARE(origin, QStringLiteral(" / RSC Sued"));
    QVERIFY(t.originText(origin, TeamMembers::OriginFederations));
    QCOMPARE(origin, QStringLiteral(" / BW"));
    // With no origin flag set, the text falls back to the team's name.
    QVERIFY(t.originText(origin, 0));
    QCOMPARE(origin, QStringLiteral("Vierer"));

    DalvoDBList<ExpandedAthlete> upper;
    QVERIFY(t.expandedAthletes(upper, TeamMembers::Athletes, true));
    QCOMPARE(upper.size(), 1);
    QCOMPARE(upper.first().Nachname, QStringLiteral("ADAM"));
    QVERIFY(t.expandedAthletes(upper, TeamMembers::Athletes, false));
    QCOMPARE(upper.first().Nachname, QStringLiteral("Adam"));
    DalvoDBList<Athlete> none;
    // 3 lies outside the selections 0 to 2 for athletes, substitutes and all members. It selects
    // nobody, yet the read still counts as successful, and the gender below becomes 0.
    QVERIFY(t.athletes(none, 3));
    QVERIFY(none.isEmpty());
    int gender = -1;
    QVERIFY(t.gender(gender, 3));
    QCOMPARE(gender, 0);
}

// Another program holds the file (BEGIN EXCLUSIVE) as the members are
// read: no getter takes the failed read for a team without members, clubs,
// gender or age class; once the file is free, the team is read again.
void TestACTeam::membersHeldByAnotherProgram()
{
    addClub(*m_db, 4, QStringLiteral("RSC Sued"), QStringLiteral("BW"));
    ACTeamData data = team(QStringLiteral("Paar"), 2, {});
    data.athletes << person(QStringLiteral("Anna"), QStringLiteral("Adam"), 4, 2010, 2)
                  << person(QStringLiteral("Berta"), QStringLiteral("Berg"), 4, 2010, 2);
    ACTeam t(m_db, m_rules, data);
    // A second connection to the same file takes the lock after the ACTeam has been built, so the
    // getters below can fail only if they read the members themselves.
    DalvoDB other;
    QVERIFY(other.open(m_db->fileName(), false));
    QVERIFY(other.exec("BEGIN EXCLUSIVE;"));

    DalvoDBList<Athlete> athletes;
    DalvoDBList<ExpandedAthlete> expanded;
    QStringList names;
    QList<int> clubs;
    // code, several and text start with values that differ from an empty result, so a getter that
    // fails without clearing its output is noticed.
    int code = -1;
    bool several = true;
    QString text = QStringLiteral("x");
    QList<AgeClassRule> classes;
    QList<DalvoDBString> choices;
    // Each function returns true when its getter either reports success or leaves a value behind,
    // so the loop expects false from every one. The name beside it is what a failure prints.
    const QList<QPair<const char *, std::function<bool()>>> getters{
        {"athletes", [&] { return t.athletes(athletes, TeamMembers::AllMembers) || !athletes.isEmpty(); }},
        {"expandedAthletes",
         [&] { return t.expandedAthletes(expanded, TeamMembers::AllMembers, false) || !expanded.isEmpty(); }},
        {"displayNames", [&] { return t.displayNames(names, TeamMembers::AllMembers) || !names.isEmpty(); }},
        {"gender", [&] { return t.gender(code, TeamMembers::Athletes) || code != 0; }},
        {"clubIDs", [&] { return t.clubIDs(clubs, TeamMembers::AllMembers) || !clubs.isEmpty(); }},
        {"clubNames", [&] { return t.clubNames(names, TeamMembers::AllMembers) || !names.isEmpty(); }},
        {"verbandNames", [&] { return t.verbandNames(names, TeamMembers::AllMembers) || !names.isEmpty(); }},
        {"isStartgemeinschaft", [&] { return t.isStartgemeinschaft(several) || several; }},
        {"originText", [&] { return t.originText(text, TeamMembers::OriginClubs) || !text.isEmpty(); }},
        {"ageClasses", [&] { return t.ageClasses(classes, day, TeamMembers::Athletes) || !classes.isEmpty(); }},
        {"ageClass", [&] { return t.ageClass(code, day, TeamMembers::Athletes) || code != 0; }},
        {"ageClassName", [&] { return t.ageClassName(text, day, TeamMembers::Athletes) || !text.isEmpty(); }},
        {"ageClassChoices",
         [&] { return t.ageClassChoices(choices, day, TeamMembers::Athletes) || !choices.isEmpty(); }},
        {"makeTeamName", [&] { return t.makeTeamName(text, false) || !text.isEmpty(); }},
        {"isValid", [&] { return t.isValid(day, TeamMembers::Athletes); }},
    };
    for (const auto &getter : getters)
        QVERIFY2(!getter.second(), getter.first);
    QVERIFY(!t.readFailure().isEmpty());
    // The reason for the failed read also has to reach the text shown for the team's errors.
    QVERIFY(t.errorText().contains(t.readFailure()));

    QVERIFY(other.exec("COMMIT;"));
    // The unchanged data are set again once the lock is gone. Both members belong to club 4, which
    // is listed once, and the pair is named by its two last names.
    t.setTeam(data);
    QVERIFY(t.clubIDs(clubs, TeamMembers::AllMembers));
    QCOMPARE(clubs, QList<int>{4});
    QVERIFY(t.makeTeamName(text, false));
    QCOMPARE(text, QStringLiteral("Adam / Berg"));
}

void TestACTeam::gender_data()
{
    QTest::addColumn<QList<int>>("genders");
    QTest::addColumn<int>("expected");

    QTest::newRow("male, male") << QList<int>{1, 1} << 1;
    // The order of the members matters when a gender is unset: 0 followed by 2 gives 2, while 1
    // followed by 0 counts as a difference and gives 3, the code for a mixed team.
    QTest::newRow("unset, female") << QList<int>{0, 2} << 2;
    QTest::newRow("male, unset") << QList<int>{1, 0} << 3;
    QTest::newRow("female, male") << QList<int>{2, 1} << 3;
    QTest::newRow("nobody") << QList<int>{} << 0;
}

void TestACTeam::gender()
{
    QFETCH(QList<int>, genders);
    QFETCH(int, expected);
    ACTeamData data = team(QStringLiteral("Paar"), 2, {});
    for (int g : genders)
        data.athletes << person(QStringLiteral("P"), QStringLiteral("Person"), 1, 2000, g);
    ACTeam t(m_db, m_rules, data);
    // The start value -1 is none of the expected codes, so a getter that writes nothing fails the
    // comparison.
    int code = -1;
    QVERIFY(t.gender(code, TeamMembers::Athletes));
    QCOMPARE(code, expected);
}

// ------------------------------------------------------------ age classes

void TestACTeam::quotaExample_data()
{
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("classes");
    QTest::addColumn<QString>("messages");

    // In class 4 the 13 is within bounds and the 12 takes the one quota place. Class 3 ends at 12
    // and drops out because of the 13.
    QTest::newRow("12 through the quota, 13 in bounds") << QList<int>{12, 13} << QList<int>{4} << QString();
    // The first 12 uses up the quota of class 4, so the second finds no place there, and the 13
    // still rules out class 3.
    QTest::newRow("second 12 spends the quota")
        << QList<int>{12, 12, 13} << QList<int>{} << QStringLiteral("Keine gemeinsame Altersklasse\n");
    // Without athletes nothing excludes a class, so both remain and no message appears.
    QTest::newRow("no athletes") << QList<int>{} << QList<int>{3, 4} << QString();
    QTest::newRow("implausible age")
        << QList<int>{71} << QList<int>{}
        << QStringLiteral("A Alter 71   --- kein/falscher Jahrgang (Alter=71)\nKeine gemeinsame Altersklasse\n");
}

void TestACTeam::quotaExample()
{
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, classes);
    QFETCH(QString, messages);
    // Opened locally in place of the standard rulebook from init(). ACTeam is given a pointer to
    // it, so it is declared first and destroyed last.
    ReglementDB rules;
    QVERIFY(rules.open(m_quotaRules));
    ACTeam t(m_db, &rules, teamOfAges(4, ages));
    QList<AgeClassRule> list;
    QVERIFY(t.ageClasses(list, day, TeamMembers::Athletes));
    QCOMPARE(codes(list), classes);
    // The messages belong to the ageClasses() call just made, so they are read after it.
    QCOMPARE(t.ageClassText(), messages);
}

// The rulebook's young teams: a team of four may take one member of the
// class below, a team of six two; pairs take none, and without the setting
// that admits them the young classes are not offered to teams at all.
void TestACTeam::youngTeams_data()
{
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("classes");

    // Class 3 covers ages 11 to 12. The 13 takes the single place that a team of four has for an
    // older member; class 5 admits these ages as well.
    QTest::newRow("four, one U15 member in U13") << true << 4 << QList<int>{11, 12, 12, 13} << QList<int>{3, 5};
    // The 13 and the 14 would need two such places, so class 3 is lost.
    QTest::newRow("four, two U15 members") << true << 4 << QList<int>{11, 12, 13, 14} << QList<int>{5};
    QTest::newRow("four, one U13 member in U11") << true << 5 << QList<int>{9, 10, 10, 11} << QList<int>{2, 5};
    // The same two older members are accepted in a team of six, which has two places; the next row
    // exceeds them with three.
    QTest::newRow("six, two U15 members") << true << 6 << QList<int>{11, 11, 12, 12, 13, 14}
                                          << QList<int>{3, 5};
    QTest::newRow("six, three U15 members") << true << 7 << QList<int>{11, 12, 12, 13, 13, 14} << QList<int>{5};
    QTest::newRow("pair takes no older member") << true << 2 << QList<int>{12, 13} << QList<int>{5};
    // All four are within the bounds of class 3, so its absence is due to the setting alone.
    QTest::newRow("young classes not admitted") << false << 4 << QList<int>{11, 11, 12, 12} << QList<int>{5};
}

void TestACTeam::youngTeams()
{
    QFETCH(bool, admitted);
    QFETCH(int, discipline);
    QFETCH(QList<int>, ages);
    // Set before any class is worked out. init() opens a new rulebook for each row, so the value
    // does not carry over to the next.
    m_rules->allowU13U11Teams = admitted;
    ACTeam t(m_db, m_rules, teamOfAges(discipline, ages));
    QList<AgeClassRule> list;
    QVERIFY(t.ageClasses(list, day, TeamMembers::Athletes));
    // QTEST fetches the expected list from the "classes" column itself, which is why it is not
    // fetched above.
    QTEST(codes(list), "classes");
    QVERIFY(t.ageClassText().isEmpty());
}

void TestACTeam::substitutes_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("athleteAges");
    QTest::addColumn<QList<int>>("substituteAges");
    QTest::addColumn<QList<int>>("athletesOnly");
    QTest::addColumn<QList<int>>("wholeTeam");
    QTest::addColumn<QString>("messages");

    const QString notAll =
        QStringLiteral("nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich\n");
    // The 13 enters class 3 through the place for an older member, so adding the substitute costs
    // no class and causes no message.
    QTest::newRow("fits through a quota")
        << 4 << QList<int>{11, 11, 12, 12} << QList<int>{13} << QList<int>{3, 5} << QList<int>{3, 5} << QString();
    // A substitute of 30 fits neither class: the athletes alone keep 3 and 5, the whole team is
    // left with none. The text names the substitute first and then adds the general line.
    QTest::newRow("fits no class")
        << 4 << QList<int>{11, 11, 12, 12} << QList<int>{30} << QList<int>{3, 5} << QList<int>{}
        << QStringLiteral("Ersatz: E Ersatz 30   --- Keine gemeinsame Altersklasse\n") + notAll;
    // The 16 fits class 6 but not 7. Both stay in the list, and the general message is the only
    // sign that not every class works with this substitute.
    QTest::newRow("fits the first of two classes")
        << 2 << QList<int>{17, 18} << QList<int>{16} << QList<int>{6, 7} << QList<int>{6, 7} << notAll;
}

void TestACTeam::substitutes()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, athleteAges);
    QFETCH(QList<int>, substituteAges);
    QFETCH(QList<int>, athletesOnly);
    QFETCH(QList<int>, wholeTeam);
    QFETCH(QString, messages);
    ACTeamData data = teamOfAges(discipline, athleteAges, substituteAges);
    // The team is stored with the first class its athletes fit; value(0) would give 0 for an empty
    // list.
    data.ageClass = athletesOnly.value(0);
    ACTeam t(m_db, m_rules, data);
    QList<AgeClassRule> list;
    QVERIFY(t.ageClasses(list, day, TeamMembers::Athletes));
    QCOMPARE(codes(list), athletesOnly);
    // The second call, now with the substitutes, replaces the result of the first, and the
    // messages compared below are those of this call.
    QVERIFY(t.ageClasses(list, day, TeamMembers::AllMembers));
    QCOMPARE(codes(list), wholeTeam);
    QCOMPARE(t.ageClassText(), messages);
    if (discipline == 4) {
        QVERIFY(t.isValid(day, TeamMembers::Athletes));
        // A substitute who fits no class makes the whole team invalid, while its athletes on their
        // own remain valid.
        QCOMPARE(t.isValid(day, TeamMembers::AllMembers), !wholeTeam.isEmpty());
    }
}

void TestACTeam::invalidDateMeansClockToday()
{
    // Today is pinned to the reference day, so an invalid date has to give the same class as
    // passing that day: age 10, class 2.
    TestSupport::FixedClock clock(day);
    ACTeam t(m_db, m_rules, teamOfAges(1, {10}));
    TestSupport::LogCapture log;
    QCOMPARE(ageClassOf(t, QDate(), TeamMembers::Athletes), 2);
    QCOMPARE(ageClassOf(t, day, TeamMembers::Athletes), 2);
    // Two calls were made but one entry is expected: only the call with the invalid date is
    // logged.
    QCOMPARE(log.count(QStringLiteral("getAltersklassen:")), 1);

    // Five years on, the athlete born in 2014 is 15 and the class moves from 2 to 6, which shows
    // that the clock is asked again and no earlier result is reused.
    clock.set(QDateTime(day.addYears(5), QTime(12, 0)));
    QCOMPARE(ageClassOf(t, QDate(), TeamMembers::Athletes), 6);
}

void TestACTeam::ageClassKeepsTeamClassAndNames()
{
    // Ages 13 and 14 fit classes 4 and 5. The stored class 5 is kept because it is among them,
    // although 4 comes first.
    ACTeamData data = teamOfAges(2, {13, 14});
    // The members themselves are stored with gender 1, so the female class names below follow the
    // team's gender and not that of its members.
    data.gender = 2;
    data.ageClass = 5;
    ACTeam t(m_db, m_rules, data);
    QCOMPARE(ageClassOf(t, day, TeamMembers::Athletes), 5);
    QCOMPARE(ageClassNameOf(t, day, TeamMembers::Athletes), QStringLiteral("Schülerinnen"));
    QList<DalvoDBString> choices;
    QVERIFY(t.ageClassChoices(choices, day, TeamMembers::Athletes));
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices.at(0).text, QStringLiteral("Schülerinnen U15"));
    QCOMPARE(choices.at(0).ID, 4);

    // Class 7 does not fit these ages, so the first fitting class, 4, is given in its place.
    data.ageClass = 7;
    data.gender = 1;
    t.setTeam(data);
    QCOMPARE(ageClassOf(t, day, TeamMembers::Athletes), 4);
    QCOMPARE(ageClassNameOf(t, day, TeamMembers::Athletes), QStringLiteral("Schüler U15"));
    QCOMPARE(t.disciplineName(), QStringLiteral("Zweier-Kunstradfahren"));
}

void TestACTeam::withoutRulebook()
{
    ACTeamData data = teamOfAges(1, {10});
    // A stored class is of no use without a rulebook: the code is 0 and the name empty. The read
    // itself still succeeds, otherwise the helper would return -1.
    data.ageClass = 3;
    ACTeam t(m_db, nullptr, data);
    QCOMPARE(ageClassOf(t, day, TeamMembers::Athletes), 0);
    QCOMPARE(ageClassNameOf(t, day, TeamMembers::Athletes), QString());
    QVERIFY(!t.isValid(day, TeamMembers::Athletes));
    QCOMPARE(t.ageClassText(), QStringLiteral("no Reglement-Database\n"));
}

// ------------------------------------------------------------ names and checks

void TestACTeam::teamNames_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QStringList>("members"); // "Vorname Nachname club"
    QTest::addColumn<QString>("currentName");
    QTest::addColumn<bool>("combine");
    QTest::addColumn<int>("nameFormat");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("hasNumber");

    const QStringList pair{QStringLiteral("Anna Meier 1"), QStringLiteral("Ben Adam 1")};
    const QStringList siblings{QStringLiteral("Anna Meier 1"), QStringLiteral("Ben Meier 1")};
    // Two members from each of two clubs, so the team name has to combine both club names.
    const QStringList mixedClubs{QStringLiteral("A Eins 1"), QStringLiteral("B Zwei 1"),
                                 QStringLiteral("C Drei 2"), QStringLiteral("D Vier 2")};
    QTest::newRow("single") << 1 << QStringList{QStringLiteral("Anna Meier 1")} << QString() << false << 0
                            << QStringLiteral("Anna Meier") << false;
    QTest::newRow("pair sorted") << 2 << pair << QString() << false << 0 << QStringLiteral("Adam / Meier") << false;
    // Combining first names needs a shared last name; with Meier and Adam the flag changes
    // nothing.
    QTest::newRow("pair, first names not shared") << 2 << pair << QString() << true << 0
                                                  << QStringLiteral("Adam / Meier") << false;
    QTest::newRow("siblings") << 2 << siblings << QString() << true << 0 << QStringLiteral("Anna + Ben Meier")
                              << false;
    QTest::newRow("siblings, last name first") << 2 << siblings << QString() << true << 1
                                               << QStringLiteral("Meier, Anna + Ben") << false;
    // The 2 is taken over from the current name "Vierer 2". Club 1 is stored as "RV 1920 Nord";
    // its year is left out, which is why two spaces remain.
    QTest::newRow("clubs with team number") << 4 << mixedClubs << QStringLiteral("Vierer 2") << false << 0
                                            << QStringLiteral("SG: RV  Nord / RSC Sued 2") << true;
    // 1920 is not carried over as a team number, unlike the 2 in the row before.
    QTest::newRow("a year is no number") << 4 << mixedClubs << QStringLiteral("Vierer 1920") << false << 0
                                         << QStringLiteral("SG: RV  Nord / RSC Sued") << false;
    QTest::newRow("word beginning with X") << 4 << mixedClubs << QStringLiteral("Team Xanten") << false << 0
                                           << QStringLiteral("SG: RV  Nord / RSC Sued X") << true;
    QTest::newRow("one club") << 4 << QStringList{QStringLiteral("A Eins 2"), QStringLiteral("B Zwei 2")}
                              << QString() << false << 0 << QStringLiteral("RSC Sued") << false;
}

void TestACTeam::teamNames()
{
    QFETCH(int, discipline);
    QFETCH(QStringList, members);
    QFETCH(QString, currentName);
    QFETCH(bool, combine);
    QFETCH(int, nameFormat);
    QFETCH(QString, expected);
    QFETCH(bool, hasNumber);
    addClub(*m_db, 1, QStringLiteral("RV 1920 Nord"));
    addClub(*m_db, 2, QStringLiteral("RSC Sued"));
    QVERIFY(DalvoProps::setNameFormat(nameFormat));
    ACTeamData data = team(currentName, discipline, {});
    for (const QString &member : members) {
        // Each entry must consist of exactly three words separated by single spaces, the last
        // being the club's ID.
        const QStringList parts = member.split(QLatin1Char(' '));
        data.athletes << person(parts.at(0), parts.at(1), parts.at(2).toInt());
    }
    ACTeam t(m_db, m_rules, data);
    // Starts as the opposite of the expected value, so a call that never sets it is noticed.
    bool numbered = !hasNumber;
    QString name;
    QVERIFY(t.makeTeamName(name, combine, &numbered));
    // Format 0 is restored before the comparisons because a failing QCOMPARE leaves the function
    // at once.
    QVERIFY(DalvoProps::setNameFormat(0));
    QCOMPARE(name, expected);
    // The flag is compared for club-named teams only; singles and pairs take their names from the
    // persons.
    if (discipline > 2)
        QCOMPARE(numbered, hasNumber);
}

void TestACTeam::checkTeam()
{
    const int four = person(QStringLiteral("Vera"), QStringLiteral("Vier"), 1);
    // One person fills two of the four places and the team has no name. The person is reported
    // once, not once per place.
    ACTeamData data = team(QString(), 4, {four, four});
    ACTeam t(m_db, m_rules, data);
    t.checkTeam(TeamMembers::AllMembers);
    QCOMPARE(t.errorText(), QStringLiteral("Stammsportler sind fehlerhaft\n"
                                           "Vera Vier   --- mehrfach enthalten\n"
                                           "Das Team MUSS einen Namen haben\n"));
    QVERIFY(!t.isValid(day, TeamMembers::AllMembers));
}

void TestACTeam::checkTeamMessages_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("athletes"); // persons 1 to 6, "Person <n>"
    QTest::addColumn<QList<int>>("substitutes");
    QTest::addColumn<QString>("name");
    // 0 selects the athletes, 1 the substitutes and 2 all members.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("messages");

    const QList<int> four{1, 2, 3, 4};
    const QString twice = QStringLiteral("   --- mehrfach enthalten\n");
    const QString badSubstitutes = QStringLiteral("Ersatzsportler sind fehlerhaft\n");
    QTest::newRow("substitute twice, all members")
        << 4 << four << QList<int>{5, 5} << "Vierer" << 2 << badSubstitutes + "P Person 5" + twice;
    QTest::newRow("substitute twice, substitutes")
        << 4 << four << QList<int>{5, 5} << "Vierer" << 1 << badSubstitutes + "P Person 5" + twice;
    // The double entry is outside the selection, so there is no message at all.
    QTest::newRow("substitute twice, athletes") << 4 << four << QList<int>{5, 5} << "Vierer" << 0 << "";
    // Person 4 appears twice only when athletes and substitutes are looked at together. In the
    // next row just the substitutes are selected: the list is still reported as faulty, but nobody
    // is named.
    QTest::newRow("substitute also athlete, all members")
        << 4 << four << QList<int>{4} << "Vierer" << 2 << badSubstitutes + "P Person 4" + twice;
    QTest::newRow("substitute also athlete, substitutes") << 4 << four << QList<int>{4} << "Vierer" << 1
                                                          << badSubstitutes;
    // No one is listed twice here; two substitutes are simply more than a team of four may have.
    QTest::newRow("too many substitutes") << 4 << four << QList<int>{5, 6} << "Vierer" << 2 << badSubstitutes;
    QTest::newRow("athlete twice, substitutes") << 4 << QList<int>{1, 1, 2, 3} << QList<int>() << "Vierer" << 1
                                                << "";
    QTest::newRow("no discipline") << 0 << QList<int>{1} << QList<int>() << "Einer" << 2
                                   << "Keine/ungültige Disziplin\n";
    QTest::newRow("every message in order")
        << 0 << QList<int>{1, 1} << QList<int>() << "" << 0
        << "Stammsportler sind fehlerhaft\nP Person 1" + twice
               + "Das Team MUSS einen Namen haben\nKeine/ungültige Disziplin\n";
}

// The validity messages of the members chosen, then the name and the
// discipline; only the chosen members are named as listed twice.
void TestACTeam::checkTeamMessages()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, athletes);
    QFETCH(QList<int>, substitutes);
    QFETCH(QString, name);
    QFETCH(int, which);
    QFETCH(QString, messages);

    // The 0 in front shifts the list by one, so persons.at(n) is the ID of "Person n" and the rows
    // can count from 1.
    QList<int> persons{0};
    for (int n = 1; n <= 6; ++n)
        persons << person(QStringLiteral("P"), QStringLiteral("Person %1").arg(n), 1);
    ACTeamData data = team(name, discipline, {});
    for (int n : athletes)
        data.athletes << persons.at(n);
    for (int n : substitutes)
        data.substitutes << persons.at(n);
    ACTeam t(m_db, m_rules, data);
    t.checkTeam(which);
    QCOMPARE(t.errorText(), messages);
}

void TestACTeam::setCompetitor()
{
    const int a = person(QStringLiteral("A"), QStringLiteral("Eins"), 1);
    const int b = person(QStringLiteral("B"), QStringLiteral("Zwei"), 1);
    const int c = person(QStringLiteral("C"), QStringLiteral("Drei"), 1);
    const int d = person(QStringLiteral("D"), QStringLiteral("Vier"), 1);
    const int e = person(QStringLiteral("E"), QStringLiteral("Fuenf"), 1);
    // Stored under a name of its own and with a substitute, two things that the sheet below does
    // not carry.
    const int stored = addTeam(*m_db, QStringLiteral("Gespeichert"), 4, {a, b, c, d}, {e});

    // The sheet refers to the stored team by ID, so name and substitutes have to come from the
    // database and not from the sheet.
    ACCompetitorData entry = sheet(QStringLiteral("Meldung"), 4, 1, {a, b, c, d}, stored);
    ACTeam t(m_db, m_rules, entry);
    QCOMPARE(t.teamData().substitutes, QList<int>({e}));
    QCOMPARE(t.teamData().name, QStringLiteral("Gespeichert"));

    // Without a team ID the sheet's own name is used. The same ACTeam is reused on purpose: the
    // substitute from the stored team must not remain.
    ACCompetitorData loose = sheet(QStringLiteral("Meldung"), 4, 1, {a, b, c, d});
    t.setCompetitor(loose);
    QCOMPARE(t.teamData().name, QStringLiteral("Meldung"));
    QVERIFY(t.teamData().substitutes.isEmpty());
}

QTEST_MAIN(TestACTeam)
#include "TestACTeam.moc"
