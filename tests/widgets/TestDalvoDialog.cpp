/*
 * Tests the common base of the record editors: its window behaviour, button grid, close and undo
 * questions, database signals, printing and the lookup of open editors. StubSheetEditor overrides
 * the virtual methods with ones that count or log their calls and return what the test has set, so
 * each test drives the base and then reads the stub. Editors on the heap delete themselves on
 * closing and are watched through a QPointer; editors on the stack that might be closed or print
 * have that attribute switched off. Scripted answers are queued before the action that asks.
 */
#include "widgets/DalvoDialog.h"

#include "db/AddressDB.h"
#include "ui/BaseText.h"
#include "widgets/EditorHooks.h"
#include "TestSupport.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// An editor whose record id, modified state and save result the test sets,
// and which counts the calls of its overrides.
class StubSheetEditor : public DalvoDialog
{
    Q_OBJECT

public:
    explicit StubSheetEditor(int recordId, AddressDB *db = nullptr)
        : DalvoDialog(nullptr, db, nullptr), recordId(recordId)
    {
        setWindowTitle(QStringLiteral("Stub"));
    }
    int id() override { return recordId; }
    bool isModified() override { return modified; }
    // Counts failed attempts as well, and leaves modified as it was.
    bool save() override
    {
        ++saves;
        return saveResult;
    }
    void undoAll() override { ++undos; }
    // Logs whether the painter is active, the page number and the flag, so an ordinary print gives
    // "1 0 1".
    void printContents(QPainter *painter, int *page, bool flag) override
    {
        painted << QStringLiteral("%1 %2 %3").arg(painter->isActive()).arg(*page).arg(flag);
    }
    void slotVereinChanged(const RecordIds &IDs) override { changedClubs << IDs; }

    int recordId;
    bool modified = false;
    bool saveResult = true;
    int saves = 0;
    int undos = 0;
    QList<int> changedClubs;
    QStringList painted;
};

// Adds nothing but a class name of its own. Q_OBJECT is needed for that: without it the meta
// object would report StubSheetEditor and findOpenEditor() could not tell the two apart.
class StubPersonEditor : public StubSheetEditor
{
    Q_OBJECT

public:
    using StubSheetEditor::StubSheetEditor;
};

// A subclass that keeps the base's id.
class PlainEditor : public DalvoDialog
{
    Q_OBJECT

public:
    PlainEditor() : DalvoDialog(nullptr, nullptr, nullptr) {}
};

// The buttons of the grid as "word@row,column", in the grid's order.
static QStringList gridOf(QWidget *dialog)
{
    QStringList cells;
    const QList<QGridLayout *> grids = dialog->findChildren<QGridLayout *>();
    for (QGridLayout *grid : grids) {
        for (int i = 0; i < grid->count(); ++i) {
            // Null for a grid entry that is no push button; such an entry shows up as "?" and
            // makes the comparison fail visibly.
            auto *button = qobject_cast<QPushButton *>(grid->itemAt(i)->widget());
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells << QStringLiteral("%1@%2,%3").arg(button ? button->text() : QStringLiteral("?")).arg(row).arg(column);
        }
    }
    // Sorted as texts, like the result of cells(), so the order in which the buttons were added
    // does not matter.
    cells.sort();
    return cells;
}

// Builds the expected list from text numbers: 12 with "2,3" becomes the word baseText(12) followed
// by "@2,3". Taking the words from there keeps the test independent of their wording.
static QStringList cells(const QList<QPair<int, QString>> &words)
{
    QStringList out;
    for (const auto &word : words)
        out << QStringLiteral("%1@%2").arg(baseText(word.first), word.second);
    out.sort();
    return out;
}

// Qt deletes a closed window through a posted event that is not handled without an event loop, so
// it is sent here by hand. The QPointer turns null once the editor is gone; it is still set if the
// editor stayed.
static bool deleted(QPointer<StubSheetEditor> &editor)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return editor.isNull();
}

// Clicks the Print button of an editor whose printer dialog ends with choice
// and, when accepted, prints into the PDF file pdf; what the editor painted.
static QStringList printIntoPdf(const QString &pdf, int choice)
{
    // Replaces the printer dialog and directs the output into a file. The function refers to pdf
    // and choice of this call, so it is taken out again before returning.
    EditorHooks::instance().choosePrinter = [&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return choice;
    };
    StubSheetEditor editor(1);
    // The editor lives on the stack and must not delete itself.
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    editor.addButtons(nullptr, DalvoDialog::PrintButton);
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        if (button->text() == baseText(13))
            button->click();
    }
    EditorHooks::instance().choosePrinter = nullptr;
    return editor.painted;
}

