/*
 * Shows a document in a dialog before it is printed, and sends it from there to a printer, a PDF
 * or a picture. One paint callback draws the document for all of these; only the device handed to
 * it differs. The first paint runs through the whole document to count its pages and note which
 * records begin them. After that the page view asks pageAt() for a page, and recordWindow() paints
 * a new window of pages when the current one lacks it. An empty failure reason means that nothing
 * is to be told to the user.
 */
#include "print/PrintPreview.h"

#include "print/PreviewPageView.h"
#include "print/PreviewPrinter.h"
#include "print/PrinterDialog.h"
#include "print/WholePdf.h"
#include "print/ZoomFactorValidator.h"

#include "db/DalvoHelpers.h"
#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/LongWork.h"
#include "files/Dialogs.h"
#include "files/RichText.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPicture>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

const double ZoomStep = 1.1;
// The view's own zoom limits as percentages, so a value accepted here is not cut again there.
const double MinimumZoomPercent = 1.0;
const double MaximumZoomPercent = 1000.0;
const int ZoomPercents[] = {50, 75, 90, 100, 110, 125, 150};
const int IconPrint = 26, IconPdf = 51, IconPicture = 53;
const int IconNext = 37, IconPrevious = 38, IconZoomIn = 39, IconZoomOut = 40;
const int IconFitPage = 41, IconFitWidth = 42;
const int WordPrint = 13, WordPrintPreview = 15;

// Hands what an image writer encodes on to the file, a step of the work per
// kilobyte: a picture of many pages turns the events while it is encoded,
// and a stop ends the encoding.
class SteppedOutput : public QIODevice
{
public:
    // Both the target and the work are borrowed and must outlive this device.
    SteppedOutput(QIODevice *target, LongWork &work) : m_target(target), m_work(work)
    {
        // QIODevice refuses to write while it is not open.
        open(QIODevice::WriteOnly);
    }
    // Bytes are only passed on in order, there is no position to go back to.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // The work's position is the kilobyte reached by this block: 3000 bytes written and 1096
        // more make 4. A stop answers with -1, which the image writer takes for a failed write.
        if (!m_work.stepTo((m_written + size) / 1024))
            return -1;
        const qint64 put = m_target->write(data, size);
        // Only what the target took is counted, which can be less than it was offered.
        if (put > 0) {
            m_written += put;
            LongWork::noteBytes(put);
        }
        return put;
    }

private:
    QIODevice *m_target;
    LongWork &m_work;
    qint64 m_written = 0;
};

QAction *addToolAction(QToolBar *bar, int icon, const QString &text, const char *name)
{
    QAction *action = bar->addAction(iconById(icon), text);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

PrintPreview::PrintPreview(const Paint &paint, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_paint(paint), m_starts(new PageStarts)
{
    // The paint callback is not run yet; prepare() does that when the preview is first shown.
    buildUi();
}

PrintPreview::~PrintPreview()
{
    // The edits report a last editingFinished() when they lose the focus on
    // their way out; the preview widget is gone by then.
    m_pageNumber->disconnect(this);
    m_zoomBox->lineEdit()->disconnect(this);
    // The printer dialog's print dialog is a child of the preview; it goes
    // before the other children and the printer they refer to.
    delete m_printerDialog;
    m_printerDialog = nullptr;
    // The view borrows its picture from m_window, which as a member goes only after this body. A
    // child deleted here leaves its parent's list, so QDialog does not delete it again.
    delete m_preview;
    m_preview = nullptr;
    // A printer that was not created here stays with its owner.
    if (m_ownsPrinter)
        delete m_printer;
}

// The order matters: the preview's change signal writes into the tool bar's widgets, so these come
// first, and the final fit() needs both the view and its actions.
void PrintPreview::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog type keeps the preview a window of its own whatever its
    // parent; without it a parent would take it in as a child widget.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(baseText(WordPrintPreview));
    layout->addWidget(createToolBar());
    setUpPrinter();
    createPreviewWidget();
    layout->addWidget(m_preview);
    setInitialSize();
    // There are no pages yet, so this only sets the fitting; the zoom is worked out when
    // setPages() brings the paper's size.
    fit(m_fitWidth);
}

QToolBar *PrintPreview::createToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setFloatable(false);
    bar->setMovable(false);
    bar->setOrientation(Qt::Horizontal);
    addOutputActions(bar);
    bar->addSeparator();
    addNavigation(bar);
    bar->addSeparator();
    addZoom(bar);
    bar->addSeparator();
    addFitting(bar);
    return bar;
}

