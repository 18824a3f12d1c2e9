// The rulebook that the build puts into the program's German language folder.

#include "StoredValues.h"
#include "files/Clock.h"
#include "rulebook/ReglementDB.h"
#include "TestSupport.h"

#include <QtTest>

class TestProgramRulebook : public QObject
{
    Q_OBJECT

private slots:
    void opensAndIsValidToday();

private:
    TestSupport::ScriptedDialogs m_dialogs;
};

void TestProgramRulebook::opensAndIsValidToday()
{
    const QString path = QStringLiteral(PROGRAM_RULEBOOK);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(QFile::exists(QFileInfo(path).dir().filePath(QStringLiteral("lang.txt"))));
    ReglementDB rules;
    QVERIFY(rules.open(path, true));
    QCOMPARE(StoredValues::magic(rules), int(DalvoDB::ReglementMagic));
    QVERIFY(rules.isNewRules());
    // Valid today: the rule year has begun and has not run out.
    const int year = Clock::today().year();
    QVERIFY(rules.ruleYear() <= year);
    QVERIFY(rules.ruleYear() + rules.validityYears() > year);
    QCOMPARE(rules.getDisziplinen().size(), 6);
    ACFigureList figures;
    QVERIFY(rules.getUebungen(&figures, nullptr));
    QVERIFY(!figures.isEmpty());
    QCOMPARE(m_dialogs.count(), 0);
}

QTEST_MAIN(TestProgramRulebook)
#include "TestProgramRulebook.moc"
