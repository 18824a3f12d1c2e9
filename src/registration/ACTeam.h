#pragma once
// A team with its member records and the rules that judge it: the age
// classes it may start in at a date (from the members' birth years and the
// rulebook, with its exception quotas and the substitutes), its age class
// and its name, its validity messages and a suggested display name.

#include "registration/ACCompetitorData.h"
#include "registration/ACTeamData.h"
#include "rulebook/ReglementDB.h"
#include "registration/TeamMembers.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

class MeldeListeDB;

class ACTeam : public TeamMembers
{
    // The team's messages share their translations with the team lists.
    Q_DECLARE_TR_FUNCTIONS(Teams)

public:
    ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, int teamID);
    ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, const ACTeamData &team);
    ACTeam(MeldeListeDB *meldeDB, ReglementDB *reglementDB, const ACCompetitorData &entry);
    ACTeam(const ACTeam &) = delete;
    ACTeam &operator=(const ACTeam &) = delete;

    bool setTeam(const ACTeamData &newTeam);
    // False also when the team could not be read (the reason in
    // readFailure).
    bool loadTeam(int teamID);
    bool setCompetitor(const ACCompetitorData &entry);

    const ACTeamData &teamData() const { return team; }

    QString disciplineName() const;
    // An invalid date stands for today (Clock::today()). What depends on
    // the members is false (the result empty or 0, the reason in
    // readFailure) when they could not be read.
    [[nodiscard]] bool ageClasses(QList<AgeClassRule> &list, const QDate &date, int mode);
    // code: the team's age class, 0 when it has none.
    [[nodiscard]] bool ageClass(int &code, const QDate &date, int mode);
    [[nodiscard]] bool ageClassName(QString &name, const QDate &date, int mode);
    [[nodiscard]] bool ageClassChoices(QList<DalvoDBString> &list, const QDate &date, int mode);
    [[nodiscard]] bool makeTeamName(QString &name, bool combineFirstNames, bool *hasNumber = nullptr);
    void checkTeam(int which);
    bool isValid(const QDate &date, int mode);

    const QString &errorText() const { return validityErrors; }
    const QString &ageClassText() const { return ageClassMessages; }
    QString messages() const { return validityErrors + ageClassMessages; }

private:
    void computeAgeClasses(const QDate &date);
    // Reads the age classes of the team's discipline into rulebookAgeClasses
    // unless they are read already; false when no rulebook is open.
    bool readDisciplineAgeClasses();
    QList<int> athleteAges(const QDate &date);
    void fitSubstitutes(const QDate &date);
    QString pairName(const DalvoDBList<Athlete> &pair, bool combineFirstNames);
    QString groupName(bool several, const QStringList &clubs, bool *hasNumber);

    MeldeListeDB *meldeDB;
    ReglementDB *reglementDB;
    ACTeamData team;
    QList<AgeClassRule> ageClassCache;
    // The rulebook's age classes of one discipline, kept while the same
    // rulebook file stays open, so that checking many teams reads them once.
    struct RulebookAgeClasses
    {
        const ReglementDB *rules = nullptr;
        int generation = -1;
        int discipline = -1;
        bool youngTeams = false;
        bool read = false;
        QList<AgeClassRule> list;
    } rulebookAgeClasses;
    QDate cacheDate;
    QString ageClassMessages;
    bool substituteUnfit = false;
    QString validityErrors;
};
