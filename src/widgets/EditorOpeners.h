#pragma once
// How the record lists open the record editors, which live in a higher
// layer: each opener raises the editor already open for the record (unless a
// copy is asked for) or builds, shows and raises a new one. The application
// installs the real openers at start-up; without them nothing opens.

class AddressDB;
class DalvoDialog;

class EditorOpeners
{
public:
    virtual ~EditorOpeners() = default;

    virtual DalvoDialog *openSheetEditor(AddressDB *db, void *data, int id, bool copy,
                                         bool handwertung) = 0;
    virtual DalvoDialog *openTeamEditor(AddressDB *db, const void *data, int id, bool copy) = 0;
    // A new person starts in clubId; 0 or less means the configured home club.
    virtual DalvoDialog *openPersonEditor(AddressDB *db, void *data, int id, bool copy,
                                          int clubId) = 0;
    virtual DalvoDialog *openClubEditor(AddressDB *db, void *data, int id, bool copy) = 0;

    // The installed openers, or null. Returns the previous ones; the caller
    // keeps ownership.
    static EditorOpeners *install(EditorOpeners *openers);
    static EditorOpeners *instance();
};
