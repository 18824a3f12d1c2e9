// A club office that picks English: the main window, the score-sheet editor
// with its check report, the import file dialog and the message boxes speak
// English. Any widget text that is still a German source text with an English
// translation shows a text that is looked up under another context than the
// one it was collected in, or one that is not marked at all. Each window is
// left as a picture in the artifacts folder.

#include "app/ProductHooks.h"
#include "app/RecordEditorOpeners.h"
#include "app/TessroAppWindow.h"
#include "Artifacts.h"
#include "MenuDump.h"
#include "ProgramFolders.h"
#include "RecheckSheets.h"
#include "TestSupport.h"
#include "TranslationFile.h"
#include "VisibleTexts.h"
#include "db/DalvoProps.h"
#include "editors/ACSheetEdit.h"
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
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

using VisibleTexts::visibleTexts;

namespace {

class Window : public TessroAppWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::fileMenu;
    using TessroAppWindow::reglement;
};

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
        if (QTest::qWaitForWindowExposed(&box)) {
            names << QStringLiteral("english-message-%1.png").arg(names.size() + 1);
            TestSupport::saveArtifact(&box, names.last());
        }
        shown << visibleTexts(&box);
        requests << request;
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }

    QList<DialogRequest> requests;
    QStringList shown;
    QStringList names;

private:
    DialogHandler *m_previous = nullptr;
};

} // namespace

class TestEnglishWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void mainWindow();
    void sheetEditorAndCheckReport();
    void importFileDialog();

private:
    ProgramFolders m_folders;
    QSet<QString> m_german;
    RecordEditorOpeners *m_openers = nullptr;
};

void TestEnglishWindows::initTestCase()
{
    m_folders.enter();
    QVERIFY(QFile::exists(QStringLiteral("GB/Tessro.qm")));
    m_german = germanTexts();
    QVERIFY(m_german.size() > 400);
    m_openers = installEditorOpeners([](AddressDB *db, void *rules, int id, bool copy, bool handwertung) -> DalvoDialog * {
        return openSheetEditor(db, static_cast<ReglementDB *>(rules), id, copy, handwertung);
    });
}

void TestEnglishWindows::init()
{
    m_folders.newHome();
    QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("GB"));
}

void TestEnglishWindows::cleanup()
{
    if (HelpViewer::instance())
        HelpViewer::instance()->close();
    EditorFixture::closeAllEditors();
    ProductHooks::instance() = ProductHooks();
    DalvoProps::instance()->setDB(nullptr);
    m_folders.dropHome();
}

void TestEnglishWindows::cleanupTestCase()
{
    m_folders.leave();
}

void TestEnglishWindows::mainWindow()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus.mid(0, 3), (QStringList{"File", "Settings", "Tools"}));
    const QStringList german = germanIn(visibleTexts(&window), m_german);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    QVERIFY(TestSupport::saveArtifact(&window, QStringLiteral("english-main-window.png")));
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
    QVERIFY(QTest::qWaitForWindowExposed(editor));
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

// The file dialog of an import started from the File menu.
void TestEnglishWindows::importFileDialog()
{
    ProductHooks::instance().importInteractive = [](QWidget *, MeldeListeDB *db, ReglementDB *rules) {
        MeldeImportDialog dialog(true);
        dialog.doImport(db, rules);
    };
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QAction *import = entry(window.fileMenu, 10);
    QVERIFY(import);
    QCOMPARE(import->text(), QStringLiteral("Import..."));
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
        TestSupport::saveArtifact(dialog, QStringLiteral("english-import-dialog.png"));
        dialog->reject();
    });
    poll.start(50);
    import->trigger();
    QVERIFY(seen);
    QVERIFY2(texts.contains(QStringLiteral("Please choose the format and the name of the file.")),
             qPrintable(texts.join(QLatin1Char('\n'))));
    const QStringList german = germanIn(texts, m_german);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(TestSupport::binaryPath(QStringLiteral("artifacts/english-import-dialog.png"))));
}

QTEST_MAIN(TestEnglishWindows)
#include "TestEnglishWindows.moc"
