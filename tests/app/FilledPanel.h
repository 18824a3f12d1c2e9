#pragma once
// The main panel of a program window with score sheets stored and ticked
// for an output: one rider each, of the registering club, a competition
// named; and the export dialog answered.

#include "app/DalvoMainWindow.h"
#include "db/Athlete.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "registration/MeldeListeDB.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMainWindow>
#include <QTreeWidget>

namespace FilledPanel {

// The sheets of the panel ticked, its registering club one of theirs, the
// output chosen (1 the score sheets, 4 the entry form).
inline bool tickAll(DalvoMainWindow *panel, MeldeListeDB &db, int sheets, int choice = 1, int club = 0)
{
    const QStringList clubs = ShownRecords::stored(db, QStringLiteral("SELECT ID FROM vereine;"));
    if (clubs.isEmpty())
        return false;
    panel->clubBox()->selector()->setVerein(club ? club : clubs.first().toInt());
    panel->outputChoice()->button(choice)->setChecked(true);
    panel->sheetList()->flushUpdates();
    int ticked = 0;
    for (QTreeWidgetItemIterator it(panel->sheetList()->treeWidget()); *it; ++it, ++ticked)
        (*it)->setCheckState(0, Qt::Checked);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
    return ticked == sheets;
}

// The sheets stored with their club and riders; the club's id, 0 when that
// failed.
inline int storeSheets(MeldeListeDB &db, int sheets)
{
    Club club;
    club.setName(QStringLiteral("RSV Alpha"));
    club.Verband = QStringLiteral("BDR");
    club.contact.setVorname(QStringLiteral("Karl"));
    club.contact.setNachname(QStringLiteral("Kontakt"));
    club.contact.setEmail(QStringLiteral("karl@example.org"));
    if (db.insertVerein(club) <= 0 || !db.beginTransaction())
        return 0;
    for (int i = 0; i < sheets; ++i) {
        Athlete rider;
        rider.setVorname(QStringLiteral("Anna%1").arg(i));
        rider.setNachname(QStringLiteral("Adler"));
        rider.clubID = club.ID;
        rider.gender = 2;
        rider.birthDate = QDate(2000, 6, 1);
        rider.setNation(QStringLiteral("GER"));
        rider.uciId = QString::number(10012300000LL + i);
        rider.attributes = Athlete::RoleAthlete;
        const int person = db.insertAthlete(rider);
        ACCompetitorData entry = MeldeFixture::sheet(QStringLiteral("Anna%1 Adler").arg(i), 1, club.ID, {person});
        SheetFixture::setProgram(entry, QStringLiteral("1101a 1105a"));
        if (person < 0 || db.insertACCompetitor(entry) <= 0) {
            db.rollbackTransaction();
            return 0;
        }
    }
    return db.commitTransaction() ? club.ID : 0;
}

// The panel of the window with the sheets stored and ticked; null when
// that failed.
inline DalvoMainWindow *filled(QMainWindow &window, MeldeListeDB &db, int sheets, int choice = 1)
{
    const int club = storeSheets(db, sheets);
    if (!club)
        return nullptr;
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    if (!panel)
        return nullptr;
    WettkampfEdit *competition = panel->competitionBox();
    competition->chooser()->comboBox()->setEditText(QStringLiteral("Pokal"));
    competition->placeField()->setText(QStringLiteral("Ulm"));
    return tickAll(panel, db, sheets, choice, club) && panel->registeringClub().ID == club ? panel : nullptr;
}

// Answers the panel's export dialog (run through the dialog seam) with the
// format and the file the call gives, counted from 0.
inline void answerExport(TestSupport::ScriptedDialogs &dialogs, const std::function<QString(int)> &file, int format)
{
    auto calls = std::make_shared<int>(0);
    dialogs.onDialog = [file, format, calls](QDialog *dialog) {
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->setFilename(file((*calls)++));
        files->findChild<DalvoDBSelector *>()->setCurrentId(format);
        files->done(QDialog::Accepted);
        return files->result();
    };
}

inline void answerExport(TestSupport::ScriptedDialogs &dialogs, const QString &file, int format)
{
    answerExport(dialogs, [file](int) { return file; }, format);
}

} // namespace FilledPanel
