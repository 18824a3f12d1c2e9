#pragma once
// The data database the list benchmarks fill: clubs, persons of those
// clubs, teams and score sheets, drawn from a fixed seed. Team disciplines
// take members of one club and of neighbouring birth years, as real teams
// do; every other pair sheet belongs to a stored team.

#include "registration/MeldeListeDB.h"

#include <QRandomGenerator>

#include <algorithm>

namespace ListData {

struct Scale
{
    int clubs = 300;
    int persons = 10000;
    int teams = 0;
    int sheets = 10000;
    // Names in Chinese characters, as Hong Kong clubs send them, which the
    // lists' font may lack.
    bool chinese = false;
};

// A name of two or three Chinese characters, different for most numbers.
inline QString chineseName(int number, bool withFamilyName)
{
    static const QString family = QStringLiteral("陳李張黃何林梁吳劉蔡鄭謝");
    static const QString given = QStringLiteral("嘉偉志明家俊詠詩美玲子傑浩文欣怡國華麗君");
    QString name = withFamilyName ? QString(family.at(number % family.size())) : QString();
    name += given.at(number / family.size() % given.size());
    name += given.at(number / (family.size() * given.size()) % given.size());
    return name;
}

// The raw reads of what the lists show, one statement each.
constexpr const char *sheetSql =
    "SELECT starter.*, Teams.BestDatum, Teams.BestOrt, Teams.Best, Teams.Name, Teams.Diszi, Teams.Email, "
    "Teams.s0, Teams.s1, Teams.s2, Teams.s3, Teams.s4, Teams.s5, Teams.r1, Teams.r2 FROM starter LEFT JOIN "
    "Teams ON starter.teamID = Teams.ID;";
constexpr const char *teamSql = "SELECT * FROM Teams;";
constexpr const char *personSql =
    "SELECT sportler.*, vereine.Name FROM sportler LEFT JOIN vereine ON sportler.Verein = vereine.ID;";
constexpr const char *clubSql = "SELECT * FROM vereine ORDER BY Name;";
constexpr const char *competitionSql = "SELECT * FROM wettkampf;";

// False (with the database's reason in lastError) when a write fails.
inline bool fill(MeldeListeDB &db, const Scale &scale)
{
    QRandomGenerator random(4711);
    const int perClub = std::max(1, scale.persons / scale.clubs + 1);
    const auto clubOf = [perClub](int person) { return 1 + (person - 1) / perClub; };
    bool ok = db.beginTransaction();
    for (int c = 1; ok && c <= scale.clubs; ++c) {
        Club club;
        club.setName(scale.chinese ? QStringLiteral("香港") + chineseName(c, false) + QStringLiteral("單車會")
                                   : QStringLiteral("Verein %1").arg(c));
        club.Verband = QStringLiteral("BDR");
        ok = db.insertVerein(club) > 0;
    }
    for (int p = 1; ok && p <= scale.persons; ++p) {
        Athlete person;
        person.setVorname(scale.chinese ? chineseName(p, false) : QStringLiteral("Vorname%1").arg(p));
        person.setNachname(scale.chinese ? chineseName(p % 977, true).left(1)
                                         : QStringLiteral("Nachname%1").arg(p % 977));
        person.clubID = clubOf(p);
        person.birthDate = QDate(1965 + int(random.bounded(55)), 1 + int(random.bounded(12)), 1);
        person.gender = 1 + int(random.bounded(2));
        person.attributes = Athlete::RoleAthlete;
        ok = db.insertAthlete(person) > 0;
    }
    for (int t = 0; ok && t < scale.teams; ++t) {
        ACTeamData team;
        team.setName(QStringLiteral("Team %1").arg(t));
        team.discipline = 2;
        const int first = 1 + int(random.bounded(scale.persons - 2));
        team.athletes = {first, first + 1};
        ok = db.insertTeam(team) > 0;
    }
    const int disciplines[] = {1, 1, 1, 2, 2, 4, 5, 6, 7};
    const int members[] = {0, 1, 2, 0, 4, 4, 6, 6};
    for (int s = 0; ok && s < scale.sheets; ++s) {
        const int discipline = disciplines[random.bounded(9)];
        ACCompetitorData entry;
        entry.setName(scale.chinese ? chineseName(s, true) : QStringLiteral("Skarol %1").arg(s));
        entry.setDisci(discipline, true);
        const int first = 1 + int(random.bounded(scale.persons - 6));
        for (int m = 0; m < members[discipline]; ++m)
            entry.setAthlete(m, first + m);
        entry.clubID = clubOf(first);
        entry.given = int(random.bounded(20000));
        if (scale.teams > 0 && discipline == 2 && s % 2 == 0)
            entry.team.ID = 1 + int(random.bounded(scale.teams));
        ok = db.insertACCompetitor(entry) > 0;
    }
    if (!ok) {
        db.rollbackTransaction();
        return false;
    }
    return db.commitTransaction();
}

} // namespace ListData
