#include "print/PreviewPrinter.h"
#include "print/PrintPreview.h"
#include "print/PrinterDialog.h"
#include "print/ZoomFactorValidator.h"
#include "files/LongWork.h"
#include "db/ProgramLocale.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "UnwritableFile.h"
#include "WindowCheck.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include "print/PreviewPageView.h"
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// The program's language while the object lives; German, the program's
// own, after it.
class ProgramLanguage
{
public:
    // Must be created before the widgets or validators whose texts depend on the language. The
    // destructor sets German rather than the previous language, so two of these must not be
    // nested: the end of the inner one would leave the outer one in German.
    explicit ProgramLanguage(const QString &code) { ProgramLocale::setLanguage(code); }
    ~ProgramLanguage() { ProgramLocale::setLanguage(QStringLiteral("DE")); }
};

// The object that owns the document: paints "Seite n" on each of its pages.
// With a failure set, its read fails after the first page is painted.
class PageDocument
{
public:
    // With 0 pages the callback still succeeds but paints nothing, which is how a document without
    // pages is made.
    explicit PageDocument(int pages) : m_pages(pages) {}
    // Counts every call of the callback, also one that fails or paints nothing. Tests compare it
    // before and after an action to see how often the document was read.
    int requests = 0;
    // The printer of the latest call, kept so that its address can be compared; it is not owned
    // here.
    QPrinter *lastPrinter = nullptr;
    // Empty means the read succeeds. It is looked at during painting, so a test may set it after
    // the preview is already showing whole pages.
    QString failure;

    // The callback captures this object's address, so the document must live at least as long as
    // the preview that holds the callback, and must not be moved.
    PrintPreview::Paint paint()
    {
        return [this](QPrinter *printer, QString *reason) { return printPreview(printer, reason); };
    }

    bool printPreview(QPrinter *printer, QString *reason)
    {
        ++requests;
        lastPrinter = printer;
        // Returns before a painter is opened on the printer, so no first page is begun.
        if (m_pages == 0)
            return true;
        QPainter painter(printer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(40);
        painter.setFont(font);
        const QRect page = painter.viewport();
        for (int i = 1; i <= m_pages; ++i) {
            // Opening the painter has already begun page 1, so newPage() is called one time fewer
            // than there are pages: twice for three pages.
            if (i > 1)
                printer->newPage();
            painter.drawText(page, Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("Seite %1").arg(i));
            // An outline is drawn one pixel beyond a rectangle's width and height. Less one, a
            // page 100 wide has its right line on x = 99, still on the page.
            painter.drawRect(page.adjusted(0, 0, -1, -1));
            // Checked after the drawing, so the printer already holds page 1 when the call reports
            // failure. That is the case in which an output could wrongly keep a partial document.
            if (!failure.isEmpty()) {
                *reason = failure;
                return false;
            }
        }
        return true;
    }

private:
    int m_pages;
};

// Answers the preview's file and printer questions without a window.
class ScriptedPreview : public PrintPreview
{
public:
    explicit ScriptedPreview(const Paint &paint) : PrintPreview(paint) {}
    // The three answers are plain members, set by a test before it triggers the export that asks
    // for them.
    QString pdfName;
    QString pictureName;
    QString pictureFilter;

protected:
    QString askPdfFileName(const QString &) override { return pdfName; }
    // An empty picture name returns false, as if the user had cancelled the question; the two
    // output values are filled in either case.
    bool askPictureFileName(QString *fileName, QString *nameFilter) override
    {
        *fileName = pictureName;
        *nameFilter = pictureFilter;
        return !pictureName.isEmpty();
    }
};

// Answers the printer dialog: accepted with output to the file, or
// cancelled after a while (a plain cancel, no warning).
class PrinterRunner : public PrinterDialog::Runner
{
public:
    // Installs itself for its lifetime and remembers the runner it replaced, which the destructor
    // puts back. Runners must therefore end in the reverse order of their creation.
    explicit PrinterRunner(const QString &file) : m_file(file) { m_previous = PrinterDialog::setRunner(this); }
    ~PrinterRunner() override { PrinterDialog::setRunner(m_previous); }
    // Handed back unchanged as the dialog's result: 0 is a cancel, 1 is QDialog::Accepted.
    int accept = 0;
    int runs = 0;
    int runPrintDialog(QPrintDialog *dialog) override
    {
        ++runs;
        // Lets a second pass on the test's clock while the dialog is up, so that a cancel counts
        // as one made after a while and not as a dialog that returned at once.
        clock.advanceMs(1000);
        // Sends the output to a file instead of a real printer; Qt picks PDF output from the .pdf
        // suffix. A cancel leaves the printer's settings as they were.
        if (accept)
            dialog->printer()->setOutputFileName(m_file);
        return accept;
    }
    // Accepts the suggested start name, so a question for a file name is answered without a
    // window.
    QString saveFileName(QWidget *, const QString &, const QString &start, const QString &) override
    {
        return start;
    }

