// The CAHK workbook reader over workbooks written by openpyxl and xlwt: the
// layout marker, cells found by their labels, the athlete name and birth
// rules, entries of one club, and the whole file through the import run and
// through the import dialog.

#include "exchange/CahkImport.h"
#include "exchange/ExcelReader.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportEngine.h"
#include "ImportDialogFixture.h"
#include "ImportFixture.h"
#include "SheetFixture.h"
#include "WorkbookFixture.h"

#include <QtTest>

#include <memory>

using namespace ImportFixture;

namespace {

class RecordingEngine : public MeldeImportEngine
{
public:
    void importError(ACCompetitorSheet &) override { ++failed; }
    int failed = 0;
};

} // namespace

class TestCahkImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutMarker_data();
    void layoutMarker();
    void refusedFiles_data();
    void refusedFiles();
    void labelSearchTakesTheNeighbouringCell();
    void athleteRows_data();
    void athleteRows();
    void twoSheetsOfOneClub();
    void oldLayoutByLabels();
    void namesWithANulReadWhole();
    void throughTheImportRun();
    void birthDatesReadBack_data();
    void birthDatesReadBack();
    void bestPointsReadBack_data();
    void bestPointsReadBack();
    void throughTheImportDialog_data();
    void throughTheImportDialog();
    void everyEntrySheetRead_data();
    void everyEntrySheetRead();
    void sheetsWithoutClubToldOnce_data();
    void sheetsWithoutClubToldOnce();

private:
    QString file(const QString &name) const { return m_dir.path(name); }
    bool openFor2021(ReglementDB &rules, MeldeListeDB &db, const QString &dbName);
    TestSupport::TempDir m_dir;
};

// The rulebook of the workbooks' year and a new data database.
bool TestCahkImport::openFor2021(ReglementDB &rules, MeldeListeDB &db, const QString &dbName)
{
    return SheetFixture::open(rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2021")),
                              QStringLiteral("Reglement2021.ldb"))
        && openFresh(db, m_dir, dbName);
}

void TestCahkImport::initTestCase()
{
    QVERIFY(WorkbookFixture::make(m_dir.path(), {QStringLiteral("entries")}));
    QVERIFY(WorkbookFixture::makeDamaged(m_dir.path(QStringLiteral("damaged"))));
}

void TestCahkImport::layoutMarker_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("newLayout");
    QTest::addColumn<int>("ruleYear");
    QTest::newRow("2020B") << "cahk-marker-2020B.xlsx" << true << 2020;
    QTest::newRow("2021") << "cahk-marker-2021.xlsx" << true << 2021;
    QTest::newRow("2020") << "cahk-marker-2020.xlsx" << false << 2020;
    QTest::newRow("empty") << "cahk-marker-empty.xlsx" << false << 2017;
}

void TestCahkImport::layoutMarker()
{
    QFETCH(QString, name);
    QFETCH(bool, newLayout);
    QFETCH(int, ruleYear);
    CahkImport reader(file(name));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    QCOMPARE(reader.isNewLayout(), newLayout);
    QCOMPARE(reader.ReglementVersion(), ruleYear);
}

void TestCahkImport::refusedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("only a sheet \"Figures\"") << "cahk-no-figure.xlsx" << "Ihr fehlt das Übungsblatt <b>Figure</b>";
    QTest::newRow("no workbook") << "missing.xlsx"
                                 << "Sie ist nicht vorhanden, oder ihr Ordner ist nicht (mehr) da.<br><br>Es wurde "
                                    "nichts gespeichert. Bitte prüfen Sie, ob es die Datei gibt";
}

void TestCahkImport::refusedFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    TestSupport::ScriptedDialogs dialogs;
    CahkImport reader(file(name));
    QVERIFY2(reader.error.contains(error), qPrintable(reader.error));
    QVERIFY(!reader.Import());
    QCOMPARE(reader.ReglementVersion(), 0);
    Competition competition;
    QVERIFY(!reader.ImportWettbewerb(competition));
    QCOMPARE(dialogs.count(), 0);
}

