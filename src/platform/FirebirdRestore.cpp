#include "platform/FirebirdRestore.h"

#include "files/LongWork.h"
#include "files/RichText.h"
#include "files/Standing.h"
#include "platform/ChildProgram.h"
#include "platform/PrivateTemporaryFolder.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

QString FirebirdRestore::program = QStringLiteral("gbak");

namespace {

// gbak is waited for this long between two turns of the event loop.
constexpr int TurnMs = 30;

// This run's folder for Firebird, none until it is needed. The engine in
// this process remembers the folder it was first given, so one folder
// serves the whole run.
std::unique_ptr<PrivateTemporaryFolder> &runFolder()
{
    static std::unique_ptr<PrivateTemporaryFolder> folder;
    return folder;
}

// Firebird removes its lock files by name when it shuts down: through the
// held folder's own name it never reaches a link put in the folder's place.
QByteArray runFolderName()
{
    return runFolder() ? QFile::encodeName(runFolder()->heldPath()) : QByteArray();
}

// Once the engine has been shut down (a post routine added later runs
// earlier), nothing of this run is needed any more.
void removeRunFolder()
{
    runFolder().reset();
}

// A real folder, not a link to one, of this user that no one else may open.
bool isPrivateFolder(const QByteArray &folder)
{
    return Standing::at(QFile::decodeName(folder)).isPrivateFolder();
}

QString shown(const QByteArray &folder)
{
    return richTextValue(QDir::toNativeSeparators(QFile::decodeName(folder)));
}

// The reason names the folder that stands in the way and what the user can
// do about it.
QString notMade(const QString &reason)
{
    return QCoreApplication::translate("FirebirdRestore",
                                       "Firebird kann seine Sperr- und Zwischendateien nicht ablegen: %1")
        .arg(reason);
}

// Made with a name no one can guess before, so that no one else can have
// put a folder or a link there; made again under the same name should a
// cleaner of the temporary folder have removed it during the run.
bool makeRunFolder(QString *error)
{
    std::unique_ptr<PrivateTemporaryFolder> &folder = runFolder();
    if (folder) {
        if (folder->isInPlace() || folder->makeAgain())
            return true;
        *error = notMade(folder->errorString());
        return false;
    }
    auto made = std::make_unique<PrivateTemporaryFolder>(PrivateTemporaryFolder::Firebird);
    if (!made->isValid()) {
        *error = notMade(made->errorString());
        return false;
    }
    folder = std::move(made);
    qAddPostRoutine(removeRunFolder);
    return true;
}

// gbak tells each step it takes (-v): it names the backup's version once it
// has read its description, and the database once it has created it. A
// failure after that lies in what the backup holds, unless the disk is
// full; a file that is no backup is told as such. Anything else failed
// before the backup's content was reached.
FirebirdRestore::Result failureOf(const QString &output)
{
    for (const char *full : {"No space left on device", "Disk quota exceeded", "File too large"}) {
        if (output.contains(QLatin1String(full), Qt::CaseInsensitive))
            return FirebirdRestore::NoSpace;
    }
    if (output.contains(QLatin1String("expected backup"), Qt::CaseInsensitive)
        || output.contains(QLatin1String("gbak:created database ")))
        return FirebirdRestore::Damaged;
    return FirebirdRestore::Failed;
}

// gbak's error lines, for the log; its steps would bury them.
QString errorLines(const QString &output)
{
    QStringList errors;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("ERROR")))
            errors << line.simplified();
    }
    return errors.isEmpty() ? output.simplified().right(400) : errors.join(QLatin1Char(' '));
}

} // namespace

bool FirebirdRestore::usePrivateFolders(QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    for (const char *name : {"FIREBIRD_LOCK", "FIREBIRD_TMP"}) {
        const QByteArray set = qgetenv(name);
        if (!set.isEmpty() && set != runFolderName()) {
            // A trailing slash would make lstat follow a link.
            if (isPrivateFolder(QFile::encodeName(QDir::cleanPath(QFile::decodeName(set)))))
                continue;
            *error = QCoreApplication::translate(
                         "FirebirdRestore",
                         "Firebird kann seine Sperr- und Zwischendateien nicht ablegen: der Ordner <b>%1</b> aus der "
                         "Umgebungsvariablen %2 gehört nicht Ihnen allein (ein Verweis, ein Ordner eines anderen "
                         "Benutzers oder einer, den andere öffnen dürfen).<br>Bitte entfernen Sie die Variable oder "
                         "lassen Sie sie einen Ordner nennen, den nur Sie öffnen dürfen (Rechte 700).")
                         .arg(shown(set), QLatin1String(name));
        } else if (makeRunFolder(error)) {
            ChildProgram::setOwnVariable(name, runFolderName());
            continue;
        }
        qWarning().noquote() << "no private folder for Firebird:" << *error;
        return false;
    }
    return true;
}

