/*
 * Drives the main panel over a small set of clubs, persons, a team and score sheets, and judges it
 * by its lists, the files it writes, the boxes it shows and the mail links it opens. init() builds
 * clock, databases, scripted dialogs, data and panel in that order for every test, and cleanup()
 * takes them down in reverse. Panel replaces the modal steps with answers the test has set
 * beforehand; with realExport the base class's file dialog and writers run instead, answered
 * through the dialog seam. A typical test sets the competition, ticks rows, starts an export, mail
 * or print and then reads the result back.
 */
#include "app/DalvoMainWindow.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/MeldeExporter.h"
#include "exchange/XmlImport.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "../net/UrlRecorder.h"
#include "../widgets/ListFixture.h"
#include "PdfTools.h"
#include "SettingsFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using ListFixture::rowOf;

namespace {

// The day the clock stands at. It lies inside the rulebook's validity of 01.01.2017 to 31.12.2019,
// so a competition held today passes the date check.
const QDate today(2018, 5, 10);

// The file the mail program is told to attach (one file, the key "attach=").
QString attachedFile(const QUrl &mail)
{
    // The percent encoding is undone first, so that the path can be compared with plain file
    // names.
    const QString text = QUrl::fromPercentEncoding(mail.toEncoded());
    // All text after the key is taken as the path, so the attachment has to be the last part of
    // the link. The 8 below is the length of the key: "&attach=/tmp/a.xml" gives "/tmp/a.xml".
    const int key = text.lastIndexOf(QStringLiteral("&attach="));
    return key < 0 ? QString() : text.mid(key + 8);
}

// A file that cannot be opened gives an empty array, just like an empty file. Two missing files
// would therefore compare equal, which is why a test may also have to check that there is content.
QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The dialog seam, which also lets the test act while a box is shown.
class ActingDialogs : public TestSupport::ScriptedDialogs
{
public:
    // The hook runs before the scripted answer is returned, so the code under test is still
    // waiting at its box while the test changes things behind it.
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (whenShown)
            whenShown(request);
        return ScriptedDialogs::answer(request);
    }
    // Left unset, the class behaves like plain ScriptedDialogs.
    std::function<void(const DialogRequest &)> whenShown;
};

// A writer that takes every entry and writes their names on finish.
class NameWriter : public MeldeExporter
{
public:
    using MeldeExporter::MeldeExporter;
    bool addEntry(ACCompetitorSheet &sheet) override
    {
        names << sheet.data.name;
        return true;
    }
    // QSaveFile writes to a scratch file and takes the place of the old file only on commit. A
    // failure at any of the three steps therefore leaves the old file untouched, and the reason
    // goes into error for the panel to show.
    bool finish() override
    {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(names.join('\n').toUtf8()) < 0 || !file.commit()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    QStringList names;
};

// The panel with its modal steps answered by the test. With realExport the
// panel's own file dialog (answered through the dialog seam) and writers run.
class Panel : public DalvoMainWindow
{
public:
    using DalvoMainWindow::DalvoMainWindow;

    bool realExport = false;
    // An empty name stands for a user who cancels the file dialog.
    QString exportName;
    int exportFormat = 3;
    QList<int> numbers; // answers to the team-number prompt; empty = cancel
    QStringList prompts;

protected:
    // The label is recorded before the answer is looked up, so a cancelled prompt counts in
    // prompts as well. On cancel the number is left as the caller set it. Answers are used up from
    // the front, one per prompt.
    bool askTeamNumber(const QString &label, int *number) override
    {
        prompts << label;
        if (numbers.isEmpty())
            return false;
        *number = numbers.takeFirst();
        return true;
    }
    bool chooseExportFile(QString *fileName, int *format) override
    {
        if (realExport)
            return DalvoMainWindow::chooseExportFile(fileName, format);
        *fileName = exportName;
        *format = exportFormat;
        return !exportName.isEmpty();
    }
    // Answers as a user who cancels the printer dialog. Together with the empty runPreview()
    // below, it keeps a test from stopping at a window.
    bool choosePrinter(QPrinter *) override { return false; }
    void runPreview(PrintPreview &) override {}
    MeldeExporter *createWriter(int format, const QString &fileName, int count, int clubId) override
    {
        if (realExport)
            return DalvoMainWindow::createWriter(format, fileName, count, clubId);
        return new NameWriter(fileName, count, clubId);
    }
};

// The printer dialog answered as a user who prints the pages from to to into
// a PDF file.
class RangedPrinter : public PrinterDialog::Runner
{
public:
    // Installs itself as the runner for as long as it lives, and the destructor puts the previous
    // one back. Objects of this kind must therefore end in the reverse order of their creation.
    RangedPrinter(const QString &file, int from, int to) : m_file(file), m_from(from), m_to(to)
    {
        m_previous = PrinterDialog::setRunner(this);
    }
    ~RangedPrinter() override { PrinterDialog::setRunner(m_previous); }
    int runPrintDialog(QPrintDialog *dialog) override
    {
        // The fixed clock does not move by itself, so the second a user would spend in the dialog
        // is added by hand.
        clock.advanceMs(1000);
        dialog->printer()->setOutputFileName(m_file);
        dialog->printer()->setFromTo(m_from, m_to);
        // The value of QDialog::Accepted.
        return 1;
    }
    QString saveFileName(QWidget *, const QString &, const QString &start, const QString &) override { return start; }

