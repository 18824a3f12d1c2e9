#pragma once
// The club chooser: every stored club by name, rebuilt whenever a club is
// stored or deleted (once for a burst of such changes) and when the
// database is opened anew. After a change the clubs are read anew a page
// per turn of the event loop, the clubs shown until then staying; a read
// needed at once reads the rest at once.

#include "db/Club.h"
#include "db/DalvoDBList.h"
#include "db/OwningPtrList.h"
#include "widgets/DalvoDBSelector.h"

#include <QTimer>

class AddressDB;

class VereinSelector : public DalvoDBSelector
{
    Q_OBJECT

public:
    VereinSelector(QWidget *parent, AddressDB *db);
    ~VereinSelector() override;

    // Selects the club when it is listed; reports the id then current.
    void setVerein(int id);
    // The current club, or a shared empty club when none matches.
    const Club &selectedVerein();

signals:
    void vereinSelected(int ID);

public slots:
    void selectionChanged(const DalvoDBString *entry);
    void initSelection();

private:
    void reloadAfterWork();
    void reloadIfDue();
    void readAnew();
    // The next page of the clubs read anew; false when it could not be read.
    bool readPage();
    void showRead();

    AddressDB *db;
    QTimer reloadTimer;
    // The clubs changed during a long work: read once it has ended.
    bool reloadAtWorkEnd = false;
    DalvoDBList<Club> clubs;
    // The clubs read anew so far, and the id they go on after.
    DalvoDBList<Club> reading;
    int readAfter = 0;
    bool pageLeft = false;
    OwningPtrList<DalvoDBString> entries;
};
