// Fills the score-sheet list with 10,000 sheets and the person list with
// 10,000 persons, against a raw sqlite3 SELECT of the same rows (statement
// prepared once); prints min and median of several alternating rounds and
// the ratios. The program's debug log stays on.

#include "db/DalvoProps.h"
#include "db/DebugLog.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "RulebookBuilder.h"

#include "RawSqlite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const int clubCount = 300;
const int personCount = 10000;
const int sheetCount = 10000;
const int rounds = 7;

// Team disciplines take members of one club and of neighbouring birth
// years, as real teams do.
void fillDatabase(MeldeListeDB &db)
{
    QRandomGenerator random(4711);
    db.beginTransaction();
    for (int c = 1; c <= clubCount; ++c) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(c));
        club.Verband = QStringLiteral("BDR");
        db.insertVerein(club);
    }
    for (int p = 1; p <= personCount; ++p) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(p));
        person.setNachname(QStringLiteral("Nachname%1").arg(p % 977));
        person.clubID = 1 + (p - 1) / (personCount / clubCount + 1);
        person.birthDate = QDate(1965 + int(random.bounded(55)), 1 + int(random.bounded(12)), 1);
        person.gender = 1 + int(random.bounded(2));
        person.attributes = Athlete::RoleAthlete;
        db.insertAthlete(person);
    }
    const int disciplines[] = {1, 1, 1, 2, 2, 4, 5, 6, 7};
    const int members[] = {0, 1, 2, 0, 4, 4, 6, 6};
    for (int s = 0; s < sheetCount; ++s) {
        const int discipline = disciplines[random.bounded(9)];
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Skarol %1").arg(s));
        entry.setDisci(discipline, true);
        const int first = 1 + int(random.bounded(personCount - 6));
        for (int m = 0; m < members[discipline]; ++m)
            entry.setAthlete(m, first + m);
        entry.clubID = 1 + (first - 1) / (personCount / clubCount + 1);
        entry.given = int(random.bounded(20000));
        db.insertACCompetitor(entry);
    }
    db.commitTransaction();
}

struct Series
{
    QList<double> ms;
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void report(QTextStream &out, const char *what, const Series &list, const Series &raw, int rows)
{
    out << what << " (" << rows << " rows)\n";
    out << "  list:    min " << list.min() << " ms, median " << list.median() << " ms\n";
    out << "  raw:     min " << raw.min() << " ms, median " << raw.median() << " ms\n";
    out << "  ratio:   min " << list.min() / raw.min() << ", median " << list.median() / raw.median()
        << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    installDebugLog(dir.filePath(QStringLiteral("bench_lists.log")));
    QTextStream out(stdout);

    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    RulebookBuilder::build(rulebook, RulebookBuilder::standard());
    ReglementDB rules;
    rules.open(rulebook, true);
    const QString file = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    MeldeListeDB db;
    db.open(file, false);
    DalvoProps::instance()->setDB(&db);
    fillDatabase(db);

    sqlite3 *raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    const char *sheetSql = "SELECT starter.*, Teams.BestDatum, Teams.BestOrt, Teams.Best, Teams.Name, "
                           "Teams.Diszi, Teams.Email, Teams.s0, Teams.s1, Teams.s2, Teams.s3, Teams.s4, "
                           "Teams.s5, Teams.r1, Teams.r2 FROM starter LEFT JOIN Teams ON "
                           "starter.teamID = Teams.ID;";
    const char *personSql = "SELECT sportler.*, vereine.Name FROM sportler LEFT JOIN vereine ON "
                            "sportler.Verein = vereine.ID;";

    // The lists are built inside the timing and destroyed outside it.
    int sheetRows = 0, personRows = 0, rawSheetRows = 0, rawPersonRows = 0;
    std::unique_ptr<DalvoDBListing> built;
    const auto sheetList = [&] {
        built.reset(new ACSheetListing(nullptr, &db, &rules));
        sheetRows = built->treeWidget()->topLevelItemCount();
    };
    const auto personList = [&] {
        built.reset(new SportlerListing(nullptr, &db));
        personRows = built->treeWidget()->topLevelItemCount();
    };
    const auto rawSheets = [&] { rawSheetRows = rawRows(raw, sheetSql).size(); };
    const auto rawPersons = [&] { rawPersonRows = rawRows(raw, personSql).size(); };

    // Warm-up, then alternate the sides.
    sheetList(), personList(), rawSheets(), rawPersons();
    built.reset();
    Series sheets, persons, rawSheetTimes, rawPersonTimes;
    for (int r = 0; r < rounds; ++r) {
        rawSheetTimes.ms << timed(rawSheets);
        sheets.ms << timed(sheetList);
        built.reset();
        rawPersonTimes.ms << timed(rawPersons);
        persons.ms << timed(personList);
        built.reset();
    }
    sqlite3_close(raw);
    // Where the list's time goes: the two bulk reads alone.
    Series readSheets, readPersons;
    for (int r = 0; r < rounds; ++r) {
        readSheets.ms << timed([&] {
            DalvoDBList<ACCompetitorData> list;
            db.getACCompetitors(list, nullptr, 0);
        });
        readPersons.ms << timed([&] {
            DalvoDBList<Athlete> list;
            db.getPersons(list, nullptr, 0);
        });
    }
    out << rounds << " rounds after a warm-up; raw = one prepared sqlite3 SELECT of the same rows\n";
    report(out, "score-sheet list", sheets, rawSheetTimes, sheetRows);
    out << "  raw rows: " << rawSheetRows << "; of the list's time, reading the sheets: median "
        << readSheets.median() << " ms, the persons: median " << readPersons.median() << " ms\n";
    report(out, "person list", persons, rawPersonTimes, personRows);
    out << "  raw rows: " << rawPersonRows << "\n";
    return 0;
}
