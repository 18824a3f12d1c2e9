// Prints 100 score sheets into one PDF the way the program does (a QPrinter
// to PDF, every sheet drawn by ACCompetitorSheet::print) and compares the
// time with drawing the same texts, lines and boxes straight onto a
// QPdfWriter. The primitives of the baseline are recorded once from the
// sheets themselves, so both sides put the same marks on the pages.

#include "BenchSetup.h"
#include "sheet/ACCompetitorSheet.h"
#include "db/DalvoProps.h"
#include "files/DebugLog.h"
#include "print/DalvoPrint.h"
#include "registration/MeldeListeDB.h"
#include "RecordingPaintDevice.h"
#include "SheetMarks.h"
#include "RulebookBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// A multiple of four, so each entry of programs is used for 25 sheets.
constexpr int sheetCount = 100;
constexpr int rounds = 5;
// Used for the recording device as well as the direct drawing, so recorded coordinates keep their
// size on the page. It equals the 1200 dpi that QPrinter::HighResolution sets for PDF output.
constexpr int resolution = 1200;

// Figure numbers separated by spaces, chosen by i % 4 together with the team size: sheet 0 has one
// athlete and six figures, sheet 3 has four athletes and five figures.
const char *const programs[] = {"1101a 1102a 1105a 1001a 1002a 1012a", "1013a 1150a 1145ba 1201a",
                                "1001b 1101a 1102a", "1012b 1013a 1101a 1105a 1150a"};

// Recording, printing and direct drawing all take their font here; a different font on one side
// would change the text and its measurements.
QFont sheetFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 10);
}

// Club and athletes are stored in the database because the sheets refer to them by id, while the
// entries themselves are only kept in memory.
DalvoDBList<ACCompetitorData> makeEntries(MeldeListeDB &db)
{
    Club club;
    club.setName(QStringLiteral("RSV Bench"));
    club.Verband = QStringLiteral("Bench RSB");
    const int clubID = db.insertVerein(club);
    DalvoDBList<ACCompetitorData> entries;
    for (int i = 0; i < sheetCount; ++i) {
        ACCompetitorData entry;
        entry.team.discipline = 1;
        for (int a = 0; a < 1 + i % 4; ++a) {
            Athlete person;
            person.setVorname(QStringLiteral("Vorname %1").arg(i));
            person.setNachname(QStringLiteral("Nachname %1-%2").arg(i).arg(a));
            person.birthDate = QDate(1990 + i % 20, 4, 1);
            person.clubID = clubID;
            person.attributes = Athlete::RoleAthlete;
            // Padded to eight digits after the prefix: sheet 12, athlete 3 gives 123 and so
            // 10000000123. With at most four athletes a sheet, i * 10 + a never repeats.
            person.uciId = QStringLiteral("100%1").arg(i * 10 + a, 8, 10, QLatin1Char('0'));
            entry.team.athletes.append(db.insertAthlete(person));
        }
        entry.setName(QStringLiteral("Sheet %1").arg(i));
        const QStringList words = QString::fromLatin1(programs[i % 4]).split(QLatin1Char(' '));
        for (int p = 0; p < words.size(); ++p)
            entry.setFigure(p, words.at(p));
        entries << entry;
    }
    return entries;
}

// The clock covers the set-up of the printer, every sheet and painter.end(), which completes the
// PDF. An existing file of that name is replaced, so rounds can share one.
qint64 printSheets(MeldeListeDB &db, ReglementDB &rules, const DalvoDBList<ACCompetitorData> &entries,
                   const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setCreator(QStringLiteral("Tessro"));
    QPainter painter(&printer);
    painter.setFont(sheetFont());
    ACCompetitorSheet sheet(&db, &rules, Competition());
    // One counter runs through all sheets of a run and starts again at 0 in the next, so every
    // round does the same work.
    int counter = 0;
    for (const ACCompetitorData &entry : entries) {
        sheet.setCompetitor(entry);
        if (!sheet.print(&painter, &counter))
            qFatal("bench_sheetprint: the riders of a sheet could not be read");
    }
    painter.end();
    return timer.nsecsElapsed();
}

