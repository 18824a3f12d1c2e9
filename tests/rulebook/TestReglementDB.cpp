// The rulebook file itself: type check, rule year and validity, disciplines
// and age classes.

#include "RulebookFiles.h"

#include <QtTest>

using RulebookBuilder::Variant;

// Each test builds the rulebook it needs and opens it in a local ReglementDB; only the folder and
// the dialog recorder are shared. Most files carry the default name and replace one another, so a
// test that needs two at once names the second. An unopened or refused rulebook is expected to
// answer with the same defaults throughout: year 0, old rules, built-in disciplines.
class TestReglementDB : public QObject
{
    Q_OBJECT

private slots:
    void ruleYear_data();
    void ruleYear();
    void unopenedRulebook();
    void athleteCount_data();
    void athleteCount();
    void foreignMagicIsRefused();
    void neverWritten();
    void disciplines_data();
    void disciplines();
    void disciplineNames();
    void reopenReadsNewFile();
    void refusedOpenForgetsPreviousFile_data();
    void refusedOpenForgetsPreviousFile();
    void ageClassStatements_data();
    void ageClassStatements();
    void quotaMerge_data();
    void quotaMerge();
    void disciplineOverride();
    void youngTeamClasses_data();
    void youngTeamClasses();
    void missingAgeClassTable();

private:
    TestSupport::ScriptedDialogs m_dialogs;
    // Shared by all tests, so a file left by one is still there for the next unless it is built
    // again under the same name.
    TestSupport::TempDir m_dir;
};

void TestReglementDB::ruleYear_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("newRules");
    QTest::addColumn<int>("basePoints");
    QTest::addColumn<int>("validityYears");
    QTest::addColumn<QString>("validityText");

    // The two first rows mark the border between the generations: up to 2007 the old rules with
    // 200 base points, from 2008 the new ones with 0.
    QTest::newRow("2007 is old") << "01.01.2007" << 2007 << false << 200 << 1 << "01.01.2007 - 31.12.2007";
    QTest::newRow("2008 is new") << "01.01.2008" << 2008 << true << 0 << 1 << "01.01.2008 - 31.12.2008";
    // The last valid year is the rule year plus the validity minus one: 2017 + 3 - 1 = 2019.
    QTest::newRow("2017 three years") << "01.01.2017" << 2017 << true << 0 << 3 << "01.01.2017 - 31.12.2019";
    QTest::newRow("2020 two years") << "01.01.2020" << 2020 << true << 0 << 2 << "01.01.2020 - 31.12.2021";
    QTest::newRow("2022 three years") << "01.01.2022" << 2022 << true << 0 << 3 << "01.01.2022 - 31.12.2024";
    QTest::newRow("2025") << "01.01.2025" << 2025 << true << 0 << 1 << "01.01.2025 - 31.12.2025";
    // An unreadable version does not stop the rulebook from opening. The year becomes 0, which
    // counts as old rules, the text is shown as it stands, and the end comes out as 0 + 1 - 1 = 0.
    QTest::newRow("not a date") << "Reglement" << 0 << false << 200 << 1 << "Reglement - 31.12.0";
    QTest::newRow("empty") << "" << 0 << false << 200 << 1 << " - 31.12.0";
}

void TestReglementDB::ruleYear()
{
    QFETCH(QString, version);
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(version)), true));
    QCOMPARE(rules.ruleVersion(), version);
    QTEST(rules.ruleYear(), "year");
    QTEST(rules.isNewRules(), "newRules");
    // basePoints is static and takes a pointer, so that it can also be asked without a rulebook;
    // see unopenedRulebook.
    QTEST(ReglementDB::basePoints(&rules), "basePoints");
    QTEST(rules.validityYears(), "validityYears");
    QTEST(rules.validityText(), "validityText");
}

