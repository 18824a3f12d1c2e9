#pragma once
// What one output of the entry (a print, a preview, an export, an e-mail)
// works on: the score sheets it collected, read and checked, and the
// choices it was begun with (what is put out, the competition, the
// registering club). Each output holds its own from its click to its end,
// so that nothing run in a turn of its work (another output, a change in
// the panel) changes what it puts out or lets go of what it walks.

#include "db/Club.h"
#include "db/Competition.h"
#include "db/DalvoDBList.h"
#include "files/LongWork.h"
#include "registration/ACCompetitorData.h"

class EntryOutput
{
public:
    EntryOutput(int choice, const Competition &competition, const Club &club)
        : choice(choice), competition(competition), club(club)
    {
    }
    // Many entries go a record per step of a work: of the work running, or
    // of one of their own.
    ~EntryOutput()
    {
        if (entries.size() <= LongWork::MaxStepsPerTurn || LongWork::current()) {
            LongWork::letGo(entries);
            return;
        }
        LongWork work(QString(), entries.size());
        LongWork::letGo(entries);
    }
    EntryOutput(const EntryOutput &) = delete;
    EntryOutput &operator=(const EntryOutput &) = delete;

    DalvoDBList<ACCompetitorData> entries;
    // The output box's choice: 1 and 2 the score sheets (2 across), 4 the
    // entry form.
    const int choice;
    const Competition competition;
    const Club club;
    // Whether the user stopped a work of this output.
    bool cancelled = false;
};
