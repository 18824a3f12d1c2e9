// The athlete tables on a small registration database: choices by club,
// role and team, choosing and emptying rows through the editor, and members
// outside the current choices, which keep their ids, unlike removed persons.

#include "widgets/ACAthleteSelectionTable.h"
#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Return commits the edit, and processEvents() delivers what was queued by it. Widgets given to
// deleteLater() may survive that call, so their deletion is forced here; otherwise the next
// openEditor() could find the old combo box.
void commit(QComboBox *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Unlike a fixture rebuilt for each test, one database serves all of them, so persons added by a
// test stay unless it removes them. Tests run in the order of their declaration, and exact
// expectations depend on that.
class TestAthleteSelectionTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newTableIsEmpty();
    void choicesByClubAndRole_data();
    void choicesByClubAndRole();
    void choosingShowsThePerson();
    void emptyingARowThroughTheEditor();
    void memberOutsideChoicesIsKept_data();
    void memberOutsideChoicesIsKept();
    void removedPersonLeavesItsRow();
    void teamMembersAsChoices();
    // Leaves Fritz in club B for good. It has to run after choicesByClubAndRole(), which expects
    // Bert as that club's only athlete.
    void choicesFollowNewPersons();

private:
    int addPerson(const QString &name, int club, int roles, const QString &uci = QString());
    QComboBox *openEditor(AthleteSelectionTable &table, int row);

    // Declared before the database, so it is destroyed after it and the directory outlasts the
    // database object.
    TestSupport::TempDir m_dir;
    MeldeListeDB m_db;
    int m_clubA = 0;
    int m_clubB = 0;
    int m_anna = 0;
    int m_bert = 0;
    int m_carl = 0;
    int m_judge = 0;
    int m_team = 0;
};

// All persons share surname and birth date, so only the given name tells them apart and sets their
// order in the choices.
int TestAthleteSelectionTable::addPerson(const QString &name, int club, int roles, const QString &uci)
{
    Athlete person;
    person.setVorname(name);
    person.setNachname(QStringLiteral("Muster"));
    person.birthDate = QDate(2004, 5, 17);
    person.clubID = club;
    person.attributes = roles;
    person.uciId = uci;
    return m_db.insertAthlete(person);
}

void TestAthleteSelectionTable::initTestCase()
{
    QVERIFY(m_db.open(m_dir.path(QStringLiteral("TessroMelde.ldb")), false));
    DalvoProps::instance()->setDB(&m_db);
    Club a;
    a.setName(QStringLiteral("RSV Alpha"));
    m_clubA = m_db.insertVerein(a);
    Club b;
    b.setName(QStringLiteral("RV Beta"));
    m_clubB = m_db.insertVerein(b);
    m_anna = addPerson(QStringLiteral("Anna"), m_clubA, Athlete::RoleAthlete, QStringLiteral("10012345678"));
    m_bert = addPerson(QStringLiteral("Bert"), m_clubB, Athlete::RoleAthlete);
    // Has both roles and must still be offered as an athlete. Dora, with the commissaire role
    // alone, must not be.
    m_carl = addPerson(QStringLiteral("Carl"), m_clubA, Athlete::RoleAthlete | Athlete::RoleCommissaire);
    m_judge = addPerson(QStringLiteral("Dora"), m_clubA, Athlete::RoleCommissaire);
    QVERIFY(m_anna > 0 && m_bert > 0 && m_carl > 0 && m_judge > 0);
    ACTeamData team;
    team.setName(QStringLiteral("Duo"));
    team.discipline = 2;
    // Bert competes and Anna is the substitute, an order teamMembersAsChoices() expects to see
    // again. Carl is left out on purpose and serves as the outsider.
    team.athletes = {m_bert};
    team.substitutes = {m_anna};
    m_team = m_db.insertTeam(team);
    QVERIFY(m_team > 0);
}

// Column 1 is the one with choices. The view creates its editor as a child of the viewport, where
// it is looked up; the result is null if no editor opened.
QComboBox *TestAthleteSelectionTable::openEditor(AthleteSelectionTable &table, int row)
{
    table.setCurrentCell(row, 1);
    table.edit(table.currentIndex());
    return table.viewport()->findChild<QComboBox *>();
}

