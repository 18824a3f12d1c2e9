// The score-sheet editor's inputs and its reactions to changes that other
// windows make to the database.

#include "editors/ACSheetEdit.h"

#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/ACAthleteSelectionTable.h"
#include "widgets/ACFigureSelectionTable.h"
#include "widgets/ACTeamSelector.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DisziplinArtSelector.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------ derived values

void ACSheetEdit::updateAgeClassesAndGender()
{
    // Runs first, because the gender it settles is part of the selector id built below.
    deriveGender();
    if (ageSelector) {
        // Packs gender and age class into one id, the class in the low eight bits: gender 2 with
        // age class 3 gives 515. slotAgeSelected() takes the id apart again, so both must use the
        // same packing.
        const int wanted = 256 * currentData.getGender() + currentData.getAgeClass();
        // Members that could not be read offer the empty choice alone.
        QList<DalvoDBString> choices;
        if (!sheet.ageClassChoices(choices))
            qWarning("ACSheetEdit: age classes not read: %s", qUtf8Printable(sheet.readFailure()));
        ageSelector->setEntries(choices);
        ageSelector->setCurrentId(wanted);
    }
    // The box has to be settled before the person choices, which read whether it is ticked.
    updateMultiClubBox();
    updatePersonChoices();
    fillDefaultName();
    // Clubs of members that could not be read are unknown: none is shown.
    SheetHeader header;
    clubLabel->setText(sheet.getHeader(&header) ? header.clubNames : QString());
    if (figureTable) {
        takeCurrent();
        figureTable->updateAll();
    }
}

// In six-person disciplines a gender once set stays when the athletes are
// all female; otherwise it follows the athletes, a mixed team counting as male.
void ACSheetEdit::deriveGender()
{
    // The gender is read from the members in sheet, so these must match the edited record first.
    takeCurrent();
    int gender = 0;
    // Members that could not be read leave the gender as it is.
    if (!sheet.team.gender(gender, TeamMembers::Athletes))
        return;
    // From here on only 2 means an all-female team; the 3 of a mixed team has become 1.
    if (gender == 3)
        gender = 1;
    // With gender 1 set and only female athletes, discipline class 2 keeps 1, whereas another
    // class changes it to 2. A gender still at 0 is filled in either way.
    const bool keep = currentData.getGender() != 0 && sheet.disciplineClass() == 2 && gender == 2;
    if (!keep) {
        currentData.setGender(gender);
        // Handed over once more so that sheet knows the new gender when the caller asks it for the
        // age classes.
        takeCurrent();
    }
}

void ACSheetEdit::updateMultiClubBox()
{
    // Without the blocker, setChecked() would send the box's signals as if the user had clicked
    // it. It is lifted on every way out, the early returns included.
    const QSignalBlocker blocker(sgBox);
    bool severalClubs = false;
    // Members or a permission that could not be read leave the box as it is.
    if (!sheet.team.isStartgemeinschaft(severalClubs))
        return;
    bool allowed = false;
    // With a team chosen, or athletes from more than one club, the tick follows from the members,
    // so the box shows it and is locked. This goes before the permission for the discipline:
    // athletes of clubs 4 and 7 tick the box even without a team.
    if (sheet.team.teamData().ID != 0 || severalClubs) {
        sgBox->setEnabled(false);
        sgBox->setChecked(severalClubs);
    } else if (!DalvoProps::startgemeinschaft(currentData.getDisci(), allowed)) {
        return;
    } else if (allowed) {
        // The tick itself is left alone, as here it is the user's own choice.
        sgBox->setEnabled(true);
    } else {
        sgBox->setEnabled(false);
        sgBox->setChecked(false);
    }
}

void ACSheetEdit::updatePersonChoices()
{
    const int teamID = sheet.team.teamData().ID;
    QList<int> clubs;
    // The clubs are read only when no team is chosen; with a team the list stays empty and the
    // team id alone is passed on.
    if (teamID == 0 && !sheet.team.clubIDs(clubs, TeamMembers::Athletes))
        return;
    // Club 0 is passed when the box is ticked or no club is known. With athletes of club 12 and no
    // team, a clear box gives offer(12, 0) and a ticked one offer(0, 0); team 5 gives offer(0, 5).
    athleteTable->offer(sgBox->isChecked() || clubs.isEmpty() ? 0 : clubs.first(), teamID);
}

void ACSheetEdit::fillDefaultName()
{
    // A name that is already there is never replaced, so this can run after each change of the
    // athletes.
    if (!sheet.data.name.isEmpty())
        return;
    // The check works on a copy, so the validity it sets does not end up in the edited record.
    ACTeamData team = currentData.team;
    team.validate();
    if (team.validity & TeamDataBase::BadAthletes)
        return;
    // The team's own name goes before one composed from the members.
    if (!team.name.isEmpty()) {
        nameEdit->setText(team.name);
        return;
    }
    // Members that could not be read propose no name.
    QString proposed;
    if (sheet.teamName(proposed, currentData, false))
        nameEdit->setText(proposed);
}

