#pragma once
// Firebird databases and ME5 backups for the import tests, made at test time
// with Debian's isql-fb and gbak through the embedded engine (no server).

#include "TestSupport.h"
#include "platform/ChildProgram.h"
#include "platform/FirebirdRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QVector>
#include <QtTest>

namespace FirebirdFixture {

inline bool run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    if (!FirebirdRestore::usePrivateFolders())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    ChildProgram::startTool(process, program, arguments);
    if (!process.waitForStarted(TestSupport::LongWaitMs))
        return false;
    process.write(input);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(TestSupport::LongWaitMs);
    const QByteArray output = process.readAll();
    if (!finished || process.exitCode() != 0 || output.contains("Statement failed")) {
        qWarning("%s failed: %s", qPrintable(program), output.constData());
        return false;
    }
    return true;
}

// A database file and the statements that fill it (each ending with ";").
struct Database
{
    QString path;
    QString statements;
};

// Creates the databases and runs their statements, all in one run of
// isql-fb: every run of a Firebird tool starts its engine anew, which takes
// seconds on a busy machine.
inline bool createAll(const QVector<Database> &databases)
{
    QString script;
    for (const Database &database : databases) {
        QFile::remove(database.path);
        script += QStringLiteral("CREATE DATABASE '%1' USER 'sysdba' PASSWORD 'k';\n%2\nCOMMIT;\n")
                      .arg(database.path, database.statements);
    }
    return run(QStringLiteral("isql-fb"), {QStringLiteral("-q")}, script.toUtf8());
}

// Creates the database and runs the statements.
inline bool create(const QString &path, const QString &statements)
{
    return createAll({{path, statements}});
}

inline bool backup(const QString &database, const QString &me5)
{
    QFile::remove(me5);
    return run(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("sysdba"),
                                        QStringLiteral("-password"), QStringLiteral("k"), database, me5});
}

// Puts a backup of the database the statements make at the target. The
// backup is made once per test program and copied for every caller, so a
// row may change or delete its copy without touching another row's.
inline bool copyOfBackup(const QString &statements, const QString &target)
{
    static const TestSupport::TempDir folder;
    static QHash<QString, QString> made;
    QString me5 = made.value(statements);
    if (me5.isEmpty()) {
        const QString name = QString::number(made.size());
        me5 = folder.path(name + QStringLiteral(".me5"));
        const QString database = folder.path(name + QStringLiteral(".fdb"));
        if (!create(database, statements) || !backup(database, me5))
            return false;
        made.insert(statements, me5);
    }
    QFile::remove(target);
    return QFile::copy(me5, target);
}

// A folder for Firebird as another user of the computer may plant it: the
// names of Firebird's lock files in it are links to files of the user's,
// made beside the folder ("own-" and the name).
inline QStringList lockFileNames()
{
    return {QStringLiteral("fb12_trace"), QStringLiteral("fb_init"), QStringLiteral("fb_user_mapping")};
}

inline QString ownFile(const QString &folder, const QString &name)
{
    return QFileInfo(folder).dir().filePath(QStringLiteral("own-") + name);
}

const QByteArray ownText("the user's own file\n");

inline bool plantLinks(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : lockFileNames()) {
        QFile own(ownFile(folder, name));
        if (!own.open(QIODevice::WriteOnly) || own.write(ownText) != ownText.size() || !own.flush()
            || !QFile::link(own.fileName(), folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// The folder holds just the links, and the user's files are as they were.
inline bool plantedLinksUntouched(const QString &folder)
{
    if (QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot) != lockFileNames())
        return false;
    for (const QString &name : lockFileNames()) {
        QFile own(ownFile(folder, name));
        if (!own.open(QIODevice::ReadOnly) || own.readAll() != ownText)
            return false;
    }
    return true;
}

} // namespace FirebirdFixture
