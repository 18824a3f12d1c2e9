#include "app/ProgramHooks.h"

#include "app/ModalEditor.h"
#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "files/Dialogs.h"
#include "editors/ACSheetEdit.h"
#include "editors/ReglementViewer.h"
#include "editors/SportlerEdit.h"
#include "editors/VereinEdit.h"
#include "exchange/ImportEditors.h"
#include "exchange/MeldeImportDialog.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QPrinter>

#include <functional>

namespace {

void installEditorHooks()
{
    EditorHooks &hooks = EditorHooks::instance();
    hooks.choosePrinter = [](QPrinter *printer) {
        PrinterDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec();
    };
    // The preview is a window of its own beside the editor, not a widget
    // inside it.
    hooks.preview = [](DalvoDialog *editor) {
        QPointer<DalvoDialog> shown(editor);
        PrintPreview preview([shown](QPrinter *printer, QString *unread) {
            return !shown || shown->printPreview(printer, unread);
        });
        preview.exec();
    };
}

// Both entry points start with the summary question off; the file dialog's
// switch turns it on.
void installProductHooks()
{
    ProductHooks &hooks = ProductHooks::instance();
    hooks.createReglementViewer = [](ReglementDB *rules) -> QWidget * { return new ReglementViewer(nullptr, rules); };
    hooks.importInteractive = [](QWidget *, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(false);
        dialog.doImport(db, rules);
    };
    hooks.importFiles = [](const QStringList &files, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(false);
        dialog.importFiles(files, db, rules);
    };
}

// The import waits for its editors; the record an editor saved is the
// import's ID. `result` receives how the run ended.
int runImportEditor(DalvoDialog *editor, int *result = nullptr)
{
    return runEditorModally(editor, [result](QDialog *dialog) {
        const int code = Dialogs::run(dialog);
        if (result)
            *result = code;
        return code;
    });
}

// The sheet editors of an import speak as the import.
struct ImportText
{
    Q_DECLARE_TR_FUNCTIONS(MeldeImportDialog)
};

// How a sheet editor of the import ends when the user ends the series.
constexpr int EndsSeries = 2;

// One of a series of sheet editors that may be thousands long (a file of a
// newer rulebook): each offers to end the series, after the usual question
// about unsaved changes. Where nobody can answer an editor, none is built.
// A sheet that failed its checks shows their report as soon as its editor
// is up, as its Test button would.
bool editImportedSheet(ACCompetitorSheet &sheet, bool failedChecks)
{
    if (!Dialogs::canAnswer()) {
        qDebug() << "import sheet editors not shown: nobody can answer them";
        return false;
    }
    auto *editor = new ACSheetEdit(nullptr, &sheet);
    editor->setWindowTitle(QStringLiteral("Tessro-Qt Starter Import"));
    offerSeriesEnd(editor, ImportText::tr("Import beenden"),
                   ImportText::tr("Die übrigen fehlerhaften oder zu bearbeitenden Skarol der Meldung werden "
                                  "nicht übernommen."),
                   EndsSeries);
    if (failedChecks)
        QMetaObject::invokeMethod(editor, &ACSheetEdit::test, Qt::QueuedConnection);
    int result = QDialog::Accepted;
    sheet.data.ID = runImportEditor(editor, &result);
    return result != EndsSeries;
}

void installImportEditors()
{
    ImportEditors &editors = ImportEditors::instance();
    // The club and person editors write the saved record, with its ID, back
    // into the import's record.
    editors.editClub = [](AddressDB *db, Club &club) { runImportEditor(openClubEditorFor(db, &club)); };
    editors.editAthlete = [](AddressDB *db, Athlete &athlete) {
        runImportEditor(openPersonEditorFor(db, &athlete));
    };
    editors.editSheet = editImportedSheet;
}

void note(QStringList &missing, bool filled, const char *hook)
{
    if (!filled)
        missing << QLatin1String(hook);
}

// A hook added to one of the objects must be added to the check below.
template<typename Hooks>
constexpr int hookCount()
{
    return int(sizeof(Hooks) / sizeof(std::function<void()>));
}
static_assert(hookCount<EditorHooks>() == 2, "check every member of EditorHooks");
static_assert(hookCount<ProductHooks>() == 3, "check every member of ProductHooks");
static_assert(hookCount<ImportEditors>() == 3, "check every member of ImportEditors");

} // namespace

void installProgramHooks()
{
    installEditorHooks();
    installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
    installProductHooks();
    installImportEditors();
}

QStringList missingProgramHooks()
{
    QStringList missing;
    const EditorHooks &editor = EditorHooks::instance();
    note(missing, bool(editor.choosePrinter), "EditorHooks::choosePrinter");
    note(missing, bool(editor.preview), "EditorHooks::preview");
    const auto *openers = dynamic_cast<RecordEditorOpeners *>(EditorOpeners::instance());
    note(missing, openers != nullptr, "EditorOpeners");
    note(missing, openers && openers->opensSheets(), "RecordEditorOpeners::sheetOpener");
    const ProductHooks &product = ProductHooks::instance();
    note(missing, bool(product.createReglementViewer), "ProductHooks::createReglementViewer");
    note(missing, bool(product.importInteractive), "ProductHooks::importInteractive");
    note(missing, bool(product.importFiles), "ProductHooks::importFiles");
    const ImportEditors &import = ImportEditors::instance();
    note(missing, bool(import.editClub), "ImportEditors::editClub");
    note(missing, bool(import.editAthlete), "ImportEditors::editAthlete");
    note(missing, bool(import.editSheet), "ImportEditors::editSheet");
    return missing;
}
