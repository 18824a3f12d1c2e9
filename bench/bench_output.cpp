// The main panel's output of many ticked score sheets, on the program's
// road: the panel with its lists shown, every sheet ticked, the file and
// printer dialogs answered. For each road (export in each format, print
// into a PDF file, preview, the entry form's print and preview) it prints
// the time from the click to the first turn of the event loop (the progress
// shows after half a second; goal: a turn within 100 ms of the click and
// between any two turns), the longest stretch between two turns, the most
// sheets and database rows between two turns, and the whole time; then the
// time from a cancel to the end of the command; for the preview, the time
// to go to its last page and one window back, and the stretches of the
// whole preview until it is closed; the picture export of the largest
// document a picture takes. A stretch ends at every pass of the event loop,
// the runner's turns and a modal window's own loop alike, and the stretch
// after the last one up to the command's end counts too.
// A wrong result (a file without every sheet, a file left after a cancel, a
// preview that counts other pages than the PDF) ends with exit code 1; a
// missed goal is printed only.
// Usage: bench_output [SHEETS [ENTRIES]]   (default 60,000 sheets; the
// entry form of ENTRIES entries, default SHEETS / 2)

#include "app/DalvoMainWindow.h"
#include "db/Club.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "print/PreviewPageView.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "OpenedPreview.h"
#include "TestSupport.h"
#include "PdfTools.h"
#include "SheetBench.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateEdit>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr qint64 GoalGapMs = 100;

using SheetBench::PdfChoice;

// Every question answered yes, the export dialog with the file and format.
class Answers : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        ++boxes;
        lastText = request.text;
        return QMessageBox::Yes;
    }
    int choose(const DialogRequest &, const QStringList &) override { return 0; }
    int run(QDialog *dialog) override
    {
        if (auto *pictures = qobject_cast<QFileDialog *>(dialog)) {
            pictures->selectFile(file);
            pictures->selectNameFilter(QStringLiteral("PNG ( *.png )"));
            static_cast<QDialog *>(pictures)->done(QDialog::Accepted);
            return pictures->result();
        }
        auto *files = qobject_cast<DateiDialog *>(dialog);
        if (!files)
            return QDialog::Rejected;
        files->setFilename(file);
        files->findChild<DalvoDBSelector *>()->setCurrentId(format);
        files->done(QDialog::Accepted);
        return files->result();
    }

    QString file;
    int format = FormatXml;
    int boxes = 0;
    QString lastText;
};

// The turns of the event loop between the click and the end of the command:
// the runner's and the loop's own passes (a modal window's), up to the
// command's end.
class Turns
{
public:
    explicit Turns(qint64 cancelAtStep = -1)
    {
        LongWork::resetCounters();
        m_click.start();
        m_sinceTurn.start();
        m_passes = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                    [this] { passed(); });
        LongWork::setTurnObserver([this, cancelAtStep](LongWork &work) {
            passed();
            if (cancelAtStep >= 0 && !cancelled.isValid() && LongWork::counters().steps >= cancelAtStep) {
                cancelled.start();
                work.cancel();
            }
        });
    }
    ~Turns()
    {
        QObject::disconnect(m_passes);
        LongWork::setTurnObserver(nullptr);
    }
    Turns(const Turns &) = delete;
    Turns &operator=(const Turns &) = delete;

    void end(QTextStream &out, const QString &road)
    {
        passed();
        totalMs = m_click.elapsed();
        const LongWork::Counters counters = LongWork::closedCounters();
        out << road << ": " << totalMs << " ms; first turn after " << firstMs << " ms, longest stretch between turns "
            << longestMs << " ms (goal: " << GoalGapMs << " ms: "
            << (firstMs >= 0 && firstMs <= GoalGapMs && longestMs <= GoalGapMs ? "met" : "MISSED")
            << "), at most " << counters.mostStepsBetweenTurns << " records and " << counters.mostUnitsBetweenTurns
            << " database rows between turns, " << counters.turns << " turns\n";
        out.flush();
    }

    qint64 firstMs = -1;
    qint64 longestMs = 0;
    qint64 totalMs = 0;
    QElapsedTimer cancelled;

