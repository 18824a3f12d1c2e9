#include "widgets/AthleteSelectionTable.h"
#include "db/AddressDB.h"
#include "db/DalvoProps.h"
#include "files/LongWork.h"
#include "sheet/Skarol.h"
#include "widgets/SharedChoices.h"

#include <QFont>
#include <QHeaderView>

#include <algorithm>
#include <utility>

namespace {

const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
const int left = Qt::AlignLeft | Qt::AlignVCenter;

SharedChoices<DalvoDBList<Athlete>> &sharedAthletes(AddressDB *db)
{
    return SharedChoices<DalvoDBList<Athlete>>::of(db, QStringLiteral("athletes"));
}

} // namespace

AthleteSelectionTable::AthleteSelectionTable(AddressDB *db, int rows, QWidget *parent)
    : ComboBoxDelegateTable(rows, 3, false, parent), db(db)
{
    setUpColumns();
    readFromDB();
    if (db) {
        connect(db, &AddressDB::signalSportlerChanged, this, &AthleteSelectionTable::personChanged);
        connect(db, &AddressDB::signalSportlerRemoved, this, &AthleteSelectionTable::personRemoved);
    }
    connect(DalvoProps::instance(), &DalvoProps::displayFormatChanged, this,
            &AthleteSelectionTable::showInCurrentFormat);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
}

void AthleteSelectionTable::setUpColumns()
{
    setHorizontalHeaderLabels({Skarol::labelText(4), AddressDB::fieldLabel(14), AddressDB::fieldLabel(15)});
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const QFontMetrics metrics(font());
    const int margin = metrics.horizontalAdvance(QStringLiteral("---"));
    setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("88888888888")) + margin);
    setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("00.00.2000")) + margin);
    setMinimumWidth(columnWidth(2) + 3 * columnWidth(0));
}

void AthleteSelectionTable::setSingleClub(int ID)
{
    clubFilter = ID;
    readFromDB();
}

// The athletes of the club, or every athlete until the editor knows its
// club (or team), are read a page per pass of the event loop, once for
// every table and editor that asks meanwhile: the choices shown until then
// stay, and a person of a row is read by its id.
void AthleteSelectionTable::readFromDB()
{
    DalvoDBList<Athlete> read;
    if (!db) {
        takeChoices(read);
        return;
    }
    // The club's are among all athletes, in the order read.
    DalvoDBList<Athlete> all;
    if (clubFilter > 0 && !sharedAthletes(db).current(clubFilter, read) && sharedAthletes(db).current(0, all)) {
        for (const Athlete &athlete : qAsConst(all)) {
            if (athlete.clubID == clubFilter)
                read.append(athlete);
        }
        sharedAthletes(db).keep(clubFilter, read);
    }
    if (!read.isEmpty()) {
        stopReading();
        takeChoices(read);
        return;
    }
    AddressDB *const from = db;
    const int club = clubFilter > 0 ? clubFilter : Athlete::AnyClub;
    firstPage = true;
    sharedAthletes(db).readInPages(
        clubFilter, this,
        [from, club](DalvoDBList<Athlete> &page, int after, int count) {
            return from->getMembersAfter(page, club, after, count, Athlete::RoleAthlete);
        },
        [this](const DalvoDBList<Athlete> *read) { takeRead(read); });
    firstPage = false;
}

bool AthleteSelectionTable::reading() const
{
    return db && sharedAthletes(db).waits(this);
}

void AthleteSelectionTable::stopReading()
{
    if (db)
        sharedAthletes(db).drop(this);
}

// A list that could not be read leaves the choices as they were. Choices
// that came at a later pass of the event loop came after the rows were
// drawn: a person of a row was read by its id meanwhile.
void AthleteSelectionTable::takeRead(const DalvoDBList<Athlete> *read)
{
    if (!read) {
        qWarning("AthleteSelectionTable: persons not read: %s", qUtf8Printable(db->lastError()));
        return;
    }
    DalvoDBList<Athlete> choices = *read;
    const bool late = !firstPage;
    takeChoices(choices);
    if (late)
        redrawRows();
}

void AthleteSelectionTable::takeChoices(DalvoDBList<Athlete> &read)
{
    choiceRecords.swap(read);
    fillNameChoices();
    emit choicesRead();
}

void AthleteSelectionTable::reload()
{
    // Asked for when the editor finds the persons changed unannounced.
    if (db)
        sharedAthletes(db).forget();
    readFromDB();
    updateAll();
}

bool AthleteSelectionTable::showsAny(const RecordIds &IDs) const
{
    const QList<int> shown = values();
    return std::any_of(shown.cbegin(), shown.cend(), [&IDs](int id) { return id > 0 && IDs.contains(id); });
}