    // Starts on the same day as the fixture's clock, so that dates do not change when this one
    // takes over.
    TestSupport::FixedClock clock{QDateTime(today, QTime(10, 0))};

private:
    QString m_file;
    int m_from;
    int m_to;
    PrinterDialog::Runner *m_previous = nullptr;
};

// Answers the question for the PDF's name with pdfName, which must be set before pdf() is called.
class PdfPreview : public PrintPreview
{
public:
    explicit PdfPreview(const Paint &paint) : PrintPreview(paint) {}
    QString pdfName;

protected:
    QString askPdfFileName(const QString &) override { return pdfName; }
};

// Page n of the PDF shows the n-th of the pages expected: its own mark, and
// on a score sheet none of the others.
void comparePages(const QString &pdf, const QStringList &pages, const QStringList &marks)
{
    // A failed check leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    QCOMPARE(PdfTools::pageCount(pdf), pages.size());
    for (int page = 1; page <= pages.size(); ++page) {
        const QString text = PdfTools::text(pdf, page, page);
        // PDF pages count from 1, the list from 0.
        const QString mark = pages.at(page - 1);
        QVERIFY2(text.contains(mark), qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(mark)));
        for (const QString &other : marks) {
            // The entry form is exempt because it may name the athletes whose sheets follow it.
            // This is why its mark has to come first in marks: any other mark in that place would
            // be the one exempted.
            if (other != mark && mark != marks.first())
                QVERIFY2(!text.contains(other), qPrintable(QStringLiteral("page %1 shows %2").arg(page).arg(other)));
        }
    }
}

// Text that identifies the entry form's page; comparePages() also relies on it not appearing on a
// score sheet.
const QString formMark = QStringLiteral("Meldebogen");

} // namespace

// The databases, dialogs and panel are new for each test, so ticks and answers do not carry over.
// The settings folder and the runtime folder last for the whole run, and what a test stores in
// them stays for the later ones.
class TestDalvoMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void screenshotsAndRulebookLine();
    void languageChangeRetitlesTabsOnly();
    void rulebookLineWithoutRulebook();
    void singleClubNeverFiltersTeams();
    void allListsOverlappingSheetsOnce();
    void listsOpenSorted_data();
    void listsOpenSorted();
    void competitionDay_data();
    void competitionDay();
    void teamNumberPrompt();
    void pdfHasEntryFormAndSheets();
    void printRangeKeepsEveryPage_data();
    void printRangeKeepsEveryPage();
    void previewPdfAfterRangedPrint();
    void mailCarriesAbsolutePath();
    void mailWithoutMailProgramSaysWhereTheFileIs();
    void failedExportKeepsOldFile();
    void exportReadsBack_data();
    void exportReadsBack();
    void failedWriterKeepsOldFile_data();
    void failedWriterKeepsOldFile();
    void plantedLinkIsNotFollowed_data();
    void plantedLinkIsNotFollowed();
    void mailAttachesWrittenFile();
    void attachmentSwappedBeforeTheMailProgramReads_data();
    void attachmentSwappedBeforeTheMailProgramReads();

private:
    void populate();
    void setCompetition(const QString &name, const QDate &day);
    void check(QTreeWidget *tree, int rowId);
    void answerFileDialog(const QString &typed, int format);
    void chooseAnnaAndDuo();
    void prepareMail();
    void giveLicences(const QList<int> &persons = {101, 102, 103, 104});

    TestSupport::SettingsFolder settings;
    // The user's private runtime folder, where the copies handed over lie.
    TestSupport::TempDir runtime;
    // The panel is declared after what it uses, so that even without cleanup() it would be
    // destroyed first.
    QScopedPointer<TestSupport::FixedClock> clock;
    QScopedPointer<ListFixture::Databases> dbs;
    QScopedPointer<TestSupport::ScriptedDialogs> dialogs;
    QScopedPointer<Panel> panel;
    // Database ids by key: "alpha", "beta" and "team", and each sheet under its own name. It is
    // not cleared between tests, but populate() writes every key anew.
    QMap<QString, int> ids;
};

