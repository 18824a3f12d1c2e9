// The logo field: placeholder, scaling to the maximum, PNG bytes out, drops
// of picture files, picture data and missing files, the clipboard and the
// context menu's entries.

#include "widgets/LogoInput.h"
#include "PictureFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

namespace {

// The fill matters: a QPixmap made from a size alone has undefined contents. The tests compare
// sizes, not colours, so one colour serves every picture.
QPixmap picture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkBlue);
    return pixmap;
}

// The eight bytes that open every PNG stream. The length is given, so the array does not depend on
// a terminating zero.
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// A picture as another program offers it in a drop or on the clipboard: the
// bytes of a picture format, which Qt decodes itself when asked for the
// image.
class ForeignPicture : public QMimeData
{
public:
    ForeignPicture(const QString &format, const QByteArray &bytes) : m_format(format), m_bytes(bytes) {}

    // Both names are announced, the real format and the one Qt asks for in hasImage(). A receiver
    // therefore sees an image on offer before a single byte has been decoded.
    QStringList formats() const override { return {m_format, QStringLiteral("application/x-qt-image")}; }
    bool hasFormat(const QString &format) const override { return formats().contains(format); }

protected:
    // Decoding happens here, at the moment of asking, and not when the object is built. Bytes that
    // cannot be decoded give a null QImage inside a valid QVariant, so a receiver has to test the
    // image and not just the variant. A request for the announced format yields the raw bytes, one
    // for an unknown format an invalid QVariant.
    QVariant retrieveData(const QString &format, QVariant::Type type) const override
    {
        if (format == QLatin1String("application/x-qt-image") && type == QVariant::Image)
            return QImage::fromData(m_bytes);
        return formats().contains(format) ? QVariant(m_bytes) : QVariant();
    }

private:
    QString m_format;
    QByteArray m_bytes;
};

} // namespace

class TestLogoInput : public QObject
{
    Q_OBJECT

private slots:
    void placeholder_data();
    void placeholder();
    void scaling_data();
    void scaling();
    void pngBytesOut();
    void unreadableBytesEmptyTheLogo();
    void drops_data();
    void drops();
    void pasteAndCopy();
    void contextMenuEntries();

private:
    // Builds the drop contents named by a row of drops_data(). The caller owns the result.
    QMimeData *mimeFor(const QString &kind);

    // Lives as long as the test object, so files written for one row are still there for the next.
    TestSupport::TempDir m_dir;
};

void TestLogoInput::placeholder_data()
{
    QTest::addColumn<QSize>("maxSize");
    QTest::addColumn<QString>("text");
    // QSize(-1, -1) is Qt's invalid size and stands for "no maximum": the placeholder then has no
    // second line with dimensions.
    QTest::newRow("no maximum") << QSize(-1, -1) << "LOGO";
    QTest::newRow("club logo") << QSize(300, 300) << "LOGO\n300x300";
}

void TestLogoInput::placeholder()
{
    QFETCH(QSize, maxSize);
    QFETCH(QString, text);
    LogoInput input(nullptr, QSize(75, 75), true);
    input.setMaxSize(maxSize);
    QCOMPARE(input.view()->text(), text);
    QVERIFY(input.data().isEmpty());
}

void TestLogoInput::scaling_data()
{
    QTest::addColumn<QSize>("in");
    QTest::addColumn<QSize>("kept");
    QTest::addColumn<int>("shownWidth");
    // Halved to fit 300x300, so 300x150 is kept; the 75x75 view then shows it 75 wide.
    QTest::newRow("wide picture") << QSize(600, 300) << QSize(300, 150) << 75;
    // Here the height decides: 900 becomes 300, and the width 100 / 3 = 33. In the view 300
    // becomes 75, and 33 / 4 is shown as 8.
    QTest::newRow("tall picture") << QSize(100, 900) << QSize(33, 300) << 8;
    // A picture below the maximum is kept as it is and not enlarged. Only the view enlarges it,
    // from 40 to 75 wide.
    QTest::newRow("small picture") << QSize(40, 20) << QSize(40, 20) << 75;
}