// Old layout .xls: "Discipline" in F10, G10 empty, the category in H10.
void TestCahkImport::labelSearchTakesTheNeighbouringCell()
{
    std::unique_ptr<ExcelReader> reader(ExcelReader::create(file("cahk-old.xls")));
    QVERIFY(reader);
    QVERIFY(reader->selectSheet(0));
    QCOMPARE(CahkImport::findLabelValue("disci", reader.get()).toString(), QStringLiteral("Junior Boys Single"));
    QCOMPARE(CahkImport::findLabelValue("Club", reader.get()).toString(), QStringLiteral("Tsuen Wan Wheels"));
    QCOMPARE(CahkImport::findLabelValue("Federa", reader.get()).toString(), QStringLiteral("HKG"));
    QVERIFY(!CahkImport::findLabelValue("Seq.", reader.get()).isValid());  // column A is not searched
}

void TestCahkImport::athleteRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QDate>("birth");
    QTest::newRow("three Latin words, born 1995") << 2 << true << "Chan" << "Tai Man" << QDate(1995, 1, 1);
    QTest::newRow("Chinese only, born 1930") << 3 << true << "陳大文" << "..." << QDate();
    QTest::newRow("Chinese dropped, serial 35000 is no year") << 4 << true << "Wong" << "Siu Ming" << QDate();
    QTest::newRow("date cell") << 5 << true << "Lee" << "Ka" << QDate(1996, 3, 4);
    QTest::newRow("name too short") << 6 << false << "" << "" << QDate(2000, 1, 1);
}

void TestCahkImport::athleteRows()
{
    QFETCH(int, row);
    QFETCH(bool, usable);
    QFETCH(QString, lastName);
    QFETCH(QString, firstName);
    QFETCH(QDate, birth);
    CahkImport reader(file("cahk-names.xlsx"));
    Athlete athlete;
    QCOMPARE(reader.decodeSportler(athlete, row), usable);
    QCOMPARE(athlete.Nachname, lastName);
    QCOMPARE(athlete.Vorname, firstName);
    QCOMPARE(athlete.birthDate, birth);
    QCOMPARE(athlete.Nation, QStringLiteral("HKG"));
    QCOMPARE(athlete.gender, 1);
}

void TestCahkImport::twoSheetsOfOneClub()
{
    TestSupport::ScriptedDialogs dialogs;
    CahkImport reader(file("cahk-new.xlsx"));
    QVERIFY(reader.Import());
    QCOMPARE(reader.clubs.size(), 1);
    QCOMPARE(reader.clubs.at(0).Name, QStringLiteral("Kowloon Riders"));
    QCOMPARE(reader.clubs.at(0).Verband, QStringLiteral("HKG"));
    QCOMPARE(reader.clubs.at(0).Nation, QStringLiteral("HKG"));
    QCOMPARE(reader.athletes.size(), 2);
    QCOMPARE(QString(reader.athletes.at(0).uciId), QStringLiteral("HKG19950101"));
    QCOMPARE(reader.entries.size(), 2);
    QCOMPARE(reader.entries.at(0).ID, 1);
    QCOMPARE(reader.entries.at(1).ID, 2);
    QCOMPARE(reader.entries.at(0).team.athletes, QList<int>{-1});
    QCOMPARE(reader.entries.at(1).team.athletes, QList<int>{-2});
    QCOMPARE(reader.entries.at(0).getGender(), 1);
    QCOMPARE(reader.entries.at(1).getGender(), 2);
    QCOMPARE(reader.entries.at(0).team.pbBest, quint16(1250));
    QCOMPARE(reader.entries.at(0).figure(0).text(), QStringLiteral("1020a"));

    // The sheet without club is reported once, on the first run only.
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("CAHK import"));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(file("cahk-new.xlsx")))),
             qPrintable(dialogs.lastText()));
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("keinen Verein: <b>Notes</b>.")), qPrintable(dialogs.lastText()));
    QVERIFY(reader.Import());
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(reader.entries.size(), 2);

    Competition competition;  // the last sheet, "Figure", holds none of it
    QVERIFY(!reader.ImportWettbewerb(competition));
}

