/*
 * Checks the duplicate search of the record list and the optional ownership of the pointer list. A
 * small Item record stands for real ones, and its traits supply the words for the messages.
 * ScriptedDialogs answers message boxes with the queued buttons and records them, so a test can
 * count the questions and read their texts. Counted objects keep a tally of living instances,
 * which shows what the pointer list has deleted.
 */
#include "db/DalvoDBList.h"
#include "db/OwningPtrList.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// A record that is the same when its names are equal and similar when
// their first letters are.
struct Item
{
    int ID = 0;
    QString name;
    bool isSame(const Item &other) const { return name == other.name; }
    // Both names must be non-empty, as at(0) needs a valid index.
    bool isSimilar(const Item &other) const { return name.at(0) == other.name.at(0); }
};

struct Counted
{
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

} // namespace

// The specialisation has to be declared before DalvoDBList<Item> is first used. Its word appears
// in the messages, as in "Verein 'TSV Gamma' existiert bereits!".
template<>
struct DalvoDBListTraits<Item>
{
    static const char *kindWord() { return "Verein"; }
    static QString displayText(const Item &item) { return item.name; }
};

class TestRecordLists : public QObject
{
    Q_OBJECT

private slots:
    void emptyListFindsNothing();
    void ownRecordIsNotItsDuplicate();
    void findSameShowsMessage();
    void findSimilarAsksInTurn_data();
    void findSimilarAsksInTurn();
    void findExistingIDAsksOnlyWhenNothingIsSame();
    void owningListDeletesOnlyWhenOwning();
    void owningListWalk();
};

namespace {
// "RSV Alpha" and "RSV Beta" share their first letter and so are both similar to "RSV Delta"; "TSV
// Gamma" is not.
DalvoDBList<Item> sampleList()
{
    DalvoDBList<Item> list;
    list.append({1, QStringLiteral("RSV Alpha")});
    list.append({2, QStringLiteral("RSV Beta")});
    list.append({3, QStringLiteral("TSV Gamma")});
    return list;
}
} // namespace

void TestRecordLists::emptyListFindsNothing()
{
    TestSupport::ScriptedDialogs dialogs;
    const DalvoDBList<Item> list;
    const Item item{0, QStringLiteral("RSV Alpha")};
    QVERIFY(!list.findSame(item, true));
    QVERIFY(!list.findSimilar(item));
    QCOMPARE(list.findExistingID(item, true), 0);
    QCOMPARE(dialogs.count(), 0);
}

void TestRecordLists::ownRecordIsNotItsDuplicate()
{
    TestSupport::ScriptedDialogs dialogs;
    DalvoDBList<Item> list = sampleList();
    // The equal entry has the same ID and is therefore the record itself, not a duplicate. Once
    // entry 4 with the same name is added, that one is found.
    QVERIFY(!list.findSame({1, QStringLiteral("RSV Alpha")}, false));
    list.append({4, QStringLiteral("RSV Alpha")});
    const Item *found = list.findSame({1, QStringLiteral("RSV Alpha")}, false);
    QVERIFY(found);
    QCOMPARE(found->ID, 4);
    QCOMPARE(dialogs.count(), 0);
}

void TestRecordLists::findSameShowsMessage()
{
    TestSupport::ScriptedDialogs dialogs;
    const DalvoDBList<Item> list = sampleList();
    const Item *found = list.findSame({0, QStringLiteral("TSV Gamma")}, true);
    QVERIFY(found);
    QCOMPARE(found->ID, 3);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("findSame"));
    QCOMPARE(dialogs.lastText(), QStringLiteral("Verein 'TSV Gamma' existiert bereits!\n"));
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
}

