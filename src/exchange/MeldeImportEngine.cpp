#include "exchange/MeldeImportEngine.h"

#include "files/CancellableWork.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/MeldeImporter.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/DalvoDBListing.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>

MeldeImportEngine::MeldeImportEngine() = default;

MeldeImportEngine::~MeldeImportEngine() = default;

void MeldeImportEngine::importError(ACCompetitorSheet &sheet)
{
    messageBox(tr("Import Error\nSkName='%1'\n\n%2").arg(sheet.data.name, sheet.errorText),
               QMessageBox::Critical, Qt::PlainText);
}

void MeldeImportEngine::editSheet(ACCompetitorSheet &sheet)
{
    Q_UNUSED(sheet)
}

bool MeldeImportEngine::sheetProgress(int done, int total)
{
    return progress(Sheets, done, total);
}

bool MeldeImportEngine::importSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook)
{
    const bool result = runSheets(reader, db, rulebook);
    tellReport();
    return result;
}

bool MeldeImportEngine::runSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook)
{
    LongWork work(tr("Die Meldung wird importiert ..."), 0);
    CancellableWork cancellable(tr("Import abbrechen"));
    m_showReport = false;
    const bool result = runImport(reader, db, rulebook);
    // The lists take the stored records under the run's progress, before
    // the report opens: it is painted at once instead of after they are
    // filled inside its loop.
    work.phase(tr("Die Listen werden aktualisiert ..."), 0);
    DalvoDBListing::flushAll();
    return result;
}

void MeldeImportEngine::letGoRecords()
{
    LongWork::letGo(m_sheetSteps);
    LongWork::letGo(entries);
    LongWork::letGo(athletes);
    LongWork::letGo(clubs);
}

void MeldeImportEngine::tellReport()
{
    if (m_showReport)
        messageBox(report, QMessageBox::Information);
    m_showReport = false;
}

bool MeldeImportEngine::runImport(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook)
{
    sheetIds.clear();
    entries.clear();
    m_sheetSteps.clear();
    m_editorSaved.clear();
    m_identical = 0;
    m_readFailure.clear();
    m_seriesEnded = false;
    if (!importAddressPart(reader, db))
        return false;
    if (entries.isEmpty()) {
        error = tr("Die Datei <b>%1</b> enthält kein Skarol; gespeichert wurden nur ihre Vereine und Sportler.")
                    .arg(richTextValue(QDir::toNativeSeparators(reader->chosenFile())))
            + QStringLiteral("<br><br>") + reader->error;
        qDebug().noquote() << error;
        return true;
    }
    if (!checkRulebookVersion(rulebook, reader->ReglementVersion()))
        return endRequested() ? cancel() : refuseSheets();
    if (!db->beginTransaction())
        return failSheets(richTextValue(db->userError()));
    storeSheets(db, rulebook);
    if (m_cancelled || endRequested()) {
        db->rollbackTransaction();
        return cancel();
    }
    if (!m_readFailure.isEmpty()) {
        db->rollbackTransaction();
        return failSheets(m_readFailure);
    }
    if (!db->commitTransaction())
        return failSheets(richTextValue(db->userError()));
    showSheetSteps(db, rulebook);
    if (endRequested())
        return takeBackSheets(db);
    report += tr("<br><b>%1 neue</b> Skarols übernommen<br><b>%2 identische</b> Skarols ignoriert<br>")
                  .arg(sheetIds.size())
                  .arg(m_identical);
    // Whatever became of a sheet (discarded in its editor, left when the
    // user ended the series, failed its checks or its store), it is new,
    // identical or not stored: the three add up to the file's entries.
    const int notStored = entries.size() - sheetIds.size() - m_identical;
    if (notStored > 0)
        report += tr("<b>%1</b> Skarols <b>nicht übernommen</b><br>").arg(notStored);
    if (!m_readFailure.isEmpty()) {
        report += tr("<br><b>Weitere</b> Skarols wurden nicht übernommen: %1<br>").arg(m_readFailure);
        error = reportLines();
        return false;
    }
    m_showReport = true;
    return true;
}

// Clubs, persons and teams are stored together or not at all.
bool MeldeImportEngine::importAddressPart(MeldeImporter *reader, MeldeListeDB *db)
{
    if (!db->beginTransaction()) {
        error = richTextValue(db->userError());
        return false;
    }
    if (!importAddresses(reader, db)) {
        db->rollbackTransaction();
        keepEditorSaves(db);
        return false;
    }
    if (!importTeams(reader, db) || endRequested()) {
        db->rollbackTransaction();
        reportNothingStored();
        error += reportLines();
    } else if (db->commitTransaction()) {
        return true;
    } else {
        error = richTextValue(db->userError());
        reportNothingStored();
    }
    entries.clear();
    keepEditorSaves(db);
    return false;
}

void MeldeImportEngine::noSheetsStored(const QString &reason)
{
    sheetIds.clear();
    m_sheetSteps.clear();
    report += tr("<br><b>Keine</b> Skarols übernommen: %1<br>").arg(reason);
}

bool MeldeImportEngine::refuseSheets()
{
    noSheetsStored(tr("das Reglement der Meldung wurde abgelehnt."));
    m_showReport = true;
    return false;
}

bool MeldeImportEngine::cancel()
{
    noSheetsStored(tr("der Import wurde abgebrochen."));
    error = tr("Der Import wurde abgebrochen.") + reportLines();
    return false;
}

