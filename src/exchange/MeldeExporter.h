#pragma once
// The base of the entry writers. The caller adds one score sheet after the
// other with addStarter and then destroys the writer, whose destructor
// writes the file; a refused sheet ends the export with the reason in error.

#include <QObject>
#include <QString>

class ACCompetitorSheet;

class MeldeExporter : public QObject
{
public:
    MeldeExporter(const QString &fileName, int count, int clubId);
    ~MeldeExporter() override;

    virtual bool addStarter(ACCompetitorSheet &sheet);
    // Writes the file whole after the last entry; false with the reason in
    // error when it was not written (an existing file then stays as it was).
    virtual bool finish();

    QString error;
    QString fileName;
    int count = 0;
    int clubId = 0;
};
