/*
 * Builds seven line edits over one club's contact record and keeps the two in step in both
 * directions. updateAll copies the record into the fields with their signals blocked; typing
 * travels the other way, as textChanged calls the field's slot, which hands the text to a setter
 * of club->contact. The club pointer is dereferenced unchecked in both directions, so the record
 * must outlive the box. Clicks leave as focused().
 */
#include "editors/AnsprechpartnerView.h"

#include "db/AddressDB.h"
#include "db/Club.h"
#include "db/DalvoProps.h"
#include "editors/DalvoLineEdit.h"
#include "widgets/EmailEdit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPair>
#include <QSignalBlocker>

AnsprechpartnerView::AnsprechpartnerView(QWidget *parent, Club *club, bool readOnly)
    : QGroupBox(parent), club(club), readOnly(readOnly)
{
    setFocusPolicy(Qt::ClickFocus);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    setTitle(AddressDB::fieldLabel(0));
    fachwartEdit = addRow(grid, 0, 1, &AnsprechpartnerView::slotFachwartInput);
    strEdit = addRow(grid, 1, 2, &AnsprechpartnerView::slotStrInput);
    // Grid row 2 is left free by the addRow calls for plzEdit and ortEdit, which take the labels 3
    // and 4 skipped here.
    createPlaceRow(grid);
    telEdit = addRow(grid, 3, 5, &AnsprechpartnerView::slotTelInput);
    faxEdit = addRow(grid, 4, 6, &AnsprechpartnerView::slotFaxInput);
    emailEdit = addRow(grid, 5, 7, &AnsprechpartnerView::slotEmailInput);
    emailEdit->setValidator(createEmailValidator(emailEdit));
    connect(DalvoProps::instance(), &DalvoProps::displayFormatChanged, this, &AnsprechpartnerView::updateAll);
    // Comes last: updateAll touches all seven fields, and the colour of the email text needs the
    // validator to be in place.
    updateAll();
}

// The parent must be the final one already, since setReadOnly looks in it for an emitFocused slot
// to connect clicks to. textChanged also fires for setText calls, not just for typing, which is
// why updateAll blocks signals.
DalvoLineEdit *AnsprechpartnerView::createField(QWidget *parent, void (AnsprechpartnerView::*slot)(QString))
{
    auto *field = new DalvoLineEdit(parent);
    field->setReadOnly(readOnly);
    connect(field, &QLineEdit::textChanged, this, slot);
    return field;
}

DalvoLineEdit *AnsprechpartnerView::addRow(QGridLayout *grid, int row, int label,
                                           void (AnsprechpartnerView::*slot)(QString))
{
    grid->addWidget(new QLabel(AddressDB::fieldLabel(label), this), row, 0, Qt::AlignRight);
    DalvoLineEdit *field = createField(this, slot);
    grid->addWidget(field, row, 1);
    return field;
}

void AnsprechpartnerView::createPlaceRow(QGridLayout *grid)
{
    auto *plzBox = new QWidget(this);
    auto *plzRow = new QHBoxLayout(plzBox);
    plzRow->setContentsMargins(0, 0, 0, 0);
    plzRow->addWidget(new QLabel(AddressDB::fieldLabel(3), plzBox));
    plzEdit = createField(plzBox, &AnsprechpartnerView::slotPLZInput);
    plzRow->addWidget(plzEdit);
    const QFontMetrics metrics(font());
    // Fixes the width at 1.2 times the label plus 1.2 times the sample text, each cut to whole
    // pixels: 30 and 60 pixels of text give 36 + 72 = 108.
    plzBox->setFixedWidth(int(metrics.horizontalAdvance(AddressDB::fieldLabel(3)) * 1.2)
                          + int(metrics.horizontalAdvance(QStringLiteral("D-888888")) * 1.2));

    auto *ortBox = new QWidget(this);
    auto *ortRow = new QHBoxLayout(ortBox);
    ortRow->setContentsMargins(0, 0, 0, 0);
    ortRow->addWidget(new QLabel(AddressDB::fieldLabel(4), ortBox));
    ortEdit = createField(ortBox, &AnsprechpartnerView::slotOrtInput);
    ortRow->addWidget(ortEdit);

    // These two are not children of the box, so their clicks are passed on
    // here.
    connect(plzEdit, &DalvoLineEdit::focused, this, &AnsprechpartnerView::emitFocused);
    connect(ortEdit, &DalvoLineEdit::focused, this, &AnsprechpartnerView::emitFocused);
    grid->addWidget(plzBox, 2, 0);
    grid->addWidget(ortBox, 2, 1);
}

void AnsprechpartnerView::updateAll()
{
    const Athlete &person = club->contact;
    const QList<QPair<DalvoLineEdit *, QString>> shown = {
        {fachwartEdit, person.displayName()}, {plzEdit, person.PLZ}, {ortEdit, person.Ort},
        {strEdit, person.Str}, {telEdit, person.Tel}, {faxEdit, person.Fax}, {emailEdit, person.Email}};
    for (const auto &field : shown) {
        // Showing the record is no input: a contact name read back through
        // setFullName would move a second first name into the last name.
        const QSignalBlocker quiet(field.first);
        field.first->setText(field.second);
        // The blocker also silences the field's own connection from textChanged to
        // adjustTextColor, so the colour has to be brought up to date by hand.
        field.first->adjustTextColor();
    }
}

void AnsprechpartnerView::emitFocused()
{
    emit focused();
}

void AnsprechpartnerView::slotFachwartInput(QString input)
{
    club->contact.setFullName(input);
}

void AnsprechpartnerView::slotPLZInput(QString input)
{
    club->contact.setPLZ(input);
}

void AnsprechpartnerView::slotOrtInput(QString input)
{
    club->contact.setOrt(input);
}

void AnsprechpartnerView::slotStrInput(QString input)
{
    club->contact.setStr(input);
}

void AnsprechpartnerView::slotTelInput(QString input)
{
    club->contact.setTel(input);
}

void AnsprechpartnerView::slotEmailInput(QString input)
{
    club->contact.setEmail(input);
}

void AnsprechpartnerView::slotFaxInput(QString input)
{
    club->contact.setFax(input);
}

// Answers clicks on the box itself, whether read-only or not; a field emits its own signal only
// while it is read-only.
void AnsprechpartnerView::mouseReleaseEvent(QMouseEvent *event)
{
    emit focused();
    QGroupBox::mouseReleaseEvent(event);
}
