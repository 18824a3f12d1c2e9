/*
 * Checks that a logo ends up as PNG bytes within a maximum size, whichever way it is filled. Test
 * pictures are drawn in memory, handed over as a pixmap or as encoded bytes, and judged by the
 * bytes the logo gives back. Fresh bytes are encoded anew, while stored bytes that already fit
 * must come back unchanged. Each test builds its own logos, so the tests share no state.
 */
#include "db/LogoImage.h"
#include "PictureFixture.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

QPixmap picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return QPixmap::fromImage(image);
}

// A quality of -1 leaves the choice to Qt; for PNG, 100 means hardly any compression.
QByteArray encoded(const QPixmap &pixmap, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, format, quality);
    return bytes;
}

// Decodes strictly as PNG: bytes in another format leave the image null, and its size of 0x0 fails
// the comparison.
QSize storedSize(const LogoImage &logo)
{
    QImage image;
    image.loadFromData(logo.data(), "PNG");
    return image.size();
}

} // namespace

class TestLogoImage : public QObject
{
    Q_OBJECT

private slots:
    void scaling_data();
    void scaling();
    void jpegBecomesPng();
    void unreadableBytesEmptyTheLogo_data();
    void unreadableBytesEmptyTheLogo();
    void smallLogoReplacesLargeOneWhole();
    void storedPngIsKeptAsItIs();
    void storedForeignOrOversizedDataIsNormalised();
};

void TestLogoImage::scaling_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QSize>("expected");
    // The width decides: 300/600 halves both sides, so 300 becomes 150 and the proportions stay.
    QTest::newRow("wide picture shrinks") << QSize(600, 300) << QSize(300, 300) << QSize(300, 150);
    QTest::newRow("tall picture shrinks") << QSize(300, 600) << QSize(300, 300) << QSize(150, 300);
    QTest::newRow("small picture is not enlarged") << QSize(100, 50) << QSize(300, 300) << QSize(100, 50);
    QTest::newRow("exactly the maximum") << QSize(300, 300) << QSize(300, 300) << QSize(300, 300);
    QTest::newRow("no limit") << QSize(2000, 1000) << QSize(-1, -1) << QSize(2000, 1000);
}

void TestLogoImage::scaling()
{
    QFETCH(QSize, source);
    QFETCH(QSize, maximum);
    QFETCH(QSize, expected);
    LogoImage logo(maximum.width(), maximum.height());
    QVERIFY(logo.setPixmap(picture(source.width(), source.height())));
    QCOMPARE(storedSize(logo), expected);
}

void TestLogoImage::jpegBecomesPng()
{
    LogoImage logo(300, 300);
    QVERIFY(logo.setData(encoded(picture(40, 20), "JPG")));
    QVERIFY(logo.data().startsWith("\x89PNG"));
    QCOMPARE(storedSize(logo), QSize(40, 20));
}

void TestLogoImage::unreadableBytesEmptyTheLogo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("this is no picture at all");
    // Twenty bytes hold the PNG signature and the header only as far as the width, so the format
    // is recognisable but no picture can be read.
    QTest::newRow("truncated png") << encoded(picture(50, 50), "PNG").left(20);
    // An import file or another program's database may hold these.
    QTest::newRow("gif on a 5000x5000 screen") << PictureFixture::gif(5000, 5000);
    QTest::newRow("icon") << PictureFixture::encoded(16, 16, "ICO");
}

void TestLogoImage::unreadableBytesEmptyTheLogo()
{
    QFETCH(QByteArray, bytes);
    LogoImage logo(300, 300);
    // Filled first, so that the empty data below shows the failed call cleared the old picture.
    QVERIFY(logo.setPixmap(picture(10, 10)));
    QVERIFY(!logo.setData(bytes));
    QVERIFY(logo.data().isEmpty());
    LogoImage stored(300, 300);
    QVERIFY(!stored.setStoredData(bytes));
    QVERIFY(stored.data().isEmpty());
}

void TestLogoImage::smallLogoReplacesLargeOneWhole()
{
    LogoImage small(300, 300);
    QVERIFY(small.setPixmap(picture(10, 10)));
    LogoImage logo(300, 300);
    // The large picture goes in first: bytes left over from it would make the data differ from a
    // logo that only ever held the small one.
    QVERIFY(logo.setPixmap(picture(280, 280)));
    QVERIFY(logo.setPixmap(picture(10, 10)));
    QCOMPARE(logo.data(), small.data());
}

void TestLogoImage::storedPngIsKeptAsItIs()
{
    // An uncompressed PNG differs from what a new encoding would give, so
    // equal bytes show that nothing was decoded and encoded again.
    const QByteArray bytes = encoded(picture(64, 32), "PNG", 100);
    LogoImage reference(300, 300);
    reference.setData(bytes);
    // Without this difference the equality below would prove nothing.
    QVERIFY(reference.data() != bytes);

    LogoImage logo(300, 300);
    QVERIFY(logo.setStoredData(bytes));
    QCOMPARE(logo.data(), bytes);
}

void TestLogoImage::storedForeignOrOversizedDataIsNormalised()
{
    LogoImage logo(300, 300);
    QVERIFY(logo.setStoredData(encoded(picture(600, 300), "PNG")));
    QCOMPARE(storedSize(logo), QSize(300, 150));
    // At 30x30 the size fits, so the format alone calls for the conversion.
    QVERIFY(logo.setStoredData(encoded(picture(30, 30), "JPG")));
    QVERIFY(logo.data().startsWith("\x89PNG"));
}

// QPixmap needs the GUI application object that this macro creates before the tests run.
QTEST_MAIN(TestLogoImage)
#include "TestLogoImage.moc"
