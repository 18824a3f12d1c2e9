#include "exchange/MeldeImportEngine.h"

#include "db/DalvoHelpers.h"
#include "db/Dialogs.h"
#include "exchange/MeldeImporter.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QCoreApplication>
#include <QDebug>

MeldeImportEngine::MeldeImportEngine() = default;

MeldeImportEngine::~MeldeImportEngine() = default;

void MeldeImportEngine::importError(ACCompetitorSheet &sheet)
{
    messageBox(tr("Import Error\nSkName='%1'\n\n%2").arg(sheet.data.name, sheet.errorText),
               QMessageBox::Critical);
}

void MeldeImportEngine::editSheet(ACCompetitorSheet &sheet)
{
    Q_UNUSED(sheet)
}

bool MeldeImportEngine::sheetProgress(int done, int total)
{
    Q_UNUSED(done)
    Q_UNUSED(total)
    return true;
}

bool MeldeImportEngine::importSheets(MeldeImporter *reader, MeldeListeDB *db, ReglementDB *rulebook)
{
    sheetIds.clear();
    entries.clear();
    m_editorCalls.clear();
    if (db && !db->beginTransaction()) {
        error = db->lastError();
        return false;
    }
    if (!importAddresses(reader, db)) {
        if (db)
            db->rollbackTransaction();
        return false;
    }
    importTeams(reader, db);
    if (entries.isEmpty()) {
        error = tr("keinen 'Starter' gefunden.") + QStringLiteral("<br><br>") + reader->error;
        qDebug().noquote() << error;
        return commit(db);
    }
    if (!checkRulebookVersion(rulebook, reader->ReglementVersion()))
        return refuse(db);
    const int identical = storeSheets(db, rulebook);
    if (m_cancelled)
        return cancel(db);
    if (!commit(db)) {
        messageBox(report, QMessageBox::Information);
        return false;
    }
    openEditors(db, rulebook);
    report += tr("<br><b>%1 neue</b> Skarols übernommen<br><b>%2 identische</b> Skarols ignoriert<br>")
                  .arg(sheetIds.size())
                  .arg(identical);
    messageBox(report, QMessageBox::Information);
    return true;
}

bool MeldeImportEngine::refuse(MeldeListeDB *db)
{
    db->rollbackTransaction();
    sheetIds.clear();
    reportNothingStored();
    messageBox(report, QMessageBox::Information);
    return false;
}

bool MeldeImportEngine::cancel(MeldeListeDB *db)
{
    db->rollbackTransaction();
    sheetIds.clear();
    m_editorCalls.clear();
    error = tr("Der Import wurde abgebrochen: es wurde nichts gespeichert.");
    reportNothingStored();
    return false;
}

bool MeldeImportEngine::commit(MeldeListeDB *db)
{
    if (db->commitTransaction())
        return true;
    error = db->lastError();
    sheetIds.clear();
    m_editorCalls.clear();
    reportNothingStored();
    return false;
}

int MeldeImportEngine::storeSheets(MeldeListeDB *db, ReglementDB *rulebook)
{
    ACCompetitorSheet sheet(db, rulebook, Competition());
    int identical = 0;
    m_cancelled = false;
    for (int i = 0; i < entries.size(); ++i) {
        if (!sheetProgress(i, entries.size())) {
            m_cancelled = true;
            return identical;
        }
        const ACCompetitorData &entry = entries.at(i);
        sheet.setCompetitor(entry);
        prepareSheet(sheet);
        if (!sheet.testAll(false)) {
            m_editorCalls.append({sheet.data, true});
            continue;
        }
        if (checkDuplicateSheet(sheet) != 0) {
            ++identical;
            continue;
        }
        if (interactive) {
            m_editorCalls.append({sheet.data, false});
            continue;
        }
        if (!sheet.testAndSave())
            messageBox(db->lastError(), QMessageBox::Critical);
        if (sheet.data.ID > 0)
            sheetIds.append(sheet.data.ID);
    }
    sheetProgress(entries.size(), entries.size());
    return identical;
}

void MeldeImportEngine::openEditors(MeldeListeDB *db, ReglementDB *rulebook)
{
    ACCompetitorSheet sheet(db, rulebook, Competition());
    for (const EditorCall &call : qAsConst(m_editorCalls)) {
        sheet.setCompetitor(call.entry);
        if (call.failedChecks) {
            sheet.testAll(false);
            importError(sheet);
        } else {
            editSheet(sheet);
        }
        if (sheet.data.ID > 0)
            sheetIds.append(sheet.data.ID);
    }
    m_editorCalls.clear();
}