bool FirebirdRestore::runFolderInPlace()
{
    return !runFolder() || runFolder()->isInPlace();
}

QString FirebirdRestore::runFolderPath()
{
    return runFolder() ? runFolder()->path() : QString();
}

FirebirdRestore::Result FirebirdRestore::restore(const QString &backup, const QString &target, int timeoutMs)
{
    m_error.clear();
    m_output.clear();
    if (!usePrivateFolders(&m_error))
        return Failed;
    const QByteArray targetName = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    const bool stoodThere = !Standing::at(QFile::decodeName(targetName)).isMissing();
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    ChildProgram::startTool(gbak, program,
                            {QStringLiteral("-CREATE_DATABASE"), QStringLiteral("-VERIFY"), QStringLiteral("-USER"),
                             QStringLiteral("sysdba"), QStringLiteral("-PASSWORD"), QStringLiteral("k"),
                             QFileInfo(backup).absoluteFilePath(), QFileInfo(target).absoluteFilePath()});
    if (!gbak.waitForStarted(5000)) {
        qWarning() << "unable to start process" << program;
        m_error = gbak.errorString();
        return NotStarted;
    }
    // gbak asks on its input for the next volume of a short backup; a closed
    // input makes it give up instead of waiting.
    gbak.closeWriteChannel();
    bool overdue = false;
    const bool finished = waitFor(gbak, timeoutMs, &overdue);
    const bool cancelled = !finished && !overdue;
    const bool crashed = finished && gbak.exitStatus() != QProcess::NormalExit;
    if (!finished) {
        gbak.kill();
        gbak.waitForFinished(5000);
    }
    // gbak speaks UTF-8 under the tools' locale.
    m_output = QString::fromUtf8(gbak.readAll());
    Result failed = Failed;
    if (cancelled) {
        m_error = QCoreApplication::translate("FirebirdRestore", "Das Zurückspielen wurde abgebrochen.");
    } else if (finished) {
        if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
            m_error = m_output.trimmed().isEmpty() ? QStringLiteral("gbak exit code %1").arg(gbak.exitCode())
                                                   : errorLines(m_output);
            failed = failureOf(m_output);
        } else if (QFileInfo::exists(target)) {
            return Restored;
        } else {
            m_error = QStringLiteral("gbak wrote no database");
        }
    }
    // Only a file gbak made goes: one that stood under the name before (gbak
    // does not overwrite it), a link or another user's file stay.
    const Standing left = Standing::at(QFile::decodeName(targetName));
    if (!stoodThere && left.type() == Standing::File && left.isOwn())
        ::unlink(targetName.constData());
    qWarning().noquote() << "restore failed:" << m_error;
    return cancelled ? Cancelled : overdue ? TimedOut : crashed ? Crashed : failed;
}

// True when gbak ended within the time; false when it did not (*overdue)
// or the user cancelled. The wait turns the event
// loop under a modal progress dialog, so the window is redrawn and nothing
// else can be started meanwhile.
bool FirebirdRestore::waitFor(QProcess &gbak, int timeoutMs, bool *overdue)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (gbak.waitForFinished(timeoutMs))
            return true;
        *overdue = true;
        m_error = QStringLiteral("gbak did not finish within %1 s").arg(timeoutMs / 1000);
        return false;
    }
    // The wait is long work of its own, or a phase of the import's.
    LongWork work(QCoreApplication::translate("FirebirdRestore", "Die Kuras-Meldung wird zurückgespielt ..."), 0);
    QElapsedTimer waited;
    waited.start();
    while (gbak.state() != QProcess::NotRunning && !QuitSignals::received() && work.turn()) {
        if (gbak.waitForFinished(TurnMs))
            break;
        if (waited.elapsed() >= timeoutMs) {
            *overdue = true;
            break;
        }
    }
    if (gbak.state() == QProcess::NotRunning)
        return true;
    if (*overdue)
        m_error = QStringLiteral("gbak did not finish within %1 s").arg(timeoutMs / 1000);
    return false;
}