void TestReglementDB::unopenedRulebook()
{
    ReglementDB rules;
    QCOMPARE(rules.ruleYear(), 0);
    QVERIFY(!rules.isNewRules());
    QCOMPARE(ReglementDB::basePoints(&rules), 200);
    // A null pointer gives 0, but a rulebook object that was never opened gives 200, because its
    // year 0 falls under the old rules.
    QCOMPARE(ReglementDB::basePoints(nullptr), 0);
    QCOMPARE(rules.validityYears(), 1);
    // The disciplines have a built-in list to fall back on, the age classes below do not.
    QCOMPARE(rules.getDisziplinen().size(), 6);
    // No rulebook is no rulebook without age classes.
    QList<AgeClassRule> classes{AgeClassRule()};
    // The list is filled beforehand to show that a failed call empties it. The false result tells
    // this case from an open rulebook without age classes, which returns true.
    QVERIFY(!rules.getAltersklassen(&classes, 1, 0));
    QVERIFY(classes.isEmpty());
}

void TestReglementDB::athleteCount_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("count");
    // Pairs of discipline and number of athletes. Codes outside 1 to 7 and the unused 3 count as a
    // single athlete, so callers never get 0.
    const int table[][2] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 4}, {5, 4}, {6, 6}, {7, 6}, {8, 1}};
    for (const auto &row : table)
        QTest::addRow("discipline %d", row[0]) << row[0] << row[1];
}

void TestReglementDB::athleteCount()
{
    QFETCH(int, discipline);
    QTEST(ReglementDB::athleteCount(discipline), "count");
}

void TestReglementDB::foreignMagicIsRefused()
{
    Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    // Everything else in the file is a complete rulebook, so only the type mark can be the reason
    // for the refusal.
    variant.magic = DalvoDB::MeldeListeMagic;
    const QString foreign = RulebookFiles::build(m_dir, variant, QStringLiteral("foreign.ldb"));
    ReglementDB rules;
    // A good rulebook is opened first, with another year than the foreign file, so that a leftover
    // from either would be recognised.
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2022"))), true));
    QCOMPARE(rules.ruleYear(), 2022);

    TestSupport::LogCapture log;
    // The recorder is shared by the whole class and may already hold boxes from earlier tests, so
    // only the increase counts.
    const int boxes = m_dialogs.count();
    QVERIFY(!rules.open(foreign, true));
    QVERIFY(log.contains(QStringLiteral("This is not a Reglement-DB")));
    QCOMPARE(m_dialogs.count(), boxes + 1);
    QVERIFY(m_dialogs.lastText().startsWith(foreign + QStringLiteral("<br>")));
    QVERIFY(!rules.isOpen());
    // Nothing of the file before, nor of the refused one, is used.
    QCOMPARE(rules.ruleYear(), 0);
    // The built-in name shows that nothing was kept: the rulebook opened before calls this
    // discipline Einer-Kunstradfahren.
    QCOMPARE(rules.getDisziplinName(1), QStringLiteral("1er Kunst"));
    ACFigureList figures;
    QVERIFY(!rules.getUebungen(&figures, nullptr));
}

void TestReglementDB::neverWritten()
{
    const QString path = RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017")));
    ReglementDB rules;
    // Even asked for a writable open, the rulebook stays read-only and a
    // missing file is not created.
    QVERIFY(rules.open(path, false));
    QVERIFY(rules.isWriteLocked());
    // The refusal has to come from the rulebook itself, since the open above asked for write
    // access. The search that follows confirms that the figures are still there.
    QVERIFY(!rules.exec(QStringLiteral("DELETE FROM uebungen;")));
    ACFigureList figures;
    QVERIFY(rules.getUebungen(&figures, nullptr));
    QVERIFY(!figures.isEmpty());

    const QString missing = m_dir.path(QStringLiteral("missing.ldb"));
    QVERIFY(!rules.open(missing, false));
    // SQLite can create a file that it is told to open for writing, so the failed open alone would
    // not prove that nothing was left on disk.
    QVERIFY(!QFile::exists(missing));
}