    TestSupport::FixedClock clock{QDateTime(QDate(2026, 5, 17), QTime(10, 0))};

private:
    QString m_file;
    PrinterDialog::Runner *m_previous = nullptr;
};

// Searches the whole tree below the parent by object name and type. The names are a contract with
// the preview: renaming a widget or action there stops a debug build at the assertion.
template <typename T>
T *child(const QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

// Looks at every second pixel in both directions, which is enough for large letters and quicker
// than a full scan. The area must lie inside the image, since a pixel outside has an invalid
// colour and would count as ink.
bool hasInk(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            if (image.pixelColor(x, y) != Qt::white)
                return true;
        }
    }
    return false;
}

// Replaces what the file held. A short write counts as a failure, as does a file that cannot be
// opened.
bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A missing or unreadable file gives the same empty result as an empty one, so compare it only
// with content that is not empty.
QByteArray readBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots in this order. A slot with a _data partner runs once for each row
// that the partner adds, and fetches the columns by name, so the names in both must agree.
class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void navigationAcrossThreePages_data();
    void navigationAcrossThreePages();
    void pageNumberEditGoesToThePage();
    void zoom_data();
    void zoom();
    void zoomValidatorStates_data();
    void zoomValidatorStates();
    void pictureOfTwoPagesIsTwoPagesTall();
    void failedPictureExportTellsWhy_data();
    void failedPictureExportTellsWhy();
    void pictureOfTooManyPagesIsRefused();
    void pictureIsMadeUnderTheRunner_data();
    void pictureIsMadeUnderTheRunner();
    void longDocumentKeepsAWindowOfPages();
    void pdfExportIsReadBack();
    void pdfThatCannotBeWrittenIsTold_data();
    void pdfThatCannotBeWrittenIsTold();
    void printButtonPrintsOnlyWhenTheDialogAccepts_data();
    void printButtonPrintsOnlyWhenTheDialogAccepts();
    void unreadPagesGoNowhere_data();
    void unreadPagesGoNowhere();
    void windowOfItsOwn_data();
    void windowOfItsOwn();
    void screenshot();

private:
    // The order of the two members matters: the document is built first because the preview takes
    // a callback into it, and is destroyed last so that the callback stays valid while the preview
    // goes away.
    struct Shown
    {
        PageDocument document;
        ScriptedPreview preview;
        explicit Shown(int pages) : document(pages), preview(document.paint())
        {
            preview.show();
        }
    };
};

void TestPrintPreview::navigationAcrossThreePages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("previousEnabled");
    QTest::addColumn<bool>("nextEnabled");
    QTest::newRow("page 1") << 1 << false << true;
    QTest::newRow("page 2") << 2 << true << true;
    QTest::newRow("page 3") << 3 << true << false;
}

