/*
 * Edits one competition in a record that follows the input fields, next to a chooser of the stored
 * competitions. Choosing an entry reads it from the database and fills the fields; their change
 * signals write the values into the record. Saving, overwriting and deleting are asked for by
 * signals of the chooser, and the slots behind them hand the record or the current id to the
 * database. Its change signals then lead back to update, which reads the list anew. A choice that
 * cannot be read is undone, and two flags tell the methods taking part that this is happening.
 */
#include "editors/WettkampfEdit.h"

#include "db/AddressDB.h"
#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "editors/mysave.h"
#include "net/HttpCompetitionWidget.h"
#include "ui/IconById.h"
#include "ui/ProgramCalendar.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"

#include <QDebug>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

WettkampfEdit::WettkampfEdit(QWidget *parent, AddressDB *db, bool withButtons, bool singleMode)
    : QGroupBox(parent), db(db), firstDay(Clock::today())
{
    Q_UNUSED(singleMode)
    entries.autoDelete = true;
    setTitle(tr("Wettbewerb"));
    // Set before createDateRow, which takes its first day from the record. The date box is
    // connected only after it has that day, so no signal would bring it here.
    wettkampf.Datum = firstDay;
    auto *form = new QFormLayout(this);
    createDateRow(form);
    createChooserRow(form);
    createTextRows(form);
    if (withButtons)
        createButtons(form);
    // The text passed by these three signals is ignored: the slots work from the record and the
    // chooser's current id.
    connect(selector, &DalvoDBSelector::insertCurrentEntry, this, [this](QString &) { slotSave(); });
    connect(selector, &DalvoDBSelector::removeCurrentEntry, this, [this](QString &) { slotRemove(); });
    connect(selector, &DalvoDBSelector::updateCurrentEntry, this, [this](QString &) { slotUpdate(); });
    connect(selector, &DalvoDBSelector::checkEntryChanged, this, &WettkampfEdit::checkEntryChanged);
    // This update hides the one of QWidget: it reads the competitions again and does not just
    // repaint.
    connect(db, &AddressDB::signalWettkampfChanged, this, &WettkampfEdit::update);
    connect(db, &AddressDB::signalWettkampfRemoved, this, &WettkampfEdit::update);
    connect(db, &DalvoDB::newDB, this, &WettkampfEdit::update);
    update();
}

WettkampfEdit::~WettkampfEdit()
{
    // The list is a member and is destroyed before the child widgets are, so the chooser must let
    // go of it first.
    selector->setList(nullptr);
}

void WettkampfEdit::createDateRow(QFormLayout *form)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    datum = new QDateEdit(wettkampf.Datum, row);
    datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ProgramCalendar::attachTo(datum);
    // No day before the one on which the panel was opened can be entered for a new competition;
    // fill lowers this limit for a stored one.
    datum->setMinimumDate(firstDay);
    connect(datum, &QDateEdit::dateChanged, this, &WettkampfEdit::slotDatumInput);
    auto *search = new QToolButton(row);
    search->setIcon(iconById(54));
    search->setToolTip(tr("Sucht im <b>Internet</b> nach <b>Ausschreibungen</b> <br>für das angegebenen Datum"));
    connect(search, &QToolButton::clicked, this, &WettkampfEdit::searchHttp);
    layout->addWidget(datum);
    layout->addWidget(search);
    form->addRow(tr("Tag:"), row);
}

void WettkampfEdit::createChooserRow(QFormLayout *form)
{
    selector = new DalvoDBSelector(this, 0, -1);
    QComboBox *combo = selector->comboBox();
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::InsertAtCurrent);
    selector->setList(&entries);
    // The chooser stores what is typed, not only what is confirmed with Enter.
    connect(combo, &QComboBox::editTextChanged, selector, &DalvoDBSelector::editTextChanged);
    connect(combo, &QComboBox::editTextChanged, this, &WettkampfEdit::slotWettkampfInput);
    connect(selector, &DalvoDBSelector::entrySelected, this, &WettkampfEdit::selected);
    form->addRow(tr("Wettbewerb") + QLatin1Char(':'), selector);
}

