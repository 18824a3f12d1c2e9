/*
 * Holds an export to the entry limit and hands each accepted sheet to the virtual addEntry; the
 * defaults here refuse every sheet and write no file.
 */
#include "exchange/MeldeExporter.h"

#include "exchange/EntryFileLimits.h"

#include <QCoreApplication>

MeldeExporter::MeldeExporter(const QString &fileName, int count, int clubId)
    : fileName(fileName), count(count), clubId(clubId)
{
}

MeldeExporter::~MeldeExporter() = default;

bool MeldeExporter::addStarter(ACCompetitorSheet &sheet)
{
    ++m_offered;
    // The larger number decides: a count above the limit refuses the very first sheet, while a
    // count of 0 still stops at sheet MaxEntries + 1.
    const int sheets = qMax(count, m_offered);
    if (sheets > EntryFileLimits::MaxEntries) {
        error = QCoreApplication::translate("MeldeExporter", "Die Auswahl umfasst %1 Skarols; in eine Meldedatei schreibt das Programm höchstens %2, so viele "
                   "liest es auch wieder ein. Es wurde keine Datei geschrieben. Bitte exportieren Sie die Skarols "
                   "in mehreren Dateien zu höchstens %2.")
                    .arg(sheets)
                    .arg(EntryFileLimits::MaxEntries);
        return false;
    }
    return addEntry(sheet);
}

// Refuses without setting error, so finish() fills in the reason, keeping one already set by
// addStarter.
bool MeldeExporter::addEntry(ACCompetitorSheet &sheet)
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
