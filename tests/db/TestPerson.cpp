/*
 * Checks person and athlete records: validation flags, duplicate detection, name splitting, role
 * letters, birth date texts and the merging of an imported record. Tables feed the rule checks,
 * and person() builds named records that share club 1 unless a test changes it. The merge tests
 * hand an imported record to diffText(), whose second argument allows overwriting and whose third
 * collects the differences, then look at the result, the report or the stored fields. The clock is
 * fixed before the first test because validation depends on the current day.
 */
#include "db/AddressDB.h"
#include "db/ExpandedAthlete.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// The default club matters: isSame() and isSimilar() both fail for records of different clubs,
// whatever the names.
Athlete person(const QString &first, const QString &last, int year, int club = 1)
{
    Athlete athlete;
    athlete.setVorname(first);
    athlete.setNachname(last);
    // Year 0 leaves the birth date null, which the tables use for "no birth date".
    if (year)
        athlete.birthDate = QDate(year, 6, 15);
    athlete.clubID = club;
    return athlete;
}

// The short date of the program's language, German until one is chosen.
QString dateText(const QDate &date)
{
    // The pattern is fixed, so it matches the report as long as no test here chooses another
    // language.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class TestPerson : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validation_data();
    void validation();
    void duplicates_data();
    void duplicates();
    void keyCacheFollowsNameChanges();
    void fullNames_data();
    void fullNames();
    void roles();
    void birthDateTexts_data();
    void birthDateTexts();
    void mergeFillsGapsSilently();
    void mergeReportsDifferences();
    void mergeDates_data();
    void mergeDates();
    void mergeNeverErasesTheUciId();
    void mergeRoles();
    void mergeKeepsPercentSignsInValues();
    void deletingThroughBasePointer();
};

// QtTest calls this before the first test. The clock is static so that it lives on after the
// function returns and the fixed day holds for the tests that follow.
void TestPerson::initTestCase()
{
    // Ages are measured against the first validation's day of the run.
    static TestSupport::FixedClock clock(QDate(2024, 5, 1));
}

void TestPerson::validation_data()
{
    QTest::addColumn<int>("roles");
    QTest::addColumn<int>("birthYear");
    QTest::addColumn<QString>("uci");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("flags");
    // 0x19 is 0x01 + 0x08 + 0x10, so an untouched record raises three flags at once. The missing
    // birth date adds no 0x02 here, as the record has no role.
    QTest::newRow("new record") << 0 << 0 << "" << "" << 0x19;
    // The row names count calendar years: 2024 - 2022 = 2, although 15 June is still to come on 1
    // May. Ages 3 and 100 are the outermost that pass; 2 and 101 raise 0x02.
    QTest::newRow("athlete aged 2") << 1 << 2022 << "12345678901" << "" << 0x02;
    QTest::newRow("athlete aged 3") << 1 << 2021 << "12345678901" << "" << 0x00;
    QTest::newRow("athlete aged 100") << 1 << 1924 << "12345678901" << "" << 0x00;
    QTest::newRow("athlete aged 101") << 1 << 1923 << "12345678901" << "" << 0x02;
    QTest::newRow("athlete without UCI ID") << 1 << 2000 << "" << "" << 0x20;
    QTest::newRow("responsible without e-mail") << 4 << 0 << "" << "" << 0x40;
    // Roles 4 and 8 together (12) raise the same single flag as role 4 alone.
    QTest::newRow("responsible and contact without e-mail") << 12 << 0 << "" << "" << 0x40;
    QTest::newRow("official needs no birth date") << 4 << 0 << "" << "a@b.de" << 0x00;
}

void TestPerson::validation()
{
    QFETCH(int, roles);
    QFETCH(int, birthYear);
    QFETCH(QString, uci);
    QFETCH(QString, email);
    QFETCH(int, flags);
    Athlete athlete;
    // The first row has neither role nor year and keeps the default record. The others get a name,
    // gender and nation, so that no flag but the one in the table is raised.
    if (roles || birthYear) {
        athlete = person(QStringLiteral("Anna"), QStringLiteral("Muster"), birthYear);
        athlete.gender = 2;
        athlete.setNation(QStringLiteral("GER"));
    }
    athlete.attributes = roles;
    athlete.uciId = uci;
    athlete.setEmail(email);
    // The return value and the flags must agree: true exactly when no flag is set.
    QCOMPARE(athlete.validate(), flags == 0);
    QCOMPARE(int(athlete.flags), flags);
}

