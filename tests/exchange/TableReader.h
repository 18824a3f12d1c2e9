#pragma once
// An entry reader fed from tables instead of a file: clubs, persons and
// entries given as rows, read through the readers' base like any format.
// Persons and entries name their club and members by 1-based row number.

#include "exchange/MeldeImporter.h"

#include <QDate>
#include <QList>
#include <QString>

struct ClubRow
{
    QString name{};
    QString verband{};
    QString nummer{};
    QString nation{};
};

struct PersonRow
{
    QString vorname{};
    QString nachname{};
    int club = 1;
    int birthYear = 2000;
    int gender = 1;
    QString uci = QStringLiteral("10012345678");
    QString nation = QStringLiteral("GER");
};

struct EntryRow
{
    QString name{};
    int discipline = 1;
    QList<int> athletes{};
    QList<int> substitutes{};
    int club = 1;
    QString program{};
    QString email{};
    QDate pbDate{};
    int pbBest = 0;
    QString pbPlace{};
    int gender = 0;
};

class TableReader : public MeldeImporter
{
public:
    TableReader() : MeldeImporter(QStringLiteral("table")) {}

    QList<ClubRow> clubRows;
    QList<PersonRow> personRows;
    QList<EntryRow> entryRows;
    int year = 2022;

    static Club clubOf(const ClubRow &row)
    {
        Club club;
        club.setName(row.name);
        club.Verband = row.verband;
        club.Nummer = row.nummer;
        club.Nation = row.nation;
        return club;
    }

    Athlete personOf(const PersonRow &row)
    {
        Athlete person;
        person.setVorname(row.vorname);
        person.setNachname(row.nachname);
        person.clubID = findClub(clubOf(clubRows.value(row.club - 1)));
        if (row.birthYear != 0)
            person.birthDate = QDate(row.birthYear, 6, 1);
        person.gender = row.gender;
        person.uciId = row.uci;
        person.setNation(row.nation);
        return person;
    }

    bool ImportVereine() override
    {
        for (const ClubRow &row : qAsConst(clubRows))
            mergeClub(clubOf(row));
        return !clubs.isEmpty();
    }

    bool ImportSportler() override
    {
        for (const PersonRow &row : qAsConst(personRows))
            addAthlete(personOf(row));
        return true;
    }

    bool ImportStarter() override
    {
        entries.clear();
        for (const EntryRow &row : qAsConst(entryRows))
            mergeCompetitor(entryOf(row));
        return true;
    }

    int ReglementVersion() override { return year; }

private:
    ACCompetitorData entryOf(const EntryRow &row)
    {
        ACCompetitorData entry;
        entry.setName(row.name);
        entry.setDisci(row.discipline, true);
        entry.clubID = findClub(clubOf(clubRows.value(row.club - 1)));
        for (int person : row.athletes)
            entry.team.athletes << findAthlete(personOf(personRows.value(person - 1)));
        for (int person : row.substitutes)
            entry.team.substitutes << findAthlete(personOf(personRows.value(person - 1)));
        const QStringList figures = row.program.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < figures.size(); ++i)
            entry.setFigure(i, figures.at(i));
        entry.team.email = row.email;
        entry.team.pbDate = row.pbDate;
        entry.team.pbBest = quint16(row.pbBest);
        entry.setPbPlace(row.pbPlace);
        entry.setGender(row.gender);
        return entry;
    }
};
