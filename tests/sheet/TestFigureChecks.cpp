// Checks 02 to 05 of a score sheet against the synthetic rulebook: the walk
// over the figure positions, the limits, catalogue and points, transitions,
// turns on the spot and single figures.

#include "sheet/FigureChecks.h"
#include "SheetFixture.h"

#include <QtTest>

using namespace SheetFixture;

// Drives FigureChecks with short programs written as text and compares the exact German lines, the
// error flags and the tested flags it leaves behind. Qt Test runs initTestCase first, then the
// slots in declaration order, feeding a slot the rows of its _data partner. Tests that need no
// special tables share the two rulebooks opened at the start, while those that alter or drop a
// table open their own in the same directory. An empty expected text stands for a passed check, so
// one column serves for both the return value and the wording.
class TestFigureChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void figureList_data();
    void figureList();
    void points_data();
    void points();
    void handScoredPointsSurvive();
    void noFigureLimit();
    void withoutRulebook();
    void blockGap();
    void figureCacheFollowsDiscipline();
    void getFigures();
    void passages_data();
    void passages();
    void malformedTransitionRow_data();
    void malformedTransitionRow();
    void turnsOnSpot_data();
    void turnsOnSpot();
    void reopenedRulebookIsReadAgain();
    void separate_data();
    void separate();
    void unreadableTables_data();
    void unreadableTables();
    void emptyTablesMeanNotRun();

private:
    // Program text lists the positions from 1 upwards, separated by blanks; a dot is an empty
    // position, so "1020a . 1030a" has figures at 1 and 3.
    ACCompetitorData entry(int discipline, int ageClass, const QString &program) const;

    TestSupport::ScriptedDialogs m_dialogs;
    // Declared before the rulebooks so that it is destroyed after them: members go in reverse
    // order, and the rulebook files lie in this directory.
    TestSupport::TempDir m_dir;
    ReglementDB m_rules;
    ReglementDB m_oldRules;
};

void TestFigureChecks::initTestCase()
{
    // If one of these fails, Qt Test skips the other tests, as they would check against the wrong
    // or no rulebook. The second variant differs by its date, which is what turns isNewRules()
    // off.
    QVERIFY(open(m_rules, m_dir, variant(), QStringLiteral("new.ldb")));
    QVERIFY(open(m_oldRules, m_dir, variant(QStringLiteral("01.01.2005")), QStringLiteral("old.ldb")));
    QVERIFY(m_rules.isNewRules());
    QVERIFY(!m_oldRules.isNewRules());
}

ACCompetitorData TestFigureChecks::entry(int discipline, int ageClass, const QString &program) const
{
    ACCompetitorData result;
    result.team.discipline = discipline;
    result.team.ageClass = ageClass;
    setProgram(result, program);
    return result;
}