// A long work (an import storing many persons in groups) is followed once
// it has ended: reading every person at each group it announces would hold
// the window between two of its turns for as long as the persons take, and
// nobody can choose from the table meanwhile.
bool AthleteSelectionTable::followAfterWork(bool showsChanged)
{
    if (!LongWork::current())
        return false;
    reloadDue = reloadDue || showsChanged;
    if (!followDue) {
        followDue = true;
        LongWork::afterWork(this, [this] {
            followDue = false;
            if (std::exchange(reloadDue, false))
                reload();
            else
                readFromDB();
        });
    }
    return true;
}

void AthleteSelectionTable::personChanged(const RecordIds &IDs)
{
    const bool shown = showsAny(IDs);
    if (followAfterWork(shown))
        return;
    if (shown)
        reload();
    else
        readFromDB();
}

void AthleteSelectionTable::personRemoved(const RecordIds &IDs)
{
    if (followAfterWork(showsAny(IDs)))
        return;
    readFromDB();
    bool emptied = false;
    for (int row = 0; row < rowCount(); ++row) {
        if (value(row) > 0 && IDs.contains(value(row))) {
            updateRow(row);
            emptied = true;
        }
    }
    if (emptied)
        emit valuesChanged();
}

void AthleteSelectionTable::showInCurrentFormat()
{
    fillNameChoices();
    redrawRows();
}

void AthleteSelectionTable::fillNameChoices()
{
    QStringList names(QString{});
    names.reserve(choiceRecords.size() + 1);
    for (const Athlete &person : qAsConst(choiceRecords))
        names.append(person.displayName());
    setChoices(1, names);
}

const Athlete *AthleteSelectionTable::choice(int ID) const
{
    for (const Athlete &person : choiceRecords) {
        if (person.ID == ID)
            return &person;
    }
    return nullptr;
}

bool AthleteSelectionTable::isOutsideChoices(int row) const
{
    return value(row) > 0 && !choice(value(row));
}

void AthleteSelectionTable::updateRow(int row)
{
    const int ID = value(row);
    if (const Athlete *person = choice(ID)) {
        showPerson(row, *person);
        markRow(row, false);
        return;
    }
    // A member of another club stays in the row: dropping it silently would
    // remove it from the team at the next save. One whose page of the
    // choices has not come yet is marked once they are there.
    Athlete outside;
    const RecordRead read = ID > 0 && db ? db->getAthlete(outside, ID) : RecordRead::Missing;
    if (read.found()) {
        showPerson(row, outside);
        markRow(row, !reading());
        return;
    }
    // A member that could not be read stays too, named by its number.
    if (read.failed()) {
        setCell(row, 0, QString(), centred);
        setCell(row, 1, tr("Sportler %1 (nicht gelesen)").arg(ID), left);
        setCell(row, 2, QString(), centred);
        markRow(row, true);
        return;
    }
    for (int column = 0; column < 3; ++column)
        setCell(row, column, QString(), left);
    markRow(row, false);
    setValue(row, 0);
}

void AthleteSelectionTable::showPerson(int row, const Athlete &person)
{
    setCell(row, 0, person.uciId, centred);
    setCell(row, 1, person.displayName(), left);
    setCell(row, 2, person.birthDateText(false), centred);
}

void AthleteSelectionTable::markRow(int row, bool outside)
{
    QVariant font;
    QVariant tip;
    if (outside) {
        QFont italic = this->font();
        italic.setItalic(true);
        font = italic;
        tip = tr("Dieser Sportler steht in der aktuellen Auswahl nicht zur Verfügung. Er bleibt eingetragen, "
                 "bis Sie einen anderen Eintrag oder den leeren Eintrag wählen.");
    }
    for (int column = 0; column < 3; ++column) {
        if (QTableWidgetItem *cell = item(row, column)) {
            cell->setData(Qt::FontRole, font);
            cell->setData(Qt::ToolTipRole, tip);
        }
    }
}

void AthleteSelectionTable::selected(int row, int col, int index)
{
    // The editor reports the empty entry also for a typed name that matches
    // nobody (or the shown name of a person outside the choices): only an
    // emptied cell empties the row.
    const QTableWidgetItem *cell = item(row, col);
    if (index <= 0 && cell && !cell->text().isEmpty()) {
        updateRow(row);
        return;
    }
    setValue(row, index >= 1 && index <= choiceRecords.size() ? choiceRecords.at(index - 1).ID : -1);
    updateRow(row);
    emit valuesChanged();
}
