/*
 * Edits one person in a dialog and stores the result in the address database. The record being
 * edited, current, follows the widgets through their change signals, while saved holds the state
 * it is compared with. updateAll() goes the other way and fills the widgets from current, which
 * sets off the same signals, so the order of its steps matters. save() first runs checkData(),
 * which validates the record and looks for a stored twin; a twin leads to the offer of a merge,
 * and only then is the record written. Two slots take the ids of changed or removed persons and
 * act if the open one is among them.
 */
#include "editors/SportlerEdit.h"

#include "db/AddressDB.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "db/UCIId.h"
#include "editors/RecordEditorSteps.h"
#include "editors/VereinSelector.h"
#include "sheet/Skarol.h"
#include "ui/DalvoTouchArea.h"
#include "ui/IconById.h"
#include "ui/LanguageSelector.h"
#include "widgets/EmailEdit.h"
#include "widgets/NationSelector.h"
#include "widgets/UCIValidator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

QLabel *rightLabel(const QString &text, Qt::Alignment vertical = Qt::AlignVCenter)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | vertical);
    return label;
}

QWidget *pictureOf(int icon)
{
    auto *label = new QLabel;
    label->setPixmap(iconById(icon).pixmap(16, 16));
    return label;
}

} // namespace

SportlerEdit::SportlerEdit(AddressDB *db, void *data, int id, bool copy, int clubId)
    : DalvoDialog(nullptr, db, data)
{
    setSizeGripEnabled(false);
    setWindowTitle(QString::asprintf("%s Person", "Tessro2008-Qt"));
    // Not built for a person that could not be read: each of its boxes
    // would wait for the file in vain, and its opener throws it away.
    if (id > 0 && db->getAthlete(current, id).failed()) {
        unread = db->readFailure();
        return;
    }
    auto *area = new DalvoTouchArea(this);
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    box->addLayout(grid);
    saved = current;
    // The names are marked in both records, so the marks are no difference between current and
    // saved. Clearing the id afterwards, in current alone, makes save() insert a new person, while
    // saved keeps the id of the source.
    if (copy) {
        current.setNachname(QStringLiteral("Kopie: ") + current.Nachname);
        current.setVorname(QStringLiteral("Kopie: ") + current.Vorname);
        saved = current;
        current.ID = 0;
    }
    if (clubId != 0 && current.clubID == 0)
        current.clubID = clubId;
    createNameRows(grid);
    createBirthRow(grid);
    createClubRows(grid);
    createFunctionRow(grid);
    createAddressRows(grid);
    box->addStretch(10);
    addNextRecordRow(this, box);
    area->setWidget(content);
    // The create functions must have run by now, since updateAll() uses the widgets without
    // checking them. Filling them can change current through the slots, so startFromShownRecord()
    // comes after it.
    updateAll();
    if (current.ID == 0 && !copy)
        startFromShownRecord(current, saved);
}

QLineEdit *SportlerEdit::addLine(QGridLayout *grid, int row, const QString &label,
                                 void (SportlerEdit::*slot)(const QString &))
{
    // The slot is connected before any text is set, so typed text and text filled in by
    // updateAll() reach current the same way.
    auto *edit = new QLineEdit;
    edit->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(edit, &QLineEdit::textChanged, this, slot);
    grid->addWidget(rightLabel(label), row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    return edit;
}

void SportlerEdit::createNameRows(QGridLayout *grid)
{
    vorname = addLine(grid, 0, AddressDB::fieldLabel(10), &SportlerEdit::slotVornameInput);
    nachname = addLine(grid, 1, AddressDB::fieldLabel(9), &SportlerEdit::slotNachnameInput);
    // addLine() spread both boxes over columns 1 and 2. They are put back into column 1 alone,
    // which frees column 2 for the swap button across both rows.
    grid->removeWidget(vorname);
    grid->removeWidget(nachname);
    grid->addWidget(vorname, 0, 1);
    grid->addWidget(nachname, 1, 1);
    auto *swap = new QPushButton;
    const QIcon icon = iconById(83);
    swap->setIcon(icon);
    swap->setIconSize(icon.actualSize(QSize(100, 100)));
    connect(swap, &QPushButton::clicked, this, &SportlerEdit::swapNames);
    grid->addWidget(swap, 0, 2, 2, 1);
}

void SportlerEdit::createBirthRow(QGridLayout *grid)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    birthDate = new QDateEdit;
    birthDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    connect(birthDate, &QDateEdit::dateChanged, this, &SportlerEdit::slotGebDateInput);
    row->addWidget(birthDate, 5);
    gender = new QButtonGroup(this);
    // The button ids are the gender values of the record: showGender() finds the button by
    // current.gender, and the slot receives the value to store.
    for (int id : {1, 2}) {
        auto *button = new QRadioButton(AddressDB::fieldLabel(11 + id));
        gender->addButton(button, id);
        row->addWidget(button);
    }
    connect(gender, &QButtonGroup::idClicked, this, &SportlerEdit::slotGeschlechtInput);
    grid->addWidget(rightLabel(AddressDB::fieldLabel(11)), 2, 0);
    grid->addLayout(row, 2, 1, 1, 2);
}

