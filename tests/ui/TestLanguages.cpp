/*
 * Checks the list of installed languages and the selector box filled from it, over a temporary
 * program folder with one subfolder per language code. initTestCase() writes the subfolders and
 * makes their parent the current directory, because the scan is given no path. A scan's result can
 * outlive the call, so init() forgets it before every test function and data row. The expected
 * orders and indices all rest on the same folders: DE, FR, GB and NL are listed, XX and empty are
 * not.
 */
#include "ui/LanguageList.h"
#include "ui/LanguageSelector.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDir>
#include <QImage>

// The installed languages over a temporary program folder.
class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void nameFromLine_data();
    void nameFromLine();
    void scanFindsLanguagesInOrder();
    void onlyWithRulebook();
    void findIsCaseSensitive();
    void emptyListScansAgain();
    void selectorShowsNameForCode();
    void selectorEntries_data();
    void selectorEntries();

private:
    void makeFolder(const QString &code, const QByteArray &langTxt, bool rulebook, int flag);
    static QStringList codes(const QList<LanguageEntry> &list);
    static QStringList items(const QComboBox &box);

    TestSupport::TempDir m_dir;
    QString m_oldCurrent;
};

// flag: 0 none, 1 a picture, 2 a file that is no picture
void TestLanguages::makeFolder(const QString &code, const QByteArray &langTxt, bool rulebook, int flag)
{
    QDir folder(m_dir.path());
    QVERIFY(folder.mkpath(code));
    folder.cd(code);
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A null QByteArray means no lang.txt at all, while an empty but non-null one would still
    // write an empty file; that is why isNull() is asked and not isEmpty().
    if (!langTxt.isNull())
        write(QStringLiteral("lang.txt"), langTxt);
    if (rulebook)
        write(QStringLiteral("Reglement.ldb"), "x");
    // Both cases write the same file name, so only the content decides whether the flag can be
    // loaded.
    if (flag == 1) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(folder.filePath(QStringLiteral("flag.png"))));
    } else if (flag == 2) {
        write(QStringLiteral("flag.png"), "not a picture");
    }
}

void TestLanguages::initTestCase()
{
    m_oldCurrent = QDir::currentPath();
    makeFolder(QStringLiteral("GB"), "English\n", true, 1);
    makeFolder(QStringLiteral("DE"), "  Deutsch  \n", true, 1);
    makeFolder(QStringLiteral("FR"), QByteArray(), false, 1);        // flag alone
    makeFolder(QStringLiteral("XX"), QByteArray(), false, 2);        // bad flag alone
    makeFolder(QStringLiteral("NL"), "nederlands\n", false, 0);      // name alone, lower case
    makeFolder(QStringLiteral("empty"), QByteArray(), false, 0);
    // makeFolder() works with paths under m_dir and does not need this, but the scans in the tests
    // do.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestLanguages::cleanupTestCase()
{
    // Leaves m_dir before its destructor runs, since some platforms refuse to remove the current
    // directory.
    QDir::setCurrent(m_oldCurrent);
    forgetLanguages();
}

void TestLanguages::init()
{
    forgetLanguages();
}

QStringList TestLanguages::codes(const QList<LanguageEntry> &list)
{
    QStringList result;
    for (const LanguageEntry &entry : list)
        result << entry.code;
    return result;
}

QStringList TestLanguages::items(const QComboBox &box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result << box.itemText(i);
    return result;
}

void TestLanguages::nameFromLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks and line break") << QByteArray("  Deutsch  \n") << "Deutsch";
    // The cut at 15 bytes comes before the white space is collapsed: 9 letters, 3 blanks and "Due"
    // make 15. Collapsing first would give "Schwiizer Duets".
    QTest::newRow("inner white space") << QByteArray("Schwiizer\t \tDuetsch") << "Schwiizer Due";
    QTest::newRow("cut at 15 bytes") << QByteArray("Portugues do Brasil") << "Portugues do Br";
    // 14 ASCII bytes and a two-byte letter: the letter would be split at 15.
    QTest::newRow("no half character") << QByteArray("abcdefghijklmn\xc3\xa9") << "abcdefghijklmn";
    // 13 ASCII bytes and the two-byte letter fill the 15 exactly, so the letter stays and the z is
    // dropped.
    QTest::newRow("whole character at the end") << QByteArray("abcdefghijklm\xc3\xa9z") << QString::fromUtf8("abcdefghijklmé");
    // The byte E7 followed by "a" is not valid UTF-8, so the line has to be read as Latin-1. The
    // literal is split because the "a" would otherwise be taken as part of the hex escape.
    QTest::newRow("Latin-1 text") << QByteArray("Fran\xe7" "ais") << QString::fromLatin1("Fran\xe7" "ais");
}

