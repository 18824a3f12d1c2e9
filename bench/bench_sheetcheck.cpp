// Re-checks every stored score sheet the way "check all" does (read the
// sheets, then setCompetitor and testAll for each) against a rulebook with
// a catalogue of real size, and compares the time with a raw sqlite3 read
// of the same joined rows (statement prepared once).
// Usage: bench_sheetcheck [SHEETS]   (default 10,000)

#include "sheet/ACCompetitorSheet.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "registration/MemberRecords.h"
#include "RulebookBuilder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "registration/StarterColumns.h"

#include <sqlite3.h>

namespace {

constexpr int athleteCount = 200;

const char *const programs[] = {"1101a 1105a 1020a 1301a", "1012a 1013a 1021a 1022a 1201a 1301a",
                                "1001a 1002a 1150a 1145ba", "1101a 1102a 1999a"};

bool fill(MeldeListeDB &db, int sheetCount)
{
    QList<int> clubs;
    for (int i = 0; i < 10; ++i) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(i));
        clubs << db.insertVerein(club);
    }
    QList<int> athletes;
    for (int i = 0; i < athleteCount; ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname %1").arg(i));
        person.setNachname(QStringLiteral("Nachname %1").arg(i));
        person.birthDate = QDate(1980 + i % 30, 5, 1);
        person.gender = 1 + i % 2;
        person.clubID = clubs.at(i % clubs.size());
        person.attributes = Athlete::RoleAthlete;
        athletes << db.insertAthlete(person);
    }
    db.beginTransaction();
    for (int i = 0; i < sheetCount; ++i) {
        ACCompetitorData entry;
        entry.team.discipline = 1;
        entry.team.athletes << athletes.at(i % athletes.size());
        entry.setName(QStringLiteral("Sheet %1").arg(i));
        const QStringList words = QString::fromLatin1(programs[i % 4]).split(QLatin1Char(' '));
        for (int p = 0; p < words.size(); ++p)
            entry.setFigure(p, words.at(p));
        if (db.insertACCompetitor(entry) <= 0)
            return false;
    }
    return db.commitTransaction();
}

const char *const kSelectJoined =
    STARTER_JOIN_COLUMNS ", Teams.Name, Teams.Diszi, Teams.Email , Teams.s0, Teams.s1, Teams.s2, "
    "Teams.s3, Teams.s4, Teams.s5, Teams.r1, Teams.r2" STARTER_JOIN_FROM " ;";

qint64 rawRead(RawStatement &select, int *rows)
{
    QList<QStringList> result;
    const qint64 ns = Bench::elapsed([&] { result = select.rows(); });
    *rows = result.size();
    return ns;
}

qint64 checkAll(MeldeListeDB &db, ReglementDB &rules, int *checked, int *passed)
{
    QElapsedTimer timer;
    timer.start();
    // Checking all sheets is one piece of bulk work: it runs in one
    // transaction, so that SQLite locks the file once, not once per query.
    db.beginTransaction();
    DalvoDBList<ACCompetitorData> sheets;
    db.getACCompetitors(sheets, nullptr, 0);
    ACCompetitorSheet sheet(&db, &rules, Competition());
    MemberRecords members(&db);
    sheet.team.setMemberRecords(&members);
    *checked = 0;
    *passed = 0;
    for (const ACCompetitorData &entry : qAsConst(sheets)) {
        sheet.setCompetitor(entry);
        *passed += sheet.testAll(false) ? 1 : 0;
        ++*checked;
    }
    db.commitTransaction();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sheetCount = Bench::sizeArgument(argc, argv, 10000);
    QTextStream out(stdout);
    QTemporaryDir dir;
    Bench::logOn(dir.path());
    const QString rulebookFile = dir.filePath(QStringLiteral("Reglement.ldb"));
    const QString dataFile = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    QString error;
    ReglementDB rules;
    MeldeListeDB db;
    if (!RulebookBuilder::build(rulebookFile, RulebookBuilder::fullSize(QStringLiteral("01.01.2017")), &error)
        || !rules.open(rulebookFile, true) || !db.open(dataFile, false)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    DalvoProps::instance()->setDB(&db);
    if (!fill(db, sheetCount)) {
        out << "storing the sheets failed: " << db.lastError() << '\n';
        return 1;
    }
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(dataFile.toUtf8().constData(), &raw, Bench::OpenFlags, nullptr);
    int rows = 0;
    int checked = 0;
    int passed = 0;
    QVector<Bench::Samples> rawSamples, checkSamples;
    {
        RawStatement select(raw, kSelectJoined);
        Bench::alternate(
            Bench::roundsFor(sheetCount), [&] { return QVector<qint64>{rawRead(select, &rows)}; },
            [&] { return QVector<qint64>{checkAll(db, rules, &checked, &passed)}; }, rawSamples,
            checkSamples);
    }
    sqlite3_close(raw);
    QueryResult catalogue;
    rules.query("SELECT COUNT(*) FROM uebungen;", catalogue);
    out << "sheets: " << checked << " (" << passed << " pass), raw rows: " << rows
        << ", catalogue figures: " << catalogue.rows.value(0).value(0)
        << ", rounds: " << Bench::roundsFor(sheetCount) << " after a warm-up, log on\n";
    Bench::printPhase(out, QStringLiteral("check all vs raw joined read"), rawSamples.at(0),
                      QStringLiteral("check all"), checkSamples.at(0));
    out << "sheets per second: min time " << qint64(checked / (checkSamples.at(0).minMs() / 1e3))
        << ", median time " << qint64(checked / (checkSamples.at(0).medianMs() / 1e3)) << '\n';
    out << "goal: ratio at most 3, at least 30000 sheets per second\n";
    return 0;
}
