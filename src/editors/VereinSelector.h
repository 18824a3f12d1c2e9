#pragma once
// The club chooser: every stored club by name, rebuilt whenever a club is
// stored or deleted (once for a burst of such changes, once after a long
// work that changes them) and when the database is opened anew. The names
// are read a page at a time, one page per turn of the event loop, so that
// no turn reads every club; the clubs shown until then stay, and a club
// asked for meanwhile is read by its id.

#include "db/Club.h"
#include "db/DalvoHelpers.h"
#include "db/OwningPtrList.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/PagedRead.h"

#include <QList>
#include <QTimer>

class AddressDB;

class VereinSelector : public DalvoDBSelector
{
    Q_OBJECT

public:
    VereinSelector(QWidget *parent, AddressDB *db);
    ~VereinSelector() override;

    // Selects the club when it is stored; reports the id then current.
    void setVerein(int id);
    // The current club as stored now, or a shared empty club when none is
    // current or it could not be read.
    const Club &selectedVerein();
    // Whether the names are still being read.
    bool reading() const { return pages.reading(); }

signals:
    void vereinSelected(int ID);

public slots:
    void selectionChanged(const DalvoDBString *entry);
    void initSelection();

private:
    void reloadAfterWork();
    void reloadIfDue();
    void showRead(QList<DalvoDBString> &read);
    // Lists the club read by its id, at its place by name.
    void listClub(int id);

    AddressDB *db;
    QTimer reloadTimer;
    // The clubs changed during a long work: read once it has ended.
    bool reloadAtWorkEnd = false;
    PagedRead<QList<DalvoDBString>> pages;
    OwningPtrList<DalvoDBString> entries;
    Club chosen;
};
