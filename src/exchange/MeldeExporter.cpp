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

bool MeldeExporter::finish()
{
    // The base writes no format: it never reports a file as written.
    if (error.isEmpty())
        error = QStringLiteral("%1: no writer for this format").arg(fileName);
    return false;
}
