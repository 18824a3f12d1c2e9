#include "exchange/MeldeExporter.h"

MeldeExporter::MeldeExporter(const QString &fileName, int count, int clubId)
    : fileName(fileName), count(count), clubId(clubId)
{
}

MeldeExporter::~MeldeExporter() = default;

bool MeldeExporter::addStarter(ACCompetitorSheet &sheet)
{
    Q_UNUSED(sheet)
    return false;
}