void WettkampfEdit::createTextRows(QFormLayout *form)
{
    ort = new QLineEdit(this);
    ort->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(ort, &QLineEdit::textChanged, this, &WettkampfEdit::slotOrtInput);
    form->addRow(tr("Ort:"), ort);
    veranstalter = new QLineEdit(this);
    veranstalter->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(veranstalter, &QLineEdit::textChanged, this, &WettkampfEdit::slotVeranstalterInput);
    form->addRow(tr("Veranstalter:"), veranstalter);
}

void WettkampfEdit::createButtons(QFormLayout *form)
{
    auto *buttons = new mysave(this);
    // The buttons speak to the chooser, not to the save slots here; its signals connected in the
    // constructor lead to the database.
    connect(buttons, &mysave::save, selector, &DalvoDBSelector::save);
    connect(buttons, &mysave::remove, selector, &DalvoDBSelector::remove);
    form->addRow(buttons);
}

void WettkampfEdit::slotWettkampfInput(QString input)
{
    wettkampf.Name = input.simplified();
}

void WettkampfEdit::slotOrtInput(QString input)
{
    wettkampf.Ort = input.simplified();
}

void WettkampfEdit::slotVeranstalterInput(QString input)
{
    wettkampf.Veranstalter = input.simplified();
}

void WettkampfEdit::slotDatumInput(QDate date)
{
    wettkampf.Datum = date;
}

void WettkampfEdit::update()
{
    // A list that could not be read leaves the shown one as it was.
    QList<Competition> stored;
    if (!db->getCompetitions(stored, nullptr)) {
        qWarning().noquote() << "WettkampfEdit: competitions not read:" << db->lastError();
        return;
    }
    // The list owns its entries, so this deletes the old ones. The chooser works on the same list
    // and has to reload once it is refilled.
    entries.clear();
    for (const Competition &one : qAsConst(stored))
        entries.append(new DalvoDBString(one.Name, one.ID));
    selector->reload();
}

void WettkampfEdit::selected(const DalvoDBString *entry)
{
    // While refuseChoice sets the box back, the choice announced by that is no new one and must
    // not be read or refused again.
    if (!entry || goingBack)
        return;
    choiceRefused = false;
    Competition stored;
    if (entry->ID > 0 && db->getCompetition(stored, entry->ID).failed()) {
        refuseChoice();
        return;
    }
    // A refill of the list (a competition deleted or renamed elsewhere)
    // changes the name shown without telling the record: the record takes
    // the name the box shows, so that nothing prints or exports a
    // competition that is gone.
    wettkampf.Name = selector->comboBox()->currentText().simplified();
    // From here on this is the competition refuseChoice returns to, so it is set only after the
    // read has not failed.
    shownId = entry->ID;
    // A read can succeed without finding the competition. Comparing the ids sends that case to
    // showNew, as it does an entry without a stored id.
    if (entry->ID > 0 && stored.ID == entry->ID)
        fill(stored);
    else
        showNew();
}

// Leaves the name alone and empties the rest; the change signals of the fields bring the record
// along.
void WettkampfEdit::showNew()
{
    ort->clear();
    veranstalter->clear();
    datum->setDate(Clock::today());
}

// A competition that could not be read is not shown: the box goes back to
// the one its fields show, so that nothing offers to store them under the
// name picked, and the user learns why.
void WettkampfEdit::refuseChoice()
{
    choiceRefused = true;
    // Taken before the box is moved, so that the reason shown belongs to this read whatever the
    // signals below set off.
    const QString why = db->readFailure();
    if (selector->comboBox()->findData(shownId) < 0) {
        // The competition shown went meanwhile: the box offers a new one.
        shownId = 0;
        showNew();
    }
    {
        // With competition 4 shown and 9 refused, this selects 4 again, whose fields were never
        // touched. The flag falls back at the end of the block, before the message is shown.
        const QScopedValueRollback<bool> back(goingBack, true);
        selector->setCurrentId(shownId);
    }
    // Picking the refused entry had already put its name into the record through
    // slotWettkampfInput.
    wettkampf.Name = selector->comboBox()->currentText().simplified();
    Dialogs::critical(title(), why, this);
}