// The two answers differ in strictness. isSame() needs equal names and a birth date on both sides,
// while isSimilar() also accepts a missing date, a partial name or exchanged names. A different
// birth year rules out both.
void TestPerson::duplicates_data()
{
    QTest::addColumn<QString>("first1");
    QTest::addColumn<QString>("last1");
    QTest::addColumn<int>("year1");
    QTest::addColumn<QString>("first2");
    QTest::addColumn<QString>("last2");
    QTest::addColumn<int>("year2");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("similar");
    QTest::newRow("spelling of a double name") << "Hans-Peter" << "Müller" << 2001 << "hans peter" << "müller" << 2001 << true << true;
    // Upper and lower case, hyphen, full stop and blank make no difference, so "HANS.PETER" equals
    // "Hans-Peter".
    QTest::newRow("full stop in the name") << "HANS.PETER" << "Müller" << 2001 << "Hans-Peter" << "MÜLLER" << 2001 << true << true;
    QTest::newRow("other birth year") << "Hans-Peter" << "Müller" << 2001 << "hans peter" << "müller" << 2002 << false << false;
    QTest::newRow("one without birth date") << "Hans-Peter" << "Müller" << 2001 << "hans peter" << "müller" << 0 << false << true;
    QTest::newRow("part of the first name") << "Hans" << "Meier" << 2001 << "Hans-Peter" << "Meier" << 2001 << false << true;
    QTest::newRow("names exchanged") << "Meier" << "Hans" << 2001 << "Hans" << "Meier" << 2001 << false << true;
    // An empty first name does not prevent similarity; "Meier" is contained in "Meierhofer".
    QTest::newRow("empty first name") << "" << "Meier" << 2001 << "Lisa" << "Meierhofer" << 2001 << false << true;
    QTest::newRow("different persons") << "Anna" << "Schmidt" << 2001 << "Lisa" << "Meier" << 2001 << false << false;
    // Either quote character counts as the other when names are compared.
    QTest::newRow("double quote and apostrophe") << "Jo\"n" << "O'Neil" << 2001 << "Jo'n" << "O\"Neil" << 2001 << true << true;
}

void TestPerson::duplicates()
{
    QFETCH(QString, first1);
    QFETCH(QString, last1);
    QFETCH(int, year1);
    QFETCH(QString, first2);
    QFETCH(QString, last2);
    QFETCH(int, year2);
    QFETCH(bool, same);
    QFETCH(bool, similar);
    const Athlete a = person(first1, last1, year1);
    Athlete b = person(first2, last2, year2);
    QCOMPARE(a.isSame(b), same);
    QCOMPARE(a.isSimilar(b), similar);
    // The strict comparison must give the same answer from both sides.
    QCOMPARE(b.isSame(a), same);
    // Another club must undo the match even in the rows where both answers were true.
    b.clubID = 2;
    QVERIFY(!a.isSame(b));
    QVERIFY(!a.isSimilar(b));
}

void TestPerson::keyCacheFollowsNameChanges()
{
    Athlete a = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    const Athlete b = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    // This first comparison lets the record build whatever key it keeps. If setNachname() or
    // clear() left an old key in use, the checks below would fail.
    QVERIFY(a.isSame(b));
    a.setNachname(QStringLiteral("Schulz"));
    QVERIFY(!a.isSame(b));
    a.clear();
    // Setting the club again makes sure that the emptied name and date decide the result, not a
    // different club.
    a.clubID = 1;
    QVERIFY(!a.isSame(b));
}

// With a comma, the text before the first one is the last name and all the rest is the first name.
// Without a comma, the first word is the first name and the remaining words are the last name.
void TestPerson::fullNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("result");
    QTest::newRow("last name first") << "Meier, Hans" << "Hans" << "Meier" << true;
    QTest::newRow("first name first") << "Hans Peter Meier" << "Hans" << "Peter Meier" << true;
    // A false result does not mean that nothing was set: both names are still split and stored.
    QTest::newRow("short names") << "Bo Li" << "Bo" << "Li" << false;
    QTest::newRow("one word") << "  Hans  " << "Hans" << "" << false;
    QTest::newRow("further commas") << "Meier, Hans, Peter" << "Hans, Peter" << "Meier" << true;
}

