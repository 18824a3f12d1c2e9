#include "app/SingleInstance.h"
#include "app/TessroAppWindow.h"
#include "db/DebugLog.h"
#include "platform/TouchPlatform.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "widgets/DalvoDialog.h"
#include "widgets/EditorHooks.h"

#include <QApplication>
#include <QDebug>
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

// For a machine without a screen to look at (a server, a CI run): when
// TESSRO_SCREENSHOT names a PNG file, the first window the user would see is
// saved there a few seconds after the start, and the program ends.
bool screenshotTaken = false;

void scheduleScreenshot()
{
    const QString file = qEnvironmentVariable("TESSRO_SCREENSHOT");
    if (file.isEmpty())
        return;
    QTimer::singleShot(3000, qApp, [file] {
        QWidget *shown = QApplication::activeModalWidget();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!shown && qobject_cast<TessroAppWindow *>(widget) && widget->isVisible())
                shown = widget;
        }
        QTextStream out(stdout);
        const QPixmap shot = shown ? shown->grab() : QPixmap();
        qDebug() << "screenshot" << shot.size() << file;
        if (!shot.isNull() && shot.save(file, "PNG"))
            out << "Screenshot of the first window: " << file << '\n';
        else
            out << "No window to take a screenshot of.\n";
        out.flush();
        screenshotTaken = true;
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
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
    scheduleScreenshot();
    {
        TessroAppWindow window;
        QObject::connect(instance, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
                         Qt::QueuedConnection);
        if (!screenshotTaken) {
            window.show();
            QApplication::exec();
        }
    }
    delete instance;
    return 0;
}
