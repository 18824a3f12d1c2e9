// Re-checks every stored score sheet the way "check all" does (read the
// sheets, then setCompetitor and testAll for each) and compares the time
// with a raw sqlite3 read of the same rows.

#include "sheet/ACCompetitorSheet.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "RulebookBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "RawSqlite.h"

#include <sqlite3.h>

namespace {

constexpr int sheetCount = 10000;
constexpr int athleteCount = 200;

const char *const programs[] = {"1101a 1105a 1020a 1301a", "1012a 1013a 1021a 1022a 1201a 1301a",
                                "1001a 1002a 1150a 1145ba", "1101a 1102a 1999a"};

bool fill(MeldeListeDB &db)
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

qint64 rawRead(const QString &file, int *rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    const QList<QStringList> result = rawRows(db, "SELECT * FROM starter;");
    const qint64 ns = timer.nsecsElapsed();
    *rows = result.size();
    sqlite3_close(db);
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
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString rulebookFile = dir.filePath(QStringLiteral("Reglement.ldb"));
    const QString dataFile = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    RulebookBuilder::Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2017"));
    for (int group = 20; group < 50; ++group)
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
    QString error;
    ReglementDB rules;
    MeldeListeDB db;
    if (!RulebookBuilder::build(rulebookFile, variant, &error) || !rules.open(rulebookFile, true)
        || !db.open(dataFile, false)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    DalvoProps::instance()->setDB(&db);
    if (!fill(db)) {
        out << "storing the sheets failed: " << db.lastError() << '\n';
        return 1;
    }
    int rows = 0;
    const qint64 rawNs = rawRead(dataFile, &rows);
    int checked = 0;
    int passed = 0;
    const qint64 checkNs = checkAll(db, rules, &checked, &passed);
    out << "sheets: " << checked << " (" << passed << " pass), raw rows: " << rows << '\n';
    out << "raw sqlite3 read:  " << rawNs / 1000000.0 << " ms\n";
    out << "check all:         " << checkNs / 1000000.0 << " ms\n";
    out << "ratio check/raw:   " << double(checkNs) / double(qMax<qint64>(rawNs, 1)) << '\n';
    out << "sheets per second: " << qint64(checked * 1e9 / double(qMax<qint64>(checkNs, 1))) << '\n';
    return 0;
}
