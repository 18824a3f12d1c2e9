#pragma once
// The base of every entry-file reader: what it found about clubs and persons,
// in reading order, with temporary IDs (-1, -2, ... by list position) until
// the import engine stores them. A reader fills the lists only through
// mergeClub and addAthlete and takes references from findClub and
// findAthlete; records are never removed, reordered or renamed once added,
// because the engine maps the n-th record of the reader to its n-th copy.
// Every record a reader finds passes these, each a step of the reading's
// long work (LongWork): once the user cancels the reading or the program is
// asked to end (ProgramEnd), mergeClub, addAthlete (and an entry reader's
// mergeCompetitor) take no more and return false, and the reader stops
// there, as at a record it cannot take.

#include "db/Club.h"
#include "db/DalvoDBList.h"
#include "db/Person.h"
#include "exchange/MatchIndex.h"

#include <QObject>
#include <QString>

class AddressImport : public QObject
{
    Q_OBJECT

public:
    explicit AddressImport(const QString &fileName);
    ~AddressImport() override;

    virtual bool Import();
    virtual bool ImportVereine() = 0;
    virtual bool ImportSportler() = 0;

    // The one message about this file when it is not read: it names the
    // file and the cause (reason), says that nothing was stored and what to
    // do (advice).
    QString fileMessage(const QString &reason, const QString &advice) const;
    // The message for a failed Import(): error, the cause, for this file.
    virtual QString failureMessage() const;
    // Lets what was read go (the records and their indexes), as many as the
    // file holds, in steps of the work now running.
    virtual void letGo();
    // The file as the user chose it.
    QString chosenFile() const { return m_chosenFile; }

    int findClub(const Club &club);
    bool mergeClub(const Club &club);
    int findAthlete(const Athlete &athlete);
    bool addAthlete(const Athlete &athlete);

    QString error;
    QString fileName;
    DalvoDBList<Club> clubs;
    DalvoDBList<Athlete> athletes;

protected:
    // A record read: false when the reading is to stop there.
    bool readOn();

private:
    // The file as the user chose it: a reader may read a copy of it.
    const QString m_chosenFile;
    MatchIndex<Club> m_clubIndex;
    MatchIndex<Athlete> m_athleteIndex;
};
