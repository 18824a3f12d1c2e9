// Imports an own-format entry file of 2,000 entries and one of 20,000 into a
// fresh data database (reading, address merge, teams, rule checks,
// duplicate check, storing), against the best raw use: the same file read
// with one QXmlStreamReader pass and the same rows (each club once, the
// persons linked to their clubs, the sheets to both, every column filled)
// inserted with sqlite3 statements prepared once into the same tables and
// indexes; the benchmark first checks that both sides store the same rows
// in the same tables and indexes, and stops (exit code 1) where they differ.
// Two roads of the program: the import dialog's non-interactive path alone,
// without a window; and the road a user takes, the program's main window
// (TessroAppWindow) open on the database, its import command, the file
// chosen in its file dialog, the run with its progress dialog and the
// summary box answered, until every list of the window holds the stored
// records and the open list has painted them, sorting in a German locale.
// Prints ratios, entries per second, the growth for ten times the entries,
// the window road against the one without a window, and where the window
// road's time goes (the import command, then the lists). Then, through the
// window, two goals that end the benchmark with exit code 1 when missed:
// the large file with the five score-sheet editors open that check-all
// opens takes at most 1.5 times as long as without them, and a file with
// teams (every fifth entry a pair with its team) of twice the entries and
// one of twelve times take at most about 8 times as long, the larger against
// the smaller (4,000 and 24,000 entries by default; the own format's reader
// holds about 40,000 entries, so larger files would be refused).
// Usage: bench_xmlimport [ENTRIES]   (default 2,000; the large file has ten times as many)

#include "BenchSupport.h"
#include "EntryFile.h"

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoProps.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "platform/PlatformPaths.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoDialog.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "SettingsFolder.h"
#include "StoredRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTabWidget>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariant>
#include <QVector>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

#include <sqlite3.h>

namespace {

using Bench::Row;
using Bench::TemplateInsert;
using Bench::tableRows;
using Bench::EntriesPerTeam;
using Bench::writeFile;

// The import as the program runs it without a window: the import dialog's
// non-interactive path alone, no file dialog, no list open.
Bench::ImportResult withoutWindow(const QString &database, const QString &file, ReglementDB *rules)
{
    MeldeListeDB db;
    Bench::require(db.open(database, false), "open");
    DalvoProps::instance()->setDB(&db);
    MeldeImportDialog import(false);
    const qint64 ns = Bench::elapsed([&] {
        import.importFile(file, FormatXmlAny, &db, rules);
        QCoreApplication::processEvents();
    });
    DalvoProps::instance()->setDB(nullptr);
    return {ns, import.sheetIds.size()};
}

// The program window's per-user folders in the folder of a run, so that
// every run starts on a new data database.
class RunFolders : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
};

// The program's main window; its start-up checks (a new database's
// questions, the update check) belong to a start, not to an import, and
// are not run.
class Window : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::startupTimer;
};

// The user's choice in the import's file dialog: the file named and OK
// pressed at the first turn of the dialog's own loop (the program runs it
// with exec(), outside the dialog seam). The user's wait starts with OK.
class FileChoice : public QObject
{
public:
    explicit FileChoice(const QString &file) : m_file(file) { qApp->installEventFilter(this); }
    ~FileChoice() override { qApp->removeEventFilter(this); }

    int accepted = 0;
    QElapsedTimer pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<DateiDialog *>(watched) : nullptr;
        if (dialog) {
            dialog->setFilename(m_file);
            QTimer::singleShot(0, dialog, [this, dialog] {
                ++accepted;
                pressed.start();
                dialog->accept();
            });
        }
        return false;
    }

private:
    QString m_file;
};

// The rows a list's tree holds, its child rows too (the team list shows
// the team's sheets under it), read from the tree without asking the list
// to apply what it still has queued.
int rowsHeld(DalvoDBListing *list)
{
    int rows = 0;
    for (QTreeWidgetItemIterator it(list->findChild<QTreeWidget *>()); *it; ++it)
        ++rows;
    return rows;
}

