#pragma once
// The base of the entry writers. The caller adds one score sheet after the
// other with addStarter and then writes the file whole with finish(); a
// refused sheet ends the export with the reason in error, and discard()
// then keeps the writer from writing anything. More sheets than a file
// takes (EntryFileLimits) are refused at the first, before anything is
// written, whatever the format.

#include <QObject>
#include <QString>

class ACCompetitorSheet;

class MeldeExporter : public QObject
{
public:
    MeldeExporter(const QString &fileName, int count, int clubId);
    ~MeldeExporter() override;

    bool addStarter(ACCompetitorSheet &sheet);
    // Writes the file whole after the last entry; false with the reason in
    // error when it was not written (an existing file then stays as it was).
    virtual bool finish();
    // Drops what was collected: nothing is written, not even when the
    // writer is destroyed, and an existing file stays as it was.
    virtual void discard() {}
    // Once the file is written or discarded: lets what the writer holds of
    // the entries go, in steps of the work now running.
    virtual void letGo() {}

    QString error;
    QString fileName;
    int count = 0;
    int clubId = 0;

protected:
    // Adds one sheet in the writer's format.
    virtual bool addEntry(ACCompetitorSheet &sheet);

private:
    int m_offered = 0;
};
