// File types by suffix and first bytes, the default suffixes, the data
// folder and the icons the file dialog shows for them.

#include "exchange/FileFormat.h"
#include "exchange/IconProvider.h"
#include "TestSupport.h"
#include "ui/IconById.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QtTest>

namespace {

// QIcon has no comparison operator, so the tests draw both icons at 16 by 16 and compare the
// pixels.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// QtTest runs the slots in the order declared here and calls a slot with a matching _data slot
// once for each row of its table.
class TestFileFormat : public QObject
{
    Q_OBJECT

private slots:
    void detectFileType_data();
    void detectFileType();
    void fileTypeSuffix_data();
    void fileTypeSuffix();
    void dataFolderIsCreatedAndHasItsIcon();
    void fileIcons();

private:
    // One folder serves the whole run. Files made for one row are still there for the later ones,
    // so a row for a missing file needs a name that no other row creates.
    TestSupport::TempDir m_dir;
};

void TestFileFormat::detectFileType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");

    const QByteArray padding(9993, ' ');
    QTest::newRow("xqz without file") << "a.XQZ" << false << QByteArray() << 5;
    QTest::newRow("ldb without file") << "a.LDB" << false << QByteArray() << 10;
    QTest::newRow("xlsx") << "a.XLSX" << false << QByteArray() << 11;
    QTest::newRow("xls") << "a.xls" << false << QByteArray() << 11;
    QTest::newRow("me5") << "a.me5" << false << QByteArray() << 1;
    QTest::newRow("pdf") << "a.Pdf" << false << QByteArray() << 7;
    // This word contains "meldung", which in any case gives 5 on its own, so the longer word has
    // to win.
    QTest::newRow("Kuras before Meldung") << "k.xml" << true << QByteArray("<Kunstradmeldung>") << 2;
    QTest::newRow("own entry file") << "o.xml" << true << QByteArray("<?xml?><Meldung>") << 5;
    QTest::newRow("any case") << "u.xml" << true << QByteArray("<MELDUNG>") << 5;
    // Here "Meldung" is present as well, and the sheet element has to override its 5.
    QTest::newRow("judges' sheets") << "j.xml" << true << QByteArray("<Meldung><Wertungsblatt/>") << 8;
    QTest::newRow("cycleball wins") << "c.xml" << true
                                    << QByteArray("<Kunstradmeldung><cycleball_notification>") << 14;
    // 9993 spaces and the 7 letters of the word make exactly 10000 bytes. The next row has one
    // space more, so its last letter is byte 10001 and the word no longer counts.
    QTest::newRow("word ends at byte 10000") << "edge.xml" << true << padding + "Meldung" << 5;
    QTest::newRow("word crosses byte 10000") << "late.xml" << true << padding + " Meldung" << 0;
    // The length 13 is given because the constructor would otherwise stop at the zero byte and
    // leave only "abc" in the file.
    QTest::newRow("after a zero byte") << "z.xml" << true << QByteArray("abc\0<Meldung>", 13) << 0;
    // In UTF-16 a zero byte follows each of these letters, so the plain byte sequence of the word
    // does not occur.
    QTest::newRow("UTF-16") << "w.xml" << true
                            << QTextCodec::codecForName("UTF-16LE")->fromUnicode(QStringLiteral("<Meldung>")) << 0;
    QTest::newRow("missing xml") << "missing.xml" << false << QByteArray() << 0;
    QTest::newRow("training csv") << "t.csv" << true << QByteArray("TRAINING;1;2") << 12;
    // The word starts right after the first 100 bytes. The result is then 13, the same as for a
    // csv file that does not exist.
    QTest::newRow("training after byte 100") << "t2.csv" << true << QByteArray(100, ';') + "TRAINING" << 13;
    QTest::newRow("missing csv") << "missing.csv" << false << QByteArray() << 13;
    // The suffix rules here: the same content in an xml file would give 5.
    QTest::newRow("txt") << "note.txt" << true << QByteArray("<Meldung>") << 0;
    QTest::newRow("no suffix") << "Meldung" << false << QByteArray() << 0;
}

void TestFileFormat::detectFileType()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    const QString path = m_dir.path(name);
    if (create) {
        // The file is flushed and closed at the end of this block, before the detection reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The leading colons pick the free function; without them the name would mean this slot.
    QCOMPARE(::detectFileType(QFileInfo(path)), code);
}

void TestFileFormat::fileTypeSuffix_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("unknown") << 0 << "";
    QTest::newRow("me5") << 1 << "me5";
    // Not the inverse of the detection, which gives 5 for an xqz file; code 4 has that suffix too.
    QTest::newRow("compressed") << 4 << "xqz";
    QTest::newRow("no type") << 6 << "";
    QTest::newRow("database") << 10 << "ldb";
    QTest::newRow("Hong Kong") << 11 << "xls";
    QTest::newRow("cycleball xml") << 14 << "xml";
    QTest::newRow("beyond the table") << 15 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestFileFormat::fileTypeSuffix()
{
    QFETCH(int, code);
    QFETCH(QString, suffix);
    const char *text = ::fileTypeSuffix(code);
    // A null pointer would become a null QString, which equals the empty one, so the rows with an
    // empty suffix would pass without this check.
    QVERIFY(text);
    QCOMPARE(QString::fromLatin1(text), suffix);
}

void TestFileFormat::dataFolderIsCreatedAndHasItsIcon()
{
    const QByteArray home = qgetenv("HOME");
    // The data folder is made below HOME, so HOME points into the test folder until the last line
    // puts the old value back.
    qputenv("HOME", m_dir.path().toUtf8());
    const QString folder = m_dir.path(QStringLiteral("Kunstrad"));
    QVERIFY(!QFileInfo::exists(folder));
    // The call itself creates the folder: it was absent one line before and must be a directory
    // one line later.
    QCOMPARE(defaultDataPath(), folder + QLatin1Char('/'));
    QVERIFY(QFileInfo(folder).isDir());
    IconProvider icons;
    QCOMPARE(imageOf(icons.icon(QFileInfo(folder))), imageOf(iconById(23)));
    QCOMPARE(imageOf(icons.icon(QFileInfo(QDir::rootPath()))),
             imageOf(icons.icon(QFileIconProvider::Computer)));
    qputenv("HOME", home);
}

void TestFileFormat::fileIcons()
{
    IconProvider icons;
    QCOMPARE(imageOf(icons.icon(QFileInfo(m_dir.path(QStringLiteral("x.xqz"))))), imageOf(iconById(90)));
    QCOMPARE(imageOf(icons.icon(QFileInfo(m_dir.path(QStringLiteral("x.me5"))))), imageOf(iconById(69)));
    const QIcon database = icons.icon(QFileInfo(m_dir.path(QStringLiteral("x.ldb"))));
    // If the icon has no sizes, value(0) gives an invalid QSize and the comparison fails instead
    // of reading past the list.
    QCOMPARE(database.availableSizes().value(0), QSize(32, 32));
    const QIcon emblem = icons.icon(QFileInfo(m_dir.path(QStringLiteral("x.xlsx"))));
    QCOMPARE(emblem.availableSizes().value(0), QSize(56, 70));
}

// Pixmaps need a GUI application object, which this macro creates.
QTEST_MAIN(TestFileFormat)
#include "TestFileFormat.moc"
