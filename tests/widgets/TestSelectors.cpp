/*
 * Checks choosers for database entries, for teams and for disciplines, together with the drop-down
 * box beneath them. The tests of the entry chooser fill it, choose an entry and mostly attach an
 * Owner only then, so that just the signals of the step under test are recorded. That Owner also
 * plays the part of the surrounding editor: it answers the chooser's requests by writing into the
 * strings passed by reference. The team tests read from a database of their own, while the
 * discipline tests use a fixed table of codes.
 */
#include "files/LongWork.h"
#include "widgets/ACTeamSelector.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "widgets/DisziplinArtSelector.h"

#include "ui/BaseText.h"
#include "ListFixture.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ListFixture;

namespace {

// Pairs texts and ids by position. Both lists must be equally long, as ids.at(i) is read for every
// text.
QList<DalvoDBString> entries(const QStringList &texts, const QList<int> &ids)
{
    QList<DalvoDBString> out;
    for (int i = 0; i < texts.size(); ++i)
        out << DalvoDBString(texts.at(i), ids.at(i));
    return out;
}

// Records what the selector emits and answers its owner signals with
// scripted error texts.
struct Owner
{
    // The lambdas keep this pointer, so an Owner must not be copied or moved, and the selector
    // must not emit once the Owner is gone. The tests declare it after the selector and leave it
    // in place.
    explicit Owner(DalvoDBSelector &selector)
    {
        QObject::connect(&selector, &DalvoDBSelector::idSelected, [this](int id) { selected << id; });
        // The slot runs within the emit, so the selector can read the answer from its own string
        // as soon as the signal returns. An empty answer means success.
        QObject::connect(&selector, &DalvoDBSelector::removeCurrentEntry, [this](QString &err) {
            calls << "remove";
            err = answer;
        });
        QObject::connect(&selector, &DalvoDBSelector::updateCurrentEntry, [this](QString &err) {
            calls << "update";
            err = answer;
        });
        QObject::connect(&selector, &DalvoDBSelector::insertCurrentEntry, [this](QString &err) {
            calls << "insert";
            err = answer;
        });
        // Asks whether fields outside the box were edited. The text names those changes; an empty
        // one means there are none.
        QObject::connect(&selector, &DalvoDBSelector::checkEntryChanged, [this](QString &text) {
            calls << "changed?";
            text = changes;
        });
    }
    // Ids in the order announced. A repeated or superfluous signal shows up as an extra element.
    QList<int> selected;
    QStringList calls;
    QString answer;
    QString changes;
};

// Code 3 does not occur, which disciplineEmitsOnlyOnChange() uses as an unknown code. From the
// third entry on, position and code differ in a way that exposes a mix-up of the two.
const QList<DalvoDBString> sixDisciplines = {
    {"1er Kunst", 1}, {"2er Kunst", 2}, {"4er Kunst", 4}, {"4er Einrad", 5}, {"6er Kunst", 6}, {"6er Einrad", 7}};

} // namespace

class TestSelectors : public QObject
{
    Q_OBJECT

private slots:
    void emptyEntries_data();
    void emptyEntries();
    void refillKeepsTheSelection_data();
    void refillKeepsTheSelection();
    void emptiedChoiceStaysEmpty();
    void firstOfTwins();
    void unknownIdChangesNothing();
    void removeProtocol_data();
    void removeProtocol();
    void saveProtocol_data();
    void saveProtocol();

    void teamSelectorWithoutDiscipline();
    void teamSelectorReadsOnDisciplineChange();
    void teamSelectorSignals();
    void teamSelectorShowsItsTeamBeforeThePages();

    void disciplineRadioGrid();
    void disciplineEmitsOnlyOnChange_data();
    void disciplineEmitsOnlyOnChange();
    void disciplineComboWidth();
};

void TestSelectors::emptyEntries_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<int>("items");
    QTest::newRow("plain") << false << 0;
    // A box that takes new entries holds one blank entry even when no records were given.
    QTest::newRow("inserting") << true << 1;
}

