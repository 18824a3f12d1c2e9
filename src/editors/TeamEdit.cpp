/*
 * Keeps a team as two records, the one being edited and the one last stored, and holds the inputs
 * and the database in step with them. Inputs write their values straight into the edited record; a
 * change of members or discipline works out gender, age classes, SG box and club filter again.
 * Saving runs four checks in a fixed order before it writes, after which both records are equal.
 * The database's change and removal signals enter through two slots, which reload the record or
 * settle whether it is kept.
 */
#include "editors/TeamEdit.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "editors/RecordEditorSteps.h"
#include "registration/ACTeam.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/Skarol.h"
#include "ui/DalvoTouchArea.h"
#include "ui/ProgramCalendar.h"
#include "widgets/AthleteSelectionTable.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DisziplinArtSelector.h"
#include "widgets/EmailEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Up to 399 points with two decimals, comma or point; shared by all editors.
QValidator *pointsValidator()
{
    // Up to two digits, or three that start with 0 to 3: 85,5 and 399.99 pass, 400 is refused at
    // its last digit, and an empty input is valid. The object is static because a line edit does
    // not take ownership of its validator.
    static QRegularExpressionValidator validator(
        QRegularExpression(QStringLiteral("(\\d{0,2}|[0-3]\\d{2})([,.]\\d{0,2})?")));
    return &validator;
}

QDate today()
{
    return Clock::now().date();
}

QString itemList(const QString &messages)
{
    // Empty lines are dropped, so text of nothing but line breaks also gives an empty result,
    // which confirmRules takes as no hints.
    const QStringList lines = messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QString();
    QString list = QStringLiteral("<p><ul>");
    for (const QString &line : lines)
        list += QStringLiteral("<li>") + line + QStringLiteral("</li>");
    return list + QStringLiteral("</ul>");
}

} // namespace

// meldeDB is the same database seen as a registration database. It is null when db is of another
// kind; then no team is read and no change signals are connected.
TeamEdit::TeamEdit(AddressDB *db, const void *data, int id, bool copy)
    : DalvoDialog(nullptr, db, const_cast<void *>(data)), meldeDB(qobject_cast<MeldeListeDB *>(db))
{
    setSizeGripEnabled(false);
    setWindowTitle(QString::asprintf("%s Teams", "Tessro2008-Qt"));
    // Loading comes first because its outcome decides whether the dialog is built at all. After a
    // failed read the widget pointers stay null and no signal is connected here.
    loadTeam(id, copy);
    // Not built for a team that could not be read: its opener throws it away.
    if (!unread.isEmpty())
        return;
    auto *area = new DalvoTouchArea(this);
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    auto *form = new QFormLayout;
    form->setSpacing(5);
    form->setLabelAlignment(Qt::AlignRight);
    box->addLayout(form);
    createForm(form);
    createTables(box);
    addNextRecordRow(this, box);
    area->setWidget(content);
    if (meldeDB) {
        connect(meldeDB, &MeldeListeDB::signalTeamChanged, this, &TeamEdit::slotTeamChanged);
        connect(meldeDB, &MeldeListeDB::signalTeamRemoved, this, &TeamEdit::slotTeamRemoved);
    }
    connect(DalvoProps::instance(), &DalvoProps::displayFormatChanged, this, &TeamEdit::showInCurrentFormat);
    updateAll();
    // This also covers an id that was not found, as loadTeam leaves a cleared record for it. A
    // copy skips the step: its saved record stays the one loaded, so the copy differs from it.
    if (current.ID == 0 && !copy)
        startFromShownRecord(current, saved);
}

ReglementDB *TeamEdit::rules() const
{
    // The base class keeps the rulebook as an untyped pointer, so the cast relies on the caller
    // having passed a ReglementDB. A null pointer stays null, which createForm allows for.
    return static_cast<ReglementDB *>(data);
}

void TeamEdit::loadTeam(int id, bool copy)
{
    current.clear();
    // Without a positive id or a registration database nothing is read and the result counts as
    // missing. Missing starts an empty team; a failed read also leaves its reason in unread, which
    // stops the constructor.
    const RecordRead read = id > 0 && meldeDB ? meldeDB->getTeam(current, id) : RecordRead::Missing;
    if (!read.found()) {
        if (read.failed())
            unread = meldeDB->readFailure();
        current.clear();
        current.discipline = 1;
    }
    // Taken before the copy is renamed, so that the new name and the ID of 0 count as changes.
    saved = current;
    if (copy) {
        // An ID of 0 makes store insert a new team, so the original is not overwritten.
        current.ID = 0;
        current.setName(QStringLiteral("Kopie: ") + current.name);
    }
}