void TestCahkImport::oldLayoutByLabels()
{
    CahkImport reader(file("cahk-old.xls"));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    QVERIFY(!reader.isNewLayout());
    QCOMPARE(reader.ReglementVersion(), 2019);
    QVERIFY(reader.Import());
    QCOMPARE(reader.clubs.at(0).Name, QStringLiteral("Tsuen Wan Wheels"));
    QCOMPARE(reader.clubs.at(0).Nation, QStringLiteral("HKG"));
    QCOMPARE(reader.entries.size(), 1);
    const ACCompetitorData &entry = reader.entries[0];
    QCOMPARE(entry.getAgeClass(), 6);  // "Junior Boys Single" beside the label, not "Men"
    QCOMPARE(entry.figure(28).text(), QStringLiteral("1020a"));  // position from column A
    QCOMPARE(entry.figure(29).text(), QStringLiteral("1021a"));
    QVERIFY(entry.figure(0).text().isEmpty());
    QCOMPARE(reader.athletes.at(0).birthDate, QDate(2005, 1, 1));
}

// A NUL inside a name is dropped, as the XML readers drop it; the text
// after it stays, and the athlete keeps the first name behind it.
void TestCahkImport::namesWithANulReadWhole()
{
    CahkImport reader(file("cahk-nul.xls"));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    QVERIFY(reader.Import());
    QCOMPARE(reader.clubs.size(), 1);
    QCOMPARE(reader.clubs.at(0).Name, QStringLiteral("TsuenWan Wheels"));
    QCOMPARE(reader.athletes.size(), 1);
    QCOMPARE(reader.athletes.at(0).Nachname, QStringLiteral("Chan"));
    QCOMPARE(reader.athletes.at(0).Vorname, QStringLiteral("Tai Man"));
}

void TestCahkImport::throughTheImportRun()
{
    TestSupport::ScriptedDialogs dialogs;
    ReglementDB rules;
    QVERIFY(SheetFixture::open(rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2020")),
                               QStringLiteral("Reglement.ldb")));
    MeldeListeDB db;
    QVERIFY(openFresh(db, m_dir, QStringLiteral("TessroMelde.ldb")));
    CahkImport reader(file("cahk-new.xlsx"));
    RecordingEngine engine;
    QVERIFY2(engine.importSheets(&reader, &db, &rules), qPrintable(engine.error));
    QVERIFY2(engine.report.contains("<b>1 neue</b> Vereine"), qPrintable(engine.report));
    QVERIFY(engine.report.contains("<b>2 neue</b> Sportler"));
    // Two-figure programs fail the rulebook's checks: both sheets reach the
    // checks and go to the editor hook instead of being stored.
    QCOMPARE(engine.failed + engine.sheetIds.size(), 2);
    QCOMPARE(rowCount(db, "vereine"), 1);
    DalvoProps::instance()->setDB(nullptr);
}

// A bare number in the birth cell is a year only from 1941 on; a real date
// is taken however old it is, and only a day still to come is refused. A
// person without birth date is incomplete and ends the import unstored.
void TestCahkImport::birthDatesReadBack_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("date cell of 1930") << "date1930" << QDate(1930, 5, 2);
    QTest::newRow("date cell still to come") << "date2099" << QDate();
    QTest::newRow("bare year 1930") << "year1930" << QDate();
    QTest::newRow("bare year 1995") << "year1995" << QDate(1995, 1, 1);
}

void TestCahkImport::birthDatesReadBack()
{
    QFETCH(QString, tag);
    QFETCH(QDate, stored);
    TestSupport::ScriptedDialogs dialogs;
    ReglementDB rules;
    MeldeListeDB db;
    QVERIFY(openFor2021(rules, db, QStringLiteral("Births.ldb")));
    CahkImport reader(file(QStringLiteral("cahk-birth-%1.xlsx").arg(tag)));
    RecordingEngine engine;
    QCOMPARE(engine.importSheets(&reader, &db, &rules), stored.isValid());
    DalvoDBList<Athlete> persons;
    QVERIFY(db.getAthletes(persons, nullptr, 0));
    QCOMPARE(persons.size(), stored.isValid() ? 1 : 0);
    if (stored.isValid())
        QCOMPARE(persons.first().birthDate, stored);
    else
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("nicht vollständig")), qPrintable(dialogs.lastText()));
    DalvoProps::instance()->setDB(nullptr);
}

