#include "widgets/CategoryTexts.h"

#include "registration/ACTeam.h"
#include "widgets/RecordLookup.h"

CategoryTexts::CategoryTexts(MeldeListeDB *db, ReglementDB *rules)
    : scratch(new ACTeam(db, rules, 0))
{
}

CategoryTexts::~CategoryTexts() = default;

// Everything the age-class rule reads: discipline, gender, the stored age
// class and the members' birth years in member order (only years count for
// ages); members that do not exist take no part.
QString CategoryTexts::key(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which)
{
    QString key = QStringLiteral("%1|%2|%3|%4|%5|").arg(date.year()).arg(team.discipline)
                      .arg(team.gender).arg(team.ageClass).arg(which);
    const auto addYears = [&](const QList<int> &ids) {
        for (const Athlete *person : persons.persons(ids))
            key += QString::number(person->birthDate.isValid() ? person->birthDate.year() : 0) + ',';
        key += '|';
    };
    addYears(team.athletes);
    if (which != TeamMembers::Athletes)
        addYears(team.substitutes);
    return key;
}

QString CategoryTexts::text(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which)
{
    const QString k = key(team, persons, date, which);
    auto found = known.constFind(k);
    if (found != known.constEnd())
        return found.value();
    scratch->setTeam(team);
    scratch->setMembers(persons.persons(team.athletes + team.substitutes));
    const QString text = scratch->disciplineName() + QLatin1Char(' ') + scratch->ageClassName(date, which);
    known.insert(k, text);
    return text;
}
