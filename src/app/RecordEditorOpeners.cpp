/*
 * Routes each request to open a record: teams, persons and clubs go to free functions, score
 * sheets to a callable supplied at installation.
 */
#include "app/RecordEditorOpeners.h"

#include "db/MissingHook.h"
#include "editors/SportlerEdit.h"
#include "editors/TeamEdit.h"
#include "editors/VereinEdit.h"

RecordEditorOpeners::RecordEditorOpeners(SheetOpener sheetOpener) : sheetOpener(std::move(sheetOpener)) {}

DalvoDialog *RecordEditorOpeners::openSheetEditor(AddressDB *db, void *data, int id, bool copy, bool handwertung)
{
    if (sheetOpener)
        return sheetOpener(db, data, id, copy, handwertung);
    reportMissingHook("RecordEditorOpeners::sheetOpener");
    return nullptr;
}

DalvoDialog *RecordEditorOpeners::openTeamEditor(AddressDB *db, const void *data, int id, bool copy)
{
    // The leading :: picks the free function; without it the name would find this method, which
    // would call itself without end.
    return ::openTeamEditor(db, data, id, copy);
}

DalvoDialog *RecordEditorOpeners::openPersonEditor(AddressDB *db, void *data, int id, bool copy, int clubId)
{
    return ::openPersonEditor(db, data, id, copy, clubId);
}

DalvoDialog *RecordEditorOpeners::openClubEditor(AddressDB *db, void *data, int id, bool copy)
{
    return ::openClubEditor(db, data, id, copy);
}

RecordEditorOpeners *installEditorOpeners(RecordEditorOpeners::SheetOpener sheetOpener)
{
    static RecordEditorOpeners openers;
    // Assigning into the static object keeps its address, so pointers returned earlier stay valid;
    // a call without an opener clears the one set before.
    openers = RecordEditorOpeners(std::move(sheetOpener));
    EditorOpeners::install(&openers);
    return &openers;
}