void TestSelectors::emptyEntries()
{
    QFETCH(bool, inserting);
    QFETCH(int, items);
    DalvoDBSelector selector(nullptr, 0, -1);
    // Set before the entries, because the policy decides whether setEntries() adds the blank
    // entry.
    if (inserting)
        selector.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
    // The pointers are only compared with null and never followed, so it does not matter how long
    // the entries live.
    QList<const DalvoDBString *> emitted;
    connect(&selector, &DalvoDBSelector::entrySelected, [&](const DalvoDBString *e) { emitted << e; });
    Owner owner(selector);
    selector.setEntries({});
    QCOMPARE(selector.comboBox()->count(), items);
    // Even an empty fill is announced, once and with id 0, so that an owner can clear its fields.
    QCOMPARE(owner.selected, QList<int>{0});
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first() != nullptr, inserting);
    QCOMPARE(selector.currentId(), 0);
    // With the blank entry the text is empty but not null; a null text means that no entry is
    // current at all.
    QCOMPARE(selector.currentEntryText().isNull(), !inserting);
}

void TestSelectors::refillKeepsTheSelection_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    QTest::newRow("record renamed") << false << QStringList{"Gamma", "Zeta", "Alpha"} << QList<int>{3, 2, 1} << 1 << 2;
    // The same records as in the row above, but the blank entry at the top moves record 2 from
    // index 1 to index 2.
    QTest::newRow("record renamed, inserting")
        << true << QStringList{"Gamma", "Zeta", "Alpha"} << QList<int>{3, 2, 1} << 2 << 2;
    QTest::newRow("record gone") << false << QStringList{"Alpha", "Gamma"} << QList<int>{1, 3} << -1 << 0;
    // Record 7 now has the text "Beta" that record 2 had. It must not be chosen, since the text
    // does not identify a record.
    QTest::newRow("record gone, another one has its text")
        << false << QStringList{"Alpha", "Beta"} << QList<int>{1, 7} << -1 << 0;
    // The list brings an entry with id 0 itself, and the choice falls on it at index 1 instead of
    // on no entry.
    QTest::newRow("record gone, empty entry")
        << false << QStringList{"Alpha", "", "Gamma"} << QList<int>{1, 0, 3} << 1 << 0;
    QTest::newRow("record gone, inserting") << true << QStringList{"Alpha", "Gamma"} << QList<int>{1, 3} << 0 << 0;
}

// The record shown is kept by its id; a record that is gone leaves the
// choice empty. Either is announced once; no other record is.
void TestSelectors::refillKeepsTheSelection()
{
    QFETCH(bool, inserting);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ids);
    QFETCH(int, index);
    QFETCH(int, id);
    DalvoDBSelector selector(nullptr, 0, -1);
    if (inserting)
        selector.comboBox()->setInsertPolicy(QComboBox::InsertAtCurrent);
    selector.setEntries(entries({"Alpha", "Beta", "Gamma"}, {1, 2, 3}));
    selector.setCurrentId(2);
    // Attached after the first fill and the choice, so the single id recorded belongs to the
    // refill.
    Owner owner(selector);
    selector.setEntries(entries(texts, ids));
    QCOMPARE(selector.comboBox()->currentIndex(), index);
    QCOMPARE(selector.currentId(), id);
    QCOMPARE(selector.currentEntryText(), index < 0 ? QString() : selector.comboBox()->itemText(index));
    QCOMPARE(owner.selected, QList<int>{id});
}

// Once its record is gone the selector shows no record through later
// refills, until one is chosen.
void TestSelectors::emptiedChoiceStaysEmpty()
{
    DalvoDBSelector selector(nullptr, 0, -1);
    selector.setEntries(entries({"Alpha", "Beta"}, {1, 2}));
    selector.setCurrentId(2);
    // Record 2 is gone with this refill, which leaves the selector without a choice.
    selector.setEntries(entries({"Alpha"}, {1}));
    Owner owner(selector);
    selector.setEntries(entries({"Aaron", "Alpha"}, {5, 1}));
    // QComboBox by itself makes the first entry current when an empty box is filled. The selector
    // has to undo that, or "Aaron" would be chosen without anyone asking for it.
    QCOMPARE(selector.comboBox()->currentIndex(), -1);
    QCOMPARE(owner.selected, QList<int>{0});
    selector.setCurrentId(1);
    // setCurrentId(1) has announced itself too; only the refill below is to be counted.
    owner.selected.clear();
    selector.setEntries(entries({"Aaron", "Alpha", "Zora"}, {5, 1, 6}));
    QCOMPARE(selector.currentId(), 1);
    QCOMPARE(owner.selected, QList<int>{1});
}