void TestRecordLists::findSimilarAsksInTurn_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("foundId");
    QTest::newRow("yes to the first") << QList<int>{QMessageBox::Yes} << 1 << 1;
    // The entries are offered in list order: No to Alpha leads to Beta, and Yes there returns ID
    // 2. After two refusals nothing is found, shown as 0.
    QTest::newRow("no, then yes") << QList<int>{QMessageBox::No, QMessageBox::Yes} << 2 << 2;
    QTest::newRow("no to both") << QList<int>{QMessageBox::No, QMessageBox::No} << 2 << 0;
}

void TestRecordLists::findSimilarAsksInTurn()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(int, foundId);
    TestSupport::ScriptedDialogs dialogs;
    for (int answer : answers)
        dialogs.enqueue(QMessageBox::StandardButton(answer));
    const DalvoDBList<Item> list = sampleList();
    const Item *found = list.findSimilar({0, QStringLiteral("RSV Delta")});
    QCOMPARE(found ? found->ID : 0, foundId);
    QCOMPARE(dialogs.count(), questions);
    // The first question concerns RSV Alpha in each row, so its text and buttons can be checked
    // once for all answers. No is the default button.
    const DialogRequest &first = dialogs.requests.first();
    QCOMPARE(first.title, QStringLiteral("findSimilar"));
    QCOMPARE(first.text, QStringLiteral("Die Verein <b>RSV Delta</b> und <b>RSV Alpha</b> sind sehr "
                                        "ähnlich.<p>Handelt es sich um den gleichen Verein ?"));
    QCOMPARE(first.icon, QMessageBox::Question);
    QCOMPARE(first.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(first.defaultButton, QMessageBox::No);
}

void TestRecordLists::findExistingIDAsksOnlyWhenNothingIsSame()
{
    TestSupport::ScriptedDialogs dialogs;
    const DalvoDBList<Item> list = sampleList();
    // An equal record gives its ID without a question, even though asking is allowed.
    QCOMPARE(list.findExistingID({0, QStringLiteral("RSV Beta")}, true), 2);
    QCOMPARE(dialogs.count(), 0);
    // With asking switched off, similar records are not offered and the result is 0.
    QCOMPARE(list.findExistingID({0, QStringLiteral("RSV Delta")}, false), 0);
    QCOMPARE(dialogs.count(), 0);
    dialogs.enqueue(QMessageBox::No);
    dialogs.enqueue(QMessageBox::Yes);
    QCOMPARE(list.findExistingID({0, QStringLiteral("RSV Delta")}, true), 2);
    QCOMPARE(dialogs.count(), 2);
}

void TestRecordLists::owningListDeletesOnlyWhenOwning()
{
    Counted::alive = 0;
    Counted *kept = new Counted;
    {
        OwningPtrList<Counted> list;
        list.append(kept);
        // Without autoDelete, neither clear() nor the list's destructor deletes the object, so one
        // stays alive and the test has to delete it.
        list.clear();
        QVERIFY(list.isEmpty());
    }
    QCOMPARE(Counted::alive, 1);
    delete kept;
    {
        OwningPtrList<Counted> list;
        list.autoDelete = true;
        list.append(new Counted);
        // A null entry is allowed and must not disturb the deletion of its neighbours.
        list.append(nullptr);
        list.append(new Counted);
        QCOMPARE(Counted::alive, 2);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(Counted::alive, 0);
        // This object is left in the list so that the destructor has something to delete.
        list.append(new Counted);
    }
    QCOMPARE(Counted::alive, 0);
}

void TestRecordLists::owningListWalk()
{
    OwningPtrList<Counted> list;
    list.autoDelete = true;
    QVERIFY(!list.first());
    Counted *a = new Counted;
    Counted *b = new Counted;
    list.append(a);
    list.append(b);
    QCOMPARE(list.first(), a);
    QCOMPARE(list.next(), b);
    QVERIFY(!list.next());
    // Reaching the end leaves current at the size of the list. Further calls of next() return null
    // and do not move it on.
    QCOMPARE(list.current, 2);
    QVERIFY(!list.next());
    QCOMPARE(list.current, 2);
}

QTEST_MAIN(TestRecordLists)
#include "TestRecordLists.moc"
