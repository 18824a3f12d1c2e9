// The figure table of a score sheet on the test rulebook: row limits from the
// rulebook, choices and typed numbers, row moves, cut and paste, deleting
// marked rows, drops from this and other tables, and a stored figure that
// the catalogue lacks. Every change reaches the sheet and is announced once.

#include "widgets/ACFigureSelectionTable.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"
#include "../sheet/SheetFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace SheetFixture;

namespace {

// The 30 plain test figures 1020a to 1049a.
const QString fullProgram = run(1020, 30);

// Gives "." for an unset position, the same sign that load() takes for a blank, so expected and
// actual programs can be compared as text.
QString figureAt(const ACCompetitorSheet &sheet, int position)
{
    const FigureNumber figure = sheet.data.figure(position);
    return figure.isSet() ? figure.text() : QStringLiteral(".");
}

// The program as words, "." for an empty position, without trailing blanks.
QString program(const ACCompetitorSheet &sheet)
{
    QStringList words;
    for (int position = 0; position < 30; ++position)
        words << figureAt(sheet, position);
    // Cuts blanks only at the end; those between figures stay, because they hold the positions of
    // what follows.
    while (!words.isEmpty() && words.last() == QLatin1String("."))
        words.removeLast();
    return words.join(QLatin1Char(' '));
}

// The full program after a blank was opened at that row. For row 3 this is 1020a 1021a 1022a .
// 1023a and so on up to 1048a: the insertion makes 31 words, and the cut to 30 drops 1049a. For
// row 29 the blank itself ends up last and is trimmed, which leaves 29 figures.
QString shiftedDown(int row)
{
    QStringList words = fullProgram.split(QLatin1Char(' '));
    words.insert(row, QStringLiteral("."));
    words = words.mid(0, 30);
    while (words.last() == QLatin1String("."))
        words.removeLast();
    return words.join(QLatin1Char(' '));
}

// Return commits the open editor through a queued call and closes it; the
// closed editor is deleted later, so that the next one is found alone.
void commit(QComboBox *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions pending when no event loop of a higher level has
    // returned, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The full program with those positions taken out and the rest moved up, so {2, 5} leaves 28
// figures without 1022a and 1025a.
QString withoutPositions(const QList<int> &rows)
{
    QStringList words = fullProgram.split(QLatin1Char(' '));
    // Runs from the end, so that a removal does not shift the positions still to be looked at.
    for (int i = 29; i >= 0; --i) {
        if (rows.contains(i))
            words.removeAt(i);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

// Each test compares the sheet's data, the cell texts or both with what is expected, and most
// count the valuesChanged signals. init() gives every test function and data row an empty program.
// Tests that need figures call load() again and create their signal spy only afterwards, because
// load() replaces the table that the spy watches.
class TestACFigureSelectionTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rowLimitFromRulebook_data();
    void rowLimitFromRulebook();
    void choiceStoresCatalogueFigure_data();
    void choiceStoresCatalogueFigure();
    void typedNumbers_data();
    void typedNumbers();
    void rowMoves_data();
    void rowMoves();
    void deleteMarkedRows();
    void cutAndPasteSwap();
    void menuEntries();
    void dropsFromOtherTables_data();
    void dropsFromOtherTables();
    void dropsInsideTheTable();
    void unknownFigureIsShownAndKept();

private:
    void load(const QString &figures, int ageClass = 3, int discipline = 1);
    template <class Event>
    bool sendDrag(const QString &text, int row);

    // The order of these members matters: the table is given a pointer to the sheet, and the sheet
    // pointers to the database and the rulebook. Members are destroyed in reverse order, so each
    // goes before what it points to.
    TestSupport::TempDir m_dir;
    ReglementDB m_rules;
    MeldeListeDB m_db;
    std::unique_ptr<ACCompetitorSheet> m_sheet;
    std::unique_ptr<ACFigureSelectionTable> m_table;
};

void TestACFigureSelectionTable::initTestCase()
{
    QVERIFY(open(m_rules, m_dir, variant(), QStringLiteral("Reglement.ldb")));
    QVERIFY(m_db.open(m_dir.path(QStringLiteral("TessroMelde.ldb")), false));
    DalvoProps::instance()->setDB(&m_db);
    // The expected points, such as "1,50 ", are written with a comma.
    QVERIFY(DalvoProps::setDecimalSeparator(','));
}

void TestACFigureSelectionTable::init()
{
    load(QString());
}

// Replaces sheet and table by new ones holding the given program. The defaults, age class 3 and
// discipline 1, give a limit of 24 rows; tests that edit a full program of 30 figures pass age
// class 7.
void TestACFigureSelectionTable::load(const QString &figures, int ageClass, int discipline)
{
    // The old table goes first, while the sheet it points to still exists.
    m_table.reset();
    m_sheet.reset(new ACCompetitorSheet(&m_db, &m_rules, Competition()));
    ACCompetitorData entry;
    entry.team.discipline = discipline;
    entry.team.ageClass = ageClass;
    setProgram(entry, figures);
    m_sheet->setCompetitor(entry);
    // Built last, over a sheet that already holds the program, so the cells show it from the
    // start.
    m_table.reset(new ACFigureSelectionTable(m_sheet.get()));
}

void TestACFigureSelectionTable::rowLimitFromRulebook_data()
{
    QTest::addColumn<int>("ageClass");
    QTest::addColumn<int>("limit");
    QTest::newRow("pupils U13, 24 figures") << 3 << 24;
    QTest::newRow("elite, 30 figures") << 7 << 30;
}

void TestACFigureSelectionTable::rowLimitFromRulebook()
{
    QFETCH(int, ageClass);
    QFETCH(int, limit);
    load(QString(), ageClass);
    QCOMPARE(m_table->rowLimit(), limit);
    // All 30 rows exist whatever the limit is. Those from the limit on, 24 to 29 for age class 3,
    // cannot be edited and stand out in red on light gray; the others keep the default background.
    for (int row = 0; row < 30; ++row) {
        const QTableWidgetItem *number = m_table->item(row, 0);
        QCOMPARE(number->text(), QString());
        QCOMPARE(bool(number->flags() & Qt::ItemIsEditable), row < limit);
        const QVariant background = number->data(Qt::BackgroundRole);
        const QVariant foreground = number->data(Qt::ForegroundRole);
        if (row < limit) {
            QVERIFY(!background.isValid());
        } else {
            QCOMPARE(background.value<QBrush>().color(), QColor(QStringLiteral("lightgray")));
            QCOMPARE(foreground.value<QBrush>().color(), QColor(QStringLiteral("red")));
        }
    }
}

void TestACFigureSelectionTable::choiceStoresCatalogueFigure_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("points");
    QTest::newRow("number column") << 0 << "1101a" << "1,50 ";
    QTest::newRow("text column") << 1 << "1145ba" << "4,60 ";
    QTest::newRow("first catalogue entry") << 1 << "1001a" << "0,80 ";
}

void TestACFigureSelectionTable::choiceStoresCatalogueFigure()
{
    QFETCH(int, column);
    QFETCH(QString, figure);
    QFETCH(QString, points);
    // The index is -1 if the catalogue lacks the figure. It must not be 0 either, and this holds
    // even for the first catalogue entry, so the figures start behind entry 0.
    const int index = m_table->choices(0).indexOf(figure);
    QVERIFY(index > 0);
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    // Called directly, as if the entry had been chosen in the editor. The same index serves both
    // columns, because the number list and the text list run in parallel, and a choice in either
    // one fills number, text and points.
    m_table->selected(4, column, index);
    QCOMPARE(figureAt(*m_sheet, 4), figure);
    QCOMPARE(m_table->item(4, 0)->text(), figure);
    QCOMPARE(m_table->item(4, 1)->text(), m_table->choices(1).at(index));
    QCOMPARE(m_table->item(4, 2)->text(), points);
    QCOMPARE(changes.count(), 1);
}

void TestACFigureSelectionTable::typedNumbers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("points");
    QTest::newRow("catalogue number") << "." << "1102a" << "1102a" << "2,00 ";
    QTest::newRow("replaces a figure") << "1101a" << "1013a" << "1013a" << "2,70 ";
    // A number that the catalogue lacks is dropped, and the figure that was there before stays.
    QTest::newRow("no such figure") << "1101a" << "1101x" << "1101a" << "1,50 ";
    QTest::newRow("emptied cell") << "1101a" << "" << "." << "";
}

// Typing goes through the real editor: the first key opens it with that key
// as its text, the rest is typed into it, Return commits.
void TestACFigureSelectionTable::typedNumbers()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, points);
    // The figure under test sits at position 1. 1020a before it must come through unchanged, which
    // is checked at the end.
    load(QStringLiteral("1020a ") + before);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get(), TestSupport::LongWaitMs));
    m_table->setCurrentCell(1, 0);
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    QTest::keyClick(m_table.get(), Qt::Key_Space);
    auto *editor = m_table->viewport()->findChild<QComboBox *>();
    QVERIFY(editor);
    // Removes what the opening key left in the field, so that exactly the typed text is committed.
    // In the last row nothing is typed and the cell is committed empty.
    editor->lineEdit()->clear();
    QTest::keyClicks(editor->lineEdit(), typed);
    commit(editor);
    QCOMPARE(figureAt(*m_sheet, 1), after);
    QCOMPARE(m_table->item(1, 0)->text(), after == QLatin1String(".") ? QString() : after);
    QCOMPARE(m_table->item(1, 2)->text(), points);
    QCOMPARE(figureAt(*m_sheet, 0), QStringLiteral("1020a"));
    // Only a real change is announced: the rejected number leaves after equal to before and must
    // give no signal.
    QCOMPARE(changes.count(), after == before ? 0 : 1);
}

