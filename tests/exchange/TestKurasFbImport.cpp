// The ME5 reader over backups made at test time with isql-fb and gbak -b: the
// full schema and the older one without optional columns, the column rules,
// a database attached directly, damaged backups that store nothing, and a
// backup imported through the import dialog.

#include "exchange/FileFormat.h"
#include "exchange/KurasFbImport.h"
#include "exchange/MeldeImportEngine.h"
#include "FirebirdFixture.h"
#include "ImportDialogFixture.h"
#include "ImportFixture.h"
#include "PointsCases.h"
#include "SheetFixture.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include <QtTest>

#include <memory>

#include <locale.h>
#include <sys/stat.h>

namespace {

// Builds the CREATE TABLE script for both generations of the database. The optional columns stand
// last in their tables and each argument brings its own leading comma, so an empty argument still
// leaves valid SQL. Each statement ends with the only line break it has, which without() relies on
// when it drops a table line by line.
QString schema(bool full)
{
    return QStringLiteral(
               "CREATE TABLE ALLGEMEIN (VEREIN VARCHAR(60), VERBAND VARCHAR(20), SERNR VARCHAR(20), "
               "UEBUNGSVERSION VARCHAR(5), WETTBEWERB VARCHAR(80), TAGORT VARCHAR(80), VERANSTALTER VARCHAR(80)%1);\n"
               "CREATE TABLE TESSRO_PERSON (ISTSPORTLER INTEGER, TESSRO_ID VARCHAR(10), NAME VARCHAR(40), "
               "VORNAME VARCHAR(40), VOLLNAME VARCHAR(80), GEBDAT DATE, SPLIZENZ VARCHAR(20), GESCHLECHT CHAR(1), "
               "STRASSE VARCHAR(40), PLZ VARCHAR(10), ORT VARCHAR(40), TELEFON VARCHAR(20), EMAIL VARCHAR(40), "
               "NATION CHAR(3)%2);\n"
               "CREATE TABLE SKAROL (TESSRO_ID VARCHAR(10), TESSRONAME VARCHAR(60), DISZI VARCHAR(40), "
               "BESTL VARCHAR(10), DATUM DATE, ORT VARCHAR(40), AUFGESTELLT VARCHAR(10)%3);\n"
               "CREATE TABLE TESSRO_UEBUNG (TESSRO_ID VARCHAR(10), REIHENFOLGE INTEGER, NR VARCHAR(10));\n")
        .arg(full ? QStringLiteral(", LOGO BLOB SUB_TYPE 0") : QString(),
             full ? QStringLiteral(", STAMM VARCHAR(5)") : QString(),
             full ? QStringLiteral(", MELDENAME VARCHAR(60), SPORTGEMEINSCHAFT VARCHAR(60)") : QString());
}

// Fills either schema with the same people and entries, so that fullSchema() and
// olderSchemaWithFallbacks() can expect different names and teams from the same data. The flag
// must match the one given to schema(): the SKAROL rows carry no column list, so they need nine
// values for the full table and seven for the older one.
QString rows(bool full)
{
    const QString person = QStringLiteral(
        "INSERT INTO TESSRO_PERSON (ISTSPORTLER, TESSRO_ID, NAME, VORNAME, VOLLNAME, GEBDAT, SPLIZENZ, GESCHLECHT, "
        "ORT, NATION%1) VALUES (%2);\n");
    // The value for STAMM is dropped along with its column name when the older schema is filled.
    // Passing both texts to one arg() call replaces them in a single pass, so a percent sign
    // inside the values could not be taken for a placeholder.
    const auto addPerson = [&](const QString &values, const QString &stamm) {
        return person.arg(full ? QStringLiteral(", STAMM") : QString(), values + (full ? ", " + stamm : QString()));
    };
    const QString entry = QStringLiteral("INSERT INTO SKAROL VALUES (%1%2);\n");
    const auto addEntry = [&](const QString &values, const QString &names) {
        return entry.arg(values, full ? ", " + names : QString());
    };
    // The rows hold the odd cases the tests look for: a contact with the ID -1, a person marked 0,
    // a person with NULL as mark and blank names who has only VOLLNAME, and figures inserted out
    // of order. The positions 31 and 0 lie just outside the 30 places of an entry.
    return QStringLiteral("INSERT INTO ALLGEMEIN (VEREIN, VERBAND, SERNR, UEBUNGSVERSION, WETTBEWERB, TAGORT, "
                          "VERANSTALTER) VALUES ('RSV Ulm', 'BDR', '4711', '15', 'Pokal', '12.03.2022 Ulm', 'RSV');\n")
           + addPerson("1, '-1', 'Trainer', 'Tom', NULL, '1970-01-01', NULL, 'M', 'Ulm', 'GER'", "'JA'")
           + addPerson("1, '1', 'Adler', 'Anna', NULL, '2008-05-01', 'GER 2008 0501', 'W', 'Ulm', 'GER'", "'JA'")
           + addPerson("1, '2', 'Bauer', 'Bert', NULL, '2007-02-03', NULL, 'M', 'Ulm', 'GER'", "'NEIN'")
           + addPerson("0, '3', 'Kein', 'Sportler', NULL, '1980-01-01', NULL, 'M', 'Ulm', 'GER'", "NULL")
           + addPerson("NULL, '4', ' ', ' ', 'Carla Cramer', '2009-09-09', NULL, 'W', 'Ulm', 'GER'", "NULL")
           + addEntry("'1', 'Anna Adler', 'Schülerinnen B', '12,50', '2022-01-01', 'Ulm', '10,00'", "'Meldename', NULL")
           + addEntry("'2', 'Bert Bauer', 'Schüler', NULL, NULL, NULL, '9.5'", "NULL, NULL")
           + addEntry("'4', 'Carla', 'Juniorinnen', NULL, NULL, NULL, '8'", "'Meldename', 'RSV Ulm 2'")
           + QStringLiteral("INSERT INTO TESSRO_UEBUNG VALUES ('1', 2, '1021a');\n"
                            "INSERT INTO TESSRO_UEBUNG VALUES ('1', 1, '1020a');\n"
                            "INSERT INTO TESSRO_UEBUNG VALUES ('1', 31, '1099a');\n"
                            "INSERT INTO TESSRO_UEBUNG VALUES ('1', 0, '1098a');\n"
                            "INSERT INTO TESSRO_UEBUNG VALUES ('2', 1, '1022a');\n");
}

// Entries that pass the score-sheet checks of the test rulebook of 2020
// (version 15): eight test figures each, one athlete each; the contact and
// a person who is no athlete are no entries' athletes.
QString validRows()
{
    // The SKAROL rows below have nine values and the persons name STAMM, so this script fits
    // schema(true) only. Both entries declare 8,00 points for their eight figures.
    QString sql = QStringLiteral(
        "INSERT INTO ALLGEMEIN (VEREIN, VERBAND, SERNR, UEBUNGSVERSION, WETTBEWERB, TAGORT, VERANSTALTER) "
        "VALUES ('RSV Ulm', 'BDR', '4711', '15', 'Pokal', '12.03.2022 Ulm', 'RSV');\n"
        "INSERT INTO TESSRO_PERSON (ISTSPORTLER, TESSRO_ID, NAME, VORNAME, GEBDAT, GESCHLECHT, NATION, EMAIL, "
        "STAMM) VALUES (1, '-1', 'Trainer', 'Tom', '1970-01-01', 'M', 'GER', 'tom@example.org', 'JA');\n"
        "INSERT INTO TESSRO_PERSON (ISTSPORTLER, TESSRO_ID, NAME, VORNAME, GEBDAT, GESCHLECHT, NATION, STAMM) "
        "VALUES (1, '1', 'Adler', 'Anna', '1996-05-01', 'W', 'GER', 'JA');\n"
        "INSERT INTO TESSRO_PERSON (ISTSPORTLER, TESSRO_ID, NAME, VORNAME, GEBDAT, GESCHLECHT, NATION, STAMM) "
        "VALUES (1, '2', 'Bauer', 'Bert', '1995-02-03', 'M', 'GER', 'JA');\n"
        "INSERT INTO TESSRO_PERSON (ISTSPORTLER, TESSRO_ID, NAME, VORNAME, GEBDAT, GESCHLECHT, NATION, STAMM) "
        "VALUES (0, '3', 'Kein', 'Sportler', '1980-01-01', 'M', 'GER', 'JA');\n"
        "INSERT INTO SKAROL VALUES ('1', 'Anna Adler', 'Frauen', NULL, NULL, NULL, '8,00', NULL, NULL);\n"
        "INSERT INTO SKAROL VALUES ('2', 'Bert Bauer', 'Männer', NULL, NULL, NULL, '8,00', NULL, NULL);\n");
    // The number is 1000 + entry * 10 + 10 + position - 1, which gives 1020a to 1027a for entry 1
    // and 1030a to 1037a for entry 2, so the two programs share no figure.
    for (int entry : {1, 2}) {
        for (int position = 1; position <= 8; ++position)
            sql += QStringLiteral("INSERT INTO TESSRO_UEBUNG VALUES ('%1', %2, '%3a');\n")
                       .arg(entry)
                       .arg(position)
                       .arg(1000 + entry * 10 + 10 + position - 1);
    }
    return sql;
}

// The statements without those about one table.
QString without(const QString &sql, const QString &table)
{
    // Works on whole lines and a plain substring, so it needs scripts with one statement per line.
    // Given TESSRO_PERSON it removes the CREATE TABLE line as well as the INSERT lines; leaving
    // either half behind would make the script fail or keep the table.
    QStringList kept;
    for (const QString &line : sql.split(QLatin1Char('\n'))) {
        if (!line.contains(table))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

// Anna's entry with the given best and declared points, as the database
// that holds it and what reading it gives.
struct ValueCase
{
    // Names the test row; the prefix tells whether the best or the declared points vary.
    QByteArray tag;
    // A complete script of its own, schema and rows, from which initTestCase() builds one
    // database.
    QString sql;
    // A part of the expected message. Empty means that the file must be imported.
    QString error;
    // The stored best performance in hundredths of a point, so 12,50 is 1250. It is compared only
    // where the import succeeds; refused cases carry it without effect.
    int best;
};

// Called twice, by initTestCase() to create the databases and by valuesReadBack_data() to name the
// rows. The two are joined by index alone, so the list must come out in the same order on each
// call.
QVector<ValueCase> valueCases()
{
    // Has to match Anna's row in validRows() letter for letter: replace() changes nothing when it
    // finds nothing, and every case would then silently test the unchanged row. Bert's row says
    // 'Männer' and is not touched.
    const QString anna = QStringLiteral("'Frauen', NULL, NULL, NULL, '8,00'");
    const auto points = [&](const QString &best, const QString &given) {
        // The two placeholders fall on BESTL and AUFGESTELLT; the date and place of the best
        // performance between them stay NULL.
        return schema(true) + QString(validRows()).replace(anna, QStringLiteral("'Frauen', %1, NULL, NULL, %2").arg(best, given));
    };
    // The SQL quotes are added here, so that a case can pass an unquoted NULL as well.
    const auto quoted = [](const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); };
    const QString owner = QStringLiteral("Anna Adler");
    QVector<ValueCase> cases;
    // The shared cases for the best points keep the declared points at 8,00, so that a refusal can
    // only come from the value under test.
    for (const PointsCases::Case &c : PointsCases::best())
        cases.append({QByteArray("best: ") + c.tag, points(quoted(c.text), "'8,00'"), c.errorFor(owner), c.stored});
    // Here the best points are NULL, which must be stored as 0, while the declared points vary.
    for (const PointsCases::Case &c : PointsCases::declared())
        cases.append({QByteArray("declared: ") + c.tag, points("NULL", quoted(c.text)), c.errorFor(owner), 0});
    // 700,00 would be 70000 hundredths, more than the 65535 a quint16 holds.
    cases.append({"best points beyond the field", points("'700,00'", "'8,00'"),
                  "<b>700,00</b> von <b>Anna Adler</b> ist zu hoch", 0});
    cases.append({"negative best points", points("'-0,50'", "'8,00'"), "<b>-0,50</b> von <b>Anna Adler</b> ist negativ", 0});
    cases.append({"negative declared points", points("NULL", "'-1,00'"), "<b>-1,00</b> von <b>Anna Adler</b> sind negativ", 0});
    // The third row repeats the ID '1' with another class, Juniorinnen instead of Frauen, and is
    // otherwise like the first, so the class alone makes the rows differ.
    cases.append({"two rows of one entry that differ",
                  schema(true) + validRows()
                      + "INSERT INTO SKAROL VALUES ('1', 'Anna Adler', 'Juniorinnen', NULL, NULL, NULL, '8,00', NULL, NULL);\n",
                  "Das Skarol <b>Anna Adler</b> steht mehrmals in der Datei, mit verschiedenen Angaben", 0});
    // Version 13 stands for the rule year 2016. The person table is missing here as in the next
    // case, yet the year is what the user must be told, so the year has to be judged before the
    // table is asked for.
    cases.append({"rule year 2016 without person table",
                  without(schema(true) + QString(validRows()).replace("'15'", "'13'"), QStringLiteral("TESSRO_PERSON")),
                  "Kuras Meldungen aus dem Jahr <b>2016</b> können nicht mehr importiert werden!", 0});
    // With version 15 the year is accepted, and the same missing table becomes the cause.
    cases.append({"rule year 2020 without person table", without(schema(true) + validRows(), QStringLiteral("TESSRO_PERSON")),
                  "Ihre Tabelle der Personen (Sportler und Ansprechpartner) fehlt", 0});
    return cases;
}

// The database of the value case with the index.
QString valuesDatabase(const TestSupport::TempDir &dir, int index)
{
    // The one place that ties an index to a file name, used both when the databases are created
    // and when the rows look for them.
    return dir.path(QStringLiteral("values-%1.fdb").arg(index));
}

} // namespace

// The databases and backups are created once in initTestCase() and then only read; a test that
// needs a damaged, renamed or oddly named file makes its own copy. Tests that open a data database
// create a fresh one and unhook it from DalvoProps before it goes out of scope.
class TestKurasFbImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullSchema();
    void olderSchemaWithFallbacks();
    void restoredDatabaseAttachedDirectly();
    void damagedBackupStoresNothing_data();
    void damagedBackupStoresNothing();
    void gbakFailureIsNotTheFiles_data();
    void gbakFailureIsNotTheFiles();
    void ruleYears_data();
    void ruleYears();
    void nameLikeASwitch();
    void valuesReadBack_data();
    void valuesReadBack();
    void throughTheImportDialog_data();
    void throughTheImportDialog();

private:
    QString path(const QString &name) const { return m_dir.path(name); }
    // Declared before the rulebook, so it is destroyed after it: the rulebook's file lies in this
    // folder and must be closed first.
    TestSupport::TempDir m_dir;
    // The test rulebook of 2020, read only.
    ReglementDB m_rules;
};