// The pages are reached with the next-page button from page 1.
void TestPrintPreview::navigationAcrossThreePages()
{
    QFETCH(int, page);
    QFETCH(bool, previousEnabled);
    QFETCH(bool, nextEnabled);
    Shown shown(3);
    PrintPreview &preview = shown.preview;
    QVERIFY(QTest::qWaitForWindowExposed(&preview, TestSupport::LongWaitMs));
    QCOMPARE(child<QLabel>(preview, "pageCount")->text(), QStringLiteral("/ 3"));
    QAction *next = child<QAction>(preview, "nextPage");
    // Page 1 needs no step and page 3 needs two, so the row for page 1 checks the preview as it
    // opens.
    for (int i = 1; i < page; ++i)
        next->trigger();
    QCOMPARE(preview.previewWidget()->currentPage(), page);
    QCOMPARE(child<QLineEdit>(preview, "pageNumber")->text(), QString::number(page));
    QCOMPARE(child<QAction>(preview, "previousPage")->isEnabled(), previousEnabled);
    QCOMPARE(next->isEnabled(), nextEnabled);
}

void TestPrintPreview::pageNumberEditGoesToThePage()
{
    Shown shown(3);
    PrintPreview &preview = shown.preview;
    auto *edit = child<QLineEdit>(preview, "pageNumber");
    const QValidator *validator = edit->validator();
    QVERIFY(validator);
    // For a document of three pages the valid numbers are 1 to 3. The numbers just outside need
    // only be not acceptable; whether they are invalid or intermediate is left open.
    for (const auto &[text, acceptable] : {std::pair{"1", true}, {"3", true}, {"0", false}, {"4", false}}) {
        QString input = QString::fromLatin1(text);
        int pos = 0;
        QCOMPARE(validator->validate(input, pos) == QValidator::Acceptable, acceptable);
    }
    // Setting the text from code does not emit editingFinished(), so the signal is sent by hand in
    // place of the Enter key or the loss of focus.
    edit->setText(QStringLiteral("3"));
    emit edit->editingFinished();
    QCOMPARE(preview.previewWidget()->currentPage(), 3);
    QVERIFY(!child<QAction>(preview, "nextPage")->isEnabled());
}

// The zoom texts follow the program's language whatever the computer is set
// to: each row runs in German and in English, its texts written here with
// a point for the decimal sign of the language.
void TestPrintPreview::zoom_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("how"); // "type", "choose" or "zoomIn" from 100 %
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("shown");

    for (const char *language : {"DE", "GB"}) {
        // Puts the language in front of the row's name, as in "DE, 150% typed", so that the two
        // passes of the loop have different names.
        const auto row = [language](const char *name) -> QTestData & { return QTest::addRow("%s, %s", language, name); };
        row("150% typed") << language << "type" << "150%" << 1.5 << "150%";
        // Input is in percent with or without the sign, the factor is a plain ratio: 12.5 becomes
        // 0.125.
        row("12.5 typed without %") << language << "type" << "12.5" << 0.125 << "12.5%";
        row("2000 typed: clamped to 1000") << language << "type" << "2000" << 10.0 << "1000%";
        row("75% chosen from the list") << language << "choose" << "75%" << 0.75 << "75%";
        // A step multiplies or divides by 1.1 and its text has one decimal even when that is zero,
        // so 1.0 becomes "110.0%", while a typed or chosen whole number is shown without one.
        row("zoom in once from 100%") << language << "zoomIn" << QString() << 1.1 << "110.0%";
        row("zoom out once from 100%") << language << "zoomOut" << QString() << 1 / 1.1 << "90.9%";
    }
}

