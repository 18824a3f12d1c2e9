/*
 * Gives the program's dialogs a common frame: a window that deletes itself when closed, a grid of
 * command buttons chosen by flags, printing, help and the question about unsaved input. Button
 * clicks and database signals arrive in slots whose defaults here ignore them or only log. The
 * Close button, reject and the window frame all lead to closeEvent, which lets askForSave decide
 * through isModified and save. Printing needs a printer chosen by a hook in EditorHooks and then
 * draws through printContents. findOpenEditor and showRaise let callers bring forward a dialog
 * that is already open.
 */
#include "widgets/DalvoDialog.h"

#include "db/AddressDB.h"
#include "files/Dialogs.h"
#include "db/MissingHook.h"
#include "print/WholePdf.h"
#include "ui/BaseText.h"
#include "ui/HelpViewer.h"
#include "ui/IconById.h"
#include "widgets/EditorHooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <cstring>

namespace {

// One command button: the flag that asks for it, the ids of its icon and text, and its slot. The
// slot is a string looked up at run time, so renaming a slot still compiles but leaves its button
// without effect.
struct ButtonSpec
{
    int flag;
    int icon;
    int text;
    const char *slot;
};

// In the order the buttons are created; the cells follow from the flags.
const ButtonSpec commandButtons[] = {
    {DalvoDialog::PrintButton, 26, 13, SLOT(print())},
    {DalvoDialog::PreviewButton, 27, 15, SLOT(preview())},
    {DalvoDialog::TestButton, 30, 18, SLOT(test())},
    {DalvoDialog::UndoButton, 3, 8, SLOT(askForUndo())},
    {DalvoDialog::HelpButton, 28, 12, SLOT(help())},
    {DalvoDialog::SaveButton, 25, 0, SLOT(save())},
};

struct Cell
{
    int row;
    int column;
    Qt::Alignment alignment;
};

// The grid cell of a button. With Print and Help, Print is at row 2, column 0 and Help at row 2,
// column 3; adding Undo gives Undo that cell and moves Help to row 1, column 5.
Cell cellOf(int flag, int flags)
{
    switch (flag) {
    case DalvoDialog::PrintButton:
        return {2, 0, Qt::AlignRight};
    case DalvoDialog::PreviewButton:
        return {2, 1, Qt::AlignRight};
    case DalvoDialog::TestButton:
        return {2, 2, Qt::AlignRight};
    case DalvoDialog::UndoButton:
        return {2, 3, Qt::AlignRight};
    case DalvoDialog::HelpButton:
        // Without Undo, Help takes its place; with it, Help stands above Close.
        return (flags & DalvoDialog::UndoButton) ? Cell{1, 5, Qt::AlignCenter}
                                                  : Cell{2, 3, Qt::AlignRight};
    case DalvoDialog::SaveButton:
        return {2, 4, Qt::AlignRight};
    default:
        // Close has no flag: it is asked for with 0 and ends up here.
        return {2, 5, Qt::AlignCenter};
    }
}

QPushButton *invisibleButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    // Sized to nothing rather than hidden, because QDialog clicks its default button on Enter only
    // if that button is visible.
    button->setFixedSize(0, 0);
    return button;
}

} // namespace

DalvoDialog::DalvoDialog(QWidget *parent, AddressDB *db, void *data, const QPixmap &icon)
    : QDialog(parent), db(db), data(data)
{
    Q_UNUSED(icon)
    setModal(false);
    // The dialog has to be created with new, and pointers to it are invalid once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own even when given a parent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    connectDatabase();
    setSizeGripEnabled(false);
}

void DalvoDialog::connectDatabase()
{
    // Without a database the dialog works but hears of no changes.
    if (!db)
        return;
    connect(db, &AddressDB::signalVereinChanged, this, &DalvoDialog::slotVereinChanged);
    connect(db, &AddressDB::signalSportlerChanged, this, &DalvoDialog::slotSportlerChanged);
    connect(db, &AddressDB::signalVereinRemoved, this, &DalvoDialog::slotVereinRemoved);
    connect(db, &AddressDB::signalSportlerRemoved, this, &DalvoDialog::slotSportlerRemoved);
}

// ------------------------------------------------------------ defaults

