// The re-check of all score sheets as the menu and the new-rulebook notice
// run it (progress dialog, one transaction, summary), by default over 10,000
// sheets, against a raw sqlite3 read of the same rows. Both sides alternate
// after a warm-up; the program's log stays on. A second pass without the log
// tells the log's share from the checks'.

#include "app/StartupChecks.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "BenchSupport.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "RawSqlite.h"

namespace {

int sheetCount = 10000;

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
    sqlite3_open_v2(file.toUtf8().constData(), &db, Bench::OpenFlags, nullptr);
    int rows = 0;
    const qint64 ns = Bench::elapsed([&] { rows = rawRows(db, "SELECT * FROM starter;").size(); });
    sqlite3_close(db);
    return rows == sheetCount ? ns : -1;
}

void measure(QTextStream &out, const QString &name, StartupChecks &checks, const QString &dataFile)
{
    StartupChecks::RecheckCounts counts;
    QVector<Bench::Samples> raw;
    QVector<Bench::Samples> ours;
    Bench::alternate(
        Bench::roundsFor(sheetCount), [&] { return QVector<qint64>{rawRead(dataFile)}; },
        [&] { return QVector<qint64>{Bench::elapsed([&] { counts = checks.checkAllStarter(); })}; }, raw, ours);
    out << name << ": " << counts.read << " sheets, " << counts.adapted << " adapted, " << counts.opened
        << " failing\n";
    Bench::printPhase(out, QStringLiteral("check all"), raw[0], QStringLiteral("re-check"), ours[0]);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sheetCount = Bench::sizeArgument(argc, argv, 10000);
    QTextStream out(stdout);
    QTemporaryDir dir;
    Bench::logOn(dir.path());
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
    measure(out, QStringLiteral("with the log"), checks, dataFile);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    measure(out, QStringLiteral("without the log"), checks, dataFile);
    return 0;
}