void TestCahkImport::bestPointsReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("stored");
    const QString tooHigh = QStringLiteral("<b>%1</b> von <b>Men</b> ist zu hoch (höchstens 655,35 Punkte)");
    const QString noNumber = QStringLiteral("<b>%1</b> von <b>Men</b> ist keine Punktzahl");
    QTest::newRow("text 700.00") << "text700.xlsx" << tooHigh.arg(QStringLiteral("700,00")) << 0;
    QTest::newRow("number 700") << "number700.xlsx" << tooHigh.arg(QStringLiteral("700,00")) << 0;
    QTest::newRow("text 1000.00") << "text1000.xlsx" << tooHigh.arg(QStringLiteral("1000,00")) << 0;
    QTest::newRow("largest, a number") << "number65535.xlsx" << "" << 65535;
    QTest::newRow("largest, a number in .xls") << "number65535.xls" << "" << 65535;
    QTest::newRow("text just beyond") << "text65536.xlsx" << tooHigh.arg(QStringLiteral("655,36")) << 0;
    QTest::newRow("number just beyond") << "number65536.xlsx" << tooHigh.arg(QStringLiteral("655,36")) << 0;
    // Texts are read whole: never the number at their start.
    QTest::newRow("text with a thousands mark") << "textThousandsMark.xlsx" << noNumber.arg(QStringLiteral("1.000,00")) << 0;
    QTest::newRow("text with a thousands mark, .xls") << "textThousandsMark.xls" << noNumber.arg(QStringLiteral("1.000,00")) << 0;
    QTest::newRow("text with an exponent") << "textExponent.xlsx" << noNumber.arg(QStringLiteral("1e3")) << 0;
    QTest::newRow("text with an exponent, .xls") << "textExponent.xls" << noNumber.arg(QStringLiteral("1e3")) << 0;
    QTest::newRow("text with letters after") << "textLetters.xlsx" << noNumber.arg(QStringLiteral("12,5abc")) << 0;
    QTest::newRow("text with blanks around") << "textBlanks.xlsx" << "" << 1250;
    QTest::newRow("text with blanks around, .xls") << "textBlanks.xls" << "" << 1250;
    QTest::newRow("negative text") << "textNegative.xlsx" << "<b>-1,00</b> von <b>Men</b> ist negativ" << 0;
    // A number cell is read as the number it holds, not as its short text
    // "1e+21"; a sum a hair off its hundredths is those hundredths.
    QTest::newRow("number 1e21") << "number1e21.xlsx" << tooHigh.arg(QStringLiteral("1000000000000000000000")) << 0;
    QTest::newRow("number 1e21, .xls") << "number1e21.xls" << tooHigh.arg(QStringLiteral("1000000000000000000000")) << 0;
    QTest::newRow("number with a third decimal") << "numberThirdDecimal.xlsx" << noNumber.arg(QStringLiteral("12.345")) << 0;
    QTest::newRow("sum of two numbers") << "numberSum.xlsx" << "" << 1230;
}

// Best points that do not fit the team's field are refused, never capped:
// nothing of the workbook is stored.
void TestCahkImport::bestPointsReadBack()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(int, stored);
    TestSupport::ScriptedDialogs dialogs;
    ReglementDB rules;
    MeldeListeDB db;
    QVERIFY(openFor2021(rules, db, QStringLiteral("Points.ldb")));
    CahkImport reader(file(QStringLiteral("cahk-points-") + name));
    RecordingEngine engine;
    QCOMPARE(engine.importSheets(&reader, &db, &rules), error.isEmpty());
    QVERIFY2(engine.error.contains(error), qPrintable(engine.error));
    const DalvoDBList<ACCompetitorData> sheets = storedSheets(db);
    QCOMPARE(sheets.size(), error.isEmpty() ? 1 : 0);
    QCOMPARE(rowCount(db, "sportler"), error.isEmpty() ? 1 : 0);
    if (!sheets.isEmpty())
        QCOMPARE(int(sheets.first().team.pbBest), stored);
    DalvoProps::instance()->setDB(nullptr);
}

void TestCahkImport::throughTheImportDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << "cahk-import.xlsx";
    QTest::newRow("xls") << "cahk-import.xls";
}

