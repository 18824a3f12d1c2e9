// The main panel's print and preview of many ticked score sheets, on the
// program's road: the panel with its lists shown, the sheets ticked in its
// score-sheet list, the printer dialog answered with a PDF file.
//
// - Preview: the memory the program holds (resident set) while the preview
//   of all sheets is open, after going to its last page, and after it is
//   closed; its peak; the time to prepare it. Goal: under 500 MB for the
//   program with 10,000 sheets, given back on closing.
// - Cancel: a print of all sheets into a PDF file cancelled at a third;
//   the time from the cancel to the end of the command (goal: within a
//   second), and no file under the chosen name.
// - Time: the print of 1,000 sheets (at most the size) into a PDF file
//   against QPdfWriter drawing the same texts, lines and boxes, recorded
//   from the sheets themselves; both sides alternate after a warm-up.
//   Goal: at most 1.5 times QPdfWriter.
// A wrong result (a PDF without every sheet, a file left after a cancel, a
// preview that did not count every sheet) ends with exit code 1; a missed
// goal is printed only.
// Usage: bench_entryprint [SHEETS]   (default 10,000)

#include "app/DalvoMainWindow.h"
#include "print/PreviewPageView.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "print/DalvoPrint.h"
#include "sheet/ACCompetitorSheet.h"
#include "widgets/ACSheetListing.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "OpenedPreview.h"
#include "PdfTools.h"
#include "RecordingPaintDevice.h"
#include "SheetMarks.h"
#include "SheetBench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTreeWidget>

#include <unistd.h>

#include <memory>

namespace {

constexpr int TimedSheets = 1000;
// The panel prints in QPrinter::HighResolution.
constexpr int printerResolution = 1200;
constexpr double GoalRatio = 1.5;
constexpr qint64 GoalPreviewBytes = 500LL * 1024 * 1024;

double megabytes(qint64 bytes)
{
    return bytes / (1024.0 * 1024.0);
}

using SheetBench::PdfChoice;

// Cancels the print's progress dialog once its bar reaches a third, and
// notes when.
class CancelAtAThird : public QObject
{
public:
    CancelAtAThird() { qApp->installEventFilter(this); }
    ~CancelAtAThird() override { qApp->removeEventFilter(this); }

    QElapsedTimer sinceCancel;
    int cancelledAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At its show the dialog carries the bar it keeps.
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<QProgressDialog *>(watched) : nullptr;
        auto *bar = dialog ? dialog->findChild<QProgressBar *>() : nullptr;
        if (bar && !m_watched) {
            m_watched = true;
            connect(bar, &QProgressBar::valueChanged, this, [this, dialog, bar](int value) {
                if (cancelledAt < 0 && value >= bar->maximum() / 3) {
                    cancelledAt = value;
                    sinceCancel.start();
                    dialog->cancel();
                }
            });
        }
        return false;
    }

private:
    bool m_watched = false;
};

// The stored sheets with the panel shown over them, every one ticked.
class Road : public SheetBench::PanelRoad
{
public:
    // Stops the benchmark when the sheets cannot be stored.
    void open(int count)
    {
        QString error;
        if (!sheets.open(count, &error, true))
            Bench::stop(QStringLiteral("set-up failed: ") + error);
        showPanel(1);
        panel->outputChoice()->button(1)->setChecked(true);
        tickFirst(count);
    }

    // The first sheets of the list ticked, the others not.
    void tickFirst(int count) { SheetBench::tickFirst(panel.get(), count); }
};

using SheetMarks::Page;

// The marks of the first sheets, as they are drawn on a printer page.
QList<Page> recordSheets(Road &road, int count)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRectF area = printerPageRect(&printer);
    const QRect full = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::optional<QList<int>> ticked = road.panel->sheetList()->selectedIds(true);
    Bench::require(ticked.has_value(), "walk the ticked sheets");
    const QList<int> ids = *ticked;
    ACCompetitorSheet sheet(&road.sheets.db, &road.sheets.rules, Competition());
    QList<Page> pages;
    for (int i = 0; i < count && i < ids.size(); ++i) {
        Bench::require(sheet.loadCompetitor(ids.at(i)) == ACCompetitorSheet::Load::Loaded, "load a sheet");
        RecordingPaintDevice device(full.width(), full.height(), printer.resolution());
        QPainter painter(&device);
        sheet.paint(&painter, area);
        painter.end();
        pages << SheetMarks::marksOf(device);
    }
    return pages;
}