void TestFigureChecks::figureList_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lines");

    QTest::newRow("clean") << 1 << 7 << "1020a 1021a 1301a" << "";
    // Ten figures fill positions 1 to 10, position 11 is empty and 1030a stands at 12. A gap of
    // one position is still written as a range, "11 bis 11".
    QTest::newRow("gap 11 bis 11") << 1 << 7 << run(1020, 10) + " . 1030a" << "02: Übung 11 bis 11 nicht definiert\n";
    QTest::newRow("leading gap") << 1 << 7 << ". . 1020a" << "02: Übung 1 bis 2 nicht definiert\n";
    // Empty positions count as a gap when a figure follows them; the unused end of a sheet does
    // not.
    QTest::newRow("trailing blanks") << 1 << 7 << "1020a . . ." << "";
    // Seven figures put the final figure 1301a at 8. Of the two figures behind it, at 9 and 10,
    // the first alone is reported.
    QTest::newRow("after final figure") << 1 << 7 << run(1020, 7) + " 1301a 1027a 1028a"
                                        << "02: Übung 9 nach der Schlußübung!\n";
    // The group is the number without its letter, so 1001b repeats 1001a. The three stand at 3, 7
    // and 9, and a repeat is paired with the occurrence just before it: 3 + 7 and 7 + 9, but not 3
    // + 9.
    QTest::newRow("group three times") << 1 << 7 << "1020a 1021a 1001a 1022a 1023a 1024a 1001b 1025a 1001a"
                                       << "02: Übungsgruppe '1001' mehrfach enthalten (3 + 7)\n"
                                          "02: Übungsgruppe '1001' mehrfach enthalten (7 + 9)\n";
    // Age class 3 allows 24 figures. This row and the next test both sides of the limit, 25 and
    // 24.
    QTest::newRow("too many figures") << 1 << 3 << run(1020, 25) << "02: mehr als die erlaubten 24 Übungen definiert\n";
    QTest::newRow("limit reached") << 1 << 3 << run(1020, 24) << "";
    QTest::newRow("not in rulebook") << 1 << 7 << "1020a 1999a" << "02: Nr 2: Übung '1999a' nicht im Reglement\n";
    // Blanks between the two-wheel and the one-wheel block of a pair are no gap: 12 figures,
    // positions 13 and 14 empty, then 8 figures on one wheel.
    QTest::newRow("pair blocks with gap") << 2 << 7 << run(2020, 11) + " 2250a . . " + run(2270, 8) << "";
    QTest::newRow("pair one wheel first") << 2 << 7 << run(2270, 8) + " " + run(2020, 6) << "";
    // 10 figures on two wheels and 9 on one wheel put 2030a at position 20. The change between the
    // blocks may happen once, in either direction.
    QTest::newRow("pair back to two wheels") << 2 << 7 << run(2020, 10) + " " + run(2270, 9) + " 2030a"
                                             << "02: Übung 20 auf zwei Rädern '2030' nach Übung auf einem Rad.\n";
    // The one-wheel figures add up to 4 + 4 = 8, which meets the minimum, so the return at
    // position 9 is the sole error. Figures after it in the same block bring no further lines.
    QTest::newRow("pair back to one wheel") << 2 << 7 << run(2270, 4) + " " + run(2020, 4) + " " + run(2274, 4)
                                            << "02: Übung 9 auf einem Rad '2274' nach Übung auf zwei Rädern.\n";
    QTest::newRow("pair too few one wheel") << 2 << 7 << "2020a 2021a 2270a"
                                            << "02: weniger als die erforderlichen 8 Übungen auf einem Rad\n";
    QTest::newRow("pair too many one wheel") << 2 << 7 << run(2020, 2) + " " + run(2270, 15)
                                             << "02: mehr als die erlaubten 14 Übungen auf einem Rad\n";
    // Eight figures meet the one-wheel minimum exactly, which leaves the missing two-wheel block
    // as the one thing to report.
    QTest::newRow("pair without two wheels") << 2 << 7 << run(2270, 8) << "02: keine Übungen auf zwei Rädern\n";
    // Pins the order of the lines: gaps from the walk, then the one-wheel count (minimum 5 in this
    // age class), then numbers missing from the catalogue. Position 2 is a gap here because
    // figures on two wheels stand on both sides of it.
    QTest::newRow("pair lines in order") << 2 << 5 << "2020a . 2021a 2270a 2999a"
                                         << "02: Übung 2 bis 2 nicht definiert\n"
                                            "02: weniger als die erforderlichen 5 Übungen auf einem Rad\n"
                                            "02: Nr 5: Übung '2999a' nicht im Reglement\n";
}

void TestFigureChecks::figureList()
{
    QFETCH(int, discipline);
    QFETCH(int, ageClass);
    QFETCH(QString, program);
    QFETCH(QString, lines);

    FigureChecks sheet(&m_rules);
    sheet.data = entry(discipline, ageClass, program);
    QCOMPARE(sheet.testFigures(), lines.isEmpty());
    QCOMPARE(sheet.errorText, lines);
    QCOMPARE(sheet.hasError(CheckFigures), !lines.isEmpty());
    // A failed check counts as tested too; the two flags answer different questions.
    QVERIFY(sheet.wasTested(CheckFigures));
}

