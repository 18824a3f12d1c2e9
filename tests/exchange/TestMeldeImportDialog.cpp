// The import dialog end to end: sheets exported from database A as .xml and
// .xqz come back into a fresh database B through the file dialog and the
// summary question; a cancelled run stores no sheet; split command-line
// names are joined again; formats without a reader say so.

#include "StoredRecords.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "exchange/XmlExporter.h"
#include "exchange/XmlImport.h"
#include "files/LongWork.h"
#include "ExportFixture.h"
#include "ImportDialogFixture.h"
#include "ImportFixture.h"
#include "XmlFixture.h"
#include "sheet/ACCompetitorSheet.h"

#include <QDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace ImportFixture;

namespace {

// An id of 0 means no reference and prints as "-". An id missing from the map prints as "?" and
// the number, so -1 becomes "?-1" and a dangling reference shows up in the compared text.
QString nameOf(const QHash<int, QString> &names, int id)
{
    return id == 0 ? QStringLiteral("-") : names.value(id, QStringLiteral("?%1").arg(id));
}

// Keeps the order of the ids, so two records with the same people in another order count as
// different. Carl and Dirk give "Carl Clausen+Dirk Dorn", an empty list gives an empty string.
QString namesOf(const QHash<int, QString> &names, const QList<int> &ids)
{
    QStringList list;
    for (int id : ids)
        list << nameOf(names, id);
    return list.join(QLatin1Char('+'));
}

// Every field that an export carries, with record ids replaced by names.
QStringList describe(MeldeListeDB &db)
{
    QStringList lines;
    // Each map must be filled before the lines that look names up in it: clubs before persons,
    // persons before teams, teams before sheets. Moving a block up would turn its names into
    // "?id".
    QHash<int, QString> clubNames, personNames, teamNames;
    DalvoDBList<Club> clubs;
    // A failed read adds a line of its own instead of stopping, so a failure in only one of two
    // databases makes their descriptions differ.
    if (!StoredRecords::clubs(db, clubs))
        lines << QStringLiteral("clubs not read");
    for (const Club &c : qAsConst(clubs)) {
        clubNames.insert(c.ID, c.Name);
        lines << QStringLiteral("club %1|%2").arg(c.Name, c.Verband);
    }
    DalvoDBList<Athlete> persons;
    if (!db.getAthletes(persons, nullptr, 0))
        lines << QStringLiteral("persons not read");
    for (const Athlete &p : qAsConst(persons)) {
        personNames.insert(p.ID, p.displayName());
        lines << QStringLiteral("person %1|%2|%3|%4|%5|%6|%7")
                     .arg(p.Vorname, p.Nachname, p.birthDate.toString(Qt::ISODate), QString::number(p.gender),
                          p.Nation, nameOf(clubNames, p.clubID), p.uciId);
    }
    DalvoDBList<ACTeamData> teams;
    if (!StoredRecords::teams(db, teams))
        lines << QStringLiteral("teams not read");
    for (const ACTeamData &t : qAsConst(teams)) {
        teamNames.insert(t.ID, t.name);
        lines << QStringLiteral("team %1|%2|%3|%4")
                     .arg(t.name, t.email, namesOf(personNames, t.athletes), namesOf(personNames, t.substitutes));
    }
    DalvoDBList<ACCompetitorData> sheets;
    if (!db.getACCompetitors(sheets, nullptr, ACCompetitorData::ByIdAscending))
        lines << QStringLiteral("sheets not read");
    for (const ACCompetitorData &s : qAsConst(sheets)) {
        QStringList figures;
        // Every position of the program gets an entry, empty ones too, so a gap between figures
        // stays visible as extra blanks. Only blanks at the two ends are trimmed off later.
        for (int i = 0; i < FigureProgram::Size; ++i)
            figures << s.figure(i).text();
        // This form of arg() fills all places in one pass, so a "%1" inside a name is not replaced
        // again. It takes at most nine strings, which is why the three personal best values share
        // %7, and club and team share %8 with a "|" between them.
        lines << QStringLiteral("sheet %1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(s.name, QString::number(s.getDisci()), QString::number(s.getAgeClass()),
                          QString::number(s.getGender()), QString::number(s.given),
                          figures.join(QLatin1Char(' ')).trimmed(),
                          QStringLiteral("%1 %2 %3").arg(QString::number(s.team.pbBest),
                                                         s.team.pbDate.toString(Qt::ISODate), s.team.pbPlace),
                          nameOf(clubNames, s.clubID) + QLatin1Char('|') + nameOf(teamNames, s.team.ID),
                          namesOf(personNames, s.team.athletes));
    }
    // Record ids, and with them the reading order, may differ between two databases. Sorting takes
    // that out of the comparison, while duplicate records still show as repeated lines.
    lines.sort();
    return lines;
}

// Accepts the file dialog as soon as the import shows it.
void acceptFileDialogSoon(MeldeImportDialog &import, bool switchInteractiveOn)
{
    // The zero timer fires only once an event loop runs, so this must be called before the import
    // opens its dialog. The dialog is fetched inside the lambda, not here, and the import as
    // context object drops the call if it is destroyed first.
    QTimer::singleShot(0, &import, [&import, switchInteractiveOn] {
        DateiDialog *dialog = import.fileDialog();
        if (switchInteractiveOn)
            dialog->setInteractive(true);
        dialog->accept();
    });
}

// Cancels the progress dialog once the run has come that far.
class CancellingImport : public MeldeImportDialog
{
public:
    CancellingImport() : MeldeImportDialog(false) {}
    // The base class runs first and its answer is returned unchanged, so the cancel reaches the
    // import through LongWork and not through this return value.
    bool sheetProgress(int done, int total) override
    {
        const bool go = MeldeImportDialog::sheetProgress(done, total);
        // Compares for equality so that the cancel is sent at sheet 20 and not again at later
        // ones. With 60 sheets in the file, the run is then well under way but far from finished.
        if (done == 20 && LongWork::current())
            LongWork::current()->cancel();
        return go;
    }
};

} // namespace

