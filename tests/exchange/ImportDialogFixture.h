#pragma once
// Imports a file the way a user does: the name handed to the import dialog
// (as from the command line), the file dialog accepted with the type it
// detected and the interactive switch on, so that the summary question is
// asked through the dialog seam and every new record goes to its editor.

#include "exchange/DateiDialog.h"
#include "exchange/ImportEditors.h"
#include "exchange/MeldeImportDialog.h"
#include "ImportFixture.h"
#include "sheet/ACCompetitorSheet.h"

#include <QTimer>
#include <QtTest>

namespace ImportDialogFixture {

struct Counts
{
    int clubs = -1;
    int persons = -1;
    int teams = -1;
    int sheets = -1;
    bool operator==(const Counts &o) const
    {
        return clubs == o.clubs && persons == o.persons && teams == o.teams && sheets == o.sheets;
    }
};

inline Counts counts(MeldeListeDB &db)
{
    using ImportFixture::rowCount;
    return {rowCount(db, "vereine"), rowCount(db, "sportler"), rowCount(db, "Teams"), rowCount(db, "starter")};
}

inline char *toString(const Counts &c)
{
    return QTest::toString(QStringLiteral("clubs %1, persons %2, teams %3, sheets %4")
                               .arg(c.clubs).arg(c.persons).arg(c.teams).arg(c.sheets));
}

// Stands in for a user who saves every record editor of the import
// unchanged, while it lives: the records are stored as the file has them.
class SavingEditors
{
public:
    SavingEditors() : m_previous(ImportEditors::instance())
    {
        ImportEditors &editors = ImportEditors::instance();
        editors.editClub = [](AddressDB *db, Club &club) { club.ID = db->insertVerein(club); };
        editors.editAthlete = [](AddressDB *db, Athlete &athlete) { athlete.ID = db->insertAthlete(athlete); };
        editors.editSheet = [](ACCompetitorSheet &sheet, bool) {
            sheet.testAndSave();
            return true;
        };
    }
    ~SavingEditors() { ImportEditors::instance() = m_previous; }

private:
    ImportEditors m_previous;
};

// Returns the file type the dialog was accepted with.
inline int importAsUser(const QString &file, MeldeListeDB &db, ReglementDB &rules)
{
    SavingEditors editors;
    MeldeImportDialog import(false);
    QTimer::singleShot(0, &import, [&import] {
        import.fileDialog()->setInteractive(true);
        import.fileDialog()->accept();
    });
    import.importFiles({file}, &db, &rules);
    return import.fileDialog() ? import.fileDialog()->getFormat(true) : -1;
}

} // namespace ImportDialogFixture
