// Entries made from and compared with rows of the legacy layout (Starter.h).

#include "registration/ACCompetitorData.h"

#include "registration/Starter.h"
#include "db/DalvoHelpers.h"

#include <QDebug>
#include <cstring>

// Delegating to the default constructor first gives every member that the row does not set its
// default value.
ACCompetitorData::ACCompetitorData(const Starter_t &row) : ACCompetitorData()
{
    ID = row.ID;
    clubID = row.clubID;
    setName(fromCString(row.name, Starter_t::NameSize));
    ACTeamData::fromStarter(team, row);
    qDebug() << "ACCompetitorData ( const Starter_t) TeamID=" << row.teamID << name;
    // Set after fromStarter, so that the row's team ID stands whatever the conversion left there.
    team.ID = row.teamID;
    given = row.given;
    for (int i = 0; i < Starter_t::FigureCount; ++i) {
        // strnlen stops at FigureSize, so a figure text that fills its field without a closing
        // null byte is not read past its end.
        const int length = int(strnlen(row.figures[i], Starter_t::FigureSize));
        figures.setFigure(i, QString::fromLatin1(row.figures[i], length));
    }
    startNumber = row.startNumber;
}

// Stops at the first difference, logs it and returns false. The entry's own ID comes last, so
// differing IDs are logged only when everything before them agrees.
bool ACCompetitorData::compareStarter(const Starter_t &row) const
{
    if (clubID != row.clubID) {
        qDebug("club ID differ %d != %d", clubID, row.clubID);
        return false;
    }
    // The row is converted in the same way as in the constructor, so that sameAthletes compares
    // two teams of the same form.
    ACTeamData rowTeam;
    ACTeamData::fromStarter(rowTeam, row);
    rowTeam.ID = row.teamID;
    if (!team.sameAthletes(rowTeam)) {
        qDebug() << "team differ differ";
        team.debugPrint();
        rowTeam.debugPrint();
        return false;
    }
    if (given != row.given) {
        qDebug("aufgestellt differ %d != %d", given, int(row.given));
        return false;
    }
    for (int i = 0; i < FigureProgram::Size; ++i) {
        const QString rowFigure = fromCString(row.figures[i], Starter_t::FigureSize);
        if (figures.at(i).text() != rowFigure) {
            qDebug() << "figure differ" << i << figures.at(i).text() << rowFigure;
            return false;
        }
    }
    const QString rowName = fromCString(row.name, Starter_t::NameSize);
    if (name != rowName) {
        qDebug() << "name differ" << name << rowName;
        return false;
    }
    if (startNumber != row.startNumber) {
        qDebug("Startnummer differ %d != %d", startNumber, row.startNumber);
        return false;
    }
    // A row checksum of 0 skips this test; any other value must equal the one computed from the
    // figures.
    if (row.checksum != 0 && int(figures.checksum()) != row.checksum) {
        qDebug("checksum differ %d != %d", int(figures.checksum()), row.checksum);
        return false;
    }
    if (ID != row.ID) {
        qDebug("competitor/starter ID differ %d != %d", ID, row.ID);
        return false;
    }
    return true;
}
