/*
 * Checks the openers through which lists get their editors: it installs them, asks the shared
 * instance for a person, team and club editor on a small database, and compares class and record
 * id. A second install with a callback then covers the sheet editor.
 */
#include "app/RecordEditorOpeners.h"

#include "widgets/DalvoDialog.h"
#include "../widgets/ListFixture.h"

#include <QtTest>

using namespace ListFixture;

class TestRecordEditorOpeners : public QObject
{
    Q_OBJECT

private slots:
    void listsReachTheEditors()
    {
        TestSupport::ScriptedDialogs dialogs;
        Databases dbs;
        QVERIFY(dbs.ok);
        MeldeFixture::addClub(dbs.db, 1, QStringLiteral("RV Alpha"));
        MeldeFixture::addPerson(dbs.db, 7, QStringLiteral("Anna"), QStringLiteral("Meier"), 1);
        EditorOpeners *previous = EditorOpeners::instance();
        installEditorOpeners();
        EditorOpeners *openers = EditorOpeners::instance();
        // Declared after dbs, the three editors are destroyed before the databases they were
        // given.
        QScopedPointer<DalvoDialog> person(openers->openPersonEditor(&dbs.db, nullptr, 7, false, 0));
        QScopedPointer<DalvoDialog> team(openers->openTeamEditor(&dbs.db, &dbs.rules, 0, false));
        QScopedPointer<DalvoDialog> club(openers->openClubEditor(&dbs.db, nullptr, 1, false));
        // metaObject() is virtual, so it names the real class behind the DalvoDialog pointer.
        QCOMPARE(person->metaObject()->className(), "SportlerEdit");
        QCOMPARE(person->id(), 7);
        QCOMPARE(team->metaObject()->className(), "TeamEdit");
        QCOMPARE(club->metaObject()->className(), "VereinEdit");
        QCOMPARE(club->id(), 1);
        // Installed without a callback, the openers return null for a sheet.
        QVERIFY(!openers->openSheetEditor(&dbs.db, &dbs.rules, 1, false, false));
        int asked = 0;
        installEditorOpeners([&asked](AddressDB *, void *, int id, bool, bool) {
            asked = id;
            return nullptr;
        });
        // Fetched anew, since openers still points to the instance from before the second install.
        EditorOpeners::instance()->openSheetEditor(&dbs.db, &dbs.rules, 5, false, false);
        QCOMPARE(asked, 5);
        EditorOpeners::install(previous);
    }
};

QTEST_MAIN(TestRecordEditorOpeners)
#include "TestRecordEditorOpeners.moc"
