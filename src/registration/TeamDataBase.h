#pragma once
// A team: athletes by start position, substitutes, discipline, gender and
// age class, and the checks of its validity.

#include "files/LongWork.h"

#include <QList>
#include <QString>

class TeamDataBase
{
public:
    // Flags of validity.
    enum Flag { BadAthletes = 1, NoName = 2, NoAgeClass = 4, NoDiscipline = 8, BadSubstitutes = 16 };

    TeamDataBase();
    virtual ~TeamDataBase();
    TeamDataBase(const TeamDataBase &) = default;
    TeamDataBase &operator=(const TeamDataBase &) = default;

    virtual void clear();
    virtual bool validate();
    virtual int minAthletes() const = 0;
    virtual int maxAthletes() const = 0;
    virtual int maxSubstitutes() const = 0;
    virtual void debugPrint() const;

    void setName(const QString &text) { name = text.simplified(); }

    bool operator==(const TeamDataBase &other) const;
    bool operator!=(const TeamDataBase &other) const { return !(*this == other); }
    bool isSimilar(const TeamDataBase &other) const;
    bool sameAthleteSet(const TeamDataBase &other) const;
    bool sameAthletes(const TeamDataBase &other) const;
    bool contains(int athleteID) const;

    void addAthlete(int athleteID);
    void addAthletes(const QList<int> &athleteIDs);
    void addSubstitute(int athleteID);
    void makeSubstitute(int athleteID);

    QString UCIName;
    QList<int> athletes;
    QList<int> substitutes;
    int discipline = 0;
    int gender = 0;
    int ageClass = 0;
    int errorCode = 0;
    int validity = 0;
    QString name;
    int ID = 0;
    // Counted when let go outside the steps of a long work.
    LongWork::Counted counted;
};