void TestPerson::fullNames()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, result);
    Person p;
    QCOMPARE(p.setFullName(text), result);
    QCOMPARE(p.Vorname, first);
    QCOMPARE(p.Nachname, last);

    Person empty;
    QCOMPARE(empty.fullName(0), QString());
    QCOMPARE(empty.fullName(1), QString());
    Person onlyLast;
    onlyLast.setNachname(QStringLiteral("Meier"));
    // The separator is dropped only when both names are empty; with one name missing, its blank or
    // comma stays.
    QCOMPARE(onlyLast.fullName(0), QStringLiteral(" Meier"));
    QCOMPARE(onlyLast.fullName(1), QStringLiteral("Meier, "));
}

void TestPerson::roles()
{
    Athlete a;
    // Lower-case role letters are not recognised and leave the roles at 0.
    a.setAttributesText(QStringLiteral("ac"));
    QCOMPARE(a.attributes, 0);
    // The order of the letters is free on input, but attributesText() writes them in a fixed
    // order: "FCA" gives 11 = 1 + 2 + 8, and 11 gives "ACF".
    a.setAttributesText(QStringLiteral("FCA"));
    QCOMPARE(a.attributes, 11);
    QCOMPARE(Athlete::attributesText(11), QStringLiteral("ACF"));
    QCOMPARE(Athlete::attributesText(0), QString());
    QVERIFY(a.isAthlete() && a.isCommissaire() && a.isResponsible());
}

// The texts the lists and forms show, as the date formats "dd.MM.yyyy"
// and "yyyy" write them.
void TestPerson::birthDateTexts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("year");
    QTest::newRow("one-digit day and month") << QDate(2005, 3, 4) << "04.03.2005" << "2005";
    QTest::newRow("two-digit day and month") << QDate(1987, 12, 31) << "31.12.1987" << "1987";
    QTest::newRow("first day of a century") << QDate(2000, 1, 1) << "01.01.2000" << "2000";
    // The expected texts come from QDate itself, so the row demands the same padding as Qt's
    // formatting, whatever that is.
    QTest::newRow("year below 1000") << QDate(999, 7, 9) << QDate(999, 7, 9).toString(QStringLiteral("dd.MM.yyyy"))
                                     << QDate(999, 7, 9).toString(QStringLiteral("yyyy"));
    QTest::newRow("no date") << QDate() << "" << "";
}

void TestPerson::birthDateTexts()
{
    QFETCH(QDate, date);
    QFETCH(QString, full);
    QFETCH(QString, year);
    Athlete athlete;
    athlete.birthDate = date;
    QCOMPARE(athlete.birthDateText(true), full);
    QCOMPARE(athlete.birthDateText(false), year);
}

void TestPerson::mergeFillsGapsSilently()
{
    Athlete stored = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    Athlete imported = stored;
    imported.setTel(QStringLiteral("0711 123"));
    imported.gender = 1;
    QString report;
    // Overwriting is off, yet the telephone number and gender are taken, because the stored fields
    // were empty. Filling a gap is no difference, so the result is true and the report stays
    // empty.
    QVERIFY(stored.diffText(imported, false, &report));
    QCOMPARE(report, QString());
    QCOMPARE(stored.Tel, QStringLiteral("0711 123"));
    QCOMPARE(stored.gender, 1);

    Athlete stranger = person(QStringLiteral("Anna"), QStringLiteral("Schmidt"), 2001);
    stranger.setOrt(QStringLiteral("Ulm"));
    // Records that do not match are refused even with overwriting on: no report line, and the
    // empty place is not filled.
    QVERIFY(!stored.diffText(stranger, true, &report));
    QCOMPARE(report, QString());
    QVERIFY(stored.Ort.isEmpty());
}

void TestPerson::mergeReportsDifferences()
{
    Athlete stored = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    stored.setOrt(QStringLiteral("Ulm"));
    stored.gender = 1;
    stored.setLanguage(QStringLiteral("de"));
    Athlete imported = stored;
    imported.setOrt(QStringLiteral("Bonn"));
    imported.gender = 2;
    imported.setLanguage(QStringLiteral("en"));

    QString report;
    // Without overwriting, each difference gives a report line, the result is false and the stored
    // value stays.
    QVERIFY(!stored.diffText(imported, false, &report));
    // The lines follow a fixed order and are compared to the character, including the two blanks
    // after each label. Genders 1 and 2 appear as m and w.
    QCOMPARE(report, QStringLiteral("<b>Ort:</b>  Ulm --> Bonn<br>\n"
                                    "<b>Geschlecht</b>  m --> w<br>\n"
                                    "<b>Sprache:</b>  de --> en<br>\n"));
    QCOMPARE(stored.Ort, QStringLiteral("Ulm"));

    // With overwriting on, the imported values win; the report pointer may be null.
    QVERIFY(stored.diffText(imported, true, nullptr));
    QCOMPARE(stored.Ort, QStringLiteral("Bonn"));
    QCOMPARE(stored.gender, 2);
    QCOMPARE(stored.Language, QStringLiteral("en"));
}

