#pragma once
// The editor of one club: its data and contact person in the two club boxes,
// matched against the stored clubs on saving and merged with a club found to
// be the same.

#include "db/Club.h"
#include "widgets/DalvoDialog.h"

class AnsprechpartnerView;
class LongWork;
class MeldeListeDB;
class VereinView;

class VereinEdit : public DalvoDialog
{
    Q_OBJECT

public:
    VereinEdit(AddressDB *db, void *data, int id, bool copy);

    int id() override { return current.ID; }
    bool isModified() override { return current != saved; }
    // Why the stored club could not be read; empty when it was, or is new.
    const QString &unreadRecord() const { return unread; }

    void setImportRecord(Club *record);
    const Club &club() const { return current; }
    Club &editedClub() { return current; }
    VereinView *clubView() const { return clubBox; }
    AnsprechpartnerView *contactView() const { return contactBox; }
    void refreshViews();

    // Moves the persons and score sheets of this club to the stored club and
    // deletes this club, all in one transaction; false changes nothing.
    bool joinVerein(const Club *existing);
    void setNationOfAthletes();

public slots:
    bool save() override;
    void slotVereinRemoved(const RecordIds &IDs) override;
    void slotVereinChanged(const RecordIds &IDs) override;
    void editNext();

private:
    bool validate();
    const Club *findStoredTwin(DalvoDBList<Club> &clubs);
    bool readClubNames(DalvoDBList<Club> &clubs, LongWork &work);
    bool store();
    bool storeNationOfAthletes(bool &stopped);
    bool mergeInto(int from, int to, bool &stopped);
    bool moveMembers(int from, int to, LongWork &work);
    bool moveSheets(MeldeListeDB *melde, int from, int to, LongWork &work);
    void critical(const QString &text);

    Club current;
    Club saved;
    QString unread;
    Club *importRecord = nullptr;
    VereinView *clubBox = nullptr;
    AnsprechpartnerView *contactBox = nullptr;
};

// Raises the editor already open for the club unless a copy is asked for,
// else opens a new one.
VereinEdit *openClubEditor(AddressDB *db, void *data, int id, bool copy);
// A new editor on a club record read from a file; the record receives the
// club as stored by the editor.
VereinEdit *openClubEditorFor(AddressDB *db, Club *record);
