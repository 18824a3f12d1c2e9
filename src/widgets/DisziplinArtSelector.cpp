/*
 * Offers a list of entries, each a text with a code, as one exclusive choice and reports the
 * chosen code. The constructor builds either the drop-down list or the radio buttons; the other
 * pointer stays null, and the later methods tell the two forms apart by that. User clicks and
 * setDiszi() both end in changed(), which reads the code back through diszi() and signals it if it
 * differs from the last one.
 */
#include "widgets/DisziplinArtSelector.h"

#include "sheet/Skarol.h"
#include "widgets/DalvoComboBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

DisziplinArtSelector::DisziplinArtSelector(QWidget *parent, const QList<DalvoDBString> &entries,
                                           DISZIPLINART initial, bool asComboBox)
    : QWidget(parent), entries(entries)
{
    // Needed before either builder runs, since both add their control through layout().
    new QVBoxLayout(this);
    if (asComboBox)
        buildComboBox();
    else
        buildRadioButtons();
    // Nobody can be connected yet, so a caller learns the initial code from diszi(), not from the
    // signal.
    setDiszi(initial);
}

void DisziplinArtSelector::buildComboBox()
{
    comboBox = new DalvoComboBox(this, "Disziplin Art");
    comboBox->setEditable(false);
    connect(comboBox, qOverload<int>(&QComboBox::activated), this, &DisziplinArtSelector::changed);
    const DISZIPLINART before = diszi();
    for (const DalvoDBString &entry : qAsConst(entries))
        names << entry.text;
    comboBox->clear();
    comboBox->addItems(names);
    setDiszi(before);
    layout()->addWidget(comboBox);
}

// Two rows, filled column by column.
void DisziplinArtSelector::buildRadioButtons()
{
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    auto *box = new QGroupBox(Skarol::labelText(15), this);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < entries.size(); ++i) {
        auto *button = new QRadioButton(entries.at(i).text, box);
        // The button's id is the index of its entry, which setDiszi() finds with indexOf().
        buttonGroup->addButton(button, i);
        connect(button, &QRadioButton::clicked, this, &DisziplinArtSelector::changed);
        // Entry 4 goes to row 0, column 2, and entry 5 below it to row 1.
        grid->addWidget(button, i % 2, i / 2);
        if (i == 0)
            button->setChecked(true);
    }
    layout()->addWidget(box);
}

// The code is found by the shown text, so of two entries with the same text the first one's code
// is returned; 0 means no choice.
DISZIPLINART DisziplinArtSelector::diszi() const
{
    QString text;
    if (buttonGroup) {
        if (const QAbstractButton *checked = buttonGroup->checkedButton())
            text = checked->text();
    } else if (comboBox) {
        text = comboBox->currentText();
    }
    if (text.isEmpty())
        return 0;
    for (const DalvoDBString &entry : entries) {
        if (entry.text == text)
            return entry.ID;
    }
    return 0;
}

// An unknown code gives index 0, so setDiszi() then selects the first entry.
int DisziplinArtSelector::indexOf(DISZIPLINART value) const
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).ID == value)
            return i;
    }
    return 0;
}

void DisziplinArtSelector::setDiszi(DISZIPLINART value)
{
    const int index = indexOf(value);
    if (buttonGroup) {
        if (QAbstractButton *button = buttonGroup->button(index))
            button->setChecked(true);
    } else if (comboBox) {
        comboBox->setCurrentIndex(index);
    }
    // Selecting from code sends neither clicked nor activated, so the change has to be reported
    // here.
    changed();
}

void DisziplinArtSelector::changed()
{
    const int value = diszi();
    if (value == lastDiszi)
        return;
    lastDiszi = value;
    emit signalDisziChanged(value);
}
