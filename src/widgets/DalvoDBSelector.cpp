/*
 * Shows a list of records in a combo box and turns the user's choice, edits and button clicks into
 * signals for an owner that does the storing. The entries list and the combo box's rows are filled
 * together and share their indexes, so a row number is valid in both. Choices end in selected,
 * which notes the entry's text in edited and announces the entry. Typing changes edited alone, and
 * save compares it with the entry's text to decide what to ask of the owner. Answers come back
 * through QString references, where an empty text means success.
 */
#include "widgets/DalvoDBSelector.h"

#include "files/Dialogs.h"
#include "files/RichText.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"
#include "widgets/DalvoComboBox.h"

#include <QHBoxLayout>
#include <QPushButton>

DalvoDBSelector::DalvoDBSelector(QWidget *parent, int flags, int width) : QWidget(parent)
{
    // The layout and the combo box must exist before createButtons runs: addButton appends to the
    // layout, and the edit button's setup calls setEditable, which uses the combo box.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    combo = new DalvoComboBox(true, this, nullptr);
    // With this policy inserts() is false. An owner that wants new records to be typed in changes
    // it through comboBox(), and does so before filling the list, as setEntries then adds the
    // empty entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditable(false);
    combo->setDuplicatesEnabled(true);
    combo->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(combo);
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &DalvoDBSelector::selected);
    // Picking the row that is already current changes no index, so selected does not run; this
    // signal still comes and sets edited back to the picked text.
    connect(combo, &QComboBox::textActivated, this,
            &DalvoDBSelector::editTextChanged);
    connect(combo, &QComboBox::editTextChanged, this, &DalvoDBSelector::editTextChanged);
    createButtons(flags);
    if (width > 0) {
        int rest = width;
        if (removeBtn)
            rest -= removeBtn->width();
        if (saveBtn)
            rest -= saveBtn->width();
        // At least 50 pixels stay for the combo box: if the subtraction leaves 30, it gets 50 and
        // the whole becomes wider than asked.
        combo->setFixedWidth(qMax(rest, 50));
    } else {
        combo->setMinimumWidth(200);
    }
}

DalvoDBSelector::~DalvoDBSelector() = default;

QPushButton *DalvoDBSelector::addButton(int icon, const char *tip)
{
    auto *button = new QPushButton(iconById(icon), QString(), this);
    // The tip comes in as a literal marked with QT_TR_NOOP and is translated only here.
    button->setToolTip(tr(tip));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout()->addWidget(button);
    return button;
}

void DalvoDBSelector::createButtons(int flags)
{
    if (flags & EditButton) {
        editBtn = addButton(8, QT_TR_NOOP("ermöglicht die Bearbeitung des ausgewählten Eintrags"));
        editBtn->setCheckable(true);
        connect(editBtn, &QPushButton::toggled, this, &DalvoDBSelector::toggleEdit);
        // The toggle starts disabled, until the owner calls setEditable(true) with entries in the
        // list.
        setEditable(false);
    }
    if (flags & SaveButton) {
        saveBtn = addButton(25, QT_TR_NOOP("speichert den ausgewählten Eintrag in der Datenbank"));
        // Without a focus policy, a click leaves the keyboard focus in the field being edited.
        saveBtn->setFocusPolicy(Qt::NoFocus);
        connect(saveBtn, &QPushButton::clicked, this, &DalvoDBSelector::save);
    }
    if (flags & RemoveButton) {
        removeBtn = addButton(5, QT_TR_NOOP("löscht den ausgewählten Eintrag aus der Datenbank"));
        removeBtn->setFocusPolicy(Qt::NoFocus);
        connect(removeBtn, &QPushButton::clicked, this, &DalvoDBSelector::remove);
    }
    if (flags & SortButton) {
        sortBtn = addButton(35, QT_TR_NOOP("Sortierung auf-/absteigend"));
        QIcon icon;
        icon.addPixmap(iconById(35).pixmap(32, 32), QIcon::Normal, QIcon::Off);
        icon.addPixmap(iconById(36).pixmap(32, 32), QIcon::Normal, QIcon::On);
        sortBtn->setIcon(icon);
        sortBtn->setCheckable(true);
        sortBtn->setFocusPolicy(Qt::NoFocus);
        connect(sortBtn, &QPushButton::toggled, this, &DalvoDBSelector::reversOrder);
    }
}

bool DalvoDBSelector::inserts() const
{
    return combo->insertPolicy() != QComboBox::NoInsert;
}

// ------------------------------------------------------------ contents