void TestACFigureSelectionTable::rowMoves_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open row 3") << true << 3 << shiftedDown(3);
    QTest::newRow("close row 3") << false << 3 << withoutPositions({3});
    // The blank takes the place of 1049a, and nothing is left below it to move.
    QTest::newRow("open the last row") << true << 29 << shiftedDown(29);
    QTest::newRow("open without current row") << true << -1 << fullProgram;
    QTest::newRow("close without current row") << false << -1 << fullProgram;
}

void TestACFigureSelectionTable::rowMoves()
{
    QFETCH(bool, insert);
    QFETCH(int, current);
    QFETCH(QString, expected);
    load(fullProgram, 7);
    // A table fresh from load() has no current cell, so -1 simply leaves it that way.
    if (current >= 0)
        m_table->setCurrentCell(current, 0);
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    if (insert)
        m_table->insertRow();
    else
        m_table->delRow();
    QCOMPARE(program(*m_sheet), expected);
    // Without a current row, opening a row announces nothing, while closing one still announces
    // once although the program stays the same.
    QCOMPARE(changes.count(), current >= 0 || !insert ? 1 : 0);
    // Table and sheet must agree row by row after the move, with an empty cell standing for an
    // unset position.
    for (int row = 0; row < 30; ++row) {
        const QString shown = m_table->item(row, 0)->text();
        QCOMPARE(shown.isEmpty() ? QStringLiteral(".") : shown, figureAt(*m_sheet, row));
    }
}