void TestFigureChecks::points_data()
{
    QTest::addColumn<bool>("newRules");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("difficulty");

    QTest::newRow("new rules") << true << "1101a 1102a" << 350 << 350;
    // Points are whole hundredths. 1101a and 1102a bring 150 + 200 = 350, and the old rules add
    // 200.00 base points: 20000 + 350 = 20350. The difficulty leaves the base points out.
    QTest::newRow("old rules add base points") << false << "1101a 1102a" << 20350 << 350;
    QTest::newRow("unknown figure adds nothing") << true << "1101a 1999a" << 150 << 150;
    // 1201a brings 525 and 1105a 230, together 755; a sum cut to whole points would show here.
    QTest::newRow("hundredths") << true << "1201a 1105a" << 755 << 755;
}

void TestFigureChecks::points()
{
    QFETCH(bool, newRules);
    QFETCH(QString, program);

    FigureChecks sheet(newRules ? &m_rules : &m_oldRules);
    sheet.data = entry(1, 7, program);
    // A start value that no row expects, so a check that leaves the total untouched is caught.
    sheet.data.given = 1;
    // The result is ignored on purpose, since the row with 1999a fails the check and its points
    // are still to be compared.
    sheet.testFigures();
    QTEST(sheet.data.given, "given");
    QTEST(sheet.difficultyPoints(), "difficulty");
}

// A sheet without figures carries typed points; checking it must not
// replace them by the base points.
void TestFigureChecks::handScoredPointsSurvive()
{
    // The old rules are the harder case: 4321 must neither grow to 24321 nor have base points
    // taken off in difficultyPoints().
    for (ReglementDB *rules : {&m_rules, &m_oldRules}) {
        FigureChecks sheet(rules);
        sheet.data = entry(1, 7, QString());
        sheet.data.given = 4321;
        QVERIFY(sheet.testFigures());
        QCOMPARE(sheet.errorText, QString());
        QCOMPARE(sheet.data.given, 4321);
        QCOMPARE(sheet.difficultyPoints(), 4321);
    }
}

// A discipline without a figure limit has nothing to exceed; it must not
// fail with "mehr als die erlaubten -1 Übungen".
void TestFigureChecks::noFigureLimit()
{
    FigureChecks sheet(&m_rules);
    sheet.data = entry(3, 7, QString());
    QCOMPARE(sheet.maxFigures(), ReglementDB::NoFigureLimit);
    QVERIFY(sheet.testFigures());
    QCOMPARE(sheet.errorText, QString());
}

void TestFigureChecks::withoutRulebook()
{
    FigureChecks sheet(nullptr);
    // The leading blank can be found without a rulebook, while 1999a cannot be looked up. Hence
    // one line for the gap, none for the catalogue, and points left as they were.
    sheet.data = entry(1, 7, ". 1101a 1999a");
    sheet.data.given = 777;
    QVERIFY(!sheet.testFigures());
    QCOMPARE(sheet.errorText, QStringLiteral("02: Übung 1 bis 1 nicht definiert\n"));
    QCOMPARE(sheet.data.given, 777);
    QVERIFY(sheet.wasTested(CheckFigures));
    QCOMPARE(sheet.maxFigures(), 30);
    QVERIFY(sheet.disciplineFigures().isEmpty());

    // testFigures() has set its flags by now. They are cleared so that the zeros at the end speak
    // for the three checks in the loop.
    sheet.errorFlags = sheet.testedFlags = 0;
    QString collected;
    for (bool (FigureChecks::*check)() : {&FigureChecks::testPassages, &FigureChecks::testTurnsOnSpot,
                                          &FigureChecks::testSeparate}) {
        QVERIFY((sheet.*check)());
        // Text is gathered after each call because a check replaces errorText. If it appended
        // instead, the first line would turn up three times in the result.
        collected += sheet.errorText;
    }
    QCOMPARE(collected, QStringLiteral("03: Übergänge nicht getestet --- no Reglement-Database\n"
                                       "04: Standdrehungen nicht getestet --- no Reglement-Database\n"
                                       "05: Einzeln nicht getestet --- no Reglement-Database\n"));
    // Without a rulebook these checks return true and set no flag, so the sheet counts as neither
    // wrong nor tested; the text alone tells that they were left out.
    QCOMPARE(sheet.errorFlags, 0);
    QCOMPARE(sheet.testedFlags, 0);
}

