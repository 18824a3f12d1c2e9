// Inserts rows in one transaction and reads them back, through DalvoDB and
// through raw sqlite3 calls with statements prepared once (texts bound as
// bytes, the rows stepped through); prints min and
// median of each side and their ratios. It stops (exit code 1) when a raw
// step fails or the two sides stored or read other rows.
// Usage: bench_dalvodb [ROWS]   (default 10,000)

#include "db/DalvoDB.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchSupport.h"
#include "RawSqlite.h"

namespace {

const char *const kCreate = "CREATE TABLE rows ( id INTEGER PRIMARY KEY, name VARCHAR(64), "
                            "town VARCHAR(64), born INTEGER );";
const char *const kInsert = "INSERT INTO rows VALUES ( NULL, ?, ?, ? );";
const char *const kSelect = "SELECT * FROM rows;";

QString nameOf(int i)
{
    return QStringLiteral("Name %1").arg(i);
}

// Each run writes a new file, so that neither side finds the other's pages.
class Files
{
public:
    QString next(const char *side) { return m_dir.filePath(QStringLiteral("%1%2.ldb").arg(QLatin1String(side)).arg(++m_count)); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

QVector<qint64> throughDalvoDB(const QString &file, int count, int *rowsRead)
{
    DalvoDB db;
    Bench::require(db.open(file, false), "open");
    Bench::require(db.exec(kCreate), "create");
    const QString insert = QString::fromLatin1(kInsert);
    const qint64 insertNs = Bench::elapsed([&] {
        Bench::require(db.beginTransaction(), "begin");
        for (int i = 0; i < count; ++i)
            Bench::require(db.execInsert(insert, {nameOf(i), QStringLiteral("Town"), 43200 + i}) > 0, "insert");
        Bench::require(db.commitTransaction(), "commit");
    });
    QueryResult result;
    const qint64 readNs = Bench::elapsed([&] { Bench::require(db.query(kSelect, result), "read"); });
    *rowsRead = result.rows.size();
    return {insertNs, readNs};
}

QVector<qint64> throughRawSqlite(const QString &file, int count, int *rowsRead)
{
    sqlite3 *db = Bench::checkedOpen(file, Bench::OpenFlags);
    Bench::checkedExec(db, QString::fromLatin1(kCreate));
    qint64 insertNs = 0;
    qint64 readNs = 0;
    {
        RawStatement insert(db, kInsert);
        const QByteArray town = "Town";
        insertNs = Bench::elapsed([&] {
            Bench::checkedExec(db, QStringLiteral("BEGIN TRANSACTION;"));
            insert.bindText(2, town);
            for (int i = 0; i < count; ++i) {
                const QByteArray name = "Name " + QByteArray::number(i);
                insert.bindText(1, name);
                insert.bindInt(3, 43200 + i);
                insert.run();
            }
            Bench::checkedExec(db, QStringLiteral("COMMIT TRANSACTION;"));
        });
        RawStatement select(db, kSelect);
        readNs = Bench::elapsed([&] { *rowsRead = select.readAll(); });
    }
    sqlite3_close(db);
    return {insertNs, readNs};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = Bench::sizeArgument(argc, argv, 10000);
    Files files;
    Bench::logOn(files.path());
    int rawRows = 0;
    int ourRows = 0;
    QString rawFile, ourFile;
    QVector<Bench::Samples> raw, ours;
    Bench::alternate(
        Bench::roundsFor(count), [&] { return throughRawSqlite(rawFile = files.next("raw"), count, &rawRows); },
        [&] { return throughDalvoDB(ourFile = files.next("dalvo"), count, &ourRows); }, raw, ours);
    // Both sides wrote and read the same rows, or no ratio compares them.
    if (rawRows != count || ourRows != count)
        Bench::stop(QStringLiteral("rows read back of %1: raw %2, DalvoDB %3").arg(count).arg(rawRows).arg(ourRows));
    Bench::requireSameRows(ourFile, rawFile, {"rows"});
    QTextStream out(stdout);
    out << "rows: " << count << " (read back: raw " << rawRows << ", DalvoDB " << ourRows
        << "), rounds: " << Bench::roundsFor(count) << " after a warm-up\n";
    Bench::printPhase(out, QStringLiteral("insert"), raw.at(0), QStringLiteral("DalvoDB"), ours.at(0));
    Bench::printPhase(out, QStringLiteral("read  "), raw.at(1), QStringLiteral("DalvoDB"), ours.at(1));
    out << "goal: both ratios at most 1.5\n";
    return 0;
}