void PrintPreview::addOutputActions(QToolBar *bar)
{
    connect(addToolAction(bar, IconPrint, baseText(WordPrint), "print"), &QAction::triggered,
            this, &PrintPreview::selectPrinter);
    connect(addToolAction(bar, IconPdf, QStringLiteral("PDF"), "pdf"), &QAction::triggered,
            this, &PrintPreview::pdf);
    connect(addToolAction(bar, IconPicture, QStringLiteral("Picture"), "picture"), &QAction::triggered,
            this, &PrintPreview::picture);
}

void PrintPreview::addNavigation(QToolBar *bar)
{
    m_navigationGroup = new QActionGroup(this);
    // These actions are plain buttons without a checked state; the group only joins their signals
    // into one.
    m_navigationGroup->setExclusive(false);
    m_previousPage = addToolAction(bar, IconPrevious, QStringLiteral("Previous page"), "previousPage");
    m_nextPage = addToolAction(bar, IconNext, QStringLiteral("Next page"), "nextPage");
    m_navigationGroup->addAction(m_previousPage);
    m_navigationGroup->addAction(m_nextPage);
    connect(m_navigationGroup, &QActionGroup::triggered, this, &PrintPreview::navigate);

    m_pageNumber = new QLineEdit(bar);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setAlignment(Qt::AlignRight);
    // Comes with Return and with a lost focus, so an untouched number can arrive here too; the
    // view then stays on its page.
    connect(m_pageNumber, &QLineEdit::editingFinished, this, &PrintPreview::pageNumEdited);
    bar->addWidget(m_pageNumber);
    m_pageCount = new QLabel(QStringLiteral("/ %1").arg(0), bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCount);
}

void PrintPreview::addZoom(QToolBar *bar)
{
    m_zoomGroup = new QActionGroup(this);
    m_zoomOut = addToolAction(bar, IconZoomOut, QStringLiteral("Zoom out"), "zoomOut");
    m_zoomIn = addToolAction(bar, IconZoomIn, QStringLiteral("Zoom in"), "zoomIn");
    m_zoomGroup->addAction(m_zoomOut);
    m_zoomGroup->addAction(m_zoomIn);
    m_zoomGroup->setExclusive(false);
    connect(m_zoomOut, &QAction::triggered, this, &PrintPreview::zoomOut);
    connect(m_zoomIn, &QAction::triggered, this, &PrintPreview::zoomIn);

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setMinimumContentsLength(7);
    // A typed factor is used but does not become an entry of the list.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    auto *edit = new QLineEdit(m_zoomBox);
    edit->setValidator(new ZoomFactorValidator(MinimumZoomPercent, MaximumZoomPercent, 1, edit));
    m_zoomBox->setLineEdit(edit);
    for (int percent : ZoomPercents)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent));
    connect(edit, &QLineEdit::editingFinished, this, &PrintPreview::zoomFactorChanged);
    // Connected after the list is filled: the first entry of an empty box changes its current
    // index, and the slot would then run before the preview widget exists.
    connect(m_zoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &PrintPreview::zoomFactorChanged);
    bar->addWidget(m_zoomBox);
}

void PrintPreview::addFitting(QToolBar *bar)
{
    m_fitGroup = new QActionGroup(this);
    m_fitWidth = addToolAction(bar, IconFitWidth, QStringLiteral("Fit width"), "fitWidth");
    m_fitPage = addToolAction(bar, IconFitPage, QStringLiteral("Fit page"), "fitPage");
    for (QAction *action : {m_fitWidth, m_fitPage}) {
        action->setCheckable(true);
        m_fitGroup->addAction(action);
    }
    // Of the two fittings one at most is checked; uncheckFitting() clears both.
    m_fitGroup->setExclusive(true);
    connect(m_fitGroup, &QActionGroup::triggered, this, &PrintPreview::fit);
}