void SportlerEdit::createClubRows(QGridLayout *grid)
{
    verein = new VereinSelector(nullptr, db);
    connect(verein, &VereinSelector::vereinSelected, this, &SportlerEdit::slotVereinInput);
    grid->addWidget(rightLabel(Skarol::labelText(11)), 3, 0);
    grid->addWidget(verein, 3, 1, 1, 2);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    nation = new NationSelector(nullptr, current.Nation);
    connect(nation, &QComboBox::editTextChanged, this, &SportlerEdit::slotNationInput);
    row->addWidget(nation, 0);
    language = new LanguageSelector(nullptr, QString());
    connect(language, &QComboBox::editTextChanged, this, &SportlerEdit::slotLanguageInput);
    connect(language, &QComboBox::currentTextChanged, this, &SportlerEdit::slotLanguageInput);
    row->addWidget(language, 2);
    grid->addWidget(rightLabel(AddressDB::fieldLabel(17) + QStringLiteral(" / ") + tr("Sprache")), 4, 0);
    grid->addLayout(row, 4, 1, 1, 2);

    licence = new QLineEdit;
    licence->setMaxLength(UciIdLength);
    uciValidator = new UCIValidator(licence);
    licence->setValidator(uciValidator);
    licence->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferNumbers);
    // The record follows every edit: an unfinished id, which the line edit
    // never reports as finished, must reach the check rather than vanish.
    connect(licence, &QLineEdit::textChanged, this, &SportlerEdit::slotLizenseInput);
    grid->addWidget(rightLabel(Skarol::labelText(4)), 5, 0);
    grid->addWidget(licence, 5, 1, 1, 2);
}

void SportlerEdit::createFunctionRow(QGridLayout *grid)
{
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // All boxes report to one slot, which works out the roles anew from the three of them.
    auto addBox = [this](QHBoxLayout *line, const QString &text, int icon) {
        auto *check = new QCheckBox(text);
        connect(check, &QCheckBox::stateChanged, this, &SportlerEdit::attributeChanged);
        line->addWidget(check);
        line->addWidget(pictureOf(icon));
        line->addStretch();
        return check;
    };
    auto *first = new QHBoxLayout;
    athleteCheck = addBox(first, tr("Sportler"), 78);
    commissaireCheck = addBox(first, tr("Kommissär"), 79);
    auto *second = new QHBoxLayout;
    responsibleCheck = addBox(second, tr("Verantwortlicher"), 80);
    lines->addLayout(first);
    lines->addLayout(second);
    grid->addLayout(lines, 6, 1, 1, 2);
}

