#pragma once
// The club chooser: every stored club by name, rebuilt whenever a club is
// stored or deleted (once for a burst of such changes) and when the
// database is opened anew.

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

    AddressDB *db;
    QTimer reloadTimer;
    // The clubs changed during a long work: read once it has ended.
    bool reloadAtWorkEnd = false;
    DalvoDBList<Club> clubs;
    OwningPtrList<DalvoDBString> entries;
};