void TestLanguages::nameFromLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QCOMPARE(languageNameFromLine(line), name);
}

// A flag that loads is enough to be listed, and so is a name. FR has no lang.txt and shows its
// code as the name; NL has no picture and gets a null flag.
void TestLanguages::scanFindsLanguagesInOrder()
{
    const QList<LanguageEntry> all = availableLanguages(false);
    QCOMPARE(codes(all), (QStringList{"DE", "FR", "GB", "NL"}));
    QCOMPARE(all.at(0).name, QStringLiteral("Deutsch"));
    QCOMPARE(all.at(1).name, QStringLiteral("FR"));
    QVERIFY(!all.at(1).flag.isNull());
    QVERIFY(all.at(3).flag.isNull());
}

void TestLanguages::onlyWithRulebook()
{
    QCOMPARE(codes(availableLanguages(true)), (QStringList{"DE", "GB"}));
}

// A failed search must leave the caller's entry as it was, which the code "kept" makes visible.
void TestLanguages::findIsCaseSensitive()
{
    LanguageEntry entry;
    entry.code = QStringLiteral("kept");
    QVERIFY(!findLanguage(QStringLiteral("gb"), entry));
    QCOMPARE(entry.code, QStringLiteral("kept"));
    QVERIFY(findLanguage(QStringLiteral("GB"), entry));
    QCOMPARE(entry.name, QStringLiteral("English"));
}

// An empty result must not be kept: init() has cleared the list, the first scan finds nothing, and
// the next call has to look again and find the four languages.
void TestLanguages::emptyListScansAgain()
{
    const QString old = QDir::currentPath();
    TestSupport::TempDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    QVERIFY(availableLanguages(false).isEmpty());
    QVERIFY(QDir::setCurrent(old));
    QCOMPARE(availableLanguages(false).size(), 4);
}

void TestLanguages::selectorShowsNameForCode()
{
    LanguageSelector box(nullptr, QStringLiteral("GB"));
    QCOMPARE(box.currentText(), QStringLiteral("English"));
    // Sorted case-sensitively: capitals before lower case.
    QCOMPARE(items(box), (QStringList{"", "Deutsch", "English", "FR", "nederlands"}));
}

// The box holds "", Deutsch, English, FR and nederlands at 0 to 4. An unknown name is added where
// it sorts: Klingonisch after FR at 4, zulu at the end at 5.
void TestLanguages::selectorEntries_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    QTest::newRow("empty selects the empty item") << "" << "" << 0;
    QTest::newRow("by name, other case") << "english" << "English" << 2;
    QTest::newRow("unknown goes to its sorted place") << "Klingonisch" << "Klingonisch" << 4;
    QTest::newRow("unknown after all") << "zulu" << "zulu" << 5;
}

void TestLanguages::selectorEntries()
{
    QFETCH(QString, language);
    QFETCH(QString, current);
    QFETCH(int, index);
    // Starts on Deutsch at index 1, which no row expects, so that every row has to change the
    // selection.
    LanguageSelector box(nullptr, QStringLiteral("DE"));
    box.setCurrentLanguage(language);
    QCOMPARE(box.currentText(), current);
    QCOMPARE(box.currentIndex(), index);
}

QTEST_MAIN(TestLanguages)
#include "TestLanguages.moc"