// The number of rows the tree of the list held when its viewport last
// painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(DalvoDBListing *list) : m_list(list)
    {
        list->findChild<QTreeWidget *>()->viewport()->installEventFilter(this);
    }
    int rowsPainted = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            rowsPainted = rowsHeld(m_list);
        return false;
    }

private:
    DalvoDBListing *m_list;
};

QList<DalvoDialog *> openEditors()
{
    QList<DalvoDialog *> editors;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<DalvoDialog *>(widget); editor && editor->isVisible())
            editors << editor;
    }
    return editors;
}

void closeEditors()
{
    for (DalvoDialog *editor : openEditors())
        delete editor;
}

int count(DalvoDB &db, const char *select)
{
    QueryResult result;
    Bench::require(db.query(QString::fromLatin1(select), result), "count");
    return result.rows.value(0).value(0).toInt();
}

// The window road's time of each size in two parts: until the import
// command returns, and from then until the lists show the records.
struct WindowPhases
{
    QHash<int, Bench::Samples> command;
    QHash<int, Bench::Samples> lists;
};

// The road a user takes: the program window open on a new data database,
// its import command, the file chosen in the file dialog, the run with its
// progress dialog and the summary box answered; the clock stops when every
// list of the window holds the stored records and the open list has
// painted them.