// ------------------------------------------------------------ inputs

void ACSheetEdit::slotPbBest(QString text)
{
    const int points = pointsFromString(text);
    // Checked before the value is narrowed to 16 bits, where 65536 would become 0.
    if (points > MaxBestPoints) {
        Dialogs::information(windowTitle(),
                             tr("Die persönliche Bestleistung kann höchstens <b>%1</b> Punkte betragen.")
                                 .arg(QString::fromLatin1(pointsText(MaxBestPoints))),
                             this);
        // Puts back the last accepted value; a best of 0 is shown as an empty field.
        bestEdit->setText(currentData.team.pbBest ? QString::fromLatin1(pointsText(currentData.team.pbBest))
                                                  : QString());
        return;
    }
    currentData.team.pbBest = quint16(points);
}

void ACSheetEdit::slotPbDate(QDate date)
{
    currentData.team.pbDate = date;
}

void ACSheetEdit::slotPbPlace(QString text)
{
    currentData.setPbPlace(text);
}

void ACSheetEdit::slotName(QString text)
{
    currentData.setName(text);
}

void ACSheetEdit::slotAhleteSelected()
{
    const QList<int> values = athleteTable->values();
    // The table row is the athlete's place in the record. Negative values are stored as 0, the
    // mark of an empty place that involvesAthlete() skips.
    for (int row = 0; row < values.size(); ++row)
        currentData.setAthlete(row, qMax(0, values.at(row)));
    updateAgeClassesAndGender();
}

void ACSheetEdit::slotAgeSelected(const DalvoDBString *age)
{
    if (!age) {
        currentData.setAgeClass(0);
    } else {
        // Undoes the packing of updateAgeClassesAndGender(): id 515 gives age class 3 and gender
        // 2. An id below 256 carries no gender and leaves the present one as it is.
        currentData.setAgeClass(age->ID & 0xff);
        if (age->ID / 256 != 0)
            currentData.setGender(age->ID / 256);
    }
    if (figureTable) {
        takeCurrent();
        figureTable->updateAll();
    }
}

void ACSheetEdit::slotGiven(double value)
{
    currentData.setGiven(value);
}

void ACSheetEdit::slotFiguresChanged()
{
    checksumLabel->setText(QString::asprintf("%08X", sheet.data.figures.checksum()));
    // Here the data flows from sheet into currentData, the reverse of takeCurrent(). The points
    // are worked out from the figures and replace a value entered through slotGiven().
    currentData.given = sheet.difficultyPoints();
    pointsLabel->setText(QString::fromLatin1(pointsText(currentData.given)));
    currentData.figures = sheet.data.figures;
    // Copied along with the figures so that the record's discipline stays the one they belong to.
    currentData.team.discipline = sheet.data.team.discipline;
}

void ACSheetEdit::slotTeamSelected(const DalvoDBString *entry)
{
    const int newID = entry ? entry->ID : 0;
    // Must be worked out before the new id is written into the record below, or it would always be
    // false.
    const bool changed = entry && newID != currentData.team.ID;
    // A team that could not be read would give the sheet its id with the
    // members of the one before.
    ACTeamData chosen;
    // Read before anything is changed, so that a failure leaves the edited record with its former
    // team and members.
    if (newID != 0 && meldeDb() && meldeDb()->getTeam(chosen, newID).failed()) {
        Dialogs::critical(windowTitle(), meldeDb()->readFailure(), this);
        return;
    }
    currentData.team.ID = newID;
    athleteTable->setSingleTeam(newID);
    // Without a team the athletes entered so far stay in the record, and only the values derived
    // from them are worked out again.
    if (newID == 0) {
        updateAgeClassesAndGender();
        return;
    }
    if (chosen.ID == newID)
        currentData.team = chosen;
    const QString teamName = currentData.team.name;
    // The user is asked only after a real change of team, and only when the field holds a name
    // that differs from the team's.
    if (changed && !nameEdit->text().isEmpty() && nameEdit->text() != teamName) {
        DialogRequest request;
        request.icon = QMessageBox::Question;
        request.text = tr("Wollen Sie den Name des Skarols an den Teamnamen anpassen?") + QStringLiteral("<p>")
            + nameEdit->text() + QStringLiteral("<b> --> ") + teamName + QStringLiteral("</b>");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        if (Dialogs::show(request, this) == QMessageBox::Yes)
            nameEdit->setText(teamName);
    }
    athleteTable->setValues(currentData.team.athletes);
}

