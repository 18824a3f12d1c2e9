#pragma once
// A reader of generated entries, without a file: one person per entry, one
// club per ten entries, every record added through the readers' base; it
// stops where the base takes a record no more, as the file readers do.

#include "BenchSupport.h"

#include "exchange/MeldeImporter.h"

#include <QDate>

namespace Bench {

class GeneratedReader : public MeldeImporter
{
public:
    GeneratedReader(int count, int ruleYear)
        : MeldeImporter(QStringLiteral("generated")), m_count(count), m_ruleYear(ruleYear)
    {
    }

    bool ImportVereine() override
    {
        for (int c = 0; c * EntriesPerClub < m_count; ++c) {
            Club club;
            club.setName(clubName(c));
            club.Verband = QStringLiteral("BDR");
            club.contact.setEmail(QStringLiteral("verein%1@example.org").arg(c));
            if (!mergeClub(club))
                return false;
        }
        return true;
    }

    bool ImportSportler() override
    {
        for (int i = 0; i < m_count; ++i) {
            if (!addAthlete(personOf(i)))
                return false;
        }
        return true;
    }

    bool ImportStarter() override
    {
        entries.clear();
        for (int i = 0; i < m_count; ++i) {
            ACCompetitorData entry;
            entry.setName(firstName(i) + QLatin1Char(' ') + lastName(i));
            entry.setDisci(1, true);
            entry.clubID = clubs.at(i / EntriesPerClub).ID;
            entry.team.athletes << findAthlete(personOf(i));
            entry.given = 1000 + i % 5000;
            if (!mergeCompetitor(entry))
                return false;
        }
        return true;
    }

    int ReglementVersion() override { return m_ruleYear; }

private:
    Athlete personOf(int i)
    {
        Athlete person;
        person.setVorname(firstName(i));
        person.setNachname(lastName(i));
        person.clubID = clubs.at(i / EntriesPerClub).ID;
        person.birthDate = QDate(m_ruleYear - 32 + i % 10, 1 + i % 12, 1);
        person.gender = 1 + i % 2;
        person.setNation(QStringLiteral("GER"));
        person.uciId = licence(i);
        return person;
    }

    int m_count;
    int m_ruleYear;
};

} // namespace Bench
