#pragma once
// What the score-sheet check benchmarks share: a rulebook with a catalogue
// of real size, a registration database holding the sheets, and the raw
// side, which reads the same joined rows the program reads for its sheets
// with one statement prepared once on a connection of its own.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoProps.h"
#include "platform/PlatformPaths.h"
#include "print/PrinterDialog.h"
#include "widgets/ACSheetListing.h"
#include "registration/MeldeListeDB.h"
#include "registration/StarterColumns.h"
#include "rulebook/ReglementDB.h"
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "RulebookBuilder.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTextStream>

#include <sqlite3.h>

namespace SheetBench {

// The printer dialog answered as a user who prints into a PDF file.
class PdfChoice : public PrinterDialog::Runner
{
public:
    PdfChoice() { m_previous = PrinterDialog::setRunner(this); }
    ~PdfChoice() override { PrinterDialog::setRunner(m_previous); }
    PdfChoice(const PdfChoice &) = delete;
    PdfChoice &operator=(const PdfChoice &) = delete;

    int runPrintDialog(QPrintDialog *dialog) override
    {
        dialog->printer()->setOutputFileName(file);
        return QDialog::Accepted;
    }
    QString saveFileName(QWidget *, const QString &, const QString &start, const QString &) override { return start; }

    QString file;

private:
    PrinterDialog::Runner *m_previous = nullptr;
};

// The program window's per-user folders in the folder of a run, so that
// every run starts on a new data database.
class RunFolders : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
    QString dataFolder() const override { return home + QStringLiteral("/data/"); }
};

// The program run from a folder of its own in the run's folder, whose
// German rulebook is the run's (Reglement.ldb), with the per-user folders
// given and the program's hooks installed.
inline void openProgramFolder(const QString &runFolder, RunFolders *folders)
{
    const QString programFolder = runFolder + QStringLiteral("/program");
    Bench::require(QDir().mkpath(programFolder + QStringLiteral("/DE"))
                       && QFile::copy(runFolder + QStringLiteral("/Reglement.ldb"),
                                      programFolder + QStringLiteral("/DE/Reglement.ldb")),
                   "copy of the rulebook");
    QDir::setCurrent(programFolder);
    PlatformPaths::setInstance(folders);
    installProgramHooks();
}

// The first sheets of the panel's sheet list ticked, the others not, and
// none of them current.
inline void tickFirst(DalvoMainWindow *panel, int count)
{
    int row = 0;
    for (QTreeWidgetItemIterator it(panel->sheetList()->treeWidget()); *it; ++it, ++row)
        (*it)->setCheckState(0, row < count ? Qt::Checked : Qt::Unchecked);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
}

// The program's main window; its start-up checks (a new database's
// questions, the update check) belong to a start, not to the work measured,
// and are not run: the benchmark stops its startupTimer.
class ProgramWindow : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::fileMenu;
    using TessroAppWindow::startupTimer;
};

// Four programs of discipline 1: a clean one, one with a transition fault,
// one with a figure the catalogue lacks and one that is too short.
const char *const Programs[] = {"1101a 1105a 1020a 1301a", "1012a 1013a 1021a 1022a 1201a 1301a",
                                "1001a 1002a 1150a 1145ba", "1101a 1102a 1999a"};
// A program that passes every check.
const char *const PassingProgram = "1101a 1105a";

class Sheets
{
public:
    // Switches the log on, builds and opens both databases and stores count
    // sheets over 200 athletes of 10 clubs, cycling through the programs
    // (only one that passes when allClean); false with the reason in error.
    bool open(int count, QString *error, bool allClean = false)
    {
        Bench::logOn(m_dir.path());
        const QString rulebookFile = m_dir.filePath(QStringLiteral("Reglement.ldb"));
        dataFile = m_dir.filePath(QStringLiteral("TessroMelde.ldb"));
        if (!RulebookBuilder::build(rulebookFile, RulebookBuilder::fullSize(QStringLiteral("01.01.2017")), error)
            || !rules.open(rulebookFile, true) || !db.open(dataFile, false)) {
            return false;
        }
        DalvoProps::instance()->setDB(&db);
        if (!fill(count, allClean)) {
            *error = db.lastError();
            return false;
        }
        return true;
    }

    QString dataFile;
    ReglementDB rules;
    MeldeListeDB db;

private:
    bool fill(int count, bool allClean)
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
        Bench::require(db.beginTransaction(), "begin");
        for (int i = 0; i < count; ++i) {
            ACCompetitorData entry;
            entry.team.discipline = 1;
            entry.team.athletes << athletes.at(i % athletes.size());
            entry.setName(QStringLiteral("Sheet %1").arg(i));
            const QStringList words =
                QString::fromLatin1(allClean ? PassingProgram : Programs[i % 4]).split(QLatin1Char(' '));
            for (int p = 0; p < words.size(); ++p)
                entry.setFigure(p, words.at(p));
            if (db.insertACCompetitor(entry) <= 0)
                return false;
        }
        return db.commitTransaction();
    }

    QTemporaryDir m_dir;
};

// The raw side: the joined rows stepped through, each column taken as the
// text SQLite holds, on its own connection with the program's open flags.
class RawJoinedRead
{
public:
    explicit RawJoinedRead(const QString &file)
    {
        m_db = Bench::checkedOpen(file, Bench::OpenFlags);
        m_select = new RawStatement(m_db, STARTER_ENTRY_SELECT " ;");
    }
    ~RawJoinedRead()
    {
        delete m_select;
        sqlite3_close(m_db);
    }
    RawJoinedRead(const RawJoinedRead &) = delete;
    RawJoinedRead &operator=(const RawJoinedRead &) = delete;

    // The time of one read in ns.
    qint64 run()
    {
        return Bench::elapsed([&] { rows = m_select->readAll(); });
    }

    int rows = 0;

private:
    sqlite3 *m_db = nullptr;
    RawStatement *m_select = nullptr;
};

// Prints the ratio of a run over the sheets that read as many sheets as
// the raw side; a run over other sheets did other work, and the benchmark
// stops.
inline void printResult(QTextStream &out, const QString &oursName, const Bench::Samples &raw,
                        const Bench::Samples &ours, int sheets, int rawRows)
{
    if (sheets != rawRows)
        Bench::stop(QStringLiteral("%1 read %2 sheets, the raw side %3").arg(oursName).arg(sheets).arg(rawRows));
    Bench::printPhase(out, QStringLiteral("check all vs raw joined read"), raw, oursName, ours);
    out << "sheets per second: min time " << qint64(sheets / (ours.minMs() / 1e3)) << ", median time "
        << qint64(sheets / (ours.medianMs() / 1e3)) << '\n';
}

} // namespace SheetBench