void TestSelectors::firstOfTwins()
{
    DalvoDBSelector selector(nullptr, 0, -1);
    // The text "Same" stands at 0 and 2, the id 5 at 1 and 2. Both searches have to stop at the
    // first match, which is 0 by text and 1 by id.
    selector.setEntries(entries({"Same", "Other", "Same"}, {1, 5, 5}));
    selector.setCurrentText("Same", false);
    QCOMPARE(selector.comboBox()->currentIndex(), 0);
    selector.setCurrentId(5);
    QCOMPARE(selector.comboBox()->currentIndex(), 1);
}

void TestSelectors::unknownIdChangesNothing()
{
    DalvoDBSelector selector(nullptr, 0, -1);
    selector.setEntries(entries({"Alpha", "Beta"}, {1, 2}));
    selector.setCurrentId(2);
    Owner owner(selector);
    // An id that is not in the list neither empties the choice nor emits anything.
    selector.setCurrentId(42);
    QCOMPARE(selector.currentId(), 2);
    QCOMPARE(owner.selected, QList<int>());
}

void TestSelectors::removeProtocol_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("ownerError");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");
    const QString question = baseText(22).arg("Beta");
    // An entry with id 0 is not in the database: the user gets a notice in place of the question,
    // and the owner is not asked. The answer 0 means that no reply is scripted.
    QTest::newRow("not stored") << 0 << 0 << "" << QStringList()
                                << QStringList{"Der Eintrag befindet sich noch nicht in der Datenbank"};
    QTest::newRow("no") << 2 << int(QMessageBox::No) << "" << QStringList() << QStringList{question};
    QTest::newRow("yes") << 2 << int(QMessageBox::Yes) << "" << QStringList{"remove"} << QStringList{question};
    // The owner's error text appears in a second box after the question.
    QTest::newRow("yes, owner refuses") << 2 << int(QMessageBox::Yes) << "gesperrt" << QStringList{"remove"}
                                        << QStringList{question, "gesperrt"};
}

void TestSelectors::removeProtocol()
{
    QFETCH(int, id);
    QFETCH(int, answer);
    QFETCH(QString, ownerError);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    TestSupport::ScriptedDialogs dialogs;
    if (answer)
        dialogs.enqueue(QMessageBox::StandardButton(answer));
    DalvoDBSelector selector(nullptr, DalvoDBSelector::RemoveButton, -1);
    selector.setEntries(entries({"Alpha", "Beta"}, {1, id}));
    selector.setCurrentId(id);
    Owner owner(selector);
    owner.answer = ownerError;
    selector.remove();
    QCOMPARE(owner.calls, calls);
    QStringList asked;
    for (const DialogRequest &request : dialogs.requests)
        asked << request.text;
    QCOMPARE(asked, boxes);
    // "No" must be the default button, so that pressing Enter by mistake removes nothing.
    if (answer)
        QCOMPARE(dialogs.requests.first().defaultButton, QMessageBox::No);
    // Read after remove(), so for a stored entry the button stays enabled even when the owner
    // reported success.
    QCOMPARE(selector.removeButton()->isEnabled(), id != 0);
}