void TestACFigureSelectionTable::deleteMarkedRows()
{
    load(fullProgram, 7);
    m_table->item(2, 0)->setSelected(true);
    // Row 5 is marked in two cells but must be deleted once; counting it twice would also take the
    // figure that moves up into its place.
    m_table->item(5, 0)->setSelected(true);
    m_table->item(5, 1)->setSelected(true);
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    m_table->runMenuEntry(ACFigureSelectionTable::MenuDeleteMarked);
    QCOMPARE(program(*m_sheet), withoutPositions({2, 5}));
    QCOMPARE(changes.count(), 1);
    QVERIFY(m_table->selectedItems().isEmpty());
}

// Cutting only remembers the row, and the sheet changes at the paste, which swaps the two rows.
// Position n of the full program holds 1020 + n, so rows 4 and 9 trade 1024a and 1029a. That paste
// uses up the cut: the second one, on row 12, changes and announces nothing.
void TestACFigureSelectionTable::cutAndPasteSwap()
{
    load(fullProgram, 7);
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    m_table->setCurrentCell(4, 0);
    m_table->runMenuEntry(ACFigureSelectionTable::MenuCut);
    QCOMPARE(program(*m_sheet), fullProgram);
    m_table->setCurrentCell(9, 0);
    m_table->runMenuEntry(ACFigureSelectionTable::MenuPaste);
    QCOMPARE(figureAt(*m_sheet, 4), QStringLiteral("1029a"));
    QCOMPARE(figureAt(*m_sheet, 9), QStringLiteral("1024a"));
    QCOMPARE(m_table->item(4, 0)->text(), QStringLiteral("1029a"));
    QCOMPARE(m_table->item(9, 0)->text(), QStringLiteral("1024a"));
    QCOMPARE(changes.count(), 1);
    m_table->setCurrentCell(12, 0);
    m_table->runMenuEntry(ACFigureSelectionTable::MenuPaste);
    QCOMPARE(figureAt(*m_sheet, 12), QStringLiteral("1032a"));
    QCOMPARE(changes.count(), 1);
}