void TestReglementDB::disciplines_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("empty");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("from the file, ordered by code")
        << QStringList() << QStringList()
        << QStringList{"Einer-Kunstradfahren", "Zweier-Kunstradfahren", "Vierer-Kunstradfahren",
                       "Vierer-Einradfahren", "Sechser-Kunstradfahren", "Sechser-Einradfahren"}
        << QList<int>{1, 2, 4, 5, 6, 7};
    // Only a missing table brings in the built-in names. A table that exists but is empty is taken
    // at its word, as the next row shows.
    QTest::newRow("missing table: built-in")
        << QStringList{"Disziplinen"} << QStringList()
        << QStringList{"1er Kunst", "2er Kunst", "4er Kunst", "4er Einrad", "6er Kunst", "6er Einrad"}
        << QList<int>{1, 2, 4, 5, 6, 7};
    QTest::newRow("empty table: empty list")
        << QStringList() << QStringList{"Disziplinen"} << QStringList() << QList<int>();
}

void TestReglementDB::disciplines()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, empty);
    Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    variant.missingTables = missing;
    variant.emptyTables = empty;
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, variant), true));
    QStringList names;
    QList<int> codes;
    for (const DalvoDBString &entry : rules.getDisziplinen()) {
        names << entry.text;
        codes << entry.ID;
    }
    // The order counts as well: names and codes are collected in the sequence in which the
    // rulebook returns them.
    QTEST(names, "names");
    QTEST(codes, "codes");
}

void TestReglementDB::disciplineNames()
{
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017"))), true));
    QCOMPARE(rules.getDisziplinName(5), QStringLiteral("Vierer-Einradfahren"));
    // With an open rulebook that has the table, an unknown code gives a null string, not a
    // built-in name; test with isNull to tell it from an empty one.
    QVERIFY(rules.getDisziplinName(3).isNull());
    QVERIFY(rules.getDisziplinName(0).isNull());
}

void TestReglementDB::reopenReadsNewFile()
{
    Variant other = RulebookBuilder::standard(QStringLiteral("01.01.2020"));
    other.emptyTables << QStringLiteral("Disziplinen") << QStringLiteral("Altersklassen");
    // Added after the table is emptied, so this is the only discipline in the second file, and its
    // short name differs from both the first file and the built-in list.
    other.extraStatements << QStringLiteral("INSERT INTO Disziplinen VALUES ('1', 'Einer');");
    // Needs its own name, because the first rulebook is still open when this one is opened.
    const QString second = RulebookFiles::build(m_dir, other, QStringLiteral("second.ldb"));
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017"))), true));
    QCOMPARE(rules.getDisziplinen().size(), 6);
    QCOMPARE(rules.ruleYear(), 2017);
    QList<AgeClassRule> classes;
    // Asked for before the switch, so that age classes of the first file have been read and could
    // wrongly be reused.
    QVERIFY(rules.getAltersklassen(classes, 1, 0));
    QCOMPARE(classes.size(), 7);

    QVERIFY(rules.open(second, true));
    QCOMPARE(rules.getDisziplinen().size(), 1);
    QCOMPARE(rules.getDisziplinName(1), QStringLiteral("Einer"));
    QCOMPARE(rules.ruleYear(), 2020);
    // The age classes read from the first file are not handed out for the second.
    QVERIFY(rules.getAltersklassen(classes, 1, 0));
    // Empty but successful: the second file has the table, only without rows.
    QVERIFY(classes.isEmpty());
}

void TestReglementDB::refusedOpenForgetsPreviousFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plainDatabase");

    QTest::newRow("missing file") << "absent.ldb" << false;
    // A valid SQLite file, even with a Disziplinen table, but without the description that marks a
    // rulebook. It can be opened as a database and is refused afterwards, whereas the missing file
    // fails earlier.
    QTest::newRow("file without a descriptor") << "plain.ldb" << true;
}

// The previous rulebook is closed before the next one is tried: when that
// one is refused, the rule year and names of the closed file are gone.
void TestReglementDB::refusedOpenForgetsPreviousFile()
{
    QFETCH(QString, name);
    QFETCH(bool, plainDatabase);
    const QString path = m_dir.path(name);
    if (plainDatabase) {
        DalvoDB plain;
        QVERIFY(plain.open(path, false));
        QVERIFY(plain.exec(QStringLiteral("CREATE TABLE Disziplinen ( art CHAR(1), name VARCHAR(40) );")));
        // Closed before the rulebook tries the same path, so that the refusal cannot come from a
        // file still in use.
        plain.close();
    }
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2022"))), true));
    QCOMPARE(rules.ruleYear(), 2022);
    QCOMPARE(rules.getDisziplinName(1), QStringLiteral("Einer-Kunstradfahren"));

    QVERIFY(!rules.open(path, true));
    QVERIFY(!rules.isOpen());
    // From here on the object answers like one that was never opened; compare unopenedRulebook.
    QCOMPARE(rules.ruleYear(), 0);
    QVERIFY(!rules.isNewRules());
    QCOMPARE(rules.validityYears(), 1);
    QCOMPARE(rules.getDisziplinName(1), QStringLiteral("1er Kunst"));
}