private:
    void passed()
    {
        const qint64 gap = m_sinceTurn.restart();
        if (firstMs < 0)
            firstMs = m_click.elapsed();
        else
            longestMs = qMax(longestMs, gap);
    }

    QMetaObject::Connection m_passes;
    QElapsedTimer m_click;
    QElapsedTimer m_sinceTurn;
};

// The stored sheets of one club's riders with the panel shown over them.
class Road : public SheetBench::PanelRoad
{
public:
    // Stops the benchmark when the sheets cannot be stored.
    void open(int count)
    {
        QString error;
        if (!sheets.open(0, &error, true))
            Bench::stop(QStringLiteral("set-up failed: ") + error);
        Club club;
        club.setName(QStringLiteral("RSV Alpha"));
        club.contact.setVorname(QStringLiteral("Karl"));
        club.contact.setNachname(QStringLiteral("Kontakt"));
        club.contact.setEmail(QStringLiteral("karl@example.org"));
        Bench::require(sheets.db.insertVerein(club) > 0, "store the club");
        const QList<int> athletes = SheetBench::storeAthletes(sheets.db, {club.ID});
        Bench::require(SheetBench::storeSheets(
                           sheets.db, count, athletes, [](int) { return SheetBench::PassingProgram; }, club.ID),
                       "store the sheets");
        showPanel(club.ID);
        WettkampfEdit *competition = panel->competitionBox();
        competition->chooser()->comboBox()->setEditText(QStringLiteral("Pokal"));
        competition->placeField()->setText(QStringLiteral("Ulm"));
        competition->dateField()->setDate(QDate(2017, 7, 1));
    }

    // The first sheets of the list ticked, the others not; the output.
    void tickFirst(int count, int choice)
    {
        panel->outputChoice()->button(choice)->setChecked(true);
        panel->sheetList()->flushUpdates();
        SheetBench::tickFirst(panel.get(), count);
    }
};

void measureExports(Road &road, Answers &answers, const QString &folder, int count, QTextStream &out)
{
    road.tickFirst(count, 1);
    const struct
    {
        int format;
        const char *name;
        const char *file;
    } formats[] = {{FormatXml, "own XML", "meldung.xml"},
                   {FormatCompressedXml, "XQZ", "meldung.xqz"},
                   {FormatKurasXml, "federation XML", "kuras.xml"}};
    for (const auto &format : formats) {
        answers.file = folder + QLatin1Char('/') + QLatin1String(format.file);
        answers.format = format.format;
        QFile::remove(answers.file);
        {
            Turns turns;
            road.panel->slotExport();
            turns.end(out, QStringLiteral("export of %1 sheets, %2").arg(count).arg(QLatin1String(format.name)));
        }
        if (road.panel->exportedFile() != answers.file || QFileInfo(answers.file).size() < count * 10LL)
            Bench::stop(QStringLiteral("the %1 export wrote no whole file: %2")
                            .arg(QLatin1String(format.name), answers.lastText));
        QFile::remove(answers.file);
        Turns turns(count / 3);
        road.panel->slotExport();
        const qint64 stopped = turns.cancelled.isValid() ? turns.cancelled.elapsed() : -1;
        if (QFile::exists(answers.file) || stopped < 0)
            Bench::stop(QStringLiteral("a cancelled %1 export left a file or was not cancelled")
                            .arg(QLatin1String(format.name)));
        out << "  cancelled at a third: stopped " << stopped << " ms after the cancel, no file left\n";
    }
}

