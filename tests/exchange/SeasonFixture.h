#pragma once
// A season's data database for the round trips through the writers and
// readers: one club per twenty entries, every fifth entry a pair of one
// club with its stored team (named, with an e-mail address), the others
// single riders, each entry with 30 figures. Written in one transaction;
// the rulebook must hold the test figures of SheetFixture.

#include "MeldeFixture.h"
#include "SheetFixture.h"
#include "registration/MeldeListeDB.h"

namespace SeasonFixture {

constexpr int EntriesPerClub = 20;
constexpr int EntriesPerTeam = 5;

struct Counts
{
    int clubs = 0;
    int persons = 0;
    int teams = 0;
    int entries = 0;
};

inline int addRider(MeldeListeDB &db, const QString &first, int number, int club)
{
    Athlete person;
    person.setVorname(first);
    person.setNachname(QStringLiteral("Fahrerin%1").arg(number));
    person.clubID = club;
    person.gender = 2;
    person.birthDate = QDate(1990, 1 + number % 12, 1 + number % 28);
    person.uciId = QString::number(10000000000LL + number);
    person.setNation(QStringLiteral("GER"));
    person.attributes = Athlete::RoleAthlete;
    return person.insert(&db);
}

// Single riders ride groups 1020-1049, pairs 2020-2049: 30 figures each.
inline bool fill(MeldeListeDB &db, int entries, Counts *counts)
{
    *counts = Counts();
    if (!db.beginTransaction())
        return false;
    int club = 0;
    for (int i = 0; i < entries; ++i) {
        if (i % EntriesPerClub == 0) {
            Club record;
            record.setName(QStringLiteral("RSV Verein %1").arg(i / EntriesPerClub));
            record.Verband = QStringLiteral("BDR");
            club = record.insert(&db);
            if (club <= 0)
                return false;
            ++counts->clubs;
        }
        const bool pair = i % EntriesPerTeam == EntriesPerTeam - 1;
        QList<int> riders{addRider(db, QStringLiteral("Anna"), 2 * i, club)};
        if (pair)
            riders << addRider(db, QStringLiteral("Berta"), 2 * i + 1, club);
        if (riders.contains(-1))
            return false;
        counts->persons += riders.size();
        int teamId = 0;
        if (pair) {
            ACTeamData team = MeldeFixture::team(QStringLiteral("Paar %1").arg(i), 2, riders);
            team.email = QStringLiteral("paar%1@example.org").arg(i);
            team.gender = 2;
            team.ageClass = 7;
            teamId = db.insertTeam(team);
            if (teamId <= 0)
                return false;
            ++counts->teams;
        }
        ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Skarol %1").arg(i), pair ? 2 : 1, club, riders,
                                                     teamId);
        entry.setGender(2);
        entry.setAgeClass(7);
        SheetFixture::setProgram(entry, SheetFixture::run(pair ? 2020 : 1020, 30));
        entry.given = 3000;
        if (db.insertACCompetitor(entry) <= 0)
            return false;
        ++counts->entries;
    }
    return db.commitTransaction();
}

} // namespace SeasonFixture