void TestReglementDB::ageClassStatements_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<QList<int>>("classes");

    // The rows of the discipline and of all disciplines ("0"), of the age
    // class when one is asked for.
    QTest::newRow("both") << 2 << 3 << QList<int>{3};
    // Each class appears once and in ascending order, even where the discipline has rows of its
    // own for it.
    QTest::newRow("discipline only") << 2 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("age class only") << 0 << 3 << QList<int>{3};
    // Discipline 0 and age class 0 each mean "no restriction", in contrast to the unknown codes
    // below.
    QTest::newRow("neither") << 0 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // Unknown codes stand for "0": only rows of all disciplines with age
    // class "0", of which there are none.
    QTest::newRow("unknown codes") << 9 << 8 << QList<int>();
}

void TestReglementDB::ageClassStatements()
{
    QFETCH(int, discipline);
    QFETCH(int, ageClass);
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017"))), true));
    QList<AgeClassRule> classes;
    QVERIFY(rules.getAltersklassen(&classes, discipline, ageClass));
    QList<int> codes;
    for (const AgeClassRule &rule : qAsConst(classes))
        codes << rule.ageClass;
    QTEST(codes, "classes");
}

void TestReglementDB::quotaMerge_data()
{
    QTest::addColumn<QStringList>("rows");
    // The values are class, youngest and oldest age, discipline, quota and the two names. A quota
    // of 0 marks the row that defines the class; a higher one lets that many members of the given
    // ages join it.
    const QString own = QStringLiteral("INSERT INTO Altersklassen VALUES ('3', 10, 12, '0', 0, 'M', 'W');");
    const QString quota = QStringLiteral("INSERT INTO Altersklassen VALUES ('3', 9, 9, '0', 1, '', '');");
    QTest::newRow("class row first") << QStringList{own, quota};
    // Reading must not rely on the order of the rows: here the quota arrives before the class that
    // it belongs to.
    QTest::newRow("quota row first") << QStringList{quota, own};
}

void TestReglementDB::quotaMerge()
{
    QFETCH(QStringList, rows);
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookFiles::withRows(QStringLiteral("Altersklassen"), rows)),
                       true));
    QList<AgeClassRule> classes;
    QVERIFY(rules.getAltersklassen(&classes, 1, 0));
    QCOMPARE(classes.size(), 1);
    const AgeClassRule &rule = classes.first();
    QCOMPARE(rule.ageClass, 3);
    // The class keeps its own ages 10 to 12. The quota's age 9 does not widen the range but is
    // listed separately, and its blank names do not replace M and W.
    QCOMPARE(rule.minAge, 10);
    QCOMPARE(rule.maxAge, 12);
    QCOMPARE(rule.maleName, QStringLiteral("M"));
    QCOMPARE(rule.femaleName, QStringLiteral("W"));
    QCOMPARE(rule.quotas, QList<AgeClassQuota>{AgeClassQuota(1, 9, 9)});
}