void TestACFigureSelectionTable::menuEntries()
{
    QStringList entries;
    // Compares the ids stored in the actions and not their texts, so the wording may change but
    // the order and the separator may not.
    for (const QAction *action : m_table->menu().actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->data().toString());
    QCOMPARE(entries, QStringList({"1", "2", "3", "-", "4", "5"}));
}

// Sends a synthetic drag event of that kind with the text onto the row.
template <class Event>
bool TestACFigureSelectionTable::sendDrag(const QString &text, int row)
{
    QMimeData mime;
    mime.setText(text);
    // The position is in viewport coordinates, and the event goes to the viewport as well. The row
    // must have been scrolled into view before, which the caller does.
    const QPoint at = m_table->visualRect(m_table->model()->index(row, 0)).center();
    Event event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Delivered before sendEvent() returns, so the mime data and the event can live on the stack.
    QCoreApplication::sendEvent(m_table->viewport(), &event);
    return event.isAccepted();
}

void TestACFigureSelectionTable::dropsFromOtherTables_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");
    // A program keeps to one discipline: a figure from another one is refused while the program
    // holds figures and accepted once it is empty.
    QTest::newRow("other discipline on a filled program")
        << "1101a 1102a" << "2001a" << 2 << false << "1101a 1102a";
    QTest::newRow("other discipline on an empty program") << "" << "2001a" << 0 << true << "2001a";
    // 1027a stands at position 7. A drop from elsewhere overwrites it, and the figures below keep
    // their places. The sheet also holds all 30 figures here although the limit is 24.
    QTest::newRow("replaces without moving")
        << fullProgram << "1102a" << 7 << true << fullProgram.split(' ').replaceInStrings("1027a", "1102a").join(' ');
    // Row 27 is past the limit of 24 and cannot be edited, yet it takes a drop. 1101a at 0 and 26
    // blanks at 1 to 26 put the figure at 27.
    QTest::newRow("beyond the row limit") << "1101a" << "1013a" << 27 << true
                                          << "1101a " + blanks(26) + " 1013a";
    QTest::newRow("not a figure number") << "1101a" << "Steiger" << 1 << false << "1101a";
}

void TestACFigureSelectionTable::dropsFromOtherTables()
{
    QFETCH(QString, before);
    QFETCH(QString, dropped);
    QFETCH(int, row);
    QFETCH(bool, accepted);
    QFETCH(QString, after);
    load(before);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get(), TestSupport::LongWaitMs));
    m_table->scrollToBottom();
    m_table->scrollTo(m_table->model()->index(row, 0));
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    // The drag-enter event comes first, as in a real drag, and must already give the same answer
    // as the drop. It changes nothing itself, so the two events together announce one change.
    QCOMPARE(sendDrag<QDragEnterEvent>(dropped, row), accepted);
    QCOMPARE(sendDrag<QDropEvent>(dropped, row), accepted);
    QCOMPARE(program(*m_sheet), after);
    QCOMPARE(m_table->item(row, 0)->text(), accepted ? dropped : m_table->item(row, 0)->text());
    QCOMPARE(changes.count(), accepted ? 1 : 0);
}

