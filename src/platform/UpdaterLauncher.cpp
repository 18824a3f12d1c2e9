/*
 * Starts the updater for a package once HandOver has accepted the package's path. The program path
 * and the handler are process-wide state behind function-local statics, which setProgram() and
 * setHandler() change for later starts.
 */
#include "platform/UpdaterLauncher.h"

#include "platform/ChildProgram.h"
#include "platform/HandOver.h"

#include <QDebug>
#include <QFileInfo>

namespace {

QString &programPath()
{
    static QString path = QStringLiteral("bin/updater");
    return path;
}

UpdaterLauncher::Handler &installedHandler()
{
    static UpdaterLauncher::Handler handler;
    return handler;
}

} // namespace

QString UpdaterLauncher::program()
{
    return programPath();
}

void UpdaterLauncher::setProgram(const QString &program)
{
    programPath() = program;
}

bool UpdaterLauncher::start(const QString &packagePath)
{
    const QString package = QFileInfo(packagePath).absoluteFilePath();
    // The updater opens the package by its name, after this process ended.
    QString reason;
    // The check comes before the handler too, so a refused package never reaches it.
    if (!HandOver::mayGoAsItIs(package, &reason)) {
        qWarning().noquote() << "UpdaterLauncher: not handed over:" << package << reason;
        return false;
    }
    if (installedHandler())
        return installedHandler()(programPath(), package);
    const bool started = ChildProgram::startUsersProgram(programPath(), {package});
    qDebug() << "UpdaterLauncher::start" << programPath() << package << started;
    return started;
}

UpdaterLauncher::Handler UpdaterLauncher::setHandler(const Handler &handler)
{
    // Copied before the overwrite, so the caller can put it back; an empty handler brings back the
    // real start.
    Handler previous = installedHandler();
    installedHandler() = handler;
    return previous;
}
