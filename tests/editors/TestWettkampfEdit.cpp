/*
 * Drives the competition editor as a user would, by typing a name, choosing a stored entry and
 * pressing its buttons, and then compares the fields, the database and the dialogs that were
 * raised. Stored competitions are inserted before the editor is built. A fixed clock makes the
 * current day 10 May 2026 in every test, and scripted dialogs stand in for the message boxes, so a
 * test can count questions and answer them in advance.
 */
#include "editors/WettkampfEdit.h"
#include "editors/mysave.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBSelector.h"
#include "../widgets/ListFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the new ID, by which the tests choose the entry or read it back. The place is the same
// for every competition stored here.
int storeCompetition(MeldeListeDB &db, const QString &name, const QDate &day, const QString &organiser)
{
    Competition c;
    c.Name = name;
    c.Ort = QStringLiteral("Ulm");
    c.Veranstalter = organiser;
    c.Datum = day;
    return db.insertCompetition(c);
}

// Sets the edit text of the combo box rather than picking an entry, which is how a name not yet in
// the list gets in.
void typeName(WettkampfEdit &box, const QString &name)
{
    box.chooser()->comboBox()->setEditText(name);
}

void pressSave(WettkampfEdit &box)
{
    // The callers look at the database and the dialogs right after this click, with no event loop
    // in between, so saving has to be finished when click() returns.
    box.findChild<mysave *>()->saveButton()->click();
}

} // namespace

class TestWettkampfEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { clock.reset(new TestSupport::FixedClock(QDate(2026, 5, 10))); }
    // Removes the clock before the next init() makes its own, so two fixed clocks never exist at
    // once.
    void cleanup() { clock.reset(); }
    void newNameIsInsertedWithoutQuestion();
    void onlyOrganiserChangedAsksOneLine();
    void pastCompetitionKeepsItsDay();
    void deletingUnstoredEntryIsRefused();
    void calendarEntryReplacesFields();
    void searchRangeIsTwoDaysEachSide();

private:
    QScopedPointer<TestSupport::FixedClock> clock;
};

void TestWettkampfEdit::newNameIsInsertedWithoutQuestion()
{
    ListFixture::Databases dbs;
    TestSupport::ScriptedDialogs dialogs;
    WettkampfEdit box(nullptr, &dbs.db, true, false);
    typeName(box, QStringLiteral("Pokal  der Stadt"));
    box.placeField()->setText(QStringLiteral("Ulm"));
    pressSave(box);
    QCOMPARE(dialogs.count(), 0);
    QList<Competition> stored;
    QVERIFY(dbs.db.getCompetitions(stored, nullptr));
    QCOMPARE(stored.size(), 1);
    // Typed with two blanks after "Pokal" and stored with one.
    QCOMPARE(stored.first().Name, QStringLiteral("Pokal der Stadt"));
    // No date was entered, so the day comes from the fixed clock.
    QCOMPARE(stored.first().Datum, QDate(2026, 5, 10));
    // After saving, the chooser must stand on the new row; otherwise the editor would still treat
    // the competition as unstored.
    QCOMPARE(box.chooser()->currentId(), stored.first().ID);
}

void TestWettkampfEdit::onlyOrganiserChangedAsksOneLine()
{
    ListFixture::Databases dbs;
    const int id = storeCompetition(dbs.db, QStringLiteral("Cup"), QDate(2026, 6, 1), QStringLiteral("RSV"));
    TestSupport::ScriptedDialogs dialogs;
    WettkampfEdit box(nullptr, &dbs.db, true, false);
    box.chooser()->setCurrentId(id);
    QCOMPARE(box.competition().Datum, QDate(2026, 6, 1));
    box.organiserField()->setText(QStringLiteral("RV Neu"));
    // The answer has to be queued before saving, because the question is raised during the click.
    dialogs.enqueueChoice(0);
    pressSave(box);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("der <b>Veranstalter</b> wurde geändert<br><br><br>")));
    // The dialog text has one line for each changed field. A second "geändert" would mean that an
    // untouched field, such as the date, was taken for a change.
    QCOMPARE(dialogs.lastText().count(QStringLiteral("geändert")), 1);
    Competition stored;
    QVERIFY(dbs.db.getCompetition(stored, id).found());
    QCOMPARE(stored.Veranstalter, QStringLiteral("RV Neu"));
}

void TestWettkampfEdit::pastCompetitionKeepsItsDay()
{
    ListFixture::Databases dbs;
    const int id = storeCompetition(dbs.db, QStringLiteral("Alt"), QDate(2026, 3, 1), QStringLiteral("RSV"));
    TestSupport::ScriptedDialogs dialogs;
    WettkampfEdit box(nullptr, &dbs.db, true, false);
    box.chooser()->setCurrentId(id);
    // 1 March lies before the clock's 10 May; the field must show the stored day and not move it
    // up to the current one.
    QCOMPARE(box.dateField()->date(), QDate(2026, 3, 1));
    pressSave(box);
    QCOMPARE(dialogs.count(), 0); // nothing changed, nothing asked
    Competition stored;
    QVERIFY(dbs.db.getCompetition(stored, id).found());
    QCOMPARE(stored.Datum, QDate(2026, 3, 1));
}

void TestWettkampfEdit::deletingUnstoredEntryIsRefused()
{
    ListFixture::Databases dbs;
    TestSupport::ScriptedDialogs dialogs;
    WettkampfEdit box(nullptr, &dbs.db, true, false);
    // Nothing was chosen or typed, so there is no row to delete and the editor answers with a
    // message.
    box.findChild<mysave *>()->removeButton()->click();
    QCOMPARE(dialogs.lastText(), QStringLiteral("Der Eintrag befindet sich noch nicht in der Datenbank"));
}

void TestWettkampfEdit::calendarEntryReplacesFields()
{
    ListFixture::Databases dbs;
    const int id = storeCompetition(dbs.db, QStringLiteral("Cup"), QDate(2026, 6, 1), QStringLiteral("RSV"));
    WettkampfEdit box(nullptr, &dbs.db, true, false);
    Competition fromCalendar;
    fromCalendar.Name = QStringLiteral("Cup");
    fromCalendar.Ort = QStringLiteral("Bonn");
    fromCalendar.Datum = QDate(2026, 7, 4);
    box.WettkampfSelected(fromCalendar);
    // The calendar entry is matched by its name: "Cup" selects the stored row although place and
    // date differ.
    QCOMPARE(box.chooser()->currentId(), id);
    QCOMPARE(box.competition().Ort, QStringLiteral("Bonn"));
    // The calendar entry has no organiser, and the stored "RSV" must not remain: the fields are
    // replaced, not merged.
    QCOMPARE(box.competition().Veranstalter, QString());
    QCOMPARE(box.competition().Datum, QDate(2026, 7, 4));
    fromCalendar.Name = QStringLiteral("Neu");
    box.WettkampfSelected(fromCalendar);
    // No stored competition is called "Neu", so the choice falls back to 0 and the editor holds an
    // unstored entry.
    QCOMPARE(box.chooser()->currentId(), 0);
    QCOMPARE(box.competition().Name, QStringLiteral("Neu"));
}

void TestWettkampfEdit::searchRangeIsTwoDaysEachSide()
{
    // Both ends are given as days: 10 May yields 8 May and 12 May.
    const auto range = WettkampfEdit::searchRange(QDate(2026, 5, 10));
    QCOMPARE(range.first, QDate(2026, 5, 8));
    QCOMPARE(range.second, QDate(2026, 5, 12));
}

QTEST_MAIN(TestWettkampfEdit)
#include "TestWettkampfEdit.moc"