void PrintPreview::setUpPrinter()
{
    // Only a printer created here is marked as owned, which is what the destructor goes by.
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        m_ownsPrinter = true;
    }
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setFullPage(false);
}

void PrintPreview::createPreviewWidget()
{
    m_preview = new PreviewPageView(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The view calls back into this dialog, so it must not outlive it; the destructor deletes it
    // first.
    m_preview->setPageSource([this](int page) { return pageAt(page); });
    connect(m_preview, &PreviewPageView::previewChanged, this, &PrintPreview::previewChanged);
}

void PrintPreview::setInitialSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the dialog keeps its default size.
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Nine tenths of the screen, but no more than 800 by 1200: an available area of 1920 by 1080
    // gives 800 by 972.
    resize(std::min(int(0.9 * available.width()), 800), std::min(int(0.9 * available.height()), 1200));
}

// The pages are painted as the preview is first shown, before it appears,
// unless they were prepared before.
void PrintPreview::setVisible(bool visible)
{
    if (visible && !m_prepared)
        prepare();
    QDialog::setVisible(visible);
}

bool PrintPreview::prepare()
{
    // A second call repeats the first answer and paints nothing.
    if (m_prepared)
        return m_shows;
    m_prepared = true;
    m_shows = showFirstPages();
    if (!m_shows) {
        // From here on pageAt() gives no pages, so a request during the closing starts no new
        // paint.
        m_closing = true;
        // exec() shows the preview before its loop runs, which a rejection
        // now would leave running.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    return m_shows;
}

// Pages without what could not be read are no document: the preview tells
// why and closes. A preparation the user stopped closes it without a word.
bool PrintPreview::showFirstPages()
{
    // A total of 0 makes recordWindow() paint from the first record to the last instead of
    // stopping after the window. The noted starts go as well, since they hold for one layout only.
    m_pageTotal = 0;
    m_starts->clear();
    m_window.reset();
    QString reason;
    if (!recordWindow(1, &reason)) {
        if (!reason.isEmpty())
            WholePdf::tellUnprinted(reason, this);
        return false;
    }
    // Taken from this full paint alone: later windows may end early, and their count would be too
    // low.
    m_pageTotal = m_window->pageCount();
    // The view gets the paper and the printable area in the pixels the pages were recorded in, so
    // that all three share one scale.
    const QPageLayout layout = m_window->pageLayout();
    const int resolution = m_window->resolution();
    m_preview->setPages(m_pageTotal, layout.fullRectPixels(resolution), layout.paintRectPixels(resolution),
                        resolution);
    return true;
}

bool PrintPreview::recordWindow(int page, QString *reason)
{
    // The paint turns the event loop: a page asked for meanwhile (the page
    // number's edit losing its focus to the progress) waits for this one.
    if (m_painting) {
        // Empty, so that the refused request shows no message.
        reason->clear();
        return false;
    }
    // Set back on every way out, also when the paint fails.
    const QScopedValueRollback<bool> painting(m_painting, true);
    // The window reaches further forward than back, pages are mostly
    // turned forward; it ends at the document's end.
    int first = page - WindowPages / 4;
    // Near the end the window is moved back to stay full. Were WindowPages 20, page 30 of 35 would
    // first give 25 and then 16, for a window from 16 to 35.
    if (m_pageTotal > 0)
        first = qMin(first, m_pageTotal - WindowPages + 1);
    // A page near the beginning, or a document shorter than the window, would give a start below
    // 1.
    first = qMax(1, first);
    std::unique_ptr<PreviewPrinter> window(new PreviewPrinter);
    // Lines and blocks break where the printer's resolution breaks them.
    m_laidOutAt = m_printer->resolution();
    // The paint and the later check in selectPrinter() must use the same value, hence the
    // remembered one.
    window->setResolution(m_laidOutAt);
    window->setPageSize(m_printer->pageLayout().pageSize());
    window->setFullPage(false);
    window->setRecordedPages(first, first + WindowPages - 1);
    window->setPageStarts(m_starts.get());
    int startPage = 1;
    int record = 0;
    // Only with the total known may a paint leave pages out.
    if (m_pageTotal > 0) {
        window->endAfterRecorded();
        // The paint starts at the last noted page at or before the window. With first at 16 and a
        // note for page 14 with record 40, pages 14 and 15 are counted but not recorded. Without a
        // note it starts at page 1.
        if (m_starts->before(first, &startPage, &record))
            window->resumeAt(startPage, record);
    }
    // A failed paint leaves the former window, and with it the picture the view is showing, as
    // they were.
    if (!m_paint(window.get(), reason))
        return false;
    // This frees the former window's pictures; pointers to them end here.
    m_window = std::move(window);
    return true;
}

const QPicture *PrintPreview::pageAt(int page)
{
    if (!m_window || m_closing)
        return nullptr;
    // The list starts at the window's first page: in a window from page 16, page 18 has index 2.
    int index = page - m_window->firstRecordedPage();
    QList<const QPicture *> pages = m_window->pages();
    if (index < 0 || index >= pages.size()) {
        QString reason;
        if (!recordWindow(page, &reason)) {
            if (!reason.isEmpty())
                WholePdf::tellUnprinted(reason, this);
            return nullptr;
        }
        // The new window starts at another page and has its own pictures, so both the index and
        // the list are taken again.
        index = page - m_window->firstRecordedPage();
        pages = m_window->pages();
    }
    // Checked again, as the paint may have recorded fewer pages than the window has room for.
    return index >= 0 && index < pages.size() ? pages.at(index) : nullptr;
}

int PrintPreview::recordedPages() const
{
    return m_window ? m_window->pages().size() : 0;
}

void PrintPreview::previewChanged()
{
    updateNavigation();
    updatePageCount();
    updateZoomText();
}

void PrintPreview::updateNavigation()
{
    const int current = m_preview->currentPage();
    const int count = m_preview->pageCount();
    m_nextPage->setEnabled(current < count);
    m_previousPage->setEnabled(current > 1);
    // Setting the text does not raise editingFinished(), so this does not come back as an edited
    // number.
    m_pageNumber->setText(QString::number(current));
}

void PrintPreview::updatePageCount()
{
    const int count = m_preview->pageCount();
    m_pageCount->setText(QStringLiteral("/ %1").arg(count));
    const int digits = QString::number(count).size();
    // Wide enough for the largest page number: a count of 120 reserves the room of three eights.
    const int width = m_pageNumber->minimumSizeHint().width()
        + fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('8')));
    m_pageNumber->setMinimumWidth(width);
    m_pageNumber->setMaximumWidth(width);
    // The edit does not own its validator. The former one is deleted after the new one is in
    // place; otherwise one more would pile up with each change of the preview.
    const QValidator *previous = m_pageNumber->validator();
    m_pageNumber->setValidator(new QIntValidator(1, count, m_pageNumber));
    delete previous;
}