void measurePrint(Road &road, const QString &folder, int count, int choice, QTextStream &out)
{
    road.tickFirst(count, choice);
    const QString what = choice == 4 ? QStringLiteral("entry form of %1 entries").arg(count)
                                     : QStringLiteral("%1 sheets").arg(count);
    PdfChoice printer;
    printer.file = folder + QStringLiteral("/printed.pdf");
    QFile::remove(printer.file);
    {
        Turns turns;
        road.panel->printAll();
        turns.end(out, QStringLiteral("print of the %1 into a PDF file").arg(what));
    }
    const int printed = PdfTools::pageCount(printer.file);
    if (choice == 1 && printed != count)
        Bench::stop(QStringLiteral("the print holds %1 pages of %2 sheets").arg(printed).arg(count));
    int pages = 0;
    qint64 lastMs = -1;
    qint64 backMs = -1;
    {
        Turns turns;
        OpenedPreview::lookAt([&] { road.panel->previewAll(); },
                              [&](PrintPreview *preview) {
                                  turns.end(out, QStringLiteral("preview of the %1 until it shows").arg(what));
                                  pages = preview->previewWidget()->pageCount();
                                  QElapsedTimer clock;
                                  clock.start();
                                  OpenedPreview::goToPage(preview, pages);
                                  lastMs = clock.restart();
                                  OpenedPreview::goToPage(preview, qMax(1, pages - PrintPreview::WindowPages));
                                  backMs = clock.elapsed();
                              });
        turns.end(out, QStringLiteral("preview of the %1, paged and closed").arg(what));
    }
    out << "  preview: " << pages << " pages, the PDF " << printed << " pages; to the last page " << lastMs
        << " ms, a window back " << backMs << " ms\n";
    if (pages != printed)
        Bench::stop(QStringLiteral("the preview counts %1 pages, the PDF has %2").arg(pages).arg(printed));
    QFile::remove(printer.file);
    Turns turns(count / 3);
    road.panel->printAll();
    const qint64 stopped = turns.cancelled.isValid() ? turns.cancelled.elapsed() : -1;
    if (QFile::exists(printer.file) || stopped < 0)
        Bench::stop(QStringLiteral("a cancelled print left a file or was not cancelled"));
    out << "  print cancelled at a third: stopped " << stopped << " ms after the cancel, no file left\n";
    out.flush();
}

// The picture of all pages of the largest document a picture takes, from
// its preview.
void measurePicture(Road &road, Answers &answers, const QString &folder, int stored, QTextStream &out)
{
    const int count = qMin(stored, PrintPreview::MaxPicturePages);
    road.tickFirst(count, 1);
    answers.file = folder + QStringLiteral("/pages.png");
    QFile::remove(answers.file);
    int pages = 0;
    OpenedPreview::lookAt([&] { road.panel->previewAll(); },
                          [&](PrintPreview *preview) {
                              pages = preview->previewWidget()->pageCount();
                              Turns turns;
                              preview->picture();
                              turns.end(out, QStringLiteral("picture of the preview's %1 pages").arg(pages));
                          });
    const QSize size = QImageReader(answers.file).size();
    if (pages != count || size.height() < count * size.width())
        Bench::stop(QStringLiteral("the picture of %1 pages is %2 pixels tall: %3")
                        .arg(pages)
                        .arg(size.height())
                        .arg(answers.lastText));
    QFile::remove(answers.file);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = Bench::sizeArgument(argc, argv, 60000);
    const int entries = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : qMax(1, count / 2);
    QTextStream out(stdout);
    // The competition a month ahead, in the season of the bench's rulebook.
    TestSupport::FixedClock clock(QDateTime(QDate(2017, 6, 1), QTime(12, 0)));
    Answers answers;
    Dialogs::setHandler(&answers);
    Road road;
    road.open(count);
    const QString folder = road.folder();
    measureExports(road, answers, folder, count, out);
    measurePicture(road, answers, folder, count, out);
    measurePrint(road, folder, count, 1, out);
    measurePrint(road, folder, qMin(entries, count), 4, out);
    out << "message boxes answered: " << answers.boxes << "\n";
    Dialogs::setHandler(nullptr);
    return 0;
}
