/*
 * Checks how a DalvoAction places itself in a menu by its number, and what it does with a
 * receiver, a slot and a shortcut. The tests create actions on a local QMenu, then read the result
 * back from the menu: orderOf() turns the numbers stored as action data into one string to
 * compare. Constructing the action is all it takes to insert it, so the order of the new
 * expressions is part of each case. Entries without data show as "-" and do not take part in the
 * ordering.
 */
#include "ui/DalvoAction.h"

#include <QtTest>

#include <QMenu>
#include <QSignalSpy>

// The order of a menu as "position" per entry, "-" for an unnumbered one.
static QString orderOf(const QWidget &menu)
{
    QStringList order;
    const QList<QAction *> actions = menu.actions();
    for (const QAction *action : actions)
        order << (action->data().isValid() ? action->data().toString() : QStringLiteral("-"));
    return order.join(QLatin1Char(' '));
}

class TestDalvoAction : public QObject
{
    Q_OBJECT

public slots:
    // Stands under public slots because QtTest runs private slots as tests, while SLOT(receive())
    // still needs a slot known to moc.
    void receive() { ++received; }

private slots:
    void insertsInAscendingOrder_data();
    void insertsInAscendingOrder();
    void separatorsTakePartOnlyWhenNumbered_data();
    void separatorsTakePartOnlyWhenNumbered();
    void connectsOnlyWithReceiverAndMember_data();
    void connectsOnlyWithReceiverAndMember();
    void shortcutOnlyWhenGiven();
    void targetOwnsTheAction();
    void insertMenuPlacesSubmenu();

private:
    // Calls of receive() since the last reset. One test object serves all rows, so the count would
    // otherwise carry over from row to row.
    int received = 0;
};

// Positions, in the order of creation, and the resulting menu order.
void TestDalvoAction::insertsInAscendingOrder_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("order");
    QTest::newRow("empty menu") << QList<int>{} << "";
    QTest::newRow("one") << QList<int>{5} << "5";
    QTest::newRow("mixed") << QList<int>{10, 99, 1, 12} << "1 10 12 99";
    // Created as 10, 99, 1, 12, 12. The string looks the same whichever 12 comes first, so the
    // test compares the actions themselves for this row.
    QTest::newRow("equal goes before") << QList<int>{10, 99, 1, 12, 12} << "1 10 12 12 99";
    QTest::newRow("descending") << QList<int>{3, 2, 1} << "1 2 3";
    QTest::newRow("negative") << QList<int>{0, -5, 7} << "-5 0 7";
}

void TestDalvoAction::insertsInAscendingOrder()
{
    QFETCH(QList<int>, positions);
    QFETCH(QString, order);
    QMenu menu;
    QList<QAction *> created;
    for (int position : positions)
        created << new DalvoAction(&menu, QString::number(position), position);
    QCOMPARE(orderOf(menu), order);
    // Only the row with equal numbers has five positions. Its second 12 is created.at(4) and
    // belongs at index 2, the first is created.at(3) at index 3.
    if (positions.size() == 5) // the second 12 lands in front of the first
        QCOMPARE(menu.actions().indexOf(created.at(4)), menu.actions().indexOf(created.at(3)) - 1);
}

void TestDalvoAction::separatorsTakePartOnlyWhenNumbered_data()
{
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("order");
    // A new entry goes in front of the first numbered entry that is not smaller. The plain
    // separator has no number and is passed over, so 50 lands right before 99 and stays behind the
    // separator.
    QTest::newRow("plain separator, 50") << false << 50 << "13 - 50 99";
    QTest::newRow("plain separator, 100") << false << 100 << "13 - 99 100";
    // With 98 on the separator it counts like an entry: 50 is below 98 and lands in front of the
    // separator, not behind it.
    QTest::newRow("numbered separator, 50") << true << 50 << "13 50 98 99";
    QTest::newRow("numbered separator, 98") << true << 98 << "13 98 98 99";
}