void TestACFigureSelectionTable::dropsInsideTheTable()
{
    load(fullProgram, 7);
    m_table->setCurrentCell(1, 0);
    // No QDrag takes over the mime data here, so the test has to delete it.
    QScopedPointer<QMimeData> dragged(m_table->figureMimeData(1));
    QCOMPARE(dragged->text(), QStringLiteral("1021a"));
    QSignalSpy changes(m_table.get(), &ComboBoxDelegateTable::valuesChanged);
    // A drop on the row the figure comes from is refused and announces nothing.
    QVERIFY(!m_table->dropFigure(dragged->text(), 1, true));
    QCOMPARE(changes.count(), 0);
    // Within the table a drop swaps, unlike a drop from another table: 1021a from row 1 goes to
    // row 6, and 1026a comes back to row 1.
    QVERIFY(m_table->dropFigure(dragged->text(), 6, true));
    QCOMPARE(figureAt(*m_sheet, 1), QStringLiteral("1026a"));
    QCOMPARE(figureAt(*m_sheet, 6), QStringLiteral("1021a"));
    QCOMPARE(m_table->item(6, 0)->text(), QStringLiteral("1021a"));
    QCOMPARE(changes.count(), 1);
}

// A figure the rulebook does not know shows its number and moves with the
// others; opening its cell and leaving it unchanged keeps it, emptying the
// cell removes it.
void TestACFigureSelectionTable::unknownFigureIsShownAndKept()
{
    load(QStringLiteral("1101a . 1999a 1102a"));
    QCOMPARE(m_table->item(2, 0)->text(), QStringLiteral("1999a"));
    // The text column must say something even without a catalogue entry, while the points stay
    // empty.
    QVERIFY(!m_table->item(2, 1)->text().isEmpty());
    QCOMPARE(m_table->item(2, 2)->text(), QString());

    m_table->setCurrentCell(0, 0);
    // Opens a row at the top, so every figure moves down by one and the unknown 1999a goes from
    // position 2 to 3.
    m_table->insertRow();
    QCOMPARE(program(*m_sheet), QStringLiteral(". 1101a . 1999a 1102a"));
    // Changing a neighbouring row must not drop the unknown figure when the program is stored.
    m_table->selected(1, 0, m_table->choices(0).indexOf(QStringLiteral("1013a")));
    QCOMPARE(program(*m_sheet), QStringLiteral(". 1013a . 1999a 1102a"));

    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get(), TestSupport::LongWaitMs));
    // Both columns have an editor of their own content, and committing either one untouched must
    // not clear a figure that its list of choices lacks.
    for (int column : {0, 1}) {
        m_table->setCurrentCell(3, column);
        m_table->edit(m_table->currentIndex());
        auto *editor = m_table->viewport()->findChild<QComboBox *>();
        QVERIFY(editor);
        commit(editor);
        QCOMPARE(program(*m_sheet), QStringLiteral(". 1013a . 1999a 1102a"));
        QCOMPARE(m_table->item(3, 0)->text(), QStringLiteral("1999a"));
    }

    m_table->setCurrentCell(3, 0);
    m_table->edit(m_table->currentIndex());
    auto *editor = m_table->viewport()->findChild<QComboBox *>();
    QVERIFY(editor);
    editor->lineEdit()->clear();
    commit(editor);
    // Emptying the cell leaves a blank at position 3, and 1102a stays at 4 and does not move up.
    QCOMPARE(program(*m_sheet), QStringLiteral(". 1013a . . 1102a"));
}

QTEST_MAIN(TestACFigureSelectionTable)
#include "TestACFigureSelectionTable.moc"
