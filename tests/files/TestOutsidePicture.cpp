// Pictures from outside: the formats read, the sizes their headers declare
// and the formats refused whatever plugin the machine holds for them.

#include "files/OutsidePicture.h"
#include "PictureFixture.h"

#include <QtTest>

class TestOutsidePicture : public QObject
{
    Q_OBJECT

private slots:
    void formatsAndSizes_data();
    void formatsAndSizes();
};

void TestOutsidePicture::formatsAndSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("accepted");
    QTest::addColumn<bool>("decodes");

    using namespace PictureFixture;
    const QSize refused;
    QTest::newRow("png") << encoded(20, 10, "PNG") << QSize(20, 10) << true;
    QTest::newRow("jpeg") << encoded(20, 10, "JPEG") << QSize(20, 10) << true;
    QTest::newRow("gif") << gif(1, 1) << QSize(1, 1) << true;
    QTest::newRow("bmp") << encoded(20, 10, "BMP") << QSize(20, 10) << true;
    QTest::newRow("xpm") << encoded(20, 10, "XPM") << QSize(20, 10) << true;

    QTest::newRow("png claims 50000x50000") << claiming("PNG", 50000, 50000) << refused << false;
    QTest::newRow("jpeg claims 50000x50000") << claiming("JPEG", 50000, 50000) << refused << false;
    QTest::newRow("bmp claims 50000x50000") << claiming("BMP", 50000, 50000) << refused << false;
    QTest::newRow("png claims one row too many") << claiming("PNG", 4096, 4097) << refused << false;
    // Its reader tells 1x1, the frame; its decoder paints on the screen.
    QTest::newRow("gif on a 5000x5000 screen") << gif(5000, 5000) << refused << false;
    // Formats of plugins, taken by Qt from the content when asked to guess.
    QTest::newRow("icon") << encoded(16, 16, "ICO") << refused << false;
    QTest::newRow("icon holding a large png") << iconHolding(encoded(600, 600, "PNG")) << refused << false;
    QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>")
                         << refused << false;
    QTest::newRow("not a picture") << QByteArray("hello") << refused << false;
    QTest::newRow("empty") << QByteArray() << refused << false;
}

void TestOutsidePicture::formatsAndSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, accepted);
    QFETCH(bool, decodes);
    QCOMPARE(OutsidePicture::acceptedSize(bytes), accepted);
    const QImage image = OutsidePicture::read(bytes);
    QCOMPARE(image.isNull(), !decodes);
    if (decodes)
        QCOMPARE(image.size(), accepted);
}

QTEST_MAIN(TestOutsidePicture)
#include "TestOutsidePicture.moc"