void TeamEdit::createForm(QFormLayout *form)
{
    nameEdit = new QLineEdit;
    connect(nameEdit, &QLineEdit::textChanged, this, &TeamEdit::slotName);
    form->addRow(AddressDB::fieldLabel(16) + QStringLiteral(":"), nameEdit);

    // Without a rulebook the selector starts with no disciplines.
    const QList<DalvoDBString> disciplines = rules() ? rules()->getDisziplinen() : QList<DalvoDBString>();
    discipline = new DisziplinArtSelector(nullptr, disciplines, 0, true);
    discipline->layout()->setSpacing(0);
    discipline->layout()->setContentsMargins(0, 0, 0, 0);
    connect(discipline, &DisziplinArtSelector::signalDisziChanged, this, &TeamEdit::DisziChanged);
    form->addRow(Skarol::labelText(15), discipline);

    ageClass = new DalvoDBSelector(nullptr, 0, -1);
    connect(ageClass, &DalvoDBSelector::entrySelected, this, &TeamEdit::ageSelected);
    form->addRow(tr("Altersklasse:"), ageClass);

    email = new EmailEdit;
    connect(email, &QLineEdit::textChanged, this, &TeamEdit::slotEmail);
    form->addRow(AddressDB::fieldLabel(7), email);

    auto *gap = new QWidget;
    gap->setMinimumHeight(20);
    form->addRow(gap);
    form->addRow(Skarol::labelText(6), createBestRow());

    bestPlace = new QLineEdit;
    connect(bestPlace, &QLineEdit::textChanged, this, &TeamEdit::slotBestIn);
    form->addRow(Skarol::labelText(9) + QStringLiteral(":"), bestPlace);
}

QWidget *TeamEdit::createBestRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    bestPoints = new QLineEdit;
    // Six characters hold the longest input the validator accepts, such as 399,99.
    bestPoints->setMaxLength(6);
    bestPoints->setValidator(pointsValidator());
    bestPoints->setFixedWidth(int(1.3 * fontMetrics().horizontalAdvance(QStringLiteral("000,00"))));
    connect(bestPoints, &QLineEdit::textChanged, this, &TeamEdit::slotBestPunkte);
    line->addWidget(bestPoints);
    line->addWidget(new QLabel(QStringLiteral("   ") + Skarol::labelText(8)));
    bestDate = new QDateEdit;
    bestDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ProgramCalendar::attachTo(bestDate);
    bestDate->setMinimumWidth(bestDate->sizeHint().width() + 20);
    connect(bestDate, &QDateEdit::dateChanged, this, &TeamEdit::slotBestAm);
    line->addWidget(bestDate);
    line->addStretch(10);
    sg = new QCheckBox(QStringLiteral("SG"));
    sg->setToolTip(tr("Startgemeinschaft.\n Dies erlaubt, Mannschaften mit Sportlern verschiedener Vereine."));
    // The clicked signal comes from the user and not from setChecked, so updateSgBox cannot start
    // this again. The update is needed because the box decides whether the member tables are held
    // to one club.
    connect(sg, &QCheckBox::clicked, this, &TeamEdit::updateAll);
    line->addWidget(sg);
    return row;
}

void TeamEdit::createTables(QLayout *layout)
{
    auto *box = static_cast<QVBoxLayout *>(layout);
    athletes = new AthleteSelectionTable(db, ACTeamData::StoredAthletes);
    connect(athletes, &AthleteSelectionTable::valuesChanged, this, &TeamEdit::slotSportlerSelected);
    box->addWidget(athletes);
    box->addSpacing(20);
    box->addWidget(new QLabel(tr("Ersatz:")));
    substitutes = new AthleteSelectionTable(db, ACTeamData::StoredSubstitutes);
    connect(substitutes, &AthleteSelectionTable::valuesChanged, this, &TeamEdit::slotSubstitutesChanged);
    box->addWidget(substitutes);
    box->addStretch(10);
}

int TeamEdit::athleteRows(int diszi)
{
    return ReglementDB::athleteCount(diszi);
}

