// An import while score-sheet editors are open, walked through the program
// window: check-all opens the editor of a failing sheet, and the window's
// import command stores a file of many persons. What the import's commit
// announces reaches the editor once: its athlete table reads its choices
// once for all the persons stored, not once for each of them.

#include "app/ProgramHooks.h"
#include "app/TessroAppWindow.h"
#include "editors/ACSheetEdit.h"
#include "FileDialogAnswer.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "RecheckSheets.h"
#include "TestSupport.h"
#include "TurnBounds.h"
#include "ValidSheets.h"
#include "WindowCheck.h"
#include "app/DalvoMainWindow.h"
#include "files/LongWork.h"
#include "widgets/ACSheetListing.h"
#include "db/DalvoProps.h"
#include "widgets/ACAthleteSelectionTable.h"
#include "../exchange/ImportFixture.h"
#include "../exchange/XmlFixture.h"

#include <QtTest>

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

// An entry file of one single per person, all of the club the stored
// sheets belong to.
// A club's name of letters alone: names that differ in digits only are one
// club's.
QString clubName(int number)
{
    QString letters;
    for (int i = 0; i < 4; ++i, number /= 26)
        letters += QChar(QLatin1Char('a' + number % 26));
    return QStringLiteral("Verein ") + letters;
}

// clubs > 0: the persons spread over that many new clubs.
QString entryFile(const TestSupport::TempDir &dir, int persons, const QString &ruleYear, int clubs = 0)
{
    QStringList starters;
    for (int i = 0; i < persons; ++i) {
        starters << XmlFixture::starter(QStringLiteral("Neu%1 Adler").arg(i), QStringLiteral("1:1101a 2:1105a"));
        if (clubs > 0)
            starters.last().replace(QStringLiteral("RSV Alpha"), clubName(i % clubs));
    }
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("RSV Alpha", "RV Alpha");
    const QString file = dir.path(QStringLiteral("viele.xml"));
    return XmlFixture::save(file, bytes) ? file : QString();
}

} // namespace

class TestImportWithEditors : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void openEditorReadsItsChoicesOncePerCommit();
    void editorsDuringALargeImport_data();
    void editorsDuringALargeImport();

};

void TestImportWithEditors::openEditorReadsItsChoicesOncePerCommit()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    RecheckSheets sheets;
    addRecheckSheets(window.db, &window.reglement, &sheets);
    window.checkAllStarter();
    const QList<ACSheetEdit *> editors = TestSupport::shownWindows<ACSheetEdit>();
    QCOMPARE(editors.size(), 1);
    auto *table = editors.first()->findChild<ACAthleteSelectionTable *>();
    QVERIFY(table);
    const int choices = table->choiceList().size();
    QSignalSpy reads(table, &AthleteSelectionTable::choicesRead);

    const int persons = 40;
    const QString file = entryFile(m_folders.home(), persons, window.reglement.ruleVersion());
    QVERIFY(!file.isEmpty());
    FileDialogAnswer files(file);
    window.Import();

    QCOMPARE(files.accepted, 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>%1 neue</b> Skarols übernommen").arg(persons)),
             qPrintable(dialogs.lastText()));
    QCOMPARE(ImportFixture::rowCount(window.db, "sportler"), persons + 1);
    // The editor follows at the first turn of the events after the import.
    QCOMPARE(reads.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(reads.count(), 1);
    QCOMPARE(table->choiceList().size(), choices + persons);
}

void TestImportWithEditors::editorsDuringALargeImport_data()
{
    QTest::addColumn<int>("editors");
    QTest::addColumn<int>("clubs");
    QTest::newRow("no editor open") << 0 << 0;
    QTest::newRow("five editors open") << 5 << 0;
    QTest::newRow("entries of many clubs, no editor open") << 0 << 2000;
    QTest::newRow("entries of many clubs, five editors open") << 5 << 2000;
}

// Many entries imported while editors of stored sheets are open, also
// entries of many new clubs: what the editors and the panel's club chooser
// do at the import's commits (their choices of athletes and clubs) adds no
// more than a few records' work between two turns of the import's runner;
// they follow once, after it.
void TestImportWithEditors::editorsDuringALargeImport()
{
    QFETCH(int, editors);
    QFETCH(int, clubs);
    constexpr int Entries = 10000;
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    RecheckSheets sheets;
    addRecheckSheets(window.db, &window.reglement, &sheets);
    const QList<int> ids = addValidSheets(window.db, QStringLiteral("Skarol %1"), 5);
    QCOMPARE(ids.size(), 5);
    QVERIFY(window.showSettled());
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    QCOMPARE(panel->sheetList()->checkOnly(ids.mid(0, editors)), editors);
    if (editors > 0)
        panel->openSelected();
    const QList<ACSheetEdit *> open = TestSupport::shownWindows<ACSheetEdit>();
    QCOMPARE(open.size(), editors);
    QList<QSharedPointer<QSignalSpy>> reads;
    for (ACSheetEdit *editor : open)
        reads << QSharedPointer<QSignalSpy>::create(editor->findChild<ACAthleteSelectionTable *>(),
                                                      &AthleteSelectionTable::choicesRead);

    const QString file = entryFile(m_folders.home(), Entries, window.reglement.ruleVersion(), clubs);
    QVERIFY(!file.isEmpty());
    FileDialogAnswer files(file);
    LongWork::resetCounters();
    window.Import();
    const QString turns = TestSupport::turnsOutOfBounds(Entries, 8 * LongWork::MaxStepsPerTurn);
    QCOMPARE(files.accepted, 1);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("<b>%1 neue</b> Skarols übernommen").arg(Entries)),
             qPrintable(dialogs.lastText()));
    QVERIFY2(turns.isEmpty(), qPrintable(turns));
    // The editors' athletes come a page per pass of the event loop, read
    // once for all of them.
    for (int i = 0; i < open.size(); ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(reads.at(i)->count(), 1, TestSupport::LongWaitMs);
        // The athletes of the sheets' club: the imported ones too, where
        // the file's entries are of that club.
        QCOMPARE(open.at(i)->findChild<ACAthleteSelectionTable *>()->choiceList().size(), clubs > 0 ? 1 : Entries + 1);
    }
}

QTEST_MAIN(TestImportWithEditors)
#include "TestImportWithEditors.moc"