// A failed check in here keeps QtTest from running any test function, so the tests can rely on
// these files without asking for them again.
void TestKurasFbImport::initTestCase()
{
    // The first two databases are the sources of full.ME5 and old.ME5, the third holds entries
    // that the engine accepts. full.mel is also read directly later on, without a backup.
    QVector<FirebirdFixture::Database> databases{{path("full.mel"), schema(true) + rows(true)},
                                                 {path("old.mel"), schema(false) + rows(false)},
                                                 {path("valid.fdb"), schema(true) + validRows()}};
    const QVector<ValueCase> cases = valueCases();
    // Database i is made from case i; valuesReadBack_data() counts the same list again to find it.
    for (int i = 0; i < cases.size(); ++i)
        databases.append({valuesDatabase(m_dir, i), cases.at(i).sql});
    QVERIFY(FirebirdFixture::createAll(databases));
    QVERIFY(FirebirdFixture::backup(path("full.mel"), path("full.ME5")));
    QVERIFY(FirebirdFixture::backup(path("old.mel"), path("old.ME5")));
    QVERIFY(FirebirdFixture::backup(path("valid.fdb"), path("valid.me5")));
    // The rulebook is dated 2020 because version 15 in the ALLGEMEIN rows means that year.
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2020")),
                               QStringLiteral("Reglement2020.ldb")));
}