void TestPrintPreview::zoom()
{
    QFETCH(QString, language);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(double, factor);
    QFETCH(QString, shown);
    // Comes before the locale is asked for its decimal sign and before the window is built, and
    // outlives the window, so that all three use one language.
    const ProgramLanguage chosen(language);
    const QChar point = ZoomFactorValidator::numberLocale().decimalPoint();
    // Turns the table's "12.5%" into "12,5%" for German and leaves it alone for English. The
    // expected text is changed in the same way.
    input.replace(QLatin1Char('.'), point);
    shown.replace(QLatin1Char('.'), point);
    Shown window(1);
    PrintPreview &preview = window.preview;
    auto *box = child<QComboBox>(preview, "zoomBox");
    // The preview opens fitted to the width. Without this check, the one at the end that no fit
    // mode is on could pass without the zoom having switched anything off.
    QVERIFY(child<QAction>(preview, "fitWidth")->isChecked());
    if (how == "type") {
        box->lineEdit()->setText(input);
        emit box->lineEdit()->editingFinished();
    } else if (how == "choose") {
        // The text must be exactly that of a list entry: findText() gives -1 for an unknown one,
        // which would clear the choice.
        box->setCurrentIndex(box->findText(input));
    } else {
        // The opening zoom depends on the size of the window, so the step starts from a set factor
        // of 1.0 to have a predictable result.
        preview.previewWidget()->setZoomFactor(1.0);
        // For these rows the value of "how" is also the object name of the action to trigger.
        child<QAction>(preview, how.toLatin1().constData())->trigger();
    }
    // The factors come from divisions such as 1 / 1.1, which have no exact binary value, so they
    // are compared with a relative tolerance.
    QVERIFY(qFuzzyCompare(preview.previewWidget()->zoomFactor(), factor));
    QCOMPARE(box->lineEdit()->text(), shown);
    QVERIFY(!child<QAction>(preview, "fitWidth")->isChecked());
    QVERIFY(!child<QAction>(preview, "fitPage")->isChecked());
}

// Invalid text is refused by a line edit as it is typed, while intermediate text may stand and be
// edited further. That is why 1001 stays intermediate though it is over the top of the range, but
// a fifth character does not.
void TestPrintPreview::zoomValidatorStates_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    // The states go into an int column, which needs no metatype registered for the validator's
    // enum.
    const int invalid = QValidator::Invalid;
    const int intermediate = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    QTest::newRow("150") << "GB" << "150" << acceptable;
    QTest::newRow("150%") << "GB" << "150%" << acceptable;
    QTest::newRow("12.5%") << "GB" << "12.5%" << acceptable;
    QTest::newRow("empty") << "GB" << "" << intermediate;
    QTest::newRow("0: below the range") << "GB" << "0" << intermediate;
    QTest::newRow("1001: four digits stay editable") << "GB" << "1001" << intermediate;
    QTest::newRow("9999") << "GB" << "9999" << intermediate;
    QTest::newRow("1001%: five characters with %") << "GB" << "1001%" << invalid;
    QTest::newRow("10000: a fifth digit") << "GB" << "10000" << invalid;
    QTest::newRow("1000.5: point at position 4") << "GB" << "1000.5" << intermediate;
    QTest::newRow("10000.5: point at position 5") << "GB" << "10000.5" << invalid;
    QTest::newRow("12.55: two decimals") << "GB" << "12.55" << invalid;
    QTest::newRow("abc") << "GB" << "abc" << invalid;
    QTest::newRow("1,000: no thousands separator") << "GB" << "1,000" << invalid;
    QTest::newRow("German 12,5%") << "DE" << "12,5%" << acceptable;
    QTest::newRow("German 1000,5: comma at position 4") << "DE" << "1000,5" << intermediate;
    QTest::newRow("German 10000,5: comma at position 5") << "DE" << "10000,5" << invalid;
    QTest::newRow("German 12,55: two decimals") << "DE" << "12,55" << invalid;
    QTest::newRow("German 12.5: a point is no decimal sign") << "DE" << "12.5" << invalid;
}

