/*
 * Checks the panel that shows one box per team discipline and keeps each state under its own
 * STARTGEMEINSCHAFT_ key. With nothing stored, all boxes must be ticked; a click must write 0 or 1
 * at once, without a separate save.
 */
#include "StoredValues.h"
#include "editors/StartgemeinschaftEdit.h"

#include "EditorFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QtTest>

using namespace EditorFixture;

class TestStartgemeinschaftEdit : public QObject
{
    Q_OBJECT

private slots:
    void newDatabaseAllowsEveryTeamDiscipline()
    {
        Databases dbs;
        QVERIFY(dbs.ok);
        StartgemeinschaftEdit panel(nullptr, &dbs.rules);
        // Button ids are discipline ids. Discipline 1 is ridden by a single athlete, so it has no
        // box.
        QVERIFY(!panel.buttons()->button(1));
        const QList<QAbstractButton *> boxes = panel.buttons()->buttons();
        // Without this check an empty panel would pass the loop below.
        QVERIFY(!boxes.isEmpty());
        for (QAbstractButton *box : boxes)
            QVERIFY2(box->isChecked(), qPrintable(box->text()));
    }

    void eachClickTogglesTheStoredKey()
    {
        Databases dbs;
        StartgemeinschaftEdit panel(nullptr, &dbs.rules);
        QAbstractButton *box = panel.buttons()->button(5);
        QVERIFY(box);
        // The box starts ticked, so the first click stores 0 and the second 1.
        box->click();
        QCOMPARE(StoredValues::setting("STARTGEMEINSCHAFT_5", ""), QStringLiteral("0"));
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(StoredValues::setting("STARTGEMEINSCHAFT_5", ""), QStringLiteral("1"));
        QVERIFY(box->isChecked());
    }
};

QTEST_MAIN(TestStartgemeinschaftEdit)
#include "TestStartgemeinschaftEdit.moc"
