// Start-up of the main panel (its four lists and the entry box) over a data
// database with 10,000 score sheets, 2,000 teams, 5,000 persons and 300
// clubs, against raw sqlite3 SELECTs of the same rows (each statement
// prepared once); alternating rounds after a warm-up, min and median, and
// the ratio. The program's debug log stays on. An argument gives a smaller
// scale (CI runs it once small).

#include "app/DalvoMainWindow.h"
#include "db/DalvoProps.h"
#include "db/DebugLog.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/SportlerListing.h"
#include "widgets/TeamListing.h"
#include "widgets/VereinListing.h"
#include "RulebookBuilder.h"

#include "BenchTiming.h"
#include "RawSqlite.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

const int rounds = 7;

struct Scale
{
    int clubs = 300;
    int persons = 5000;
    int teams = 2000;
    int sheets = 10000;
};

void fillDatabase(MeldeListeDB &db, const Scale &scale)
{
    QRandomGenerator random(4711);
    db.beginTransaction();
    for (int c = 1; c <= scale.clubs; ++c) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(c));
        club.Verband = QStringLiteral("BDR");
        db.insertVerein(club);
    }
    const int perClub = scale.persons / scale.clubs + 1;
    for (int p = 1; p <= scale.persons; ++p) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(p));
        person.setNachname(QStringLiteral("Nachname%1").arg(p % 977));
        person.clubID = 1 + (p - 1) / perClub;
        person.birthDate = QDate(1965 + int(random.bounded(55)), 1 + int(random.bounded(12)), 1);
        person.gender = 1 + int(random.bounded(2));
        person.attributes = Athlete::RoleAthlete;
        db.insertAthlete(person);
    }
    for (int t = 0; t < scale.teams; ++t) {
        ACTeamData team;
        team.setName(QStringLiteral("Team %1").arg(t));
        team.discipline = 2;
        const int first = 1 + int(random.bounded(scale.persons - 2));
        team.athletes = {first, first + 1};
        db.insertTeam(team);
    }
    const int disciplines[] = {1, 1, 1, 2, 2, 4, 5, 6, 7};
    const int members[] = {0, 1, 2, 0, 4, 4, 6, 6};
    for (int s = 0; s < scale.sheets; ++s) {
        const int discipline = disciplines[random.bounded(9)];
        ACCompetitorData entry;
        entry.setName(QStringLiteral("Skarol %1").arg(s));
        entry.setDisci(discipline, true);
        const int first = 1 + int(random.bounded(scale.persons - 6));
        for (int m = 0; m < members[discipline]; ++m)
            entry.setAthlete(m, first + m);
        entry.clubID = 1 + (first - 1) / perClub;
        if (discipline == 2 && s % 2 == 0)
            entry.team.ID = 1 + int(random.bounded(scale.teams));
        db.insertACCompetitor(entry);
    }
    db.commitTransaction();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scale scale;
    if (argc > 1) {
        const int divisor = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
        scale = {std::max(10, scale.clubs / divisor), scale.persons / divisor, scale.teams / divisor,
                 scale.sheets / divisor};
    }
    QTemporaryDir dir;
    installDebugLog(dir.filePath(QStringLiteral("bench_panel.log")));
    QTextStream out(stdout);

    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    RulebookBuilder::build(rulebook, RulebookBuilder::standard());
    ReglementDB rules;
    rules.open(rulebook, true);
    const QString file = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    MeldeListeDB db;
    db.open(file, false);
    DalvoProps::instance()->setDB(&db);
    fillDatabase(db, scale);
    DalvoProps::setDefaultClub(1);

    sqlite3 *raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    const char *statements[] = {
        "SELECT starter.*, Teams.BestDatum, Teams.BestOrt, Teams.Best, Teams.Name, Teams.Diszi, Teams.Email, "
        "Teams.s0, Teams.s1, Teams.s2, Teams.s3, Teams.s4, Teams.s5, Teams.r1, Teams.r2 FROM starter LEFT JOIN "
        "Teams ON starter.teamID = Teams.ID;",
        "SELECT * FROM Teams;",
        "SELECT sportler.*, vereine.Name FROM sportler LEFT JOIN vereine ON sportler.Verein = vereine.ID;",
        "SELECT * FROM vereine ORDER BY Name;",
        "SELECT * FROM wettkampf;"};

    int rawCount = 0;
    std::unique_ptr<DalvoMainWindow> panel;
    const auto startPanel = [&] { panel.reset(new DalvoMainWindow(nullptr, &db, &rules)); };
    const auto rawSelects = [&] {
        rawCount = 0;
        for (const char *sql : statements)
            rawCount += rawRows(raw, sql).size();
    };

    startPanel(), rawSelects();
    panel.reset();
    Series panelTimes, rawTimes;
    for (int r = 0; r < rounds; ++r) {
        rawTimes.ms << timed(rawSelects);
        panelTimes.ms << timed(startPanel);
        panel.reset();
    }
    sqlite3_close(raw);
    // Where the panel's time goes: the four lists alone, without the panel.
    Series listTimes;
    for (int r = 0; r < rounds; ++r) {
        listTimes.ms << timed([&] {
            ACSheetListing sheets(nullptr, &db, &rules);
            TeamListing teams(nullptr, &db, &rules);
            SportlerListing persons(nullptr, &db);
            VereinListing clubs(nullptr, &db);
        });
    }
    out << rounds << " rounds after a warm-up; raw = one prepared sqlite3 SELECT per list of the same rows\n";
    out << "panel start-up (" << scale.sheets << " sheets, " << scale.teams << " teams, " << scale.persons
        << " persons, " << scale.clubs << " clubs; raw rows " << rawCount << ")\n";
    out << "  panel:   min " << panelTimes.min() << " ms, median " << panelTimes.median() << " ms\n";
    out << "  raw:     min " << rawTimes.min() << " ms, median " << rawTimes.median() << " ms\n";
    out << "  ratio:   min " << panelTimes.min() / rawTimes.min() << ", median "
        << panelTimes.median() / rawTimes.median() << "\n";
    out << "  of which the four lists alone: min " << listTimes.min() << " ms, median " << listTimes.median()
        << " ms\n";
    return 0;
}