// What the user did in the window before the import: beforeImport runs on
// it once the window is painted, before the clock starts.
Bench::ImportResult throughWindow(RunFolders &folders, const QString &database, const QString &file,
                                  Bench::Samples &command, Bench::Samples &listsShown,
                                  const std::function<void(Window &)> &beforeImport = {})
{
    folders.home = QFileInfo(database).absolutePath();
    Window window;
    window.startupTimer.stop();
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QList<DalvoDBListing *> lists;
    for (int tab = 0; tab < panel->tabWidget()->count(); ++tab)
        lists << qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab));
    auto *open = qobject_cast<DalvoDBListing *>(panel->tabWidget()->currentWidget());
    PaintWatch painted(open);
    window.resize(1200, 800);
    window.show();
    // The user starts the import in a window that has been painted.
    QElapsedTimer patience;
    patience.start();
    while (painted.rowsPainted < 0 && patience.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    if (beforeImport) {
        beforeImport(window);
        QCoreApplication::processEvents();
    }
    FileChoice choice(file);
    window.Import();
    const qint64 importNs = choice.pressed.nsecsElapsed();
    // What the lists are to hold, read beside the clock.
    QHash<DalvoDBListing *, int> expected;
    expected.insert(panel->sheetList(), count(window.db, "SELECT count(*) FROM starter;"));
    expected.insert(panel->personList(), count(window.db, "SELECT count(*) FROM sportler;"));
    expected.insert(panel->teamList(), count(window.db, "SELECT count(*) FROM Teams;")
                                           + count(window.db, "SELECT count(*) FROM starter WHERE teamID IN "
                                                              "(SELECT ID FROM Teams);"));
    for (DalvoDBListing *list : qAsConst(lists)) {
        if (!expected.contains(list))
            expected.insert(list, count(window.db, "SELECT count(*) FROM vereine;"));
    }
    auto shown = [&] {
        for (DalvoDBListing *list : qAsConst(lists)) {
            if (rowsHeld(list) != expected.value(list))
                return false;
        }
        return painted.rowsPainted == expected.value(open);
    };
    patience.restart();
    const qint64 shownNs = Bench::elapsed([&] {
        while (!shown() && patience.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    });
    if (!shown() || choice.accepted != 1)
        QTextStream(stdout) << "the window did not show the import (file dialogs accepted: " << choice.accepted
                            << ")\n";
    const int stored = rowsHeld(panel->sheetList());
    command.add(importNs);
    listsShown.add(shownNs);
    closeEditors();
    window.close();
    DalvoProps::instance()->setDB(nullptr);
    return {importNs + shownNs, stored};
}

// The raw side writes whole rows, every column as the program fills it. The
// columns it reads from the file, the record ids and the links between the
// records it sets itself; the columns the program derives by its own tables
// and rules from texts that are the same in every entry of the generated
// file (discipline and age-class codes, the figure checksum, the person's
// role and language columns, what a club gets beside its name) it takes
// from the program's rows of a one-entry import of the same kind.
struct Templates
{
    Row club;
    Row person;
    Row sheet;
};

bool isBlock(const QStringRef &tag)
{
    static const char *const blocks[] = {"Starter", "Sportler", "Skarol", "Kopfdaten", "Uebung",
                                         "Bestleistung", "Startpositionen", "Meldung", "Software"};
    for (const char *block : blocks) {
        if (tag == QLatin1String(block))
            return true;
    }
    return false;
}

// The best raw use: one streaming pass over the file; every club once (its
// id kept by name in memory), every person linked to its club and every
// sheet to its club and person, inserted with statements prepared once, in
// one transaction, into the same schema and indexes.
Bench::ImportResult throughRaw(const QString &database, const QString &schema, const Templates &templates,
                               const QString &file)
{
    sqlite3 *db = Bench::checkedOpen(database, Bench::OpenFlags);
    Bench::checkedExec(db, schema);
    const Row &club = templates.club;
    const Row &person = templates.person;
    const Row &sheet = templates.sheet;
    const int clubId = club.column("ID"), clubName = club.column("Name"), clubFederation = club.column("Verband");
    const int personClub = person.column("Verein"), personId = person.column("ID"),
              personBirth = person.column("Jahrgang"), personLicence = person.column("Lizense"),
              personFirst = person.column("Vorname"), personLast = person.column("Nachname"),
              personGender = person.column("m_w"), personNation = person.column("Nation");
    const int sheetId = sheet.column("ID"), sheetClub = sheet.column("Verein"), sheetName = sheet.column("SkName"),
              sheetPerson = sheet.column("s0"), sheetGiven = sheet.column("aufgestellt"),
              sheetFigure0 = sheet.column("u0");
    int stored = 0;
    const qint64 ns = Bench::elapsed([&] {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly))
            Bench::stop(QStringLiteral("raw side: cannot read %1: %2").arg(file, input.errorString()));
        QXmlStreamReader xml(&input);
        Bench::checkedExec(db, QStringLiteral("BEGIN TRANSACTION;"));
        TemplateInsert clubs(db, "vereine", club, {{clubId, QVariant()}});
        TemplateInsert persons(db, "sportler", person, {{personId, QVariant()}});
        TemplateInsert entries(db, "starter", sheet, {{sheetId, QVariant()}});
        int figuresBound = 0;
        QHash<QByteArray, qint64> clubIds;
        QHash<QString, QByteArray> texts;
        QList<QByteArray> program;
        int birthDay = 0;
        int birthMonth = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (xml.name() == QLatin1String("Geb")) {
                    birthDay = xml.attributes().value(QLatin1String("Tag")).toInt();
                    birthMonth = xml.attributes().value(QLatin1String("Monat")).toInt();
                    continue;
                }
                if (isBlock(xml.name()))
                    continue;
                const QString tag = xml.name().toString();
                texts.insert(tag, xml.readElementText().toUtf8());
                if (tag == QLatin1String("Uebungsnummer"))
                    program << texts.value(tag);
            } else if (xml.isEndElement() && xml.name() == QLatin1String("Starter")) {
                const QByteArray clubText = texts.value(QStringLiteral("Verein"));
                qint64 storedClub = clubIds.value(clubText);
                if (!storedClub) {
                    clubs.set(clubName, clubText);
                    clubs.set(clubFederation, texts.value(QStringLiteral("Verband")));
                    storedClub = clubs.insert();
                    clubIds.insert(clubText, storedClub);
                }
                const QDate birth(texts.value(QStringLiteral("Jahrgang")).toInt(), birthMonth, birthDay);
                persons.set(personClub, storedClub);
                persons.set(personBirth, Bench::secondsOf(birth));
                persons.set(personLicence, texts.value(QStringLiteral("Lizenznummer")));
                persons.set(personFirst, texts.value(QStringLiteral("Vorname")));
                persons.set(personLast, texts.value(QStringLiteral("Nachname")));
                persons.set(personGender, texts.value(QStringLiteral("Geschlecht")));
                persons.set(personNation, texts.value(QStringLiteral("Nation")));
                const qint64 storedPerson = persons.insert();
                entries.set(sheetClub, storedClub);
                entries.set(sheetName, texts.value(QStringLiteral("SKName")));
                entries.set(sheetPerson, storedPerson);
                entries.set(sheetGiven, qint64(qRound(QString::fromUtf8(texts.value(QStringLiteral("Aufgestellt")))
                                                          .replace(QLatin1Char(','), QLatin1Char('.'))
                                                          .toDouble()
                                                      * 100)));
                // The figures of this entry; those an entry before had
                // beyond them are the template's again.
                for (int p = 0; p < program.size(); ++p)
                    entries.set(sheetFigure0 + p, program.at(p));
                for (int p = program.size(); p < figuresBound; ++p)
                    entries.reset(sheetFigure0 + p);
                figuresBound = program.size();
                entries.insert();
                program.clear();
                ++stored;
            }
        }
        if (xml.hasError())
            Bench::stop(QStringLiteral("raw side: %1: %2").arg(file, xml.errorString()));
        Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
    });
    sqlite3_close(db);
    return {ns, stored};
}

