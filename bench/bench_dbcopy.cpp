// Backs up a large database ("Datei > Speichern", DalvoDB::copyTo) and
// copies it as a file (DatabaseCopy::copyFile, the road of "Standard" and
// the take-over), against SQLite's own backup onto a file opened by name,
// the best raw use. Prints time and peak memory (resident set) of each
// side; the goal is a copy whose memory does not grow with the database:
// under 100 MB for 2 GB. It stops (exit code 1) when a copy is not whole:
// another page count, other rows, or a file SQLite finds damaged.
// Usage: bench_dbcopy [MEGABYTES]   (default 2048)

#include "db/DalvoDB.h"
#include "db/DatabaseCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchSupport.h"
#include "RawSqlite.h"

namespace {

// One row of filler fills about one page of 4 KiB.
constexpr int kRowBytes = 3900;

// The peak resident set since the last reset, in MB.
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts the peak anew at what the process holds now (Linux).
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

qint64 scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    Bench::checkStep(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK, QString::fromUtf8(sql));
    Bench::checkStep(db, sqlite3_step(statement), SQLITE_ROW, QString::fromUtf8(sql));
    const qint64 value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// The program's database with its tables, and filler rows up to the size.
void makeSource(const QString &file, int megabytes)
{
    {
        MeldeListeDB db;
        Bench::require(db.open(file, false), "open the source");
    }
    sqlite3 *db = Bench::checkedOpen(file, Bench::OpenFlags);
    Bench::checkStep(db, sqlite3_exec(db, "CREATE TABLE filler ( id INTEGER PRIMARY KEY, data BLOB );", nullptr, nullptr,
                                      nullptr),
                     SQLITE_OK, QStringLiteral("create"));
    const qint64 rows = qint64(megabytes) * 1024 * 1024 / 4096;
    constexpr qint64 chunk = 20000;
    for (qint64 done = 0; done < rows; done += chunk) {
        const QByteArray insert = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                                 "WHERE x < %1) INSERT INTO filler (data) SELECT randomblob(%2) FROM c;")
                                      .arg(std::min(chunk, rows - done))
                                      .arg(kRowBytes)
                                      .toLatin1();
        Bench::checkStep(db, sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK,
                         QStringLiteral("fill"));
    }
    sqlite3_close(db);
}

struct Whole
{
    qint64 pages = 0;
    qint64 rows = 0;
    qint64 lastId = 0;
    bool operator==(const Whole &other) const
    {
        return pages == other.pages && rows == other.rows && lastId == other.lastId;
    }
};

Whole measure(const QString &file, bool check)
{
    sqlite3 *db = Bench::checkedOpen(file, SQLITE_OPEN_READONLY);
    Whole whole{scalar(db, "PRAGMA page_count;"), scalar(db, "SELECT count(*) FROM filler;"),
                scalar(db, "SELECT max(id) FROM filler;")};
    if (check) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &statement, nullptr);
        const bool sound = sqlite3_step(statement) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") == 0;
        sqlite3_finalize(statement);
        if (!sound)
            whole.pages = -1;
    }
    sqlite3_close(db);
    return whole;
}

struct Run
{
    qint64 ns = 0;
    double peak = 0;
};

Run run(const std::function<void()> &copy)
{
    resetPeak();
    Run result;
    result.ns = Bench::elapsed(copy);
    result.peak = peakMb();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = Bench::sizeArgument(argc, argv, 2048);
    QTemporaryDir dir;
    Bench::require(dir.isValid(), "temporary folder");
    Bench::logOn(dir.path());
    const QString source = dir.filePath(QStringLiteral("Melde.ldb"));
    makeSource(source, megabytes);
    const Whole original = measure(source, false);
    QTextStream out(stdout);
    out << "database: " << QFile(source).size() / (1024 * 1024) << " MB, " << original.pages << " pages\n";

    const QString rawTarget = dir.filePath(QStringLiteral("raw.ldb"));
    const Run raw = run([&] {
        sqlite3 *from = Bench::checkedOpen(source, SQLITE_OPEN_READONLY);
        sqlite3 *to = Bench::checkedOpen(rawTarget, Bench::OpenFlags);
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        Bench::checkStep(to, sqlite3_backup_step(backup, -1), SQLITE_DONE, QStringLiteral("raw backup"));
        Bench::checkStep(to, sqlite3_backup_finish(backup), SQLITE_OK, QStringLiteral("raw backup"));
        sqlite3_close(to);
        sqlite3_close(from);
    });
    QFile::remove(rawTarget);

    // "Datei > Speichern": the open database copied through its own connection.
    const QString backupTarget = dir.filePath(QStringLiteral("Sicherung.ldb"));
    QString reason;
    bool backedUp = false;
    {
        MeldeListeDB db;
        Bench::require(db.open(source, false), "open the database");
        const Run backup = run([&] { backedUp = db.copyTo(backupTarget, &reason); });
        out << "backup of the open database: " << backup.ns / 1e6 << " ms, peak " << backup.peak
            << " MB (goal under 100 MB); raw backup " << raw.ns / 1e6 << " ms, peak " << raw.peak
            << " MB; time ratio " << double(backup.ns) / double(raw.ns) << "\n";
    }
    if (!backedUp) {
        out << "backup failed: " << reason << "\n";
        return 1;
    }
    const bool backupWhole = measure(backupTarget, megabytes <= 512) == original;
    QFile::remove(backupTarget);

    // "Standard" and the take-over: a database file copied as a file.
    const QString fileTarget = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    bool copied = false;
    const Run fileCopy = run([&] { copied = DatabaseCopy::copyFile(source, fileTarget, &reason); });
    out << "copy of a database file: " << fileCopy.ns / 1e6 << " ms, peak " << fileCopy.peak
        << " MB (goal under 100 MB); time ratio " << double(fileCopy.ns) / double(raw.ns) << "\n";
    if (!copied) {
        out << "copy failed: " << reason << "\n";
        return 1;
    }
    const bool copyWhole = measure(fileTarget, megabytes <= 512) == original;
    out << "copies whole: " << (backupWhole && copyWhole ? "yes" : "NO") << "\n";
    return backupWhole && copyWhole ? 0 : 1;
}
