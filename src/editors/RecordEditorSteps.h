#pragma once
// The steps the person, team and club editors share. Each of them keeps two
// copies of its record: the one shown (`current`) and the one last stored
// (`saved`); the editor counts as modified while they differ.

#include "files/Dialogs.h"
#include "editors/RecordRemovedQuestion.h"
#include "ui/IconById.h"
#include "ui/MenuText.h"
#include "widgets/DalvoDialog.h"

#include <QBoxLayout>
#include <QPushButton>

// The editor already open for the record, shown and raised; none for a new
// record or a copy, which always get an editor of their own.
template<class Editor>
Editor *raiseOpenEditor(int id, bool copy)
{
    if (id == 0 || copy)
        return nullptr;
    auto *open = qobject_cast<Editor *>(DalvoDialog::findOpenEditor(Editor::staticMetaObject.className(), id));
    if (open)
        DalvoDialog::showRaise(open);
    return open;
}

// An editor whose stored record could not be read (another program holds
// the file) would show it empty and store it as a new record: it is thrown
// away unshown, before the user is told why and what to do.
template<class Editor>
Editor *showNewEditor(Editor *editor)
{
    if (!editor->unreadRecord().isEmpty()) {
        const QString title = editor->windowTitle();
        const QString reason = editor->unreadRecord();
        delete editor;
        Dialogs::critical(title, reason);
        return nullptr;
    }
    DalvoDialog::showRaise(editor);
    return editor;
}

// The bottom row: the button that starts the next record, then Save and Help.
template<class Editor>
void addNextRecordRow(Editor *editor, QBoxLayout *box)
{
    auto *row = new QHBoxLayout;
    auto *next = new QPushButton(iconById(20), menuText(1));
    QObject::connect(next, &QPushButton::clicked, editor, &Editor::editNext);
    row->addWidget(next);
    row->addStretch(1);
    editor->addButtons(row, DalvoDialog::SaveButton | DalvoDialog::HelpButton);
    box->addLayout(row);
}

// The record was deleted in the database. True: the user keeps the shown
// values, which are stored as a new record. False: the editor closes without
// asking about unsaved changes.
template<class Record>
bool keepRemovedRecord(DalvoDialog *editor, const char *context, Record &current, Record &saved)
{
    if (askRecordRemoved(editor, context) == QMessageBox::Save) {
        current.ID = 0;
        return true;
    }
    saved = current;
    editor->close();
    return false;
}

// A new record as its editor first shows it, with the defaults the fields
// filled in (club, nation, discipline ...), is where the user starts: only
// what is entered after that counts as a change that closing asks about.
template<class Record>
void startFromShownRecord(const Record &current, Record &saved)
{
    saved = current;
}

// Empties both copies for the next record once unsaved changes are dealt
// with; false when the user stays with the shown record.
template<class Record>
bool clearForNextRecord(DalvoDialog *editor, Record &current, Record &saved)
{
    if (!editor->askForSave())
        return false;
    current.clear();
    saved = current;
    return true;
}