// A smoke run (CI's small size, one round) is too short to judge a time
// goal by: its figures are printed, only its results are checked.
bool judgesTimes(const Bench::ImportBench &bench)
{
    return Bench::roundsFor(bench.large) > 1;
}

QString verdict(bool met, const Bench::ImportBench &bench)
{
    if (!judgesTimes(bench))
        return QStringLiteral("  (a smoke run: not judged)");
    return met ? QString() : QStringLiteral("  MISSED");
}

// Whether the last box of a run was the import's report.
bool reported(const Bench::ImportBench &bench)
{
    return bench.answers().lastText.contains(QStringLiteral("Skarols übernommen"));
}

// A file with teams (every fifth entry a pair with a team of its own)
// through the window, at twice the smaller size and at six times that:
// the import grows with its entries, the larger file may take at most about
// eight times as long. One warm-up, the smaller file twice, the larger once.
bool teamsGrowWithEntries(QTextStream &out, RunFolders &folders, const Bench::ImportBench &bench)
{
    const int smaller = 2 * bench.small;
    const int larger = 6 * smaller;
    const QHash<int, QString> files{{smaller, writeFile(bench.folder(), smaller, bench.ruleYear, true)},
                                    {larger, writeFile(bench.folder(), larger, bench.ruleYear, true)}};
    Bench::Samples command;
    Bench::Samples lists;
    QHash<int, Bench::Samples> times;
    bool allReported = true;
    const auto run = [&](int entries) {
        QTemporaryDir dir;
        const Bench::ImportResult result =
            throughWindow(folders, dir.filePath(QStringLiteral("bench.ldb")), files[entries], command, lists);
        if (result.stored != entries)
            Bench::stop(QStringLiteral("with teams: %1 sheets of %2 stored").arg(result.stored).arg(entries));
        allReported = allReported && reported(bench);
        times[entries].add(result.ns);
    };
    run(smaller);
    times.clear();
    for (int entries : {smaller, larger, smaller})
        run(entries);
    const double growth = times[larger].minMs() / times[smaller].minMs();
    const double goal = 8.0;
    out << "entries with teams through the program window (one pair with a team in " << EntriesPerTeam
        << " entries):\n"
        << "  " << smaller << " entries: min " << times[smaller].minMs() << " ms; " << larger << " entries: "
        << times[larger].minMs() << " ms\n"
        << "  growth for 6x the entries: " << growth << " (goal at most " << goal << ")"
        << verdict(growth <= goal, bench) << "\n"
        << "  every import ended with its report: " << (allReported ? "yes" : "no  MISSED") << "\n";
    out.flush();
    return (growth <= goal || !judgesTimes(bench)) && allReported;
}

