#pragma once
// The base of the entry readers: the clubs and persons of AddressImport plus
// the entries (score sheets) of the file, its competition and its rule year.

#include "db/Competition.h"
#include "exchange/AddressImport.h"
#include "registration/ACCompetitorData.h"

#include <QHash>

class MeldeImporter : public AddressImport
{
    Q_OBJECT

public:
    explicit MeldeImporter(const QString &fileName);
    ~MeldeImporter() override;

    bool Import() override;
    virtual bool ImportWettbewerb(Competition &competition);
    virtual int ReglementVersion();
    virtual bool ImportStarter();

    bool mergeCompetitor(const ACCompetitorData &entry);
    // The file was refused as a whole when the reader was made: nothing of
    // it is read, and error is the one message about it.
    bool refused() const { return m_refused; }
    // A file refused as a whole has its message already.
    QString failureMessage() const override;
    void letGo() override;

    // The most an entry's best performance can hold, in hundredths.
    static constexpr int maxBestPoints = 65535;
    // The most declared points a file can carry: three whole digits.
    static constexpr int maxGivenPoints = 99999;

    DalvoDBList<ACCompetitorData> entries;

protected:
    // Points texts of a file, read whole (readPoints): the best performance
    // must fit its 16-bit field, declared points their three whole digits,
    // and neither is negative; an empty text is none. A text that is no
    // number or a value outside is refused with a message naming the entry
    // (set its name first), never read in part, wrapped round or capped.
    bool takeBestPoints(ACCompetitorData &entry, const QString &text);
    // The same for an entry without a name of its own: the message names
    // owner.
    bool takeBestPoints(ACCompetitorData &entry, const QString &text, const QString &owner);
    bool takeGivenPoints(ACCompetitorData &entry, const QString &text);
    // The causes the entry readers share, one sentence each that names the
    // entry (and the person or club) concerned; each sets error and
    // returns false. failureMessage() names the file.
    enum class FigureFault { NoPosition, PositionOutside, PositionTwice, NoNumber, UnknownNumber, NoGivenPoints };
    bool failFigure(const QString &entry, FigureFault fault);
    bool failUnknownClub(const QString &club);
    bool failUnreadableAthlete(const QString &entry);
    bool failUnknownAthlete(const QString &athlete, const QString &entry);
    // What is wrong in an entry's head (where holds the label as the file
    // has it): no head at all, an age class letter that does not exist,
    // neither a discipline nor gender and age class.
    enum class HeadFault { NoHead, UnknownAgeClass, NoCategory };
    bool failEntryHead(const QString &entry, HeadFault fault, const QString &where = QString());
    // A registration of one club that names none, or several (clubs).
    bool failClubCount(int clubs);
    // A later step's reason is given only when no earlier step gave one: the
    // entry step runs after a failed club step and would hide its cause.
    void explainFailure(const QString &text);
    // Refuses the whole file: the message names it, gives the reason and
    // says that nothing was stored and what to do (advice; by default, ask
    // the sender for a new copy).
    void refuseFile(const QString &reason, const QString &advice = QString());
    // Refuses a file beyond a limit of the program (reason names it): a new
    // copy of the same file would be refused alike.
    void refuseBeyondLimit(const QString &reason);
    // Refuses the file when its reading was stopped, by the user's cancel
    // of the import or because the program is asked to end (ProgramEnd): a
    // reader that stops there has not read it whole.
    bool refuseWhenStopped();

private:
    int entryPosition(int id);

    QHash<int, int> m_entryPositions;
    int m_indexedEntries = 0;
    bool m_refused = false;
};

// Sets the entry's gender and age class from a category label of an entry
// file ("Schülerinnen B", "U15 Girls", "Elite Men"); an empty label changes
// nothing.
void categoryFromText(ACCompetitorData &entry, const QString &label);