int DalvoDialog::id()
{
    // Stands for no record; findOpenEditor still finds such a dialog when asked for its class and
    // -1.
    return -1;
}

bool DalvoDialog::isModified()
{
    // With this default the dialog closes without a question.
    return false;
}

void DalvoDialog::slotVereinChanged(const RecordIds &IDs)
{
    // A dialog that shows such records has to react itself; this default and the three after it
    // drop the ids.
    Q_UNUSED(IDs)
}

void DalvoDialog::slotSportlerChanged(const RecordIds &IDs)
{
    Q_UNUSED(IDs)
}

void DalvoDialog::slotVereinRemoved(const RecordIds &IDs)
{
    Q_UNUSED(IDs)
}

void DalvoDialog::slotSportlerRemoved(const RecordIds &IDs)
{
    Q_UNUSED(IDs)
}

void DalvoDialog::undoAll()
{
    qDebug("undoAll");
}

void DalvoDialog::test()
{
    qDebug("test");
}

bool DalvoDialog::save()
{
    qDebug("save");
    // True tells askForSave that the input is stored and the window may close, so a real save must
    // return false when it fails.
    return true;
}

void DalvoDialog::printContents(QPainter *painter, int *page, bool flag)
{
    Q_UNUSED(painter)
    Q_UNUSED(page)
    Q_UNUSED(flag)
    qDebug("printContents");
}

// ------------------------------------------------------------ buttons

void DalvoDialog::addButtons(QLayout *layout, int flags)
{
    // With none of these flags there is no grid, hence no Close button either and no place for
    // addCallerButton. The hidden buttons are made in any case.
    if (flags & (PrintButton | TestButton | UndoButton | SaveButton | PreviewButton | HelpButton)) {
        // Without a layout the grid becomes the dialog's own. A dialog that already has a layout
        // must pass one, since Qt refuses a second layout on the same widget.
        QWidget *host = this;
        if (layout) {
            host = new QWidget(this);
            layout->addWidget(host);
        }
        addCommandButtons(host, flags);
    }
    addHiddenButtons();
}

void DalvoDialog::addCommandButtons(QWidget *host, int flags)
{
    auto *grid = new QGridLayout(host);
    commandGrid = grid;
    grid->setAlignment(Qt::AlignBottom);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order of creation is also the tab order, with Close last.
    for (const ButtonSpec &spec : commandButtons) {
        if (!(flags & spec.flag))
            continue;
        auto *button = new QPushButton(iconById(spec.icon), baseText(spec.text), host);
        // The string form of connect is needed as the slot comes from the table as text.
        connect(button, SIGNAL(clicked()), this, spec.slot);
        const Cell cell = cellOf(spec.flag, flags);
        grid->addWidget(button, cell.row, cell.column, cell.alignment);
    }
    auto *close = new QPushButton(iconById(21), baseText(2), host);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    const Cell cell = cellOf(0, flags);
    grid->addWidget(close, cell.row, cell.column, cell.alignment);
}

QPushButton *DalvoDialog::addCallerButton(const QString &text)
{
    // Only addCommandButtons sets the grid, so addButtons has to come first, and callers must
    // expect null.
    if (!commandGrid)
        return nullptr;
    auto *button = new QPushButton(text, commandGrid->parentWidget());
    // The cell above Print; a second caller button would land in the same one.
    commandGrid->addWidget(button, 1, 0, Qt::AlignLeft);
    return button;
}

// Enter in a field presses the default button, which moves the focus on
// instead of running a command or closing the window.
void DalvoDialog::addHiddenButtons()
{
    QPushButton *enter = invisibleButton(this);
    // A command button that has the focus still takes Enter itself, as buttons in a QDialog become
    // the default while focused.
    enter->setDefault(true);
    connect(enter, &QPushButton::clicked, this, &DalvoDialog::mapEnterToTab);
    QPushButton *helpKey = invisibleButton(this);
    connect(helpKey, &QPushButton::clicked, this, &DalvoDialog::help);
}

void DalvoDialog::mapEnterToTab()
{
    focusNextPrevChild(true);
}

// ------------------------------------------------------------ printing and help

