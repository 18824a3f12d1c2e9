// A club office that picks English: the main window, the score-sheet editor
// with its check report, the import file dialog, the rulebook browser and the
// message boxes speak English. Any widget text that is still a German source
// text with an English translation shows a text that is looked up under
// another context than the one it was collected in, or one that is not
// marked at all. The same windows in German show no English word: a source
// text written in English needs its German in the German translation. Each
// window is left as a picture in the artifacts folder.

#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "app/TessroAppWindow.h"
#include "Artifacts.h"
#include "HeldWindow.h"
#include "MenuDump.h"
#include "ProgramWindowTest.h"
#include "RecheckSheets.h"
#include "TestSupport.h"
#include "TranslationFile.h"
#include "VisibleTexts.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
#include "editors/ReglementBrowser.h"
#include "editors/ReglementViewer.h"
#include "platform/UrlOpener.h"
#include "exchange/DateiDialog.h"
#include "exchange/MeldeImportDialog.h"
#include "ui/HelpViewer.h"
#include "../editors/EditorFixture.h"

#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QStyleFactory>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

using VisibleTexts::visibleTexts;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::fileMenu;
    using TessroAppWindow::reglement;
    using TessroAppWindow::toolsMenu;
};

// The texts that stay the same in every language: the file dialog's title
// and its list of formats, the names of the styles, the keys of the mail
// program and the loanword "Tutorials".
QStringList withoutFixedTexts(QStringList texts)
{
    QStringList fixed = QStyleFactory::keys();
    fixed << "Tessro2008-Qt Import Dialog" << "Tessro compressed (XQZ)" << "attach=" << "attachment=" << "Tutorials";
    for (const QString &text : qAsConst(fixed))
        texts.removeAll(text);
    return texts;
}

// The German source texts of the English translation file whose English
// differs from them.
QSet<QString> germanTexts()
{
    QSet<QString> texts;
    QFile file(TestSupport::sourcePath(QStringLiteral("resources/translations/Tessro_GB.ts")));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const TranslationFile::Message &message : TranslationFile::read(&file)) {
        if (message.translation != message.source)
            texts << message.source;
    }
    return texts;
}


// The texts that are German where English stands in the translation: equal
// to a source text, or holding a longer one.
QStringList germanIn(const QStringList &texts, const QSet<QString> &german)
{
    QStringList found;
    for (const QString &text : texts) {
        for (const QString &source : german) {
            if (text == source || (source.size() >= 16 && text.contains(source)))
                found << text;
        }
    }
    found.removeDuplicates();
    return found;
}

// The words of a text, without its markup and its file paths.
QStringList wordsOf(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QRegularExpression(QStringLiteral("\\S*/\\S*")));
    QStringList words;
    const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured(0).toLower();
    return words;
}

// The words of the English translation that no German text of the program
// uses: a German window that shows one of them shows English.
QSet<QString> englishOnlyWords()
{
    QSet<QString> english;
    QSet<QString> german;
    QFile file(TestSupport::sourcePath(QStringLiteral("resources/translations/Tessro_GB.ts")));
    if (!file.open(QIODevice::ReadOnly))
        return english;
    for (const TranslationFile::Message &message : TranslationFile::read(&file)) {
        for (const QString &word : wordsOf(message.translation))
            english << word;
        if (message.translation != message.source) {
            for (const QString &word : wordsOf(message.source))
                german << word;
        }
    }
    return english - german;
}

// The texts with an English word in them, and the misspelt German that
// some texts once had.
QStringList englishIn(const QStringList &texts, const QSet<QString> &english)
{
    const QStringList misspelt{"gestart.", "daueren", "ihnen", "Tooltipps", "Namen Format", "Dezimal Trennzeichen",
                               "aktuellen updates"};
    QStringList found;
    for (const QString &text : texts) {
        const QStringList words = wordsOf(text);
        if (std::any_of(words.begin(), words.end(), [&](const QString &word) { return english.contains(word); })
            || std::any_of(misspelt.begin(), misspelt.end(), [&](const QString &word) { return text.contains(word); }))
            found << text;
    }
    found.removeDuplicates();
    return found;
}

