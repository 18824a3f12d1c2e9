#pragma once
// The category of a team or score sheet as a list shows it: the discipline
// name, a blank and the age-class name at a date. Teams whose members have
// the same birth years share the result, so a long list computes each
// distinct category once.

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class ACTeam;
class MeldeListeDB;
class RecordLookup;
class ReglementDB;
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
    QString key(const ACTeamData &team, RecordLookup &persons, const QDate &date, int which);

    std::unique_ptr<ACTeam> scratch;
    QHash<QString, QString> known;
};
