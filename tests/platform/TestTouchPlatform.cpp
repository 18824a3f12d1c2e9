/*
 * Checks how the platform layer chooses the input module for touch typing. The first and last
 * tests ask the shared instance() and so see the real plug-ins and environment, while the
 * table-driven one hands requestVirtualKeyboard() a ListedKeys object whose key list it fills
 * itself. The tests share QT_IM_MODULE, which the two that set it unset again at their end.
 */
#include "platform/TouchPlatform.h"

#include <QtTest>

namespace {

class ListedKeys : public TouchPlatform
{
public:
    QStringList inputContextKeys() const override { return keys; }
    QStringList keys;
};

} // namespace

class TestTouchPlatform : public QObject
{
    Q_OBJECT

private slots:
    void systemListsInstalledPlugins();
    void keyboardModuleOnlyWithItsPlugin_data();
    void keyboardModuleOnlyWithItsPlugin();
    void requestedModuleFromEnvironment();
};

// Debian ships the compose plug-in with qtbase; the on-screen keyboard's
// plug-in does not exist here, so touch mode stays off.
void TestTouchPlatform::systemListsInstalledPlugins()
{
    const QStringList keys = TouchPlatform::instance()->inputContextKeys();
    QVERIFY2(keys.contains(QStringLiteral("compose")), qPrintable(keys.join(',')));
    QVERIFY(!keys.contains(QLatin1String(TouchPlatform::virtualKeyboardKey())));
    // Being listed is not enough: no context is expected for this key.
    QVERIFY(!TouchPlatform::instance()->createInputContext(QStringLiteral("compose")));
}

void TestTouchPlatform::keyboardModuleOnlyWithItsPlugin_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("module");
    QTest::newRow("plug-in installed") << QStringList{"compose", "vkim"} << QByteArray("vkim");
    QTest::newRow("no plug-in: IBus stays") << QStringList{"compose", "ibus"} << QByteArray("ibus");
}

void TestTouchPlatform::keyboardModuleOnlyWithItsPlugin()
{
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, module);
    // Both rows start from ibus, so the second one shows that a refused request leaves the
    // variable as it was.
    qputenv("QT_IM_MODULE", "ibus");
    ListedKeys platform;
    platform.keys = keys;
    QCOMPARE(TouchPlatform::requestVirtualKeyboard(platform), module == "vkim");
    QCOMPARE(qgetenv("QT_IM_MODULE"), module);
    qunsetenv("QT_IM_MODULE");
}

void TestTouchPlatform::requestedModuleFromEnvironment()
{
    qputenv("QT_IM_MODULE", "vkim");
    QCOMPARE(TouchPlatform::instance()->requestedInputModule(), QStringLiteral("vkim"));
    qunsetenv("QT_IM_MODULE");
    QVERIFY(TouchPlatform::instance()->requestedInputModule().isEmpty());
}

QTEST_MAIN(TestTouchPlatform)
#include "TestTouchPlatform.moc"
