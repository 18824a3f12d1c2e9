#pragma once
// The entry form of a competition: the score sheets a club enters, one block
// per entry that is never split across pages, numbered on from page to page,
// with the person responsible and a signature line at the bottom of the last
// page.

#include "db/Club.h"
#include "db/Competition.h"
#include "db/DalvoDBList.h"
#include "print/DalvoPrint.h"
#include "registration/ACCompetitorData.h"
#include "sheet/ACCompetitorSheet.h"

class AddressDB;
class PrintTable;
class ReglementDB;

class MeldePrint : public DalvoPrint
{
    Q_OBJECT

public:
    MeldePrint(AddressDB *db, ReglementDB *rulebook, const Competition &competition,
               const DalvoDBList<ACCompetitorData> *entries, const Club &club);
    ~MeldePrint() override;

    // Stops at the first entry whose team or members could not be read:
    // readFailure then says why, and the pages drawn are no entry form.
    void print(QPainter *painter, int *page) override;
    const QString &readFailure() const { return m_unread; }

private:
    void startPage(int *page);
    void setupPainter();
    void drawPageHeader();
    void drawColumnHeader();
    bool drawStarter(const DalvoDBList<ExpandedAthlete> &athletes, const SheetHeader &header, bool cutToFit);
    bool drawFooter(bool cutToFit);
    void setFont(int pointSize, int weight, bool italic = false);
    PrintTable rowTable(double height) const;

    Competition competition;
    const DalvoDBList<ACCompetitorData> *entries;
    ACCompetitorSheet sheet;
    int lineHeight = 0;
    int number = 1;
    Club club;
    QRect content;
    int penWidth = 1;
    QFont pageFont;
    QString m_unread;
};