// The sheets check-all finds failing and the five editors it opens for
// them: ten sheets of one person with a figure the rulebook lacks.
void storeFailingSheets(MeldeListeDB &db)
{
    Club club;
    club.setName(QStringLiteral("Prüfverein"));
    Athlete person;
    person.setVorname(QStringLiteral("Paula"));
    person.setNachname(QStringLiteral("Prüfling"));
    person.birthDate = QDate(Clock::today().year() - 30, 5, 1);
    person.gender = 2;
    person.attributes = Athlete::RoleAthlete;
    person.clubID = db.insertVerein(club);
    Bench::require(person.clubID > 0 && db.insertAthlete(person) > 0, "the failing sheets' person");
    for (int i = 0; i < 10; ++i) {
        ACCompetitorData entry;
        entry.team.discipline = 1;
        entry.team.athletes << person.ID;
        entry.clubID = person.clubID;
        entry.setName(QStringLiteral("Prüfbogen %1").arg(i));
        const QStringList program{QStringLiteral("1101a"), QStringLiteral("1102a"), QStringLiteral("1999a")};
        for (int p = 0; p < program.size(); ++p)
            entry.setFigure(p, program.at(p));
        Bench::require(db.insertACCompetitor(entry) > 0, "a failing sheet");
    }
}