void TestPrintPreview::zoomValidatorStates()
{
    QFETCH(QString, language);
    QFETCH(QString, input);
    QFETCH(int, state);
    const ProgramLanguage chosen(language);
    // The range is in percent, 1 to 1000 with one decimal, not in zoom factors. It is built after
    // the language is set, as the decimal sign it accepts depends on that.
    ZoomFactorValidator validator(1.0, 1000.0, 1);
    const QString before = input;
    // Places the cursor behind the last character, as after typing the whole text.
    int pos = input.size();
    QCOMPARE(int(validator.validate(input, pos)), state);
    // validate() gets the text by reference and could correct it; the validator may only judge it.
    QCOMPARE(input, before);
}

// A name typed without suffix while the PNG filter is selected.
void TestPrintPreview::pictureOfTwoPagesIsTwoPagesTall()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    Shown shown(2);
    shown.preview.pictureName = dir.path("pages");
    shown.preview.pictureFilter = QStringLiteral("PNG ( *.png )");
    shown.preview.picture();

    QCOMPARE(dialogs.count(), 0);
    const QString file = dir.path("pages.png");
    // The format is empty when no readable picture has this name, so this also shows that the
    // suffix of the filter was added to "pages".
    QCOMPARE(QImageReader(file).format(), QByteArray("png"));
    const QImage image(file);
    // A fresh printer supplies the expected page size in pixels, so the test does not depend on
    // the screen's resolution.
    PreviewPrinter pagePrinter;
    QCOMPARE(image.size(), QSize(pagePrinter.width(), 2 * pagePrinter.height()));
    const int h = pagePrinter.height();
    QVERIFY(hasInk(image, QRect(0, 0, image.width(), h / 8)));
    // The second page starts at row h. With h = 1000 this looks at rows 1002 to 1126, which are
    // blank unless a page was drawn below the first.
    QVERIFY(hasInk(image, QRect(0, h + 2, image.width(), h / 8)));
}

// An empty reason is contained in every text, so the row with the missing folder checks only that
// the box names the file.
void TestPrintPreview::failedPictureExportTellsWhy_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder that does not exist") << 1 << "missing/pages.png" << "";
    QTest::newRow("suffix of no picture format") << 1 << "pages.xyz" << "xyz";
    QTest::newRow("document without pages") << 0 << "pages.png" << "keine Seiten";
}

void TestPrintPreview::failedPictureExportTellsWhy()
{
    QFETCH(int, pages);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    Shown shown(pages);
    shown.preview.pictureName = dir.path(name);
    shown.preview.pictureFilter = QStringLiteral("PNG ( *.png )");
    shown.preview.picture();

    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    // Only the last part of the name is looked for: "missing/pages.png" must be told as
    // "pages.png".
    QVERIFY2(dialogs.lastText().contains(QFileInfo(name).fileName()), qPrintable(dialogs.lastText()));
    QVERIFY2(dialogs.lastText().contains(reason), qPrintable(dialogs.lastText()));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Every page of a picture is in memory at once: a document longer than a
// picture holds is refused before a name is asked for, with the advice to
// export a PDF file.
void TestPrintPreview::pictureOfTooManyPagesIsRefused()
{
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    // One page over the limit, the smallest document that is refused; the largest allowed one is
    // exported in the test that follows. The name is a good one, so only the number of pages can
    // stop the export.
    Shown shown(PrintPreview::MaxPicturePages + 1);
    shown.preview.pictureName = dir.path("pages.png");
    shown.preview.pictureFilter = QStringLiteral("PNG ( *.png )");
    shown.preview.picture();

    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("PDF")), qPrintable(dialogs.lastText()));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestPrintPreview::pictureIsMadeUnderTheRunner_data()
{
    // A word looked for in the label of the running work; the cancel comes at the first turn whose
    // label contains it. An empty word lets the export finish.
    QTest::addColumn<QString>("cancelAt");
    QTest::newRow("made whole") << QString();
    QTest::newRow("cancelled while the pages are stacked") << "Seite";
    QTest::newRow("cancelled while it is encoded") << "geschrieben";
}

