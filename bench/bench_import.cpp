// Imports entries with their clubs and persons through a table-driven reader
// into a fresh data database (the whole import run: address merge, teams,
// rule checks, duplicate check, storing), against the same rows written with
// raw sqlite3 calls; prints the ratios for a tenth of the size and the size, and how
// the time grows between the two.
// Usage: bench_import [ENTRIES]   (default 20,000; a tenth of it is the small run)

#include "db/Clock.h"
#include "db/DalvoProps.h"
#include "db/DebugLog.h"
#include "db/Dialogs.h"
#include "exchange/MeldeImportEngine.h"
#include "exchange/MeldeImporter.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr int EntriesPerClub = 10;

QString clubName(int c)
{
    QString letters;
    for (int n = c + 1; n > 0; n /= 26)
        letters.prepend(QChar('a' + n % 26));
    return QStringLiteral("Radsportverein ") + letters;
}

// One person per entry, one club per ten entries, as a reader would find
// them in a file: every record is added through the readers' base.
class GeneratedReader : public MeldeImporter
{
public:
    explicit GeneratedReader(int count) : MeldeImporter(QStringLiteral("generated")), m_count(count) {}

    bool ImportVereine() override
    {
        for (int c = 0; c * EntriesPerClub < m_count; ++c) {
            Club club;
            club.setName(clubName(c));
            club.Verband = QStringLiteral("BDR");
            club.contact.setEmail(QStringLiteral("verein%1@example.org").arg(c));
            mergeClub(club);
        }
        return true;
    }

    bool ImportSportler() override
    {
        for (int i = 0; i < m_count; ++i)
            addAthlete(personOf(i));
        return true;
    }

    bool ImportStarter() override
    {
        entries.clear();
        for (int i = 0; i < m_count; ++i) {
            ACCompetitorData entry;
            entry.setName(QStringLiteral("Vorname%1 Nachname%1").arg(i));
            entry.setDisci(1, true);
            entry.clubID = clubs.at(i / EntriesPerClub).ID;
            entry.team.athletes << findAthlete(personOf(i));
            entry.given = 1000 + i % 5000;
            mergeCompetitor(entry);
        }
        return true;
    }

    int ReglementVersion() override { return 2022; }

private:
    Athlete personOf(int i)
    {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname%1").arg(i));
        person.setNachname(QStringLiteral("Nachname%1").arg(i));
        person.clubID = clubs.at(i / EntriesPerClub).ID;
        person.birthDate = QDate(1990 + i % 10, 1 + i % 12, 1);
        person.gender = 1 + i % 2;
        person.setNation(QStringLiteral("GER"));
        person.uciId = QStringLiteral("%1").arg(10000000000LL + i);
        return person;
    }

    int m_count;
};

// Every box of the run takes its default button.
class DefaultAnswers : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        ++boxes;
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }
    int boxes = 0;
};

struct Result
{
    qint64 ns = 0;
    int stored = 0;
};

Result throughImport(const QString &file, ReglementDB *rules, int count)
{
    MeldeListeDB db;
    db.open(file, false);
    DalvoProps::instance()->setDB(&db);
    GeneratedReader reader(count);
    MeldeImportEngine engine;
    QElapsedTimer timer;
    timer.start();
    engine.importSheets(&reader, &db, rules);
    Result r{timer.nsecsElapsed(), engine.sheetIds.size()};
    DalvoProps::instance()->setDB(nullptr);
    return r;
}

QString schemaOf(const QString &file)
{
    MeldeListeDB db;
    db.open(file, false);
    QueryResult result;
    db.query("SELECT sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL;", result);
    QString sql;
    for (const QStringList &row : qAsConst(result.rows))
        sql += row.value(0) + QStringLiteral(";\n");
    return sql;
}

