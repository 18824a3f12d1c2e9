// The file dialog offscreen with HOME in a temporary folder: completing
// names with the data folder and the suffix, the checks of OK, the formats
// chosen by file name, cancel, and the interactive switch.

#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "widgets/DalvoDBSelector.h"
#include "XmlFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Called after setFilename in these tests, because a file name can itself move the selection
// (x.me5 selects FormatKurasMe5). The dialog must hold a DalvoDBSelector, whose pointer is used
// straight from findChild.
void selectFormat(DateiDialog &dialog, int code)
{
    dialog.findChild<DalvoDBSelector *>()->setCurrentId(code);
}

} // namespace

// QtTest runs initTestCase once, then init and cleanup around each data row, so the two folders
// and their files are shared by all rows while the scripted dialogs start afresh. The tests drive
// a real DateiDialog through accept and reject and read the outcome from isVisible: a refused name
// leaves the dialog open.
class TestDateiDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void exportNames_data();
    void exportNames();
    void existingExportIsAskedForAndKept();
    void importNames_data();
    void importNames();
    void emptyNameAndCancel();
    void formatFromFileName_data();
    void formatFromFileName();
    void interactiveSwitchFollowsAtOnce();
    void returnInFileFieldConfirms_data();
    void returnInFileFieldConfirms();

private:
    // The trailing slash belongs to the result, since file names are appended directly and
    // defaultDataPath is compared with it character by character.
    QString dataPath() const { return m_home.path(QStringLiteral("Kunstrad/")); }

    TestSupport::TempDir m_home;
    TestSupport::TempDir m_work;
    QByteArray m_oldHome;
    QString m_oldCwd;
    // Valid between init and cleanup only; a test queues its answers here before the call that
    // raises the question.
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
};

void TestDateiDialog::initTestCase()
{
    m_oldHome = qgetenv("HOME");
    // HOME has to point to the temporary folder before defaultDataPath is first asked, or the
    // tests would work in the user's real data folder. The comparison below proves that the dialog
    // follows HOME.
    qputenv("HOME", m_home.path().toUtf8());
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_work.path());
    QCOMPARE(DateiDialog::defaultDataPath(), dataPath());
    // The two files have different names and lie in different folders, so importNames can tell
    // whether a name was found in the data folder or in the working folder.
    QVERIFY(XmlFixture::save(dataPath() + QStringLiteral("meldung.xml"), "<Meldung/>"));
    QVERIFY(XmlFixture::save(m_work.path(QStringLiteral("hier.xml")), "<Meldung/>"));
}

void TestDateiDialog::cleanupTestCase()
{
    QDir::setCurrent(m_oldCwd);
    qputenv("HOME", m_oldHome);
}

void TestDateiDialog::init()
{
    // A new object for each row keeps count and lastText free of what an earlier row raised.
    m_dialogs = new TestSupport::ScriptedDialogs;
}

void TestDateiDialog::cleanup()
{
    delete m_dialogs;
}

// DATA/ and WORK/ are placeholders that exportNames replaces, as the temporary paths differ from
// run to run.
void TestDateiDialog::exportNames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare name, XQZ") << int(FormatCompressedXml) << "neu" << "DATA/neu.xqz";
    QTest::newRow("bare name, XML") << int(FormatXml) << "neu" << "DATA/neu.xml";
    // A suffix already there is recognised whatever its case: neu.XML stays as typed and does not
    // become neu.XML.xml.
    QTest::newRow("suffix in capitals") << int(FormatXml) << "WORK/neu.XML" << "WORK/neu.XML";
    QTest::newRow("PDF with folder") << int(FormatPdf) << "WORK/liste" << "WORK/liste.pdf";
}

void TestDateiDialog::exportNames()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    typed.replace(QStringLiteral("WORK/"), m_work.path(QString()));
    expected.replace(QStringLiteral("WORK/"), m_work.path(QString())).replace(QStringLiteral("DATA/"), dataPath());
    // The main panel passes 5, which the export list lacks: XML comes first.
    DateiDialog dialog(nullptr, false, nullptr, FormatXmlAny, nullptr);
    // With false, getFormat tells the current selection even before OK; with true, it tells a
    // format only once the dialog was accepted, as emptyNameAndCancel shows with 0 after cancel.
    QCOMPARE(dialog.getFormat(false), int(FormatXml));
    QVERIFY(!dialog.findChild<QRadioButton *>());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessro2008-Qt Export Dialog"));
    dialog.setFilename(typed);
    selectFormat(dialog, format);
    dialog.show();
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.getFilename(), expected);
    QCOMPARE(dialog.getFormat(true), format);
    // None of the expected files exists, so no question about overwriting may appear.
    QCOMPARE(m_dialogs->count(), 0);
}

void TestDateiDialog::existingExportIsAskedForAndKept()
{
    const QString existing = m_work.path(QStringLiteral("alt.xqz"));
    QVERIFY(XmlFixture::save(existing, "old export"));
    DateiDialog dialog(nullptr, false, nullptr, FormatCompressedXml, nullptr);
    // Typed without suffix on purpose: the check for an existing file has to use the completed
    // name, alt.xqz, not alt.
    dialog.setFilename(m_work.path(QStringLiteral("alt")));
    dialog.show();
    // The answer must be queued before accept, which asks its question during the call. Abort
    // leaves the dialog open for another try.
    m_dialogs->enqueue(QMessageBox::Abort);
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_dialogs->lastTitle(), dialog.windowTitle());
    QVERIFY(m_dialogs->lastText().contains(existing));
    m_dialogs->enqueue(QMessageBox::Yes);
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.getFilename(), existing);
    // The old file stays until the writer has the new one complete.
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old export"));
}