using SheetMarks::Page;

// Runs once, outside the timing. The printer is never painted on; it only supplies the page
// geometry, and each sheet is painted onto a recording device of its own.
QList<Page> recordSheets(MeldeListeDB &db, ReglementDB &rules, const DalvoDBList<ACCompetitorData> &entries)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRectF page = printerPageRect(&printer);
    // The printable area converted to pixels at the shared resolution; only its width and height
    // are used.
    const QRect full = printer.pageLayout().paintRectPixels(resolution);
    ACCompetitorSheet sheet(&db, &rules, Competition());
    QList<Page> pages;
    for (const ACCompetitorData &entry : entries) {
        RecordingPaintDevice device(full.width(), full.height(), resolution);
        QPainter painter(&device);
        painter.setFont(sheetFont());
        sheet.setCompetitor(entry);
        sheet.paint(&painter, page);
        // Painting is finished before the marks are taken from the device.
        painter.end();
        pages << SheetMarks::marksOf(device);
    }
    return pages;
}

// Receives only a file name, so creating the writer falls inside the measured time, just as
// creating the printer does in printSheets().
qint64 drawDirectly(const QList<Page> &pages, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    SheetMarks::drawDirectly(pages, file, resolution, sheetFont());
    return timer.nsecsElapsed();
}

// Takes a copy because it sorts; the caller's list keeps its round order. Of five times it returns
// the third smallest, converted from nanoseconds to milliseconds. The list must not be empty.
double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1e6;
}

// Needs at least one value, since the result of min_element is dereferenced unchecked.
double minimum(const QList<qint64> &values)
{
    return *std::min_element(values.begin(), values.end()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    installDebugLog();
    QTextStream out(stdout);
    // Declared before the databases, so they are destroyed first and the directory with their
    // files is removed afterwards.
    QTemporaryDir dir;
    const QString rulebookFile = dir.filePath(QStringLiteral("Reglement.ldb"));
    QString error;
    ReglementDB rules;
    MeldeListeDB db;
    // The conditions run from left to right, so the rulebook is opened only once it has been
    // built.
    if (!RulebookBuilder::build(rulebookFile, RulebookBuilder::standard(QStringLiteral("01.01.2017")), &error)
        || !rules.open(rulebookFile, true) || !db.open(dir.filePath(QStringLiteral("TessroMelde.ldb")), false)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    DalvoProps::instance()->setDB(&db);
    const DalvoDBList<ACCompetitorData> entries = makeEntries(db);
    const QList<Page> pages = recordSheets(db, rules, entries);
    const QString sheetsFile = dir.filePath(QStringLiteral("sheets.pdf"));
    const QString directFile = dir.filePath(QStringLiteral("direct.pdf"));

    // Warm-up whose times are dropped; the rounds below overwrite the same two files.
    printSheets(db, rules, entries, sheetsFile);
    drawDirectly(pages, directFile);
    QList<qint64> sheetTimes;
    QList<qint64> directTimes;
    // Both sides take turns within a round, so a slow spell of the machine tends to affect both.
    for (int round = 0; round < rounds; ++round) {
        sheetTimes << printSheets(db, rules, entries, sheetsFile);
        directTimes << drawDirectly(pages, directFile);
    }
    out << "score sheets: " << sheetCount << " pages, " << rounds << " rounds after a warm-up\n";
    out << "QPdfWriter direct:   min " << minimum(directTimes) << " ms, median " << median(directTimes) << " ms\n";
    out << "score-sheet print:   min " << minimum(sheetTimes) << " ms, median " << median(sheetTimes) << " ms\n";
    // Above 1 means the program's print path is slower than direct drawing: 300 ms against 200 ms
    // gives 1.5.
    out << "ratio print/direct:  min " << minimum(sheetTimes) / minimum(directTimes) << ", median "
        << median(sheetTimes) / median(directTimes) << '\n';
    out << "debug log: " << debugLogFileName() << '\n';
    return 0;
}