int TeamEdit::substituteRows(int diszi)
{
    const int count = athleteRows(diszi);
    // Half the athletes less one, in whole numbers: 8 athletes give 3 substitutes, 5 give 1 and 3
    // give 0. The test for small counts keeps a single athlete from giving -1.
    return count <= 2 ? 0 : count / 2 - 1;
}

// The member tables follow the name format themselves.
void TeamEdit::showInCurrentFormat()
{
    // A changed text runs slotBestPunkte, which parses it back into the record. What pointsText
    // writes must therefore be read by pointsFromString as the same value, or a mere change of
    // format would alter the team.
    bestPoints->setText(QString::fromLatin1(pointsText(current.pbBest)));
}

void TeamEdit::updateAll()
{
    showInCurrentFormat();
    if (current.pbDate.isValid())
        bestDate->setDate(current.pbDate);
    bestPlace->setText(current.pbPlace);
    nameEdit->setText(current.name);
    email->setText(current.email);
    // Run before the tables are filled, so that their club filter already fits the members about
    // to be set.
    updateAgeClassesAndGender();
    athletes->setValues(current.athletes);
    substitutes->setValues(current.substitutes);
    // Called directly, so that row limits and age classes are right whether or not the selector
    // signals a change when it is set below.
    DisziChanged(current.discipline);
    discipline->setDiszi(current.discipline);
}

void TeamEdit::undoAll()
{
    // The whole record is replaced, then shown. slotTeamChanged uses the same path after it has
    // put newly stored data into saved.
    current = saved;
    updateAll();
}

// Rows without a chosen athlete have no positive value and are left out, while the order is kept:
// 12, 0, 7 becomes 12, 7.
static QList<int> chosenIds(const QList<int> &values)
{
    QList<int> ids;
    for (int value : values) {
        if (value > 0)
            ids << value;
    }
    return ids;
}

void TeamEdit::slotSportlerSelected()
{
    current.athletes = chosenIds(athletes->values());
    updateAgeClassesAndGender();
}

void TeamEdit::slotSubstitutesChanged()
{
    current.substitutes = chosenIds(substitutes->values());
    updateAgeClassesAndGender();
}

void TeamEdit::slotBestPunkte(const QString &text)
{
    current.pbBest = quint16(pointsFromString(text));
}

void TeamEdit::slotBestIn(const QString &text)
{
    current.pbPlace = text;
}

void TeamEdit::slotBestAm(const QDate &date)
{
    current.pbDate = date;
}

void TeamEdit::slotName(const QString &text)
{
    current.setName(text);
}

void TeamEdit::slotEmail(const QString &text)
{
    current.email = text;
}

void TeamEdit::DisziChanged(DISZIPLINART diszi)
{
    current.discipline = diszi;
    // Both row limits follow the discipline and are set before the age classes are worked out
    // again.
    athletes->setRowLimit(athleteRows(diszi));
    substitutes->setRowLimit(substituteRows(diszi));
    updateAgeClassesAndGender();
}

void TeamEdit::ageSelected(const DalvoDBString *entry)
{
    current.ageClass = entry ? entry->ID : 0;
}

void TeamEdit::updateAgeClassesAndGender()
{
    // Members that could not be read change nothing shown or kept: the
    // save reads them again and says why it cannot store.
    ACTeam team(meldeDB, rules(), current);
    int gender = 0;
    if (!team.gender(gender, TeamMembers::AllMembers)) {
        qWarning("TeamEdit: members not read: %s", qUtf8Printable(meldeDB->lastError()));
        return;
    }
    // A result of 3 is kept as 1; other values are kept as they are.
    current.gender = gender == 3 ? 1 : gender;
    // The team was built before the gender was set, so it gets the record again ahead of the age
    // class questions.
    team.setTeam(current);
    QList<DalvoDBString> choices;
    int shownClass = 0;
    DalvoDBList<Athlete> members;
    QList<int> clubs;
    bool several = false;
    // The answers go into local variables and the chain ends at the first failed read. The age
    // class, its list, the SG box and the club filter are touched only when all five answers are
    // there.
    if (!team.ageClassChoices(choices, today(), TeamMembers::AllMembers)
        || !team.ageClass(shownClass, today(), TeamMembers::AllMembers)
        || !team.athletes(members, TeamMembers::AllMembers) || !team.clubIDs(clubs, TeamMembers::AllMembers)
        || !team.isStartgemeinschaft(several)) {
        qWarning("TeamEdit: members not read: %s", qUtf8Printable(meldeDB->lastError()));
        return;
    }
    current.ageClass = shownClass;
    // Refilling the list must not reach ageSelected, which would overwrite the class just worked
    // out. The earlier blocking state is put back, so a caller that had blocked the signals keeps
    // them blocked.
    const bool blocked = ageClass->blockSignals(true);
    ageClass->setEntries(choices);
    ageClass->setCurrentId(current.ageClass);
    ageClass->blockSignals(blocked);
    shownMembers = members;
    // Must come before the filter below, which reads the state this call gives the box.
    updateSgBox(several);
    // A filter of 0 holds the tables to no club. With the box clear and members of club 5, both
    // tables get 5.
    const int filter = sg->isChecked() || clubs.isEmpty() ? 0 : clubs.first();
    athletes->setSingleClub(filter);
    substitutes->setSingleClub(filter);
}

