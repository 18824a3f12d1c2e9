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
class LongWork;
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
    // The same from the entry first (counted from 0; the number of entries
    // for the footer alone), which begins a page, each entry a step of
    // work; false when the work was stopped or a read failed. Every page
    // notes the entry that begins it, and a preview's window ends the
    // drawing after its last page (PreviewPrinter).
    bool print(QPainter *painter, int *page, int first, LongWork *work);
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
