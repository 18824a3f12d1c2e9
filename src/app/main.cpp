#include "app/ProgramHooks.h"
#include "app/SingleInstance.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoHelpers.h"
#include "files/DebugLog.h"
#include "files/Dialogs.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/PrivateFiles.h"
#include "net/HttpUpdateChecker.h"
#include "platform/PlatformPaths.h"
#include "platform/PrivateTemporaryFolder.h"
#include "platform/QuitSignals.h"
#include "platform/SettingsFile.h"
#include "platform/TouchPlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// For a machine without a screen to look at (a server, a CI run): when
// TESSRO_SCREENSHOT names a PNG file, the first window the user would see is
// saved there; when that is a dialog (the language choice of a new user), it
// is closed and the main window follows under the name with "-main" added.
// Then the program ends as if the user had closed it.
bool saveShot(QWidget *widget, const QString &file)
{
    const QPixmap shot = widget->grab();
    QTextStream out(stdout);
    QBuffer picture;
    QString reason;
    if (shot.isNull() || !picture.open(QIODevice::WriteOnly) || !shot.save(&picture, "PNG")
        || !writeWholeFile(picture.data(), file, &reason)) {
        out << "Could not save a screenshot as " << file << ": " << reason << '\n';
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
            // On a slow machine the window shows before its start-up
            // questions come: wait for them.
            auto *window = qobject_cast<TessroAppWindow *>(widget);
            if (!window || !window->isVisible() || window->startupPending())
                continue;
            saveShot(widget, name);
            timer->stop();
            QApplication::closeAllWindows();
            return;
        }
    });
    timer->start();
}

// The settings say which database the program opens: they are judged
// before the first one is read. What the user is to be told of them.
QString secureSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QString told;
    return SettingsFile::secure(&told) ? QString() : told;
}

void tell(const QString &text)
{
    if (!text.isEmpty())
        Dialogs::show({QCoreApplication::applicationName(), text, QMessageBox::Warning, QMessageBox::Ok,
                       QMessageBox::Ok});
}

// The session ends (logout, a closed terminal, Ctrl+C) and gives the
// program seconds at most. The database is closed, which lets go of its
// lock, and the program ends without taking its windows apart: freeing the
// rows of lists over 100,000 records and dozens of open editors takes
// longer than the session waits, and none of it is kept. The work that ran
// has already unwound; a file it had begun is a draft the next start
// removes.
// An installer started while the session ends would be ended with it, or
// go on where nobody sees it; it is kept for the next end of the program,
// which starts it then.
const char UpdateKept[] = "the update is not installed now: the session ends; the next end of the program installs it";

[[noreturn]] void endWithTheSession(DalvoDB *database, SingleInstance *instance)
{
    database->close();
    delete instance;
    qDebug(UpdateKept);
    qDebug("the session ends: the database is closed, the windows are left as they are");
    flushDebugLog();
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    TouchPlatform::requestVirtualKeyboard(*TouchPlatform::instance());
    QApplication app(argc, argv);
    ApplicationWindow::identify(QStringLiteral("Tessro2008"));
    // An older version left its folders open to everyone, and the user's
    // folders they lie in may be open to others' writing: those are closed
    // before anything is made or trusted below them.
    const QStringList closed = PrivateFiles::closeOwnFolders(PlatformPaths::instance()->ownFolders());
    // A logout ends the program at any moment, also in the boxes of its start.
    QuitSignals::install();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const QString settingsTold = secureSettings();
    // A second start asks and tells in the user's language, and so does the
    // hand-over's reason when it has no place.
    ApplicationWindow::loadUsersLanguage();
    auto *instance = new SingleInstance(QStringLiteral("Tessro2008"));
    if (!instance->mayStart(ApplicationWindow::startDBName())) {
        delete instance;
        return 1;
    }
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    if (!instance->mayWorkOn(ApplicationWindow::startDBName())) {
        delete instance;
        return 1;
    }
    installDebugLog();
    // The printing system spools each job in the temporary folder by name.
    PrivateTemporaryFolder::keepTemporaryFilesPrivate();
    // A run killed during an import or a backup left person data there.
    PrivateTemporaryFolder::removeStale();
    // A run killed while it wrote a file left the file's draft beside it.
    for (const QString &folder : PlatformPaths::instance()->ownFolders()
                                     + QStringList{QFileInfo(ApplicationWindow::startDBName()).absolutePath()})
        DraftFile::removeLeftDrafts(folder);
    installProgramHooks();
    scheduleScreenshot();
    if (!closed.isEmpty())
        tell(FileRefusal::closedToOthers(closed));
    tell(instance->withoutHandOver());
    tell(settingsTold);
    {
        TessroAppWindow window;
        QObject::connect(instance, &SingleInstance::gotRequest, &window, &TessroAppWindow::processImportRequest,
                         Qt::QueuedConnection);
        // A signal that came while the window was built (in the language
        // question, say) has closed its boxes: the window is closed as
        // built, without an event loop that would run on.
        if (!QuitSignals::received()) {
            window.show();
            QApplication::exec();
        } else {
            qDebug("quitting on a signal that came before the window ran");
        }
        if (QuitSignals::received())
            endWithTheSession(window.dataBaseObject(), instance);
    }
    // The database is closed with the window: a next start (the user
    // logging in again) may take it and be handed nothing, however long
    // this process still takes to end.
    delete instance;
    if (QuitSignals::received())
        qDebug(UpdateKept);
    else
        HttpUpdateChecker::checkInstallUpdate();
    return 0;
}