// Shows every message box for real, leaves its picture and records what it
// said; answers with its default button.
class PictureDialogs : public DialogHandler
{
public:
    PictureDialogs() { m_previous = Dialogs::setHandler(this); }
    ~PictureDialogs() override { Dialogs::setHandler(m_previous); }

    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        QMessageBox box(request.icon, request.title, request.text, request.buttons);
        box.show();
        if (QTest::qWaitForWindowExposed(&box, TestSupport::LongWaitMs)) {
            names << QStringLiteral("english-message-%1.png").arg(names.size() + 1);
            TestSupport::saveArtifact(&box, names.last());
        }
        shown << visibleTexts(&box);
        requests << request;
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }

    // A box of the program's own buttons: what it says and its buttons are
    // recorded; the default one is chosen.
    int choose(const DialogRequest &request, const QStringList &actions) override
    {
        requests << request;
        shown << request.title << request.text << actions;
        choices << actions;
        return request.defaultAction;
    }

    QList<DialogRequest> requests;
    QStringList shown;
    QStringList names;
    QStringList choices;

private:
    DialogHandler *m_previous = nullptr;
};

} // namespace

class TestEnglishWindows : public ProgramWindowTest
{
    Q_OBJECT

public:
    TestEnglishWindows() : ProgramWindowTest(BareWindow) {}

private slots:
    void initTestCase();
    void init();
    void mainWindow_data();
    void mainWindow();
    void sheetEditorAndCheckReport();
    void importFileDialog_data();
    void importFileDialog();
    void rulebookBrowser_data();
    void rulebookBrowser();

private:
    QSet<QString> m_german;
    QSet<QString> m_english;
    RecordEditorOpeners *m_openers = nullptr;
};

void TestEnglishWindows::initTestCase()
{
    ProgramWindowTest::initTestCase();
    QVERIFY(QFile::exists(QStringLiteral("GB/Tessro.qm")));
    m_german = germanTexts();
    QVERIFY(m_german.size() > 400);
    m_english = englishOnlyWords();
    QVERIFY(m_english.contains(QStringLiteral("quit")));
    m_openers = installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
}

void TestEnglishWindows::init()
{
    ProgramWindowTest::init();
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("GB"));
}

// The titles of a window's menus, left to right.
static QStringList menuTitles(QMainWindow &window)
{
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->text();
    return titles;
}

void TestEnglishWindows::mainWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("picture");
    QTest::newRow("English") << "GB" << QStringList{"File", "Settings", "Tools"} << "english-main-window.png";
    QTest::newRow("German") << "DE" << QStringList{"Datei", "Einstellungen", "Werkzeuge"} << "german-main-window.png";
}

// The main window: its menus speak the chosen language, and no text of the
// other one shows.
void TestEnglishWindows::mainWindow()
{
    QFETCH(QString, language);
    QFETCH(QStringList, menus);
    QFETCH(QString, picture);
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.showSettled());
    QCOMPARE(menuTitles(window).mid(0, 3), menus);
    const QStringList foreign = language == QLatin1String("DE")
                                    ? englishIn(withoutFixedTexts(visibleTexts(&window)), m_english)
                                    : germanIn(visibleTexts(&window), m_german);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
    QVERIFY(TestSupport::saveArtifact(&window, picture));
}

// A faulty program refused at saving: the message box, then the report with
// every check's state in English.
void TestEnglishWindows::sheetEditorAndCheckReport()
{
    TestSupport::ScriptedDialogs quiet;
    Window window;
    RecheckSheets sheets;
    addRecheckSheets(window.db, &window.reglement, &sheets);
    auto *editor = qobject_cast<ACSheetEdit *>(
        m_openers->openSheetEditor(&window.db, &window.reglement, sheets.faultyId, false, false));
    QVERIFY(editor);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor, TestSupport::LongWaitMs));
    QStringList german = germanIn(visibleTexts(editor), m_german);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    QVERIFY(TestSupport::saveArtifact(editor, QStringLiteral("english-sheet-editor.png")));

    PictureDialogs boxes;
    QVERIFY(!editor->save());
    QCOMPARE(boxes.requests.size(), 2);
    QCOMPARE(boxes.requests.first().text,
             QStringLiteral("The data could not be saved because the score sheet contains errors!"));
    QCOMPARE(boxes.requests.last().title, QStringLiteral("Check result"));
    const QString report = boxes.requests.last().text;
    for (const char *word : {"<b>Figures</b>", "<b>Transitions</b>", "<b>OK</b>", "<b>ERROR</b>"})
        QVERIFY2(report.contains(QLatin1String(word)), word);
    german = germanIn(boxes.shown, m_german);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    QCOMPARE(boxes.names.size(), 2);
}

