/*
 * Computes category texts and remembers them under a key built from what the result depends on.
 * text() forms the key from the discipline's age ranges and the members' ages, looks it up, and on
 * a miss loads the team into one reused scratch ACTeam to work out the names. Age ranges are kept
 * per discipline, and neither cache takes anything in unless the rules were read.
 */
#include "widgets/CategoryTexts.h"

#include "registration/ACTeam.h"
#include "widgets/RecordLookup.h"

#include <QVector>

#include <algorithm>

CategoryTexts::CategoryTexts(MeldeListeDB *db, ReglementDB *rules)
    : rules(rules), scratch(new ACTeam(db, rules, 0))
{
}

// Defined here, where ACTeam is a complete type, because the unique_ptr must be able to delete it.
CategoryTexts::~CategoryTexts() = default;

const CategoryTexts::Ranges &CategoryTexts::rangesOf(int discipline)
{
    auto found = ranges.find(discipline);
    if (found != ranges.end())
        return found.value();
    Ranges read;
    read.read = rules && rules->getAltersklassen(read.rules, discipline, 0);
    for (const AgeClassRule &rule : qAsConst(read.rules))
        read.orderFree = read.orderFree && rule.quotas.size() <= 1;
    if (!read.read) {
        // Kept out of the cache so that the next call tries again; the next failed read overwrites
        // what this reference shows.
        unreadRanges = read;
        return unreadRanges;
    }
    return ranges.insert(discipline, read).value();
}

// A class for ages 18 to 30 with a quota for 31 to 35 gives age 33 the value 2: bit 0 stays clear,
// bit 1 is set.
quint64 CategoryTexts::rangesHolding(int age, const QList<AgeClassRule> &rules)
{
    quint64 held = 0;
    int bit = 0;
    const auto mark = [&](int from, int to) {
        if (from <= age && age <= to)
            held |= quint64(1) << bit;
        // Ranges that do not match are counted too, so that a bit's position identifies its range.
        ++bit;
    };
    for (const AgeClassRule &rule : rules) {
        mark(rule.minAge, rule.maxAge);
        for (const AgeClassQuota &quota : rule.quotas)
            mark(quota.minAge, quota.maxAge);
    }
    return bit <= 64 ? held : quint64(age);
}

// Everything the age-class rule reads: discipline, gender, the stored age
// class and, in member order, the ranges that hold each member's age (ages
// count in calendar years); members that do not exist take no part.
QByteArray CategoryTexts::key(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which)
{
    const Ranges &discipline = rangesOf(team.discipline);
    QVector<quint64> values{quint64(team.discipline), quint64(team.gender), quint64(team.ageClass),
                            quint64(which)};
    const auto addMembers = [&](const QList<int> &ids) {
        const int first = values.size();
        for (const Athlete *person : persons.persons(ids)) {
            // Without a valid birth date the age becomes the calendar year itself.
            const int born = person->birthDate.isValid() ? person->birthDate.year() : 0;
            values << rangesHolding(date.year() - born, discipline.rules);
        }
        if (discipline.orderFree)
            std::sort(values.begin() + first, values.end());
        // Without this mark, a member moved from the athletes to the substitutes could leave the
        // key unchanged.
        values << ~quint64(0); // ends the group
    };
    addMembers(team.athletes);
    if (which != TeamMembers::Athletes)
        addMembers(team.substitutes);
    return QByteArray(reinterpret_cast<const char *>(values.constData()),
                      int(values.size() * sizeof(quint64)));
}

QString CategoryTexts::text(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which)
{
    const QByteArray k = key(team, persons, date, which);
    auto found = known.constFind(k);
    if (found != known.constEnd())
        return found.value();
    scratch->setTeam(team);
    scratch->setMembers(persons.persons(team.athletes + team.substitutes));
    QString ageClassName;
    // Members the lookup does not hold count as missing, not as unread:
    // setMembers reads nothing.
    const bool read = scratch->ageClassName(ageClassName, date, which) && rangesOf(team.discipline).read;
    const QString text = scratch->disciplineName() + QLatin1Char(' ') + ageClassName;
    // A text made without the rules is returned, but worked out anew next time.
    if (read)
        known.insert(k, text);
    return text;
}
