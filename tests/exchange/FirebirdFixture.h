#pragma once
// Firebird databases and ME5 backups for the import tests, made at test time
// with Debian's isql-fb and gbak through the embedded engine (no server).

#include "platform/FirebirdRestore.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace FirebirdFixture {

inline bool run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    FirebirdRestore::usePrivateFolders();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(60000);
    const QByteArray output = process.readAll();
    if (!finished || process.exitCode() != 0 || output.contains("Statement failed")) {
        qWarning("%s failed: %s", qPrintable(program), output.constData());
        return false;
    }
    return true;
}

// Creates the database and runs the statements (each ending with ";").
inline bool create(const QString &path, const QString &statements)
{
    QFile::remove(path);
    const QString script = QStringLiteral("CREATE DATABASE '%1' USER 'sysdba' PASSWORD 'k';\n%2\nCOMMIT;\n")
                               .arg(path, statements);
    return run(QStringLiteral("isql-fb"), {QStringLiteral("-q")}, script.toUtf8());
}

inline bool backup(const QString &database, const QString &me5)
{
    QFile::remove(me5);
    return run(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("sysdba"),
                                        QStringLiteral("-password"), QStringLiteral("k"), database, me5});
}

} // namespace FirebirdFixture