// Three entry sheets of one club, valid for the rulebook of their year: a
// single man, a single woman and a pair that shares its first athlete with
// the single man.
void TestCahkImport::throughTheImportDialog()
{
    QFETCH(QString, name);
    ReglementDB rules;
    MeldeListeDB db;
    QVERIFY(openFor2021(rules, db, QStringLiteral("Dialog.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes);  // the summary question

    QCOMPARE(ImportDialogFixture::importAsUser(file(name), db, rules), int(FormatHKG));

    QCOMPARE(dialogs.count(), 2);  // the question and the report, nothing in between
    const DialogRequest &question = dialogs.requests.first();
    QCOMPARE(question.title, QStringLiteral("MeldungsImport"));
    QVERIFY2(question.text.startsWith(QStringLiteral("<html><b>Kowloon Riders<br> </b> meldet.")),
             qPrintable(question.text));
    QVERIFY(question.text.contains(QStringLiteral("3 Sportler<br>3 Starter")));
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Information);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>3 neue</b> Skarols")), qPrintable(dialogs.lastText()));
    // The pair has neither substitutes nor an e-mail address: no team record.
    QCOMPARE(ImportDialogFixture::counts(db), (ImportDialogFixture::Counts{1, 3, 0, 3}));
    DalvoProps::instance()->setDB(nullptr);
}

void TestCahkImport::everyEntrySheetRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    QTest::newRow("60 sheets of 1,200 styled template rows") << "styled-entries.xlsx" << 60;
    QTest::newRow("12 sheets with a comment of 3 MB each") << "commented-entries.xlsx" << 12;
}

// Workbooks within the limits whose sheets the passes of the reader visit
// again and again: every entry is read, and the rule year is that of the
// first sheet's A1, where sheets were skipped without a word.
void TestCahkImport::everyEntrySheetRead()
{
    QFETCH(QString, name);
    QFETCH(int, entries);
    TestSupport::ScriptedDialogs dialogs;
    CahkImport reader(file(name));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    QVERIFY2(reader.Import(), qPrintable(reader.error));
    QCOMPARE(reader.clubs.size(), entries);
    QCOMPARE(reader.athletes.size(), entries);
    QCOMPARE(reader.entries.size(), entries);
    QCOMPARE(reader.clubs.last().Name, QStringLiteral("Club %1").arg(entries));
    QCOMPARE(reader.ReglementVersion(), 2020);
    QCOMPARE(dialogs.count(), 0);
}

void TestCahkImport::sheetsWithoutClubToldOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");  // 0: the file is refused
    QTest::addColumn<QString>("named");
    QTest::newRow("29 of 30 sheets without club") << "damaged/sheets-without-club.xls" << 0
                                                 << "<b>Leer0</b>, <b>Leer1</b>, <b>Leer2</b>, <b>Leer3</b>, "
                                                    "<b>Leer4</b> und 24 weitere";
    QTest::newRow("one sheet listed 60,000 times") << "damaged/60000-sheets.xls" << 0
                                                  << "<b>Leer0</b> und 59995 weitere";
    QTest::newRow("one sheet listed 5,000 times, .xlsx") << "listed-sheets.xlsx" << 0
                                                        << "<b>Leer 0</b>, <b>Leer 1</b>, <b>Leer 2</b>, "
                                                           "<b>Leer 3</b>, <b>Leer 4</b> und 4995 weitere";
    QTest::newRow("one entry and 28 sheets without club") << "damaged/one-club-of-30.xls" << 1
                                                         << "<b>Leer4</b> und 23 weitere";
}

// Sheets without a club are named in one message about the file, where
// each asked for a click of its own: the whole message when no sheet holds
// an entry, else one box on the first run while the entries are read.
void TestCahkImport::sheetsWithoutClubToldOnce()
{
    QFETCH(QString, name);
    QFETCH(int, entries);
    QFETCH(QString, named);
    TestSupport::ScriptedDialogs dialogs;
    CahkImport reader(file(name));
    QVERIFY2(reader.error.isEmpty(), qPrintable(reader.error));
    QCOMPARE(reader.Import(), entries > 0);
    QCOMPARE(reader.refused(), entries == 0);
    QCOMPARE(reader.entries.size(), entries);
    const QString told = entries > 0 ? dialogs.lastText() : reader.error;
    QCOMPARE(dialogs.count(), entries > 0 ? 1 : 0);
    QVERIFY2(told.contains(QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(file(name)))), qPrintable(told));
    QVERIFY2(told.contains(named), qPrintable(told));
    QVERIFY(!reader.Import() || entries > 0);
    QCOMPARE(dialogs.count(), entries > 0 ? 1 : 0);
}

QTEST_MAIN(TestCahkImport)
#include "TestCahkImport.moc"
