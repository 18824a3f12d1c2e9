// The rulebook the run works with, as the program's window meets it: one that
// another program (a backup tool) holds at the start is told as busy, not as
// a broken installation, and is taken as soon as it is free; one changed on
// disk while the program runs is searched as the checks use it, as it was
// read when it was opened.

#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "ProgramWindowTest.h"
#include "RulebookBuilder.h"
#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "editors/ReglementViewer.h"
#include "editors/UebungViewer.h"
#include "rulebook/ReglementDB.h"

#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QPointer>

using HeldDatabaseFixture::OtherProgram;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::reglement;
    using TessroAppWindow::reglementViewer;
};

// The rows the figure list shows: number and text.
QStringList shownFigures(const ReglementViewer *viewer)
{
    QStringList rows;
    for (int i = 0; i < viewer->figureList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = viewer->figureList->topLevelItem(i);
        rows << item->text(0) + QLatin1Char(' ') + item->text(1);
    }
    return rows;
}

} // namespace

class TestRulebookInUse : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldRulebookIsTakenOnceFree();
    void searchShowsTheRulebookChecked();

private:
    // A program folder of the test's own with a German rulebook, as the
    // working directory: holding or changing that rulebook keeps no other
    // test from the program's.
    QString rulebookFile() const { return m_program->path(QStringLiteral("DE/Reglement.ldb")); }

    TestSupport::TempDir *m_program = nullptr;
    QString m_previous;
};

void TestRulebookInUse::init()
{
    ProgramWindowTest::init();
    m_program = new TestSupport::TempDir;
    QVERIFY(QDir().mkpath(m_program->path(QStringLiteral("DE"))));
    QString error;
    QVERIFY2(RulebookBuilder::build(rulebookFile(), RulebookBuilder::standard(), &error), qPrintable(error));
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_program->path()));
}

void TestRulebookInUse::cleanup()
{
    closeWindows();
    QDir::setCurrent(m_previous);
    delete m_program;
    m_program = nullptr;
    ProgramWindowTest::cleanup();
}

// The program starts while another program holds its rulebook. The user is
// told that the rulebook is busy and stays closed for now, not sent to
// choose another language for a broken installation; once the other program
// lets go, the next search of the rulebook takes it.
void TestRulebookInUse::heldRulebookIsTakenOnceFree()
{
    OtherProgram other(rulebookFile());
    QVERIFY(other.hold());
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(!window.reglement.isOpen());
    QCOMPARE(dialogs.count(), 1);
    const QString told = dialogs.lastText();
    QVERIFY2(told.contains(QStringLiteral("von einem anderen Programm verwendet"))
                 && told.contains(QStringLiteral("vorerst geschlossen")),
             qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("Installation fehlerhaft")), qPrintable(told));
    QCOMPARE(dialogs.requests.last().icon, QMessageBox::Warning);

    other.release();
    window.showReglement();
    auto *viewer = qobject_cast<ReglementViewer *>(window.reglementViewer.data());
    QVERIFY(viewer);
    viewer->suchen();
    QVERIFY(window.reglement.isOpen());
    QVERIFY(!shownFigures(viewer).isEmpty());
    QCOMPARE(dialogs.count(), 1);
}

// The rulebook file is changed on disk while the program runs (an update
// copied over it): the search window shows the figures as the checks, prints
// and exports know them, not texts of another file.
void TestRulebookInUse::searchShowsTheRulebookChecked()
{
    TestSupport::ScriptedDialogs dialogs;
    Window window;
    QVERIFY(window.reglement.isOpen());
    window.showReglement();
    auto *viewer = qobject_cast<ReglementViewer *>(window.reglementViewer.data());
    QVERIFY(viewer);
    const QStringList before = shownFigures(viewer);
    QVERIFY(!before.isEmpty());

    {
        DalvoDB other;
        QVERIFY(other.open(rulebookFile(), false));
        QVERIFY(other.exec("UPDATE uebungen SET Text = 'geändert';"));
    }
    viewer->suchen();
    QCOMPARE(shownFigures(viewer), before);
    viewer->textEdit->setText(QStringLiteral("geändert"));
    viewer->suchen();
    QCOMPARE(shownFigures(viewer), QStringList());
    QCOMPARE(dialogs.count(), 0);
}

QTEST_MAIN(TestRulebookInUse)
#include "TestRulebookInUse.moc"