void TestLogoInput::scaling()
{
    QFETCH(QSize, in);
    QFETCH(QSize, kept);
    QFETCH(int, shownWidth);
    LogoInput input(nullptr, QSize(75, 75), false);
    input.setMaxSize(QSize(300, 300));
    // Created after setMaxSize(), so the single signal expected below can only come from
    // setPixmap().
    QSignalSpy changes(&input, &LogoInput::logoChanged);
    input.setPixmap(picture(in.width(), in.height()));
    QCOMPARE(input.pixmap().size(), kept);
    QCOMPARE(changes.count(), 1);
    // The signal has to carry the picture already scaled, the same one that pixmap() returns, and
    // not the one handed in.
    QCOMPARE(changes.first().first().value<QPixmap>().size(), kept);
    QCOMPARE(input.view()->pixmap(Qt::ReturnByValue).width(), shownWidth);
}

void TestLogoInput::pngBytesOut()
{
    LogoInput input(nullptr, QSize(75, 75), false);
    input.setPixmap(picture(20, 10));
    const QByteArray bytes = input.data();
    QVERIFY(bytes.startsWith(pngSignature));
    QImage back;
    // Naming the format makes Qt use its PNG reader, so the bytes must be a complete PNG and not
    // merely begin like one.
    QVERIFY(back.loadFromData(bytes, "PNG"));
    QCOMPARE(back.size(), QSize(20, 10));
    // JPEG data begins with the bytes FF D8, which shows that the format argument is honoured.
    QVERIFY(input.data("JPG").startsWith("\xff\xd8"));
}

void TestLogoInput::unreadableBytesEmptyTheLogo()
{
    LogoInput input(nullptr, QSize(75, 75), false);
    input.setMaxSize(QSize(300, 300));
    input.setPixmap(picture(20, 10));
    // Attached after the valid picture was set, so the one change counted is the emptying by the
    // unreadable bytes.
    QSignalSpy changes(&input, &LogoInput::logoChanged);
    input.loadFromData("no picture");
    QCOMPARE(changes.count(), 1);
    QVERIFY(changes.first().first().value<QPixmap>().isNull());
    QCOMPARE(input.view()->text(), QStringLiteral("LOGO\n300x300"));
}

QMimeData *TestLogoInput::mimeFor(const QString &kind)
{
    const QString pngFile = m_dir.path(QStringLiteral("logo.png"));
    // Written on first use and shared by the later rows. The 64x32 size is what drops() looks for
    // when a drop was taken.
    if (!QFile::exists(pngFile))
        picture(64, 32).save(pngFile, "PNG");
    // Larger than any picture read from outside, on a screen its reader
    // does not tell.
    const QByteArray hugeScreen = PictureFixture::gif(4200, 4200);
    // The foreign kinds return before the plain QMimeData is allocated, so there is no second
    // object to free.
    if (kind == QLatin1String("foreign png"))
        return new ForeignPicture(QStringLiteral("image/png"), PictureFixture::encoded(64, 32, "PNG"));
    if (kind == QLatin1String("foreign gif on a huge screen"))
        return new ForeignPicture(QStringLiteral("image/gif"), hugeScreen);
    auto *mime = new QMimeData;
    if (kind == QLatin1String("gif file on a huge screen")) {
        const QString gifFile = m_dir.path(QStringLiteral("huge.gif"));
        // The local QFile closes at the end of this block, which flushes the bytes before a drop
        // reads the file by its URL.
        QFile file(gifFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(hugeScreen) != hugeScreen.size())
            return mime;
        mime->setUrls({QUrl::fromLocalFile(gifFile)});
    } else if (kind == QLatin1String("png file url"))
        mime->setUrls({QUrl::fromLocalFile(pngFile)});
    else if (kind == QLatin1String("png file as text"))
        mime->setText(QUrl::fromLocalFile(pngFile).toString());
    else if (kind == QLatin1String("missing file url"))
        mime->setUrls({QUrl::fromLocalFile(m_dir.path(QStringLiteral("missing.png")))});
    else if (kind == QLatin1String("image data"))
        mime->setImageData(picture(64, 32).toImage());
    else if (kind == QLatin1String("png bytes")) {
        QFile file(pngFile);
        file.open(QIODevice::ReadOnly);
        mime->setData(QStringLiteral("image/png"), file.readAll());
    } else if (kind == QLatin1String("broken image bytes"))
        mime->setData(QStringLiteral("image/png"), "not a picture");
    else if (kind == QLatin1String("plain text"))
        mime->setText(QStringLiteral("hello"));
    return mime;
}