void TestDateiDialog::importNames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");

    QTest::newRow("bare name found in the data folder")
        << int(FormatXmlAny) << "meldung" << "DATA/meldung.xml" << "";
    // The suffix of the chosen format counts: meldung.xml lies in the data folder, but does not
    // satisfy a bare name when ME5 is selected.
    QTest::newRow("bare name with ME5") << int(FormatKurasMe5) << "meldung" << "" << "die angegebene Datei existiert nicht";
    // A name that exists relative to the working folder is returned as typed, without a folder put
    // before it.
    QTest::newRow("file in the working folder") << int(FormatXmlAny) << "hier.xml" << "hier.xml" << "";
    QTest::newRow("missing file with folder")
        << int(FormatXmlAny) << "WORK/fehlt.xml" << "" << "die angegebene Datei existiert nicht";
}

void TestDateiDialog::importNames()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, warning);
    typed.replace(QStringLiteral("WORK/"), m_work.path(QString()));
    expected.replace(QStringLiteral("DATA/"), dataPath());
    DateiDialog dialog(nullptr, true, nullptr, FormatXmlAny, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tessro2008-Qt Import Dialog"));
    dialog.setFilename(typed);
    selectFormat(dialog, format);
    dialog.show();
    dialog.accept();
    // An empty warning column means that the name is accepted, so one comparison covers both
    // outcomes.
    QCOMPARE(dialog.isVisible(), !warning.isEmpty());
    QCOMPARE(m_dialogs->lastText(), warning);
    if (warning.isEmpty())
        QCOMPARE(dialog.getFilename(), expected);
}

void TestDateiDialog::emptyNameAndCancel()
{
    DateiDialog dialog(nullptr, true, nullptr, FormatXmlAny, nullptr);
    dialog.show();
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("keine Datei ausgewählt"));
    QCOMPARE(m_dialogs->requests.last().icon, QMessageBox::Warning);
    dialog.setFilename(dataPath() + QStringLiteral("meldung.xml"));
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    // Cancel hides the name that was set, although that file exists, so a caller that reads
    // getFilename alone cannot take a cancelled dialog for a confirmed one.
    QCOMPARE(dialog.getFilename(), QString());
    QCOMPARE(dialog.getFormat(true), 0);
    QCOMPARE(dialog.getFormat(false), int(FormatXmlAny));
}

void TestDateiDialog::formatFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");

    QTest::newRow("me5") << "x.me5" << int(FormatKurasMe5);
    QTest::newRow("xlsx") << "x.xlsx" << int(FormatHKG);
    // A suffix the import list lacks leaves the selection at the format given to the constructor.
    QTest::newRow("pdf is not in the list") << "x.pdf" << int(FormatXmlAny);
}

void TestDateiDialog::formatFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    DateiDialog dialog(nullptr, true, nullptr, FormatXmlAny, nullptr);
    dialog.setFilename(name);
    QCOMPARE(dialog.getFormat(false), format);
}

void TestDateiDialog::interactiveSwitchFollowsAtOnce()
{
    // The dialog writes through this pointer, so the variable is declared before the dialog and
    // outlives it.
    bool interactive = false;
    DateiDialog dialog(nullptr, true, nullptr, FormatXmlAny, &interactive);
    auto *toggle = dialog.findChild<QRadioButton *>();
    QVERIFY(toggle);
    QVERIFY(!toggle->isChecked());
    toggle->click();
    QVERIFY(interactive);
    // Cancel does not take the switch back; the caller's value changed at the click, not at OK.
    dialog.reject();
    QVERIFY(interactive);
    dialog.setInteractive(false);
    QVERIFY(!interactive);
}

void TestDateiDialog::returnInFileFieldConfirms_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shown");

    QTest::newRow("import") << true << "meldung" << 1;
    QTest::newRow("import dialog shown again") << true << "meldung" << 2;
    QTest::newRow("export") << false << "neu" << 1;
}

// Return in the file field presses OK, never Browse, also when the import
// dialog is shown once more for the next file.
void TestDateiDialog::returnInFileFieldConfirms()
{
    QFETCH(bool, import);
    QFETCH(QString, name);
    QFETCH(int, shown);
    DateiDialog dialog(nullptr, import, nullptr, FormatXmlAny, nullptr);
    auto *field = dialog.findChild<QLineEdit *>();
    QVERIFY(field);
    int browsed = 0;
    // Should Return open the file browser, its modal loop would keep keyClick from returning. The
    // timer still fires inside that loop, counts the browser and closes it, so the test fails
    // instead of hanging.
    QTimer closeBrowser;
    connect(&closeBrowser, &QTimer::timeout, [&browsed] {
        if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ++browsed;
            files->reject();
        }
    });
    closeBrowser.start(20);
    // Set anew in each round, the bare name goes through completion again, and a default button
    // changed by the first showing would be noticed in the second.
    for (int round = 0; round < shown; ++round) {
        dialog.setFilename(name);
        dialog.show();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(browsed, 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The export dialog is given FormatXmlAny, which its list lacks, so it falls to XML and
    // completes neu to neu.xml.
    QVERIFY(dialog.getFilename().endsWith(import ? QStringLiteral("meldung.xml") : QStringLiteral("neu.xml")));
}

QTEST_MAIN(TestDateiDialog)
#include "TestDateiDialog.moc"