void SportlerEdit::createAddressRows(QGridLayout *grid)
{
    auto *emergency = new QLabel(QStringLiteral("<b>") + tr("Notfall"));
    emergency->setAlignment(Qt::AlignCenter);
    grid->addWidget(emergency, 7, 0);
    emergencyContact = addLine(grid, 8, tr("Kontaktperson") + QStringLiteral(":"), &SportlerEdit::slotEmergencyPOCInput);
    emergencyPhone = addLine(grid, 9, AddressDB::fieldLabel(5), &SportlerEdit::slotEmergencyPhoneInput);
    emergencyPhone->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferNumbers);
    auto *address = new QLabel(QStringLiteral("<b>") + tr("Adresse"));
    address->setAlignment(Qt::AlignCenter);
    grid->addWidget(address, 10, 0);
    street = addLine(grid, 11, AddressDB::fieldLabel(2), &SportlerEdit::slotStrInput);

    auto *frame = new QFrame;
    auto *plzRow = new QHBoxLayout(frame);
    plzRow->setContentsMargins(0, 0, 0, 0);
    const QString plzLabel = AddressDB::fieldLabel(3);
    plzRow->addWidget(new QLabel(plzLabel));
    postcode = new QLineEdit;
    postcode->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(postcode, &QLineEdit::textChanged, this, &SportlerEdit::slotPLZInput);
    plzRow->addWidget(postcode);
    // The postcode box shares the label column, so its frame is fixed to what the label and a
    // sample postcode need, each with a fifth to spare and cut to whole pixels: widths of 44 and
    // 70 give 52 + 84 = 136.
    frame->setFixedWidth(int(1.2 * fontMetrics().horizontalAdvance(plzLabel))
                         + int(1.2 * fontMetrics().horizontalAdvance(QStringLiteral("D-888888"))));
    grid->addWidget(frame, 12, 0);
    auto *townRow = new QHBoxLayout;
    townRow->setContentsMargins(0, 0, 0, 0);
    townRow->addWidget(new QLabel(AddressDB::fieldLabel(4)));
    town = new QLineEdit;
    town->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(town, &QLineEdit::textChanged, this, &SportlerEdit::slotOrtInput);
    townRow->addWidget(town);
    grid->addLayout(townRow, 12, 1, 1, 2);

    phone = addLine(grid, 13, AddressDB::fieldLabel(5), &SportlerEdit::slotTelInput);
    phone->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferNumbers);
    email = new EmailEdit;
    email->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(email, &QLineEdit::textChanged, this, &SportlerEdit::slotEmailInput);
    grid->addWidget(rightLabel(AddressDB::fieldLabel(7)), 14, 0);
    grid->addWidget(email, 14, 1, 1, 2);
}

// Defined here and not in the header because turning an EmailEdit pointer into a QLineEdit pointer
// needs the full class, which the header only declares by name.
QLineEdit *SportlerEdit::emailInput() const
{
    return email;
}

// Copies the record into the editor and also keeps the pointer, so that save() can write the
// stored person back into it; the record must stay alive as long as save() may run. Null leaves
// the shown person alone and ends the write-back. saved is not changed here.
void SportlerEdit::setAthlete(Athlete *record)
{
    if (record) {
        current = *record;
        updateAll();
    }
    importRecord = record;
}

void SportlerEdit::updateAll()
{
    vorname->setText(current.Vorname);
    nachname->setText(current.Nachname);
    street->setText(current.Str);
    postcode->setText(current.PLZ);
    town->setText(current.Ort);
    phone->setText(current.Tel);
    email->setText(current.Email);
    qDebug() << "VEREIN: " << current.clubID << current.Nation;
    verein->setVerein(current.clubID);
    nation->setNation(current.Nation.toUtf8().constData());
    language->setCurrentLanguage(current.Language);
    {
        // A stored id longer than an id can be is shown whole, so that the
        // user sees what the check refuses, and red like any invalid id.
        const QSignalBlocker keepStoredId(licence);
        // The limit is raised before the text is set, because a line edit cuts off what exceeds
        // it: an id three characters too long raises it by three. With the signals blocked
        // slotLizenseInput() does not run, and current keeps the id exactly as stored.
        licence->setMaxLength(qMax(UciIdLength, current.uciId.size()));
        licence->setText(current.uciId);
    }
    emergencyContact->setText(current.POC);
    emergencyPhone->setText(current.EmergencyPhone);
    // A copy is needed because each box that changes calls attributeChanged(), which rewrites
    // current.attributes from all three boxes. Going from no ticks to athlete and responsible, the
    // first setChecked() leaves only the athlete bit in current; the copy still holds the other
    // one, and the last call brings it back.
    const int attributes = current.attributes;
    athleteCheck->setChecked(attributes & Athlete::RoleAthlete);
    commissaireCheck->setChecked(attributes & Athlete::RoleCommissaire);
    responsibleCheck->setChecked(attributes & Athlete::RoleResponsible);
    if (current.birthDate.isValid()) {
        birthDate->setDate(current.birthDate);
    } else {
        // A date box cannot be empty, so 1900 stands in for a missing date. Setting it can call
        // slotGebDateInput(), which stores it in current; the invalid date is therefore put back
        // afterwards, or the filler would pass for a birth date.
        birthDate->setDate(QDate(1900, 1, 1));
        current.birthDate = QDate();
    }
    showGender();
}