// The largest picture takes seconds to stack and encode: the event loop
// turns while its pages are stacked and while it is encoded, and a cancel
// there leaves no file and no box.
void TestPrintPreview::pictureIsMadeUnderTheRunner()
{
    QFETCH(QString, cancelAt);
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    Shown shown(PrintPreview::MaxPicturePages);
    shown.preview.pictureName = dir.path("pages.png");
    shown.preview.pictureFilter = QStringLiteral("PNG ( *.png )");
    QStringList phases;
    // Called at the turns of the running work. It notes a label only when it differs from the one
    // before, so the list shows the phases in order, and it cancels from inside the turn as a
    // user's click would.
    LongWork::setTurnObserver([&](LongWork &work) {
        const QString label = work.label();
        if (phases.isEmpty() || phases.constLast() != label)
            phases << label;
        if (!cancelAt.isEmpty() && label.contains(cancelAt))
            work.cancel();
    });
    shown.preview.picture();
    // The observer refers to local variables of this test, so it is removed before the first
    // check, because a failed check returns from the function at once.
    LongWork::setTurnObserver(nullptr);

    QCOMPARE(dialogs.count(), 0);
    const auto turnedIn = [&phases](const QString &word) {
        return std::any_of(phases.cbegin(), phases.cend(), [&word](const QString &label) { return label.contains(word); });
    };
    QVERIFY2(turnedIn(QStringLiteral("Seite")), qPrintable(phases.join(QLatin1Char('|'))));
    if (!cancelAt.isEmpty()) {
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // also be found.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        return;
    }
    QVERIFY2(turnedIn(QStringLiteral("geschrieben")), qPrintable(phases.join(QLatin1Char('|'))));
    PreviewPrinter pagePrinter;
    // Reads the size from the file's header, without decoding the whole large picture into memory.
    QCOMPARE(QImageReader(dir.path("pages.png")).size(),
             QSize(pagePrinter.width(), PrintPreview::MaxPicturePages * pagePrinter.height()));
}

// A document of many pages: the preview counts them all and keeps only the
// window around the page shown, also a page painted without regard to the
// window (this document draws every page).
void TestPrintPreview::longDocumentKeepsAWindowOfPages()
{
    // Three windows long, so the start, the middle and the end of the document cannot lie in one
    // window.
    const int pages = 3 * PrintPreview::WindowPages;
    Shown shown(pages);
    PrintPreview &preview = shown.preview;
    QCOMPARE(preview.previewWidget()->pageCount(), pages);
    QCOMPARE(preview.recordedPages(), PrintPreview::WindowPages);
    // Each page lies outside the window kept for the one before, so each jump forces a new
    // painting. Near the first and last page the window must still be full, not cut off at the
    // document's edge.
    for (int page : {pages, 2, pages / 2}) {
        QVERIFY(preview.previewWidget()->setCurrentPage(page));
        QCOMPARE(preview.recordedPages(), PrintPreview::WindowPages);
        QCOMPARE(child<QLineEdit>(preview, "pageNumber")->text(), QString::number(page));
    }
    // The first window, and one for each page beyond the window before.
    QCOMPARE(shown.document.requests, 4);
}

void TestPrintPreview::pdfExportIsReadBack()
{
    TestSupport::TempDir dir;
    Shown shown(3);
    // Given without a suffix; the export has to add .pdf, as the file is looked for under that
    // name.
    shown.preview.pdfName = dir.path("document");
    shown.preview.pdf();

    const QString file = dir.path("document.pdf");
    QCOMPARE(PdfTools::pageCount(file), 3);
    // Extracts one page at a time, so that a text on the wrong page or pages in the wrong order
    // are noticed.
    for (int page = 1; page <= 3; ++page)
        QVERIFY(PdfTools::text(file, page, page).contains(QStringLiteral("Seite %1").arg(page)));
    // The last painting went to the preview's real printer and not to the one that records pages
    // for the screen.
    QCOMPARE(shown.document.lastPrinter, shown.preview.printer());
    QCOMPARE(PdfTools::info(file, QStringLiteral("Creator")), QStringLiteral("Tessro"));
}

