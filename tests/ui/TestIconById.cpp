/*
 * Checks the table that turns a number into an icon: its bounds, the sizes of the pictures, a
 * second picture for the On state, and the precedence of a desktop theme. Icons are compared as
 * pixels, through imageOf(). The icon theme is a setting of the whole process, so init() clears it
 * ahead of each case, and the theme test builds a small theme of its own in a temporary directory.
 */
#include "ui/IconById.h"
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

class TestIconById : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void idsOutsideTheTableGiveNoIcon_data();
    void idsOutsideTheTableGiveNoIcon();
    void everyIdHasAPicture();
    void pictureSizes_data();
    void pictureSizes();
    void onStateShowsSecondPicture_data();
    void onStateShowsSecondPicture();
    void themeIconWinsOverBuiltIn();

private:
    static QImage imageOf(const QIcon &icon, const QSize &size, QIcon::State state = QIcon::Off)
    {
        // Both sides of a comparison get the same size and format, so that a difference between
        // two images is one of pixels.
        return icon.pixmap(size, QIcon::Normal, state).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

// QtTest calls this before every test function and data row. It keeps a theme of the desktop from
// replacing the built-in pictures, and undoes what themeIconWinsOverBuiltIn() sets.
void TestIconById::init()
{
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
}

void TestIconById::idsOutsideTheTableGiveNoIcon_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("-1") << -1;
    // The first number past the end; valid ids run from 0 to 91, as everyIdHasAPicture() walks
    // them.
    QTest::newRow("92") << 92;
    QTest::newRow("1000") << 1000;
}

void TestIconById::idsOutsideTheTableGiveNoIcon()
{
    QFETCH(int, id);
    QVERIFY(iconById(id).isNull());
}

void TestIconById::everyIdHasAPicture()
{
    for (int id = 0; id < 92; ++id) {
        const QIcon icon = iconById(id);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(id)));
        // An icon can be non-null and still have no picture to show, so the sizes are checked as
        // well.
        QVERIFY2(!icon.availableSizes().isEmpty(), qPrintable(QString::number(id)));
    }
}

void TestIconById::pictureSizes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::newRow("cut") << 0 << QSize(32, 32);
    QTest::newRow("home") << 29 << QSize(16, 16);
    QTest::newRow("save") << 25 << QSize(22, 22);
    QTest::newRow("keyboard") << 44 << QSize(128, 128);
    QTest::newRow("tablet") << 45 << QSize(128, 128);
    QTest::newRow("spreadsheet") << 49 << QSize(128, 128);
    QTest::newRow("file type") << 47 << QSize(129, 92);
    QTest::newRow("small arrow") << 17 << QSize(21, 17);
    QTest::newRow("application") << 90 << QSize(32, 32);
}

void TestIconById::pictureSizes()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    // value(0) gives an invalid size when the list is empty, so an icon without pictures fails the
    // comparison instead of reading past the end.
    QCOMPARE(iconById(id).availableSizes().value(0), size);
}

void TestIconById::onStateShowsSecondPicture_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("twoStates");
    for (int id : {8, 33, 56, 60, 61, 73, 85})
        QTest::newRow(qPrintable(QString::number(id))) << id << true;
    // The counterexample: with no picture of its own for On, QIcon falls back to the Off one and
    // both images are equal.
    QTest::newRow("30 has one") << 30 << false;
}

void TestIconById::onStateShowsSecondPicture()
{
    QFETCH(int, id);
    QFETCH(bool, twoStates);
    const QIcon icon = iconById(id);
    const QImage off = imageOf(icon, QSize(32, 32), QIcon::Off);
    const QImage on = imageOf(icon, QSize(32, 32), QIcon::On);
    QCOMPARE(off != on, twoStates);
}

// A theme that has "edit-cut" provides id 0; id 8 has no theme name and keeps
// the built-in picture.
void TestIconById::themeIconWinsOverBuiltIn()
{
    // Taken while no theme is set; after the switch below, id 0 gives the theme's picture.
    const QImage builtIn = imageOf(iconById(0), QSize(32, 32));

    TestSupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("testtheme/32x32/actions")));
    QFile index(dir.path(QStringLiteral("testtheme/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=testtheme\nDirectories=32x32/actions\n\n"
                "[32x32/actions]\nSize=32\nType=Fixed\n");
    // Closed so that the index is written out before Qt reads it from the disk.
    index.close();
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(dir.path(QStringLiteral("testtheme/32x32/actions/edit-cut.png"))));
    QVERIFY(red.save(dir.path(QStringLiteral("testtheme/32x32/actions/edit-copy.png"))));

    const QImage editBefore = imageOf(iconById(8), QSize(32, 32));
    // Set only once the index and the pictures exist. The search path is the parent directory, and
    // the theme's name is the folder below it.
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("testtheme"));

    const QImage themed = imageOf(iconById(0), QSize(32, 32));
    // The middle of the 32x32 picture. Red shows that the theme's file was used, not merely that
    // something changed.
    QCOMPARE(themed.pixelColor(16, 16), QColor(Qt::red));
    QVERIFY(themed != builtIn);
    QCOMPARE(imageOf(iconById(8), QSize(32, 32)), editBefore);
}

QTEST_MAIN(TestIconById)
#include "TestIconById.moc"
