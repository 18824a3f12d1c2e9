// Inserts and reads back rows through DalvoDB and through raw sqlite3 calls,
// and prints the time of each and their ratio.

#include "db/DalvoDB.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "RawSqlite.h"

#include <sqlite3.h>

namespace {

const char *const kCreate = "CREATE TABLE rows ( id INTEGER PRIMARY KEY, name VARCHAR(64), "
                            "town VARCHAR(64), born INTEGER );";

QString nameOf(int i)
{
    return QStringLiteral("Name %1").arg(i);
}

struct Timing
{
    qint64 insertNs = 0;
    qint64 readNs = 0;
    int rowsRead = 0;
};

Timing throughDalvoDB(const QString &file, int count)
{
    DalvoDB db;
    db.open(file, false);
    db.exec(kCreate);
    Timing t;
    QElapsedTimer timer;
    timer.start();
    db.beginTransaction();
    for (int i = 0; i < count; ++i)
        db.execInsert(QStringLiteral("INSERT INTO rows VALUES ( NULL, ?, ?, ? );"),
                      {nameOf(i), QStringLiteral("Town"), 43200 + i});
    db.commitTransaction();
    t.insertNs = timer.nsecsElapsed();
    timer.restart();
    QueryResult result;
    db.query("SELECT * FROM rows;", result);
    t.readNs = timer.nsecsElapsed();
    t.rowsRead = result.rows.size();
    return t;
}

Timing throughRawSqlite(const QString &file, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    Timing t;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO rows VALUES ( NULL, ?, ?, ? );", -1, &statement,
                           nullptr);
        const QByteArray name = nameOf(i).toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, "Town", 4, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, 43200 + i);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    t.insertNs = timer.nsecsElapsed();
    timer.restart();
    const QList<QStringList> rows = rawRows(db, "SELECT * FROM rows;");
    t.readNs = timer.nsecsElapsed();
    t.rowsRead = rows.size();
    sqlite3_close(db);
    return t;
}

Timing fastest(const Timing &best, const Timing &next, int round)
{
    if (round == 0)
        return next;
    Timing out = best;
    out.insertNs = qMin(best.insertNs, next.insertNs);
    out.readNs = qMin(best.readNs, next.readNs);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = 10000;
    QTemporaryDir dir;
    // Each side runs three times on a fresh file; the fastest run counts, so
    // that the first run's cold caches do not favour either side.
    Timing raw, dalvo;
    for (int round = 0; round < 3; ++round) {
        const QString suffix = QString::number(round) + QStringLiteral(".ldb");
        raw = fastest(raw, throughRawSqlite(dir.filePath(QStringLiteral("raw") + suffix), count), round);
        dalvo = fastest(dalvo, throughDalvoDB(dir.filePath(QStringLiteral("dalvo") + suffix), count), round);
    }
    QTextStream out(stdout);
    out << "rows: " << count << " (read back: raw " << raw.rowsRead << ", DalvoDB "
        << dalvo.rowsRead << ")\n";
    out << "insert: raw " << raw.insertNs / 1e6 << " ms, DalvoDB " << dalvo.insertNs / 1e6
        << " ms, ratio " << double(dalvo.insertNs) / raw.insertNs << "\n";
    out << "read:   raw " << raw.readNs / 1e6 << " ms, DalvoDB " << dalvo.readNs / 1e6
        << " ms, ratio " << double(dalvo.readNs) / raw.readNs << "\n";
    const double total = double(dalvo.insertNs + dalvo.readNs) / (raw.insertNs + raw.readNs);
    out << "insert + read ratio DalvoDB / raw sqlite3: " << total << "\n";
    return 0;
}
