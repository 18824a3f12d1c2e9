/*
 * Checks how touch operation is decided and what follows from it: the virtual keyboard's context,
 * the sizes in the style sheet, the style, the font and the arrow picture. The decision runs
 * against a fake platform and scripted dialogs, so neither a touch screen nor a user is needed. It
 * is made once and then kept for the whole run, which is why init() resets it before each test
 * function and data row. The remaining tests call functions that work from their arguments, apart
 * from the arrow picture, which is written to the cache folder.
 */
#include "ui/TouchInput.h"
#include "ui/TouchStyle.h"
#include "FakeTouchPlatform.h"
#include "TestSupport.h"

#include <QtTest>

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

class TestTouchInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void check_data();
    void check();
    void decision_data();
    void decision();
    void questionAtMostOncePerRun();
    void pluginListedButNotCreated();
    void strutAt96Dpi();
    void styleSheetSizes();
    void styleChoice_data();
    void styleChoice();
    void fontGrowth_data();
    void fontGrowth();
    void arrowPictureInCacheFolder();
};

void TestTouchInput::initTestCase()
{
    // Redirects the standard locations to test folders, so that the arrow picture does not land in
    // the user's real cache.
    QStandardPaths::setTestModeEnabled(true);
}

void TestTouchInput::init()
{
    resetTouchDecision();
}

void TestTouchInput::check_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("screens");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<int>("result");
    QTest::newRow("module not requested") << "" << 1 << true << int(TouchCheck::NotRequested);
    QTest::newRow("other module") << "ibus" << 1 << true << int(TouchCheck::NotRequested);
    // The module name is compared exactly, so this counts as a different module.
    QTest::newRow("case matters") << "VKIM" << 1 << true << int(TouchCheck::NotRequested);
    QTest::newRow("touch pad only") << "vkim" << 0 << true << int(TouchCheck::NoTouchScreen);
    QTest::newRow("plugin missing") << "vkim" << 1 << false << int(TouchCheck::PluginMissing);
    QTest::newRow("all there") << "vkim" << 2 << true << int(TouchCheck::Ask);
}

void TestTouchInput::check()
{
    QFETCH(QString, module);
    QFETCH(int, screens);
    QFETCH(bool, plugin);
    QFETCH(int, result);
    FakeTouchPlatform platform;
    platform.module = module;
    platform.screens = screens;
    // One device more than touch screens: with 0 screens there is still a touch device, which must
    // not count as a screen.
    platform.devices = screens + 1;
    if (!plugin)
        platform.keys.removeAll(QStringLiteral("vkim"));
    QCOMPARE(int(touchCheck(platform)), result);
}

void TestTouchInput::decision_data()
{
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<int>("answer"); // button index, -1 closed
    QTest::addColumn<bool>("touch");
    QTest::addColumn<int>("boxes");
    QTest::newRow("tablet") << true << 1 << true << 1;
    QTest::newRow("keyboard") << true << 0 << false << 1;
    QTest::newRow("box closed") << true << -1 << false << 1;
    // One box appears here too, but it is only a message: the queued answer 1 would mean tablet,
    // and touch still stays off.
    QTest::newRow("plugin missing: told, no question") << false << 1 << false << 1;
}

void TestTouchInput::decision()
{
    QFETCH(bool, plugin);
    QFETCH(int, answer);
    QFETCH(bool, touch);
    QFETCH(int, boxes);
    FakeTouchPlatform platform;
    if (!plugin)
        platform.keys.clear();
    TestSupport::ScriptedDialogs dialogs;
    // Queued before touchInput() runs, because the box is answered from this queue as soon as it
    // opens.
    dialogs.enqueueChoice(answer);
    QCOMPARE(touchInput(), touch);
    QCOMPARE(dialogs.count(), boxes);
    // A keyboard context exists exactly when touch was chosen, and its creation sends a single
    // event, 1000 with an empty text.
    QCOMPARE(virtualKeyboardContext() != nullptr, touch);
    if (touch)
        QCOMPARE(platform.events, (QList<QPair<int, QString>>{{1000, QString()}}));
}

void TestTouchInput::questionAtMostOncePerRun()
{
    FakeTouchPlatform platform;
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueueChoice(1);
    QVERIFY(touchInput());
    QVERIFY(touchInput());
    // A new check would now end in NoTouchScreen, so a true result shows that the first decision
    // is used again.
    platform.screens = 0; // the decision stays, whatever changes
    QVERIFY(touchInput());
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(platform.created.size(), 1);
    tellVirtualKeyboardLanguage(QStringLiteral("GB"));
    QCOMPARE(platform.events.last(), qMakePair(1001, QStringLiteral("GB")));
}