void DalvoDBSelector::setList(OwningPtrList<DalvoDBString> *list)
{
    // The pointer is kept for reload and not owned: the list has to live as long as reload may be
    // called.
    source = list;
    reload();
}

void DalvoDBSelector::reload()
{
    if (!source)
        return;
    QList<DalvoDBString> copies;
    for (const DalvoDBString *entry : qAsConst(*source))
        copies << *entry;
    setEntries(copies);
}

// A refill keeps the record shown by its id, so that a record renamed
// elsewhere stays chosen under its new name. Owners store what the selector
// announces: when the record is gone, the choice is left empty rather than
// passed on to another record the user never chose.
void DalvoDBSelector::setEntries(const QList<DalvoDBString> &list)
{
    const int index = combo->currentIndex();
    // Id 0 stands for no record, whether the empty entry is current or nothing is.
    const int keptId = index >= 0 && index < entries.size() ? entries.at(index).ID : 0;
    const QString shown = combo->currentText();
    entries = list;
    // The empty entry has to be row 0, since setCurrentText puts a new text there.
    if (inserts())
        entries.prepend(DalvoDBString(QString(""), 0));
    // Clearing and filling move the current index, and each move would announce a record nobody
    // chose. The selector's own signals are not blocked, so the final choice below is still
    // announced.
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    for (int i = 0; i < entries.size(); ++i)
        combo->insertItem(i, entries.at(i).text, entries.at(i).ID);
    // Say record 7 is shown and the refill holds only 4: 7 is not found, nothing becomes current
    // and choiceLost is set. At the next refill keptId is 0, and without choiceLost the other
    // branch would announce the first entry.
    if (keptId != 0 || choiceLost)
        keepRecord(keptId);
    else
        setCurrentText(shown, false);
    if (removeBtn)
        removeBtn->setEnabled(!entries.isEmpty());
    // The earlier state is restored, as a caller may have blocked the signals itself.
    combo->blockSignals(blocked);
}

int DalvoDBSelector::indexOfId(int id) const
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).ID == id)
            return i;
    }
    return -1;
}

// The entry without a record (the empty entry of a selector that has one)
// stands for no choice; without such an entry nothing is current.
void DalvoDBSelector::keepRecord(int id)
{
    const int at = id != 0 ? indexOfId(id) : -1;
    if (at >= 0) {
        makeCurrent(at);
        return;
    }
    const int none = indexOfId(0);
    combo->setCurrentIndex(none);
    // Set before the call below, which clears the flag only for a valid index; with -1 it stays
    // set until an entry is chosen.
    if (none < 0)
        choiceLost = true;
    selected(none);
}

int DalvoDBSelector::currentId() const
{
    const int index = combo->currentIndex();
    return index < 0 ? 0 : combo->itemData(index, Qt::UserRole).toInt();
}

QString DalvoDBSelector::currentEntryText() const
{
    const int index = combo->currentIndex();
    // The text as of the last refill, not what was typed since; save relies on that difference.
    return index >= 0 && index < entries.size() ? entries.at(index).text : QString();
}

// ------------------------------------------------------------ selection

void DalvoDBSelector::selected(int index)
{
    if (index >= 0 && index < entries.size()) {
        choiceLost = false;
        const DalvoDBString &entry = entries.at(index);
        if (removeBtn)
            removeBtn->setEnabled(entry.ID != 0);
        edited = entry.text;
        // The pointer leads into entries, so a receiver can use it only until the next refill.
        emit entrySelected(&entry);
        emit idSelected(entry.ID);
        return;
    }
    edited = QString();
    emit entrySelected(nullptr);
    emit idSelected(0);
}

void DalvoDBSelector::makeCurrent(int index)
{
    // The combo box signals only a changed index, and nothing while blocked, so selected is called
    // directly as well. When the index does change unblocked, the same choice is announced twice.
    combo->setCurrentIndex(index);
    selected(index);
}

void DalvoDBSelector::setCurrentId(int id)
{
    // An unknown id leaves the choice as it is and announces nothing.
    const int at = indexOfId(id);
    if (at >= 0)
        makeCurrent(at);
}

void DalvoDBSelector::setCurrentText(const QString &text, bool orEdit)
{
    if (!entries.isEmpty() && !text.isEmpty()) {
        for (int i = 0; i < entries.size(); ++i) {
            // Of several entries with the same text, the first one wins.
            if (entries.at(i).text == text) {
                makeCurrent(i);
                return;
            }
        }
    }
    if (orEdit && inserts()) {
        // The new text takes over the empty entry's row, whose id is 0. In an editable combo box
        // setEditText also brings it into edited, so a later save finds a changed text without a
        // record and asks for an insert.
        combo->setCurrentIndex(0);
        combo->setItemText(0, text);
        combo->setEditText(text);
        return;
    }
    selected(0);
}

