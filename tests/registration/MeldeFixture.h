/*
 * Builds registration records from a few arguments and, in the add functions, writes them to the
 * database passed in. sheet() and team() only fill a data object, which a test can change or use
 * unsaved; addSheet() and addTeam() build on them and insert the result.
 */
#pragma once
// Small helpers that fill a registration database with clubs, persons,
// score sheets and teams under chosen ids.

#include "registration/ACCompetitorData.h"
#include "registration/ACTeamData.h"
#include "registration/MeldeListeDB.h"

#include <QDate>
#include <QList>
#include <QString>

namespace MeldeFixture {

inline int addClub(MeldeListeDB &db, int id, const QString &name, const QString &verband = {})
{
    Club club;
    club.ID = id;
    club.setName(name);
    club.Verband = verband;
    // A failed write gives -1, so a caller that uses the result as an ID should check it first.
    return club.update(&db) ? id : -1;
}

// birthYear 0 leaves the birth date unset.
inline int addPerson(MeldeListeDB &db, int id, const QString &vorname, const QString &nachname,
                     int clubID, int birthYear = 2000, int gender = 1)
{
    Athlete person;
    person.ID = id;
    person.setVorname(vorname);
    person.setNachname(nachname);
    person.clubID = clubID;
    person.gender = gender;
    person.attributes = Athlete::RoleAthlete;
    if (birthYear != 0)
        person.birthDate = QDate(birthYear, 6, 1);
    return person.update(&db) ? id : -1;
}

inline ACCompetitorData sheet(const QString &name, int discipline, int clubID,
                              const QList<int> &athletes, int teamID = 0)
{
    ACCompetitorData entry;
    entry.setName(name);
    entry.setDisci(discipline, true);
    entry.clubID = clubID;
    // The list index becomes the athlete's place on the sheet, so the order of the IDs matters.
    for (int p = 0; p < athletes.size(); ++p)
        entry.setAthlete(p, athletes.at(p));
    entry.team.ID = teamID;
    return entry;
}

inline int addSheet(MeldeListeDB &db, const QString &name, int discipline, int clubID,
                    const QList<int> &athletes, int teamID = 0)
{
    ACCompetitorData entry = sheet(name, discipline, clubID, athletes, teamID);
    // Unlike clubs and persons, a sheet takes no ID from the caller; the result is whatever the
    // insertion returns.
    return db.insertACCompetitor(entry);
}

inline ACTeamData team(const QString &name, int discipline, const QList<int> &athletes,
                       const QList<int> &substitutes = {})
{
    ACTeamData t;
    t.setName(name);
    t.discipline = discipline;
    t.athletes = athletes;
    t.substitutes = substitutes;
    return t;
}

inline int addTeam(MeldeListeDB &db, const QString &name, int discipline,
                   const QList<int> &athletes, const QList<int> &substitutes = {})
{
    ACTeamData t = team(name, discipline, athletes, substitutes);
    // The result serves as the stored team's ID, for instance as teamID of a sheet.
    return db.insertTeam(t);
}

} // namespace MeldeFixture
