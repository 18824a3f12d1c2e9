#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "app/SingleInstance.h"
#include "app/TessroAppWindow.h"
#include "db/DebugLog.h"
#include "editors/ACSheetEdit.h"
#include "editors/ReglementViewer.h"
#include "exchange/MeldeImportDialog.h"
#include "net/HttpUpdateChecker.h"
#include "platform/TouchPlatform.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorHooks.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTextStream>
#include <QTimer>

namespace {

void installEditorHooks()
{
    EditorHooks &hooks = EditorHooks::instance();
    hooks.choosePrinter = [](QPrinter *printer) {
        PrinterDialog dialog(printer, QApplication::activeWindow());
        return dialog.exec();
    };
    hooks.preview = [](DalvoDialog *editor) {
        PrintPreview preview(editor);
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

// For a machine without a screen to look at (a server, a CI run): when
// TESSRO_SCREENSHOT names a PNG file, the first window the user would see is
// saved there; when that is a dialog (the language choice of a new user), it
// is closed and the main window follows under the name with "-main" added.
// Then the program ends as if the user had closed it.
bool saveShot(QWidget *widget, const QString &file)
{
    const QPixmap shot = widget->grab();
    QTextStream out(stdout);
    if (shot.isNull() || !shot.save(file, "PNG")) {
        out << "Could not save a screenshot as " << file << '\n';
        return false;
    }
    out << "Screenshot of the window '" << widget->windowTitle() << "': " << file << '\n';
    return true;
}

void scheduleScreenshot()
{
    const QString file = qEnvironmentVariable("TESSRO_SCREENSHOT");
    if (file.isEmpty())
        return;
    auto *timer = new QTimer(qApp);
    timer->setInterval(3000);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, file] {
        static int taken = 0;
        QString name = file;
        if (taken > 0) {
            if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
                name.chop(4);
            name += QStringLiteral("-main.png");
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            saveShot(modal, name);
            ++taken;
            modal->close();
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!qobject_cast<TessroAppWindow *>(widget) || !widget->isVisible())
                continue;
            saveShot(widget, name);
            timer->stop();
            QApplication::closeAllWindows();
            return;
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char *argv[])
{
    TouchPlatform::requestVirtualKeyboard(*TouchPlatform::instance());
    QApplication app(argc, argv);
    auto *instance = new SingleInstance(QStringLiteral("Tessro2008"));
    if (!instance->mayStart()) {
        delete instance;
        return 1;
    }
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    installDebugLog();
    installEditorHooks();
    installOpeners();
    scheduleScreenshot();
    {
        TessroAppWindow window;
        QObject::connect(instance, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
                         Qt::QueuedConnection);
        window.show();
        QApplication::exec();
    }
    HttpUpdateChecker::checkInstallUpdate();
    delete instance;
    return 0;
}
