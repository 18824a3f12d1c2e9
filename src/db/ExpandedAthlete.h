/*
 * Extends Athlete by two club texts and tells the list template which word and display text to
 * use.
 */
#pragma once
// A stored person with its club's name and federation, for display.

#include "db/Athlete.h"

class ExpandedAthlete : public Athlete
{
public:
    ExpandedAthlete() = default;
    ExpandedAthlete(const ExpandedAthlete &) = default;
    ExpandedAthlete &operator=(const ExpandedAthlete &) = default;
    // Replaces the person's part only; the club texts stay and must be set anew for another
    // person.
    ExpandedAthlete &operator=(const Athlete &athlete)
    {
        Athlete::operator=(athlete);
        return *this;
    }
    ~ExpandedAthlete() override = default;

    QString clubName;
    QString clubVerband;
};

template<>
struct DalvoDBListTraits<ExpandedAthlete>
{
    static const char *kindWord() { return "Sportler"; }
    static QString displayText(const ExpandedAthlete &athlete) { return athlete.displayName(); }
};