void SportlerEdit::showGender()
{
    // Uses click() and not setChecked(), because idClicked is emitted only for clicks and the slot
    // would not run otherwise.
    if (QAbstractButton *button = gender->button(current.gender)) {
        button->click();
        return;
    }
    if (QAbstractButton *checked = gender->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this step. Otherwise a record without a gender would go on showing the choice
        // of the person before.
        gender->setExclusive(false);
        checked->setChecked(false);
        gender->setExclusive(true);
    }
}

// This slot and the similar short ones pass each change straight on to current, so checkData() and
// isModified() need not read the widgets. They also run while updateAll() fills the boxes.
void SportlerEdit::slotNachnameInput(const QString &input)
{
    current.setNachname(input);
}

void SportlerEdit::slotVornameInput(const QString &input)
{
    current.setVorname(input);
}

void SportlerEdit::slotLizenseInput()
{
    // simplified() turns tabs and line breaks into spaces too, so removing the spaces clears all
    // white space: " 12  34 " becomes 1234. Only the record gets the bare id; the box keeps what
    // was typed.
    current.uciId = licence->text().simplified().remove(QLatin1Char(' '));
    // Room made for an over-long stored id is given back once it is gone.
    if (licence->text().size() <= UciIdLength)
        licence->setMaxLength(UciIdLength);
}

void SportlerEdit::slotPLZInput(const QString &input)
{
    current.setPLZ(input);
}

void SportlerEdit::slotOrtInput(const QString &input)
{
    current.setOrt(input);
}

void SportlerEdit::slotStrInput(const QString &input)
{
    current.setStr(input);
}

void SportlerEdit::slotTelInput(const QString &input)
{
    current.setTel(input);
}

void SportlerEdit::slotEmailInput(const QString &input)
{
    current.setEmail(input);
}

// The argument is not used; the club comes from the selector. A club without a name changes
// nothing, so the earlier clubID stays. The club's nation is only a default: it is taken when the
// person has none and does not replace one.
void SportlerEdit::slotVereinInput(int)
{
    const Club &club = verein->selectedVerein();
    if (club.Name.isEmpty())
        return;
    current.clubID = club.ID;
    if (current.Nation.isEmpty()) {
        nation->setNation(club.Nation.toUtf8().constData());
        // After "Neu" the selector still shows the person before's nation;
        // showing it again reports no change, and the record would stay
        // without one.
        current.setNation(nation->currentText());
    }
    qDebug() << "slotVereinInput: " << club.Nation << current.Nation;
}

void SportlerEdit::slotGeschlechtInput(int m_w)
{
    current.gender = m_w == 2 ? 2 : 1;
}

void SportlerEdit::slotGebDateInput(const QDate &Datum)
{
    current.birthDate = Datum;
    qDebug() << "SportlerEdit::slotGebDateInput" << Datum;
}

void SportlerEdit::slotNationInput(const QString &input)
{
    current.setNation(input);
}

void SportlerEdit::slotLanguageInput(const QString &input)
{
    current.setLanguage(input);
}

void SportlerEdit::swapNames()
{
    // The first name is kept before its box is overwritten; the change signals then carry both new
    // texts into current.
    const QString first = vorname->text();
    vorname->setText(nachname->text());
    nachname->setText(first);
}

void SportlerEdit::slotEmergencyPOCInput(const QString &input)
{
    current.setEmergencyPOC(input);
}

void SportlerEdit::slotEmergencyPhoneInput(const QString &input)
{
    current.setEmergencyPhone(input);
}

void SportlerEdit::attributeChanged()
{
    int attributes = 0;
    if (athleteCheck && athleteCheck->isChecked())
        attributes |= Athlete::RoleAthlete;
    if (commissaireCheck && commissaireCheck->isChecked())
        attributes |= Athlete::RoleCommissaire;
    if (responsibleCheck && responsibleCheck->isChecked())
        attributes |= Athlete::RoleResponsible;
    current.attributes = attributes;
}