void TestAthleteSelectionTable::newTableIsEmpty()
{
    AthleteSelectionTable table(&m_db, 6);
    // Rows that were never set read -1, whereas rows emptied or left over by setValues() read 0.
    QCOMPARE(table.values(), QList<int>({-1, -1, -1, -1, -1, -1}));
    // The first entry is blank and stands for an empty row, so persons start at index 1 and the
    // choices are one longer than the list of persons.
    QCOMPARE(table.choices(1).first(), QString());
    QVERIFY(table.choices(0).isEmpty());
    QVERIFY(table.choices(2).isEmpty());
}

void TestAthleteSelectionTable::choicesByClubAndRole_data()
{
    // Not a database id but a code that the test translates: 1 for club A, 2 for club B, 0 for no
    // filter.
    QTest::addColumn<int>("club");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("every club") << 0 << QStringList({"Anna", "Bert", "Carl"});
    QTest::newRow("club A") << 1 << QStringList({"Anna", "Carl"});
    QTest::newRow("club B") << 2 << QStringList({"Bert"});
}

void TestAthleteSelectionTable::choicesByClubAndRole()
{
    QFETCH(int, club);
    QFETCH(QStringList, offered);
    AthleteSelectionTable table(&m_db, 4);
    table.setSingleClub(club == 1 ? m_clubA : club == 2 ? m_clubB : 0);
    QStringList firstNames;
    // Strips surname and comma, so the test doesn't depend on how displayName() arranges them:
    // "Muster, Anna" and "Anna Muster" both become "Anna".
    for (const Athlete &person : table.choiceList())
        firstNames << person.displayName().remove(QStringLiteral("Muster")).remove(QLatin1Char(',')).trimmed();
    QCOMPARE(firstNames, offered);
    QCOMPARE(table.choices(1).size(), offered.size() + 1);
}

void TestAthleteSelectionTable::choosingShowsThePerson()
{
    AthleteSelectionTable table(&m_db, 6);
    table.setSingleClub(m_clubA);
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    // Picks entry 1 for row 0. Entry 0 is the blank one, so this is Anna, the first athlete of
    // club A.
    table.selected(0, 1, 1);
    QCOMPARE(table.value(0), m_anna);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("10012345678"));
    QCOMPARE(table.item(0, 1)->text(), table.choiceList().first().displayName());
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("2004"));
    // Three cells get new text, but the owner must hear of a single change.
    QCOMPARE(changes.count(), 1);
}

void TestAthleteSelectionTable::emptyingARowThroughTheEditor()
{
    AthleteSelectionTable table(&m_db, 6);
    table.setValues({m_anna, m_carl});
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table, TestSupport::LongWaitMs));
    // Created after setValues(), so it counts only what the editor causes.
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    QComboBox *editor = openEditor(table, 1);
    QVERIFY(editor);
    editor->lineEdit()->clear();
    commit(editor);
    QCOMPARE(table.values(), QList<int>({m_anna, 0, 0, 0, 0, 0}));
    QCOMPARE(table.item(1, 1)->text(), QString());
    QCOMPARE(changes.count(), 1);
}

// A member that the current choices lack (another club, not in the team)
// keeps its id and is shown in italics until the user picks another entry;
// opening its cell and leaving it unchanged keeps it as well.
void TestAthleteSelectionTable::memberOutsideChoicesIsKept_data()
{
    // Here 1 selects club B, unlike in choicesByClubAndRole_data(). Either way Carl is outside the
    // choices while Bert is inside, being of club B and in the team.
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("byTeam");
    QTest::newRow("other club") << 1 << false;
    QTest::newRow("not in the team") << 0 << true;
}

