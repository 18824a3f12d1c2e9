#pragma once
// What the score-sheet check benchmarks share: a rulebook with a catalogue
// of real size, a registration database holding the sheets, and the raw
// side, which reads the same joined rows the program reads for its sheets
// with one statement prepared once on a connection of its own.

#include "app/DalvoMainWindow.h"
#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "db/DalvoProps.h"
#include "exchange/DateiDialog.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "platform/PlatformPaths.h"
#include "print/PrinterDialog.h"
#include "widgets/ACSheetListing.h"
#include "registration/MeldeListeDB.h"
#include "registration/StarterColumns.h"
#include "rulebook/ReglementDB.h"
#include "BenchSupport.h"
#include "RawSqlite.h"
#include "RulebookBuilder.h"
#include "SettingsFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <functional>
#include <memory>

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

// The program window's settings apart from the user's, those of a German
// club office's desktop, with no update check.
class ClubOfficeSettings
{
public:
    ClubOfficeSettings()
    {
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        QSettings().setValue(QStringLiteral("lastUpdateCheck"), -1);
        Bench::useClubOfficeLocale();
    }

private:
    TestSupport::SettingsFolder m_folder;
};

// The user's choice in a command's file dialog: the file named and OK
// pressed at the first turn of the dialog's own loop (the program runs some
// with exec(), outside the dialog seam). The user's wait starts with OK.
class FileChoice : public QObject
{
public:
    explicit FileChoice(const QString &file) : m_file(file) { qApp->installEventFilter(this); }
    ~FileChoice() override { qApp->removeEventFilter(this); }

    int accepted = 0;
    QElapsedTimer pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<DateiDialog *>(watched) : nullptr;
        if (dialog) {
            dialog->setFilename(m_file);
            QTimer::singleShot(0, dialog, [this, dialog] {
                ++accepted;
                pressed.start();
                dialog->accept();
            });
        }
        return false;
    }

private:
    QString m_file;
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

// 200 athletes of the clubs in turn, each with a UCI ID; their ids.
inline QList<int> storeAthletes(MeldeListeDB &db, const QList<int> &clubs)
{
    QList<int> athletes;
    for (int i = 0; i < 200; ++i) {
        Athlete person;
        person.setVorname(QStringLiteral("Vorname %1").arg(i));
        person.setNachname(QStringLiteral("Nachname %1").arg(i));
        person.birthDate = QDate(1980 + i % 30, 5, 1);
        person.gender = 1 + i % 2;
        person.clubID = clubs.at(i % clubs.size());
        person.uciId = QString::number(10012300000LL + i);
        person.attributes = Athlete::RoleAthlete;
        athletes << db.insertAthlete(person);
    }
    return athletes;
}

// count sheets over the athletes in turn in one transaction, the i-th with
// the program(i) and of the club (0: of none); false when one is not stored.
inline bool storeSheets(MeldeListeDB &db, int count, const QList<int> &athletes,
                        const std::function<const char *(int)> &program, int clubID = 0)
{
    Bench::require(db.beginTransaction(), "begin");
    for (int i = 0; i < count; ++i) {
        ACCompetitorData entry;
        entry.team.discipline = 1;
        entry.team.athletes << athletes.at(i % athletes.size());
        if (clubID > 0)
            entry.clubID = clubID;
        entry.setName(QStringLiteral("Sheet %1").arg(i));
        const QStringList words = QString::fromLatin1(program(i)).split(QLatin1Char(' '));
        for (int p = 0; p < words.size(); ++p)
            entry.setFigure(p, words.at(p));
        if (db.insertACCompetitor(entry) <= 0)
            return false;
    }
    return db.commitTransaction();
}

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
        return storeSheets(db, count, storeAthletes(db, clubs),
                           [allClean](int i) { return allClean ? PassingProgram : Programs[i % 4]; });
    }

    QTemporaryDir m_dir;
};

// The stored sheets with the program's main panel shown over them.
class PanelRoad
{
public:
    // The panel over the sheets, the club chosen.
    void showPanel(int clubID)
    {
        panel.reset(new DalvoMainWindow(nullptr, &sheets.db, &sheets.rules));
        panel->resize(1024, 700);
        panel->show();
        QApplication::processEvents();
        panel->clubBox()->selector()->setVerein(clubID);
    }

    // The folder of the run, where the output goes.
    QString folder() const { return QFileInfo(sheets.dataFile).absolutePath(); }

    Sheets sheets;
    std::unique_ptr<DalvoMainWindow> panel;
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