class TestDalvoDialog : public QObject
{
    Q_OBJECT

private slots:
    void windowIsNonModalAndDeletesItself();
    void buttonGrid_data();
    void buttonGrid();
    void enterMovesFocusWithoutClosing();
    void closeAsksWhenModified_data();
    void closeAsksWhenModified();
    void escapeRunsTheCloseCheck();
    void undoAsksFirst_data();
    void undoAsksFirst();
    void databaseSignalsReachOverrides();
    void printsOnlyWhenThePrinterIsChosen_data();
    void printsOnlyWhenThePrinterIsChosen();
    void unwritablePdfIsTold();
    void findOpenEditor_data();
    void findOpenEditor();
    void findOpenEditorTakesTheFirstInWidgetOrder();
};

void TestDalvoDialog::windowIsNonModalAndDeletesItself()
{
    QPointer<StubSheetEditor> editor = new StubSheetEditor(1);
    QVERIFY(!editor->isModal());
    QVERIFY(editor->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(editor->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(editor->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(editor->windowFlags() & Qt::WindowCloseButtonHint);
    editor->show();
    QVERIFY(editor->close());
    // Closing a window without changes ends the dialog as accepted, not as rejected.
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QVERIFY(deleted(editor));
}

void TestDalvoDialog::buttonGrid_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("expected");
    using Cells = QList<QPair<int, QString>>;
    // Without a known flag there is no button at all, not even the one at 2,5 that appears in
    // every other case.
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("unknown bits only") << 64 << QStringList();
    // 40 is 32 + 8, help and save. Help sits at 2,3 here, the place that undo takes when it is
    // asked for.
    QTest::newRow("save and help") << 40
                                   << cells(Cells{{12, "2,3"}, {0, "2,4"}, {2, "2,5"}});
    QTest::newRow("test, undo, save") << 14
                                      << cells(Cells{{18, "2,2"}, {8, "2,3"}, {0, "2,4"}, {2, "2,5"}});
    // Sets every bit but 32, including ones that stand for no button, and these must add nothing.
    QTest::newRow("all but help") << ~32
                                  << cells(Cells{{13, "2,0"}, {15, "2,1"}, {18, "2,2"}, {8, "2,3"},
                                                 {0, "2,4"}, {2, "2,5"}});
    // 36 is 32 + 4. Undo takes 2,3, so help moves up to 1,5.
    QTest::newRow("undo and help") << 36 << cells(Cells{{8, "2,3"}, {12, "1,5"}, {2, "2,5"}});
    QTest::newRow("print alone") << 1 << cells(Cells{{13, "2,0"}, {2, "2,5"}});
}

void TestDalvoDialog::buttonGrid()
{
    QFETCH(int, flags);
    QFETCH(QStringList, expected);
    StubSheetEditor editor(1);
    auto *layout = new QVBoxLayout(&editor);
    editor.addButtons(layout, flags);
    QCOMPARE(gridOf(&editor), expected);
    // The invisible Enter button is the default whatever the flags.
    int defaults = 0;
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        if (button->isDefault()) {
            ++defaults;
            // Its size of zero is how the invisible button is recognised; a visible button as the
            // default would fail here.
            QCOMPARE(button->size(), QSize(0, 0));
        }
    }
    QCOMPARE(defaults, 1);
}

void TestDalvoDialog::enterMovesFocusWithoutClosing()
{
    TestSupport::ScriptedDialogs dialogs;
    QPointer<StubSheetEditor> editor = new StubSheetEditor(1);
    auto *layout = new QVBoxLayout(editor);
    auto *first = new QLineEdit(editor);
    auto *second = new QLineEdit(editor);
    layout->addWidget(first);
    layout->addWidget(second);
    // No visible buttons are asked for, but the invisible default button is still made, and it
    // receives the Enter key.
    editor->addButtons(layout, 0);
    editor->show();
    // A widget gets the keyboard focus only in the active window, so this must come before
    // setFocus().
    QApplication::setActiveWindow(editor);
    first->setFocus();
    QVERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(second->hasFocus());
    QVERIFY(editor->isVisible());
    QCOMPARE(dialogs.count(), 0);
    // The editor was never closed, so it is deleted by hand.
    delete editor;
}

void TestDalvoDialog::closeAsksWhenModified_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("saveResult");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("nobodyAnswers"); // no handler, no screen: every box takes its default
    const int save = QMessageBox::Save, discard = QMessageBox::Discard,
              abort = QMessageBox::Abort, retry = QMessageBox::Retry;
    // In each row the number of saves and of boxes follows the answers: a failed save brings up a
    // second box, while discard and abort never call save().
    QTest::newRow("unmodified asks nothing") << false << QList<int>() << true << true << 0 << 0 << false;
    QTest::newRow("abort keeps it open") << true << QList<int>{abort} << true << false << 0 << 1 << false;
    QTest::newRow("discard closes unsaved") << true << QList<int>{discard} << true << true << 0 << 1 << false;
    QTest::newRow("save succeeds") << true << QList<int>{save} << true << true << 1 << 1 << false;
    QTest::newRow("failed save, discard") << true << QList<int>{save, discard} << false << true << 1 << 2 << false;
    // Retry goes back to the open window without saving again at once, so saves stays at 1.
    QTest::newRow("failed save, retry") << true << QList<int>{save, retry} << false << false << 1 << 2 << false;
    // Nobody could ever retry: a window that stayed open would keep a
    // program closing all its windows from ending.
    QTest::newRow("failed save, nobody to answer") << true << QList<int>() << false << true << 1 << 0 << true;
}

