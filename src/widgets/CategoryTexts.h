#pragma once
// The category of a team or score sheet as a list shows it: the discipline
// name, a blank and the age-class name at a date. The age-class rule reads a
// member's age only through the age ranges of the discipline's classes and
// their exception quotas, so members whose ages fall into the same ranges are
// interchangeable: teams that agree in that, in discipline, gender and
// stored class share one result, and a long list computes each distinct
// category once. Where no class has more than one quota, the members' order
// does not matter either.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class ACTeam;
class MeldeListeDB;
class RecordLookup;
class ReglementDB;
struct AgeClassRule;
class ACTeamData;

class CategoryTexts
{
public:
    CategoryTexts(MeldeListeDB *db, ReglementDB *rules);
    ~CategoryTexts();

    // which: the member selection of the age-class rule (athletes,
    // substitutes, both).
    QString text(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which);

private:
    QByteArray key(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which);
    // Which of the discipline's age and quota ranges hold the age, one bit
    // each (a class with more ranges than bits makes the age its own mark).
    static quint64 rangesHolding(int age, const QList<AgeClassRule> &rules);

    ReglementDB *rules;
    std::unique_ptr<ACTeam> scratch;
    struct Ranges
    {
        QList<AgeClassRule> rules;
        bool orderFree = true;
        // False when no rulebook was open: nothing is kept then.
        bool read = false;
    };
    const Ranges &rangesOf(int discipline);

    QHash<int, Ranges> ranges;
    Ranges unreadRanges;
    QHash<QByteArray, QString> known;
};