void DalvoDialog::print()
{
    // The printer lives only as long as this call, and the lambda below refers to it, so the
    // lambda must not be kept for later.
    QPrinter printer(QPrinter::HighResolution);
    const auto &choose = EditorHooks::instance().choosePrinter;
    if (!choose)
        reportMissingHook("EditorHooks::choosePrinter");
    else if (choose(&printer) == 1)
        WholePdf::printOrTell(&printer, [this, &printer](QString *unread) { return printPreview(&printer, unread); },
                              this);
}

void DalvoDialog::preview()
{
    // The hook gets the dialog itself, not a printer.
    if (const auto &show = EditorHooks::instance().preview)
        show(this);
    else
        reportMissingHook("EditorHooks::preview");
}

bool DalvoDialog::printPreview(QPrinter *printer, QString *unread)
{
    return WholePdf::paintPages(
        printer,
        [this](QPainter *painter, QString *) {
            // The page count starts at 0 each time the lambda runs, so repeated painting does not
            // go on counting from the last run.
            int page = 0;
            printContents(painter, &page, true);
            // printContents gives no result, so the painting itself always counts as done here.
            return true;
        },
        unread);
}

void DalvoDialog::help()
{
    // The class name of the actual dialog is the topic, so renaming a dialog class also changes
    // the help topic it asks for.
    HelpViewer::showTopic(metaObject()->className());
}

// ------------------------------------------------------------ closing

void DalvoDialog::reject()
{
    // QDialog's own reject, run on Escape, hides the window without a close event, and unsaved
    // input would be lost unasked.
    close();
}

void DalvoDialog::askForUndo()
{
    DialogRequest request;
    request.title = windowTitle();
    request.text = tr("Sollen alle Eingaben seit dem letzten 'Speichern' gelöscht werden ?");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    if (Dialogs::show(request, this) == QMessageBox::Yes)
        undoAll();
}

bool DalvoDialog::askForSave()
{
    // True means the window may close, here and at each return below.
    if (!isModified())
        return true;
    // The question may come while other windows cover this one, so the dialog it concerns is
    // brought to the front first.
    raise();
    DialogRequest request;
    request.title = windowTitle();
    request.text = tr("Die Daten wurden bearbeitet, aber noch nicht gespeichert.<br><br>Was wollen Sie tun?");
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Abort;
    request.defaultButton = QMessageBox::Save;
    switch (Dialogs::show(request, this)) {
    case QMessageBox::Save:
        break;
    case QMessageBox::Discard:
        return true;
    // Abort, or any answer other than the two above, keeps the window open.
    default:
        return false;
    }
    if (save())
        return true;
    // Nobody can retry where no box can be shown: the default Retry would
    // keep the window open for ever, and a program closing all its windows
    // (as without a screen) would never end.
    if (!Dialogs::canAnswer()) {
        qWarning().noquote() << "closed without saving, nobody to ask:" << windowTitle();
        return true;
    }
    request.icon = QMessageBox::Critical;
    request.text = tr("Die Daten konnten nicht gespeichert werden!");
    request.buttons = QMessageBox::Discard | QMessageBox::Retry;
    request.defaultButton = QMessageBox::Retry;
    // Retry does not call save again: it returns false, which leaves the window open with its
    // input so that the user can correct it and save once more.
    return Dialogs::show(request, this) == QMessageBox::Discard;
}

void DalvoDialog::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent is not called, as it would call reject and so begin closing again from
    // within the close.
    if (askForSave()) {
        event->accept();
        // Set for Discard as well, so the result does not tell whether anything was saved.
        setResult(QDialog::Accepted);
    } else {
        event->ignore();
    }
}

// ------------------------------------------------------------ open editors

DalvoDialog *DalvoDialog::findOpenEditor(const char *className, int id)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        // This also matches derived classes, and only after it is the static_cast below valid.
        if (!widget->qt_metacast("DalvoDialog"))
            continue;
        auto *editor = static_cast<DalvoDialog *>(widget);
        // The class must be exactly the one named, as ids of different kinds of dialog may
        // coincide; a class derived from it does not match.
        if (std::strcmp(editor->metaObject()->className(), className) == 0 && editor->id() == id)
            return editor;
    }
    return nullptr;
}

void DalvoDialog::showRaise(QWidget *widget)
{
    // For a window already open, show changes nothing; raise puts it on top and activateWindow
    // asks for the keyboard focus.
    widget->show();
    widget->raise();
    widget->activateWindow();
}