void TestPerson::mergeDates_data()
{
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("line");
    // 1 January stands for "only the year known", so the exact date 14 March 2005 replaces it
    // without a report line. One day later, 2 January, counts as a real date and is kept and
    // reported.
    QTest::newRow("only the year known") << QDate(2005, 1, 1) << true << false;
    QTest::newRow("other day") << QDate(2005, 1, 2) << false << true;
    QTest::newRow("none stored") << QDate() << true << false;
}

void TestPerson::mergeDates()
{
    QFETCH(QDate, stored);
    QFETCH(bool, taken);
    QFETCH(bool, line);
    Athlete mine = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 0);
    // The date is set directly because person() can only give 15 June or none; the copy below then
    // differs in the birth date alone.
    mine.birthDate = stored;
    Athlete imported = mine;
    imported.birthDate = QDate(2005, 3, 14);
    QString report;
    QCOMPARE(mine.diffText(imported, false, &report), taken);
    QCOMPARE(mine.birthDate, taken ? imported.birthDate : stored);
    // For the stored 2 January the line reads "02.01.2005 --> 14.03.2005" after its label.
    const QString expected = line ? QStringLiteral("<b>geboren:</b>  %1 --> %2<br>\n")
                                        .arg(dateText(stored), dateText(imported.birthDate))
                                  : QString();
    QCOMPARE(report, expected);
}

void TestPerson::mergeNeverErasesTheUciId()
{
    Athlete stored = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    stored.uciId = QStringLiteral("10012345678");
    const Athlete imported = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    QString report;
    // The import has no UCI ID. The result is false in both modes, but the stored ID stays and no
    // line is written, so a caller cannot rely on the report to explain the false.
    QVERIFY(!stored.diffText(imported, false, &report));
    QVERIFY(!stored.diffText(imported, true, nullptr));
    QCOMPARE(report, QString());
    QCOMPARE(QString(stored.uciId), QStringLiteral("10012345678"));

    Athlete other = imported;
    // A different ID that is not empty is treated like other fields: reported first, then replaced
    // when overwriting is on.
    other.uciId = QStringLiteral("10099999999");
    QVERIFY(!stored.diffText(other, false, &report));
    QCOMPARE(report, QStringLiteral("<b>UCI-ID:</b>  10012345678 --> 10099999999<br>\n"));
    QVERIFY(stored.diffText(other, true, nullptr));
    QCOMPARE(QString(stored.uciId), QStringLiteral("10099999999"));
}

void TestPerson::mergeRoles()
{
    Athlete stored = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    stored.attributes = 1;
    Athlete imported = stored;
    imported.attributes = 2;
    QString report;
    QVERIFY(!stored.diffText(imported, false, &report));
    QCOMPARE(report, QStringLiteral("<b>Eigenschaften:</b>  1 --> 2<br>\n"));
    QVERIFY(stored.diffText(imported, true, nullptr));
    // Roles are united rather than replaced: 1 | 2 = 3. The imported value alone would have been
    // 2.
    QCOMPARE(stored.attributes, 3);
}

void TestPerson::mergeKeepsPercentSignsInValues()
{
    Athlete stored = person(QStringLiteral("Hans"), QStringLiteral("Meier"), 2001);
    // If the line were built with chained arg() calls, the "%3" from the value could be taken for
    // a place marker by a later call.
    stored.setStr(QStringLiteral("Weg %3"));
    Athlete imported = stored;
    imported.setStr(QStringLiteral("Gasse 1"));
    QString report;
    stored.diffText(imported, false, &report);
    QCOMPARE(report, QStringLiteral("<b>Str.:</b>  Weg %3 --> Gasse 1<br>\n"));
}

void TestPerson::deletingThroughBasePointer()
{
    // Deleting a derived object through a Person pointer is defined only if Person's destructor is
    // virtual.
    Person *p = new ExpandedAthlete;
    static_cast<ExpandedAthlete *>(p)->clubName = QStringLiteral("RSV Alpha");
    delete p; // must run ExpandedAthlete's destructor (checked by sanitizers)
    QVERIFY(std::has_virtual_destructor<Person>::value);
}

QTEST_MAIN(TestPerson)
#include "TestPerson.moc"
