// The rulebook browser on a language folder in a temporary working
// directory: the kinds of links (page, text file, binary file, missing file,
// web address, other schemes) with the system's URL handler recorded, the
// web fallback of missing files, the text-or-binary look at a file, the PDF
// link files and the search in the page.

#include "editors/ReglementBrowser.h"
#include "net/NetConfig.h"
#include "platform/UrlOpener.h"
#include "ui/IconById.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

using TestSupport::ScriptedDialogs;

// Drives the browser against a small rulebook that initTestCase() writes into a temporary folder,
// which stays the working directory for the whole run. Nothing reaches the system: a handler set
// in UrlOpener notes each address in m_opened, and the tests compare that list with what should
// have been opened. init() empties the list before every test or data row, and cleanup() takes
// away the Reglement.url link files, so that no PDF test sees those of another. The handler and
// the working directory are put back at the end.
class TestReglementBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void links_data();
    void links();
    void binaryOnlyAfterConfirmation();
    void pageLinkAndBack();
    void webFallback_data();
    void webFallback();
    void looksBinary_data();
    void looksBinary();
    void linkFileLines();
    void pdfFallsBackToGb();
    void pdfChooserEnterPicksCycling();
    void searchWraps();

private:
    QUrl file(const QString &relative) const { return QUrl::fromLocalFile(m_dir.path(relative)); }
    void write(const QString &relative, const QByteArray &bytes);

    TestSupport::TempDir m_dir;
    QString m_previousDir;
    QList<QUrl> m_opened;
    // What the recording handler reports to its caller; init() sets it back to true.
    bool m_handlerResult = true;
    UrlOpener::Handler m_previousHandler;
};

// A failed QVERIFY in here leaves only this helper: the test is marked as failed, but the caller
// runs on.
void TestReglementBrowser::write(const QString &relative, const QByteArray &bytes)
{
    QFile out(m_dir.path(relative));
    // The language folders do not exist in a fresh temporary directory, and QFile does not create
    // them on opening.
    QVERIFY(QDir().mkpath(QFileInfo(out).absolutePath()));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

void TestReglementBrowser::initTestCase()
{
    // searchWraps() counts on "Steiger" standing in this page exactly twice.
    write(QStringLiteral("DE/Reglement.html"),
          "<html><body><p>Start</p><a href=\"seite.html\">Seite</a><p>Steiger Text</p><p>noch ein Steiger</p>"
          "<a name=\"1101a\">1101a</a></body></html>");
    write(QStringLiteral("DE/seite.html"), "<html><body><p>Zweite Seite</p></body></html>");
    write(QStringLiteral("DE/notiz.txt"), "Einfacher Text\r\n\tmit Tab\n");
    // Length 10 is nine characters and the literal's closing zero. The blank after \x02 is needed,
    // as the "da" of "data" would otherwise be read as part of the hex escape. The bytes 1 and 2
    // make the file binary for looksBinary().
    write(QStringLiteral("DE/programm.bin"), QByteArray("MZ\x01\x02 data", 10));
    // Has to be read before the change of directory below, or there would be nothing to go back
    // to.
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // setHandler() hands back the handler it replaces. The lambda captures this, so
    // cleanupTestCase() must take it out before the test object is gone.
    m_previousHandler = UrlOpener::setHandler([this](const QUrl &url) {
        m_opened << url;
        return m_handlerResult;
    });
}

void TestReglementBrowser::init()
{
    m_opened.clear();
    m_handlerResult = true;
}

void TestReglementBrowser::cleanup()
{
    // Removing a file that is not there merely returns false, so this also fits tests that wrote
    // none.
    QFile::remove(m_dir.path(QStringLiteral("DE/Reglement.url")));
    QFile::remove(m_dir.path(QStringLiteral("GB/Reglement.url")));
}

void TestReglementBrowser::cleanupTestCase()
{
    UrlOpener::setHandler(m_previousHandler);
    QDir::setCurrent(m_previousDir);
}

void TestReglementBrowser::links_data()
{
    QTest::addColumn<QString>("link");
    // An empty value means that nothing may be handed to the system.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("pageShown");

    const QString base = NetConfig::rulebookPagesUrl();
    QTest::newRow("text file") << "file:DE/notiz.txt" << "" << true;
    // The missing file is looked for on the web: the part of its path below the working directory
    // is appended to the base address.
    QTest::newRow("missing file") << "file:DE/anim/x.gif" << base + "DE/anim/x.gif" << false;
    QTest::newRow("web page") << "https://example.org/regeln" << "https://example.org/regeln" << false;
    QTest::newRow("other scheme") << "javascript:alert(1)" << "" << false;
    QTest::newRow("ftp") << "ftp://example.org/x.pdf" << "" << false;
}

void TestReglementBrowser::links()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(bool, pageShown);
    ScriptedDialogs dialogs;
    ReglementBrowser browser;
    QUrl url(link);
    // "file:" is only a mark in the table: "file:DE/notiz.txt" loses five characters and becomes
    // the full path of DE/notiz.txt in the temporary folder.
    if (link.startsWith(QLatin1String("file:")))
        url = file(link.mid(5));
    browser.sourceChanged(url);

    QCOMPARE(m_opened.isEmpty(), opened.isEmpty());
    if (!opened.isEmpty())
        QCOMPARE(m_opened.first().toString(), opened);
    // The browser is never shown, so isVisible() would be false throughout. isVisibleTo() tells
    // whether the view would appear along with its parent.
    QCOMPARE(browser.textView->isVisibleTo(&browser), pageShown);
    if (pageShown)
        QCOMPARE(browser.textView->source(), url);
    else
        QCOMPARE(browser.movieLabel->text().contains(QLatin1String("color=\"red\"")), opened.isEmpty());
    QCOMPARE(dialogs.count(), 0);
}

