#pragma once
// A journal that another account puts beside a database file: SQLite takes
// it for one a crash left and rolls it back into the database, which then
// holds the table "planted" it never had.
//
// It is made on a copy of the database that has the table: a transaction
// there drops it, and the journal is taken while the transaction is open
// (page 1 and the table's page as they were, and the copy's size). With
// synchronous off SQLite counts its pages from the journal's size.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

inline QByteArray hotJournalFor(const QString &database)
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("copy.db"));
    if (!scratch.isValid() || !QFile::copy(database, copy))
        return QByteArray();
    sqlite3 *connection = nullptr;
    QByteArray journal;
    if (sqlite3_open(QFile::encodeName(copy).constData(), &connection) == SQLITE_OK
        && sqlite3_exec(connection,
                        "CREATE TABLE planted (t TEXT); INSERT INTO planted VALUES ('fremd');"
                        "PRAGMA synchronous=OFF; BEGIN; DROP TABLE planted;",
                        nullptr, nullptr, nullptr)
            == SQLITE_OK) {
        QFile written(copy + QStringLiteral("-journal"));
        if (written.open(QIODevice::ReadOnly))
            journal = written.readAll();
        sqlite3_exec(connection, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(connection);
    return journal;
}

// Puts that journal beside the database; false when it could not be made.
inline bool plantJournal(const QString &database)
{
    const QByteArray bytes = hotJournalFor(database);
    QFile out(database + QStringLiteral("-journal"));
    return !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Gives the file to another account ("nobody") for all to write, as that
// account would leave a file of its own in a shared folder. Root only.
inline bool giveToAnotherAccount(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chmod(name.constData(), 0666) == 0 && ::chown(name.constData(), 65534, 65534) == 0;
}

} // namespace TestSupport