// The larger plain file through the window, once with the five score-sheet
// editors check-all opens and once without them, each over the same stored
// sheets: the editors may cost at most half the time again.
bool editorsCostLittle(QTextStream &out, RunFolders &folders, const Bench::ImportBench &bench, const QString &file)
{
    const int entries = bench.large;
    const int rounds = qMin(3, Bench::roundsFor(entries));
    Bench::Samples command;
    Bench::Samples lists;
    int editorsOpened = -1;
    bool allReported = true;
    const auto side = [&](bool withEditors) {
        return [&, withEditors]() {
            QTemporaryDir dir;
            const Bench::ImportResult result = throughWindow(
                folders, dir.filePath(QStringLiteral("bench.ldb")), file, command, lists, [&](Window &window) {
                    storeFailingSheets(window.db);
                    if (!withEditors)
                        return;
                    window.checkAllStarter();
                    editorsOpened = openEditors().size();
                });
            if (result.stored != entries + 10)
                Bench::stop(QStringLiteral("with editors: %1 sheets of %2 stored").arg(result.stored).arg(entries));
            allReported = allReported && reported(bench);
            return QVector<qint64>{result.ns};
        };
    };
    QVector<Bench::Samples> without;
    QVector<Bench::Samples> with;
    Bench::alternate(rounds, side(false), side(true), without, with);
    const double ratio = with.first().minMs() / without.first().minMs();
    const double goal = 1.5;
    out << entries << " entries through the program window with the editors check-all opens (" << editorsOpened
        << " open):\n";
    Bench::printPhase(out, QStringLiteral("  time"), without.first(), QStringLiteral("with editors"), with.first(),
                      QStringLiteral("without editors"));
    out << "  with editors against without (best rounds): " << ratio << " (goal at most " << goal << ")"
        << verdict(ratio <= goal, bench) << "\n"
        << "  every import ended with its report: " << (allReported ? "yes" : "no  MISSED") << "\n";
    out.flush();
    return (ratio <= goal || !judgesTimes(bench)) && allReported && editorsOpened == 5;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program window's settings apart from the user's, a German user's.
    TestSupport::SettingsFolder settings;
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
    QSettings().setValue(QStringLiteral("lastUpdateCheck"), -1);
    Bench::useClubOfficeLocale();
    Bench::ImportBench bench(argc, argv);
    // The window opens the rulebook of its language in the program's
    // folder: there it finds the one both other sides check against.
    const QString programFolder = bench.folder() + QStringLiteral("/program");
    Bench::require(QDir().mkpath(programFolder + QStringLiteral("/DE"))
                       && QFile::copy(bench.folder() + QStringLiteral("/Reglement.ldb"),
                                      programFolder + QStringLiteral("/DE/Reglement.ldb")),
                   "copy of the rulebook");
    QDir::setCurrent(programFolder);
    RunFolders folders;
    PlatformPaths::setInstance(&folders);
    installProgramHooks();
    const QHash<int, QString> files{{bench.small, writeFile(bench.folder(), bench.small, bench.ruleYear)},
                                    {bench.large, writeFile(bench.folder(), bench.large, bench.ruleYear)}};
    const Bench::ImportSide bare = [&](const QString &database, int count) {
        return withoutWindow(database, files[count], &bench.rules);
    };
    WindowPhases phases;
    const Bench::ImportSide window = [&](const QString &database, int count) {
        return throughWindow(folders, database, files[count], phases.command[count], phases.lists[count]);
    };
    // The raw side's templates, and a check that it stores what the program
    // stores.
    Templates templates;
    QTextStream out(stdout);
    {
        QTemporaryDir dir;
        const QString one = dir.filePath(QStringLiteral("one.ldb"));
        withoutWindow(one, writeFile(dir.path(), 1, bench.ruleYear), &bench.rules);
        templates = {tableRows(one, "vereine").value(0), tableRows(one, "sportler").value(0),
                     tableRows(one, "starter").value(0)};
        const QString program = dir.filePath(QStringLiteral("program.ldb"));
        const QString raw = dir.filePath(QStringLiteral("raw.ldb"));
        withoutWindow(program, files[bench.small], &bench.rules);
        throughRaw(raw, bench.schema, templates, files[bench.small]);
        Bench::requireSameRows(program, raw, {"vereine", "sportler", "starter", "Teams"});
        out << "the raw side stores the program's rows (clubs, persons, sheets, teams), tables and indexes: yes\n";
    }
    out << "sides:\n"
           "  raw: one QXmlStreamReader pass, sqlite3 statements prepared once, one transaction\n"
           "  import dialog (no window): MeldeImportDialog::importFile on the chosen file; no window, no\n"
           "    file dialog, no list open\n"
           "  through the program window: TessroAppWindow's import command, from OK in its file dialog\n"
           "    (the file chosen there) through the run with its progress dialog and the summary box\n"
           "    answered, until all four lists hold the stored records and the open one has painted them\n";
    out.flush();
    const Bench::ImportSide raw = [&](const QString &database, int count) {
        return throughRaw(database, bench.schema, templates, files[count]);
    };
    bench.run(raw, QStringLiteral("import dialog (no window)"), bare);
    bench.run(raw, QStringLiteral("through the program window"), window);
    bench.compare(QStringLiteral("import dialog (no window)"), bare, QStringLiteral("through the program window"),
                  window);
    out << "where the program window's time goes (all its runs, warm-ups included):\n";
    for (int entries : {bench.small, bench.large})
        out << "  " << entries << " entries: the import command returns after median "
            << phases.command[entries].medianMs() << " ms (reading and storing; once the progress dialog "
            << "shows, the lists take the clubs and persons stored first whenever it turns the event loop), "
            << "the lists show the records " << phases.lists[entries].medianMs()
            << " ms later (what is left, at least the sheets announced at the commit: read, sorted, "
            << "measured and painted)\n";
    out.flush();
    const bool editorsMet = editorsCostLittle(out, folders, bench, files[bench.large]);
    const bool teamsMet = teamsGrowWithEntries(out, folders, bench);
    PlatformPaths::setInstance(nullptr);
    return editorsMet && teamsMet ? 0 : 1;
}
