#pragma once
// The record editors behind the lists' opener interface. The score-sheet
// editor is handed in by whoever builds it; without it, opening a sheet is
// reported as a fault of the program.

#include "widgets/EditorOpeners.h"

#include <functional>

class RecordEditorOpeners : public EditorOpeners
{
public:
    using SheetOpener = std::function<DalvoDialog *(AddressDB *db, void *data, int id, bool copy, bool handwertung)>;

    explicit RecordEditorOpeners(SheetOpener sheetOpener = {});

    DalvoDialog *openSheetEditor(AddressDB *db, void *data, int id, bool copy, bool handwertung) override;
    DalvoDialog *openTeamEditor(AddressDB *db, const void *data, int id, bool copy) override;
    DalvoDialog *openPersonEditor(AddressDB *db, void *data, int id, bool copy, int clubId) override;
    DalvoDialog *openClubEditor(AddressDB *db, void *data, int id, bool copy) override;

    bool opensSheets() const { return bool(sheetOpener); }

private:
    SheetOpener sheetOpener;
};

// Installs the process-wide openers once (later calls only replace the
// score-sheet opener) and returns them. Called by the main window at start.
RecordEditorOpeners *installEditorOpeners(RecordEditorOpeners::SheetOpener sheetOpener = {});