// Entries "Alpha" (1) and "Beta" (id), "Beta" current; the edited text and
// the owner's answers vary.
void TestSelectors::saveProtocol_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("changes");
    // Position of the button chosen in the question: 0 overwrites, 1 saves as a new entry, and -1
    // cancels. Rows that expect no question also carry -1.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("ownerError");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("shown");
    // An empty text is turned down with one box before the owner is asked anything.
    QTest::newRow("empty text") << false << 2 << "" << "" << -1 << "" << QStringList() << 1 << "";
    // With the text unchanged, the owner is asked for other changes. It names none, so nothing is
    // stored and no box appears.
    QTest::newRow("unchanged, nothing else") << false << 2 << "Beta" << "" << -1 << ""
                                             << QStringList{"changed?"} << 0 << "Beta";
    // The text is the same but another field has changed, so the user is asked, and the choice 0
    // leads to an update.
    QTest::newRow("unchanged, other fields, overwrite") << false << 2 << "Beta" << "Ort neu" << 0 << ""
                                                        << QStringList{"changed?", "update"} << 1 << "Beta";
    // In a box that takes no new entries, a new text can only mean a renaming. It is stored
    // without a question, and "changed?" is not asked.
    QTest::newRow("renamed in place") << false << 2 << "Bravo" << "" << -1 << ""
                                      << QStringList{"update"} << 0 << "Bravo";
    // The current entry has id 0, so there is no record to overwrite and the insert needs no
    // question.
    QTest::newRow("inserting, new entry") << true << 0 << "Bravo" << "" << -1 << ""
                                          << QStringList{"insert"} << 0 << "Bravo";
    QTest::newRow("inserting, overwrite") << true << 2 << "Bravo" << "" << 0 << ""
                                          << QStringList{"update"} << 1 << "Bravo";
    QTest::newRow("inserting, as new") << true << 2 << "Bravo" << "" << 1 << ""
                                       << QStringList{"insert"} << 1 << "Bravo";
    QTest::newRow("inserting, cancel") << true << 2 << "Bravo" << "" << -1 << ""
                                       << QStringList() << 1 << "Bravo";
    // Two boxes, the question and then the owner's error. The edited text stays in the box, so the
    // user can correct it.
    QTest::newRow("owner refuses") << true << 2 << "Bravo" << "" << 0 << "doppelt"
                                   << QStringList{"update"} << 2 << "Bravo";
}

void TestSelectors::saveProtocol()
{
    QFETCH(bool, inserting);
    QFETCH(int, id);
    QFETCH(QString, edited);
    QFETCH(QString, changes);
    QFETCH(int, choice);
    QFETCH(QString, ownerError);
    QFETCH(QStringList, calls);
    QFETCH(int, boxes);
    QFETCH(QString, shown);
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueueChoice(choice);
    DalvoDBSelector selector(nullptr, DalvoDBSelector::SaveButton, -1);
    if (inserting)
        selector.comboBox()->setInsertPolicy(QComboBox::InsertAtTop);
    selector.setEntries(entries({"Alpha", "Beta"}, {1, id}));
    // Chosen by text, because id 0 in one of the rows names no stored record and so would not be
    // sure to lead to "Beta".
    selector.setCurrentText("Beta", false);
    selector.comboBox()->setEditable(true);
    // Stands in for typing: it changes the line edit but leaves the current entry as it is, so
    // save() can compare the two.
    selector.comboBox()->setEditText(edited);
    QCOMPARE(selector.editText(), edited);
    Owner owner(selector);
    owner.changes = changes;
    owner.answer = ownerError;
    selector.save();
    QCOMPARE(owner.calls, calls);
    QCOMPARE(dialogs.count(), boxes);
    if (!ownerError.isEmpty())
        QCOMPARE(dialogs.lastText(), ownerError);
    // Whatever the outcome, cancelled and refused included, the box still shows what was typed.
    QCOMPARE(selector.comboBox()->currentText(), shown);
}

// ------------------------------------------------------------ team selector

void TestSelectors::teamSelectorWithoutDiscipline()
{
    Databases databases;
    QVERIFY(databases.ok);
    const int team = MeldeFixture::addTeam(databases.db, "Duo", 2, {1, 2});
    ACTeamSelector selector(nullptr, &databases.db, 0, false);
    // Created with discipline 0, the selector holds nothing, not even the empty entry, so the
    // existing team cannot be chosen below.
    QCOMPARE(selector.comboBox()->count(), 0);
    selector.setCurrentId(team);
    QCOMPARE(selector.currentId(), 0);
    selector.setDiszi(4); // no team of that discipline
    // The one entry is the empty one that stands before the teams.
    QCOMPARE(selector.comboBox()->count(), 1);
    QCOMPARE(selector.currentId(), 0);
}