void TestAthleteSelectionTable::memberOutsideChoicesIsKept()
{
    QFETCH(int, filter);
    QFETCH(bool, byTeam);
    const int outsider = m_carl;
    ACAthleteSelectionTable table(&m_db, 4);
    // Set while Carl is still among the choices. The filter applied afterwards must not clear him.
    table.setValues({m_bert, outsider});
    if (filter == 1)
        table.setSingleClub(m_clubB);
    if (byTeam)
        table.setSingleTeam(m_team);
    table.updateAll();
    QCOMPARE(table.values(), QList<int>({m_bert, outsider, 0, 0}));
    QVERIFY(table.isOutsideChoices(1));
    QVERIFY(!table.isOutsideChoices(0));
    QVERIFY(table.item(1, 1)->font().italic());
    QVERIFY(!table.item(1, 1)->toolTip().isEmpty());
    QVERIFY(!table.item(0, 1)->font().italic());
    QCOMPARE(table.item(1, 0)->text(), QString());

    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table, TestSupport::LongWaitMs));
    QComboBox *editor = openEditor(table, 1);
    QVERIFY(editor);
    // Commits without touching the text. Carl has no entry in the choices, and the editor must not
    // take that for the blank entry and store 0.
    commit(editor);
    QCOMPARE(table.value(1), outsider);

    editor = openEditor(table, 1);
    QVERIFY(editor);
    editor->lineEdit()->clear();
    commit(editor);
    QCOMPARE(table.value(1), 0);
    QVERIFY(!table.item(1, 1)->font().italic());
}

// Also when another club's person was chosen: the row empties and the
// owner learns of it, so that no record keeps the id.
void TestAthleteSelectionTable::removedPersonLeavesItsRow()
{
    const int emil = addPerson(QStringLiteral("Emil"), m_clubB, Athlete::RoleAthlete);
    ACAthleteSelectionTable table(&m_db, 4);
    table.setValues({m_bert, emil, m_carl});
    // Puts both Bert and Emil outside the choices. Only Emil is then removed from the database, so
    // his row must empty while Bert keeps his id.
    table.setSingleClub(m_clubA);
    QSignalSpy changes(&table, &ComboBoxDelegateTable::valuesChanged);
    QVERIFY(m_db.removeSportler(emil));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(table.values(), QList<int>({m_bert, 0, m_carl, 0}));
    QCOMPARE(table.item(1, 1)->text(), QString());
    QVERIFY(!table.item(1, 1)->font().italic());
    QVERIFY(table.isOutsideChoices(0));

    // An id that no longer exists in the database isn't accepted either: it becomes 0 instead of
    // an outside member.
    table.setValues({emil});
    QCOMPARE(table.values(), QList<int>({0, 0, 0, 0}));
}

void TestAthleteSelectionTable::teamMembersAsChoices()
{
    ACAthleteSelectionTable table(&m_db, 4);
    table.setSingleClub(m_clubA);
    table.setSingleTeam(m_team);
    QList<int> ids;
    for (const Athlete &person : table.choiceList())
        ids << person.ID;
    // The team takes precedence over the club filter set before: Bert is offered although he
    // belongs to club B. Athletes come first, then substitutes.
    QCOMPARE(ids, QList<int>({m_bert, m_anna}));
    // No such team exists. The choices must be empty and not fall back to the club or to everyone.
    table.setSingleTeam(99);
    QVERIFY(table.choiceList().isEmpty());
    table.setSingleTeam(0);
    // Anna, Bert and Carl make three, while club A alone has only two athletes. The lower bound
    // leaves room for persons added by other tests.
    QVERIFY(table.choiceList().size() >= 3);
}

void TestAthleteSelectionTable::choicesFollowNewPersons()
{
    AthleteSelectionTable table(&m_db, 2);
    table.setSingleClub(m_clubB);
    // Counted relative to the present state, so persons from earlier tests don't matter.
    const int before = table.choiceList().size();
    const int added = addPerson(QStringLiteral("Fritz"), m_clubB, Athlete::RoleAthlete);
    QCOMPARE(table.choiceList().size(), before + 1);
    QCOMPARE(table.choiceList().last().ID, added);
    // One more for Fritz and one for the blank entry: if Bert was alone before, the choices now
    // number three.
    QCOMPARE(table.choices(1).size(), before + 2);
}

QTEST_MAIN(TestAthleteSelectionTable)
#include "TestAthleteSelectionTable.moc"
