// The steps the person, team and club editors share, run on each of them:
// the next record after unsaved changes, and the record deleted elsewhere.

#include "TestSupport.h"
#include "editors/SportlerEdit.h"
#include "editors/TeamEdit.h"
#include "editors/VereinEdit.h"
#include "EditorFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace EditorFixture;

// Runs the same two steps on three editors: moving on to the next record with a change still
// unsaved, and losing the stored record while its editor is open. A kind string picks the editor
// in openChanged() and the matching record in remove(). Answers to message boxes are queued before
// the step that raises them, and the checks then look at the number of boxes shown, the last text
// and the state of the editor. Each data row gets its own databases from init(), so a record
// deleted in one row is there again in the next.
class TestRecordEditorSteps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { databases.reset(); }

    void nextRecordAfterUnsavedChanges_data();
    void nextRecordAfterUnsavedChanges();
    void removedRecordDiscardedClosesWithoutAsking_data();
    void removedRecordDiscardedClosesWithoutAsking();
    void removedClubKeptIsStoredAnew();

private:
    DalvoDialog *openChanged(const QString &kind);
    bool remove(const QString &kind);
    // The reference is valid only between init() and cleanup(), as the scripted dialogs belong to
    // the databases object.
    TestSupport::ScriptedDialogs &dialogs() { return databases->dialogs; }
    std::unique_ptr<Databases> databases;
    // Given by the database when init() stores the team, unlike the fixed ids 11 and 3 of the
    // person and the club.
    int teamId = 0;
};

// Holds an umlaut, so the tests turn it into a QString with fromUtf8() before comparing.
static const char *const removedText = "Der Datensatz wurde in der Datenbank gelöscht!";

// Club 3 has no members, so it may be deleted.
void TestRecordEditorSteps::init()
{
    databases.reset(new Databases);
    QVERIFY(databases->ok);
    addClubsAndAthletes(databases->db);
    QVERIFY(storeClub(databases->db, 3, QStringLiteral("RC Gamma"), QStringLiteral("GER")));
    teamId = MeldeFixture::addTeam(databases->db, QStringLiteral("Vierer"), 4, {7, 8, 9, 10});
    QVERIFY(teamId > 0);
}

// An editor on a stored record (person 11, the team, club 3) with a change not saved.
DalvoDialog *TestRecordEditorSteps::openChanged(const QString &kind)
{
    MeldeListeDB *db = &databases->db;
    if (kind == QLatin1String("person")) {
        SportlerEdit *editor = openPersonEditor(db, nullptr, 11, false, 0);
        editor->firstNameInput()->setText(QStringLiteral("Erika"));
        return editor;
    }
    if (kind == QLatin1String("team")) {
        TeamEdit *editor = openTeamEditor(db, &databases->rules, teamId, false);
        editor->nameInput()->setText(QStringLiteral("Vierer neu"));
        return editor;
    }
    // Whatever is neither "person" nor "team" ends here; remove() falls through to the club in the
    // same way, so both must know the same kinds.
    VereinEdit *editor = openClubEditor(db, nullptr, 3, false);
    // The name is changed in the edited club itself, not through an input field; isModified() has
    // to notice this too.
    editor->editedClub().setName(QStringLiteral("RC Delta"));
    return editor;
}

bool TestRecordEditorSteps::remove(const QString &kind)
{
    if (kind == QLatin1String("person"))
        return databases->db.removeSportler(11);
    if (kind == QLatin1String("team"))
        return databases->db.removeTeam(teamId);
    return databases->db.removeVerein(3);
}

void TestRecordEditorSteps::nextRecordAfterUnsavedChanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    // Three kinds with two answers each give six rows, such as "team, cancelled".
    for (const char *kind : {"person", "team", "club"}) {
        QTest::addRow("%s, cancelled", kind) << kind << int(QMessageBox::Abort) << false;
        QTest::addRow("%s, changes dropped", kind) << kind << int(QMessageBox::Discard) << true;
    }
}

void TestRecordEditorSteps::nextRecordAfterUnsavedChanges()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    DalvoDialog *editor = openChanged(kind);
    // Noted before the step, because the editor's own id may be 0 afterwards.
    const int id = editor->id();
    QVERIFY(id > 0);
    QVERIFY(editor->isModified());
    // Must be queued before editNext runs, since the question comes up during that call.
    dialogs().enqueue(QMessageBox::StandardButton(answer));
    // Called by name through the meta-object, which works on the common base pointer; an unknown
    // name returns false and fails here.
    QVERIFY(QMetaObject::invokeMethod(editor, "editNext"));
    QCOMPARE(dialogs().count(), 1);
    QVERIFY(dialogs().lastText().startsWith(QStringLiteral("Die Daten wurden bearbeitet")));
    // Id 0 stands for an editor emptied for a new record. After Abort the club editor still holds
    // 3, after Discard it holds 0.
    QCOMPARE(editor->id(), cleared ? 0 : id);
    if (!cleared)
        QVERIFY(editor->isModified());
    QVERIFY(editor->isVisible());
}

void TestRecordEditorSteps::removedRecordDiscardedClosesWithoutAsking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("person") << "person";
    QTest::newRow("team") << "team";
    QTest::newRow("club") << "club";
}

// The shown changes are given up with the record: no question about them follows.
void TestRecordEditorSteps::removedRecordDiscardedClosesWithoutAsking()
{
    QFETCH(QString, kind);
    // The editor may be destroyed when it closes. QPointer then turns null, where a plain pointer
    // would dangle.
    QPointer<DalvoDialog> editor = openChanged(kind);
    dialogs().enqueue(QMessageBox::Discard);
    dialogs().enqueue(QMessageBox::Abort); // would keep the window open
    QVERIFY(remove(kind));
    // Counts the boxes shown, not the answers queued: two are waiting, but only the notice about
    // the deletion may have used one.
    QCOMPARE(dialogs().count(), 1);
    QVERIFY(dialogs().lastText().startsWith(QString::fromUtf8(removedText)));
    // Closing may need the event loop, so the check is repeated until the timeout. isNull() comes
    // first to keep a destroyed editor from being dereferenced.
    QTRY_VERIFY_WITH_TIMEOUT(editor.isNull() || !editor->isVisible(), TestSupport::LongWaitMs);
}

void TestRecordEditorSteps::removedClubKeptIsStoredAnew()
{
    DalvoDialog *editor = openChanged(QStringLiteral("club"));
    dialogs().enqueue(QMessageBox::Save);
    QVERIFY(remove(QStringLiteral("club")));
    QCOMPARE(dialogs().count(), 1);
    QVERIFY(dialogs().lastText().startsWith(QString::fromUtf8(removedText)));
    // The club's id is read from the editor again and need not be 3; the lookup below uses
    // whatever id it holds now.
    QVERIFY(editor->id() > 0);
    QVERIFY(!editor->isModified());
    Club stored;
    QVERIFY(databases->db.getVerein(stored, editor->id()).found());
    QCOMPARE(stored.Name, QStringLiteral("RC Delta"));
    QVERIFY(editor->isVisible());
}

QTEST_MAIN(TestRecordEditorSteps)
#include "TestRecordEditorSteps.moc"