void TestDalvoDialog::closeAsksWhenModified()
{
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(bool, saveResult);
    QFETCH(bool, closes);
    QFETCH(int, saves);
    QFETCH(int, boxes);
    QFETCH(bool, nobodyAnswers);
    TestSupport::ScriptedDialogs dialogs;
    for (int answer : answers)
        dialogs.enqueue(QMessageBox::StandardButton(answer));
    // Takes away the handler that ScriptedDialogs set up, which is why no box is counted in this
    // case.
    if (nobodyAnswers)
        Dialogs::setHandler(nullptr);
    // Created on the heap because a successful close deletes it.
    QPointer<StubSheetEditor> editor = new StubSheetEditor(3);
    editor->modified = modified;
    editor->saveResult = saveResult;
    editor->show();

    QCOMPARE(editor->close(), closes);
    QCOMPARE(editor->saves, saves);
    QCOMPARE(dialogs.count(), boxes);
    if (boxes >= 1) {
        const DialogRequest &first = dialogs.requests.first();
        QCOMPARE(first.title, QStringLiteral("Stub"));
        QCOMPARE(first.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Abort);
        QCOMPARE(first.defaultButton, QMessageBox::Save);
    }
    // The second box appears after a failed save. Its default is Retry, which keeps the data,
    // unlike Discard.
    if (boxes == 2) {
        const DialogRequest &second = dialogs.requests.at(1);
        QCOMPARE(second.icon, QMessageBox::Critical);
        QCOMPARE(second.text, QStringLiteral("Die Daten konnten nicht gespeichert werden!"));
        QCOMPARE(second.buttons, QMessageBox::Discard | QMessageBox::Retry);
        QCOMPARE(second.defaultButton, QMessageBox::Retry);
    }
    // An editor that closed must be gone and one that refused must still exist; the latter is then
    // deleted here.
    QCOMPARE(deleted(editor), closes);
    if (!closes) {
        QVERIFY(editor->isVisible());
        delete editor;
    }
}

void TestDalvoDialog::escapeRunsTheCloseCheck()
{
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Abort);
    QPointer<StubSheetEditor> editor = new StubSheetEditor(3);
    editor->addButtons(new QVBoxLayout(editor), 40);
    editor->modified = true;
    editor->show();
    // Modified and answered with Abort, the editor stays open. The second Escape finds it
    // unmodified and closes it without another box, so the count remains 1.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(!deleted(editor));
    QVERIFY(editor->isVisible());

    editor->modified = false;
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(deleted(editor));
}

void TestDalvoDialog::undoAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("undos");
    QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
    QTest::newRow("no") << int(QMessageBox::No) << 0;
}

void TestDalvoDialog::undoAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, undos);
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::StandardButton(answer));
    StubSheetEditor editor(1);
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    // A null layout is accepted; the buttons are then found as children of the editor by their
    // text.
    editor.addButtons(nullptr, DalvoDialog::UndoButton);
    QPushButton *undo = nullptr;
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        if (button->text() == baseText(8))
            undo = button;
    }
    QVERIFY(undo);
    undo->click();
    QCOMPARE(editor.undos, undos);
    QCOMPARE(dialogs.count(), 1);
    // Yes is the default, so Enter on the question goes through with the undo.
    QCOMPARE(dialogs.requests.first().defaultButton, QMessageBox::Yes);
}