// A permission that could not be read allows no change: the box shows the
// members as they are.
void TeamEdit::updateSgBox(bool severalClubs)
{
    const bool blocked = sg->blockSignals(true);
    bool allowed = false;
    if (!DalvoProps::startgemeinschaft(current.discipline, allowed)) {
        sg->setEnabled(false);
        sg->setChecked(severalClubs);
    } else if (!allowed) {
        sg->setEnabled(false);
        sg->setChecked(false);
    } else if (severalClubs) {
        // While members of several clubs are entered, the tick is fixed; it can be cleared once
        // they all belong to one club.
        sg->setEnabled(false);
        sg->setChecked(true);
    } else {
        // With at most one club the tick is the user's choice and is left alone: setting it opens
        // the tables to other clubs before such a member is chosen.
        sg->setEnabled(true);
    }
    sg->blockSignals(blocked);
}

bool TeamEdit::save()
{
    // The first check that fails ends the save. confirmSheets has to run before stillStored,
    // because it may turn the record into a new team, which needs no stored counterpart.
    if (!showsStoredMembers() || !confirmRules() || !confirmSheets() || !stillStored())
        return false;
    return store();
}

// A member changed by a window or program that sent this editor no word may
// have changed the possible age classes: the team is stored only with a class
// the user saw, so the rows and the classes follow first and the user saves
// again.
bool TeamEdit::showsStoredMembers()
{
    ACTeam team(meldeDB, rules(), current);
    DalvoDBList<Athlete> stored;
    if (!team.athletes(stored, TeamMembers::AllMembers)) {
        Dialogs::critical(windowTitle(), meldeDB->readFailure(), this);
        return false;
    }
    // shownMembers is renewed only in updateAgeClassesAndGender, so this compares the stored
    // members with those the offered classes came from.
    if (stored == shownMembers)
        return true;
    athletes->reload();
    substitutes->reload();
    Dialogs::show({windowTitle(),
                   tr("Die Daten der Sportler wurden inzwischen geändert.<br>Bitte prüfen Sie die Sportler und die "
                      "Altersklasse und speichern Sie erneut."),
                   QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
                  this);
    return false;
}

// Errors block saving; hints are shown with the choice to save anyway.
bool TeamEdit::confirmRules()
{
    ACTeam team(meldeDB, rules(), current);
    // The messages carry errors and hints alike; only the returned value tells whether they block
    // the save. Age rules are judged as of today.
    const bool valid = team.isValid(today(), TeamMembers::AllMembers);
    const QString list = itemList(team.messages());
    if (!valid) {
        Dialogs::critical(windowTitle(),
                          tr("Die Daten können nicht gespeichert werden, weil sie folgende Fehler enthalten: ") + list,
                          this);
        return false;
    }
    if (list.isEmpty())
        return true;
    return Dialogs::show({windowTitle(),
                          tr("Zu den Daten gibt es folgende Hinweise:") + list + tr("Wollen Sie trotzdem speichern"),
                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
                         this)
        == QMessageBox::Yes;
}

// A team with score sheets keeps its discipline: another one makes a new team.
bool TeamEdit::confirmSheets()
{
    if (current.ID == 0)
        return true;
    // The sheets are read even if the discipline is unchanged, because changed athletes call for a
    // notice too.
    DalvoDBList<ACCompetitorData> sheets;
    // Sheets that could not be read are no team without sheets: its
    // discipline would change under them.
    if (!meldeDB->getACCompetitorsOfTeam(sheets, current.ID, 0)) {
        Dialogs::critical(windowTitle(),
                          tr("Die Daten konnten nicht gespeichert werden!<br><br>%1").arg(meldeDB->readFailure()), this);
        return false;
    }
    if (sheets.isEmpty())
        return true;
    if (current.discipline != saved.discipline) {
        const auto answer = Dialogs::show(
            {windowTitle(),
             tr("Sie haben die <b>Disziplin</b> geändert.<br>Dieser Wert kann nicht verändert werden, weil dem Team "
                "bereits Skarol zugeordnet sind!<br><br>Wollen sie die Daten als <b>neues Team</b> speichern?"),
             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
            this);
        if (answer != QMessageBox::Yes)
            return false;
        // From here on the record is a new team: store inserts it, and the stored team keeps its
        // discipline and its sheets.
        current.ID = 0;
    } else if (!current.sameAthletes(saved)) {
        Dialogs::show({windowTitle(),
                       tr("Sie haben die <b>Sportler</b> geändert.<br>Diese Änderung wirkt erst auf neue  Skarol!"
                          "<br><br>Hinweis:<br>Ggf. müssen Sie eine neue Teammeldung abgeben."),
                       QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
                      this);
    }
    return true;
}

// A team deleted by another window or program must not be brought back
// silently by an update: the user decides whether it is stored anew.
bool TeamEdit::stillStored()
{
    if (current.ID <= 0)
        return true;
    ACTeamData stored;
    // Only the outcome of this read counts, not the data. A failed read must not pass for a
    // deleted team, so it ends the save with its reason.
    const RecordRead read = meldeDB->getTeam(stored, current.ID);
    if (read.found())
        return true;
    if (read.failed()) {
        Dialogs::critical(windowTitle(), meldeDB->readFailure(), this);
        return false;
    }
    return keepRemovedRecord(this, "TeamEdit", current, saved);
}

bool TeamEdit::store()
{
    bool ok;
    // An ID of 0 or below means not stored yet, and an insert has worked only if it returns a
    // positive number.
    if (current.ID <= 0)
        ok = meldeDB->insertTeam(current) > 0;
    else
        ok = meldeDB->updateTeam(current);
    if (!ok) {
        Dialogs::critical(windowTitle(),
                          tr("Die Daten konnten nicht gespeichert werden!<br><br>%1").arg(richTextValue(meldeDB->userError())), this);
        return false;
    }
    // Makes isModified false and becomes the state that undoAll returns to.
    saved = current;
    return true;
}

void TeamEdit::slotTeamChanged(const RecordIds &IDs)
{
    if (current.ID <= 0 || !IDs.contains(current.ID))
        return;
    ACTeamData stored;
    const RecordRead read = meldeDB->getTeam(stored, current.ID);
    if (read.failed()) {
        Dialogs::critical(windowTitle(), meldeDB->readFailure(), this);
        return;
    }
    // A record equal to the one shown needs no notice, and a missing one is left to
    // slotTeamRemoved.
    if (!read.found() || stored == current)
        return;
    current.debugPrint();
    stored.debugPrint();
    Dialogs::show({windowTitle(), tr("Teamdaten aus der Datenbank aktualisiert!"), QMessageBox::Warning,
                   QMessageBox::Ok, QMessageBox::Ok},
                  this);
    // The stored data must be in saved first, since undoAll copies from there. Unsaved input in
    // this editor is replaced.
    saved = stored;
    undoAll();
}

void TeamEdit::slotTeamRemoved(const RecordIds &IDs)
{
    if (current.ID <= 0 || !IDs.contains(current.ID))
        return;
    // A team that is kept goes through all the checks of save again, not straight to the database.
    if (keepRemovedRecord(this, "TeamEdit", current, saved))
        save();
}

void TeamEdit::editNext()
{
    if (!clearForNextRecord(this, current, saved))
        return;
    updateAll();
    // Comes after updateAll, which still writes the derived gender and age class into the record;
    // the constructor keeps the same order.
    startFromShownRecord(current, saved);
}

TeamEdit *openTeamEditor(AddressDB *db, const void *data, int id, bool copy)
{
    if (auto *open = raiseOpenEditor<TeamEdit>(id, copy))
        return open;
    // The constructor reports no read error itself; the reason waits in unreadRecord.
    return showNewEditor(new TeamEdit(db, data, id, copy));
}
