// Imports an own-format entry file of 2,000 entries and one of 20,000 into a
// fresh data database (reading, address merge, teams, rule checks,
// duplicate check, storing), against the best raw use: the same file read
// with one expat pass and the same rows (each club once, the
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
// window, two goals that are printed: the large file with the five
// score-sheet editors open that check-all opens takes at most 1.5 times as
// long as without them, and a file with teams (every fifth entry a pair
// with its team) of twice the entries and one of twelve times take at most
// about 8 times as long, the larger against the smaller (4,000 and 24,000
// entries by default). Times depend on the machine's load, so they end the
// benchmark with no verdict; what the runs did does: every import stores
// every entry and ends with its report, and check-all opens its five
// editors (exit code 1 otherwise).
// Usage: bench_xmlimport [ENTRIES]   (default 2,000; the large file has ten times as many)

#include "BenchSupport.h"
#include "SheetBench.h"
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
#include "StoredRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariant>
#include <QVector>

#include <expat.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

using SheetBench::RunFolders;
using Window = SheetBench::ProgramWindow;

using SheetBench::FileChoice;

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
        while (!shown() && patience.elapsed() < 600000)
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

// The texts of an entry the raw side stores, by the element that holds
// them; Geb's attributes give the birthday.
enum Field {
    NoField = -1,
    ClubText,
    FederationText,
    BornText,
    LicenceText,
    FirstText,
    LastText,
    GenderText,
    NationText,
    SheetNameText,
    GivenText,
    FigureText,
    FieldCount
};

Field fieldOf(const char *tag)
{
    static const char *const names[FieldCount] = {"Verein",   "Verband",    "Jahrgang", "Lizenznummer",
                                                  "Vorname",  "Nachname",   "Geschlecht", "Nation",
                                                  "SKName",   "Aufgestellt", "Uebungsnummer"};
    for (int f = 0; f < FieldCount; ++f) {
        if (std::strcmp(tag, names[f]) == 0)
            return Field(f);
    }
    return NoField;
}

// One streaming pass of expat over the file: the texts of the fields kept
// as bytes, each entry stored when its Starter element ends.
class RawEntryParser
{
public:
    RawEntryParser(sqlite3 *db, const Templates &templates)
        : m_clubs(db, "vereine", templates.club, {{templates.club.column("ID"), QVariant()}}),
          m_persons(db, "sportler", templates.person, {{templates.person.column("ID"), QVariant()}}),
          m_entries(db, "starter", templates.sheet, {{templates.sheet.column("ID"), QVariant()}}),
          m_clubName(templates.club.column("Name")), m_clubFederation(templates.club.column("Verband")),
          m_personClub(templates.person.column("Verein")), m_personBirth(templates.person.column("Jahrgang")),
          m_personLicence(templates.person.column("Lizense")), m_personFirst(templates.person.column("Vorname")),
          m_personLast(templates.person.column("Nachname")), m_personGender(templates.person.column("m_w")),
          m_personNation(templates.person.column("Nation")), m_sheetClub(templates.sheet.column("Verein")),
          m_sheetName(templates.sheet.column("SkName")), m_sheetPerson(templates.sheet.column("s0")),
          m_sheetGiven(templates.sheet.column("aufgestellt")), m_sheetFigure0(templates.sheet.column("u0"))
    {
    }

    // The number of entries stored; stops the benchmark on a parse error.
    int parse(const QString &file)
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            Bench::stop(QStringLiteral("raw side: cannot read %1").arg(file));
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &RawEntryParser::started, &RawEntryParser::ended);
        XML_SetCharacterDataHandler(parser, &RawEntryParser::text);
        bool done = false;
        while (!done) {
            void *buffer = XML_GetBuffer(parser, 1 << 16);
            const ssize_t got = buffer ? ::read(fd, buffer, 1 << 16) : -1;
            if (got < 0)
                Bench::stop(QStringLiteral("raw side: cannot read %1").arg(file));
            done = got == 0;
            if (XML_ParseBuffer(parser, int(got), done) != XML_STATUS_OK)
                Bench::stop(QStringLiteral("raw side: %1: %2")
                                .arg(file, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser)))));
        }
        XML_ParserFree(parser);
        ::close(fd);
        return m_stored;
    }

