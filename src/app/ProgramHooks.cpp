#include "app/ProgramHooks.h"

#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "editors/ACSheetEdit.h"
#include "editors/ReglementViewer.h"
#include "exchange/MeldeImportDialog.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorHooks.h"

#include <QApplication>
#include <QPrinter>

namespace {

void installEditorPrinting()
{
    EditorHooks &hooks = EditorHooks::instance();
    hooks.choosePrinter = [](QPrinter *printer) {
        PrinterDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec();
    };
    // The preview is a window of its own beside the editor, not a widget
    // inside it.
    hooks.preview = [](DalvoDialog *editor) {
        PrintPreview preview(nullptr);
        QObject::connect(&preview, &PrintPreview::paintRequested, editor, &DalvoDialog::printPreview);
        preview.exec();
    };
}

// The lists open the record editors, and the product window's commands reach
// the rulebook window and the import, all built in the layers above the lists.
void installOpeners()
{
    installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
    ProductHooks &hooks = ProductHooks::instance();
    hooks.createReglementViewer = [](ReglementDB *rules) -> QWidget * { return new ReglementViewer(nullptr, rules); };
    hooks.importInteractive = [](QWidget *, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(true);
        dialog.doImport(db, rules);
    };
    hooks.importFiles = [](const QStringList &files, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(true);
        dialog.importFiles(files, db, rules);
    };
}

} // namespace

void installProgramHooks()
{
    installEditorPrinting();
    installOpeners();
}