// A binary file may be a program: it opens only when the user says Yes.
void TestReglementBrowser::binaryOnlyAfterConfirmation()
{
    ScriptedDialogs dialogs;
    ReglementBrowser browser;
    const QUrl binary = file(QStringLiteral("DE/programm.bin"));
    dialogs.enqueue(QMessageBox::No);
    browser.sourceChanged(binary);
    QCOMPARE(dialogs.count(), 1);
    // With No as the default, a hasty Enter does not start the program.
    QCOMPARE(dialogs.requests.first().defaultButton, QMessageBox::No);
    QVERIFY(m_opened.isEmpty());
    // A refused file must not be loaded into the page view either.
    QVERIFY(browser.textView->source() != binary);

    dialogs.enqueue(QMessageBox::Yes);
    browser.sourceChanged(binary);
    QCOMPARE(dialogs.count(), 2);
    // One entry in all: the refused first attempt added nothing, the confirmed second one exactly
    // this file.
    QCOMPARE(m_opened, QList<QUrl>{binary});
    QVERIFY(browser.movieLabel->isVisibleTo(&browser));
    // Opening the file put the label in place of the page; going back has to swap the two again.
    browser.back();
    QVERIFY(!browser.movieLabel->isVisibleTo(&browser));
    QVERIFY(browser.textView->isVisibleTo(&browser));
}

void TestReglementBrowser::pageLinkAndBack()
{
    ReglementBrowser browser;
    const QUrl start = browser.textView->source();
    QCOMPARE(start, file(QStringLiteral("DE/Reglement.html")));
    browser.sourceChanged(file(QStringLiteral("DE/seite.html")));
    QVERIFY(browser.textView->toPlainText().contains(QStringLiteral("Zweite Seite")));
    browser.back();
    QCOMPARE(browser.textView->source(), start);
    QVERIFY(m_opened.isEmpty());
}

void TestReglementBrowser::webFallback_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("expected");

    const QString base = NetConfig::rulebookPagesUrl();
    // The URL's path is "/C:/Prog/DE/anim/x.gif", with a slash before the drive that the working
    // directory "C:/Prog" lacks. The prefix must be recognised all the same.
    QTest::newRow("windows drive") << "file:///C:/Prog/DE/anim/x.gif" << "C:/Prog" << base + "DE/anim/x.gif";
    QTest::newRow("unix path") << "file:///home/verein/tessro/DE/anim/x.gif" << "/home/verein/tessro"
                               << base + "DE/anim/x.gif";
    // With no common prefix the whole path is kept apart from its leading slash: "/tmp/x.gif"
    // becomes "tmp/x.gif".
    QTest::newRow("outside the working directory") << "file:///tmp/x.gif" << "/home/verein" << base + "tmp/x.gif";
    QTest::newRow("relative") << "DE/anim/x%20y.gif" << "/home/verein" << base + "DE/anim/x%20y.gif";
}

void TestReglementBrowser::webFallback()
{
    QFETCH(QString, link);
    QFETCH(QString, workingDirectory);
    const QUrl result = ReglementBrowser::webFallback(QUrl(link), workingDirectory);
    // Compared in encoded form, so that "%20" in the relative row must come through as it is and
    // not as a blank or "%2520".
    QTEST(result.toString(QUrl::FullyEncoded), "expected");
}

void TestReglementBrowser::looksBinary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");

    // Tab, carriage return, line feed, form feed and vertical tab are control characters too, but
    // count as text.
    QTest::newRow("text with white space") << QByteArray("a\tb\r\nc\fd\ve") << false;
    QTest::newRow("umlauts") << QByteArray("Übung mit Ä") << false;
    QTest::newRow("byte 0x01") << QByteArray("ab\x01xyz") << true;
    // The length has to be given, as the constructor would otherwise stop at the zero and store
    // just "ab".
    QTest::newRow("zero byte") << QByteArray("ab\0cd", 5) << true;
    QTest::newRow("control only as the last byte") << QByteArray("abc\x01") << false;
    QTest::newRow("control beyond 1024 bytes") << QByteArray(1100, 'a').append('\x02') << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestReglementBrowser::looksBinary()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QTEST(ReglementBrowser::looksBinary(buffer), "binary");
    // The look must leave the device at its start, so that a caller can still read the content
    // from the first byte.
    QCOMPARE(buffer.pos(), qint64(0));
}