bool SportlerEdit::checkData()
{
    // A false result has two meanings, which save() tells apart by identicalId: still -1, errors
    // holds the text for the user; above 0, it is the id of a stored person who seems to be the
    // same. Both are therefore reset first.
    errors.clear();
    identicalId = -1;
    bool valid = current.validate();
    // These findings are added after validate(), so that collectErrors() can report them together
    // with its own.
    if (hasUnfinishedUciId()) {
        current.flags |= Person::UciIdInvalid;
        valid = false;
    }
    const bool clubGone = clubIsGone();
    if (clubGone) {
        current.flags |= Person::ClubMissing;
        valid = false;
    }
    if (!valid || (current.attributes & 0x0f) == 0) {
        collectErrors(clubGone);
        return false;
    }
    // A record that still matches saved skips the search for twins and with it the reading of the
    // stored persons.
    if (current.isSame(saved))
        return true;
    // Without the stored persons a twin would be stored once more.
    if (!searchIdentical()) {
        errors = db->readFailure();
        return false;
    }
    return identicalId < 0;
}

// Any person may go without an id, but an id typed is stored only whole.
bool SportlerEdit::hasUnfinishedUciId() const
{
    return !current.uciId.isEmpty() && !current.uciId.isValid();
}

// A club deleted or merged away after it was chosen leaves the club box
// empty but its id in the record: stored, the person would belong to a club
// that does not exist. A club that could not be read is not known to be
// gone: the read of the stored persons then fails as well and says why.
bool SportlerEdit::clubIsGone() const
{
    Club club;
    return current.clubID > 0 && db->getVerein(club, current.clubID).missing();
}

bool SportlerEdit::searchIdentical()
{
    // False means only that the stored persons could not be read; a twin is reported through
    // identicalId. findSimilar() is asked only when findSame() finds nobody.
    DalvoDBList<Athlete> persons;
    if (!db->getPersonsLike(persons, current))
        return false;
    const Athlete *found = persons.findSame(current, true);
    if (!found)
        found = persons.findSimilar(current);
    if (found)
        identicalId = found->ID;
    return true;
}

void SportlerEdit::collectErrors(bool clubGone)
{
    // The table only marks its texts for translation; tr() translates them when they are added.
    // Its order is the order of the message: with NamesInvalid and ClubMissing set and clubGone
    // true, the name line comes first and then the one about the deleted club. A flag without an
    // entry here produces no text.
    const struct
    {
        int flag;
        const char *text;
    } lines[] = {
        {Person::NamesInvalid, QT_TR_NOOP("Der Sportler MUSS einen Namen und Vornamen haben!")},
        {Person::ClubMissing, QT_TR_NOOP("Der Sportler MUSS einem Verein zugeordnet sein!")},
        {Person::BirthDateInvalid, QT_TR_NOOP("Der Sportler hat keinen gültigen Jahrgang!")},
        {Person::GenderInvalid, QT_TR_NOOP("Der Sportler hat kein gültiges Geschlecht!")},
        {Person::NationInvalid, QT_TR_NOOP("Der Sportler hat keine gültige Nation!")},
        {Person::UciIdInvalid, QT_TR_NOOP("Der Sportler hat keine gültige UCI-ID!")},
        {Person::EmailMissing, QT_TR_NOOP("Verantwortliche benötigen eine gültige email!")},
    };
    for (const auto &line : lines) {
        if (!(current.flags & line.flag))
            continue;
        if (line.flag == Person::ClubMissing && clubGone)
            errors += tr("Der gewählte Verein wurde inzwischen gelöscht! Bitte wählen Sie einen anderen Verein.");
        else
            errors += tr(line.text);
        errors += QStringLiteral("<br>");
    }
    if (current.attributes == 0)
        errors += tr("Die Person MUSS eine Funktion (Sportler/Kommissär/Verantwortlicher) haben!") + QStringLiteral("<br>");
}