void TestSelectors::teamSelectorReadsOnDisciplineChange()
{
    Databases databases;
    QVERIFY(databases.ok);
    const int duo = MeldeFixture::addTeam(databases.db, "Duo", 2, {1, 2});
    MeldeFixture::addTeam(databases.db, "Quartett", 4, {1, 2, 3, 4});
    ACTeamSelector selector(nullptr, &databases.db, 2, false);
    // The empty entry and "Duo". "Quartett" belongs to discipline 4 and is left out.
    QCOMPARE(selector.comboBox()->count(), 2);
    selector.setCurrentId(duo);
    // Stored without telling the selector. Setting the same discipline again does not fetch it;
    // the next real change does.
    MeldeFixture::addTeam(databases.db, "Zweites Duo", 2, {3, 4});
    selector.setDiszi(2);
    QCOMPARE(selector.comboBox()->count(), 2); // no new read
    selector.setDiszi(0);                      // every team
    // The empty entry and all three teams. Setting 0 later reads everything, unlike creating the
    // selector with 0, and the chosen team survives the new reading by its id.
    QCOMPARE(selector.comboBox()->count(), 4);
    QCOMPARE(selector.currentId(), duo);
    selector.setDiszi(4);
    // "Duo" is not among the teams of discipline 4, so the choice falls back to none.
    QCOMPARE(selector.currentId(), 0);
}

void TestSelectors::teamSelectorSignals()
{
    Databases databases;
    QVERIFY(databases.ok);
    const int duo = MeldeFixture::addTeam(databases.db, "Duo mit einem langen Namen ueber 31 Bytes", 2, {7, 8});
    ACTeamSelector selector(nullptr, &databases.db, 2, false);
    QList<ACTeamData> teams;
    QStringList records;
    connect(&selector, &ACTeamSelector::signalTeamSelected, [&](ACTeamData team) { teams << team; });
    // The record is turned into text inside the slot, so no pointer to it is kept beyond the
    // signal.
    connect(&selector, &ACTeamSelector::signalMannschaftChanged, [&](const Mannschaft_t *record) {
        records << (record ? QStringLiteral("%1 %2 %3 %4 %5").arg(record->athletes[0]).arg(record->athletes[1])
                                 .arg(record->athletes[2]).arg(record->discipline).arg(record->name)
                           : QStringLiteral("null"));
    });
    selector.comboBox()->setCurrentIndex(1);
    QCOMPARE(teams.last().ID, duo);
    // The unused third place is 0, and the name is cut after 31 bytes, in the middle of "ueber".
    QCOMPARE(records.last(), QStringLiteral("7 8 0 2 Duo mit einem langen Namen uebe"));
    selector.comboBox()->setCurrentIndex(0);
    // The empty entry is announced as a team with id 0 and the single athlete -1, and as a null
    // record, so a receiver has to check the pointer.
    QCOMPARE(teams.last().athletes, QList<int>{-1});
    QCOMPARE(teams.last().ID, 0);
    QCOMPARE(records.last(), QStringLiteral("null"));
}

// The teams of a discipline with more of them than a page: the sheet's team
// is chosen at once, read by its id, and stays chosen once every team came
// a page per pass of the event loop.
void TestSelectors::teamSelectorShowsItsTeamBeforeThePages()
{
    Databases databases;
    QVERIFY(databases.ok);
    // Three full pages and five teams more, so reading cannot end with the first page.
    constexpr int Teams = 3 * LongWork::MaxStepsPerTurn + 5;
    // One transaction around all the inserts spares the database a commit for each team.
    QVERIFY(databases.db.beginTransaction());
    int last = 0;
    for (int i = 0; i < Teams; ++i)
        last = MeldeFixture::addTeam(databases.db, QStringLiteral("Duo %1").arg(i), 2, {1, 2});
    QVERIFY(databases.db.commitTransaction());
    QVERIFY(last > 0);
    ACTeamSelector selector(nullptr, &databases.db, 2, false);
    selector.setTeam(last);
    // Still reading at this point, which proves that the team below was chosen without waiting for
    // the pages.
    QVERIFY(selector.reading());
    QCOMPARE(selector.currentId(), last);
    QCOMPARE(selector.comboBox()->currentText(), QStringLiteral("Duo %1").arg(Teams - 1));
    QTRY_VERIFY_WITH_TIMEOUT(!selector.reading(), TestSupport::LongWaitMs);
    // Every team once and the empty entry. The team read ahead by its id must not appear a second
    // time when its page arrives.
    QCOMPARE(selector.comboBox()->count(), Teams + 1);
    QCOMPARE(selector.currentId(), last);
}