void TestDalvoDialog::databaseSignalsReachOverrides()
{
    // Declared before the editor, so it is destroyed after it and outlives its use there.
    AddressDB db;
    StubSheetEditor editor(1, &db);
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    // The stub connects nothing itself, so the 7 can arrive only through a connection made by the
    // base.
    emit db.signalVereinChanged({7});
    emit db.signalSportlerChanged({8}); // the base's, which does nothing
    QCOMPARE(editor.changedClubs, QList<int>{7});
}

void TestDalvoDialog::printsOnlyWhenThePrinterIsChosen_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("painted");
    QTest::newRow("print") << 1 << QStringList{"1 0 1"};
    QTest::newRow("cancelled") << 0 << QStringList();
}

void TestDalvoDialog::printsOnlyWhenThePrinterIsChosen()
{
    QFETCH(int, choice);
    QFETCH(QStringList, painted);
    TestSupport::TempDir dir;
    const QString pdf = dir.path(QStringLiteral("editor.pdf"));
    QCOMPARE(printIntoPdf(pdf, choice), painted);
    // A cancelled printer dialog must leave no file behind, not even an empty one.
    QCOMPARE(QFile::exists(pdf), choice == 1);
}

// Printing into a PDF file in a folder that is not there: no file, and the
// user is told which file was not written.
void TestDalvoDialog::unwritablePdfIsTold()
{
    TestSupport::TempDir dir;
    // TempDir's folder exists, but its subfolder "missing" is never created, so the file cannot be
    // opened for writing.
    const QString pdf = dir.path(QStringLiteral("missing/editor.pdf"));
    TestSupport::ScriptedDialogs dialogs;
    // What was painted does not matter here; the missing file and the one critical box do.
    printIntoPdf(pdf, 1);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("editor.pdf")), qPrintable(dialogs.lastText()));
}

void TestDalvoDialog::findOpenEditor_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("found");
    QTest::newRow("sheet 5") << QByteArray("StubSheetEditor") << 5 << "sheet5";
    // Both editors have the id 5, so the class name alone decides between them.
    QTest::newRow("person 5") << QByteArray("StubPersonEditor") << 5 << "person5";
    QTest::newRow("sheet 6 is not open") << QByteArray("StubSheetEditor") << 6 << "";
    // The stubs derive from DalvoDialog, yet its name finds none of them: the class must match
    // exactly, not by inheritance.
    QTest::newRow("base class name matches nothing") << QByteArray("DalvoDialog") << 5 << "";
    QTest::newRow("prefix is no match") << QByteArray("StubSheet") << 5 << "";
    // PlainEditor does not override id(), so it is found under the base's -1 and not under 0.
    QTest::newRow("default id is -1") << QByteArray("PlainEditor") << -1 << "plain";
    QTest::newRow("default id not 0") << QByteArray("PlainEditor") << 0 << "";
}

void TestDalvoDialog::findOpenEditor()
{
    QFETCH(QByteArray, className);
    QFETCH(int, id);
    QFETCH(QString, found);
    // The three editors are never shown, so being found depends on their existence, not on being
    // visible.
    StubSheetEditor sheet(5);
    sheet.setObjectName("sheet5");
    StubPersonEditor person(5);
    person.setObjectName("person5");
    PlainEditor plain;
    plain.setObjectName("plain");
    DalvoDialog *editor = DalvoDialog::findOpenEditor(className.constData(), id);
    QCOMPARE(editor ? editor->objectName() : QString(), found);
}

void TestDalvoDialog::findOpenEditorTakesTheFirstInWidgetOrder()
{
    StubSheetEditor a(9), b(9);
    DalvoDialog *first = nullptr;
    // Qt promises no order for allWidgets(), so the test looks up which of the two comes first
    // instead of assuming it is a.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget == &a || widget == &b) {
            first = static_cast<DalvoDialog *>(widget);
            break;
        }
    }
    QCOMPARE(DalvoDialog::findOpenEditor("StubSheetEditor", 9), first);
}

// Supplies main() with the application object. The .moc file is included below because the classes
// with Q_OBJECT are declared in this source and not in a header.
QTEST_MAIN(TestDalvoDialog)
#include "TestDalvoDialog.moc"