void measurePreview(Road &road, int count, QTextStream &out)
{
    const qint64 before = Bench::residentBytes();
    qint64 opened = 0;
    qint64 atLastPage = 0;
    qint64 preparedNs = 0;
    int pages = 0;
    int kept = 0;
    QElapsedTimer clock;
    clock.start();
    OpenedPreview::lookAt([&] { road.panel->previewAll(); },
                          [&](PrintPreview *preview) {
                              preparedNs = clock.nsecsElapsed();
                              opened = Bench::residentBytes();
                              pages = preview->previewWidget()->pageCount();
                              OpenedPreview::goToPage(preview, pages);
                              QApplication::processEvents();
                              atLastPage = Bench::residentBytes();
                              kept = preview->recordedPages();
                          });
    QApplication::processEvents();
    const qint64 closed = Bench::residentBytes();
    if (pages != count)
        Bench::stop(QStringLiteral("the preview counted %1 pages of %2 sheets").arg(pages).arg(count));
    out << "preview of " << count << " sheets: ready in " << preparedNs / 1000000 << " ms, " << kept
        << " pages kept; program before " << megabytes(before) << " MB, open " << megabytes(opened)
        << " MB, at the last page " << megabytes(atLastPage) << " MB, closed " << megabytes(closed)
        << " MB, peak so far " << megabytes(Bench::peakKilobytes() * 1024) << " MB\n";
    out << "preview memory per sheet: " << (qMax(opened, atLastPage) - before) / 1024.0 / count
        << " KB (goal: the program under " << megabytes(GoalPreviewBytes) << " MB: "
        << (qMax(opened, atLastPage) < GoalPreviewBytes ? "met" : "MISSED") << "; kept after closing: "
        << megabytes(closed - before) << " MB)\n";
}

void measureCancel(Road &road, const QString &folder, QTextStream &out)
{
    PdfChoice printer;
    printer.file = folder + QStringLiteral("/cancelled.pdf");
    CancelAtAThird cancel;
    road.panel->printAll();
    const qint64 stoppedMs = cancel.sinceCancel.isValid() ? cancel.sinceCancel.elapsed() : -1;
    if (QFile::exists(printer.file))
        Bench::stop(QStringLiteral("a cancelled print left %1").arg(printer.file));
    if (cancel.cancelledAt < 0)
        Bench::stop(QStringLiteral("the print showed no progress to cancel"));
    // The bar counts thousandths of the whole print.
    out << "print cancelled at " << cancel.cancelledAt / 10.0 << " %: stopped " << stoppedMs
        << " ms after the cancel (goal: within 1000 ms), no file left\n";
}

void measureTime(Road &road, int count, const QString &folder, QTextStream &out)
{
    road.tickFirst(count);
    const QList<Page> pages = recordSheets(road, count);
    PdfChoice printer;
    printer.file = folder + QStringLiteral("/printed.pdf");
    const QString direct = folder + QStringLiteral("/direct.pdf");
    QVector<Bench::Samples> rawSamples;
    QVector<Bench::Samples> ourSamples;
    const int rounds = count >= TimedSheets ? 3 : 1;
    Bench::alternate(
        rounds,
        [&] {
            return QVector<qint64>{
                Bench::elapsed([&] { SheetMarks::drawDirectly(pages, direct, printerResolution, QFont()); })};
        },
        [&] {
            QFile::remove(printer.file);
            return QVector<qint64>{Bench::elapsed([&] { road.panel->printAll(); })};
        },
        rawSamples, ourSamples);
    const int printed = PdfTools::pageCount(printer.file);
    if (printed != count)
        Bench::stop(QStringLiteral("the print holds %1 pages of %2 sheets").arg(printed).arg(count));
    out << "print of " << count << " sheets into a PDF file, " << rounds << " rounds after a warm-up:\n";
    Bench::printPhase(out, QStringLiteral("  time"), rawSamples.at(0), QStringLiteral("panel print"),
                      ourSamples.at(0), QStringLiteral("QPdfWriter"));
    out << "  per sheet: panel print " << ourSamples.at(0).minMs() / count << " ms, QPdfWriter "
        << rawSamples.at(0).minMs() / count << " ms (min); goal: at most " << GoalRatio << " times QPdfWriter\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = Bench::sizeArgument(argc, argv, 10000);
    QTextStream out(stdout);
    Bench::DefaultAnswers answers;
    Dialogs::setHandler(&answers);
    Road road;
    road.open(count);
    const QString folder = road.folder();
    measurePreview(road, count, out);
    out.flush();
    measureCancel(road, folder, out);
    out.flush();
    measureTime(road, qMin(count, TimedSheets), folder, out);
    out << "message boxes answered: " << answers.boxes << "\n";
    Dialogs::setHandler(nullptr);
    return 0;
}