void TestPrintPreview::pdfThatCannotBeWrittenIsTold_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("full disk") << "full";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a folder in its place") << "folder";
}

// The PDF engine writes as it paints and reports no failed write: the
// file must be whole or not there, an old one kept, and the user told.
void TestPrintPreview::pdfThatCannotBeWrittenIsTold()
{
    QFETCH(QString, place);
    TestSupport::TempDir dir;
    TestSupport::UnwritableFile unwritable(dir.path(QStringLiteral("out")), QStringLiteral("document.pdf"), place, 128);
    // Not every machine can produce each of these places. Such a row is skipped, whereas a fault
    // in setting up the place fails the test.
    if (!unwritable.skipReason().isEmpty())
        QSKIP(qPrintable(unwritable.skipReason()));
    QVERIFY2(unwritable.fault().isEmpty(), qPrintable(unwritable.fault()));
    TestSupport::ScriptedDialogs dialogs;
    Shown shown(3);
    shown.preview.pdfName = unwritable.target;
    shown.preview.pdf();

    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("document.pdf")), qPrintable(dialogs.lastText()));
    // Compares the place with its state before the export, so neither a partial file nor a change
    // to what was there goes unnoticed.
    QVERIFY2(unwritable.changes().isEmpty(), qPrintable(unwritable.changes()));
}

void TestPrintPreview::printButtonPrintsOnlyWhenTheDialogAccepts_data()
{
    QTest::addColumn<int>("dialogResult");
    QTest::addColumn<int>("paintings");
    QTest::newRow("cancelled") << 0 << 0;
    QTest::newRow("accepted") << 1 << 1;
}

void TestPrintPreview::printButtonPrintsOnlyWhenTheDialogAccepts()
{
    QFETCH(int, dialogResult);
    QFETCH(int, paintings);
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    const QString file = dir.path("printed.pdf");
    // Installed before the print action is triggered, so that no real printer dialog can open and
    // block the test.
    PrinterRunner runner(file);
    runner.accept = dialogResult;
    Shown shown(2);
    // Showing the preview has already read the document, so only the paintings after this point
    // belong to the print button.
    const int before = shown.document.requests;
    child<QAction>(shown.preview, "print")->trigger();
    // The second click shows that the action still works after a cancel as well as after a
    // finished print.
    child<QAction>(shown.preview, "print")->trigger();
    QCOMPARE(runner.runs, 2);
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(shown.document.requests - before, 2 * paintings);
    // Two accepted prints go to the same file and the second replaces the first, so it has 2 pages
    // and not 4. After two cancels there is no file, for which the page count is -1.
    QCOMPARE(PdfTools::pageCount(file), paintings > 0 ? 2 : -1);
    if (paintings > 0)
        QVERIFY(PdfTools::text(file, 2, 2).contains(QStringLiteral("Seite 2")));
}

// The way the pages are asked for in a row of the test below; OnScreen triggers no action and only
// shows the preview.
enum Output { PdfButton, PictureButton, PrintButton, OnScreen };

void TestPrintPreview::unreadPagesGoNowhere_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << int(PdfButton) << "document.pdf";
    QTest::newRow("picture") << int(PictureButton) << "pages.png";
    QTest::newRow("printer into a file") << int(PrintButton) << "printed.pdf";
    QTest::newRow("shown") << int(OnScreen) << QString();
}