void DalvoDBSelector::setEditable(bool on)
{
    // With an edit button this only permits editing, and the user's toggle starts it; without one
    // the field becomes editable at once. An empty list counts as off.
    if (on && combo->count() > 0) {
        if (editBtn)
            editBtn->setEnabled(true);
        else
            combo->setEditable(true);
        return;
    }
    if (editBtn)
        editBtn->setEnabled(false);
    combo->setEditable(false);
}

void DalvoDBSelector::toggleEdit()
{
    const bool on = editBtn && editBtn->isChecked();
    // Switching off removes the line edit, but what was typed survives in edited, which save
    // reads.
    combo->setEditable(on);
    if (on) {
        edited = currentEntryText();
        combo->setEditText(edited);
    } else {
        save();
    }
}

void DalvoDBSelector::editTextChanged(QString newText)
{
    edited = newText;
}

void DalvoDBSelector::reversOrder(bool reverse)
{
    // The entries are not reordered here; 1 stands for the checked button, 0 for the unchecked.
    sortOrder = reverse ? 1 : 0;
    emit sortOrderChanged(sortOrder);
}

// ------------------------------------------------------------ storing and deleting

void DalvoDBSelector::warn(const QString &text)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = text;
    request.icon = QMessageBox::Warning;
    Dialogs::show(request, this);
}

void DalvoDBSelector::remove()
{
    if (currentId() == 0) {
        DialogRequest request;
        request.title = windowTitle();
        request.text = tr("Der Eintrag befindet sich noch nicht in der Datenbank");
        request.icon = QMessageBox::Information;
        Dialogs::show(request, this);
        return;
    }
    DialogRequest question;
    question.title = windowTitle();
    question.text = baseText(22).arg(currentEntryText());
    question.icon = QMessageBox::Question;
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = QMessageBox::No;
    // An entry's text may hold characters such as < and must appear as it is, not as markup.
    question.textFormat = Qt::PlainText;
    if (Dialogs::show(question, this) != QMessageBox::Yes)
        return;
    QString err;
    // The handler has to fill err before emit returns. The row stays until the owner refills the
    // list.
    emit removeCurrentEntry(err);
    if (!err.isEmpty())
        warn(err);
}

void DalvoDBSelector::save()
{
    // A copy, because a handler that refills the list changes edited through selected.
    const QString text = edited;
    const int index = combo->currentIndex();
    QString err;
    if (text.isEmpty())
        err = tr("Ein leerer Eintrag kann nicht gespeichert werden!");
    else if (index < 0 || index >= entries.size())
        err = tr("Der Eintrag ist unbekannt!");
    else
        emit checkEntryValid(err);
    if (!err.isEmpty()) {
        warn(err);
        return;
    }
    QString message;
    if (text == currentEntryText()) {
        // The text is unchanged, so the owner says whether something else is to be stored; no
        // message means there is nothing to do.
        emit checkEntryChanged(message);
    } else if (!inserts()) {
        // Without new entries a changed text can only be a renaming, stored without a question. If
        // the owner reports an error for an existing record, that text heads the question below.
        emit updateCurrentEntry(message);
        if (message.isEmpty()) {
            combo->setItemText(index, text);
            return;
        }
    } else {
        message = tr("<html>Sie haben den Eintrag<br><b>%1</b> geändert in <b>%2</b>.")
                      .arg(richTextValue(currentEntryText()), richTextValue(text));
    }
    if (message.isEmpty())
        return;
    // Without a record there is nothing to overwrite, so the entry is inserted without asking.
    if (currentId() == 0)
        emit insertCurrentEntry(err);
    else
        askAndStore(message, text, err);
    if (!err.isEmpty())
        warn(err);
}

void DalvoDBSelector::askAndStore(const QString &message, const QString &text, QString &err)
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = message + QStringLiteral("<br><br>") + tr("Was wollen Sie tun?");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Cancel;
    QStringList actions{tr("überschreiben")};
    if (inserts())
        actions << tr("neu anlegen");
    // The cases are positions in actions, so both must keep the same order; 1 is offered only when
    // the selector inserts. Any other answer stores nothing.
    switch (Dialogs::choose(request, actions, this)) {
    case 0:
        emit updateCurrentEntry(err);
        // The row shows the new text only once the owner has stored it.
        if (err.isEmpty())
            combo->setItemText(combo->currentIndex(), text);
        break;
    case 1:
        emit insertCurrentEntry(err);
        break;
    default:
        break;
    }
}