void TestFigureChecks::blockGap()
{
    FigureChecks sheet(&m_rules);
    sheet.data = entry(1, 7, "1020a . 1021a");
    sheet.errorText = QStringLiteral("kept");
    // With one block there is nothing to separate: the answer is 0 and the text of an earlier
    // check stays.
    QCOMPARE(sheet.blockGap(), 0);
    QCOMPARE(sheet.errorText, QStringLiteral("kept"));

    sheet.data = entry(2, 7, run(2020, 11) + " 2250a . . . " + run(2270, 8));
    // For a pair the call walks the figures as well: it returns the 3 blanks between the blocks,
    // clears the "kept" from above and recalculates the points, 1100 + 550 + 800 = 2450.
    QCOMPARE(sheet.blockGap(), 3);
    QCOMPARE(sheet.errorText, QString());
    QCOMPARE(sheet.data.given, 11 * 100 + 550 + 8 * 100);
}

void TestFigureChecks::figureCacheFollowsDiscipline()
{
    FigureChecks sheet(&m_rules);
    sheet.data = entry(1, 7, "1101a");
    QCOMPARE(sheet.disciplineFigures().first().number.discipline(), 1);
    // The same sheet gets new data without being told, so the figure list kept from discipline 1
    // has to be replaced on the next request. A stale list would report 2100a as missing from the
    // rulebook.
    sheet.data = entry(2, 7, "2100a");
    QCOMPARE(sheet.disciplineFigures().first().number.discipline(), 2);
    sheet.testFigures();
    QVERIFY(!sheet.errorText.contains(QStringLiteral("nicht im Reglement")));
}

void TestFigureChecks::getFigures()
{
    FigureChecks sheet(&m_rules);
    sheet.data = entry(1, 7, "1101a . 1999a 1201a");
    ACFigureList figures;
    sheet.getFigures(&figures);
    // The list has one entry for each of the 30 positions, so an index plus one is the position on
    // the sheet.
    QCOMPARE(figures.size(), 30);
    QCOMPARE(figures.at(0).number.text(), QStringLiteral("1101a"));
    QCOMPARE(figures.at(0).points, 1.5);
    QVERIFY(!figures.at(1).number.isSet());
    // An unknown figure comes back like an empty position, unset and with 0 points, and does not
    // shift 1201a from index 3.
    QVERIFY(!figures.at(2).number.isSet());
    QCOMPARE(figures.at(2).points, 0.0);
    QCOMPARE(figures.at(3).points, 5.25);

    sheet.data = entry(1, 7, QString());
    // Filling the same list again must replace its content: the size stays 30 and the 1101a from
    // the first call is gone.
    sheet.getFigures(&figures);
    QCOMPARE(figures.size(), 30);
    QVERIFY(!figures.at(0).number.isSet());
}

void TestFigureChecks::passages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lines");

    QTest::newRow("allowed follower") << "1101a 1102a" << "";
    QTest::newRow("other allowed follower") << "1101a 1105a" << "";
    // 1101a is tied to certain followers, and 1001a is not among them. 1020a before it has no such
    // rule, so what follows it is free.
    QTest::newRow("wrong follower") << "1020a 1101a 1001a" << "03: Übung 2 '1101a' --- keine/falsche Folgeübung\n";
    // The next position counts, not the next figure: 1102a would be allowed, but the blank comes
    // first.
    QTest::newRow("empty after it") << "1101a . 1102a" << "03: Übung 1 '1101a' --- keine/falsche Folgeübung\n";
    // Position 30 has no successor. The figure must be reported there without reading beyond the
    // end of the program.
    QTest::newRow("last position") << run(1020, 29) + " 1101a" << "03: Übung 30 '1101a' --- keine/falsche Folgeübung\n";
    QTest::newRow("final figure after 1201a") << "1201a 1301a" << "";
    // The letter matters for the figure that carries the rule: 1101b is free where 1101a is bound.
    QTest::newRow("other letter is another figure") << "1101b 1001a" << "";
}