void TestDalvoAction::separatorsTakePartOnlyWhenNumbered()
{
    QFETCH(bool, numbered);
    QFETCH(int, position);
    QFETCH(QString, order);
    QMenu menu;
    new DalvoAction(&menu, QStringLiteral("a"), 13);
    QAction *separator = menu.addSeparator();
    // The number is set before the next actions are created, since each of them looks for its
    // place at the moment it is constructed.
    if (numbered)
        separator->setData(98);
    new DalvoAction(&menu, QStringLiteral("quit"), 99);
    auto *added = new DalvoAction(&menu, QStringLiteral("new"), position);
    QCOMPARE(orderOf(menu), order);
    if (numbered && position == 98) // before the separator of the same number
        QCOMPARE(menu.actions().indexOf(added), menu.actions().indexOf(separator) - 1);
}

void TestDalvoAction::connectsOnlyWithReceiverAndMember_data()
{
    QTest::addColumn<bool>("withReceiver");
    QTest::addColumn<bool>("withMember");
    QTest::addColumn<int>("calls");
    QTest::newRow("both") << true << true << 1;
    // A null receiver or a null member must leave the action unconnected; triggering it is then
    // harmless and calls nothing.
    QTest::newRow("no receiver") << false << true << 0;
    QTest::newRow("no member") << true << false << 0;
}

void TestDalvoAction::connectsOnlyWithReceiverAndMember()
{
    QFETCH(bool, withReceiver);
    QFETCH(bool, withMember);
    QFETCH(int, calls);
    received = 0;
    QMenu menu;
    auto *action = new DalvoAction(&menu, QIcon(), QStringLiteral("x"), withReceiver ? this : nullptr,
                                   withMember ? SLOT(receive()) : nullptr, QKeySequence(), 1);
    // The slot runs directly within trigger(), as both objects live in the same thread, so the
    // count can be read on the next line without an event loop.
    action->trigger();
    QCOMPARE(received, calls);
}

void TestDalvoAction::shortcutOnlyWhenGiven()
{
    QMenu menu;
    auto *plain = new DalvoAction(&menu, QStringLiteral("plain"), this, SLOT(receive()), QKeySequence(), 1);
    auto *keyed = new DalvoAction(&menu, QStringLiteral("keyed"), this, SLOT(receive()),
                                  QKeySequence(QStringLiteral("Ctrl+F1")), 2);
    // An empty key sequence has to leave the action without any shortcut.
    QVERIFY(plain->shortcut().isEmpty());
    QCOMPARE(keyed->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
}

void TestDalvoAction::targetOwnsTheAction()
{
    auto *menu = new QMenu;
    // QPointer turns null when its object is destroyed, which makes the deletion by the menu
    // visible without touching freed memory.
    QPointer<DalvoAction> action = new DalvoAction(menu, QStringLiteral("x"), 1);
    QCOMPARE(action->parent(), menu);
    delete menu;
    QVERIFY(action.isNull());
}

void TestDalvoAction::insertMenuPlacesSubmenu()
{
    QMenu menu;
    for (int position : {101, 110, 150})
        new DalvoAction(&menu, QString::number(position), position);
    QMenu sub(QStringLiteral("mail"));
    // insertMenu() hands back the submenu's own menuAction() and stores the number in its data, so
    // later insertions can sort against a submenu as against an action. Here 148 goes between 110
    // and 150.
    QAction *action = DalvoAction::insertMenu(&menu, &sub, 148);
    QCOMPARE(action, sub.menuAction());
    QCOMPARE(action->data().toInt(), 148);
    QCOMPARE(orderOf(menu), QStringLiteral("101 110 148 150"));

    QMenu last(QStringLiteral("last"));
    // Larger than every number present, so no entry is found to insert before and the submenu goes
    // to the end.
    DalvoAction::insertMenu(&menu, &last, 500);
    QCOMPARE(orderOf(menu), QStringLiteral("101 110 148 150 500"));
}

QTEST_MAIN(TestDalvoAction)
#include "TestDalvoAction.moc"