// The plugin is listed, so the question is asked and touch is switched on, but creating the
// context fails. Telling the language must then do nothing.
void TestTouchInput::pluginListedButNotCreated()
{
    FakeTouchPlatform platform;
    platform.canCreate = false;
    TestSupport::ScriptedDialogs dialogs;
    dialogs.enqueueChoice(1);
    QVERIFY(touchInput());
    QVERIFY(!virtualKeyboardContext());
    tellVirtualKeyboardLanguage(QStringLiteral("DE"));
    QVERIFY(platform.events.isEmpty());
}

void TestTouchInput::strutAt96Dpi()
{
    QCOMPARE(touchStrut(96, 96), QSize(18, 18));
    // The width follows the first dpi value and the height the second. Twice the dpi gives 37 and
    // not 2 * 18 = 36, so the size becomes a whole number only after the scaling.
    QCOMPARE(touchStrut(96, 192), QSize(18, 37));
}

// The texts are compared literally, runs of blanks included. With a strut of 18 the menu icon is
// 13 wide and starts at 5, which together fill the 18.
void TestTouchInput::styleSheetSizes()
{
    const QString sheet = touchStyleSheet(QSize(18, 18), QStringLiteral("/cache/arrowDown.png"));
    QVERIFY(sheet.startsWith(QLatin1String("QRadioButton::indicator { width: 18px; height: 18px; }")));
    QVERIFY(sheet.contains(QLatin1String("QMenu::icon { position: absolute; top: 0px; left: 5px;              width: 13px; height: 13px;")));
    QVERIFY(sheet.contains(QLatin1String("QScrollBar:horizontal  {     border: 6px solid")));
    QVERIFY(sheet.contains(QLatin1String("QScrollBar:vertical  {     border: 6px solid")));
    QVERIFY(sheet.contains(QLatin1String("background: #308cc6;")));
    QVERIFY(sheet.contains(QLatin1String("image: url(\"/cache/arrowDown.png\");")));
    // A percent sign left over would be a placeholder that never got its value.
    QVERIFY(!sheet.contains(QLatin1Char('%')));
    QVERIFY(sheet.endsWith(QLatin1String("width: 18px;     } ")));
}

void TestTouchInput::styleChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Fusion among others") << QStringList{"windowsvista", "Windows", "Fusion"} << "Fusion";
    // The name only has to contain the word, in any case, and the first match in list order wins
    // even over the exact name behind it.
    QTest::newRow("first match, any case") << QStringList{"myFUSIONstyle", "Fusion"} << "myFUSIONstyle";
    QTest::newRow("none") << QStringList{"Windows"} << "";
}

void TestTouchInput::styleChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, chosen);
    QCOMPARE(touchStyleName(names), chosen);
}

void TestTouchInput::fontGrowth_data()
{
    QTest::addColumn<int>("extra"); // strut height above the font's line height + 3
    QTest::addColumn<bool>("grows");
    QTest::newRow("already high enough") << 0 << false;
    QTest::newRow("needs more") << 6 << true;
    QTest::newRow("capped at 10 points") << 500 << true;
}

void TestTouchInput::fontGrowth()
{
    QFETCH(int, extra);
    QFETCH(bool, grows);
    QFont font;
    font.setPointSize(9);
    // With extra 0 the font's own line height plus 3 already reaches the strut, so the font must
    // stay at 9 points.
    const int strut = QFontMetrics(font).height() + 3 + extra;
    const QFont grown = touchFont(font, strut);
    QCOMPARE(grown.pointSize() > 9, grows);
    // At most 10 points are added, so 9 ends at 19. With extra 500 the cap stops the growth before
    // the strut is reached, and the height check below leaves that row out.
    QVERIFY(grown.pointSize() <= 19);
    if (grows && extra < 100)
        QVERIFY(QFontMetrics(grown).height() + 3 >= strut);
}

// The program folder may be read-only: the picture goes to the user's cache
// and the style sheet names it by its absolute path.
void TestTouchInput::arrowPictureInCacheFolder()
{
    const QString path = arrowPicturePath();
    QVERIFY(QFileInfo(path).isAbsolute());
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    // Removes a picture left by an earlier run, so that the size below is read from the one just
    // written.
    QFile::remove(path);
    QVERIFY(writeArrowPicture(QSize(18, 18)));
    QCOMPARE(QImage(path).size(), QSize(13, 13));
    QVERIFY(!QFileInfo::exists(QStringLiteral("arrowDown.png")));
}

QTEST_MAIN(TestTouchInput)
#include "TestTouchInput.moc"