bool SportlerEdit::save()
{
    if (!checkData()) {
        // Without a twin the errors are shown and nothing is stored. With one, the save goes on
        // only after a Yes and a successful merge; No is the default.
        if (identicalId <= 0) {
            Dialogs::critical(windowTitle(), errors, this);
            return false;
        }
        const auto answer = Dialogs::show({windowTitle(), tr("Sind die Sportler identisch und können zusammengeführt werden ?"),
                                           QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                                          this);
        if (answer != QMessageBox::Yes || !joinSportler())
            return false;
    }
    // Id 0 inserts, a positive id updates. After a merge current already carries the id of the
    // person kept, so the update applies.
    bool ok = true;
    if (current.ID == 0)
        ok = db->insertAthlete(current) > 0;
    else if (current.ID > 0)
        ok = db->updateAthlete(current);
    if (!ok) {
        // A failed insert leaves the record's id at -1; the next save must
        // try the insert again (the file may have been busy), not skip it.
        if (current.ID < 0)
            current.ID = 0;
        Dialogs::critical(windowTitle(), richTextValue(db->userError()), this);
        return false;
    }
    saved = current;
    if (importRecord)
        *importRecord = current;
    return true;
}

// False, with the user told why, when the persons stay as they were.
bool SportlerEdit::joinSportler()
{
    // The removal of this editor's person is the join's own doing.
    merging = true;
    // A person not stored yet has nothing to merge, so the one found is used as it is. Either way
    // current is reloaded from the database and replaces what the boxes held.
    const int kept = current.ID != 0 ? db->joinSportler(identicalId, current.ID) : identicalId;
    Athlete stored;
    const bool joined = kept > 0 && db->getAthlete(stored, kept).found();
    if (joined) {
        current = stored;
        saved = current;
        updateAll();
    }
    // Cleared before the dialog, so that a removal arriving while it is open is handled again. A
    // kept of 0 or less means the join failed, a positive one that the person could not be loaded
    // afterwards.
    merging = false;
    if (!joined)
        Dialogs::critical(windowTitle(), kept <= 0 ? richTextValue(db->userError()) : db->readFailure(), this);
    return joined;
}

void SportlerEdit::slotSportlerChanged(const RecordIds &IDs)
{
    if (!IDs.contains(current.ID))
        return;
    Athlete stored;
    const RecordRead read = db->getAthlete(stored, current.ID);
    if (read.failed()) {
        Dialogs::critical(windowTitle(), db->readFailure(), this);
        return;
    }
    // A person no longer found, or stored just as shown, needs no reaction. Otherwise the warning
    // offers only OK, and the stored data then replace the contents of the boxes, including input
    // not yet saved.
    if (!read.found() || !(stored != current))
        return;
    Dialogs::show({windowTitle(), tr("Sportlerdaten NEU aus der Datenbank übernommen !"), QMessageBox::Warning,
                   QMessageBox::Ok, QMessageBox::Ok},
                  this);
    current = stored;
    updateAll();
}

void SportlerEdit::slotSportlerRemoved(const RecordIds &IDs)
{
    if (!IDs.contains(current.ID) || merging)
        return;
    if (keepRemovedRecord(this, "SportlerEdit", current, saved))
        save();
}

void SportlerEdit::editNext()
{
    // If clearForNextRecord() returns false, the editor stays as it is.
    if (!clearForNextRecord(this, current, saved))
        return;
    updateAll();
    startFromShownRecord(current, saved);
}

SportlerEdit *openPersonEditor(AddressDB *db, void *data, int id, bool copy, int clubId)
{
    // An editor already open is returned as it is; data and clubId have no effect on it.
    if (auto *open = raiseOpenEditor<SportlerEdit>(id, copy))
        return open;
    // A preset that could not be read is none: the user chooses the club.
    if (clubId <= 0 && !DalvoProps::defaultClub(clubId)) {
        qWarning().noquote() << "openPersonEditor: club preset not read:" << DalvoProps::instance()->lastError();
        clubId = 0;
    }
    return showNewEditor(new SportlerEdit(db, data, id, copy, clubId));
}

SportlerEdit *openPersonEditorFor(AddressDB *db, Athlete *record)
{
    // With id 0 the constructor reads no stored person, so it cannot stop before the widgets
    // exist, and setAthlete() can fill them.
    SportlerEdit *editor = openPersonEditor(db, nullptr, 0, false, 0);
    editor->setAthlete(record);
    // save() runs the check again and shows its findings or offers the merge. A record that passes
    // is not stored yet.
    if (record && !editor->checkData())
        editor->save();
    return editor;
}