void ACSheetEdit::slotDisziChanged(DISZIPLINART diszi)
{
    const int discipline = diszi == 0 ? 1 : diszi;
    // Also ends a repeated report of the discipline already set, so that setting the selectors
    // below cannot start the change again.
    if (discipline == currentData.getDisci())
        return;
    // With false the record may refuse the change; true forces it once the user has agreed.
    if (!currentData.setDisci(discipline, false)) {
        const QString text = tr("Vor dem Wechsel der Disziplin müssen alle Übungen gelöscht werden!");
        if (ask(QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Ok)
            currentData.setDisci(discipline, true);
    }
    athleteTable->setRowLimit(currentData.team.maxAthletes());
    // Read back from the record instead of using the requested value, so the selector returns to
    // the former discipline when the change was refused.
    if (disciplineSelector)
        disciplineSelector->setDiszi(currentData.getDisci());
    teamSelector->setDiszi(currentData.getDisci());
    {
        // The clearing sends no signal, so the name in the record is emptied separately below. It
        // has to be empty for fillDefaultName() to propose one that suits the new discipline.
        const QSignalBlocker blocker(nameEdit);
        nameEdit->clear();
    }
    currentData.setName(QString());
    updateAll();
}

// ------------------------------------------------------------ changes elsewhere

void ACSheetEdit::slotSheetChanged(const RecordIds &IDs)
{
    // A sheet with ID 0 is not stored yet, so no change elsewhere can concern it.
    if (currentData.ID == 0 || !IDs.contains(currentData.ID) || !meldeDb())
        return;
    ACCompetitorData stored;
    const RecordRead read = meldeDb()->getACCompetitor(stored, currentData.ID);
    if (read.failed()) {
        Dialogs::critical(windowTitle(), meldeDb()->readFailure(), this);
        return;
    }
    if (!read.found() || stored == currentData)
        return;
    // The box offers only OK: the stored record then replaces the edited one, including input not
    // yet saved.
    ask(QMessageBox::Warning, tr("Skarol NEU aus der Datenbank übernommen !"));
    currentData = stored;
    updateAll();
}

void ACSheetEdit::slotSheetRemoved(const RecordIds &IDs)
{
    if (currentData.ID == 0 || !IDs.contains(currentData.ID))
        return;
    const QString text = tr("Der Datensatz wurde in der Datenbank gelöscht!<br>Was sollen mit den hier "
                            "angezeigten/eingegebenen Werten passieren? ");
    if (ask(QMessageBox::Warning, text, QMessageBox::Discard | QMessageBox::Save, QMessageBox::Discard)
        == QMessageBox::Save) {
        // The old record is gone, so the ID is cleared to make store() insert the sheet anew. If
        // save() stops, the editor stays open with an unsaved new sheet.
        currentData.ID = 0;
        save();
        return;
    }
    // Both copies are set equal to the edited record before closing, so that the discarded input
    // no longer counts as a change.
    savedData = currentData;
    shownData = currentData;
    close();
}

void ACSheetEdit::slotTeamChanged(const RecordIds &IDs)
{
    if (currentData.team.ID == 0 || !IDs.contains(currentData.team.ID) || !meldeDb())
        return;
    ACTeamData stored;
    const RecordRead read = meldeDb()->getTeam(stored, currentData.team.ID);
    if (read.failed()) {
        Dialogs::critical(windowTitle(), meldeDb()->readFailure(), this);
        return;
    }
    if (!read.found())
        return;
    // Only the best performance with its date and place is taken over; the members and the name
    // stay as edited here.
    currentData.team.pbDate = stored.pbDate;
    currentData.team.pbPlace = stored.pbPlace;
    currentData.team.pbBest = stored.pbBest;
    updateAll();
}

bool ACSheetEdit::involvesClub(const RecordIds &IDs)
{
    takeCurrent();
    QList<int> clubs;
    // Clubs of members that could not be read may be any: show again.
    if (!sheet.team.clubIDs(clubs, TeamMembers::Athletes))
        return true;
    return std::any_of(IDs.cbegin(), IDs.cend(), [&clubs](int id) { return clubs.contains(id); });
}

bool ACSheetEdit::involvesAthlete(const RecordIds &IDs) const
{
    const QList<int> &athletes = currentData.team.athletes;
    // Empty places hold 0 and are left out, so they cannot match an id in the list. The record is
    // read directly, without bringing sheet up to date.
    return std::any_of(athletes.cbegin(), athletes.cend(), [&IDs](int id) { return id != 0 && IDs.contains(id); });
}

void ACSheetEdit::slotVereinChanged(const RecordIds &IDs)
{
    if (involvesClub(IDs))
        updateAll();
}

void ACSheetEdit::slotVereinRemoved(const RecordIds &IDs)
{
    // Handled like a changed club: this slot takes nothing out of the record itself and only has
    // it shown again.
    if (involvesClub(IDs))
        updateAll();
}

void ACSheetEdit::slotSportlerChanged(const RecordIds &IDs)
{
    if (involvesAthlete(IDs))
        updateAll();
}

void ACSheetEdit::slotSportlerRemoved(const RecordIds &IDs)
{
    if (involvesAthlete(IDs))
        updateAll();
}

void ACSheetEdit::undoAll()
{
    currentData = savedData;
    updateAll();
    // As in save(), taken last, so that values filled in while showing the restored record do not
    // count as changes.
    shownData = currentData;
}
