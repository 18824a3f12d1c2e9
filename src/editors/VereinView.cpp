/*
 * Builds the form of a club box and keeps its widgets in step with the owner's record. Each mode
 * creates widgets the other lacks, so their pointers may be null and are tested before use. Typed
 * input goes through a slot into the record, and updateAll carries the record back into the
 * widgets. A choice in the selector arrives in vereinSelected(int), which reads that club,
 * overwrites the owner's record, refills the fields and announces the change.
 */
#include "editors/VereinView.h"

#include "db/AddressDB.h"
#include "db/Club.h"
#include "files/Dialogs.h"
#include "editors/DalvoLineEdit.h"
#include "editors/VereinSelector.h"
#include "db/DalvoProps.h"
#include "sheet/Skarol.h"
#include "widgets/LogoInput.h"
#include "widgets/NationSelector.h"

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

VereinView::VereinView(QWidget *parent, AddressDB *db, Club *club, bool display)
    : QGroupBox(parent), db(db), club(club)
{
    auto *form = new QFormLayout(this);
    setTitle(Skarol::labelText(11));
    createNameRow(form, display);
    createTextRows(form, display);
    createLastRow(form, display);
    updateAll();
}

void VereinView::createNameRow(QFormLayout *form, bool display)
{
    if (display) {
        vereinSelector = new VereinSelector(this, db);
        // Connected before setVerein below, whose signal would otherwise be lost. The name is both
        // a signal without argument and a slot taking an id, so qOverload picks the slot.
        connect(vereinSelector, &VereinSelector::vereinSelected, this,
                qOverload<int>(&VereinView::vereinSelected));
        form->addRow(Skarol::labelText(11), vereinSelector);
        // A preset that could not be read selects no club.
        int club = 0;
        if (!DalvoProps::defaultClub(club))
            qWarning().noquote() << "VereinView: club preset not read:" << DalvoProps::instance()->lastError();
        // This runs vereinSelected(int) at once, while the fields of the later rows and the
        // checkbox do not exist yet. The null tests in updateAll and slotSingleVerein carry it
        // through.
        vereinSelector->setVerein(club);
        return;
    }
    nameEdit = new QLineEdit(this);
    nameEdit->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(nameEdit, &QLineEdit::textChanged, this, &VereinView::slotVereinInput);
    form->addRow(Skarol::labelText(11), nameEdit);
    nationSelector = new NationSelector(this, static_cast<const char *>(nullptr));
    connect(nationSelector, &QComboBox::editTextChanged, this, &VereinView::slotNationInput);
    form->addRow(AddressDB::fieldLabel(17), nationSelector);
}

void VereinView::createTextRows(QFormLayout *form, bool display)
{
    verbandEdit = new DalvoLineEdit(this);
    nummerEdit = new DalvoLineEdit(this);
    connect(verbandEdit, &QLineEdit::textChanged, this, &VereinView::slotVerbandInput);
    connect(nummerEdit, &QLineEdit::textChanged, this, &VereinView::slotNummerInput);
    // The plain read-only state: the fields keep their look and a click on
    // them reaches nobody.
    verbandEdit->QLineEdit::setReadOnly(display);
    nummerEdit->QLineEdit::setReadOnly(display);
    form->addRow(Skarol::labelText(10), verbandEdit);
    form->addRow(tr("Nummer:"), nummerEdit);
}

void VereinView::createLastRow(QFormLayout *form, bool display)
{
    if (display) {
        singleCheck = new QCheckBox(this);
        connect(singleCheck, &QCheckBox::toggled, this, &VereinView::slotSingleVerein);
        form->addRow(tr("nur dieser Verein"), singleCheck);
        return;
    }
    logoInput = new LogoInput(this, QSize(75, 75), true);
    logoInput->setMaxSize(Club::logoSize());
    connect(logoInput, &LogoInput::logoChanged, this, &VereinView::slotLogoInput);
    form->addRow(new QLabel(QStringLiteral("Logo:"), this), logoInput);
}

// A line edit whose text changes here runs its input slot, which writes the simplified text back
// into the record. Qt sends textChanged only for a real change, so this ends after one round.
void VereinView::updateAll()
{
    if (nationSelector)
        nationSelector->setNation(club->Nation.toLatin1().constData());
    if (nameEdit)
        nameEdit->setText(club->Name);
    if (verbandEdit)
        verbandEdit->setText(club->Verband);
    if (nummerEdit)
        nummerEdit->setText(club->Nummer);
    if (logoInput) {
        // Showing the stored logo is no change: re-encoding it here would
        // open every editor as modified.
        const QSignalBlocker quiet(logoInput);
        logoInput->loadFromData(club->logo.data());
    }
}

void VereinView::emitFocused()
{
    emit focused();
}

void VereinView::slotNationInput(QString input)
{
    club->Nation = input.simplified();
}

void VereinView::slotVereinInput(QString input)
{
    club->setName(input.simplified());
}

void VereinView::slotVerbandInput(QString input)
{
    // "Bund   Nord " is kept as "Bund Nord" while the field still shows what was typed. Calling
    // updateAll during typing would therefore take away a space just entered.
    club->Verband = input.simplified();
}

void VereinView::slotNummerInput(QString input)
{
    club->Nummer = input.simplified();
}

// An id of 0 or less skips the read and puts a default Club into the record.
void VereinView::vereinSelected(int ID)
{
    Club fresh;
    if (ID > 0 && db->getVerein(fresh, ID).failed()) {
        // The shown club stays chosen: an empty one would be the registering
        // club of prints and exports, and would open as a new club. The
        // selector may announce one choice more than once: the user is told
        // once.
        if (ID != club->ID && ID != unreadChoice) {
            unreadChoice = ID;
            QTimer::singleShot(0, this, [this] { unreadChoice = 0; });
            Dialogs::critical(title(), db->readFailure(), this);
        }
        if (vereinSelector) {
            const QSignalBlocker quiet(vereinSelector);
            vereinSelector->setCurrentId(club->ID);
        }
        return;
    }
    *club = fresh;
    updateAll();
    // The signal carries no id, so the record must already hold the new club when it goes out.
    emit vereinSelected();
    slotSingleVerein();
}

void VereinView::slotSingleVerein()
{
    if (!singleCheck)
        return;
    // 0 lifts the restriction. With the box checked, a change from club 5 to club 8 emits 8, and
    // unchecking it then emits 0; a repeated announcement of club 8 emits nothing.
    const int id = singleCheck->isChecked() ? club->ID : 0;
    if (id == lastSingleId)
        return;
    lastSingleId = id;
    qDebug("slotSingleVerein: %d", id);
    emit singleVerein(id);
}

void VereinView::slotLogoInput()
{
    // The record takes the picture as PNG data; updateAll blocks the signal, so showing a stored
    // logo does not come here.
    club->logo.setData(logoInput->data("PNG"));
}

void VereinView::mouseReleaseEvent(QMouseEvent *event)
{
    emit focused();
    QGroupBox::mouseReleaseEvent(event);
}