// Qt Test runs initTestCase() once, then each private slot in turn, with cleanup() after every
// test and every data row. Database A, the rules and the description of A are set up once and
// shared; a test that stores something opens a fresh database of its own.
class TestMeldeImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void cancelStoresNoSheet();
    void missingEditorStoresNothing();
    void fileWithoutEntriesIsReported();
    void expandWildcardPath_data();
    void expandWildcardPath();
    void formatWithoutReader();
    void summaryIsEscaped();

private:
    QString exportFile(const QString &name, bool compressed);

    // Declared before the databases whose files lie in it: members are destroyed in reverse order,
    // so the folder goes after them.
    TestSupport::TempDir m_dir;
    // Lies after the rules' date of 1 January 2022 and before the event date of 12 June 2022 that
    // exportFile() writes.
    TestSupport::FixedClock m_clock{QDate(2022, 6, 1)};
    ReglementDB m_rules;
    MeldeListeDB m_a;
    ExportFixture::Ids m_ids;
    // What describe() made of database A before any test ran. Both rows of roundTrip() start from
    // it, so a test must change only a copy.
    QStringList m_described;
};

void TestMeldeImportDialog::initTestCase()
{
    // The rules have to be open before the fixture fills database A, because fill() works with
    // both.
    QVERIFY(SheetFixture::open(m_rules, m_dir, SheetFixture::variant(QStringLiteral("01.01.2022")),
                               QStringLiteral("Reglement.ldb")));
    QVERIFY(openFresh(m_a, m_dir, QStringLiteral("A.ldb")));
    m_ids = ExportFixture::fill(m_a, m_rules);
    m_described = describe(m_a);
    // The blank in this folder name matters: roundTrip() splits the path there, and
    // expandWildcardPath() needs a real folder to find.
    QVERIFY(QDir().mkpath(m_dir.path(QStringLiteral("Meine Dateien"))));
}

void TestMeldeImportDialog::cleanup()
{
    // exportFile() leaves the shared DalvoProps pointing at m_a. Resetting it here, which also
    // happens after a failed test, keeps that pointer from reaching the next test or outliving the
    // database.
    DalvoProps::instance()->setDB(nullptr);
}