// Cancelled after the sheets that needed nobody were stored: they are
// removed again, with every sheet stored on the user's answer; what the
// user saved in an editor stays, as it does in the address phase.
bool MeldeImportEngine::takeBackSheets(MeldeListeDB *db)
{
    QList<int> kept;
    bool removed = db->beginTransaction();
    const bool began = removed;
    for (int id : qAsConst(sheetIds)) {
        if (m_editorSaved.contains(id))
            kept << id;
        else
            removed = removed && db->removeStarter(id);
    }
    if (removed)
        removed = db->commitTransaction();
    else if (began)
        db->rollbackTransaction();
    if (!removed) {
        report += tr("<br>Die Skarols dieses Imports konnten <b>nicht</b> wieder entfernt werden: %1<br>"
                         "Sie können sie in der Liste der Skarols löschen.<br>")
                      .arg(richTextValue(db->userError()));
        error = tr("Der Import wurde abgebrochen.") + reportLines();
        return false;
    }
    cancel();
    sheetIds = kept;
    if (!kept.isEmpty())
        error += tr("<b>%1</b> Skarols, die Sie im Editor gespeichert haben, bleiben gespeichert; Sie können sie in der "
                        "Liste der Skarols löschen.<br>")
                     .arg(kept.size());
    return false;
}

// The sheets could not be stored (a full disk) or the stored ones not read:
// one message says what of the file was stored all the same, and why no
// sheet (or none after the failed read) was.
bool MeldeImportEngine::failSheets(const QString &reason)
{
    noSheetsStored(reason);
    error = reportLines();
    return false;
}

void MeldeImportEngine::storeSheets(MeldeListeDB *db, ReglementDB *rulebook)
{
    ACCompetitorSheet sheet(db, rulebook, Competition());
    m_cancelled = false;
    for (int i = 0; i < entries.size(); ++i) {
        if (!sheetProgress(i, entries.size()) || endRequested()) {
            m_cancelled = true;
            return;
        }
        // A sheet that the database failed to store (a full disk) fails the
        // run's transaction: none of the run can be stored any more, and the
        // commit reports why.
        if (db->transactionFailed())
            return;
        sheet.setCompetitor(entries.at(i));
        // A sheet whose team could not be read is neither checked nor
        // stored: the run stops and says why.
        if (!sheet.membersRead()) {
            readFailed(sheet);
            return;
        }
        QString renamed;
        if (!renameSheet(sheet, renamed))
            return;
        if (!renamed.isEmpty())
            m_sheetSteps.append({sheet.data, SheetStep::RenamedTeam, renamed});
        if (!sheet.testAll(false)) {
            m_sheetSteps.append({sheet.data, SheetStep::FailedChecks, QString()});
            continue;
        }
        // The editors of interactive mode store one sheet after the other:
        // each is compared with the sheets stored before it.
        if (interactive) {
            m_sheetSteps.append({sheet.data, SheetStep::Editor, QString()});
            continue;
        }
        const int duplicate = duplicateOf(sheet, false);
        if (duplicate == ReadFailed)
            return;
        if (duplicate == AsksUser) {
            m_sheetSteps.append({sheet.data, SheetStep::Duplicate, QString()});
            continue;
        }
        if (duplicate != 0) {
            ++m_identical;
            continue;
        }
        if (!sheet.testAndSave())
            m_sheetSteps.append({sheet.data, SheetStep::StoreError, richTextValue(db->userError())});
        if (sheet.data.ID > 0)
            sheetIds.append(sheet.data.ID);
    }
    sheetProgress(entries.size(), entries.size());
}

void MeldeImportEngine::showSheetSteps(MeldeListeDB *db, ReglementDB *rulebook)
{
    ACCompetitorSheet sheet(db, rulebook, Competition());
    for (const SheetStep &step : qAsConst(m_sheetSteps)) {
        // The sheets still to be decided wait for nobody: they are not
        // stored, and nobody is asked about them.
        if (CancellableWork::stopRequested())
            break;
        const bool waitsForUser = step.kind != SheetStep::RenamedTeam && step.kind != SheetStep::StoreError;
        if (m_seriesEnded && waitsForUser)
            continue;
        if (!showSheetStep(sheet, step))
            break;
    }
    m_sheetSteps.clear();
}

// False when the stored sheets could not be read: what follows is not shown.
bool MeldeImportEngine::showSheetStep(ACCompetitorSheet &sheet, const SheetStep &step)
{
    if (step.kind == SheetStep::RenamedTeam) {
        tellRenamed(step.text);
        return true;
    }
    if (step.kind == SheetStep::StoreError) {
        messageBox(step.text, QMessageBox::Critical);
        return true;
    }
    sheet.setCompetitor(step.entry);
    const int duplicate = step.kind == SheetStep::FailedChecks ? 0 : checkDuplicateSheet(sheet);
    if (duplicate == ReadFailed)
        return false;
    if (duplicate != 0 && step.kind != SheetStep::FailedChecks) {
        ++m_identical;
        return true;
    }
    if (step.kind == SheetStep::Duplicate) {
        storeDecidedSheet(sheet);
    } else {
        if (step.kind == SheetStep::FailedChecks) {
            sheet.testAll(false);
            importError(sheet);
        } else {
            editSheet(sheet);
        }
        if (sheet.data.ID > 0)
            m_editorSaved.append(sheet.data.ID);
    }
    if (sheet.data.ID > 0)
        sheetIds.append(sheet.data.ID);
    return true;
}

void MeldeImportEngine::storeDecidedSheet(ACCompetitorSheet &sheet)
{
    if (!sheet.testAndSave())
        messageBox(richTextValue(sheet.db->userError()), QMessageBox::Critical);
}