void TestReglementDB::disciplineOverride()
{
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017"))), true));
    QList<AgeClassRule> classes;
    // Class 7 depends on the discipline: pairs get it from 17 as Offene Klasse, singles from 19.
    // Each request must return one entry, not two rows side by side.
    QVERIFY(rules.getAltersklassen(&classes, 2, 7));
    QCOMPARE(classes.size(), 1);
    QCOMPARE(classes.first().minAge, 17);
    QCOMPARE(classes.first().maleName, QStringLiteral("Offene Klasse"));

    QVERIFY(rules.getAltersklassen(&classes, 1, 7));
    QCOMPARE(classes.size(), 1);
    QCOMPARE(classes.first().minAge, 19);
    QCOMPARE(classes.first().femaleName, QStringLiteral("Elite Frauen"));

    // Quota rows of one discipline: a team of four takes one older member,
    // a team of six two, a single nobody.
    QVERIFY(rules.getAltersklassen(&classes, 4, 3));
    QCOMPARE(classes.size(), 1);
    // Read as number, youngest, oldest: one member aged 13 to 14.
    QCOMPARE(classes.first().quotas, QList<AgeClassQuota>{AgeClassQuota(1, 13, 14)});
    QVERIFY(rules.getAltersklassen(&classes, 6, 3));
    QCOMPARE(classes.size(), 1);
    QCOMPARE(classes.first().quotas, QList<AgeClassQuota>{AgeClassQuota(2, 13, 14)});
    QVERIFY(rules.getAltersklassen(&classes, 1, 3));
    QCOMPARE(classes.size(), 1);
    QVERIFY(classes.first().quotas.isEmpty());

    // Without a discipline every quota row joins its class, in table order.
    QVERIFY(rules.getAltersklassen(&classes, 0, 3));
    QCOMPARE(classes.size(), 1);
    // Equal quotas are not merged. The list is a collection over the disciplines, so it does not
    // say how many older members a particular team may take.
    QCOMPARE(classes.first().quotas, (QList<AgeClassQuota>{AgeClassQuota(1, 13, 14), AgeClassQuota(1, 13, 14),
                                                           AgeClassQuota(2, 13, 14), AgeClassQuota(2, 13, 14)}));
}

void TestReglementDB::youngTeamClasses_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("classes");

    const QList<int> all{1, 2, 3, 4, 5, 6, 7};
    // U9 is no class for teams, even when the young classes are admitted.
    QTest::newRow("admitted, team") << true << 4 << QList<int>{2, 3, 4, 5, 6, 7};
    // When refused, team disciplines lose classes 1 to 4 and keep 5 to 7.
    QTest::newRow("refused, team") << false << 4 << QList<int>{5, 6, 7};
    QTest::newRow("refused, six on unicycles") << false << 7 << QList<int>{5, 6, 7};
    QTest::newRow("refused, single") << false << 1 << all;
    // Pairs do not count as a team here and keep all seven classes, like singles.
    QTest::newRow("refused, pairs") << false << 2 << all;
    // Without a discipline nothing is left out, so a caller listing classes for a team has to name
    // the discipline to get the restriction.
    QTest::newRow("refused, all disciplines") << false << 0 << all;
}

void TestReglementDB::youngTeamClasses()
{
    QFETCH(bool, allowed);
    QFETCH(int, discipline);
    ReglementDB rules;
    // Young teams are admitted unless the program says otherwise.
    QVERIFY(rules.allowU13U11Teams);
    QVERIFY(rules.open(RulebookFiles::build(m_dir, RulebookBuilder::standard(QStringLiteral("01.01.2017"))), true));
    // Set after the open and still effective, so the classes are filtered when they are asked for,
    // not while the file is read.
    rules.allowU13U11Teams = allowed;
    QList<AgeClassRule> classes;
    QVERIFY(rules.getAltersklassen(&classes, discipline, 0));
    QList<int> codes;
    for (const AgeClassRule &rule : qAsConst(classes))
        codes << rule.ageClass;
    QTEST(codes, "classes");
}

void TestReglementDB::missingAgeClassTable()
{
    Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    variant.missingTables << QStringLiteral("Altersklassen");
    ReglementDB rules;
    QVERIFY(rules.open(RulebookFiles::build(m_dir, variant), true));
    QList<AgeClassRule> classes{AgeClassRule()};
    // A missing table counts as a table without rows: the call succeeds and clears the list. Only
    // a rulebook that is not open makes it fail.
    QVERIFY(rules.getAltersklassen(classes, 0, 0));
    QVERIFY(classes.isEmpty());
}

QTEST_MAIN(TestReglementDB)
#include "TestReglementDB.moc"