void TestReglementBrowser::linkFileLines()
{
    // The zero inside makes the explicit length necessary: 30 bytes for the first line, 31 for the
    // second, 1 for the empty one and 25 for the last address make 87, without the final line
    // feed. Blanks around an address and everything from the zero on are dropped, and the address
    // after the empty line is not returned.
    QByteArray bytes("  https://example.org/a.pdf  \nhttps://example.org/b.pdf\0junk\n\nhttps://example.org/c.pdf\n", 87);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(ReglementBrowser::linkFileLines(buffer),
             (QStringList{"https://example.org/a.pdf", "https://example.org/b.pdf"}));
}

// No link file in the language folder: the one in "GB" is used; a missing
// local copy of a PDF is announced and opened from its address.
void TestReglementBrowser::pdfFallsBackToGb()
{
    write(QStringLiteral("GB/Reglement.url"), "https://example.org/docs/Reglement%202017.pdf\n");
    ScriptedDialogs dialogs;
    dialogs.enqueueChoice(1);
    ReglementBrowser browser;
    browser.pdf();
    QCOMPARE(dialogs.requests.first().defaultAction, 1); // Enter picks the artistic-cycling rulebook
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/docs/Reglement%202017.pdf"))});
    // The chooser is the first box, the notice about the missing local copy the second.
    QCOMPARE(dialogs.count(), 2);
    // The local name comes from the last part of the address, with "%20" decoded to a blank.
    QVERIFY(dialogs.lastText().contains(m_dir.path(QStringLiteral("GB/Reglement 2017.pdf"))));

    // Once the local copy exists, the same choice must open it instead of the web address.
    write(QStringLiteral("GB/Reglement 2017.pdf"), "%PDF-1.4");
    m_opened.clear();
    dialogs.enqueueChoice(1);
    browser.pdf();
    QCOMPARE(m_opened, QList<QUrl>{file(QStringLiteral("GB/Reglement 2017.pdf"))});

    // No link file is left in either folder now, so the choice ends in a message and nothing is
    // opened.
    QFile::remove(m_dir.path(QStringLiteral("GB/Reglement.url")));
    m_opened.clear();
    dialogs.enqueueChoice(0);
    browser.pdf();
    QVERIFY(m_opened.isEmpty());
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Das original PDF-Dokument")));
}

// Enter in the chooser, the real box, picks the artistic-cycling rulebook:
// its button is the box's default. Each button names its rulebook beside the
// picture.
void TestReglementBrowser::pdfChooserEnterPicksCycling()
{
    write(QStringLiteral("DE/Reglement.url"), "https://example.org/docs/Kunstrad.pdf\n");
    write(QStringLiteral("DE/Einrad.url"), "https://example.org/docs/Einrad.pdf\n");
    ReglementBrowser browser;
    TestSupport::RealBoxes boxes;
    QImage defaultPicture;
    QString defaultName;
    QStringList names;
    // Runs inside browser.pdf() while a box is open. It captures the locals above by reference,
    // which is sound because they outlive that call.
    boxes.whenShown = [&](QMessageBox *box) {
        if (boxes.shown > 1)
            return; // the notice that the PDF is opened from its address
        for (QAbstractButton *button : box->buttons())
            names << button->text();
        // Without a default button the picture and name stay empty, and the comparisons below fail
        // instead of the test crashing.
        if (QPushButton *chosen = box->defaultButton()) {
            defaultPicture = chosen->icon().pixmap(64).toImage();
            defaultName = chosen->text();
        }
        QTest::keyClick(box, Qt::Key_Return);
    };
    browser.pdf();
    // Removed ahead of the checks, since a failing one leaves the function at once and cleanup()
    // does not know this file.
    QFile::remove(m_dir.path(QStringLiteral("DE/Einrad.url")));

    QVERIFY(boxes.shown >= 1);
    // Icons cannot be compared directly, so both are drawn at the same size and compared as
    // images.
    QCOMPARE(defaultPicture, iconById(69).pixmap(64).toImage());
    QCOMPARE(defaultName, QStringLiteral("Kunstrad"));
    // Sorted because the order of buttons() is of no interest here.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Einrad"), QStringLiteral("Kunstrad")}));
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/docs/Kunstrad.pdf"))});
}

void TestReglementBrowser::searchWraps()
{
    ReglementBrowser browser;
    browser.searchEdit->setText(QStringLiteral("Steiger"));
    QList<int> positions;
    // With two matches in the page, the third search has to start over: it must land where the
    // first one did.
    for (int i = 0; i < 3; ++i) {
        browser.searchForward();
        positions << browser.textView->textCursor().selectionStart();
    }
    // Also fails when nothing is found, as the cursor would then stay in one place.
    QVERIFY(positions.at(0) < positions.at(1));
    QCOMPARE(positions.at(2), positions.at(0));
}

QTEST_MAIN(TestReglementBrowser)
#include "TestReglementBrowser.moc"