void TestEnglishWindows::importFileDialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("instruction");
    QTest::newRow("English") << "GB" << "Import..." << "Please choose the format and the name of the file.";
    QTest::newRow("German") << "DE" << "Import..." << "Wählen Sie bitte Format und Name der Datei aus.";
}

// The file dialog of an import started from the File menu. Its title and
// its list of formats are the same in every language.
void TestEnglishWindows::importFileDialog()
{
    QFETCH(QString, language);
    QFETCH(QString, import);
    QFETCH(QString, instruction);
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    ProductHooks::instance().importInteractive = [](QWidget *, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(true);
        dialog.doImport(db, rules);
    };
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QAction *command = entry(window.fileMenu, 10);
    QVERIFY(command);
    QCOMPARE(command->text(), import);
    bool seen = false;
    QStringList texts;
    QTimer poll;
    int polls = 0;
    connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<DateiDialog *>(modal);
        if (modal && !dialog && ++polls > 100) // some other window: end the wait, the test fails
            modal->close();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen = true;
        texts = visibleTexts(dialog);
        TestSupport::saveArtifact(dialog, QStringLiteral("%1-import-dialog.png").arg(language));
        dialog->reject();
    });
    poll.start(50);
    command->trigger();
    QVERIFY(seen);
    QVERIFY2(texts.contains(instruction), qPrintable(texts.join(QLatin1Char('\n'))));
    QVERIFY(texts.contains(QStringLiteral("Tessro2008-Qt Import Dialog")));
    const QStringList foreign = language == QLatin1String("DE") ? englishIn(withoutFixedTexts(texts), m_english)
                                                                 : germanIn(texts, m_german);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(TestSupport::binaryPath(QStringLiteral("artifacts/%1-import-dialog.png").arg(language))));
}

void TestEnglishWindows::rulebookBrowser_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("English") << "GB" << QStringList{"Unicycling", "Artistic cycling"};
    QTest::newRow("German") << "DE" << QStringList{"Einrad", "Kunstrad"};
}

// The rulebook window from the Tools menu: the note while a page opens in
// the system's browser, the choice of the PDF rulebook, whose buttons name
// the two rulebooks, and the notice that it is loaded from the web.
void TestEnglishWindows::rulebookBrowser()
{
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    ProductHooks::instance().createReglementViewer = [](ReglementDB *rules) -> QWidget * {
        return new ReglementViewer(nullptr, rules);
    };
    const UrlOpener::Handler previous = UrlOpener::setHandler([](const QUrl &) { return true; });
    TestSupport::ScriptedDialogs quiet;
    Window window;
    QAction *command = entry(window.toolsMenu, 201);
    QVERIFY(command);
    command->trigger();
    ReglementViewer *viewer = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ReglementViewer *>(widget))
            viewer = found;
    }
    QVERIFY(viewer);
    auto *browser = viewer->findChild<ReglementBrowser *>();
    QVERIFY(browser);
    browser->sourceChanged(QUrl(QStringLiteral("https://example.org/reglement/")));
    QStringList texts = visibleTexts(viewer);
    QVERIFY(browser->movieLabel->isVisible());

    PictureDialogs boxes;
    browser->pdf();
    UrlOpener::setHandler(previous);
    texts += boxes.shown;
    QCOMPARE(boxes.choices, buttons);
    QCOMPARE(boxes.requests.size(), 2); // the choice and the notice of the download
    QVERIFY(TestSupport::saveArtifact(viewer, QStringLiteral("%1-rulebook-window.png").arg(language)));
    delete viewer;
    const QStringList foreign =
        language == QLatin1String("DE") ? englishIn(texts, m_english) : germanIn(texts, m_german);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestEnglishWindows)
#include "TestEnglishWindows.moc"