// ------------------------------------------------------------ discipline selector

void TestSelectors::disciplineRadioGrid()
{
    DisziplinArtSelector selector(nullptr, sixDisciplines, 1, false);
    const QList<QAbstractButton *> buttons = selector.buttons()->buttons();
    QCOMPARE(buttons.size(), 6);
    auto *grid = selector.findChild<QGridLayout *>();
    QStringList rowZero, rowOne;
    // Entries alternate between the two rows: positions 0, 2 and 4 go to the upper one, 1, 3 and 5
    // to the lower one. Just the row is compared, not the column.
    for (QAbstractButton *button : buttons) {
        int row, column, rs, cs;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rs, &cs);
        (row == 0 ? rowZero : rowOne) << button->text();
    }
    QCOMPARE(rowZero, (QStringList{"1er Kunst", "4er Kunst", "6er Kunst"}));
    QCOMPARE(rowOne, (QStringList{"2er Kunst", "4er Einrad", "6er Einrad"}));
    QCOMPARE(selector.buttons()->checkedButton()->text(), QStringLiteral("1er Kunst"));
    QCOMPARE(selector.diszi(), 1);
}

void TestSelectors::disciplineEmitsOnlyOnChange_data()
{
    QTest::addColumn<bool>("combo");
    QTest::newRow("radio buttons") << false;
    QTest::newRow("drop-down list") << true;
}

void TestSelectors::disciplineEmitsOnlyOnChange()
{
    QFETCH(bool, combo);
    DisziplinArtSelector selector(nullptr, sixDisciplines, 2, combo);
    QList<int> spy;
    connect(&selector, &DisziplinArtSelector::signalDisziChanged, [&](int code) { spy << code; });
    selector.setDiszi(5);
    // The same code again must stay silent, which is why one 5 is expected.
    selector.setDiszi(5);
    QCOMPARE(spy, QList<int>{5});
    QCOMPARE(selector.diszi(), 5);
    selector.setDiszi(3); // no such code: the first entry
    QCOMPARE(selector.diszi(), 1);
    // The fallback to the first entry is a change from 5 to 1, so it is announced like any other.
    QCOMPARE(spy.count(), 2);
    // The user's choice.
    if (combo) {
        selector.combo()->setCurrentIndex(4);
        // QComboBox emits activated() for the user's choice only, not for setCurrentIndex(), so
        // the test emits it itself. The second time nothing has changed and no signal may follow.
        emit selector.combo()->activated(4);
        emit selector.combo()->activated(4);
    } else {
        // The button ids are positions in the list, not codes: 4 is the fifth entry, "6er Kunst",
        // with code 6. Code 4 would have been "4er Kunst".
        selector.buttons()->button(4)->click();
        selector.buttons()->button(4)->click();
    }
    QCOMPARE(spy, (QList<int>{5, 1, 6}));
}

void TestSelectors::disciplineComboWidth()
{
    DisziplinArtSelector empty(nullptr, {}, 1, true);
    // Without entries there is no code to fall back on, so the result is 0 although 1 was asked
    // for.
    QCOMPARE(empty.diszi(), 0);
    DisziplinArtSelector selector(nullptr, sixDisciplines, 1, true);
    const int x = selector.combo()->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // The longest texts, such as "4er Einrad", have ten characters; the box must leave room for
    // that many and some space beside them.
    QVERIFY(selector.combo()->minimumWidth() >= x * 10 + 18);
    DalvoComboBox box(nullptr, "box");
    QCOMPARE(box.objectName(), QStringLiteral("box"));
    box.setMinimumWidth(500);
    box.adjustMinimumWidth(0);
    box.addItems({"a", "bb"});
    // A minimum width set by hand is a lower limit: neither adjusting with 0 nor adding short
    // entries may reduce it.
    QCOMPARE(box.minimumWidth(), 500);
    QCOMPARE(box.count(), 2);
}

// The selectors are widgets, and paged reading needs event handling, so a full QApplication is
// created here.
QTEST_MAIN(TestSelectors)
#include "TestSelectors.moc"