void TestLogoInput::drops_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("taken");
    QTest::newRow("png file url") << "png file url" << true << true;
    QTest::newRow("png file as text") << "png file as text" << true << true;
    QTest::newRow("image data") << "image data" << true << true;
    QTest::newRow("png bytes") << "png bytes" << true << true;
    // Refused on entering already, unlike the broken bytes below: those announce an image format
    // and are let in, and fail only when the drop has to decode them.
    QTest::newRow("missing file url") << "missing file url" << false << false;
    QTest::newRow("plain text") << "plain text" << false << false;
    QTest::newRow("broken image bytes") << "broken image bytes" << true << false;
    QTest::newRow("foreign png") << "foreign png" << true << true;
    QTest::newRow("foreign gif on a huge screen") << "foreign gif on a huge screen" << true << false;
    QTest::newRow("gif file on a huge screen") << "gif file on a huge screen" << true << false;
}

// A drop that brings no picture leaves the logo that was there.
void TestLogoInput::drops()
{
    QFETCH(QString, kind);
    QFETCH(bool, entered);
    QFETCH(bool, taken);
    LogoInput input(nullptr, QSize(75, 75), true);
    // 5x5 differs from the 64x32 of every picture that is taken, so the size at the end tells
    // which of the two the field holds.
    input.setPixmap(picture(5, 5));
    // Drag and drop events keep a bare pointer to the data. Declared before them, the owner
    // outlives both.
    QScopedPointer<QMimeData> mime(mimeFor(kind));
    const QPoint centre = input.view()->geometry().center();
    // A drop event starts out ignored in Qt, so isAccepted() is true only if the widget accepted
    // it.
    QDragEnterEvent enter(centre, Qt::CopyAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&input, &enter);
    QCOMPARE(enter.isAccepted(), entered);
    // Set between the two events, so that the count covers the drop alone.
    QSignalSpy changes(&input, &LogoInput::logoChanged);
    QDropEvent drop(centre, Qt::CopyAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&input, &drop);
    QCOMPARE(drop.isAccepted(), taken);
    QCOMPARE(changes.count(), taken ? 1 : 0);
    QCOMPARE(input.pixmap().size(), taken ? QSize(64, 32) : QSize(5, 5));
}

void TestLogoInput::pasteAndCopy()
{
    LogoInput input(nullptr, QSize(75, 75), false);
    input.setMaxSize(QSize(300, 300));
    QApplication::clipboard()->setImage(picture(400, 100).toImage());
    QSignalSpy changes(&input, &LogoInput::logoChanged);
    input.pasteFromClipboard();
    QCOMPARE(input.pixmap().size(), QSize(300, 75));
    QCOMPARE(changes.count(), 1);

    LogoInput other(nullptr, QSize(75, 75), false);
    other.setPixmap(picture(30, 20));
    other.copyToClipboard();
    // The clipboard still held the 400x100 picture from above, so 30x20 proves that the copy
    // replaced it.
    QCOMPARE(QApplication::clipboard()->pixmap().size(), QSize(30, 20));
}

void TestLogoInput::contextMenuEntries()
{
    LogoInput input(nullptr, QSize(75, 75), true);
    // Leaves nothing from an earlier test function on the clipboard, which could otherwise enable
    // an entry.
    QApplication::clipboard()->clear();
    QMenu empty;
    input.fillContextMenu(&empty);
    QCOMPARE(empty.actions().size(), 2);
    QVERIFY(!empty.actions().at(0)->isEnabled());
    QVERIFY(!empty.actions().at(1)->isEnabled());

    input.setPixmap(picture(10, 10));
    QApplication::clipboard()->setImage(picture(4, 4).toImage());
    QMenu full;
    input.fillContextMenu(&full);
    // A third entry exists only while there is a logo; triggering it below empties the field.
    QCOMPARE(full.actions().size(), 3);
    QVERIFY(full.actions().at(0)->isEnabled());
    QVERIFY(full.actions().at(1)->isEnabled());
    full.actions().at(2)->trigger();
    QVERIFY(input.pixmap().isNull());
}

// Pixmaps, widgets and the clipboard need the application object that this macro creates before it
// runs the tests.
QTEST_MAIN(TestLogoInput)
#include "TestLogoInput.moc"
