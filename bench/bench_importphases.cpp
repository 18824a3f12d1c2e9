// Imports an own-format entry file of ten entries per club into a data
// database that already holds as many other clubs (2,000 clubs and 20,000
// entries by default, as an organiser meets them in a season), the way the
// import dialog runs it, every question answered with its default, and
// prints each long phase of the run: its time, the growth of the program's
// memory (resident set) in it, and the longest time in it that the event
// loop did not turn (the window stayed unpainted); then the size of the
// debug log against its bound. The baseline of the address phase is the
// best raw use of its work: every new club compared with every stored one
// by the same similarity rule in one plain loop, without questions, log or
// progress.
// Exits 1 on a wrong result: not every entry stored, or the log above its
// bound.
// Usage: bench_importphases [CLUBS]   (default 2,000)

#include "BenchSupport.h"
#include "EntryFile.h"

#include "db/Club.h"
#include "db/DalvoProps.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

namespace {

struct PhaseFigures
{
    qint64 startNs = -1;
    qint64 endNs = 0;
    qint64 startBytes = 0;
    qint64 peakBytes = 0;
    qint64 longestUnturnedNs = 0;
};

// The run as the window runs it, with each step of each phase noted.
class WatchedImport : public MeldeImportDialog
{
public:
    WatchedImport() : MeldeImportDialog(false)
    {
        m_clock.start();
        m_current = QStringLiteral("reading");
        begin(m_current);
        connect(&m_turns, &QTimer::timeout, [this] { turned(); });
        m_turns.start(0);
    }

    bool progress(Phase phase, int done, int total) override
    {
        const QString name = phaseName(phase);
        if (name != m_current) {
            m_current = name;
            begin(name);
        }
        note();
        return MeldeImportDialog::progress(phase, done, total);
    }

    void end()
    {
        m_current = QStringLiteral("questions and report");
        begin(m_current);
        note();
        m_turns.stop();
    }

    QStringList order;
    QMap<QString, PhaseFigures> phases;

private:
    static QString phaseName(Phase phase)
    {
        switch (phase) {
        case Clubs: return QStringLiteral("clubs");
        case Persons: return QStringLiteral("persons");
        case Teams: return QStringLiteral("teams");
        case Sheets: break;
        }
        return QStringLiteral("sheets");
    }

    void begin(const QString &name)
    {
        if (!order.isEmpty())
            note();
        order << name;
        PhaseFigures &figures = phases[name];
        figures.startNs = m_clock.nsecsElapsed();
        figures.startBytes = figures.peakBytes = Bench::residentBytes();
    }

    // A stretch without a turn of the event loop counts for every phase
    // it reaches into, up to the phase's own end.
    void note()
    {
        PhaseFigures &figures = phases[order.last()];
        figures.endNs = m_clock.nsecsElapsed();
        figures.peakBytes = qMax(figures.peakBytes, Bench::residentBytes());
        figures.longestUnturnedNs = qMax(figures.longestUnturnedNs, figures.endNs - m_lastTurn);
    }

    // The event loop turned: the windows could be painted.
    void turned()
    {
        note();
        m_lastTurn = m_clock.nsecsElapsed();
    }

    QElapsedTimer m_clock;
    QTimer m_turns;
    qint64 m_lastTurn = 0;
    QString m_current;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clubs = Bench::sizeArgument(argc, argv, 2000);
    const int entries = clubs * Bench::EntriesPerClub;
    const int ruleYear = Clock::today().year();
    QTextStream out(stdout);
    QTemporaryDir dir;
    Bench::logOn(dir.path());
    Bench::DefaultAnswers answers;
    Dialogs::setHandler(&answers);

    RulebookBuilder::Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.%1").arg(ruleYear));
    for (int group = 20; group < 50; ++group)
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    ReglementDB rules;
    Bench::require(RulebookBuilder::build(rulebook, variant) && rules.open(rulebook, true), "rulebook");
    MeldeListeDB db;
    Bench::require(db.open(dir.filePath(QStringLiteral("TessroMelde.ldb")), false), "database");
    DalvoProps::instance()->setDB(&db);
    DalvoDBList<Club> stored;
    Bench::require(db.beginTransaction(), "begin");
    for (int i = 0; i < clubs; ++i) {
        Club club;
        club.setName(Bench::clubName(clubs + i));
        Bench::require(db.insertVerein(club) > 0, "stored club");
        stored.append(club);
    }
    Bench::require(db.commitTransaction(), "commit");
    const QString file = Bench::writeFile(dir.path(), entries, ruleYear);

    // The raw side: the same comparisons in one loop.
    int similar = 0;
    const qint64 rawNs = Bench::elapsed([&] {
        for (int i = 0; i < clubs; ++i) {
            Club probe;
            probe.setName(Bench::clubName(i));
            for (const Club &club : qAsConst(stored))
                similar += club.isSimilar(probe) ? 1 : 0;
        }
    });

    const qint64 before = Bench::residentBytes();
    WatchedImport import;
    const bool imported = import.importFile(file, FormatXmlAny, &db, &rules);
    import.end();

    out << clubs << " new clubs into " << clubs << " stored ones, " << entries << " entries; " << similar
        << " similar pairs (questions), " << answers.boxes << " boxes answered\n";
    for (const QString &name : qAsConst(import.order)) {
        const PhaseFigures &phase = import.phases.value(name);
        out << name << ": " << (phase.endNs - phase.startNs) / 1e6 << " ms, memory +"
            << (phase.peakBytes - phase.startBytes) / 1048576.0 << " MB (peak " << phase.peakBytes / 1048576.0
            << " MB), longest without a turn of the event loop " << phase.longestUnturnedNs / 1e6 << " ms\n";
    }
    const PhaseFigures &address = import.phases.value(QStringLiteral("clubs"));
    out << "address phase against the raw comparisons: raw " << rawNs / 1e6 << " ms, ours "
        << (address.endNs - address.startNs) / 1e6 << " ms, ratio "
        << double(address.endNs - address.startNs) / qMax<qint64>(rawNs, 1) << "\n";
    out << "memory of the whole run: +" << (Bench::residentBytes() - before) / 1048576.0 << " MB\n";
    const qint64 logSize = QFileInfo(dir.filePath(QStringLiteral("Tessro2008.log"))).size();
    out << "debug log: " << logSize / 1048576.0 << " MB, bound " << debugLogBound() / 1048576.0 << " MB\n";
    out.flush();

    const int sheets = Bench::rowCount(dir.filePath(QStringLiteral("TessroMelde.ldb")), "starter");
    Dialogs::setHandler(nullptr);
    DalvoProps::instance()->setDB(nullptr);
    if (!imported || sheets != entries) {
        out << "wrong result: " << sheets << " of " << entries << " entries stored\n";
        return 1;
    }
    if (logSize > debugLogBound()) {
        out << "wrong result: the log is above its bound\n";
        return 1;
    }
    return 0;
}