// The limit has to be lowered before the day is set, because the date box pulls an earlier day up
// to its minimum. With the panel opened on the 10th and a competition stored for the 3rd, the
// minimum becomes the 3rd.
void WettkampfEdit::fill(const Competition &from)
{
    ort->setText(from.Ort);
    veranstalter->setText(from.Veranstalter);
    // A stored competition keeps its day, also a past one: saving it again
    // must not move it to the day the panel was opened.
    if (from.Datum.isValid())
        datum->setMinimumDate(qMin(firstDay, from.Datum));
    datum->setDate(from.Datum);
    // The date box ignores an invalid day and sends no signal for an unchanged one, so the record
    // takes whatever the box now shows.
    wettkampf.Datum = datum->date();
}

void WettkampfEdit::showFailure()
{
    messageBox(richTextValue(db->userError()), QMessageBox::Critical);
}

// An id above 0 overwrites that competition, anything else inserts a new one. The id goes into a
// copy, so the edited record does not take it on.
void WettkampfEdit::slotSave(int ID)
{
    Competition copy = wettkampf;
    copy.ID = ID;
    if (ID > 0) {
        if (!db->updateCompetition(copy))
            showFailure();
        selector->setCurrentId(ID);
        return;
    }
    // A result above 0 is the id of the new competition, which is then selected; any other counts
    // as a failure and leaves the selection alone.
    const int stored = db->insertCompetition(copy);
    if (stored > 0)
        selector->setCurrentId(stored);
    else
        showFailure();
}

void WettkampfEdit::slotSave()
{
    // Inserts even while a stored competition is selected.
    slotSave(0);
}

void WettkampfEdit::slotRemove()
{
    if (!db->removeWettkampf(selector->currentId()))
        showFailure();
}

void WettkampfEdit::slotUpdate()
{
    // With no stored competition selected the id is not above 0, and slotSave inserts instead.
    slotSave(selector->currentId());
}

// Adds one line for each field that differs from the competition as stored now, so a change made
// elsewhere since it was shown counts too. The report is left untouched when nothing differs or no
// stored competition is selected.
void WettkampfEdit::checkEntryChanged(QString &report)
{
    Competition stored;
    if (selector->currentId() <= 0)
        return;
    const RecordRead read = db->getCompetition(stored, selector->currentId());
    if (!read.found()) {
        // Nothing unread is offered for overwriting; the user is told why
        // the save does nothing.
        if (read.failed())
            Dialogs::critical(title(), db->readFailure(), this);
        return;
    }
    if (stored.Ort != wettkampf.Ort)
        report += tr("der <b>Ort</b> wurde geändert<br>");
    if (stored.Veranstalter != wettkampf.Veranstalter)
        report += tr("der <b>Veranstalter</b> wurde geändert<br>");
    if (stored.Datum != wettkampf.Datum)
        report += tr("das <b>Datum</b> wurde geändert<br>");
}

QPair<QDate, QDate> WettkampfEdit::searchRange(const QDate &day)
{
    // Two days either way: the 15th gives the 13th to the 17th, and addDays carries over the ends
    // of months.
    return {day.addDays(-2), day.addDays(2)};
}

void WettkampfEdit::searchHttp()
{
    if (!http) {
        // Created at the first search and kept, so that the connection is made once and one pick
        // is not handled twice.
        http = new HttpCompetitionWidget(this);
        connect(http, &HttpCompetitionWidget::WettkampfSelected, this, &WettkampfEdit::WettkampfSelected);
    }
    const auto range = searchRange(datum->date());
    http->search(range.first, range.second);
}

void WettkampfEdit::WettkampfSelected(Competition chosen)
{
    // Cleared here because setting the text need not lead to selected, and a refusal from an
    // earlier choice would then stop this one.
    choiceRefused = false;
    // The name may match a stored competition, whose values selected then puts into the fields.
    // The found place and day are therefore written afterwards, and not at all if that choice was
    // refused.
    selector->setCurrentText(chosen.Name, true);
    if (choiceRefused)
        return;
    ort->setText(chosen.Ort);
    // The organiser is not taken from the search result; clearing it keeps one shown before from
    // being saved with this competition.
    veranstalter->clear();
    if (chosen.Datum.isValid())
        datum->setDate(chosen.Datum);
}