private:
    static void started(void *self, const XML_Char *tag, const XML_Char **attributes)
    {
        auto *parser = static_cast<RawEntryParser *>(self);
        parser->m_field = fieldOf(tag);
        if (parser->m_field != NoField) {
            parser->m_texts[parser->m_field].clear();
        } else if (std::strcmp(tag, "Geb") == 0) {
            for (int a = 0; attributes[a]; a += 2) {
                if (std::strcmp(attributes[a], "Tag") == 0)
                    parser->m_birthDay = std::atoi(attributes[a + 1]);
                else if (std::strcmp(attributes[a], "Monat") == 0)
                    parser->m_birthMonth = std::atoi(attributes[a + 1]);
            }
        }
    }

    static void text(void *self, const XML_Char *characters, int length)
    {
        auto *parser = static_cast<RawEntryParser *>(self);
        if (parser->m_field != NoField)
            parser->m_texts[parser->m_field].append(characters, size_t(length));
    }

    static void ended(void *self, const XML_Char *tag)
    {
        auto *parser = static_cast<RawEntryParser *>(self);
        if (parser->m_field == FigureText)
            parser->m_program.push_back(parser->m_texts[FigureText]);
        parser->m_field = NoField;
        if (std::strcmp(tag, "Starter") == 0)
            parser->store();
    }

    void set(TemplateInsert &insert, int column, Field field) { insert.set(column, m_texts[field]); }

    void store()
    {
        sqlite3_int64 &club = m_clubIds[m_texts[ClubText]];
        if (!club) {
            set(m_clubs, m_clubName, ClubText);
            set(m_clubs, m_clubFederation, FederationText);
            club = m_clubs.insert();
        }
        m_persons.set(m_personClub, club);
        m_persons.set(m_personBirth,
                      Bench::secondsOf(QDate(std::atoi(m_texts[BornText].c_str()), m_birthMonth, m_birthDay)));
        set(m_persons, m_personLicence, LicenceText);
        set(m_persons, m_personFirst, FirstText);
        set(m_persons, m_personLast, LastText);
        set(m_persons, m_personGender, GenderText);
        set(m_persons, m_personNation, NationText);
        const qint64 person = m_persons.insert();
        m_entries.set(m_sheetClub, club);
        set(m_entries, m_sheetName, SheetNameText);
        m_entries.set(m_sheetPerson, person);
        std::string given = m_texts[GivenText];
        std::replace(given.begin(), given.end(), ',', '.');
        m_entries.set(m_sheetGiven, qint64(std::lround(std::strtod(given.c_str(), nullptr) * 100)));
        // The figures of this entry; those an entry before had beyond
        // them are the template's again.
        const int figures = int(m_program.size());
        for (int p = 0; p < figures; ++p)
            m_entries.set(m_sheetFigure0 + p, m_program[size_t(p)]);
        for (int p = figures; p < m_figuresBound; ++p)
            m_entries.reset(m_sheetFigure0 + p);
        m_figuresBound = figures;
        m_entries.insert();
        m_program.clear();
        ++m_stored;
    }

    TemplateInsert m_clubs;
    TemplateInsert m_persons;
    TemplateInsert m_entries;
    const int m_clubName, m_clubFederation;
    const int m_personClub, m_personBirth, m_personLicence, m_personFirst, m_personLast, m_personGender,
        m_personNation;
    const int m_sheetClub, m_sheetName, m_sheetPerson, m_sheetGiven, m_sheetFigure0;
    std::string m_texts[FieldCount];
    std::vector<std::string> m_program;
    std::unordered_map<std::string, sqlite3_int64> m_clubIds;
    Field m_field = NoField;
    int m_birthDay = 0;
    int m_birthMonth = 0;
    int m_figuresBound = 0;
    int m_stored = 0;
};

// The best raw use: one expat pass over the file; every club once (its id
// kept by name in memory), every person linked to its club and every sheet
// to its club and person, inserted with statements prepared once, in one
// transaction, into the same schema and indexes.
Bench::ImportResult throughRaw(const QString &database, const QString &schema, const Templates &templates,
                               const QString &file)
{
    sqlite3 *db = Bench::checkedOpen(database, Bench::OpenFlags);
    Bench::checkedExec(db, schema);
    int stored = 0;
    const qint64 ns = Bench::elapsed([&] {
        Bench::checkedExec(db, QStringLiteral("BEGIN TRANSACTION;"));
        {
            RawEntryParser entries(db, templates);
            stored = entries.parse(file);
        }
        Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
    });
    sqlite3_close(db);
    return {ns, stored};
}

// A time goal is printed with whether the best round met it; a time
// depends on the machine's load and decides nothing.
QString verdict(bool met)
{
    return met ? QStringLiteral("  (met)") : QStringLiteral("  (not met in this run; not judged)");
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
        << "  growth for 6x the entries: " << growth << " (goal at most " << goal << ")" << verdict(growth <= goal)
        << "\n"
        << "  every import ended with its report: " << (allReported ? "yes" : "no  MISSED") << "\n";
    out.flush();
    return allReported;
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
        << verdict(ratio <= goal) << "\n"
        << "  every import ended with its report: " << (allReported ? "yes" : "no  MISSED") << "\n";
    out.flush();
    if (editorsOpened != 5)
        out << "  check-all opened " << editorsOpened << " editors, not 5  WRONG\n";
    return allReported && editorsOpened == 5;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SheetBench::ClubOfficeSettings settings;
    Bench::ImportBench bench(argc, argv);
    // The window opens the rulebook of its language in the program's
    // folder: there it finds the one both other sides check against.
    RunFolders folders;
    SheetBench::openProgramFolder(bench.folder(), &folders);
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
           "  raw: one expat pass, the texts kept as bytes, sqlite3 statements prepared once, one transaction\n"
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