void PrintPreview::pageNumEdited()
{
    bool ok = false;
    const int page = m_pageNumber->text().toInt(&ok);
    // Text that is no number changes nothing.
    if (!ok)
        return;
    m_preview->setCurrentPage(page);
    // A refused page emits no signal, so the number of the page still shown is put back here.
    updateNavigation();
}

void PrintPreview::navigate(QAction *action)
{
    const int current = m_preview->currentPage();
    if (action == m_previousPage)
        m_preview->setCurrentPage(current - 1);
    else if (action == m_nextPage)
        m_preview->setCurrentPage(current + 1);
    updateNavigation();
}

void PrintPreview::fit(QAction *action)
{
    // Everything but the page action fits the width. The check mark is set here because buildUi()
    // calls this without a click.
    if (action == m_fitPage) {
        m_preview->fitInView();
        m_fitPage->setChecked(true);
    } else {
        m_preview->fitToWidth();
        m_fitWidth->setChecked(true);
    }
}

void PrintPreview::uncheckFitting()
{
    // An exclusive group keeps one action checked; it lets go only while it
    // is not exclusive.
    m_fitGroup->setExclusive(false);
    m_fitWidth->setChecked(false);
    m_fitPage->setChecked(false);
    m_fitGroup->setExclusive(true);
}