// An insert of one row with a value for every column but the first (the id).
sqlite3_stmt *prepareInsert(sqlite3 *db, const char *table)
{
    sqlite3_stmt *info = nullptr;
    sqlite3_prepare_v2(db, QByteArray("PRAGMA table_info(") + table + ");", -1, &info, nullptr);
    int columns = 0;
    while (sqlite3_step(info) == SQLITE_ROW)
        ++columns;
    sqlite3_finalize(info);
    QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES ( NULL";
    for (int c = 1; c < columns; ++c)
        sql += ", ?";
    sql += " );";
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    return statement;
}

void insertRow(sqlite3_stmt *statement, const QList<QByteArray> &texts, int number)
{
    const int columns = sqlite3_bind_parameter_count(statement);
    for (int c = 1; c <= columns; ++c) {
        if (c <= texts.size())
            sqlite3_bind_text(statement, c, texts.at(c - 1).constData(), texts.at(c - 1).size(), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int(statement, c, number);
    }
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

// The best raw use: the same clubs, persons and entries inserted with
// statements prepared once, in one transaction.
Result throughRawSqlite(const QString &file, const QString &schema, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_stmt *clubs = prepareInsert(db, "vereine");
    sqlite3_stmt *persons = prepareInsert(db, "sportler");
    sqlite3_stmt *entries = prepareInsert(db, "starter");
    for (int c = 0; c * EntriesPerClub < count; ++c)
        insertRow(clubs, {"BDR", "GER", "", clubName(c).toUtf8()}, c);
    for (int i = 0; i < count; ++i) {
        const QByteArray first = "Vorname" + QByteArray::number(i);
        const QByteArray last = "Nachname" + QByteArray::number(i);
        insertRow(persons, {first, last, "", "", "", "", "", "", "GER"}, i);
        insertRow(entries, {QByteArray::number(1 + i / EntriesPerClub), first + ' ' + last}, i);
    }
    sqlite3_finalize(clubs);
    sqlite3_finalize(persons);
    sqlite3_finalize(entries);
    sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    Result r{timer.nsecsElapsed(), count};
    sqlite3_close(db);
    return r;
}

struct Series
{
    QList<qint64> raw;
    QList<qint64> import;
    int stored = 0;
};

qint64 minimum(QList<qint64> values)
{
    return *std::min_element(values.begin(), values.end());
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void round(Series &series, ReglementDB *rules, const QString &schema, int count)
{
    QTemporaryDir dir;
    series.raw << throughRawSqlite(dir.filePath(QStringLiteral("raw.ldb")), schema, count).ns;
    const Result imported = throughImport(dir.filePath(QStringLiteral("import.ldb")), rules, count);
    series.import << imported.ns;
    series.stored = imported.stored;
}

void print(QTextStream &out, int count, const Series &s)
{
    const double importMin = minimum(s.import) / 1e6;
    out << "entries: " << count << " (sheets stored " << s.stored << ")\n"
        << "  raw sqlite3:  min " << minimum(s.raw) / 1e6 << " ms, median " << median(s.raw) / 1e6 << " ms\n"
        << "  import run:   min " << importMin << " ms, median " << median(s.import) / 1e6 << " ms\n"
        << "  ratio import/raw: min " << double(minimum(s.import)) / minimum(s.raw) << ", median "
        << double(median(s.import)) / median(s.raw) << "\n"
        << "  entries per second (best round): " << qRound(count / (importMin / 1000.0)) << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    installDebugLog(dir.filePath(QStringLiteral("bench_import.log")));
    DefaultAnswers answers;
    Dialogs::setHandler(&answers);
    Clock::setNow(QDateTime(QDate(2022, 6, 1), QTime(12, 0)));

    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    RulebookBuilder::build(rulebook, RulebookBuilder::standard(QStringLiteral("01.01.2022")));
    ReglementDB rules;
    rules.open(rulebook, true);
    const QString schema = schemaOf(dir.filePath(QStringLiteral("schema.ldb")));

    // The size (entries of the large import) comes from the command line;
    // a small size is a smoke run of one round.
    const int argument = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 0;
    const int large = argument > 0 ? argument : 20000;
    const int small = qMax(1, large / 10);
    const int rounds = large >= 5000 ? 3 : 1;
    Series warmUp;
    round(warmUp, &rules, schema, small);
    Series smallRuns;
    Series largeRuns;
    for (int r = 0; r < rounds; ++r) {
        round(smallRuns, &rules, schema, small);
        round(largeRuns, &rules, schema, large);
    }
    QTextStream out(stdout);
    print(out, small, smallRuns);
    print(out, large, largeRuns);
    out << "growth 2,000 -> 20,000 entries (goal at most 11): min "
        << double(minimum(largeRuns.import)) / minimum(smallRuns.import) << ", median "
        << double(median(largeRuns.import)) / median(smallRuns.import) << "\n"
        << "message boxes answered: " << answers.boxes << "\n";
    Dialogs::setHandler(nullptr);
    return 0;
}