// Returns the full path of the written file, or an empty string if a sheet cannot be loaded or the
// file cannot be written. Callers must check for that.
QString TestMeldeImportDialog::exportFile(const QString &name, bool compressed)
{
    const QString file = m_dir.path(QStringLiteral("Meine Dateien/") + name);
    DalvoProps::instance()->setDB(&m_a);
    Competition event;
    event.Name = QStringLiteral("Pokal");
    event.Ort = QStringLiteral("Hof");
    event.Datum = QDate(2022, 6, 12);
    XmlExporter writer(file, m_ids.sheets.size(), m_ids.alpha, compressed);
    // One sheet object is reused for all competitors, so each has to be handed to the writer
    // before the next load replaces it.
    ACCompetitorSheet sheet(&m_a, &m_rules, event);
    for (int id : qAsConst(m_ids.sheets)) {
        // Gives up on the whole file at the first sheet that does not load, since the writer was
        // already told the full number of sheets.
        if (sheet.loadCompetitor(id) != ACCompetitorSheet::Load::Loaded)
            return QString();
        writer.addStarter(sheet);
    }
    return writer.writeFile() ? file : QString();
}

void TestMeldeImportDialog::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("xml") << false;
    QTest::newRow("xqz") << true;
}

void TestMeldeImportDialog::roundTrip()
{
    QFETCH(bool, compressed);
    // File ending and compression flag are chosen together, so the name always fits the content.
    const QString file = exportFile(compressed ? QStringLiteral("runde.xqz") : QStringLiteral("runde.xml"), compressed);
    QVERIFY(!file.isEmpty());
    MeldeListeDB b;
    QVERIFY(openFresh(b, m_dir, QStringLiteral("B.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    // The answer must be queued before the import starts, because the question comes up while
    // importFiles() is still running.
    dialogs.enqueue(QMessageBox::Yes); // the summary question
    // Needed because the run is switched to interactive in the file dialog;
    // missingEditorStoresNothing() shows what happens without an editor. It has to live until the
    // import is done.
    ImportDialogFixture::SavingEditors editors;
    MeldeImportDialog import(false);
    acceptFileDialogSoon(import, true);
    // The folder's blank split the name into two arguments.
    const QString split = m_dir.path(QStringLiteral("Meine"));
    import.importFiles({split, QStringLiteral("Dateien/") + QFileInfo(file).fileName()}, &b, &m_rules);

    QVERIFY(import.fileDialog());
    // The two arguments "…/Meine" and "Dateien/runde.xml" must have become the one path that
    // exportFile() returned.
    QCOMPARE(import.fileDialog()->getFilename(), file);
    // The same format is expected for both rows, plain and compressed.
    QCOMPARE(import.fileDialog()->getFormat(true), int(FormatXmlAny));
    // The import was created with false, so the true can only come from the switch set in the file
    // dialog.
    QVERIFY(import.interactive);
    const DialogRequest &question = dialogs.requests.first();
    QCOMPARE(question.title, QStringLiteral("MeldungsImport"));
    QVERIFY2(question.text.startsWith(QStringLiteral("<html><b>RSV Alpha<br>RV Beta<br> </b> meldet für:<b> Pokal</b>")),
             qPrintable(question.text));
    QVERIFY(question.text.contains(QStringLiteral("4 Sportler<br>3 Starter")));
    QVERIFY(question.text.contains(QStringLiteral("Kontakt:<br>Karl Kontakt")));
    QCOMPARE(MeldeImportDialog::getImportPath(), QFileInfo(file).absolutePath());

    // The import run creates a team only when it has an e-mail address or
    // substitutes: the mixed pair arrives without its team record.
    QStringList expected = m_described;
    // Must match the team line of describe() to the letter: the empty second field is the missing
    // e-mail address, the empty last one the missing substitutes. A change to that line's layout
    // needs a change here.
    expected.removeAll(QStringLiteral("team Gemischt||Carl Clausen+Dirk Dorn|"));
    // The mixed pair's sheet has the club id -1, which belongs to no club and so prints as "?-1".
    // That part stays; only the team name turns into "-", as the imported sheet refers to no team.
    expected.replaceInStrings(QStringLiteral("|?-1|Gemischt|"), QStringLiteral("|?-1|-|"));
    QStringList got = describe(b);
    // QCOMPARE reports just the first difference between two lists, so both are printed in full
    // beforehand.
    if (got != expected)
        qWarning().noquote() << "A:\n" << expected.join("\n") << "\nB:\n" << got.join("\n");
    QCOMPARE(got, expected);
    // The file names one contact person, who becomes every club's contact.
    DalvoDBList<Club> clubs;
    QVERIFY(StoredRecords::clubs(b, clubs));
    QCOMPARE(clubs.first().contact.Email, QStringLiteral("karl@example.org"));
    QCOMPARE(clubs.first().contact.PLZ, QStringLiteral("95028"));
}

void TestMeldeImportDialog::cancelStoresNoSheet()
{
    QStringList starters;
    // The number makes each name different, Anna0 to Anna59, so the file yields 60 separate
    // persons in one club.
    for (int i = 0; i < 60; ++i)
        starters << XmlFixture::starter(QStringLiteral("Anna%1 Adler").arg(i));
    const QString file = m_dir.path(QStringLiteral("viele.xml"));
    QVERIFY(XmlFixture::save(file, XmlFixture::document(starters, QStringLiteral("<Reglement>01.01.2022</Reglement>"))));
    MeldeListeDB b;
    QVERIFY(openFresh(b, m_dir, QStringLiteral("C.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    CancellingImport import;
    QVERIFY(!import.importFile(file, FormatXmlAny, &b, &m_rules));
    // The addresses were stored before the sheets and stay; of the sheets,
    // none is stored.
    QCOMPARE(rowCount(b, "starter"), 0);
    QCOMPARE(rowCount(b, "vereine"), 1);
    QCOMPARE(rowCount(b, "sportler"), 60);
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Critical);
    QVERIFY(dialogs.lastText().contains(QStringLiteral("abgebrochen")));
    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>60 neue</b> Sportler übernommen")));
    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>Keine</b> Skarols übernommen")));
    // Persons and a club were stored, so the message must not claim that nothing was saved.
    QVERIFY(!dialogs.lastText().contains(QStringLiteral("nichts gespeichert")));

    // The same file without cancelling stores all 60 sheets.
    MeldeImportDialog plain(false);
    // Goes into the same database, where the club and the 60 persons already are. Exactly 60
    // sheets also proves that the cancelled run left none behind.
    QVERIFY(plain.importFile(file, FormatXmlAny, &b, &m_rules));
    QCOMPARE(rowCount(b, "starter"), 60);
}

// Interactive mode with no editor behind the hooks: the user is told, and
// the new club is not stored behind the user's back.
void TestMeldeImportDialog::missingEditorStoresNothing()
{
    const QString file = m_dir.path(QStringLiteral("ohne-editor.xml"));
    QVERIFY(XmlFixture::save(file, XmlFixture::document({XmlFixture::starter(QStringLiteral("Anna Adler"))},
                                                        QStringLiteral("<Reglement>01.01.2022</Reglement>"))));
    MeldeListeDB b;
    QVERIFY(openFresh(b, m_dir, QStringLiteral("D.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    MeldeImportDialog import(true);
    QVERIFY(!import.importFile(file, FormatXmlAny, &b, &m_rules));
    // Unlike a cancelled run, this one stops at the club, so not even the address records get in.
    QCOMPARE(rowCount(b, "vereine"), 0);
    QCOMPARE(rowCount(b, "starter"), 0);
    // Looks through all requests, so the test does not depend on when the message appears among
    // them. The text has to name the hook that has no editor.
    bool told = false;
    for (const DialogRequest &request : qAsConst(dialogs.requests))
        told |= request.icon == QMessageBox::Critical && request.text.contains(QStringLiteral("ImportEditors::editClub"));
    QVERIFY(told);
}

// A run that stores none of the file's entries goes through, but the user
// is told that no entry was found, and what was stored of the file.
void TestMeldeImportDialog::fileWithoutEntriesIsReported()
{
    const QString file = m_dir.path(QStringLiteral("leer.xml"));
    QVERIFY(XmlFixture::save(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kunstradmeldung><Hauptversion>17"
                                   "</Hauptversion><VereinMeldung>RSV Alpha</VereinMeldung></Kunstradmeldung>"));
    MeldeListeDB b;
    QVERIFY(openFresh(b, m_dir, QStringLiteral("E.ldb")));
    TestSupport::ScriptedDialogs dialogs;
    MeldeImportDialog import(false);
    // The run counts as successful although no sheet came in; the missing entries are reported as
    // a warning, not as an error.
    QVERIFY(import.importFile(file, FormatKurasXml, &b, &m_rules));
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Warning);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("Die Datei <b>%1</b> enthält kein Skarol;").arg(file)),
             qPrintable(dialogs.lastText()));
    QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>1 neue</b> Vereine übernommen")));
}

void TestMeldeImportDialog::expandWildcardPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // "*?" marks the place where two arguments were joined. It becomes a blank if a matching entry
    // exists on disk, here the folder from initTestCase(). The part behind it, x.xml, need not
    // exist.
    QTest::newRow("joint in a folder") << "ROOT/Meine*?Dateien/x.xml" << "ROOT/Meine Dateien/x.xml";
    QTest::newRow("joint in the last component") << "ROOT/Meine*?Dateien" << "ROOT/Meine Dateien";
    // Two joints would stand for a name with two blanks. No such folder exists, so the path comes
    // back unchanged.
    QTest::newRow("two blanks are not one") << "ROOT/Meine*?*?Dateien" << "ROOT/Meine*?*?Dateien";
    QTest::newRow("backslashes do not divide") << "ROOT\\Meine*?Dateien\\x.xml" << "ROOT\\Meine*?Dateien\\x.xml";
    // Read as a regular expression, "Dat.ien" would match "Dateien", with the dot standing for the
    // "e". The unchanged result shows that the dot is taken literally.
    QTest::newRow("a dot is only a dot") << "ROOT/Meine*?Dat.ien" << "ROOT/Meine*?Dat.ien";
    QTest::newRow("no joint") << "ROOT/a b.xml" << "ROOT/a b.xml";
}

void TestMeldeImportDialog::expandWildcardPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // ROOT stands for the temporary folder, whose path differs from run to run. QFETCH made local
    // copies, so the data row itself is not changed.
    path.replace(QStringLiteral("ROOT"), m_dir.path());
    expected.replace(QStringLiteral("ROOT"), m_dir.path());
    QCOMPARE(MeldeImportDialog::expandWildcardPath(path), expected);
}

void TestMeldeImportDialog::formatWithoutReader()
{
    TestSupport::ScriptedDialogs dialogs;
    MeldeImportDialog import(false);
    QVERIFY(!import.importFile(m_dir.path(QStringLiteral("x.pdf")), FormatPdf, &m_a, &m_rules));
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().contains(QStringLiteral("nicht gelesen")));
    // Every entry file type has its reader.
    for (int code : {FormatKurasMe5, FormatKurasXml, FormatXml, FormatCompressedXml, FormatXmlAny, FormatHKG}) {
        // The caller owns the reader that createReader() returns. No file "x" is written by these
        // tests, so creating a reader must not depend on the file being there.
        std::unique_ptr<MeldeImporter> reader(MeldeImportDialog::createReader(code, m_dir.path(QStringLiteral("x"))));
        QVERIFY2(reader, qPrintable(QString::number(code)));
    }
}

void TestMeldeImportDialog::summaryIsEscaped()
{
    QByteArray bytes = XmlFixture::document({XmlFixture::starter(QStringLiteral("Anna Adler"))});
    // Parsed from XML, the name reads "<b>RSV & Alpha", and the summary has to escape it again for
    // its HTML. If the fixture's text ever changes, replace() does nothing and the checks below
    // fail.
    bytes.replace("<Verein>RSV Alpha</Verein>", "<Verein>&lt;b&gt;RSV &amp; Alpha</Verein>");
    bytes.replace("<Name>Pokal</Name>", "<Name>&lt;i&gt;Pokal</Name>");
    const QString file = m_dir.path(QStringLiteral("html.xml"));
    QVERIFY(XmlFixture::save(file, bytes));
    XmlImport reader(file);
    const QString text = MeldeImportDialog::summaryText(reader);
    QVERIFY2(text.contains(QStringLiteral("&lt;b&gt;RSV &amp; Alpha<br>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("&lt;i&gt;Pokal")));
    QVERIFY(!text.contains(QStringLiteral("Kontakt:"))); // no contact person in the file
}

// The file dialog and message boxes need an application object, which this macro creates. The moc
// file is included because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestMeldeImportDialog)
#include "TestMeldeImportDialog.moc"
