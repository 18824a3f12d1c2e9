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
#include "WindowCheck.h"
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
QString entryFile(const TestSupport::TempDir &dir, int persons, const QString &ruleYear)
{
    QStringList starters;
    for (int i = 0; i < persons; ++i)
        starters << XmlFixture::starter(QStringLiteral("Neu%1 Adler").arg(i), QStringLiteral("1:1101a 2:1105a"));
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
    QCOMPARE(reads.count(), 1);
    QCOMPARE(table->choiceList().size(), choices + persons);
}

QTEST_MAIN(TestImportWithEditors)
#include "TestImportWithEditors.moc"
