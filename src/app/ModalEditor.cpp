#include "app/ModalEditor.h"

#include "widgets/DalvoDialog.h"

#include <QPointer>
#include <QPushButton>

int runEditorModally(DalvoDialog *editor, const std::function<int(QDialog *dialog)> &run)
{
    if (!editor)
        return 0;
    QPointer<DalvoDialog> alive(editor);
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    // An opener shows its editor at once; shown again by the modal run, it
    // blocks the other windows, in the same place.
    const QPoint place = editor->pos();
    editor->hide();
    editor->move(place);
    // Once the run has shown it, the editor comes to the front: the user
    // is to answer it, not the window it was opened from.
    QMetaObject::invokeMethod(
        editor,
        [editor] {
            if (editor->isVisible()) {
                editor->raise();
                editor->activateWindow();
            }
        },
        Qt::QueuedConnection);
    run(editor);
    const int id = alive ? alive->id() : 0;
    delete alive;
    return id;
}

void offerSeriesEnd(DalvoDialog *editor, const QString &text, const QString &toolTip, int code)
{
    QPushButton *end = editor->addCallerButton(text);
    if (!end)
        return;
    end->setToolTip(toolTip);
    QObject::connect(end, &QPushButton::clicked, editor, [editor, code] {
        if (editor->askForSave())
            editor->done(code);
    });
}
