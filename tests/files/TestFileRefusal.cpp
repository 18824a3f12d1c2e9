#include "files/Dialogs.h"
#include "files/FileRefusal.h"
#include "files/Standing.h"
#include "TestSupport.h"

#include <QtTest>

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

// Every sentence of a refusal goes into rich text as it is made: a name
// with markup in it shows as typed in a box, wherever the sentence ends up,
// and the box shows it as rich text by itself.
class TestFileRefusal : public QObject
{
    Q_OBJECT

private slots:
    void namesShowAsTyped_data();
    void namesShowAsTyped();
    void folderThatCannotBeMadeNamesWhatIsInTheWay();
};

void TestFileRefusal::namesShowAsTyped_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = FileRefusal::Link; kind <= FileRefusal::Unknown; ++kind)
        QTest::addRow("kind %d", kind) << kind;
    QTest::newRow("what stands there") << -1;
    QTest::newRow("a folder of the user's open to others") << -2;
    QTest::newRow("a folder that is not there") << -3;
    QTest::newRow("a system error") << -4;
}

void TestFileRefusal::namesShowAsTyped()
{
    QFETCH(int, kind);
    TestSupport::TempDir dir;
    const QString typed = dir.path(QStringLiteral("<b>Fett</b> & <img src=x>"));
    QVERIFY(QDir().mkpath(typed));
    QCOMPARE(::chmod(QFile::encodeName(typed).constData(), 0777), 0);
    QString told;
    switch (kind) {
    case -1:
        told = FileRefusal::forStanding(Standing::at(typed), typed);
        break;
    case -2:
        told = FileRefusal::untrustedFolder(typed);
        break;
    case -3:
        told = FileRefusal::untrustedFolder(typed + QStringLiteral("/<i>neu</i>"));
        break;
    case -4:
        told = FileRefusal::fromError(EXDEV, typed);
        break;
    default:
        told = FileRefusal::text(FileRefusal::Kind(kind), typed);
        break;
    }
    const QString shown = Dialogs::shownText({QStringLiteral("Tessro"), told});
    QVERIFY2(shown.contains(typed), qPrintable(shown + QStringLiteral("\n") + told));
    QCOMPARE(Dialogs::formatOf({QStringLiteral("Tessro"), told}), Qt::RichText);
}

// A folder that cannot be made is not "not there, check the name": the
// cause is the folder above it, which belongs to another account.
void TestFileRefusal::folderThatCannotBeMadeNamesWhatIsInTheWay()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another account");
    TestSupport::TempDir dir;
    const QString cache = dir.path(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(cache));
    QCOMPARE(::chown(QFile::encodeName(cache).constData(), 65534, 65534), 0);
    const QString told = Dialogs::shownText(
        {QStringLiteral("Tessro"), FileRefusal::untrustedFolder(cache + QStringLiteral("/Tessro_Morvik-run"))});
    QVERIFY2(told.contains(QStringLiteral("Der Ordner „%1/Tessro_Morvik-run“ kann nicht angelegt werden.").arg(cache)),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Der Ordner „%1“ gehört dem Benutzer").arg(cache)), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("nicht vorhanden")), qPrintable(told));
}

QTEST_MAIN(TestFileRefusal)
#include "TestFileRefusal.moc"