void TestDalvoMainWindow::initTestCase()
{
    // Set before any panel exists, so that the copies given to the mail program land in a folder
    // the tests know. The mail tests recognise such a copy by this path prefix.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

void TestDalvoMainWindow::init()
{
    clock.reset(new TestSupport::FixedClock(today));
    dbs.reset(new ListFixture::Databases);
    QVERIFY(dbs->ok);
    dialogs.reset(new TestSupport::ScriptedDialogs);
    populate();
    // The default club has to be stored before the panel is built, since the panel comes up with
    // it as the registering club.
    QVERIFY(DalvoProps::setDefaultClub(ids["alpha"]));
    panel.reset(new Panel(nullptr, &dbs->db, &dbs->rules));
}

void TestDalvoMainWindow::cleanup()
{
    // The panel goes first because it holds pointers to both databases.
    panel.reset();
    dialogs.reset();
    dbs.reset();
    clock.reset();
}

// RSV Alpha has Anna, Ben and Dana, RV Beta has only Cara. Anna and Dana form the team and share
// the sheet "Duo"; the other three sheets have one athlete each. Tests lean on this split, for
// instance when a club filter must drop just Cara's sheet.
void TestDalvoMainWindow::populate()
{
    MeldeListeDB &db = dbs->db;
    Club alpha;
    alpha.setName(QStringLiteral("RSV Alpha"));
    alpha.Verband = QStringLiteral("BDR");
    alpha.Nummer = QStringLiteral("0815");
    alpha.contact.setFullName(QStringLiteral("Erika Muster"));
    alpha.contact.setStr(QStringLiteral("Hauptstr. 1"));
    alpha.contact.setPLZ(QStringLiteral("89073"));
    alpha.contact.setOrt(QStringLiteral("Ulm"));
    alpha.contact.setEmail(QStringLiteral("info@rsv-alpha.de"));
    ids["alpha"] = db.insertVerein(alpha);
    ids["beta"] = MeldeFixture::addClub(db, 50, QStringLiteral("RV Beta"));
    // Persons get fixed ids from 101 on, so that tests can name them by number without looking
    // them up.
    const int anna = MeldeFixture::addPerson(db, 101, QStringLiteral("Anna"), QStringLiteral("Berg"), ids["alpha"], 2000, 2);
    const int ben = MeldeFixture::addPerson(db, 102, QStringLiteral("Ben"), QStringLiteral("Cole"), ids["alpha"], 2001, 1);
    const int cara = MeldeFixture::addPerson(db, 103, QStringLiteral("Cara"), QStringLiteral("Dorn"), ids["beta"], 2002, 2);
    const int dana = MeldeFixture::addPerson(db, 104, QStringLiteral("Dana"), QStringLiteral("Eck"), ids["alpha"], 2000, 2);
    ids["team"] = MeldeFixture::addTeam(db, QStringLiteral("RSV Alpha 1"), 2, {anna, dana});
    // Stores one sheet and remembers its id under the sheet's name, which is how the tests find
    // its row later.
    auto add = [&](const QString &name, int disci, const QList<int> &athletes, int team, const QString &program) {
        ACCompetitorData entry = MeldeFixture::sheet(name, disci, 0, athletes, team);
        SheetFixture::setProgram(entry, program);
        ids[name] = db.insertACCompetitor(entry);
    };
    add(QStringLiteral("Anna Berg"), 1, {anna}, 0, QStringLiteral("1101a 1105a 1020a"));
    add(QStringLiteral("Ben Cole"), 1, {ben}, 0, QStringLiteral("1101a 1105a 1021a"));
    add(QStringLiteral("Cara Dorn"), 1, {cara}, 0, QStringLiteral("1101a 1105a 1022a"));
    add(QStringLiteral("Duo"), 2, {anna, dana}, ids["team"], QStringLiteral("2020a 2021a ") + SheetFixture::run(2270, 8));
}

// Fills in the competition as a user would type it. An empty name also empties the place, which
// together with an invalid day stands for a form left blank.
void TestDalvoMainWindow::setCompetition(const QString &name, const QDate &day)
{
    WettkampfEdit *box = panel->competitionBox();
    box->chooser()->comboBox()->setEditText(name);
    // A named competition gets a place too, so that a check which fails does so over the day and
    // not over a missing place.
    box->placeField()->setText(name.isEmpty() ? QString() : QStringLiteral("Ulm"));
    // A QDateEdit ignores an invalid date passed to setDate(), so "no date" has to go through the
    // box's own slot.
    if (day.isValid())
        box->dateField()->setDate(day);
    else
        box->slotDatumInput(QDate());
}

void TestDalvoMainWindow::check(QTreeWidget *tree, int rowId)
{
    QTreeWidgetItem *row = rowOf(tree, rowId);
    // Leaves before the null pointer is used, and names the id whose row is missing.
    QVERIFY2(row, qPrintable(QString::number(rowId)));
    row->setCheckState(0, Qt::Checked);
}

void TestDalvoMainWindow::screenshotsAndRulebookLine()
{
    // The non-breaking spaces and tags belong to the label's text, so the whole string has to
    // match.
    QCOMPARE(panel->rulebookLabel()->text(), QStringLiteral("Reglement:<b> 01.01.2017 - 31.12.2019&nbsp;&nbsp;</b>"));
    QCOMPARE(panel->registeringClub().Name, QStringLiteral("RSV Alpha"));
    QCOMPARE(panel->outputChoice()->parent(), panel.data());
    QCOMPARE(panel->outputChoice()->checkedId(), 1);
    setCompetition(QStringLiteral("Stadtpokal"), QDate(2018, 6, 2));
    panel->resize(1400, 800);
    panel->show();
    // In the order of the tabs, as the loop pairs each name with the tab of the same index.
    const QStringList names = {"panel-skarol.png", "panel-teams.png", "panel-personen.png", "panel-vereine.png"};
    for (int tab = 0; tab < 4; ++tab) {
        panel->tabWidget()->setCurrentIndex(tab);
        QVERIFY(ListFixture::saveArtifact(panel.data(), names.at(tab)));
    }
    QVERIFY(ListFixture::saveArtifact(panel->entryBox(), QStringLiteral("panel-meldedaten.png")));
}

void TestDalvoMainWindow::languageChangeRetitlesTabsOnly()
{
    QTabWidget *tabs = panel->tabWidget();
    QPushButton *button = panel->findChildren<QPushButton *>().first();
    const QString buttonText = button->text();
    // Placeholder titles make the change visible: had the event done nothing, "old" would still
    // stand there and the comparisons below would fail.
    for (int tab = 0; tab < 4; ++tab)
        tabs->setTabText(tab, QStringLiteral("old"));
    // The button gets a text that no translation would produce, so a retranslated button would be
    // noticed.
    button->setText(QStringLiteral("start language"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() returns only after the panel has handled the event, so the titles can be
    // compared at once.
    QApplication::sendEvent(panel.data(), &change);
    QCOMPARE(tabs->tabText(0), panel->sheetList()->title());
    QCOMPARE(tabs->tabText(1), panel->teamList()->title());
    QCOMPARE(tabs->tabText(2), panel->personList()->title());
    QCOMPARE(tabs->tabText(3), QStringLiteral("Vereine"));
    QCOMPARE(button->text(), QStringLiteral("start language"));
    Q_UNUSED(buttonText)
}

// Without an open rulebook there is no validity to show: a panel built
// then has no rulebook line, and one that had it keeps it.
void TestDalvoMainWindow::rulebookLineWithoutRulebook()
{
    // Taken while the rulebook is still open; after the language change the label must show the
    // same text.
    const QString line = panel->rulebookLabel()->text();
    dbs->rules.close();
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(panel.data(), &change);
    QCOMPARE(panel->rulebookLabel()->text(), line);
    // Uses the same databases, with the rulebook closed by now, so only the moment of building
    // differs from the first panel.
    Panel withoutRulebook(nullptr, &dbs->db, &dbs->rules);
    QCOMPARE(withoutRulebook.rulebookLabel()->text(), QString());
}

void TestDalvoMainWindow::singleClubNeverFiltersTeams()
{
    const int teamRows = ListFixture::rows(panel->teamList()->treeWidget()).size();
    const int sheetRows = ListFixture::rows(panel->sheetList()->treeWidget()).size();
    // With RSV Alpha as the club, the filter drops Cara's sheet. The teams must keep their number
    // of rows, and unticking must bring every sheet back.
    panel->clubBox()->singleBox()->setChecked(true);
    QCOMPARE(ListFixture::rows(panel->teamList()->treeWidget()).size(), teamRows);
    QVERIFY(ListFixture::rows(panel->sheetList()->treeWidget()).size() < sheetRows);
    QVERIFY(!rowOf(panel->sheetList()->treeWidget(), ids["Cara Dorn"]));
    panel->clubBox()->singleBox()->setChecked(false);
    QCOMPARE(ListFixture::rows(panel->sheetList()->treeWidget()).size(), sheetRows);
}

void TestDalvoMainWindow::allListsOverlappingSheetsOnce()
{
    check(panel->sheetList()->treeWidget(), ids["Ben Cole"]);
    check(panel->sheetList()->treeWidget(), ids["Duo"]);
    // In the team list a sheet's row is found by its negated id. Duo is now ticked in two lists,
    // so three ticks stand for two sheets.
    check(panel->teamList()->treeWidget(), -ids["Duo"]);
    // No row is current any more, so the result rests on the ticks alone.
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    // Queued beforehand, because collectStarters() asks its question during the call.
    dialogs->enqueueChoice(2);
    EntryOutput output = panel->beginOutput();
    QVERIFY(panel->collectStarters(output, false));
    QStringList names;
    for (const ACCompetitorData &entry : qAsConst(output.entries))
        names << entry.name;
    QCOMPARE(names.size(), 2);
    // The total of two could also come from Duo taken twice and Ben lost, so Duo is counted by
    // itself.
    QCOMPARE(names.count(QStringLiteral("Duo")), 1);
    QVERIFY(dialogs->requests.first().text.contains(QStringLiteral("<b>Skarol 2 Starter</b>")));
}

void TestDalvoMainWindow::listsOpenSorted_data()
{
    // The name is not in the same column everywhere: teams and persons have it in column 1, sheets
    // and clubs in column 0.
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("column");
    QTest::newRow("Skarol, by name") << 0 << 0;
    QTest::newRow("Teams, by name") << 1 << 1;
    QTest::newRow("Personen, by name") << 2 << 1;
    QTest::newRow("Vereine, by name") << 3 << 0;
}

// Each list opens sorted by its name column, ascending, and says so in its
// header: the column is chosen before the list has its columns.
void TestDalvoMainWindow::listsOpenSorted()
{
    QFETCH(int, tab);
    QFETCH(int, column);
    auto *tree = panel->tabWidget()->widget(tab)->findChild<QTreeWidget *>();
    QVERIFY(tree);
    QVERIFY(tree->isSortingEnabled());
    QCOMPARE(tree->header()->sortIndicatorSection(), column);
    QCOMPARE(tree->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // An empty list would pass the loop below without a single comparison.
    QVERIFY(tree->topLevelItemCount() > 0);
    // Compares neighbours with the items' own operator, the one the tree sorts by. Equal
    // neighbours are allowed; only a row smaller than the one before it fails.
    for (int row = 1; row < tree->topLevelItemCount(); ++row)
        QVERIFY2(!(*tree->topLevelItem(row) < *tree->topLevelItem(row - 1)),
                 qPrintable(tree->topLevelItem(row)->text(column)));
}

void TestDalvoMainWindow::competitionDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("passes");
    // The answer is Yes, and still the check must fail: a past day is not a matter of consent.
    QTest::newRow("yesterday") << today.addDays(-1) << int(QMessageBox::Yes) << false;
    QTest::newRow("today") << today << int(QMessageBox::Yes) << true;
    // Without a date the answer decides, so this row and the next differ only in it.
    QTest::newRow("no date, go on") << QDate() << int(QMessageBox::Yes) << true;
    QTest::newRow("no date, stop") << QDate() << int(QMessageBox::No) << false;
    // The rulebook ends on 31.12.2019, so a day in March 2020 is refused although it lies in the
    // future.
    QTest::newRow("rulebook expired") << QDate(2020, 3, 1) << int(QMessageBox::Yes) << false;
}

void TestDalvoMainWindow::competitionDay()
{
    QFETCH(QDate, day);
    QFETCH(int, answer);
    QFETCH(bool, passes);
    setCompetition(day.isValid() ? QStringLiteral("Cup") : QString(), day);
    // An invalid QDate compares as smaller than any real date, so the test for validity keeps the
    // "no date" rows out of this branch.
    if (day < today && day.isValid()) {
        // A past day can only come from a stored competition.
        Competition past;
        past.Name = QStringLiteral("Alt");
        past.Ort = QStringLiteral("Ulm");
        past.Datum = day;
        const int id = dbs->db.insertCompetition(past);
        panel->competitionBox()->chooser()->setCurrentId(id);
        // Makes sure that choosing the stored competition really brought the past day into the
        // box; otherwise the refusal below would prove nothing.
        QCOMPARE(panel->competitionBox()->competition().Datum, day);
    }
    dialogs->enqueue(QMessageBox::StandardButton(answer));
    QCOMPARE(panel->checkCompetitionData(), passes);
}

void TestDalvoMainWindow::teamNumberPrompt()
{
    // A fourth member of RSV Alpha is needed: the sheet below takes 101, 102, 104 and 105, and
    // leaves out 103, who belongs to RV Beta.
    const int trio = MeldeFixture::addPerson(dbs->db, 105, QStringLiteral("Eva"), QStringLiteral("Funk"), ids["alpha"]);
    Q_UNUSED(trio)
    ACCompetitorSheet sheet(&dbs->db, &dbs->rules, Competition());
    ACCompetitorData four = MeldeFixture::sheet(QStringLiteral("Vierer"), 4, 0, {101, 102, 104, 105});
    sheet.setCompetitor(four);
    // One answer only. The first call uses it up, so the second finds the list empty, which means
    // cancel.
    panel->numbers = {3};
    QVERIFY(panel->checkEntryTeamNames(sheet));
    QCOMPARE(panel->prompts.size(), 1);
    QVERIFY(panel->prompts.first().contains(QStringLiteral("<b>Vierer --> RSV Alpha</b>")));
    // The number is appended to the name of the club all four belong to: "RSV Alpha" and 3.
    QCOMPARE(sheet.data.name, QStringLiteral("RSV Alpha 3"));

    // The first call renamed the sheet's entry, so it is set again to start from "Vierer".
    sheet.setCompetitor(four);
    QVERIFY(panel->checkEntryTeamNames(sheet)); // cancelled
    QCOMPARE(sheet.data.name, QStringLiteral("Vierer"));

    // Anna and Cara come from different clubs. The name must change without a question, so the
    // number of prompts stays at the two from before.
    ACCompetitorData duo = MeldeFixture::sheet(QStringLiteral("x"), 2, 0, {101, 103});
    sheet.setCompetitor(duo);
    QVERIFY(panel->checkEntryTeamNames(sheet));
    QCOMPARE(panel->prompts.size(), 2);
    QVERIFY(sheet.data.name != QStringLiteral("x"));
}

void TestDalvoMainWindow::pdfHasEntryFormAndSheets()
{
    setCompetition(QStringLiteral("Cup"), today);
    check(panel->sheetList()->treeWidget(), ids["Anna Berg"]);
    check(panel->sheetList()->treeWidget(), ids["Ben Cole"]);
    check(panel->sheetList()->treeWidget(), ids["Cara Dorn"]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    TestSupport::TempDir dir;
    panel->exportName = dir.path(QStringLiteral("Meldung.pdf"));
    panel->exportFormat = 7;
    panel->slotExport();
    QCOMPARE(panel->exportedFile(), panel->exportName);
    // The entry form takes one page, and each of the three ticked sheets one more.
    QCOMPARE(PdfTools::pageCount(panel->exportName), 1 + 3);
}

void TestDalvoMainWindow::printRangeKeepsEveryPage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("pages");
    // The whole print is the form, Anna's sheet and Ben's sheet, on pages 1 to 3; each row expects
    // what its range leaves of them.
    QTest::newRow("1-3") << 1 << 3 << QStringList{formMark, "Anna Berg", "Ben Cole"};
    QTest::newRow("2-3") << 2 << 3 << QStringList{"Anna Berg", "Ben Cole"};
    QTest::newRow("3-3") << 3 << 3 << QStringList{"Ben Cole"};
}

// The entry form and then each score sheet on one painter: a range that
// leaves out the form's page must not leave the sheets' pages blank.
void TestDalvoMainWindow::printRangeKeepsEveryPage()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, pages);
    setCompetition(QStringLiteral("Cup"), today);
    check(panel->sheetList()->treeWidget(), ids["Anna Berg"]);
    check(panel->sheetList()->treeWidget(), ids["Ben Cole"]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    EntryOutput output = panel->beginOutput();
    QVERIFY(panel->collectStarters(output, false));
    QCOMPARE(output.entries.size(), 2);

    TestSupport::TempDir dir;
    const QString file = dir.path(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Format and file name have to be set before the painter begins, as QPrinter refuses to change
    // them while it is printing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setFromTo(from, to);
    QPainter painter(&printer);
    int page = 0;
    QString unread;
    QVERIFY(panel->composeEntryPrint(output, &painter, &page, 5, &unread));
    // Ending the painter completes the PDF, which cannot be read back before.
    painter.end();
    // The counter goes through all three pages, also those the range leaves out: for 3-3 it is 3
    // while the file has one page.
    QCOMPARE(page, 3);
    comparePages(file, pages, {formMark, "Anna Berg", "Ben Cole"});
}

// The printer dialog's range stays with the preview's printer: the PDF
// button prints the same pages, each with its sheet, also when the range
// leaves out the entry form's page before them.
void TestDalvoMainWindow::previewPdfAfterRangedPrint()
{
    setCompetition(QStringLiteral("Cup"), today);
    for (const char *name : {"Anna Berg", "Ben Cole", "Cara Dorn"})
        check(panel->sheetList()->treeWidget(), ids[name]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    EntryOutput output = panel->beginOutput();
    QVERIFY(panel->collectStarters(output, false));

    TestSupport::TempDir dir;
    const QString printed = dir.path(QStringLiteral("printed.pdf"));
    // Of the four pages, the form and three sheets, the range 2 to 3 leaves Anna and Ben.
    RangedPrinter printerDialog(printed, 2, 3);
    // Runs once for the printer and once for the PDF, so each run has a painter of its own and
    // counts its pages from 0. The painter ends with the call, which completes the file. output is
    // captured by reference and must outlive the preview.
    PdfPreview preview([this, &output](QPrinter *printer, QString *unread) {
        QPainter painter(printer);
        int page = 0;
        return panel->composeEntryPrint(output, &painter, &page, 5, unread);
    });
    preview.show();
    // Opens the printer dialog, which RangedPrinter answers with the file and the range.
    preview.selectPrinter();
    preview.pdfName = dir.path(QStringLiteral("exported.pdf"));
    // No range is given here; the one from the printer dialog has to be still in force.
    preview.pdf();
    // Cara is among the marks although her page is not expected, so that a sheet shown on the
    // wrong page is noticed.
    const QStringList marks{formMark, "Anna Berg", "Ben Cole", "Cara Dorn"};
    comparePages(printed, {"Anna Berg", "Ben Cole"}, marks);
    comparePages(preview.pdfName, {"Anna Berg", "Ben Cole"}, marks);
}

// Mail set up already (no first-use notice follows the box that names the
// file), and Anna's sheet ticked for the competition "Cup".
void TestDalvoMainWindow::prepareMail()
{
    // init() does not clear these settings, so they stay for the tests that run after this one.
    QSettings().setValue(QStringLiteral("MailSeparator"), QChar(QLatin1Char(',')));
    QSettings().setValue(QStringLiteral("MailAttach"), QStringLiteral("attach="));
    setCompetition(QStringLiteral("Cup"), today);
    check(panel->sheetList()->treeWidget(), ids["Anna Berg"]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
}

void TestDalvoMainWindow::mailCarriesAbsolutePath()
{
    prepareMail();
    TestSupport::TempDir dir;
    // The export name below is relative, so the current folder decides where the file is written.
    QDir::setCurrent(dir.path());
    panel->exportName = QStringLiteral("meldung.xml");
    UrlRecorder urls;
    panel->slotEmail();
    QCOMPARE(urls.opened.size(), 1);
    const QString mail = QUrl::fromPercentEncoding(urls.opened.first().toEncoded());
    const QString path = QFileInfo(dir.path(QStringLiteral("meldung.xml"))).absoluteFilePath();
    // The mail program gets a copy of its own, under the file's name.
    const QString attached = attachedFile(urls.opened.first());
    QVERIFY2(mail.startsWith(QStringLiteral("mailto:")), qPrintable(mail));
    // The attached path is absolute and lies in the runtime folder, not beside the exported file.
    QVERIFY2(QFileInfo(attached).isAbsolute() && attached.startsWith(runtime.path()), qPrintable(mail));
    QCOMPARE(QFileInfo(attached).fileName(), QStringLiteral("meldung.xml"));
    // The text of the mail names the same copy as the attach key, for users whose mail program
    // ignores the key.
    QVERIFY2(mail.contains(QStringLiteral("Attachment:\n") + attached), qPrintable(mail));
    QCOMPARE(contents(attached), contents(path));
    QVERIFY(mail.contains(QStringLiteral("Der RSV Alpha meldet für Cup .")));
    QVERIFY(mail.contains(QStringLiteral("email MeldungCupRSV Alpha")));
    // The box, unlike the mail, names the file the user exported and not the copy.
    QVERIFY(dialogs->lastText().contains(path));

    // A later collection without entries opens neither dialog nor mail.
    rowOf(panel->sheetList()->treeWidget(), ids["Anna Berg"])->setCheckState(0, Qt::Unchecked);
    // With nothing ticked there is no entry to send, so the number of opened links stays at one.
    panel->slotEmail();
    QCOMPARE(urls.opened.size(), 1);
}

// No mail program is set up: the entry file is written, and the user is
// told that no mail program could be opened and where the file is, instead
// of waiting for a mail program that never comes.
void TestDalvoMainWindow::mailWithoutMailProgramSaysWhereTheFileIs()
{
    prepareMail();
    TestSupport::TempDir dir;
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    panel->exportName = QStringLiteral("meldung.xml");
    UrlRecorder urls;
    // The recorder still notes the link but reports that it could not be opened.
    urls.opens = false;
    // Boxes are counted from here, so that only those of the mail step matter.
    const int firstBox = dialogs->count();
    panel->slotEmail();
    // Put back before the first check, since a failed check leaves the method and the temporary
    // folder goes with it.
    QDir::setCurrent(oldCurrent);
    QCOMPARE(urls.opened.size(), 1);
    const QString path = QFileInfo(dir.path(QStringLiteral("meldung.xml"))).absoluteFilePath();
    QVERIFY(QFileInfo(path).isFile());
    // One box names the attachment, the second is the warning that no mail program opened.
    QCOMPARE(dialogs->count(), firstBox + 2);
    QCOMPARE(dialogs->requests.last().icon, QMessageBox::Warning);
    const QString told = dialogs->lastText();
    QVERIFY2(told.contains(QStringLiteral("kein email-Programm")) && told.contains(path), qPrintable(told));
}

void TestDalvoMainWindow::failedExportKeepsOldFile()
{
    setCompetition(QStringLiteral("Cup"), today);
    check(panel->sheetList()->treeWidget(), ids["Anna Berg"]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    TestSupport::TempDir dir;
    // A name as long as a folder entry may be leaves no room for the scratch
    // file beside it, which stops also a user who may write everywhere.
    const QString name = dir.path(QString(255 - 4, QLatin1Char('m')) + QStringLiteral(".pdf"));
    // The 251 letters and ".pdf" make 255 characters, so the file itself can still be created
    // while a longer name beside it cannot.
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old entry");
    old.close();
    // For an ordinary user the folder is closed to new files as well; the old file stays readable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Covers both ways of writing: the PDF, which the panel prints itself, and a format that goes
    // through NameWriter.
    for (int format : {7, 3}) {
        panel->exportName = name;
        panel->exportFormat = format;
        const int asked = dialogs->count();
        panel->slotExport();
        QVERIFY(panel->exportedFile().isEmpty());
        QCOMPARE(dialogs->count(), asked + 1);
        QVERIFY(dialogs->lastText().startsWith(QStringLiteral("Der Export ist fehlgeschlagen!<br><br>")));
        // The opening sentence with its two breaks has 38 characters, so more than 40 means that a
        // reason follows it.
        QVERIFY(dialogs->lastText().size() > 40);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old entry"));
        old.close();
    }
    // The folder must be writable again for its contents to be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The export dialog is answered as a user would: the name typed, the format
// chosen and OK pressed, with the dialog's own checks.
void TestDalvoMainWindow::answerFileDialog(const QString &typed, int format)
{
    panel->realExport = true;
    // The values are captured by copy because the hook runs later, when slotExport() or
    // slotEmail() opens the dialog and this method has long returned.
    dialogs->onDialog = [typed, format](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        // Any dialog other than the file dialog is turned down, so an unexpected one cannot pass
        // as confirmed.
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(typed);
        files->findChild<DalvoDBSelector *>()->setCurrentId(format);
        files->accept();
        // The result is read from the dialog instead of being assumed, because accept() runs its
        // checks and need not close it.
        return files->result();
    };
}

// One sheet of a single athlete and one of a pair, in this order. The export therefore needs the
// licences of 101 and 104, and a format has to carry both kinds of entry.
void TestDalvoMainWindow::chooseAnnaAndDuo()
{
    setCompetition(QStringLiteral("Cup"), today);
    check(panel->sheetList()->treeWidget(), ids["Anna Berg"]);
    check(panel->sheetList()->treeWidget(), ids["Duo"]);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
}

// The federation format wants the licence of every athlete.
void TestDalvoMainWindow::giveLicences(const QList<int> &persons)
{
    for (int id : persons) {
        Athlete athlete;
        QVERIFY(dbs->db.getAthlete(athlete, id).found());
        // Person 101 gets 10012345611 and person 104 gets 10012345614. Subtracting 90 leaves two
        // digits for ids from 100 to 189, which makes the 11 digits the format asks for.
        athlete.uciId = QStringLiteral("100123456%1").arg(id - 90);
        QVERIFY(dbs->db.updateAthlete(athlete));
    }
}

void TestDalvoMainWindow::exportReadsBack_data()
{
    QTest::addColumn<int>("format");
    // The suffix is what the dialog must add by itself, as the test types the name without one.
    QTest::addColumn<QString>("suffix");
    QTest::newRow("own XML") << int(FormatXml) << ".xml";
    QTest::newRow("compressed") << int(FormatCompressedXml) << ".xqz";
    QTest::newRow("federation XML") << int(FormatKurasXml) << ".xml";
}

void TestDalvoMainWindow::exportReadsBack()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    giveLicences();
    chooseAnnaAndDuo();
    TestSupport::TempDir dir;
    answerFileDialog(dir.path(QStringLiteral("meldung")), format);
    panel->slotExport();
    const QString file = dir.path(QStringLiteral("meldung") + suffix);
    // An export without trouble shows no box; if one came, its text becomes the failure message.
    QVERIFY2(dialogs->requests.isEmpty(), qPrintable(dialogs->lastText()));
    QCOMPARE(dialogs->dialogsRun, 1);
    QCOMPARE(panel->exportedFile(), file);

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Six bytes cover the length of four bytes and the two that follow it. peek() leaves the read
    // position where it was.
    const QByteArray head = written.peek(6);
    if (format == FormatCompressedXml)
        QCOMPARE(head.mid(4), QByteArray("\x78\xDA")); // the packed text after its length
    else
        QVERIFY(head.startsWith("<?xml"));
    written.close();
    // Only the federation format has a reader of its own; XmlImport takes the plain and the
    // compressed file alike.
    QScopedPointer<MeldeImporter> reader(format == FormatKurasXml ? static_cast<MeldeImporter *>(new KurasXmlImport(file))
                                                                  : new XmlImport(file));
    QVERIFY2(reader->Import(), qPrintable(reader->error));
    QCOMPARE(reader->entries.size(), 2);
    // The entries as the export collected them, with their checks.
    EntryOutput output = panel->beginOutput();
    QVERIFY(panel->collectStarters(output, true));
    QStringList sent, read;
    for (const ACCompetitorData &entry : qAsConst(output.entries))
        sent << entry.name;
    for (const ACCompetitorData &entry : qAsConst(reader->entries))
        read << entry.name;
    // Compares the order as well as the names, so the second entry looked at next is Duo.
    QCOMPARE(read, sent);
    QCOMPARE(reader->entries.at(1).getDisci(), 2);
    QCOMPARE(reader->entries.at(1).team.athletes.size(), 2);
    Competition competition;
    QVERIFY(reader->ImportWettbewerb(competition));
    QCOMPARE(competition.Name, QStringLiteral("Cup"));
    QCOMPARE(competition.Datum, today);
    QCOMPARE(reader->clubs.first().Name, QStringLiteral("RSV Alpha"));
}

void TestDalvoMainWindow::failedWriterKeepsOldFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("danaLicensed");
    // Without Dana's licence the pair is refused, but only after Anna's sheet has been taken, so
    // the writer fails halfway through.
    QTest::addColumn<bool>("longName");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("boxes"); // the replace question and the failure, and what the writer asked
    QTest::newRow("own XML, unwritable")
        << int(FormatXml) << true << true << "Die Datei kann nicht angelegt werden: " << 2;
    QTest::newRow("compressed, unwritable")
        << int(FormatCompressedXml) << true << true << "Die Datei kann nicht angelegt werden: " << 2;
    QTest::newRow("federation XML, unwritable")
        << int(FormatKurasXml) << true << true << "Die Datei kann nicht angelegt werden: " << 2;
    // Anna's sheet is taken, the pair with Dana is refused (the licence
    // check tells it at once as well).
    QTest::newRow("federation XML, second entry refused")
        << int(FormatKurasXml) << false << false << "<b>11-stellige UCI-ID</b>" << 3;
}

// The old file is only asked for; a write that fails, or an entry that the
// format refuses after others were taken, leaves it as it was.
void TestDalvoMainWindow::failedWriterKeepsOldFile()
{
    QFETCH(int, format);
    QFETCH(bool, danaLicensed);
    QFETCH(bool, longName);
    QFETCH(QString, reason);
    QFETCH(int, boxes);
    // Person 104 is Dana, the second athlete of the pair.
    giveLicences(danaLicensed ? QList<int>{101, 102, 103, 104} : QList<int>{101, 102, 103});
    chooseAnnaAndDuo();
    TestSupport::TempDir dir;
    // A name as long as a folder entry may be leaves no room for the scratch
    // file beside it, which stops also a user who may write everywhere.
    const QString stem = longName ? QString(255 - 4, QLatin1Char('m')) : QStringLiteral("meldung");
    // The full name the dialog will arrive at. With the long stem it has 251 letters and a suffix
    // of four characters, 255 in all.
    const QString name = dir.path(stem + QStringLiteral(".") + QLatin1String(fileTypeSuffix(format)));
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old entry");
    old.close();
    // The short name leaves room for a scratch file, but an ordinary user still cannot create one
    // in this folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    answerFileDialog(dir.path(stem), format);
    panel->slotExport();
    // Restored before the checks, so that a failed one does not leave a folder that cannot be
    // emptied.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(panel->exportedFile().isEmpty());
    QCOMPARE(dialogs->count(), boxes);
    // The first box has to be the question about the existing file, which is recognised by its
    // full name.
    QVERIFY(dialogs->requests.first().text.contains(name)); // replace it?
    const QString told = dialogs->lastText();
    QVERIFY2(told.startsWith(QStringLiteral("Der Export ist fehlgeschlagen!<br><br>")), qPrintable(told));
    // After the 38 characters of the opening at least eight more are required, and among them the
    // reason of this row.
    QVERIFY2(told.size() > 45 && told.contains(reason), qPrintable(told));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old entry"));
    // The old file must be the only one left: no scratch file of the failed write may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestDalvoMainWindow::plantedLinkIsNotFollowed_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("PDF") << int(FormatPdf);
    QTest::newRow("own XML") << int(FormatXml);
    QTest::newRow("compressed") << int(FormatCompressedXml);
    QTest::newRow("federation XML") << int(FormatKurasXml);
}

// In a folder that every user may write to, another user has put a link
// under the name the export will take, pointing at a file of this user's:
// the export is refused with its reason, and the file the link points to
// stays as it was.
void TestDalvoMainWindow::plantedLinkIsNotFollowed()
{
    QFETCH(int, format);
    giveLicences();
    chooseAnnaAndDuo();
    TestSupport::TempDir dir;
    // Lies outside the shared folder, so the export can reach it only through the link.
    const QString own = dir.path(QStringLiteral("own.ldb"));
    QFile victim(own);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("the user's own data");
    victim.close();
    const QString shared = dir.path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    // Set explicitly, because the rights of a new folder depend on the process's umask.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString name = shared + QStringLiteral("/meldung.") + QLatin1String(fileTypeSuffix(format));
    QVERIFY(QFile::link(own, name));
    // Only root may give a file away, so only then does the link get a foreign owner. lchown()
    // changes the link itself and not the file it points to. For an ordinary user the link stays
    // the user's own and must be refused all the same.
    if (::geteuid() == 0)
        QCOMPARE(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    answerFileDialog(shared + QStringLiteral("/meldung"), format);
    panel->slotExport();

    QVERIFY(panel->exportedFile().isEmpty());
    const QString told = dialogs->lastText();
    QVERIFY2(told.startsWith(QStringLiteral("Der Export ist fehlgeschlagen!<br><br>"))
                 && told.contains(QStringLiteral("Verknüpfung")),
             qPrintable(told));
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("the user's own data"));
    // The link has to remain too: replacing it with a new file would leave the target intact but
    // is not the refusal expected here.
    QVERIFY(QFileInfo(name).isSymLink());
    // QDir::System also lists broken links and special files, so nothing left behind escapes the
    // comparison.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QFileInfo(name).fileName()});
}

void TestDalvoMainWindow::mailAttachesWrittenFile()
{
    chooseAnnaAndDuo();
    TestSupport::TempDir dir;
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The typed path is relative and starts with a dot. The box must still name the clean absolute
    // path, as the search below shows.
    answerFileDialog(QStringLiteral("./meldung"), FormatCompressedXml);
    UrlRecorder urls;
    panel->slotEmail();
    QDir::setCurrent(oldCurrent);
    const QString path = dir.path(QStringLiteral("meldung.xqz"));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(urls.opened.size(), 1);
    const QString attached = attachedFile(urls.opened.first());
    QVERIFY2(attached.startsWith(runtime.path()) && attached.endsWith(QStringLiteral("/meldung.xqz")),
             qPrintable(attached));
    // Excludes the case that both files are empty or unreadable, where the comparison after it
    // would pass.
    QVERIFY(!contents(path).isEmpty());
    QCOMPARE(contents(attached), contents(path));
    // All boxes are searched, not just the last: this test does not set up the mail settings, so a
    // first-use notice may come after the box naming the file.
    bool told = false;
    for (const DialogRequest &request : qAsConst(dialogs->requests))
        told = told || request.text.contains(QStringLiteral("<b>") + path + QStringLiteral("</b>"));
    QVERIFY(told);
}

void TestDalvoMainWindow::attachmentSwappedBeforeTheMailProgramReads_data()
{
    QTest::addColumn<bool>("link");
    // The two rows differ in what takes the file's place: a link that leads to private data, or a
    // real file with other content.
    QTest::newRow("a link to a private file of the user's") << true;
    QTest::newRow("a forged entry") << false;
}

// The entry is exported into a folder every account may write, and while
// the user reads the box before the mail program opens, another account
// swaps the file: the mail program reads its attachment only then, and
// gets what was exported, nothing of the user's and nothing forged.
void TestDalvoMainWindow::attachmentSwappedBeforeTheMailProgramReads()
{
    QFETCH(bool, link);
    // One seam at a time: the fixture's lets go before this one takes over.
    dialogs.reset();
    // The plain pointer is kept because dialogs has the base type and does not know whenShown;
    // dialogs still owns the object.
    auto *acting = new ActingDialogs;
    dialogs.reset(acting);
    prepareMail();
    TestSupport::TempDir dir;
    const QString own = dir.path(QStringLiteral("own.ldb"));
    const QByteArray ownData("the user's own data");
    QFile victim(own);
    QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write(ownData) == ownData.size());
    victim.close();
    QVERIFY(victim.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString shared = dir.path(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString name = shared + QStringLiteral("/meldung.xml");
    answerFileDialog(shared + QStringLiteral("/meldung"), FormatXml);
    QByteArray exported;
    // Plays the other account while the box about the attachment is open. It acts only at that
    // title and only once, since exported is filled the first time.
    acting->whenShown = [&](const DialogRequest &request) {
        if (request.title != QStringLiteral("email Anhang") || !exported.isEmpty())
            return;
        // Read before the file is removed, as this is what the attachment must still contain
        // afterwards.
        exported = contents(name);
        QFile::remove(name);
        if (link) {
            QFile::link(own, name);
        } else {
            QFile forged(name);
            if (forged.open(QIODevice::WriteOnly))
                forged.write("<forged entry/>");
        }
        // As another account would do it, where the test may.
        if (::geteuid() == 0)
            ::lchown(QFile::encodeName(name).constData(), 65534, 65534);
    };
    UrlRecorder urls;
    panel->slotEmail();
    // Also proves that the swap took place: had the hook never run, exported would be empty and
    // the later comparison would say little.
    QVERIFY2(exported.contains("Anna"), exported.constData());
    QCOMPARE(urls.opened.size(), 1);
    const QString attached = attachedFile(urls.opened.first());
    QVERIFY(!attached.isEmpty());
    // The attachment is read only now, after the swap, as a mail program would, and must still
    // hold the exported bytes.
    QCOMPARE(contents(attached), exported);
    // The private file must not have been written through the link either.
    QCOMPARE(contents(own), ownData);
}

QTEST_MAIN(TestDalvoMainWindow)
#include "TestDalvoMainWindow.moc"
