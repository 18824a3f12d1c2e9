/*
 * Checks what happens when no rulebook could be opened: the failed open is reported in one box
 * with its reason, queries fail or come back empty instead of crashing, and the check of a sheet
 * ends with an error text. Each test builds its own temporary folder and databases, so the tests
 * share no state and can run in any order. The scripted dialogs are in place before a rulebook is
 * opened or read, because they record the boxes that would otherwise wait for a user.
 */
#include "TestSupport.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QtTest>

// A language folder without a usable rulebook leaves the main window's
// rulebook closed; everything that reads it must carry on.
class TestClosedRulebook : public QObject
{
    Q_OBJECT

private slots:
    void unusableFileIsNamed_data();
    void unusableFileIsNamed();
    void queriesAnswerEmpty();
    void sheetCheckReportsInsteadOfCrashing();
};

// The user learns why the rulebook stays closed: SQLite has nothing to say
// about a file that opens but is no rulebook.
void TestClosedRulebook::unusableFileIsNamed_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a data database
    QTest::addColumn<QString>("reason");
    // A file of equal bytes lacks the header that every SQLite database starts with, so SQLite
    // itself supplies the reason in parentheses.
    QTest::newRow("damaged file") << QByteArray(8192, '\x5a')
                                  << QStringLiteral("Die Datei ist beschädigt oder keine Datenbank (file is not a database).");
    // The expected text is fetched by its code instead of being written out, so rewording it in
    // DalvoDB does not break this row.
    QTest::newRow("data database") << QByteArray() << DalvoDB::errorText(8);
}

void TestClosedRulebook::unusableFileIsNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("Reglement.ldb"));
    // The data database lives only in this block, so it is gone before the rulebook opens the same
    // file.
    if (bytes.isEmpty()) {
        MeldeListeDB data;
        QVERIFY(data.open(file, false));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    TestSupport::ScriptedDialogs dialogs;
    ReglementDB rules;
    QVERIFY(!rules.open(file));
    QVERIFY(!rules.isOpen());
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText(), file + QStringLiteral("<br>") + reason);
}

void TestClosedRulebook::queriesAnswerEmpty()
{
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempDir dir;
    ReglementDB rules;
    // The folder XX is never created here, so there is no file to open.
    QVERIFY(!rules.open(dir.path(QStringLiteral("XX/Reglement.ldb"))));
    QVERIFY(!rules.isOpen());
    // These two calls have no result to compare; they pass by returning at all.
    rules.getDisziplinen();
    rules.getDisziplinName(1);
    QList<AgeClassRule> classes;
    QVERIFY(!rules.getAltersklassen(classes, 1, 0));
    QVERIFY(classes.isEmpty());
    int limit = 0;
    QVERIFY(!rules.getFigureLimits(1, 0, limit));
    ACFigureList figures;
    QVERIFY(!rules.getUebungen(&figures, nullptr));
    QVERIFY(!rules.getCatalogue(figures, 1));
    QList<int> groups;
    // The return code tells a table that cannot be read from one that is merely empty.
    QCOMPARE(rules.getTurnsOnSpotList(&groups, 1), int(ReglementDB::TableUnreadable));
    QList<FigureNumber> separate;
    QCOMPARE(rules.getSeparateList(&separate, 1), int(ReglementDB::TableUnreadable));
    QList<RestrictedPassage> passages;
    QVERIFY(!rules.getRestrictedPassagesList(&passages, 1));
    QCOMPARE(rules.ruleYear(), 0);
    // Only a null string fails here; an empty one would pass.
    QVERIFY(!rules.validityText().isNull());
}

void TestClosedRulebook::sheetCheckReportsInsteadOfCrashing()
{
    TestSupport::ScriptedDialogs dialogs;
    TestSupport::TempDir dir;
    MeldeListeDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("TessroMelde.ldb")), false));
    DalvoProps::instance()->setDB(&db);
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    const int club = db.insertVerein(alpha);
    QVERIFY(club > 0);
    Athlete anna;
    anna.setVorname(QStringLiteral("Anna"));
    anna.setNachname(QStringLiteral("Berg"));
    anna.clubID = club;
    anna.birthDate = QDate(2000, 6, 1);
    const int person = db.insertAthlete(anna);
    QVERIFY(person > 0);
    ACCompetitorData entry;
    entry.setName(QStringLiteral("Anna"));
    entry.setDisci(1, true);
    entry.clubID = club;
    // The sheet gets a valid pointer to a closed rulebook, not a null pointer.
    ReglementDB rules; // never opened
    Competition competition;
    competition.Datum = QDate(2026, 5, 1);
    ACCompetitorSheet sheet(&db, &rules, competition);
    sheet.setCompetitor(entry);
    QVERIFY(!sheet.testAll(false));
    QVERIFY2(sheet.errorText.contains(QLatin1String("Reglement-Database Fehler")), qPrintable(sheet.errorText));
    // The singleton outlives the local db, so it must let go of it before the method ends.
    DalvoProps::instance()->setDB(nullptr);
}

QTEST_MAIN(TestClosedRulebook)
#include "TestClosedRulebook.moc"