void TestFigureChecks::passages()
{
    QFETCH(QString, program);
    QFETCH(QString, lines);

    FigureChecks sheet(&m_rules);
    sheet.data = entry(1, 7, program);
    QCOMPARE(sheet.testPassages(), lines.isEmpty());
    QCOMPARE(sheet.errorText, lines);
    QVERIFY(sheet.wasTested(CheckPassages));
}

void TestFigureChecks::malformedTransitionRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("lines");

    const QString failed = QStringLiteral("03: Reglement-Database Fehler\n");
    QTest::newRow("invalid figure number") << "'1xyz', 1102, NULL, NULL" << failed;
    QTest::newRow("figure without followers") << "'1150a', NULL, NULL, NULL" << failed;
    // The leading 2 marks a row for pairs. It is passed over for a single entry, whose program is
    // then judged as usual.
    QTest::newRow("other discipline's row") << "'2xyz', 2250, NULL, NULL"
                                            << "03: Übung 1 '1101a' --- keine/falsche Folgeübung\n";
}

// An unusable row of the discipline makes the whole table untrustworthy:
// the check fails with the rulebook error alone, also when run again, and
// does not judge the sheet by the rows that were usable.
void TestFigureChecks::malformedTransitionRow()
{
    QFETCH(QString, row);
    QFETCH(QString, lines);

    RulebookBuilder::Variant rulebook = variant();
    rulebook.extraStatements << QStringLiteral("INSERT INTO Folgeuebungen VALUES (%1);").arg(row);
    ReglementDB rules;
    QVERIFY(open(rules, m_dir, rulebook, QStringLiteral("passages.ldb")));
    FigureChecks sheet(&rules);
    // This program breaks the transition rule by itself, so a judgement made despite the bad row
    // would add a second line to the text.
    sheet.data = entry(1, 7, "1101a 1001a");
    // The second pass catches a table kept half read after the first failure.
    for (int run = 0; run < 2; ++run) {
        QVERIFY(!sheet.testPassages());
        QCOMPARE(sheet.errorText, lines);
        QVERIFY(sheet.hasError(CheckPassages));
        QVERIFY(sheet.wasTested(CheckPassages));
    }
}

void TestFigureChecks::turnsOnSpot_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lines");

    QTest::newRow("two of two") << 1 << "1012a 1020a 1013a" << "";
    // Turns are counted by position and without regard to the letter: 1012a, 1013a and 1012b make
    // three, although they are two groups.
    QTest::newRow("three of two") << 1 << "1012a 1013a 1012b" << "04: mehr als die erlaubten 2 Standdrehungen\n";
    QTest::newRow("pair limit one") << 2 << "2010a 2020a 2010a" << "04: mehr als die erlaubten 1 Standdrehungen\n";
}

void TestFigureChecks::turnsOnSpot()
{
    QFETCH(int, discipline);
    QFETCH(QString, program);
    QFETCH(QString, lines);

    FigureChecks sheet(&m_rules);
    sheet.data = entry(discipline, 7, program);
    QCOMPARE(sheet.testTurnsOnSpot(), lines.isEmpty());
    QCOMPARE(sheet.errorText, lines);
    QVERIFY(sheet.wasTested(CheckTurnsOnSpot));
}

// A sheet that outlives a change of rulebook file (a language switch opens
// another file through the same object) checks against the new file.
void TestFigureChecks::reopenedRulebookIsReadAgain()
{
    RulebookBuilder::Variant three = variant();
    // With 12 renamed to 13, both 1012a and 1012b stop being turns. The program that broke the
    // limit of two now passes.
    three.extraStatements << QStringLiteral("UPDATE Standdrehungen SET Nr = '13' WHERE Nr = '12';");
    ReglementDB rules;
    QVERIFY(open(rules, m_dir, variant(), QStringLiteral("two.ldb")));
    FigureChecks sheet(&rules);
    sheet.data = entry(1, 7, QStringLiteral("1012a 1013a 1012b"));
    // Has to run before the second file is opened: it makes the sheet read the first table, so
    // that there is something outdated to drop.
    QVERIFY(!sheet.testTurnsOnSpot());

    QVERIFY(open(rules, m_dir, three, QStringLiteral("three.ldb")));
    QVERIFY2(sheet.testTurnsOnSpot(), qPrintable(sheet.errorText));
}