void PrintPreview::zoomIn()
{
    // The view gives up its fitting with any zoom factor, and the buttons have to follow.
    uncheckFitting();
    m_preview->zoomIn(ZoomStep);
    updateZoomText();
}

void PrintPreview::zoomOut()
{
    uncheckFitting();
    m_preview->zoomOut(ZoomStep);
    updateZoomText();
}

void PrintPreview::zoomFactorChanged()
{
    QString text = m_zoomBox->lineEdit()->text();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    // The same locale writes the text in updateZoomText(), so a decimal separator shown there can
    // be read back here.
    const QLocale numbers = ZoomFactorValidator::numberLocale();
    // A text that is no number gives 0 and is clamped too, but the check of ok drops it before it
    // is used. "110%" becomes 110 and then the factor 1.1.
    const double value = std::clamp(numbers.toDouble(text, &ok), MinimumZoomPercent, MaximumZoomPercent);
    if (!ok)
        return;
    m_preview->setZoomFactor(value / 100.0);
    // Has to follow setZoomFactor(), whose signal writes the factor with one decimal: "110.0%"
    // becomes "110%" again.
    m_zoomBox->setEditText(numbers.toString(value, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%'));
    uncheckFitting();
}

void PrintPreview::updateZoomText()
{
    // Written through the edit, so the box's current index stays and zoomFactorChanged() is not
    // called again. A factor of 0.98 shows as 98.0 percent.
    m_zoomBox->lineEdit()->setText(
        ZoomFactorValidator::numberLocale().toString(m_preview->zoomFactor() * 100.0, 'f', 1) + QLatin1Char('%'));
}

void PrintPreview::selectPrinter()
{
    // Created at the first use and kept for the next.
    if (!m_printerDialog)
        m_printerDialog = new PrinterDialog(m_printer, this);
    if (m_printerDialog->exec() != 1)
        return;
    // Another resolution breaks lines and blocks elsewhere: the preview is
    // laid out anew, so that it still shows what is printed.
    if (m_prepared && m_shows && m_printer->resolution() != m_laidOutAt && !showFirstPages()) {
        // The dialog is already running here, so it can be rejected at once, unlike in prepare().
        m_closing = true;
        reject();
        return;
    }
    print();
}

void PrintPreview::print()
{
    m_printer->setFullPage(false);
    m_printer->setCreator(QStringLiteral("Tessro"));
    // The whole document is painted again, straight onto the printer; the recorded window plays no
    // part in it.
    WholePdf::printOrTell(m_printer, [this](QString *reason) { return m_paint(m_printer, reason); }, this);
}

QString PrintPreview::askPdfFileName(const QString &startPath)
{
    QFileDialog dialog(this, QStringLiteral("Export to PDF"), startPath, QStringLiteral("*.pdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancelling gives an empty name, which pdf() takes as the end of the export.
    if (Dialogs::run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void PrintPreview::pdf()
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // The name used last is offered again as the starting point.
    QString name = askPdfFileName(m_printer->outputFileName());
    if (name.isEmpty())
        return;
    // Only a name without a suffix gets one: "report" becomes "report.pdf", "report.txt" stays.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    m_printer->setOutputFileName(name);
    print();
}

bool PrintPreview::askPictureFileName(QString *fileName, QString *nameFilter)
{
    QFileDialog dialog(this, QStringLiteral("Export to pixmap"), QString());
    dialog.setNameFilters({QStringLiteral("JPEG ( *.jpg )"), QStringLiteral("PNG ( *.png )"),
                           QStringLiteral("BMP ( *.bmp )")});
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setModal(true);
    // On a cancel neither result is set.
    if (Dialogs::run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *fileName = dialog.selectedFiles().constFirst();
    *nameFilter = dialog.selectedNameFilter();
    return true;
}

QString PrintPreview::pictureFileName(const QString &selected, const QString &nameFilter)
{
    // A typed suffix wins over the chosen filter.
    if (!QFileInfo(selected).suffix().isEmpty())
        return selected;
    const int start = nameFilter.indexOf(QLatin1String("*."));
    if (start < 0)
        return selected;
    // From "JPEG ( *.jpg )" this takes "jpg )"; without the bracket and the blank, "scores"
    // becomes "scores.jpg".
    QString suffix = nameFilter.mid(start + 2);
    suffix.remove(QLatin1Char(')'));
    return selected + QLatin1Char('.') + suffix.simplified();
}

void PrintPreview::picture()
{
    // Every page of a picture is in memory at once, and an image has a
    // height it cannot go beyond.
    if (m_preview->pageCount() > MaxPicturePages) {
        Dialogs::critical(windowTitle(),
                          tr("Ein Bild kann höchstens %1 Seiten aufnehmen, das Dokument hat %2 Seiten. Exportieren "
                             "Sie es bitte als PDF-Datei (Knopf \"PDF\").")
                              .arg(MaxPicturePages)
                              .arg(m_preview->pageCount()),
                          this);
        return;
    }
    QString selected;
    QString nameFilter;
    if (!askPictureFileName(&selected, &nameFilter) || selected.isEmpty())
        return;
    const QString fileName = pictureFileName(selected, nameFilter);
    QString error;
    bool painted = true;
    // A failure without a reason is a stop by the user and ends quietly.
    if (writePicture(fileName, &error, &painted) || error.isEmpty())
        return;
    // A document that could not be painted is told as it is when printing; the other message is
    // about the file.
    if (!painted)
        WholePdf::tellUnprinted(error, this);
    else
        Dialogs::critical(windowTitle(),
                          tr("Das Bild konnte nicht in die Datei %1 geschrieben werden:<br><br>%2")
                              .arg(richTextValue(QDir::toNativeSeparators(fileName)), error),
                          this);
}

// All pages one below the other, painted anew at screen resolution; written
// whole or not at all. The pages are painted, stacked and encoded under one
// runner: a picture of many pages takes seconds, and a stop anywhere leaves
// no file and is told to nobody (an empty reason).
bool PrintPreview::writePicture(const QString &fileName, QString *error, bool *painted)
{
    *painted = true;
    // The suffix alone decides the format, in lower case so that "JPG" is found as well. It is
    // checked before the costly painting.
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        *error = tr("Das Bildformat \"%1\" wird nicht unterstützt.").arg(richTextValue(QString::fromLatin1(format)));
        return false;
    }
    LongWork work(tr("Das Bild wird erstellt ..."), 0, this);
    if (work.stopped()) {
        error->clear();
        return false;
    }
    // A printer of its own without a window, so all pages are recorded; m_window holds only some
    // of them.
    PreviewPrinter pagePrinter;
    *painted = m_paint(&pagePrinter, error);
    if (!*painted)
        return false;
    // One step for each page, as stackedPages() takes them.
    work.phase(tr("Das Bild wird erstellt: Seite %1 von %2 ..."), pagePrinter.pages().size());
    const QImage pages = pagePrinter.stackedPages(&work);
    // Asked before the null check, because a stopped stacking gives a null image too.
    if (work.stopped()) {
        error->clear();
        return false;
    }
    if (pages.isNull()) {
        *error = tr("Das Dokument hat keine Seiten.");
        return false;
    }
    // Opened only once the image is complete, so the failures above do not touch the file.
    DraftFile file(fileName);
    if (!file.open(error))
        return false;
    work.phase(tr("Das Bild wird geschrieben ..."), 0);
    // Declared after the file and the work it refers to, so that it is destroyed before them.
    SteppedOutput output(&file.draft(), work);
    QImageWriter writer(&output, format);
    // Cleared so that the error of an earlier call is not taken for the cause of a failed write.
    errno = 0;
    if (!writer.write(pages)) {
        // A stop reaches the writer as a failed write, so it is ruled out first. A device error
        // that left no errno is told as a full disk.
        if (work.stopped())
            error->clear();
        else if (writer.error() == QImageWriter::DeviceError)
            *error = FileRefusal::fromError(errno != 0 ? errno : ENOSPC, fileName);
        else
            *error = tr("Das Bild kann in diesem Format nicht gespeichert werden. Wählen Sie bitte ein anderes Format.");
        return false;
    }
    // Reached only when the whole picture was encoded.
    return file.commit(DraftFile::AsUsual, error);
}