// The document's read fails after its first page: no output road writes
// those pages (the file of an earlier run stays as it was), the user is
// told once why nothing was printed, and a preview that cannot show its
// pages closes.
void TestPrintPreview::unreadPagesGoNowhere()
{
    QFETCH(int, output);
    QFETCH(QString, name);
    TestSupport::TempDir dir;
    TestSupport::ScriptedDialogs dialogs;
    const QString file = name.isEmpty() ? QString() : dir.path(name);
    // Known content in the place of the output tells a file left alone from one that was emptied,
    // rewritten or removed.
    const QByteArray old("earlier run");
    if (!file.isEmpty())
        QVERIFY(writeBytes(file, old));
    PrinterRunner runner(file);
    runner.accept = 1;
    const QString failure = QStringLiteral("Die Datenbank ist gesperrt.");
    PageDocument document(2);
    // Here the first read must fail already, so the failure is set before the preview exists; for
    // this reason the test builds its document and preview itself instead of using Shown.
    if (output == OnScreen)
        document.failure = failure;
    ScriptedPreview preview(document.paint());
    preview.pdfName = file;
    preview.pictureName = file;
    preview.show();
    // A preview that could not show its pages is on its way out already.
    if (output != OnScreen)
        QVERIFY(QTest::qWaitForWindowExposed(&preview, TestSupport::LongWaitMs));
    // In the other rows the preview has shown whole pages by now, and only the read made for the
    // output fails.
    document.failure = failure;
    switch (output) {
    case PdfButton: child<QAction>(preview, "pdf")->trigger(); break;
    case PictureButton: child<QAction>(preview, "picture")->trigger(); break;
    case PrintButton: child<QAction>(preview, "print")->trigger(); break;
    default: break;
    }
    // Lets the event loop turn, so that a queued close or a second message box would have happened
    // before the checks.
    QTest::qWait(50);

    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QVERIFY2(dialogs.lastText().startsWith(QStringLiteral("Es wurde nichts gedruckt.")), qPrintable(dialogs.lastText()));
    QVERIFY2(dialogs.lastText().contains(failure), qPrintable(dialogs.lastText()));
    QCOMPARE(preview.isVisible(), output != OnScreen);
    if (!file.isEmpty())
        QCOMPARE(readBytes(file), old);
    // Just the old file may be in the folder, or none for the row that only shows the preview; a
    // partial or temporary file beside it fails the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), file.isEmpty() ? QStringList() : QStringList{name});
}

void TestPrintPreview::windowOfItsOwn_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::newRow("no parent") << false;
    QTest::newRow("opened from another window") << true;
}

// Whoever opens it, the preview is a dialog window with its title and its
// maximise and close buttons, not a widget inside the window that opened it.
void TestPrintPreview::windowOfItsOwn()
{
    QFETCH(bool, withParent);
    // Declared before the preview, so that it is destroyed after it. A parent deletes its
    // children, and the preview is a local object that must not be deleted that way.
    QWidget opener;
    opener.setWindowTitle(QStringLiteral("Editor"));
    opener.resize(300, 200);
    opener.show();
    PageDocument document(1);
    PrintPreview preview(document.paint(), withParent ? &opener : nullptr);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview, TestSupport::LongWaitMs));
    QCOMPARE(TestSupport::windowFaults(&preview), QString());
    // A widget with a parent would by default be placed inside it; the type Dialog makes it a
    // window of its own in both rows.
    QCOMPARE(preview.windowType(), Qt::Dialog);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
    QVERIFY(preview.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(preview.windowFlags() & Qt::WindowMinimizeButtonHint));
    // The opener is only 300 pixels wide, so a preview confined to it or sized after it would fail
    // here.
    QVERIFY(preview.width() > opener.width());
    QVERIFY(preview.close());
    QVERIFY(!preview.isVisible());
}

// Leaves a picture of the preview in the artifacts folder for a person to look at, replacing that
// of an earlier run. It checks that the picture was made and saved, not what it shows.
void TestPrintPreview::screenshot()
{
    Shown shown(3);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.preview, TestSupport::LongWaitMs));
    const QString folder = TestSupport::binaryPath(QStringLiteral("artifacts"));
    QVERIFY(QDir().mkpath(folder));
    const QPixmap picture = shown.preview.grab();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("print-preview.png"))));
}

// The widgets need a QApplication, which this macro's main() creates. The moc output is included
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPrintPreview)
#include "TestPrintPreview.moc"