void TestFigureChecks::separate_data()
{
    QTest::addColumn<QStringList>("extraRows");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lines");

    QTest::newRow("one of one") << QStringList() << "1101a 1102a" << "05: mehr als die erlaubten 1 Einzel Übungen\n";
    QTest::newRow("within limit") << QStringList() << "1101a 1020a" << "";
    // Unlike the group check, this table goes by number and letter: 1102b is not 1102a, so one
    // listed figure remains.
    QTest::newRow("same group, other letter") << QStringList() << "1101a 1102b" << "";
    // An unreadable number in the table must not match the empty positions.
    QTest::newRow("unreadable number, blanks") << QStringList{"INSERT INTO einzeln VALUES ('1234');"} << "1101a"
                                               << "";
}

void TestFigureChecks::separate()
{
    QFETCH(QStringList, extraRows);
    QFETCH(QString, program);
    QFETCH(QString, lines);

    RulebookBuilder::Variant rulebook = variant();
    rulebook.extraStatements << extraRows;
    ReglementDB rules;
    QVERIFY(open(rules, m_dir, rulebook, QStringLiteral("separate.ldb")));
    FigureChecks sheet(&rules);
    sheet.data = entry(1, 7, program);
    QCOMPARE(sheet.testSeparate(), lines.isEmpty());
    QCOMPARE(sheet.errorText, lines);
    QVERIFY(sheet.wasTested(CheckSeparate));
}

void TestFigureChecks::unreadableTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("check");

    // The check travels as an int because its value is also the two-digit prefix of the error
    // line, "03" for CheckPassages.
    QTest::newRow("Folgeuebungen") << "Folgeuebungen" << int(CheckPassages);
    QTest::newRow("Standdrehungen") << "Standdrehungen" << int(CheckTurnsOnSpot);
    QTest::newRow("einzeln") << "einzeln" << int(CheckSeparate);
}

// A rulebook that cannot be read is an error, so nothing is stored unchecked.
void TestFigureChecks::unreadableTables()
{
    QFETCH(QString, table);
    QFETCH(int, check);

    RulebookBuilder::Variant rulebook = variant();
    rulebook.missingTables << table;
    ReglementDB rules;
    QVERIFY(open(rules, m_dir, rulebook, table + QStringLiteral(".ldb")));
    FigureChecks sheet(&rules);
    sheet.data = entry(1, 7, "1101a 1102a");
    // Runs just the check that needs the missing table, so text and flags can come from no other.
    const bool passed = check == CheckPassages ? sheet.testPassages()
                        : check == CheckTurnsOnSpot ? sheet.testTurnsOnSpot()
                                                    : sheet.testSeparate();
    QVERIFY(!passed);
    QCOMPARE(sheet.errorText, QString::asprintf("%02d: Reglement-Database Fehler\n", check));
    QVERIFY(sheet.hasError(SheetCheck(check)));
    // A rulebook that is open but lacks a table fails and counts as tested, in contrast to having
    // no rulebook at all, where the check passes untested.
    QVERIFY(sheet.wasTested(SheetCheck(check)));
}

void TestFigureChecks::emptyTablesMeanNotRun()
{
    FigureChecks sheet(&m_rules);
    sheet.data = entry(4, 7, "4001a 4002a");
    // Tables without rows for discipline 4 leave nothing to check: each call passes, writes no
    // text and leaves its tested flag off. The flags build up over the calls, so the zeros below
    // cover all three.
    QVERIFY(sheet.testPassages());
    QVERIFY(sheet.testTurnsOnSpot());
    QVERIFY(sheet.testSeparate());
    QCOMPARE(sheet.errorText, QString());
    QCOMPARE(sheet.testedFlags, 0);
    QCOMPARE(sheet.errorFlags, 0);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output must be included here;
// otherwise the meta object that Qt Test searches for slots is missing at link time.
QTEST_MAIN(TestFigureChecks)
#include "TestFigureChecks.moc"