void TestKurasFbImport::fullSchema()
{
    // The copy also has its ending in small letters, while the backup was made as .ME5.
    QFile::copy(path("full.ME5"), path("beside.me5"));
    QFile beside(path("beside.mel"));  // a file of the restored name stays untouched
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("keep me");
    beside.close();

    // The constructor already restores and attaches the database, so the state and the error can
    // be asked for before Import().
    KurasFbImport reader(path("beside.me5"));
    QVERIFY2(reader.isAttached(), qPrintable(reader.error));
    QVERIFY(reader.fileName.endsWith(QLatin1String("/beside.mel")));
    // The restored database keeps the base name of the backup but must not lie beside it, where it
    // would overwrite the user's beside.mel.
    QVERIFY(!reader.fileName.startsWith(m_dir.path()));

    Competition competition;
    // The competition can be read without calling Import() first.
    QVERIFY(reader.ImportWettbewerb(competition));
    QCOMPARE(competition.Name, QStringLiteral("Pokal"));
    // TAGORT holds '12.03.2022 Ulm' in one column. The leading date is taken off and the rest
    // becomes the place, with its blank still in front, as the next check shows.
    QCOMPARE(competition.Datum, QDate(2022, 3, 12));
    QCOMPARE(competition.Ort, QStringLiteral(" Ulm"));
    QCOMPARE(competition.Veranstalter, QStringLiteral("RSV"));

    QVERIFY2(reader.Import(), qPrintable(reader.error));
    QCOMPARE(reader.ReglementVersion(), 2020);
    QCOMPARE(reader.clubs.size(), 1);
    const Club &club = reader.clubs.at(0);
    QCOMPARE(club.Name, QStringLiteral("RSV Ulm"));
    QCOMPARE(club.Verband, QStringLiteral("BDR"));
    QCOMPARE(club.Nummer, QStringLiteral("4711"));
    QCOMPARE(club.contact.Nachname, QStringLiteral("Trainer"));

    // The contact and the person with ISTSPORTLER 0 are no athletes.
    QCOMPARE(reader.athletes.size(), 3);
    QCOMPARE(reader.athletes.at(0).Nachname, QStringLiteral("Adler"));
    // The blanks inside 'GER 2008 0501' are dropped, otherwise the licence number would be longer
    // than its eleven characters.
    QCOMPARE(QString(reader.athletes.at(0).uciId), QStringLiteral("GER20080501"));
    QCOMPARE(reader.athletes.at(0).gender, 2);
    QCOMPARE(reader.athletes.at(0).birthDate, QDate(2008, 5, 1));
    // Her own name columns hold a single blank, which must count as empty for VOLLNAME to be
    // split. Her ISTSPORTLER is NULL, and NULL does not exclude a person as 0 does.
    QCOMPARE(reader.athletes.at(2).Vorname, QStringLiteral("Carla"));  // from VOLLNAME
    QCOMPARE(reader.athletes.at(2).clubID, -1);

    QCOMPARE(reader.entries.size(), 3);
    const ACCompetitorData &anna = reader.entries.at(0);
    QCOMPARE(anna.ID, 1);
    // The name is taken from SPORTGEMEINSCHAFT, then MELDENAME, then TESSRONAME. Anna has a
    // MELDENAME, Bert has neither and keeps TESSRONAME, and entry 4 has both, so 'RSV Ulm 2' wins
    // over 'Meldename'.
    QCOMPARE(anna.name, QStringLiteral("Meldename"));
    QCOMPARE(anna.getGender(), 2);
    // Gender 2 and age class 3 both have to come from the text 'Schülerinnen B', since SKAROL has
    // no columns for them.
    QCOMPARE(anna.getAgeClass(), 3);
    // '12,50' becomes 1250 and the declared '10,00' becomes 1000, both in hundredths.
    QCOMPARE(anna.team.pbBest, quint16(1250));
    QCOMPARE(anna.team.pbDate, QDate(2022, 1, 1));
    QCOMPARE(anna.given, 1000);
    // The athletes of an entry are negative numbers counted in reading order, not their TESSRO_ID:
    // Anna is -1, Bert -2, and Carla is -3 although her ID is '4'.
    QCOMPARE(anna.team.athletes, QList<int>{-1});
    // The script inserts position 2 before position 1, so the place must come from REIHENFOLGE and
    // not from the row order. figure() counts from 0, so position 1 is figure(0).
    QCOMPARE(anna.figure(0).text(), QStringLiteral("1020a"));
    QCOMPARE(anna.figure(1).text(), QStringLiteral("1021a"));
    QCOMPARE(anna.figure(29).text(), QString());  // REIHENFOLGE 31 and 0 skipped
    const ACCompetitorData &bert = reader.entries.at(1);
    QCOMPARE(bert.name, QStringLiteral("Bert Bauer"));
    QVERIFY(bert.team.athletes.isEmpty() || bert.team.athletes.first() == 0);  // STAMM "NEIN"
    QCOMPARE(reader.entries.at(2).name, QStringLiteral("RSV Ulm 2"));
    QCOMPARE(reader.entries.at(2).team.athletes, QList<int>{-3});

    QFile kept(path("beside.mel"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Checked while the reader still exists, after it has restored and read its own beside.mel.
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
}

// The optional columns are absent here, not merely NULL, so a query naming one of them would fail.
// The reader has to notice that and fall back.
void TestKurasFbImport::olderSchemaWithFallbacks()
{
    KurasFbImport reader(path("old.ME5"));
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    QCOMPARE(reader.athletes.size(), 3);
    QCOMPARE(reader.entries.size(), 3);
    // Without MELDENAME and SPORTGEMEINSCHAFT only TESSRONAME is left, so the first and the third
    // entry get other names than in fullSchema().
    QCOMPARE(reader.entries.at(0).name, QStringLiteral("Anna Adler"));
    QCOMPARE(reader.entries.at(2).name, QStringLiteral("Carla"));
    QCOMPARE(reader.entries.at(1).team.athletes, QList<int>{-2});  // without STAMM everybody is active
}

void TestKurasFbImport::restoredDatabaseAttachedDirectly()
{
    {
        // Read from a copy in the program's own folder: the engine opens by
        // name and would wait on whatever stood under the user's.
        KurasFbImport reader(path("full.mel"));
        // The name stays, the folder changes: the copy is what gets attached.
        QVERIFY(reader.fileName.endsWith(QLatin1String("/full.mel")));
        QVERIFY(!reader.fileName.startsWith(m_dir.path()));
        QVERIFY(reader.Import());
        QCOMPARE(reader.entries.size(), 3);
    }
    // The block above has ended the reader, so anything it removes on the way out is gone by now;
    // the user's own database must not be among it.
    QVERIFY(QFile::exists(path("full.mel")));
}

void TestKurasFbImport::damagedBackupStoresNothing_data()
{
    // The number of leading bytes of the sound backup that go into the damaged one.
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("cause");
    QTest::newRow("truncated") << 1500 << "sie ist beschädigt, unvollständig oder keine ME5-Datei.";
    // An empty file has a message of its own, because its size is the plainer explanation.
    QTest::newRow("empty") << 0 << "Sie ist leer (0 Bytes)";
}

void TestKurasFbImport::damagedBackupStoresNothing()
{
    QFETCH(int, keep);
    QFETCH(QString, cause);
    QFile whole(path("full.ME5"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(path("cut.me5"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // read(0) returns nothing, so the second row leaves a file of 0 bytes.
    cut.write(whole.read(keep));
    cut.close();

    TestSupport::ScriptedDialogs dialogs;
    MeldeListeDB db;
    // A fresh database starts without rows, so any row counted at the end would come from this
    // import.
    QVERIFY(ImportFixture::openFresh(db, m_dir, QStringLiteral("TessroMelde.ldb")));
    {
        KurasFbImport reader(path("cut.me5"));
        QVERIFY(!reader.isAttached());
        // The file and its fault, not its name's letters or its drive.
        QVERIFY2(reader.error.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: ").arg(path("cut.me5"))),
                 qPrintable(reader.error));
        // In the program's language only: gbak's English words go to the log.
        QVERIFY2(reader.error.contains(cause), qPrintable(reader.error));
        QVERIFY2(!reader.error.contains(QStringLiteral("ERROR")) && !reader.error.contains(QStringLiteral("gbak:")),
                 qPrintable(reader.error));
        QVERIFY2(reader.error.contains(QStringLiteral("Es wurde nichts gespeichert.")), qPrintable(reader.error));
        QVERIFY2(!reader.error.contains(QStringLiteral("Umlaute")), qPrintable(reader.error));
        QVERIFY(reader.refused());
        MeldeImportEngine engine;
        // The engine is run on the refused reader on purpose: the row counts below show that it
        // takes nothing from it.
        engine.importSheets(&reader, &db, &m_rules);
    }
    QCOMPARE(ImportFixture::rowCount(db, "vereine"), 0);
    QCOMPARE(ImportFixture::rowCount(db, "starter"), 0);
    QVERIFY(!QFile::exists(path("cut.mel")));
    // DalvoProps is one shared instance and outlives this function, so it must let go of the local
    // database before that is destroyed.
    DalvoProps::instance()->setDB(nullptr);
}

// Each script calls the real gbak by its plain name through the search path, not through
// FirebirdRestore::program, so it does not call itself. The exec puts gbak in the shell's place,
// so its exit status is what the program sees.
void TestKurasFbImport::gbakFailureIsNotTheFiles_data()
{
    // What runs in gbak's place before (or instead of) the real gbak, its
    // arguments being the switches, the backup and the restored database.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("firstWords");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("onSmallDisk");
    const QString again = QStringLiteral("Lesen Sie die Datei bitte noch einmal ein.");
    // The seventh argument is the restored database, so its folder disappears just before gbak
    // wants to create the file there.
    QTest::newRow("a cleaner deletes the folder gbak restores in")
        << "rm -rf \"$(dirname \"$7\")\"\nexec gbak \"$@\"\n" << "gelöscht" << again << false;
    // The test replaces %1 with the run folder of Firebird before it writes the script.
    QTest::newRow("a cleaner deletes Firebird's folder")
        << "rm -rf \"%1\"\nexec gbak \"$@\"\n" << "gelöscht" << again << false;
    // The shell ends itself by a signal, as an aborting program would, instead of with an exit
    // code. The printed line imitates the abort message, and the test checks that its English
    // words do not reach the user.
    QTest::newRow("gbak crashes")
        << "echo \"terminate called after throwing an instance of 'Firebird::system_call_failed'\"\n"
           "kill -ABRT $$\n"
        << "abgestürzt" << again << false;
    // gbak under a Turkish locale misreads its own setup files.
    QTest::newRow("gbak cannot read its setup")
        << "LC_ALL=tr_TR.UTF-8 exec gbak \"$@\"\n" << "nicht arbeiten"
        << "Bitte installieren Sie Firebird neu" << false;
    // The script itself is harmless; the last column puts the runtime folder on a disk too small
    // for the result.
    QTest::newRow("the restored database does not fit")
        << "exec gbak \"$@\"\n" << "kein Platz" << "Schaffen Sie dort bitte Platz" << true;
}

// gbak fails on a sound file, because a cleaner took its folders or because
// it crashed: the user is told that gbak failed, in German, and to read the
// file again, not that the file is damaged and a new copy is needed.
void TestKurasFbImport::gbakFailureIsNotTheFiles()
{
    QFETCH(QString, script);
    QFETCH(QString, firstWords);
    QFETCH(QString, advice);
    QFETCH(bool, onSmallDisk);
    if (script.contains(QLatin1String("tr_TR"))) {
        // Only asks whether the locale exists; newlocale() leaves the locale of this process
        // alone. Without it the LC_ALL in the script would have no effect and the expected failure
        // would not occur.
        const locale_t turkish = ::newlocale(LC_ALL_MASK, "tr_TR.UTF-8", locale_t(nullptr));
        if (!turkish)
            QSKIP("the Turkish locale is not generated here; tools/install-deps.sh makes it");
        ::freelocale(turkish);
    }
    // The copy of the file fits on the disk, the restored database does not.
    const QString disk = path(QStringLiteral("small-runtime"));
    // Held by pointer because only one row mounts a disk, and because that disk must go before the
    // function ends.
    std::unique_ptr<TestSupport::SmallDisk> small;
    // Saved before the change below, so that the old value can be put back afterwards.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (onSmallDisk) {
        small = std::make_unique<TestSupport::SmallDisk>(disk, 256);
        if (!small->mounted())
            QSKIP(qPrintable(small->reason()));
        // The XDG rules want the runtime folder open to its owner alone, and a freshly mounted
        // disk need not have those rights.
        QCOMPARE(::chmod(QFile::encodeName(disk).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(disk));
    }
    // Run after the environment is set, so that the folders are created on the small disk, and
    // before the script is written, which needs the run folder's path. It also renews folders that
    // an earlier row deleted.
    QVERIFY(FirebirdRestore::usePrivateFolders());
    const QString stand = path(QStringLiteral("gbak-stand-in"));
    QFile file(stand);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("#!/bin/sh\n" + QString(script).replace(QLatin1String("%1"), FirebirdRestore::runFolderPath()).toUtf8())
            > 0);
    // Closed before it is run: the system refuses to execute a file that is still open for
    // writing.
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString program = FirebirdRestore::program;
    // A static setting that each restore in this process uses, so the real program is kept in a
    // variable and put back once the reader is gone.
    FirebirdRestore::program = stand;
    QString error;
    {
        KurasFbImport reader(path("valid.me5"));
        error = reader.error;
        QVERIFY(!reader.isAttached());
        QVERIFY(reader.refused());
    }
    FirebirdRestore::program = program;
    if (onSmallDisk) {
        qputenv("XDG_RUNTIME_DIR", runtime);
        // The variable is set back first and the disk released next; only then are the folders
        // made anew, so that they do not lie on a disk that is gone.
        small.reset();
    }
    QVERIFY(FirebirdRestore::usePrivateFolders());
    // Three things must come together: the program that failed, what happened to it, and what the
    // user can do.
    QVERIFY2(error.contains(QStringLiteral("'gbak'")) && error.contains(firstWords) && error.contains(advice),
             qPrintable(error));
    // The first two words belong to the message for a damaged file, the others to raw output of
    // gbak or the shell. None of them may appear when the file itself is sound.
    for (const char *wrong : {"beschädigt,", "neue Kopie", "terminate", "ERROR", "No such"})
        QVERIFY2(!error.contains(QString::fromUtf8(wrong)), qPrintable(error));
    // The file is sound: read with gbak as it is, it gives its entries.
    KurasFbImport again(path("valid.me5"));
    QVERIFY2(again.isAttached(), qPrintable(again.error));
}

void TestKurasFbImport::ruleYears_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("year");
    // Pairs of version and year. Versions 10 and 11 share 2012, and 40 stands for numbers beyond
    // the last known one, which are treated as the latest year 2022.
    const int table[][2] = {{7, 2006}, {8, 2008}, {9, 2011}, {10, 2012}, {11, 2012}, {12, 2014},
                            {13, 2016}, {14, 2017}, {15, 2020}, {16, 2021}, {17, 2022}, {40, 2022}};
    for (const auto &row : table)
        QTest::newRow(QByteArray::number(row[0])) << row[0] << row[1];
}

void TestKurasFbImport::ruleYears()
{
    QFETCH(int, version);
    QFETCH(int, year);
    QCOMPARE(KurasFbImport::ruleYearOf(version), year);
}

// gbak accepts shortened switches, so a file name starting with -rep could be taken for its
// replace switch.
void TestKurasFbImport::nameLikeASwitch()
{
    QFile::copy(path("old.ME5"), path("-rep.me5"));
    FirebirdRestore gbak;
    // The name must be passed without a folder, since an absolute path starts with a slash and
    // would hide the case. The relative name is only found from this folder.
    QDir::setCurrent(m_dir.path());
    QCOMPARE(gbak.restore(QStringLiteral("-rep.me5"), path("switch.mel")), FirebirdRestore::Restored);
    QVERIFY(QFile::exists(path("switch.mel")));
}

// Anna's entry with the given best and declared points; the stored best
// performance is read back from the data database. Nothing is stored when
// the file is refused. The rows read their databases directly: the values
// are read alike whichever way the database came, and the backups' way
// through gbak has rows of its own above.
void TestKurasFbImport::valuesReadBack_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("best");
    const QVector<ValueCase> cases = valueCases();
    // The index picks the database that initTestCase() made from the very same case.
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).tag.constData()) << valuesDatabase(m_dir, i) << cases.at(i).error << cases.at(i).best;
}

void TestKurasFbImport::valuesReadBack()
{
    QFETCH(QString, database);
    QFETCH(QString, error);
    QFETCH(int, best);
    TestSupport::ScriptedDialogs dialogs;
    MeldeListeDB db;
    QVERIFY(ImportFixture::openFresh(db, m_dir, QStringLiteral("Values.ldb")));
    KurasFbImport reader(database);
    MeldeImportEngine engine;
    QCOMPARE(engine.importSheets(&reader, &db, &m_rules), error.isEmpty());
    // contains() is true for an empty text, so for accepted cases this line demands nothing; the
    // return value above decides those.
    QVERIFY2(engine.error.contains(error), qPrintable(engine.error));
    if (!error.isEmpty())
        QVERIFY2(engine.error.startsWith(QStringLiteral("Die Datei <b>%1</b> wurde nicht gelesen: ").arg(database)),
                 qPrintable(engine.error));
    const DalvoDBList<ACCompetitorData> sheets = ImportFixture::storedSheets(db);
    // All or nothing: Anna's value is the only fault in most refused cases, yet Bert's sound entry
    // must not be stored either.
    QCOMPARE(sheets.size(), error.isEmpty() ? 2 : 0);
    if (!sheets.isEmpty())
        QCOMPARE(int(sheets.first().team.pbBest), best);
    DalvoProps::instance()->setDB(nullptr);
}

void TestKurasFbImport::throughTheImportDialog_data()
{
    // Bytes to keep of the sound backup; -1 stands for the whole file.
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<int>("lastIcon");
    QTest::addColumn<int>("sheets");
    QTest::newRow("whole backup") << -1 << "<html><b>RSV Ulm<br> </b> meldet für:<b> Pokal</b>"
                                  << "<b>2 neue</b> Skarols" << int(QMessageBox::Information) << 2;
    // A file that cannot be read is not summed up first: its one message
    // names it.
    QTest::newRow("truncated backup") << 4000 << "<html>Die Datei <b>"
                                      << "Meldung RSV Ulm.me5</b> wurde nicht gelesen" << int(QMessageBox::Critical) << 0;
}

void TestKurasFbImport::throughTheImportDialog()
{
    QFETCH(int, keep);
    QFETCH(QString, question);
    QFETCH(QString, lastText);
    QFETCH(int, lastIcon);
    QFETCH(int, sheets);
    QFile whole(path("valid.me5"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile copy(path("Meldung RSV Ulm.me5"));
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A negative number selects the full size; 4000 leaves a beginning that still looks like a
    // backup but cannot be restored.
    copy.write(whole.read(keep < 0 ? whole.size() : keep));
    copy.close();
    MeldeListeDB db;
    QVERIFY(ImportFixture::openFresh(db, m_dir, QStringLiteral("Dialog.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    // Has to be queued before the import starts, because the dialogs are answered from this list
    // while the import runs.
    dialogs.enqueue(QMessageBox::Yes);  // the summary question

    // The format is recognised in the truncated file too, so it is refused as a damaged ME5 file
    // and not as an unknown one.
    QCOMPARE(ImportDialogFixture::importAsUser(copy.fileName(), db, m_rules), int(FormatKurasMe5));

    // A sound file asks first and reports at the end, which makes at least two boxes; the damaged
    // one must not be announced twice.
    if (sheets)
        QVERIFY(dialogs.count() >= 2);
    else
        QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().title, sheets ? QStringLiteral("MeldungsImport") : QStringLiteral("Tessro - Qt"));
    QVERIFY2(dialogs.requests.first().text.startsWith(question), qPrintable(dialogs.requests.first().text));
    QCOMPARE(int(dialogs.requests.last().icon), lastIcon);
    QVERIFY2(dialogs.lastText().contains(lastText), qPrintable(dialogs.lastText()));
    // For the refused file each count stays at zero, so nothing is left half stored.
    const ImportDialogFixture::Counts expected =
        sheets ? ImportDialogFixture::Counts{1, 2, 0, 2} : ImportDialogFixture::Counts{0, 0, 0, 0};
    QCOMPARE(ImportDialogFixture::counts(db), expected);
    DalvoProps::instance()->setDB(nullptr);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it. The main function made here creates the application object that the message
// boxes need.
QTEST_MAIN(TestKurasFbImport)
#include "TestKurasFbImport.moc"
