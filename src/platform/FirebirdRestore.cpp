#include "platform/FirebirdRestore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

QString FirebirdRestore::program = QStringLiteral("gbak");

void FirebirdRestore::usePrivateFolders()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("tessro-firebird-%1").arg(getuid()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = QFile::encodeName(folder);
    for (const char *name : {"FIREBIRD_LOCK", "FIREBIRD_TMP"}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, path);
    }
}

FirebirdRestore::Result FirebirdRestore::restore(const QString &backup, const QString &target, int timeoutMs)
{
    m_error.clear();
    m_output.clear();
    usePrivateFolders();
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(program, {QStringLiteral("-CREATE_DATABASE"), QStringLiteral("-USER"), QStringLiteral("sysdba"),
                         QStringLiteral("-PASSWORD"), QStringLiteral("k"),
                         QFileInfo(backup).absoluteFilePath(), QFileInfo(target).absoluteFilePath()});
    if (!gbak.waitForStarted(5000)) {
        qWarning() << "unable to start process" << program;
        m_error = gbak.errorString();
        return NotStarted;
    }
    // gbak asks on its input for the next volume of a short backup; a closed
    // input makes it give up instead of waiting.
    gbak.closeWriteChannel();
    const bool finished = gbak.waitForFinished(timeoutMs);
    m_output = QString::fromLocal8Bit(gbak.readAll()).simplified();
    if (!finished) {
        gbak.kill();
        gbak.waitForFinished(5000);
        m_error = QStringLiteral("gbak did not finish within %1 s").arg(timeoutMs / 1000);
    } else if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        m_error = m_output.isEmpty() ? QStringLiteral("gbak exit code %1").arg(gbak.exitCode()) : m_output;
    } else if (QFileInfo::exists(target)) {
        return Restored;
    } else {
        m_error = QStringLiteral("gbak wrote no database");
    }
    QFile::remove(target);
    qWarning().noquote() << "restore failed:" << m_error;
    return Failed;
}
