// The re-check of all score sheets as the menu and the new-rulebook notice
// run it (progress dialog, one transaction, summary), over 10,000 sheets,
// against a raw sqlite3 read of the same rows. Both sides alternate after a
// warm-up; the program's log stays on.

#include "app/StartupChecks.h"
#include "db/DalvoProps.h"
#include "db/DebugLog.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include "RawSqlite.h"

namespace {

constexpr int sheetCount = 10000;
constexpr int rounds = 7;

bool fill(MeldeListeDB &db)
{
    QList<int> clubs;
    for (int i = 0; i < 10; ++i) {
        Club club;
        club.setName(QStringLiteral("Verein %1").arg(i));
        clubs << db.insertVerein(club);
    }
    QList<int> athletes;
    for (int i = 0; i < 200; ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname %1").arg(i));
        person.setNachname(QStringLiteral("Nachname %1").arg(i));
        person.birthDate = QDate(1980 + i % 30, 5, 1);
        person.gender = 1 + i % 2;
        person.clubID = clubs.at(i % clubs.size());
        person.attributes = Athlete::RoleAthlete;
        athletes << db.insertAthlete(person);
    }
    const QStringList programs = {"1101a 1105a 1020a 1021a", "1022a 1023a 1024a 1025a 1026a",
                                  "1101a 1001a 1102a 1020a"};
    db.beginTransaction();
    for (int i = 0; i < sheetCount; ++i) {
        ACCompetitorData entry;
        entry.team.discipline = 1;
        entry.team.athletes << athletes.at(i % athletes.size());
        entry.setName(QStringLiteral("Sheet %1").arg(i));
        const QStringList words = programs.at(i % programs.size()).split(QLatin1Char(' '));
        for (int p = 0; p < words.size(); ++p)
            entry.setFigure(p, words.at(p));
        if (db.insertACCompetitor(entry) <= 0)
            return false;
    }
    return db.commitTransaction();
}

qint64 rawRead(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    const QList<QStringList> rows = rawRows(db, "SELECT * FROM starter;");
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_close(db);
    return rows.size() == sheetCount ? ns : -1;
}

qint64 checkAll(StartupChecks &checks, StartupChecks::RecheckCounts *counts)
{
    QElapsedTimer timer;
    timer.start();
    *counts = checks.checkAllStarter();
    return timer.nsecsElapsed();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int report(QTextStream &out, StartupChecks &checks, const QString &dataFile,
           StartupChecks::RecheckCounts &counts);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDebugLog();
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
    TestSupport::ScriptedDialogs dialogs;
    StartupChecks checks(nullptr, &db, &rules);
    StartupChecks::RecheckCounts counts;
    checkAll(checks, &counts); // warm-up; stores the adapted sheets once
    out << "warm-up: " << counts.read << " read, " << counts.adapted << " adapted, " << counts.opened
        << " failing\n";
    rawRead(dataFile);
    if (report(out, checks, dataFile, counts) != 0)
        return 1;
    // The same without the log, to tell the log's share from the checks'.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    out << "without the log:\n";
    return report(out, checks, dataFile, counts);
}

int report(QTextStream &out, StartupChecks &checks, const QString &dataFile, StartupChecks::RecheckCounts &counts)
{
    QList<double> raw;
    QList<double> check;
    QList<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double r = rawRead(dataFile) / 1e6;
        const double c = checkAll(checks, &counts) / 1e6;
        if (r <= 0 || counts.read != sheetCount) {
            out << "round " << round << " failed\n";
            return 1;
        }
        raw << r;
        check << c;
        ratios << c / r;
    }
    out << "sheets: " << counts.read << ", adapted " << counts.adapted << ", failing " << counts.opened << '\n';
    out << "raw sqlite3 read ms: min " << *std::min_element(raw.begin(), raw.end()) << ", median " << median(raw)
        << '\n';
    out << "check all ms:        min " << *std::min_element(check.begin(), check.end()) << ", median "
        << median(check) << '\n';
    out << "ratio check/raw:     min " << *std::min_element(ratios.begin(), ratios.end()) << ", median "
        << median(ratios) << '\n';
    return 0;
}
